// The common configuration's reference parts: overseas delayed markets, overseas instrument kinds and
// related stocks — accepted and ignored answers, the stored file and the restore at the next start.
#include <rapidjson/document.h>

#include "ConfigFixture.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/refdata/OverseasConfig.h"
#include "Marketcore/refdata/RelateStockDataMgr.h"

namespace {

rapidjson::Document Json(const std::string& text) {
  rapidjson::Document d;
  d.Parse(text.c_str());
  EXPECT_FALSE(d.HasParseError()) << text;
  return d;
}

class HolderTest : public ::testing::Test {
 protected:
  HolderTest() {
    OverseasMarketConfigMgr::ReleaseInstance();
    RelateStockDataMgr::ReleaseInstance();
    WaipanMarketConfigMgr::GetInstance()->ResetForTest();
    GetRefDataHooks() = RefDataHooks{};
    GetRefDataHooks().getStock = [this](const MarketCode& c) -> std::optional<RefStock> {
      const auto it = stocks_.find(c);
      if (it == stocks_.end()) return std::nullopt;
      return it->second;
    };
  }
  ~HolderTest() override {
    OverseasMarketConfigMgr::ReleaseInstance();
    RelateStockDataMgr::ReleaseInstance();
    WaipanMarketConfigMgr::GetInstance()->ResetForTest();
    GetRefDataHooks() = RefDataHooks{};
  }
  void AddStock(uint16_t m, const std::string& code, int16_t type, int status = 1) {
    stocks_[MarketCode(m, code)] = RefStock{MarketCode(m, code), type, "", status};
  }
  mctest::UserRoot root_;
  std::map<MarketCode, RefStock> stocks_;
};

TEST_F(HolderTest, OverseasDelayedMarkets) {
  OverseasMarketConfigMgr* o = OverseasMarketConfigMgr::GetInstance();
  EXPECT_EQ(o->GetCodeConfigMd5(), "overseasMarketMd5");
  struct Case {
    const char* name;
    const char* member;
    bool applied;
  };
  const Case ignored[] = {
      {"status not 1", R"({"status":0,"data":{"expire":1,"md5":"x","entity":[{"market":"9"}]}})", false},
      {"expire 0", R"({"status":1,"data":{"expire":0,"md5":"x","entity":[{"market":"9"}]}})", false},
      {"data not an object", R"({"status":1,"data":[1]})", false},
      {"status as text", R"({"status":"1","data":{"expire":1,"md5":"x","entity":[]}})", false},
  };
  for (const Case& c : ignored) {
    o->ParseData(Json(c.member));
    EXPECT_EQ(o->GetCodeConfigMd5(), "overseasMarketMd5") << c.name;
    EXPECT_TRUE(root_.Read("Data/overseasMarketConfig.json").empty()) << c.name;
  }
  o->ParseData(Json(R"({"status":1,"data":{"expire":1,"md5":"m1","entity":[
      {"market":"101,102,","content":"延时一","link":"l1","logEvent":"e"},
      {"market":"","content":"none"},
      {"market":"101","content":"second","link":"l2"}]}})"));
  EXPECT_EQ(o->GetCodeConfigMd5(), "m1");
  EXPECT_TRUE(o->IsDelayMarket(101));
  EXPECT_TRUE(o->IsDelayMarket(102));
  EXPECT_TRUE(o->IsDelayMarket(0));  // the empty piece after the trailing comma
  EXPECT_EQ(o->GetDelayContent(101), "\xD1\xD3\xCA\xB1\xD2\xBB");  // first element, code page 936
  EXPECT_EQ(o->GetDelayLink(101), "l1");
  EXPECT_FALSE(o->IsDelayMarket(103));

  // An entity of the wrong shape keeps the items, takes the md5 and rewrites the file.
  o->ParseData(Json(R"({"status":1,"data":{"expire":1,"md5":"m2","entity":{"a":1}}})"));
  EXPECT_EQ(o->GetCodeConfigMd5(), "m2");
  EXPECT_TRUE(o->IsDelayMarket(102));
  EXPECT_EQ(root_.Read("Data/overseasMarketConfig.json"), R"({"expire":1,"md5":"m2","entity":{"a":1}})");

  // Restored at the next start.
  o->ParseData(Json(R"({"status":1,"data":{"expire":1,"md5":"m3","entity":[{"market":"77"}]}})"));
  OverseasMarketConfigMgr::ReleaseInstance();
  o = OverseasMarketConfigMgr::GetInstance();
  EXPECT_EQ(o->GetCodeConfigMd5(), "m3");
  EXPECT_TRUE(o->IsDelayMarket(77));
  // A malformed file restores nothing.
  root_.Write("Data/overseasMarketConfig.json", "{\"md5\":\"m4\",\"entity\":[]} {}");
  OverseasMarketConfigMgr::ReleaseInstance();
  EXPECT_EQ(OverseasMarketConfigMgr::GetInstance()->GetCodeConfigMd5(), "overseasMarketMd5");
}

