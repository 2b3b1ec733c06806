#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>

#include "ConfigFixture.h"
#include "Marketcore/CodeConfigDataMgr.h"
#include "Marketcore/TextConv.h"

namespace {

// Two option products sharing codeC "SRC", one CZCE option (market 141), one futures product; the second
// futures product carries market as a JSON number.
const char kTable[] = R"({"status":1,"data":{"md5":"cc-1","expire":1,"entity":{
 "qiQuanCods":[
  {"market":"141","tradeTime":"0900-1130,1330-1500","isHaveNight":"1","type":"5","name":"白糖期权","code":"SR",
   "codeC":"SRC","codeP":"SRP","exchangeId":"CZCE","fullName":"白糖期权","quoteUnit":"元/吨",
   "measurementUnit":"手","volumeMultiplier":"10","minPriceChange":"0.5","precision":"1","listingDate":"20170419"},
  {"market":"141","type":"6","name":"后一个","code":"SR2","codeC":"SRC","codeP":"SRP2","precision":"3",
   "quoteUnit":"后","minPriceChange":"x"},
  {"market":"140","type":"7","name":"豆粕期权","code":"m","codeC":"m-C","codeP":"m-P","precision":"1"}],
 "qiHuoCods":[
  {"code":"rb","codeCtp":"rb","name":"螺纹钢","fullName":"螺纹钢","exchangeId":"SHFE","market":"113","type":"5",
   "volumeMultiplier":"10","measurementUnit":"吨","quoteUnit":"元/吨","minPriceChange":"1","precision":"0",
   "listingDate":"20090327"},
  {"code":"cu","market":113,"type":"6","minPriceChange":"10","precision":"0"}]}}})";

class CodeConfigTest : public ::testing::Test {
 protected:
  void Apply(const char* json) {
    rapidjson::Document doc;
    doc.Parse(json);
    ASSERT_FALSE(doc.HasParseError());
    CodeConfigDataMgr::GetInstance()->ParseData(doc);
  }
  mctest::UserRoot root_;
};

TEST_F(CodeConfigTest, EmptyTableAnswersItsDefaults) {
  CodeConfigDataMgr* m = CodeConfigDataMgr::GetInstance();
  EXPECT_EQ(m->GetCodeConfigMd5(), "codeMd5");
  EXPECT_EQ(m->GetDecimal(113, 5), 2);
  EXPECT_EQ(m->GetPriceTick(113, 5), 1.0);
  EXPECT_EQ(m->GetPriceTickString(113, 5), L"1");
  EXPECT_EQ(m->GetVolumeMultiple(113, 5), 1);
  EXPECT_EQ(m->GetProductCode(113, 5), "");
  EXPECT_EQ(m->GetOptionMarketType(141, 5).market, 0);
  EXPECT_EQ(m->GetNameByCode(L"rb2110", L"rb", L"SHFE", false), L"");
}

TEST_F(CodeConfigTest, BundleReplacesTableAndCacheFile) {
  Apply(kTable);
  CodeConfigDataMgr* m = CodeConfigDataMgr::GetInstance();
  EXPECT_EQ(m->GetCodeConfigMd5(), "cc-1");
  EXPECT_EQ(m->GetDecimal(141, 5), 1);
  EXPECT_EQ(m->GetPriceTick(141, 5), 0.5);
  EXPECT_EQ(m->GetVolumeMultiple(113, 5), 10);
  EXPECT_EQ(m->GetPriceTickString(141, 6), L"x");
  EXPECT_EQ(m->GetPriceTick(141, 6), 0.0);
  EXPECT_EQ(m->GetProductCode(113, 5), "rb");
  EXPECT_EQ(m->GetDecimal(113, 6), 2);  // market sent as a number: not market 113
  int decimals = -1;
  EXPECT_TRUE(m->GetDecimal(141, std::string("SRC"), decimals));
  EXPECT_EQ(decimals, 1);  // list order: the first product with that codeC
  EXPECT_EQ(m->GetQuoteUnit(L"SRC"), L"后");  // map: the later product
  EXPECT_EQ(m->GetQuoteUnit(L"rb"), L"元/吨");
  EXPECT_EQ(m->GetMeasurementUnit(L"rb"), L"吨");
  EXPECT_EQ(m->GetFutureProductNameByID(L"rb"), L"螺纹钢");
  EXPECT_EQ(m->GetOptionCodeCByCode(L"m"), L"m-C");
  EXPECT_EQ(m->GetOptionCodeByTypeO(141, 5), L"SR_O");
  EXPECT_EQ(m->GetOptionCodeByTypeO(140, 7), L"m-C");
  EXPECT_EQ(m->GetMarketOptionCodesByCode(141).size(), 2u);
  EXPECT_EQ(GbkToWString(m->GetOptionMarketType(141, 5).name.c_str()), L"白糖期权");

  // The cache holds the compact "data" object, and a new instance loads it.
  const std::string cached = root_.Read("data/codeconfig.json");
  ASSERT_FALSE(cached.empty());
  EXPECT_EQ(cached.find(' '), std::string::npos);
  EXPECT_EQ(cached.rfind("{\"md5\":\"cc-1\",\"expire\":1,", 0), 0u);
  CodeConfigDataMgr::ReleaseInstance();
  EXPECT_EQ(CodeConfigDataMgr::GetInstance()->GetCodeConfigMd5(), "cc-1");
  EXPECT_EQ(CodeConfigDataMgr::GetInstance()->GetDecimal(141, 5), 1);
}

