#include "win/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

enum class Page { Gbk, Utf8, Unknown };

Page PageOf(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case 3:  // CP_THREAD_ACP
    case CP_GBK:
      return Page::Gbk;
    case CP_UTF8:
      return Page::Utf8;
    default:
      return Page::Unknown;
  }
}

// One converter per direction and thread: iconv descriptors are not thread-safe, and opening one per
// call costs far more than the conversion of a short name.
struct ThreadConverters {
  iconv_t decode = reinterpret_cast<iconv_t>(-1);
  iconv_t encode = reinterpret_cast<iconv_t>(-1);
  ~ThreadConverters() {
    if (decode != reinterpret_cast<iconv_t>(-1)) iconv_close(decode);
    if (encode != reinterpret_cast<iconv_t>(-1)) iconv_close(encode);
  }
};

thread_local ThreadConverters t_conv;

iconv_t Decoder() {
  if (t_conv.decode == reinterpret_cast<iconv_t>(-1)) t_conv.decode = iconv_open("WCHAR_T", "GBK");
  return t_conv.decode;
}

iconv_t Encoder() {
  if (t_conv.encode == reinterpret_cast<iconv_t>(-1)) t_conv.encode = iconv_open("GBK", "WCHAR_T");
  return t_conv.encode;
}

bool AllAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// GBK to wide. `invalid` counts replaced sequences.
bool DecodeGbk(std::string_view in, std::wstring& out, size_t& invalid) {
  out.clear();
  if (AllAscii(in)) {
    out.assign(in.begin(), in.end());
    return true;
  }
  iconv_t cd = Decoder();
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  out.resize(in.size());  // one byte never yields more than one character
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = reinterpret_cast<char*>(out.data());
  size_t dstLeft = out.size() * sizeof(wchar_t);
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) return false;
    const auto lead = static_cast<unsigned char>(src[0]);
    size_t skip = 1;
    if (lead >= 0x81 && lead <= 0xFE && srcLeft >= 2) {
      const auto trail = static_cast<unsigned char>(src[1]);
      if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) skip = 2;  // well-formed but unmapped pair
    }
    src += skip;
    srcLeft -= skip;
    const wchar_t r = kReplacement;
    std::memcpy(dst, &r, sizeof r);
    dst += sizeof r;
    dstLeft -= sizeof r;
    ++invalid;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(out.size() - dstLeft / sizeof(wchar_t));
  return true;
}

bool EncodeGbk(std::wstring_view in, std::string& out, std::string_view defaultChar, bool* usedDefault) {
  out.clear();
  bool ascii = true;
  for (wchar_t c : in)
    if (static_cast<uint32_t>(c) >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) {
    out.reserve(in.size());
    for (wchar_t c : in) out.push_back(static_cast<char>(c));
    return true;
  }
  iconv_t cd = Encoder();
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  out.resize(in.size() * 2 + 8);
  char* src = reinterpret_cast<char*>(const_cast<wchar_t*>(in.data()));
  size_t srcLeft = in.size() * sizeof(wchar_t);
  size_t used = 0;
  while (srcLeft > 0) {
    char* dst = out.data() + used;
    size_t dstLeft = out.size() - used;
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    used = out.size() - dstLeft;
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    if (errno != EILSEQ && errno != EINVAL) return false;
    src += sizeof(wchar_t);
    srcLeft -= std::min(srcLeft, sizeof(wchar_t));
    if (out.size() - used < defaultChar.size()) out.resize(out.size() * 2 + defaultChar.size());
    std::memcpy(out.data() + used, defaultChar.data(), defaultChar.size());
    used += defaultChar.size();
    if (usedDefault) *usedDefault = true;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used);
  return true;
}

bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

