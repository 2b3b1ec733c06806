#include "refdata/ConfigJsonFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/JsonReaders.h"
#include "win/path.h"

namespace refdata {

std::wstring ConfigDataPath(const wchar_t* name) {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\Data\\" + name;
}

bool LoadJsonFile(const std::wstring& path, rapidjson::Document& doc) {
  std::ifstream in(win::ToNativePath(path), std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) return false;
  doc.Parse(text.data(), text.size());
  return !doc.HasParseError();
}

bool SaveTextFile(const std::wstring& path, const std::string& text) {
  const std::filesystem::path target = win::ToNativePath(path);
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  const std::filesystem::path temp = target.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text) || !out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (!ec) return true;
  std::filesystem::remove(temp, ec);
  return false;
}

int IntOr(const rapidjson::Value& obj, const char* name, int preset) {
  JsonGetInt(preset, obj, name);
  return preset;
}

std::string GbkOf(const rapidjson::Value& obj, const char* name) {
  std::string s;
  JsonGetString(s, obj, name, true);
  return s;
}

}  // namespace refdata
