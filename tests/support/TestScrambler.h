// The writer side of the configuration scrambler, which the program itself never needs:
// tests use it to make scrambled fixtures with the configured key and check value.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "Marketcore/Digests.h"

namespace testsupport {

inline std::string Scramble(int32_t n, const std::string& text, const ScrambleSettings& s) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "(%d)", n);
  const std::string key = s.keyText + suffix;
  unsigned char S[256];
  for (int i = 0; i < 256; ++i) S[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + S[i] + static_cast<unsigned char>(key[static_cast<size_t>(i) % key.size()])) & 255;
    std::swap(S[i], S[j]);
  }
  std::string plain(4, '\0');
  for (int k = 0; k < 4; ++k) plain[static_cast<size_t>(k)] = static_cast<char>(s.checkValue >> (8 * k));
  plain += text;
  std::string out(4, '\0');
  for (int k = 0; k < 4; ++k) out[static_cast<size_t>(k)] = static_cast<char>(static_cast<uint32_t>(n) >> (8 * k));
  for (size_t k = 0, i = 0, j = 0; k < plain.size(); ++k) {
    i = (i + 1) & 255;
    j = (j + S[i]) & 255;
    std::swap(S[i], S[j]);
    out.push_back(static_cast<char>(plain[k] ^ S[(S[i] + S[j]) & 255]));
  }
  return out;
}

}  // namespace testsupport
