#include "Marketcore/refdata/TaggedDataFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Marketcore/BufferReader.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/TextConv.h"
#include "win/path.h"

namespace tagged_file {

bool ParseImage(const std::string& bytes, int32_t& count, std::string& digest, std::string& data) {
  if (bytes.size() < 24) return false;
  BufferReader r(bytes.data(), bytes.size());
  uint32_t magic = 0, tail = 0;
  int32_t n = 0, l = 0, d = 0;
  if (!r.ReadUInt32(magic) || magic != kMagic || !r.ReadInt32(n) || n <= 0 || !r.ReadInt32(l) || l <= 0) return false;
  // Lengths are checked against the file before anything is read or allocated; 64-bit sums never wrap.
  if (static_cast<int64_t>(l) + 20 > static_cast<int64_t>(bytes.size())) return false;
  std::string text(static_cast<size_t>(l), '\0');
  if (!r.ReadBytes(text.data(), text.size()) || !r.ReadInt32(d) || d < 1) return false;
  if (static_cast<int64_t>(l) + d + 20 != static_cast<int64_t>(bytes.size())) return false;
  std::string payload(static_cast<size_t>(d), '\0');
  if (!r.ReadBytes(payload.data(), payload.size()) || !r.ReadUInt32(tail) || tail != kMagic) return false;
  count = n;
  digest = std::move(text);
  data = std::move(payload);
  return true;
}

bool Load(const std::wstring& path, int32_t& count, std::string& digest, std::string& data) {
  const std::string native = win::ToNativePath(path);
  std::error_code ec;
  const auto size = std::filesystem::file_size(native, ec);
  if (ec || size < 24 || size > static_cast<uintmax_t>(kMaxFileSize)) return false;
  std::ifstream in(native, std::ios::binary);
  if (!in) return false;
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  return ParseImage(bytes, count, digest, data);
}

namespace {

void PutI32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

}  // namespace

SaveResult Save(const std::wstring& path, int32_t count, const std::string& digest, const char* data, int32_t length,
                std::wstring& error) {
  CreateFolderOfPath(path.c_str());
  std::FILE* f = std::fopen(win::ToNativePath(path).c_str(), "wb");
  if (!f) return SaveResult::kOpenFailed;
  std::string image;
  image.reserve(digest.size() + static_cast<size_t>(length > 0 ? length : 0) + 20);
  PutI32(image, kMagic);
  PutI32(image, static_cast<uint32_t>(count));
  PutI32(image, static_cast<uint32_t>(digest.size()));
  image += digest;
  PutI32(image, static_cast<uint32_t>(length));
  if (length > 0) image.append(data, static_cast<size_t>(length));
  PutI32(image, kMagic);
  const bool written = std::fwrite(image.data(), 1, image.size(), f) == image.size();
  const int code = errno;
  const bool closed = std::fclose(f) == 0;
  if (written && closed) return SaveResult::kSaved;
  const std::string text = std::strerror(written ? errno : code);
  error = AnsiToWString(text.data(), static_cast<int>(text.size())).substr(0, 255);
  return SaveResult::kWriteFailed;
}

}  // namespace tagged_file
