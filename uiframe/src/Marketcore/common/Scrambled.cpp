#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "Marketcore/Digests.h"
#include "Marketcore/TextConv.h"
#include "win/path.h"

namespace {

class Rc4 {
 public:
  explicit Rc4(const std::string& key) {
    for (int i = 0; i < 256; ++i) s_[i] = static_cast<uint8_t>(i);
    uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
      j = static_cast<uint8_t>(j + s_[i] + static_cast<uint8_t>(key[static_cast<size_t>(i) % key.size()]));
      std::swap(s_[i], s_[j]);
    }
  }
  void Apply(const char* in, char* out, size_t n) {
    for (size_t k = 0; k < n; ++k) {
      i_ = static_cast<uint8_t>(i_ + 1);
      j_ = static_cast<uint8_t>(j_ + s_[i_]);
      std::swap(s_[i_], s_[j_]);
      out[k] = static_cast<char>(in[k] ^ s_[static_cast<uint8_t>(s_[i_] + s_[j_])]);
    }
  }

 private:
  uint8_t s_[256];
  uint8_t i_ = 0;
  uint8_t j_ = 0;
};

std::mutex& SettingsMutex() {
  static std::mutex m;
  return m;
}

ScrambleSettings& Settings() {
  static ScrambleSettings s = DefaultScrambleSettings();
  return s;
}

}  // namespace

ScrambleSettings DefaultScrambleSettings() { return {"{6F1C2A9E-3B7D-4E58-A0C4-92D1F7E35B80}", 0x5A17C3E9u}; }

ScrambleSettings GetScrambleSettings() {
  std::lock_guard<std::mutex> lock(SettingsMutex());
  return Settings();
}

bool SetScrambleSettings(const ScrambleSettings& settings) {
  if (settings.keyText.size() != 38) return false;
  std::lock_guard<std::mutex> lock(SettingsMutex());
  Settings() = settings;
  return true;
}

int DescrambleBuffer(char* output, int outputSize, const char* input, int inputLength) {
  if (output == nullptr || input == nullptr || inputLength <= 7 || outputSize <= 0 || outputSize < inputLength - 8)
    return -2;
  int32_t n = 0;
  const auto* b = reinterpret_cast<const unsigned char*>(input);
  n = static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
  const ScrambleSettings settings = GetScrambleSettings();
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "(%d)", n);
  Rc4 rc4(settings.keyText + suffix);
  char check[4];
  rc4.Apply(input + 4, check, 4);
  const uint32_t value = uint32_t(uint8_t(check[0])) | (uint32_t(uint8_t(check[1])) << 8) |
                         (uint32_t(uint8_t(check[2])) << 16) | (uint32_t(uint8_t(check[3])) << 24);
  if (value != settings.checkValue) return -1;
  rc4.Apply(input + 8, output, static_cast<size_t>(inputLength - 8));
  return inputLength - 8;
}

bool ReadScrambledTextFile(const wchar_t* path, std::wstring& text) {
  if (path == nullptr || *path == 0) return false;
  std::string bytes;
  if (!win::ReadWholeFile(win::ToNativePath(path), bytes) || bytes.empty() || bytes.size() > 0x7FFFFFF0u)
    return false;
  std::vector<char> plain(bytes.size() + 1, '\0');
  const int n = DescrambleBuffer(plain.data(), static_cast<int>(plain.size()), bytes.data(),
                                 static_cast<int>(bytes.size()));
  if (n < 0) return false;
  plain[static_cast<size_t>(n)] = 0;
  text = Utf8ToWString(plain.data());
  return true;
}
