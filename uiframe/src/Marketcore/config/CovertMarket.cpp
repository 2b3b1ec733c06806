#include "Marketcore/CovertMarket.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kMonthIndexCount = 128;  // 7 bits: January 2014 to August 2024

// The text's leading decimal value as the C library reads it: blanks, an optional sign, digits.
int64_t LeadingDecimal(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  uint64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10 + static_cast<uint64_t>(s[i] - '0');
  return static_cast<int64_t>(negative ? 0 - v : v);
}

bool AllDigits(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool PrefixWithDigits(const std::string& s, const char* prefix, std::string& digits) {
  const size_t n = std::strlen(prefix);
  if (s.compare(0, n, prefix) != 0 || !AllDigits(s.substr(n))) return false;
  digits = s.substr(n);
  return true;
}

std::string NormaliseKind2(const std::string& text) {
  if (text.size() != 6) return "0000000";
  if (AllDigits(text)) return text;
  std::string up = text;
  for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char* const kFixed[] = {"CESCPD", "CESCSC", "CESHKB", "CESHKM", "SHHKSI"};
  for (int i = 0; i < 5; ++i)
    if (up == kFixed[i]) return "800000" + std::to_string(i + 1);
  static const struct {
    const char* prefix;
    const char* replacement;
  } kRules[] = {{"H", "10"}, {"L", "11"}, {"CESA", "12011"}, {"CESG", "12012"}, {"CESP", "12013"}, {"CES", "1200"}};
  std::string digits;
  for (const auto& r : kRules)
    if (PrefixWithDigits(up, r.prefix, digits)) return r.replacement + digits;
  return "0000000";
}

std::string MapBackKind2(const std::string& text) {
  if (text.size() != 7) return text;
  static const char* const kFixed[] = {"CESCPD", "CESCSC", "CESHKB", "CESHKM", "SHHKSI"};
  for (int i = 0; i < 5; ++i)
    if (text == "800000" + std::to_string(i + 1)) return kFixed[i];
  if (text.compare(0, 2, "10") == 0) return "H" + text.substr(2);
  if (text.compare(0, 2, "11") == 0) return "L" + text.substr(2);
  if (text.compare(0, 4, "1200") == 0) return "CES" + text.substr(4);
  if (text.compare(0, 5, "12011") == 0) return "CESA" + text.substr(5);
  if (text.compare(0, 5, "12012") == 0) return "CESG" + text.substr(5);
  if (text.compare(0, 5, "12013") == 0) return "CESP" + text.substr(5);
  return text;
}

int Generic(const std::string& text, int kind) {
  if (text.size() > 6) return -1;
  uint32_t v = 0;
  for (size_t i = 0; i < text.size(); ++i)
    v |= (static_cast<uint32_t>(static_cast<unsigned char>(text[i]) - '0') & 15u) << (26 - 4 * i);
  return static_cast<int>(v + (static_cast<uint32_t>(kind) & 0x3Fu));
}

int IndexOption(const std::string& text) {
  auto part = [&](size_t pos, size_t n) { return pos < text.size() ? text.substr(pos, n) : std::string(); };
  const int64_t year = LeadingDecimal(part(2, 2));
  const int64_t month = LeadingDecimal(part(4, 2));
  if (year - 14 < 0 || year - 14 > 998 || month < 1 || month > 12) return -1;
  const int64_t index = (year - 14) * 12 + (month - 1);
  // A month past the field's range would wrap onto an earlier one and name another contract.
  if (index >= kMonthIndexCount) return -1;
  uint32_t v = 0xA0000000u + static_cast<uint32_t>(index) * (1u << 22);
  const std::string product = part(0, 2);
  if (product == "HO") v += 0x40000;
  else if (product == "MO") v += 0x80000;
  if (part(7, 1) != "C") v += 0x20000;
  v += static_cast<uint32_t>(LeadingDecimal(part(9, std::string::npos))) & 0x1FFFFu;
  return static_cast<int>(v);
}

void Put(char* code, const std::string& text) {
  const size_t n = text.size() < 15 ? text.size() : 15;
  std::memcpy(code, text.data(), n);
  code[n] = 0;
}

}  // namespace

int CCovertMarket::ConvertMarketToInt_7_8(const char* code, char kind, int length) {
  const uint32_t number = static_cast<uint32_t>(LeadingDecimal(code ? code : "")) & 0x7FFFFFFu;
  const uint32_t k = kind == 4 ? 3u : (static_cast<uint32_t>(kind) & 3u);
  const uint32_t top = (length == 8 ? 12u : 8u) + k;
  return static_cast<int>((top << 27) | number);
}

