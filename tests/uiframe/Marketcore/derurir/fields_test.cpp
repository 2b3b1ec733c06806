// Strict reading of the gateway's numbers and texts, the fixed-width readers and exact money sums.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "Marketcore/derurir/DerurirFields.h"

using namespace DERURIR;

namespace {

struct Rec {
  char Code;
  char Text[6];
  int Int;
  double Dbl;
  std::wstring Wide;
};

const FieldTable& Table() {
  static const FieldTable t("test", {DF_CODE(Code), DF_TEXT(Text), DF_INT(Int), DF_DBL(Dbl), DF_WTEXT(Wide),
                                     DF_FIELD(Text, Text, "Key", true)});
  return t;
}

bool ReadJson(const std::string& json, Rec& r) {
  rapidjson::Document d;
  d.Parse<kGatewayParseFlags>(json.c_str(), json.size());
  if (d.HasParseError()) return false;
  return Table().Read(d, &r);
}

}  // namespace

TEST(DerurirFields, NumbersAreReadStrictlyFromTextAndNumbers) {
  struct Case {
    const char* text;
    bool intOk;
    int64_t i;
    bool dblOk;
    double d;
  } cases[] = {
      {"0", true, 0, true, 0},           {"-12", true, -12, true, -12},       {"3500.5", false, 0, true, 3500.5},
      {"1e3", false, 0, true, 1000},     {"2.5E-1", false, 0, true, 0.25},    {"9223372036854775807", true, INT64_MAX, true, 9.223372036854775807e18},
      {"9223372036854775808", false, 0, true, 9.223372036854775808e18},      {"1e999", false, 0, false, 0},
      {"", false, 0, false, 0},          {"+1", false, 0, false, 0},          {" 1", false, 0, false, 0},
      {"1 ", false, 0, false, 0},        {"1,5", false, 0, false, 0},         {".5", false, 0, false, 0},
      {"5.", false, 0, false, 0},        {"0x10", false, 0, false, 0},        {"inf", false, 0, false, 0},
      {"nan", false, 0, false, 0},       {"-", false, 0, false, 0},           {"1e", false, 0, false, 0},
  };
  // A decimal comma locale must not change what is read.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int64_t i = -7;
    double d = -7;
    EXPECT_EQ(ParseStrictInt(c.text, i), c.intOk);
    if (c.intOk) {
      EXPECT_EQ(i, c.i);
    }
    EXPECT_EQ(ParseStrictDouble(c.text, d), c.dblOk);
    if (c.dblOk) {
      EXPECT_DOUBLE_EQ(d, c.d);
    }
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(DerurirFields, ARecordWithAWrongTypeOrBadNumberIsDroppedAndAMissingKeyLeavesZero) {
  struct Case {
    const char* json;
    bool ok;
  } cases[] = {
      {R"({"Key":"k","Code":49,"Int":"42","Dbl":"3.5","Text":"AB"})", true},
      {R"({"Key":"k","Code":"49"})", true},  // a number as text is a number
      {R"({"Key":"k","Code":256})", false},  // not one character
      {R"({"Key":"k","Code":-1})", false},
      {R"({"Key":"k","Int":2147483648})", false},
      {R"({"Key":"k","Int":1.5})", false},
      {R"({"Key":"k","Int":"1.5"})", false},
      {R"({"Key":"k","Dbl":"3,5"})", false},
      {R"({"Key":"k","Dbl":"1e400"})", false},
      {R"({"Key":"k","Int":1e300})", false},
      {R"({"Key":"k","Int":9223372036854775808})", false},
      {R"({"Key":"k","Text":12})", false},
      {R"({"Key":"k","Text":{"x":1}})", false},
      {R"({"Key":"k","Wide":[1]})", false},
      {R"({"Key":"k","Text":null})", true},  // null counts as missing
      {R"({"Int":1})", false},               // the identifying key is missing
      {R"([1,2])", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Rec r{};
    const size_t before = DroppedRecordCount();
    EXPECT_EQ(ReadJson(c.json, r), c.ok);
    EXPECT_EQ(DroppedRecordCount() > before, !c.ok);
  }
  Rec r{};
  ASSERT_TRUE(ReadJson(R"({"Key":"k","Code":49,"Int":"42","Dbl":"3.5"})", r));
  EXPECT_EQ(r.Code, '1');
  EXPECT_EQ(r.Int, 42);
  EXPECT_EQ(r.Dbl, 3.5);
  EXPECT_EQ(r.Text[0], 'k');  // "Key" and "Text" fill the same field here
}

TEST(DerurirFields, TextsAreCutToTheirWidthOnCharacterBoundaries) {
  char six[6];
  CopyGbkText(six, sizeof six, "ABCDEFGH");
  EXPECT_STREQ(six, "ABCDE");
  // Three Chinese characters are six bytes in code page 936: two fit in five bytes, never half of one.
  CopyGbkText(six, sizeof six, "\xE8\xB1\x86\xE7\xB2\x95\xE6\x9C\x9F");
  EXPECT_EQ(std::strlen(six), 4u);

  rapidjson::Document d;
  d.Parse(R"({"A":"ABCDEFGH","N":5})");
  char wide[7];
  std::memset(wide, 'x', sizeof wide);
  JsonGetCharArray(*reinterpret_cast<char(*)[6]>(wide), d, "A");
  EXPECT_EQ(std::string(wide, 6), "ABCDEF");  // six bytes, no terminator, as strncpy does
  EXPECT_EQ(wide[6], 'x');
  JsonGetCharArray(*reinterpret_cast<char(*)[6]>(wide), d, "N");
  EXPECT_EQ(std::string(wide, 6), std::string(6, '\0'));
}

TEST(DerurirFields, MoneySumsAreExactToTenThousandths) {
  double sum = 0;
  for (int i = 0; i < 1000; ++i) sum = MoneyAdd(sum, 0.1);
  EXPECT_EQ(sum, 100.0);
  EXPECT_EQ(MoneyAdd(69000.15, -0.05), 69000.1);
  EXPECT_EQ(LeadingInt(L"12ab"), 12);
  EXPECT_EQ(LeadingInt(L""), 0);
  EXPECT_EQ(LeadingInt(L"x1"), 0);
}
