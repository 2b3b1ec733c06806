#include "win/codepage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

struct DecodeCase {
  const char* name;
  UINT cp;
  std::string bytes;
  std::wstring wide;
};

TEST(CodePage, DecodesWithReplacementRules) {
  const DecodeCase cases[] = {
      {"ascii", CP_GBK, "abc", L"abc"},
      {"gbk chinese", CP_GBK, "\xD6\xD0\xCE\xC4", L"\u4E2D\u6587"},
      {"acp is 936", CP_ACP, "\xD6\xD0", L"\u4E2D"},
      {"euro at 0x80", CP_GBK, "\x80", L"\u20AC"},
      {"gbk lone lead at end", CP_GBK, "a\xD6", L"a\uFFFD"},
      {"gbk 0xFF", CP_GBK, "\xFF" "b", L"\uFFFDb"},
      {"gbk lead then digit keeps digit", CP_GBK, "\xD6" "0", L"\uFFFD0"},
      {"utf8", CP_UTF8, "\xE4\xB8\xAD", L"\u4E2D"},
      {"utf8 emoji", CP_UTF8, "\xF0\x9F\x98\x80", L"\U0001F600"},
      {"utf8 stray continuation", CP_UTF8, "a\x80" "b", L"a\uFFFDb"},
      {"utf8 truncated", CP_UTF8, "\xE4\xB8", L"\uFFFD"},
      {"utf8 truncated then ascii", CP_UTF8, "\xE4\xB8z", L"\uFFFDz"},
      {"utf8 overlong", CP_UTF8, "\xC0\xAF", L"\uFFFD\uFFFD"},
      {"utf8 surrogate", CP_UTF8, "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
      {"utf8 above max", CP_UTF8, "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(win::MultiByteToWide(c.bytes, c.cp), c.wide);
    const int n = MultiByteToWideChar(c.cp, 0, c.bytes.data(), static_cast<int>(c.bytes.size()), nullptr, 0);
    ASSERT_EQ(n, static_cast<int>(c.wide.size()));
    std::wstring out(n, L'\0');
    EXPECT_EQ(MultiByteToWideChar(c.cp, 0, c.bytes.data(), static_cast<int>(c.bytes.size()), out.data(), n), n);
    EXPECT_EQ(out, c.wide);
  }
}

TEST(CodePage, EncodesWithDefaultCharacter) {
  struct Case {
    const char* name;
    UINT cp;
    std::wstring wide;
    std::string bytes;
    bool usedDefault;
  } cases[] = {
      {"gbk chinese", CP_GBK, L"\u4E2D\u6587", "\xD6\xD0\xCE\xC4", false},
      {"emoji into 936", CP_GBK, L"a\U0001F600b", "a?b", true},
      {"euro", CP_GBK, L"\u20AC", "\x80", false},
      {"lone surrogate into 936", CP_GBK, std::wstring(1, static_cast<wchar_t>(0xD800)), "?", true},
      {"utf8 emoji", CP_UTF8, L"\U0001F600", "\xF0\x9F\x98\x80", false},
      {"utf8 lone surrogate", CP_UTF8, std::wstring(1, static_cast<wchar_t>(0xDC00)), "\xEF\xBF\xBD", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(win::WideToMultiByte(c.wide, c.cp), c.bytes);
    BOOL used = FALSE;
    LPBOOL pUsed = c.cp == CP_UTF8 ? nullptr : &used;
    const int n = WideCharToMultiByte(c.cp, 0, c.wide.c_str(), -1, nullptr, 0, nullptr, pUsed);
    ASSERT_EQ(n, static_cast<int>(c.bytes.size()) + 1);  // -1 counts the NUL
    std::string out(n, 'x');
    EXPECT_EQ(WideCharToMultiByte(c.cp, 0, c.wide.c_str(), -1, out.data(), n, nullptr, pUsed), n);
    EXPECT_EQ(out, c.bytes + std::string(1, '\0'));
    if (pUsed) {
      EXPECT_EQ(used != FALSE, c.usedDefault);
    }
  }
}

TEST(CodePage, ExplicitLengthKeepsEmbeddedNul) {
  const char bytes[] = "a\0\xD6\xD0";
  for (UINT cp : {CP_GBK, CP_UTF8}) {
    const std::wstring w = win::MultiByteToWide(std::string_view(bytes, 4), cp);
    ASSERT_EQ(w.size(), cp == CP_GBK ? 3u : 4u);
    EXPECT_EQ(w[1], L'\0');
  }
  const std::wstring w(L"x\0\u4E2D", 3);
  wchar_t tmp[8];
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, bytes, 4, tmp, 8), 3);
  char out[8];
  EXPECT_EQ(WideCharToMultiByte(CP_GBK, 0, w.data(), 3, out, 8, nullptr, nullptr), 4);
  EXPECT_EQ(std::string(out, 4), std::string("x\0\xD6\xD0", 4));
}

TEST(CodePage, ErrorsAndBufferSizes) {
  wchar_t w[2];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, "abc", -1, w, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, w, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, nullptr, -1, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, "a", 0, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xFF", 1, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  BOOL used = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a", 1, nullptr, 0, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePage, RoundTrips) {
  const std::wstring texts[] = {L"", L"plain", L"\u4E2D\u6587\u540D\u79F0 IF2406", L"\u00B7\u2014\u20AC\u3000"};
  for (const auto& t : texts) {
    EXPECT_EQ(win::MultiByteToWide(win::WideToMultiByte(t, CP_GBK), CP_GBK), t);
    EXPECT_EQ(win::MultiByteToWide(win::WideToMultiByte(t, CP_UTF8), CP_UTF8), t);
    // 936 -> UTF-8 -> 936 keeps the bytes
    const std::string gbk = win::WideToMultiByte(t, CP_GBK);
    EXPECT_EQ(win::WideToMultiByte(win::MultiByteToWide(win::WideToMultiByte(win::MultiByteToWide(gbk, CP_GBK),
                                                                              CP_UTF8),
                                                        CP_UTF8),
                                   CP_GBK),
              gbk);
  }
  const std::wstring astral = L"a\U0001F600\u4E2D";
  const std::u16string u16 = win::WideToUtf16(astral);
  EXPECT_EQ(u16, u"a\U0001F600\u4E2D");
  EXPECT_EQ(u16.size(), 4u);
  EXPECT_EQ(win::Utf16ToWide(u16), astral);
  EXPECT_EQ(win::Utf16LEBytes(u"A\u4E2D"), std::string("A\0\x2D\x4E", 4));
  EXPECT_EQ(win::Utf16FromLEBytes(std::string("A\0\x2D\x4E\x01", 5)), u"A\u4E2D");
  EXPECT_EQ(win::Utf16ToWide(std::u16string(1, char16_t(0xDC00))), L"\uFFFD");
}

TEST(CodePage, ConvertersWorkOnManyThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> bad{0};
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 500; ++k)
        if (win::MultiByteToWide(win::WideToMultiByte(L"\u4E2D\u6587", CP_GBK), CP_GBK) != L"\u4E2D\u6587") ++bad;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