int CCovertMarket::ConvertBanKuaiExToInt(const char* text) {
  if (text == nullptr) return -1;
  const std::string s = text;
  const size_t len = s.size();
  if (len >= 1 && len <= 6 && s[0] >= '0' && s[0] <= '9') {
    const uint32_t number = static_cast<uint32_t>(LeadingDecimal(s)) & 0xFFFFFu;
    return static_cast<int>((number + ((static_cast<uint32_t>(len) & 7u) + 8u) * (1u << 20)) * 64u + 47u);
  }
  if (len == 5 && !(s[0] >= '0' && s[0] <= '9')) {
    uint32_t nibbles = 0;
    for (size_t i = 1; i < 5; ++i) nibbles = (nibbles << 4) | (static_cast<unsigned char>(s[i]) & 15u);
    return static_cast<int>(static_cast<uint32_t>(static_cast<unsigned char>(s[0])) * (1u << 22) + nibbles * 64u + 47u);
  }
  return -1;
}

int CCovertMarket::WhatType(const char* text, int length, int* letterCount) {
  int upper = 0, lower = 0, digits = 0;
  for (int i = 0; text != nullptr && i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') ++upper;
    else if (c >= 'a' && c <= 'z') ++lower;
    else if (c >= '0' && c <= '9') ++digits;
    else return -1;
  }
  if (letterCount) *letterCount = upper + lower;
  if (text == nullptr || length <= 0) return -1;
  if (digits && upper) return 3;
  if (digits && lower) return 1;
  if (digits) return 0;
  if (upper) return 2;
  return -1;
}

int CCovertMarket::ConvertMarketToInt(const char* code, const char& kind) {
  std::string text = code ? code : "";
  if (kind == 2) text = NormaliseKind2(text);
  const size_t len = text.size();
  if (kind == 0 || kind == 1 || kind == 2 || kind == 4) {
    if (len == 7 || len == 8) return ConvertMarketToInt_7_8(text.c_str(), kind, static_cast<int>(len));
    if (kind == 4 && len <= 6) return Generic(text, 0);
  }
  const std::string afterTwo = len > 2 ? text.substr(2) : std::string();
  switch (kind) {
    case 90: return Generic(afterTwo, 45);
    case 47: return ConvertBanKuaiExToInt(text.c_str());
    case 63: return Generic(afterTwo, 63);
    case 10: return static_cast<int>(0x80000000u + (static_cast<uint32_t>(LeadingDecimal(text)) & 0x1FFFFFFFu));
    case 12: return static_cast<int>(0xC0000000u + (static_cast<uint32_t>(LeadingDecimal(text)) & 0x1FFFFFFFu));
    case 11: return IndexOption(text);
    default: return Generic(text, kind);
  }
}

int CCovertMarket::ConvertMarketToChar(unsigned int packed, char* code, char& kind) {
  if (code == nullptr) return -1;
  code[0] = 0;
  char buf[48];
  if (packed & 0x80000000u) {
    switch ((packed >> 29) & 3u) {
      case 0:
      case 2:
        kind = ((packed >> 29) & 3u) == 0 ? 10 : 12;
        std::snprintf(buf, sizeof buf, "%08d", static_cast<int>(packed & 0x1FFFFFFFu));
        Put(code, buf);
        return 0;
      case 1: {
        const unsigned product = (packed >> 18) & 15u;
        if (product > 2) return -1;
        static const char* const kProducts[] = {"IO", "HO", "MO"};
        const unsigned index = (packed >> 22) & 127u;
        kind = 11;
        std::snprintf(buf, sizeof buf, "%s%02u%02u%s%u", kProducts[product], index / 12 + 14, index % 12 + 1,
                      (packed & 0x20000u) ? "-P-" : "-C-", packed & 0x1FFFFu);
        Put(code, buf);
        return 0;
      }
      default: return -1;
    }
  }
  std::string text;
  if (packed & 0x40000000u) {
    const char k = static_cast<char>((packed >> 27) & 3u);
    kind = k == 3 ? 4 : k;
    std::snprintf(buf, sizeof buf, (packed & 0x20000000u) ? "%08d" : "%07d", static_cast<int>(packed & 0x7FFFFFFu));
    text = buf;
  } else {
    kind = static_cast<char>(packed & 63u);
    if (kind == 47) {
      if (packed & 0x20000000u) {
        std::snprintf(buf, sizeof buf, "%0*u", static_cast<int>((packed >> 26) & 7u), (packed >> 6) & 0xFFFFFu);
        text = buf;
      } else {
        text.push_back(static_cast<char>((packed >> 22) & 0xFFu));
        for (int shift : {18, 14, 10, 6}) {
          const unsigned nibble = (packed >> shift) & 15u;
          if (nibble == 15) break;
          text.push_back(static_cast<char>('0' + nibble));
        }
      }
      Put(code, text);
      return 0;
    }
    for (int i = 0; i < 6; ++i) {
      const unsigned nibble = (packed >> (26 - 4 * i)) & 15u;
      if (nibble == 15) {
        Put(code, text);
        return i + 1;
      }
      text.push_back(static_cast<char>('0' + nibble));
    }
    if (kind == 3 || kind == 6) {
      text.resize(5);
    } else if (kind == 45) {
      text = "BK" + text.substr(0, 4);
      kind = 90;
    } else if (kind == 63) {
      text = "MK" + text.substr(0, 4);
    }
  }
  if (kind == 2) text = MapBackKind2(text);
  Put(code, text);
  return 0;
}
