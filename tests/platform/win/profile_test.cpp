#include "win/profile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "win/codepage.h"
#include "win/path.h"

namespace fs = std::filesystem;

namespace {

// The same content, stored narrow (936) or as UTF-16LE with the mark.
const wchar_t kContent[] =
    L"; comment line\r\n"
    L"[\u884C\u60C5]\r\n"  // 行情
    L"  Name = \u87BA\u7EB9\u94A2  \r\n"
    L"Empty=\r\n"
    L"Quoted=\"  spaced  \"\r\n"
    L"Minus=-1\r\n"
    L"Letters=abc\r\n"
    L"Mixed=12abc\r\n"
    L"Long=0123456789\r\n"
    L"\r\n"
    L"[Second]\r\n"
    L"k=v\r\n"
    L"[second]\r\n"
    L"k=shadowed\r\n";

std::string Bytes(const std::wstring& text, bool unicode) {
  if (unicode) return "\xFF\xFE" + win::Utf16LEBytes(win::WideToUtf16(text));
  return win::WideToMultiByte(text, CP_GBK);
}

std::string ReadAll(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ProfileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vz_ini_XXXXXX";
    dir_ = mkdtemp(tmpl);
    file_ = dir_ + "/Cfg.ini";
    fileW_ = win::FromNativePath(dir_) + L"\\cfg.INI";  // other case and separators on purpose
    std::ofstream(file_, std::ios::binary) << Bytes(kContent, GetParam());
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::wstring Get(const wchar_t* section, const wchar_t* key, const wchar_t* def = L"DEF", DWORD size = 256) {
    std::vector<wchar_t> buf(size + 1, L'#');
    const DWORD n = GetPrivateProfileStringW(section, key, def, buf.data(), size, fileW_.c_str());
    EXPECT_EQ(n, wcslen(buf.data()));
    return std::wstring(buf.data(), n);
  }
  std::string dir_, file_;
  std::wstring fileW_;
};

TEST_P(ProfileTest, ReadsStringsWithOriginalRules) {
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    DWORD size;
    std::wstring want;
  } cases[] = {
      {L"\u884C\u60C5", L"name", 256, L"\u87BA\u7EB9\u94A2"},
      {L"\u884C\u60C5", L"Empty", 256, L""},  // present but empty: not the default
      {L"\u884C\u60C5", L"Missing", 256, L"DEF"},
      {L"NoSection", L"Name", 256, L"DEF"},
      {L"\u884C\u60C5", L"Quoted", 256, L"  spaced  "},
      {L"\u884C\u60C5", L"Long", 5, L"0123"},  // cut at size - 1
      {L"\u884C\u60C5", L"Long", 1, L""},
      {L"\u884C\u60C5", L"Missing", 3, L"DE"},
      {L"SECOND", L"K", 256, L"v"},  // the first of duplicate sections counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)) + " size " + std::to_string(c.size));
    EXPECT_EQ(Get(c.section, c.key, L"DEF", c.size), c.want);
  }
  EXPECT_EQ(Get(L"x", L"y", nullptr), L"");
  EXPECT_EQ(Get(L"x", L"y", L"d  "), L"d");
}

TEST_P(ProfileTest, ReadsIntegers) {
  struct Case {
    const wchar_t* key;
    int def;
    int want;
  } cases[] = {
      {L"Minus", 7, -1}, {L"Letters", 7, 0}, {L"Mixed", 7, 12}, {L"Empty", 7, 7}, {L"Missing", 7, 7}, {L"Long", 0, 123456789},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntW(L"\u884C\u60C5", c.key, c.def, fileW_.c_str())), c.want);
  }
  EXPECT_EQ(GetPrivateProfileIntW(L"x", L"y", 5, L"/no/such/file.ini"), 5u);
}

TEST_P(ProfileTest, EnumeratesSectionsAndKeys) {
  wchar_t buf[256];
  DWORD n = GetPrivateProfileSectionNamesW(buf, 256, fileW_.c_str());
  EXPECT_EQ(std::wstring(buf, n), std::wstring(L"\u884C\u60C5\0Second\0second\0", 17));
  n = GetPrivateProfileStringW(L"Second", nullptr, L"", buf, 256, fileW_.c_str());
  EXPECT_EQ(std::wstring(buf, n), std::wstring(L"k\0", 2));
  n = GetPrivateProfileStringW(nullptr, nullptr, L"", buf, 6, fileW_.c_str());  // too small: cut, two NULs
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(buf[4], 0);
  EXPECT_EQ(buf[5], 0);
  n = GetPrivateProfileSectionW(L"second", buf, 256, fileW_.c_str());
  EXPECT_EQ(std::wstring(buf, n), std::wstring(L"k=v\0", 4));
}

