// The passport login helpers: the unique id in the registry and its sent form, the common body members and
// header block, the safe readers, hex, URL escaping and splitting.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "Marketcore/LogonHelper.h"
#include "Marketcore/Md5.h"
#include "TradeFixture.h"
#include "win/registry.h"

namespace {

class LogonHelperTest : public tradetest::TradeServerTest {
 protected:
  LogonHelperTest() { SetStored(L""); }
  static void SetStored(const std::wstring& id) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\VZ", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, L"Unique_ID", 0, REG_SZ, reinterpret_cast<const BYTE*>(id.c_str()),
                   static_cast<DWORD>((id.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
};

TEST_F(LogonHelperTest, TheUniqueIdIsMadeOnceAndSentTransformed) {
  std::string first, again;
  ASSERT_NE(LogonHelper::ReadUniqueID(first, false), 0);
  ASSERT_EQ(first.size(), 32u) << "an empty value is replaced by a new id";
  for (size_t i = 12; i < 16; ++i) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(first[i]))) << first;
  LogonHelper::ReadUniqueID(again, false);
  EXPECT_EQ(again, first);

  std::string sent;
  LogonHelper::ReadUniqueID(sent, true);
  const std::string md5 = GetMd5String(StringPiece(first));
  ASSERT_EQ(sent.size(), 40u);
  EXPECT_EQ(sent.front(), first.front());
  EXPECT_EQ(sent.back(), first.back());
  EXPECT_EQ(sent.substr(1, 4), md5.substr(0, 4));
  EXPECT_EQ(sent.substr(35, 4), md5.substr(28, 4));
  EXPECT_EQ(sent.substr(5, 30), first.substr(1, 30));

  CString header;
  LogonHelper::GetCommonPostDataHeader(header);
  EXPECT_EQ(header, CString((L"qv-clt-uiid: " + std::wstring(sent.begin(), sent.end()) +
                             L"\r\nContent-Type: application/json; charset=utf-8\r\nplatForm:pc\r\n"
                             L"appVersion: 5.12.0\r\nproducts: vz\r\n")
                                .c_str()));
  rapidjson::Document doc;
  doc.SetObject();
  LogonHelper::GenerateCommonPostData(doc, header);
  EXPECT_EQ(LogonHelper::GetStringSAFE(doc, "UniqueID"), sent);
  EXPECT_EQ(LogonHelper::GetStringSAFE(doc, "ProductType"), "pcvz");
  EXPECT_EQ(LogonHelper::GetStringSAFE(doc, "DomainName"), "NorwindPC");
  EXPECT_EQ(doc.MemberCount(), 6u);
}

TEST(LogonHelperText, ReadersHexEscapesAndSplitting) {
  rapidjson::Document d;
  d.Parse(R"({"t":"12","n":12,"f":"1.5"})");
  EXPECT_EQ(LogonHelper::GetIntSAFE(d, "t"), 12);
  EXPECT_EQ(LogonHelper::GetIntSAFE(d, "n"), 0) << "a JSON number is not text";
  EXPECT_DOUBLE_EQ(LogonHelper::GetFloatSAFE(d, "f"), 1.5);
  EXPECT_EQ(LogonHelper::GetStringSAFE(d, "missing"), "");

  const unsigned char bytes[] = {0x0A, 0xFF};
  EXPECT_EQ(LogonHelper::ToHexString(bytes, 2), "0aff");
  EXPECT_EQ(LogonHelper::ToHexString(bytes, 0), "");
  EXPECT_EQ(LogonHelper::Hex2Char('b'), 11);
  EXPECT_EQ(LogonHelper::Hex2Char('g'), 255);

  EXPECT_EQ(LogonHelper::URLEncode(L"a b+c=d%20/中"), L"a%20b%2bc%3dd%20/%e4%b8%ad");
  struct Decode {
    const wchar_t* in;
    const wchar_t* out;
  };
  const Decode decodes[] = {{L"%4A%6b", L"Jk"}, {L"a+b", L"a+b"}, {L"x%4", L""}, {L"x%G1", L""}, {L"%00", L""},
                            {L"%", L""}};
  for (const Decode& c : decodes) EXPECT_EQ(LogonHelper::URLDecode(c.in), c.out) << c.in;

  struct Split {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Split splits[] = {{"a,,b,", {"a", "", "b"}}, {",a", {"", "a"}}, {"", {}}, {"a;b,c", {"a", "b", "c"}}};
  for (const Split& s : splits) {
    std::vector<std::string> out;
    LogonHelper::SplitString(s.text, ",;", out);
    EXPECT_EQ(out, s.pieces) << s.text;
  }
}

}  // namespace
