#include "Marketcore/Digests.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Decodes groups of sextets; a group of 2 or 3 gives 1 or 2 bytes, a single one nothing.
std::string DecodeSextets(const std::string& sextets) {
  std::string out;
  out.reserve(sextets.size() / 4 * 3 + 2);
  size_t i = 0;
  for (; i + 4 <= sextets.size(); i += 4) {
    const uint32_t v = (uint32_t(sextets[i]) << 18) | (uint32_t(sextets[i + 1]) << 12) |
                       (uint32_t(sextets[i + 2]) << 6) | uint32_t(sextets[i + 3]);
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
  }
  const size_t rest = sextets.size() - i;
  if (rest >= 2) {
    uint32_t v = (uint32_t(sextets[i]) << 18) | (uint32_t(sextets[i + 1]) << 12);
    if (rest == 3) v |= uint32_t(sextets[i + 2]) << 6;
    out.push_back(static_cast<char>(v >> 16));
    if (rest == 3) out.push_back(static_cast<char>(v >> 8));
  }
  return out;
}

}  // namespace

void Base64Encode(StringPiece input, std::string& output) {
  const auto* p = reinterpret_cast<const unsigned char*>(input.data());
  const size_t n = static_cast<size_t>(input.size());
  std::string out;
  out.reserve((n + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  if (n - i == 1) {
    const uint32_t v = uint32_t(p[i]) << 16;
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out += "==";
  } else if (n - i == 2) {
    const uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8);
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back('=');
  }
  output.swap(out);
}

bool Base64Decode(StringPiece input, std::string& output) {
  const size_t n = static_cast<size_t>(input.size());
  if (n == 0 || n % 4 != 0) return false;
  size_t padding = 0;
  if (input[static_cast<int32_t>(n - 1)] == '=') ++padding;
  if (padding && input[static_cast<int32_t>(n - 2)] == '=') ++padding;
  std::string sextets;
  sextets.reserve(n);
  for (size_t i = 0; i < n - padding; ++i) {
    const int v = Value(static_cast<unsigned char>(input[static_cast<int32_t>(i)]));
    if (v < 0) return false;  // also an "=" before the last two places
    sextets.push_back(static_cast<char>(v));
  }
  output = DecodeSextets(sextets);
  return true;
}

std::string Base64DecodeLenient(StringPiece input) {
  std::string sextets;
  sextets.reserve(static_cast<size_t>(input.size()));
  for (int32_t i = 0; i < input.size(); ++i) {
    const int v = Value(static_cast<unsigned char>(input[i]));
    if (v < 0) break;
    sextets.push_back(static_cast<char>(v));
  }
  return DecodeSextets(sextets);
}
