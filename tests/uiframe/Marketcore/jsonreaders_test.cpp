#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "Marketcore/JsonReaders.h"

namespace {

rapidjson::Document Parse(const char* text) {
  rapidjson::Document d;
  d.Parse(text);
  EXPECT_FALSE(d.HasParseError()) << text;
  return d;
}

TEST(JsonReaders, TypedReadsAndUntouchedDefaults) {
  const rapidjson::Document d = Parse(
      R"({"t":true,"one":1,"big":3000000000,"neg":-5,"huge":18446744073709551615,"f":2.5,"s":"中文","e":"",
          "n":null,"num":"12","arr":[1,2],"obj":{"k":1}})");
  bool b = false;
  EXPECT_TRUE(JsonGetBool(b, d, "t"));
  EXPECT_TRUE(b);
  b = true;
  EXPECT_FALSE(JsonGetBool(b, d, "one"));  // a number is not a boolean
  EXPECT_TRUE(b);

  int i = 42;
  EXPECT_TRUE(JsonGetInt(i, d, "big"));
  EXPECT_EQ(i, static_cast<int>(3000000000u));  // low 32 bits
  EXPECT_TRUE(JsonGetInt(i, d, "huge"));
  EXPECT_EQ(i, -1);
  i = 42;
  for (const char* name : {"num", "s", "n", "arr", "missing", "t"}) {
    EXPECT_FALSE(JsonGetInt(i, d, name)) << name;
    EXPECT_EQ(i, 42);
  }
  int64_t i64 = 0;
  EXPECT_TRUE(JsonGetInt64(i64, d, "big"));
  EXPECT_EQ(i64, 3000000000);
  char byte = 0;
  EXPECT_TRUE(JsonGetByte(byte, d, "neg"));
  EXPECT_EQ(byte, -5);
  float f = 0;
  double dbl = 0;
  EXPECT_TRUE(JsonGetFloat(f, d, "f"));
  EXPECT_TRUE(JsonGetDouble(dbl, d, "one"));
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(dbl, 1.0);
  EXPECT_FALSE(JsonGetDouble(dbl, d, "num"));

  std::string s = "default";
  EXPECT_FALSE(JsonGetString(s, d, "one"));
  EXPECT_EQ(s, "default");
  EXPECT_TRUE(JsonGetString(s, d, "s"));
  EXPECT_EQ(s, "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_TRUE(JsonGetString(s, d, "s", true));
  EXPECT_EQ(s, "\xD6\xD0\xCE\xC4");
  char c = 'x';
  EXPECT_TRUE(JsonGetChar(c, d, "e"));
  EXPECT_EQ(c, '\0');
  CString cs;
  std::wstring ws;
  EXPECT_TRUE(JsonGetCString(cs, d, "s"));
  EXPECT_TRUE(JsonGetWString(ws, d, "s"));
  EXPECT_EQ(ws, L"中文");
  EXPECT_EQ(std::wstring(cs.GetString()), L"中文");
}

TEST(JsonReaders, NonObjectsAndOddNumbersDoNotAssert) {
  const rapidjson::Document arr = Parse("[1,2,3]");
  int i = 7;
  EXPECT_FALSE(JsonGetInt(i, arr, "0"));
  const rapidjson::Document str = Parse(R"("text")");
  std::string s;
  EXPECT_FALSE(JsonGetString(s, str, "text"));
  const rapidjson::Document d = Parse(R"({"frac":3.75,"inf":1e300,"negfrac":-2.5})");
  EXPECT_TRUE(JsonGetInt(i, d, "frac"));
  EXPECT_EQ(i, 3);
  i = 7;
  EXPECT_FALSE(JsonGetInt(i, d, "inf"));  // beyond 64 bits
  EXPECT_EQ(i, 7);
  int64_t i64 = 0;
  EXPECT_TRUE(JsonGetInt64(i64, d, "negfrac"));
  EXPECT_EQ(i64, -2);
}

TEST(JsonReaders, ArraysAndObjectsMoveOut) {
  rapidjson::Document d = Parse(R"({"list":[1,[2,3]],"o":{"a":"b"},"x":1})");
  rapidjson::Value list;
  EXPECT_TRUE(JsonGetArray(list, d, "list"));
  EXPECT_EQ(JsonToString(list), "[1,[2,3]]");
  EXPECT_FALSE(JsonGetArray(list, d, "list"));  // the member is null now
  rapidjson::Value o;
  EXPECT_FALSE(JsonGetArray(o, d, "o"));
  EXPECT_TRUE(JsonGetObject(o, d, "o"));
  EXPECT_EQ(JsonToString(d), R"({"list":null,"o":null,"x":1})");
  EXPECT_EQ(JsonToString(Parse("{}")), "{}");
}

}  // namespace
