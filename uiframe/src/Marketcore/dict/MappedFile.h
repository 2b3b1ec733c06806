// A read-only mapping of a whole file, for the binary data files that are validated and copied once at
// load. Not copyable; one owner, any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dictfile {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // False for a missing or unreadable file. An empty file opens with size 0 and no data.
  bool Open(const std::string& nativePath);
  const unsigned char* data() const { return data_; }
  uint64_t size() const { return size_; }

 private:
  void Close();
  const unsigned char* data_ = nullptr;
  uint64_t size_ = 0;
};

// The data-file frame mark 0x2A2B3CD6.
constexpr unsigned char kFileMark[4] = {0xD6, 0x3C, 0x2B, 0x2A};
constexpr uint32_t kFileMarkValue = 0x2A2B3CD6u;

}  // namespace dictfile