TEST_F(CodeConfigTest, StaleOrFailedPartsChangeNothing) {
  Apply(kTable);
  const std::string cached = root_.Read("data/codeconfig.json");
  for (const char* json : {R"({"status":1,"data":{"md5":"new","expire":0,"entity":{}}})",
                           R"({"status":0,"data":{"md5":"new","expire":1,"entity":{}}})",
                           R"({"status":1,"data":"text"})", R"({"status":"1"})"}) {
    SCOPED_TRACE(json);
    Apply(json);
    EXPECT_EQ(CodeConfigDataMgr::GetInstance()->GetCodeConfigMd5(), "cc-1");
    EXPECT_EQ(CodeConfigDataMgr::GetInstance()->GetDecimal(141, 5), 1);
    EXPECT_EQ(root_.Read("data/codeconfig.json"), cached);
  }
}

TEST_F(CodeConfigTest, BrokenCacheFilesLoadNothing) {
  for (const char* bytes : {"", "{\"md5\":", "[1,2]", "{\"md5\":\"a\"} {}"}) {
    SCOPED_TRACE(bytes);
    root_.Write("data/codeconfig.json", bytes);
    CodeConfigDataMgr::ReleaseInstance();
    EXPECT_FALSE(CodeConfigDataMgr::GetInstance()->LoadCodeConfig());
    EXPECT_EQ(CodeConfigDataMgr::GetInstance()->GetCodeConfigMd5(), "codeMd5");
  }
}

TEST_F(CodeConfigTest, ComposedOptionNames) {
  Apply(R"({"status":1,"data":{"md5":"n","expire":1,"entity":{"qiQuanCods":[
    {"market":"140","type":"1","name":"N","code":"m","codeC":"m","codeP":"mP"},
    {"market":"141","type":"2","name":"S","code":"SR","codeC":"SR","codeP":"SRP"}]}}})");
  GetMarketcoreHooks().serverYear = [] { return 2021; };
  CodeConfigDataMgr* m = CodeConfigDataMgr::GetInstance();
  struct Case {
    const wchar_t* code;
    const wchar_t* product;
    const wchar_t* exchange;
    bool compose;
    const wchar_t* name;
  };
  const Case cases[] = {
      {L"m2109-C-3500", L"m", L"DCE", true, L"N21年09月购3500"},
      {L"m2109-C-3500", L"m", L"CFFEX", true, L"N购21年09月3500"},
      {L"m2109-P-3500", L"m", L"DCE", true, L"N21年09月沽3500"},
      {L"SR109P5000", L"SR", L"CZCE", true, L"S21年09月沽5000"},
      {L"SR209P5000", L"SR", L"CZCE", true, L"S22年09月沽5000"},
      {L"m2109m", L"m", L"DCE", false, L"N2109N"},
      {L"x1", L"zz", L"DCE", true, L""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    EXPECT_EQ(m->GetNameByCode(k.code, k.product, k.exchange, k.compose), k.name);
  }
}

TEST_F(CodeConfigTest, OptionTradingPeriods) {
  Apply(kTable);
  GetMarketcoreHooks().instrumentMarketType = [](const MarketCode& code, int& market, int& type) {
    const int which = *reinterpret_cast<const int*>(&code);
    if (which == 0) return false;
    market = 141;
    type = which;
    return true;
  };
  const int known = 5;
  const int unknown = 0;
  const int noTimes = 6;
  CodeConfigDataMgr* m = CodeConfigDataMgr::GetInstance();
  EXPECT_EQ(m->GetOptionTradeTime(*reinterpret_cast<const MarketCode*>(&known)),
            (std::vector<int32_t>{900, 1130, 1330, 1500}));
  EXPECT_TRUE(m->GetOptionTradeTime(*reinterpret_cast<const MarketCode*>(&unknown)).empty());
  EXPECT_TRUE(m->GetOptionTradeTime(*reinterpret_cast<const MarketCode*>(&noTimes)).empty());
}

}  // namespace
