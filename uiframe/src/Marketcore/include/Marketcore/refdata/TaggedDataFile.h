// The MD5-tagged data file of the list extra information: magic, count, digest text, data, magic again,
// all counts and lengths signed 32-bit little-endian. Read and written field by field.
//
// Thread affinity: none (plain functions over one file).
#pragma once

#include <cstdint>
#include <string>

namespace tagged_file {

constexpr uint32_t kMagic = 0x01343C45;
// Files beyond this size are refused before they are read.
constexpr int64_t kMaxFileSize = 64LL * 1024 * 1024;

// True only for a file whose magics, count (> 0), digest length (> 0), data length (>= 1) and total size
// (exactly L + D + 20) all hold; fills the three outputs then.
__attribute__((visibility("default"))) bool Load(const std::wstring& path, int32_t& count, std::string& digest,
                                                 std::string& data);

enum class SaveResult { kSaved, kOpenFailed, kWriteFailed };
// Creates the folder, truncates the file and writes it; `error` gets the system's text on a write failure
// (at most 255 characters).
__attribute__((visibility("default"))) SaveResult Save(const std::wstring& path, int32_t count,
                                                       const std::string& digest, const char* data, int32_t length,
                                                       std::wstring& error);

// Parses and drops the bytes of a file image (the fuzz target and the reader share it).
bool ParseImage(const std::string& bytes, int32_t& count, std::string& digest, std::string& data);

}  // namespace tagged_file
