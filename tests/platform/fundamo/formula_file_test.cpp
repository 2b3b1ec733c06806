// The formula file: its exact compact text, reading back, and what a reader refuses or makes of odd input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FundamoTestSupport.h"
#include "fundamo/FormulaFile.h"

using fundamo_test::Gbk;

namespace {

struct Record {
  fundamo::FORMULA* f = fundamo::NewFormulaRecord();
  ~Record() { fundamo::FreeFormulaRecord(f); }
};

TEST(FundamoFormulaFile, WritesTheCompactTextAndReadsItBack) {
  Record r;
  r.f->fid = 1001;
  r.f->subtype = 5;
  r.f->drawtype = 1;
  std::strcpy(r.f->name, Gbk("EXPMA[副]").c_str());
  std::strcpy(r.f->des, Gbk("指数平均线(副图)").c_str());
  r.f->src = fundamo::DupText("X:C;");
  r.f->flag = fundamo::DupText("[U]");
  r.f->ynum = 2;
  r.f->yArray[0] = 20;
  r.f->yArray[1] = -0.5;
  r.f->paracount = 1;
  r.f->paraArray = static_cast<fundamo::FORMULA_PARA*>(std::calloc(1, sizeof(fundamo::FORMULA_PARA)));
  std::strcpy(r.f->paraArray[0].name, "M1");
  r.f->paraArray[0].maxvalue = 250;
  r.f->paraArray[0].defvalue = 5;
  Record bare;
  bare.f->fid = -1;
  std::strcpy(bare.f->name, "B");

  const std::string text = fundamo::WriteFormulaFile(2, {r.f, bare.f});
  // des is the Base64 of its 16 code page 936 bytes, not UTF-8.
  EXPECT_EQ(fundamo::Base64Encode(Gbk("指数平均线(副图)")).size(), 24u);
  EXPECT_EQ(text,
            "{\"num\":2,\"formulaArray\":[{\"name\":\"EXPMA[副]\",\"fid\":1001,\"type\":0,\"subtype\":5,\"drawtype\":1,"
            "\"paracount\":1,\"paraArray\":[{\"name\":\"M1\",\"minvalue\":0.0,\"maxvalue\":250.0,\"defvalue\":5.0,"
            "\"step\":0.0}],\"des\":\"" +
                fundamo::Base64Encode(Gbk("指数平均线(副图)")) +
                "\",\"src\":\"WDpDOw==\",\"paramtip\":\"\",\"help\":\"\",\"flag\":\"[U]\",\"paracount\":1,\"ynum\":2,"
                "\"yArray\":[20.0,-0.5]},"
                "{\"name\":\"B\",\"fid\":-1,\"type\":0,\"subtype\":0,\"drawtype\":0,\"paracount\":0,\"paraArray\":[],"
                "\"des\":\"\",\"src\":\"\",\"paramtip\":\"\",\"help\":\"\",\"flag\":\"\",\"paracount\":0,\"ynum\":0,"
                "\"yArray\":[]}]}");

  std::vector<fundamo::FormulaFileEntry> read;
  ASSERT_TRUE(fundamo::ReadFormulaFile(text, read));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, Gbk("EXPMA[副]"));
  EXPECT_EQ(read[0].des, Gbk("指数平均线(副图)"));
  EXPECT_EQ(read[0].src, "X:C;");
  EXPECT_EQ(read[0].fid, 1001);
  EXPECT_EQ(read[0].subtype, 5);
  ASSERT_EQ(read[0].params.size(), 1u);
  EXPECT_EQ(double{read[0].params[0].maxvalue}, 250);
  EXPECT_EQ(read[0].yArray, (std::vector<double>{20, -0.5}));
  EXPECT_EQ(read[1].fid, -1);
}

TEST(FundamoFormulaFile, RefusesBrokenTextAndToleratesOddContent) {
  struct Case {
    const char* text;
    bool ok;
    size_t formulas;
  } cases[] = {
      {"", false, 0},
      {"{\"num\":1", false, 0},
      {"{\"num\":1}{\"num\":2}", false, 0},       // a second root value
      {"{\"num\":1} \n", true, 0},                // blanks after the root are fine
      {"[1,2]", true, 0},                         // not an object: no formulas
      {"{\"formulaArray\":{}}", true, 0},
      {"{\"formulaArray\":[1,\"x\",{}]}", true, 1},  // only the object counts, with defaults
      // More parameters claimed than given, a parameter that is not an object, odd numbers and texts.
      {"{\"formulaArray\":[{\"name\":\"A\",\"paracount\":9,\"paraArray\":[{\"name\":\"N\",\"defvalue\":3},7],"
       "\"fid\":1e300,\"type\":\"x\",\"src\":\"!!notbase64\",\"yArray\":[1,\"y\",2,3,4,5,6,7,8,9,10,11,12,13,14,15]}]}",
       true, 1},
  };
  for (const auto& c : cases) {
    std::vector<fundamo::FormulaFileEntry> read(1);  // kept when refused
    EXPECT_EQ(fundamo::ReadFormulaFile(c.text, read), c.ok) << c.text;
    EXPECT_EQ(read.size(), 1 + c.formulas) << c.text;
  }
  std::vector<fundamo::FormulaFileEntry> read;
  ASSERT_TRUE(fundamo::ReadFormulaFile(cases[7].text, read));
  EXPECT_EQ(read[0].params.size(), 1u);
  EXPECT_EQ(double{read[0].params[0].defvalue}, 3);
  EXPECT_EQ(read[0].fid, -1);
  EXPECT_EQ(read[0].type, 0);
  EXPECT_EQ(read[0].src, "");
  EXPECT_EQ(read[0].yArray.size(), 14u);
}

TEST(FundamoFormulaFile, Base64) {
  struct {
    std::string bytes, text;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string("\xff\x00\x10", 3), "/wAQ"}};
  for (const auto& c : cases) {
    EXPECT_EQ(fundamo::Base64Encode(c.bytes), c.text);
    std::string back;
    EXPECT_TRUE(fundamo::Base64Decode(c.text, back));
    EXPECT_EQ(back, c.bytes);
  }
  std::string out;
  for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9*"}) EXPECT_FALSE(fundamo::Base64Decode(bad, out)) << bad;
}

}  // namespace
