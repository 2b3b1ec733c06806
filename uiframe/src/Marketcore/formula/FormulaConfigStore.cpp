// The formula catalogue file ("config/formula", a compound file): kept in step with the shipped defaults
// ("config/formula.default") when first used, built from loose files when missing, read by the catalogue.
// A user file that is not a sound compound file is refused and replaced by the defaults.
#include "FormulaConfigStore.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FormulaInternal.h"
#include "Marketcore/TextConv.h"

namespace fs = std::filesystem;

namespace {

const char* const kStreams[] = {"fdict.xml",    "dynainfo.txt",    "finance.txt",  "funcinfo.txt", "functype.txt",
                                "linecolor.txt", "syntaxcolor.xml", "wordlist.txt", "version"};

std::string Folder() { return formula_detail::Native(FormulaProgramFolder() + L"\\config"); }

bool Load(const std::string& path, fundamo::CompoundFile& file, std::string& error) {
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    error = "missing " + path;
    return false;
  }
  return file.Load(path, error);
}

bool Write(const std::string& path, const std::vector<std::pair<std::string, std::string>>& streams) {
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << fundamo::CompoundFile::Build(streams);
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  return !ec;
}

std::string Version(const fundamo::CompoundFile& file, bool& present) {
  std::string v;
  present = file.ReadStream("version", v) && v.size() >= 8;
  return present ? v.substr(0, 8) : std::string();
}

}  // namespace

FormulaConfigStore::FormulaConfigStore() {
  SyncDefaultFormulaFile();
  std::string error;
  auto file = std::make_unique<fundamo::CompoundFile>();
  if (Load(Folder() + "/formula", *file, error)) {
    m_storage = std::move(file);
  } else {
    CreateFromFiles();
  }
}

void FormulaConfigStore::SyncDefaultFormulaFile() {
  const std::string defaults = Folder() + "/formula.default", user = Folder() + "/formula";
  fundamo::CompoundFile shipped, own;
  std::string error;
  if (!Load(defaults, shipped, error)) return;
  auto replace = [&](const std::string& why) {
    if (!why.empty())
      formula_detail::WriteFormulaLog(L"%ls", (L"formula catalogue refused, the shipped one is used: " +
                                               GbkToWString(why.c_str()))
                                                  .c_str());
    std::error_code ec;
    fs::copy_file(defaults, user, fs::copy_options::overwrite_existing, ec);
  };
  std::error_code ec;
  if (!fs::exists(user, ec)) return replace("");
  if (!Load(user, own, error)) return replace(error);
  bool shippedHas = false, ownHas = false;
  const std::string shippedVersion = Version(shipped, shippedHas);
  if (!shippedHas) return;
  const std::string ownVersion = Version(own, ownHas);
  if (!ownHas) return replace("");
  if (shippedVersion == ownVersion) return;
  std::string colours;
  const bool keep = own.ReadStream("syntaxcolor.xml", colours);
  std::vector<std::pair<std::string, std::string>> merged = own.Streams();
  for (const auto& s : shipped.Streams()) {
    bool found = false;
    for (auto& m : merged)
      if (m.first == s.first) {
        m.second = s.second;
        found = true;
      }
    if (!found) merged.push_back(s);
  }
  if (keep)
    for (auto& m : merged)
      if (m.first == "syntaxcolor.xml") m.second = colours;
  Write(user, merged);
}

void FormulaConfigStore::CreateFromFiles() {
  const std::string user = Folder() + "/formula";
  std::error_code ec;
  if (fs::exists(user, ec)) return;  // a damaged file without usable defaults leaves no storage
  m_pending.clear();
  for (const char* name : kStreams) AddFileStream(name);
  if (!Write(user, m_pending)) return;
  auto file = std::make_unique<fundamo::CompoundFile>();
  std::string error;
  if (file->Load(user, error)) m_storage = std::move(file);
  m_pending.clear();
}

int FormulaConfigStore::AddFileStream(const char* name) {
  std::ifstream in(Folder() + "/" + name, std::ios::binary);
  m_pending.emplace_back(name, std::string());
  if (!in) return 0;
  std::stringstream bytes;
  bytes << in.rdbuf();
  m_pending.back().second = bytes.str();
  return 1;
}

void FormulaConfigStore::ReadStream(const wchar_t* name, char* buffer, int size) {
  if (!m_storage || !buffer || size <= 0) return;
  std::string data;
  if (!m_storage->ReadStream(WideToUtf8(name), data)) return;
  const size_t n = std::min(data.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, data.data(), n);
  buffer[size - 1] = 0;
}

int FormulaConfigStore::GetStreamSize(const wchar_t* name) {
  if (!m_storage) return 0;
  return static_cast<int>(m_storage->GetStreamSize(WideToUtf8(name)));
}

FormulaConfigStore& GetFormulaConfigStore() {
  static FormulaConfigStore store;  // made on first use rather than at library load: no file work at load
  return store;
}