TEST_P(ProfileTest, WritesKeepEncodingAndDelete) {
  const std::wstring sec = L"\u884C\u60C5";
  EXPECT_TRUE(WritePrivateProfileStringW(sec.c_str(), L"NAME", L"\u65B0", fileW_.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringW(sec.c_str(), L"Added", L"1", fileW_.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringW(L"\u65B0\u8282", L"k", L"\u503C", fileW_.c_str()));
  EXPECT_EQ(Get(sec.c_str(), L"Name"), L"\u65B0");
  EXPECT_EQ(Get(sec.c_str(), L"added"), L"1");
  EXPECT_EQ(Get(L"\u65B0\u8282", L"K"), L"\u503C");

  const std::string bytes = ReadAll(file_);
  EXPECT_EQ(bytes.rfind("\xFF\xFE", 0) == 0, GetParam());
  const std::wstring text = GetParam() ? win::Utf16ToWide(win::Utf16FromLEBytes(bytes.substr(2)))
                                       : win::MultiByteToWide(bytes, CP_GBK);
  // The key keeps its spelling and place; the new key lands after the section's last line, before the blank.
  EXPECT_NE(text.find(L"Name=\u65B0\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"Long=0123456789\r\nAdded=1\r\n\r\n[Second]"), std::wstring::npos);
  EXPECT_NE(text.find(L"[\u65B0\u8282]\r\nk=\u503C\r\n"), std::wstring::npos);

  EXPECT_TRUE(WritePrivateProfileStringW(sec.c_str(), L"Name", nullptr, fileW_.c_str()));
  EXPECT_EQ(Get(sec.c_str(), L"Name"), L"DEF");
  EXPECT_TRUE(WritePrivateProfileStringW(L"second", nullptr, nullptr, fileW_.c_str()));
  EXPECT_EQ(Get(L"Second", L"k"), L"shadowed");  // the first [Second] is gone, the duplicate remains
  EXPECT_EQ(Get(sec.c_str(), L"Minus"), L"-1");

  const wchar_t pairs[] = L"a=1\0b=2\0";
  EXPECT_TRUE(WritePrivateProfileSectionW(sec.c_str(), pairs, fileW_.c_str()));
  EXPECT_EQ(Get(sec.c_str(), L"Minus"), L"DEF");
  EXPECT_EQ(Get(sec.c_str(), L"b"), L"2");
}

INSTANTIATE_TEST_SUITE_P(Encodings, ProfileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Utf16" : "Gbk"; });

class ProfileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vz_ini_XXXXXX";
    dir_ = mkdtemp(tmpl);
    dirW_ = win::FromNativePath(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
  std::wstring dirW_;
};

TEST_F(ProfileFiles, WriteCreatesNarrowFileButNotFolder) {
  const std::wstring f = dirW_ + L"\\new.ini";
  EXPECT_TRUE(WritePrivateProfileStringW(L"\u8282", L"k", L"\u503C", f.c_str()));
  EXPECT_EQ(ReadAll(dir_ + "/new.ini"), "[\xBD\xDA]\r\nk=\xD6\xB5\r\n");
  EXPECT_FALSE(WritePrivateProfileStringW(L"s", L"k", L"v", (dirW_ + L"\\nodir\\x.ini").c_str()));
  EXPECT_FALSE(fs::exists(dir_ + "/nodir"));
  EXPECT_TRUE(WritePrivateProfileStringW(L"s", L"k", nullptr, (dirW_ + L"\\absent.ini").c_str()));
  EXPECT_FALSE(fs::exists(dir_ + "/absent.ini"));  // deleting from a missing file creates nothing
  // No temporary files are left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ProfileFiles, NarrowFunctions) {
  const std::string f = win::WideToMultiByte(dirW_ + L"\\a.ini", CP_ACP);
  EXPECT_TRUE(WritePrivateProfileStringA("\xBD\xDA", "k", "\xD6\xB5", f.c_str()));
  char buf[16];
  EXPECT_EQ(GetPrivateProfileStringA("\xBD\xDA", "K", "", buf, 16, f.c_str()), 2u);
  EXPECT_STREQ(buf, "\xD6\xB5");
  EXPECT_EQ(GetPrivateProfileStringA("\xBD\xDA", "K", "", buf, 2, f.c_str()), 1u);
  EXPECT_TRUE(WritePrivateProfileStringA("s", "n", "-3", f.c_str()));
  EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("S", "N", 0, f.c_str())), -3);
}

TEST_F(ProfileFiles, EnsureUnicodeIniFile) {
  struct Case {
    const char* name;
    std::string before;  // "\x01" marks a missing file
    std::string after;
  } cases[] = {
      {"missing", "\x01", "\xFF\xFE"},
      {"empty", "", "\xFF\xFE"},
      {"one byte", "a", "\xFF\xFE"},
      {"narrow", "[\xBD\xDA]\r\n", std::string("\xFF\xFE[\0\x82\x82]\0\r\0\n\0", 12)},
      {"stops at NUL", std::string("a\0b", 3), std::string("\xFF\xFE" "a\0", 4)},
      {"already unicode", std::string("\xFF\xFE" "a\0", 4), std::string("\xFF\xFE" "a\0", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = dir_ + "/u.ini";
    fs::remove(p);
    if (c.before != "\x01") std::ofstream(p, std::ios::binary) << c.before;
    EXPECT_EQ(EnsureUnicodeIniFile((dirW_ + L"\\u.ini").c_str()), 1);
    EXPECT_EQ(ReadAll(p), c.after);
  }
  EXPECT_EQ(GetPrivateProfileIntW(L"\u8282", L"x", 9, (dirW_ + L"\\u.ini").c_str()), 9u);
  EXPECT_EQ(EnsureUnicodeIniFile((dirW_ + L"\\nodir\\u.ini").c_str()), 0);
}

TEST_F(ProfileFiles, ConcurrentWritersLoseNothing) {
  const std::wstring f = dirW_ + L"\\shared.ini";
  constexpr int kThreads = 4, kKeys = 40;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < kKeys; ++k) {
        const std::wstring key = L"k" + std::to_wstring(t) + L"_" + std::to_wstring(k);
        WritePrivateProfileStringW(L"S", key.c_str(), L"1", f.c_str());
      }
    });
  for (auto& th : threads) th.join();
  int found = 0;
  for (int t = 0; t < kThreads; ++t)
    for (int k = 0; k < kKeys; ++k) {
      const std::wstring key = L"k" + std::to_wstring(t) + L"_" + std::to_wstring(k);
      found += static_cast<int>(GetPrivateProfileIntW(L"S", key.c_str(), 0, f.c_str()));
    }
  EXPECT_EQ(found, kThreads * kKeys);
}

}  // namespace
