#include "Marketcore/TextConv.h"

#include <vector>

#include "win/codepage.h"

namespace {

// The two-call pattern over NUL-terminated text: size query including the NUL, then the conversion.
std::wstring ToWide(UINT codePage, const char* text) {
  if (text == nullptr) return std::wstring();
  const int n = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::vector<wchar_t> buf(static_cast<size_t>(n));
  if (MultiByteToWideChar(codePage, 0, text, -1, buf.data(), n) <= 0) return std::wstring();
  buf.back() = 0;
  return std::wstring(buf.data());
}

std::string ToNarrow(UINT codePage, const wchar_t* text) {
  if (text == nullptr) return std::string();
  const int n = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::vector<char> buf(static_cast<size_t>(n));
  if (WideCharToMultiByte(codePage, 0, text, -1, buf.data(), n, nullptr, nullptr) <= 0) return std::string();
  buf.back() = 0;
  return std::string(buf.data());
}

}  // namespace

CStringA WideToGbkCStringA(const wchar_t* text) { return CStringA(ToNarrow(CP_GBK, text)); }
CString GbkToCString(const char* text) { return CString(ToWide(CP_GBK, text)); }
CString GbkCStringAToCString(const char* text) { return GbkToCString(text); }
CString GbkStringToCString(std::string text) { return GbkToCString(text.c_str()); }
CString ToCString(const wchar_t* text) { return CString(text ? text : L""); }
std::string GbkToUtf8(const char* text) { return ToNarrow(CP_UTF8, ToWide(CP_GBK, text).c_str()); }
std::string WideToUtf8(const wchar_t* text) { return ToNarrow(CP_UTF8, text); }
std::string WideToGbk(const wchar_t* text) { return ToNarrow(CP_GBK, text); }
std::string WStringToGbk(std::wstring text) { return ToNarrow(CP_GBK, text.c_str()); }
std::wstring GbkToWString(const char* text) { return ToWide(CP_GBK, text); }
std::wstring ToWString(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }
CString Utf8ToCString(const char* text) { return CString(ToWide(CP_UTF8, text)); }
std::string Utf8ToGbk(const char* text) { return ToNarrow(CP_GBK, ToWide(CP_UTF8, text).c_str()); }
std::wstring Utf8ToWString(const char* text) { return ToWide(CP_UTF8, text); }

std::wstring MultiByteToWString(const char* bytes, int length, UINT codePage) {
  if (bytes == nullptr || length <= 0) return std::wstring();
  const int n = MultiByteToWideChar(codePage, 0, bytes, length, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(n), L'\0');
  const int done = MultiByteToWideChar(codePage, 0, bytes, length, out.data(), n);
  if (done <= 0) return std::wstring();
  out.resize(static_cast<size_t>(done));
  return out;
}

std::wstring AnsiToWString(const char* bytes, int length) { return MultiByteToWString(bytes, length, CP_ACP); }

std::string WStringToMultiByte(const std::wstring& text, UINT codePage) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  const int done = WideCharToMultiByte(codePage, 0, text.data(), length, out.data(), n, nullptr, nullptr);
  if (done <= 0) return std::string();
  out.resize(static_cast<size_t>(done));
  return out;
}

std::string WStringToAnsi(const std::wstring& text) { return WStringToMultiByte(text, CP_ACP); }

std::string Utf8ToAnsi(const std::string& text) {
  // The string's own length is converted, so bytes after an embedded NUL are dropped by the NUL-ended
  // middle step, as the callers expect of a C text.
  return ToNarrow(CP_ACP, MultiByteToWString(text.data(), static_cast<int>(text.size()), CP_UTF8).c_str());
}

std::wstring XmlEscape(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}
