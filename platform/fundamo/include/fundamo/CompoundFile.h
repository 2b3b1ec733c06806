// A small reader and writer of structured-storage compound files (version 3, 512-byte sectors, streams in the
// root storage only), enough for the formula catalogue. A file that breaks the format is refused whole.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace fundamo {

class CompoundFile {
 public:
  // False with the reason when bytes are not a sound compound file.
  bool Parse(const std::string& bytes, std::string& error);
  bool Load(const std::string& path, std::string& error);
  // Names of the root storage's streams (UTF-8).
  std::vector<std::string> StreamNames() const;
  const std::vector<std::pair<std::string, std::string>>& Streams() const { return m_streams; }
  // The stream's bytes; false when there is none (names compare without regard to ASCII case).
  bool ReadStream(const std::string& name, std::string& out) const;
  // The stream's size plus one, 0 when missing (what the catalogue asks before reading).
  size_t GetStreamSize(const std::string& name) const;

  // A file holding the streams in the root storage (names UTF-8, at most 31 characters).
  static std::string Build(const std::vector<std::pair<std::string, std::string>>& streams);

 private:
  std::vector<std::pair<std::string, std::string>> m_streams;
};

}  // namespace fundamo