// UTF-8 to wide; each maximal invalid subpart becomes one U+FFFD.
void DecodeUtf8(std::string_view in, std::wstring& out, size_t& invalid) {
  out.clear();
  out.reserve(in.size());
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  const size_t n = in.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    uint32_t cp = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      out.push_back(kReplacement);
      ++invalid;
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < need; ++k, ++j) {
      const unsigned char lower = k == 0 ? lo : 0x80;
      const unsigned char upper = k == 0 ? hi : 0xBF;
      if (j >= n || s[j] < lower || s[j] > upper || !IsCont(s[j])) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (s[j] & 0x3F);
    }
    if (!ok) {
      out.push_back(kReplacement);
      ++invalid;
      i = j;  // the maximal subpart consumed so far
      continue;
    }
    out.push_back(static_cast<wchar_t>(cp));
    i = j;
  }
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void EncodeUtf8(std::wstring_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (wchar_t c : in) AppendUtf8(out, static_cast<uint32_t>(c));
}

}  // namespace

UINT GetACP() { return CP_GBK; }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
  const Page page = PageOf(codePage);
  if (page == Page::Unknown || lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 ||
      cchWideChar < 0 || (lpWideCharStr == nullptr && cchWideChar > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t len = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  std::wstring wide;
  size_t invalid = 0;
  if (page == Page::Utf8) {
    DecodeUtf8(std::string_view(lpMultiByteStr, len), wide, invalid);
  } else if (!DecodeGbk(std::string_view(lpMultiByteStr, len), wide, invalid)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (invalid > 0 && (flags & MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (cchWideChar == 0) return static_cast<int>(wide.size());
  if (wide.size() > static_cast<size_t>(cchWideChar)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::wmemcpy(lpWideCharStr, wide.data(), wide.size());
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  const Page page = PageOf(codePage);
  if (page == Page::Unknown || lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 ||
      cbMultiByte < 0 || (lpMultiByteStr == nullptr && cbMultiByte > 0) ||
      (page == Page::Utf8 && (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t len = cchWideChar == -1 ? std::wcslen(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
  std::string bytes;
  if (page == Page::Utf8) {
    EncodeUtf8(std::wstring_view(lpWideCharStr, len), bytes);
  } else {
    bool used = false;
    // Only the first character of a caller's default counts, as on the original platform.
    std::string_view def = "?";
    if (lpDefaultChar != nullptr && lpDefaultChar[0] != '\0') {
      const auto lead = static_cast<unsigned char>(lpDefaultChar[0]);
      def = std::string_view(lpDefaultChar, (lead >= 0x81 && lpDefaultChar[1] != '\0') ? 2 : 1);
    }
    if (!EncodeGbk(std::wstring_view(lpWideCharStr, len), bytes, def, &used)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (lpUsedDefaultChar) *lpUsedDefaultChar = used ? TRUE : FALSE;
  }
  if (cbMultiByte == 0) return static_cast<int>(bytes.size());
  if (bytes.size() > static_cast<size_t>(cbMultiByte)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpMultiByteStr, bytes.data(), bytes.size());
  return static_cast<int>(bytes.size());
}

namespace win {

std::wstring MultiByteToWide(std::string_view bytes, UINT codePage) {
  std::wstring out;
  size_t invalid = 0;
  switch (PageOf(codePage)) {
    case Page::Utf8:
      DecodeUtf8(bytes, out, invalid);
      break;
    case Page::Gbk:
      if (!DecodeGbk(bytes, out, invalid)) out.clear();
      break;
    case Page::Unknown:
      break;
  }
  return out;
}

std::string WideToMultiByte(std::wstring_view text, UINT codePage) {
  std::string out;
  switch (PageOf(codePage)) {
    case Page::Utf8:
      EncodeUtf8(text, out);
      break;
    case Page::Gbk:
      if (!EncodeGbk(text, out, "?", nullptr)) out.clear();
      break;
    case Page::Unknown:
      break;
  }
  return out;
}

std::u16string WideToUtf16(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    auto cp = static_cast<uint32_t>(wc);
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
  }
  return out;
}

std::wstring Utf16ToWide(std::u16string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out.push_back(kReplacement);
    } else {
      out.push_back(static_cast<wchar_t>(u));
    }
  }
  return out;
}

std::string Utf16LEBytes(std::u16string_view text) {
  std::string out(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    out[2 * i] = static_cast<char>(text[i] & 0xFF);
    out[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return out;
}

std::u16string Utf16FromLEBytes(std::string_view bytes) {
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return out;
}

}  // namespace win
