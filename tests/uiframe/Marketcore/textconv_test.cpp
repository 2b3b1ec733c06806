#include <gtest/gtest.h>

#include <string>

#include "Marketcore/TextConv.h"

namespace {

const char kGbkZhongWen[] = "\xD6\xD0\xCE\xC4";         // 中文 in code page 936
const char kUtf8ZhongWen[] = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文 in UTF-8

TEST(TextConv, NullAndEmptyGiveEmpty) {
  EXPECT_TRUE(WideToGbkCStringA(nullptr).IsEmpty());
  EXPECT_TRUE(GbkToCString(nullptr).IsEmpty());
  EXPECT_TRUE(GbkStringToCString("").IsEmpty());
  EXPECT_TRUE(ToCString(nullptr).IsEmpty());
  EXPECT_EQ(GbkToUtf8(nullptr), "");
  EXPECT_EQ(WideToUtf8(L""), "");
  EXPECT_EQ(WideToGbk(nullptr), "");
  EXPECT_EQ(GbkToWString(""), L"");
  EXPECT_EQ(ToWString(nullptr), L"");
  EXPECT_TRUE(Utf8ToCString(nullptr).IsEmpty());
  EXPECT_EQ(Utf8ToGbk(nullptr), "");
  EXPECT_EQ(Utf8ToWString(""), L"");
  EXPECT_EQ(MultiByteToWString("abc", 0, CP_UTF8), L"");
  EXPECT_EQ(MultiByteToWString(nullptr, 3, CP_UTF8), L"");
  EXPECT_EQ(WStringToMultiByte(L"", CP_GBK), "");
  EXPECT_EQ(Utf8ToAnsi(""), "");
}

TEST(TextConv, ConvertsBetweenTheThreeEncodings) {
  EXPECT_EQ(GbkToWString(kGbkZhongWen), L"中文");
  EXPECT_EQ(WideToGbk(L"中文"), kGbkZhongWen);
  EXPECT_EQ(WStringToGbk(L"中文"), kGbkZhongWen);
  EXPECT_EQ(std::string(WideToGbkCStringA(L"中文").GetString()), kGbkZhongWen);
  EXPECT_EQ(WideToUtf8(L"中文"), kUtf8ZhongWen);
  EXPECT_EQ(Utf8ToWString(kUtf8ZhongWen), L"中文");
  EXPECT_EQ(std::wstring(Utf8ToCString(kUtf8ZhongWen).GetString()), L"中文");
  EXPECT_EQ(GbkToUtf8(kGbkZhongWen), kUtf8ZhongWen);
  EXPECT_EQ(Utf8ToGbk(kUtf8ZhongWen), kGbkZhongWen);
  EXPECT_EQ(Utf8ToAnsi(kUtf8ZhongWen), kGbkZhongWen);  // the ANSI code page is 936
  EXPECT_EQ(AnsiToWString(kGbkZhongWen, 4), L"中文");
  EXPECT_EQ(WStringToAnsi(L"中文"), kGbkZhongWen);
  EXPECT_EQ(std::wstring(ToCString(L"x中").GetString()), L"x中");
  const char* samples[] = {"", "abc", kGbkZhongWen, "\xB9\xA4\xC9\xCC\xD2\xF8\xD0\xD0 IF2306"};
  for (const char* s : samples) {
    EXPECT_EQ(GbkCStringAToCString(s), GbkToCString(s));
    EXPECT_EQ(GbkStringToCString(s), GbkToCString(s));
    EXPECT_EQ(Utf8ToGbk(GbkToUtf8(s).c_str()), s);  // 936 text survives the UTF-8 round trip
  }
}

TEST(TextConv, LossesAreMarkedNotReported) {
  EXPECT_EQ(WideToGbk(L"a\U0001F600b"), "a?b");          // no form in 936
  EXPECT_EQ(Utf8ToWString("a\xFF" "b"), L"a\uFFFDb");    // invalid UTF-8
  EXPECT_EQ(std::wstring(Utf8ToCString("\xC3").GetString()), L"\uFFFD");
}

TEST(TextConv, CountedFormsKeepEmbeddedNuls) {
  const char bytes[] = {'a', '\0', 'b'};
  EXPECT_EQ(MultiByteToWString(bytes, 3, CP_UTF8), std::wstring(L"a\0b", 3));
  EXPECT_EQ(MultiByteToWString(bytes, 1, CP_UTF8), L"a");
  EXPECT_EQ(WStringToMultiByte(std::wstring(L"\u4e2d\0x", 3), CP_GBK), std::string("\xD6\xD0\0x", 4));
}

}  // namespace