TEST_F(HolderTest, OverseasInstrumentKinds) {
  WaipanMarketConfigMgr* w = WaipanMarketConfigMgr::GetInstance();
  EXPECT_EQ(w->GetWaipanConfigMd5(), "waipanCodeMd5");
  w->ParseData(Json(R"({"status":1,"data":{"expire":1,"md5":"w1","entity":{"waipanCode":[
      {"code":"GC","market":"301","type":"2","variety":"GC","hasF10":1},
      {"code":"SI","market":"45","type":"3","variety":"SI","hasF10":"1"},
      {"code":"HG","market":"45","type":"2","variety":"HG2","hasF10":0}]}}})"));
  EXPECT_EQ(w->GetWaipanConfigMd5(), "w1");
  EXPECT_TRUE(w->IsWaipanMarketSupport(45));  // 301 wraps to 45
  EXPECT_EQ(w->GetProductCode(45, 2), "GC");
  EXPECT_EQ(w->GetProductCode(45, 3), "SI");
  EXPECT_EQ(w->GetProductCode(45, 300), "");
  EXPECT_FALSE(w->IsWaipanCodeF10Support(MarketCode(45, "GCZ5")));  // no quote record
  AddStock(45, "GCZ5", 2);
  AddStock(45, "SIZ5", 3);
  EXPECT_TRUE(w->IsWaipanCodeF10Support(MarketCode(45, "GCZ5")));
  EXPECT_FALSE(w->IsWaipanCodeF10Support(MarketCode(45, "SIZ5")));  // "hasF10" as text reads as 0
  w->ResetForTest();
  EXPECT_TRUE(w->LoadCodeConfig());
  EXPECT_EQ(w->GetProductCode(45, 2), "GC");
}

TEST_F(HolderTest, RelatedStocks) {
  AddStock(113, "cu2505", 1);
  AddStock(113, "zz2505", 9);
  AddStock(1, "600362", 1);
  AddStock(1, "601600", 1, 2);  // not trading
  RelateStockDataMgr* r = RelateStockDataMgr::GetInstance();
  EXPECT_EQ(r->GetRelatedStockMd5(), "stockMd5");
  r->ParseRelatedStocks(Json(R"({"msg":"busy","status":0})"));
  r->ParseRelatedStocks(Json(R"({"status":1,"data":{"expire":0,"md5":"s0"}})"));
  EXPECT_EQ(r->GetRelatedStockMd5(), "stockMd5");
  r->ParseRelatedStocks(Json(R"({"status":1,"data":{"expire":1,"md5":"s1","entity":[
      {"derurirMarket":113,"derurirType":1,"stockCodes":[{"code":"600362","market":1},{"code":"601600","market":1},{"code":"000000","market":1}]},
      {"derurirMarket":113,"derurirType":1,"stockCodes":[{"code":"601600","market":1}]},
      {"derurirMarket":369,"derurirType":9,"stockCodes":[{"code":"600362","market":257}]},
      {"derurirMarket":114,"derurirType":2,"stockCodes":[{"code":"none","market":1}]},
      "not an object"]}})"));
  EXPECT_EQ(r->GetRelatedStockMd5(), "s1");
  EXPECT_EQ(r->GetRelatedStocks(MarketCode(113, "cu2505")), (std::vector<MarketCode>{{1, "600362"}}));
  EXPECT_EQ(r->GetRelatedStocks(MarketCode(113, "zz2505")), (std::vector<MarketCode>{{1, "600362"}}));  // 369 -> 113
  EXPECT_TRUE(r->GetRelatedStocks(MarketCode(113, "")).empty());
  EXPECT_TRUE(r->GetRelatedStocks(MarketCode(113, "norecord")).empty());
  EXPECT_EQ(r->GetRelatedStocks().size(), 3u);
  EXPECT_TRUE(r->GetRelatedStocks().at(MarketType(114, 2)).empty());
  ASSERT_EQ(r->GetRelatedStocksStockInfoList(MarketCode(113, "cu2505")).size(), 1u);

  // The next start restores the table and the md5.
  RelateStockDataMgr::ReleaseInstance();
  r = RelateStockDataMgr::GetInstance();
  EXPECT_EQ(r->GetRelatedStockMd5(), "s1");
  EXPECT_EQ(r->GetRelatedStocks(MarketCode(113, "cu2505")), (std::vector<MarketCode>{{1, "600362"}}));

  // The common configuration request reaches the holders through the hooks.
  InstallRefDataConfigHooks();
  EXPECT_EQ(GetMarketcoreHooks().relatedStockMd5(), "s1");
  GetMarketcoreHooks().parseRelatedStocks(Json(R"({"status":1,"data":{"expire":1,"md5":"s2","entity":[]}})"));
  EXPECT_EQ(r->GetRelatedStockMd5(), "s2");
  EXPECT_TRUE(r->GetRelatedStocks().empty());
  GetMarketcoreHooks() = MarketcoreHooks{};
}

}  // namespace
