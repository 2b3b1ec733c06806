// The user variety configuration: market lists with their special entries, user lists reconciled with
// the flagged groups and written back, the legacy layout, positions, group membership and messages.
#include <rapidjson/document.h>

#include "Marketcore/refdata/QuoteVariety.h"
#include "Marketcore/refdata/QuoteVarietyManager.h"
#include "VarietyFixture.h"

namespace {

constexpr char kDoc[] = R"({
 "derurirTypes": {"datas": [{"market": 113, "type": 1, "name": "沪铜", "code": "cu"},
                            {"market": 113, "type": 2, "name": "沪铝", "code": "al"},
                            {"market": 220, "type": 2, "name": "股指", "code": "IF"}]},
 "nightCodes": {"datas": [{"market": 113, "type": 1, "tradeType": 1, "tradeTime": "2100-0100"},
                          {"market": 220, "type": 2, "tradeType": 1, "tradeTime": "2100-0100"}]},
 "sortIndex": [
   {"tag": "有色", "k": "g_ys", "p": 9, "codes": [{"m": 113, "t": 1, "c": "cu"}, {"m": 113, "t": 2, "c": "al"}]},
   {"tag": "股指", "k": "g_gz", "p": 8, "codes": [{"m": 220, "t": 2, "c": "IF"}, {"m": 113, "t": 1, "c": "cu"}]},
   {"tag": "行业", "k": "efi_hy", "p": 1, "codes": [{"m": 159, "t": 1, "c": "nf"}]}]
})";

class QuoteVarietyTest : public reftest::VarietyTest {
 protected:
  QuoteVarietyTest() {
    QuoteVariety::GetInstance().ResetForTest();
    QuoteVarietyManager::GetInstance().SetPeizhiUpdate(false);
    GetRefDataHooks().isExchangeIndexSupport = [](int m) { return m == 220; };
    EXPECT_TRUE(Load(kDoc));
  }
  ~QuoteVarietyTest() override { QuoteVariety::GetInstance().ResetForTest(); }
  static QuoteVariety& V() { return QuoteVariety::GetInstance(); }
  std::vector<std::wstring> Keys(int key) {
    std::vector<QuoteVariety::stVariety> list;
    V().GetQuoteVarietyData(key, list);
    std::vector<std::wstring> keys;
    for (const auto& e : list) keys.push_back(e.key);
    return keys;
  }
  std::string UserFile() const { return root_.Read("trade/config/derurir_user_peizhi.txt"); }
  void WriteUserFile(const std::string& text) { root_.Write("trade/config/derurir_user_peizhi.txt", text); }
};

TEST_F(QuoteVarietyTest, MarketListsCarryTheSpecialEntries) {
  V().ReadQuoteVarietyData();
  EXPECT_EQ(Keys(113), (std::vector<std::wstring>{L"f_zhuli", L"f_zhulian", L"f_yepan", L"cu", L"al", L"f_cizhuli"}));
  // 220: the exchange index, never the night entry.
  EXPECT_EQ(Keys(220), (std::vector<std::wstring>{L"f_zhuli", L"f_zhulian", L"f_zhishu", L"IF", L"f_cizhuli"}));
  EXPECT_EQ(V().GetQuoteVarietyIndex(113, 2), 4);
  EXPECT_EQ(V().GetQuoteVarietyIndex(113, 77), 6);  // the list's length
  EXPECT_EQ(V().GetQuoteVarietyIndex(999, 1), -1);
  EXPECT_EQ(V().GetQuoteVarietyKey(113, 1), CString(L"cu"));
  EXPECT_TRUE(V().IsQuoteVarietyIndustyOrVariety(CString(L"CU"), 113));
  EXPECT_TRUE(V().IsQuoteVarietyMarket(CString(L"Cu"), 113, 1));
  EXPECT_FALSE(V().IsQuoteVarietyMarket(CString(L"cu"), 113, 2));
  // No user file: defaults by the group bits, nothing written.
  EXPECT_EQ(Keys(2), (std::vector<std::wstring>{L"g_ys", L"g_gz"}));
  EXPECT_EQ(Keys(159), (std::vector<std::wstring>{L"g_ys", L"efi_hy"}));
  EXPECT_FALSE(V().IsQuoteUserCfg(3));
  EXPECT_TRUE(UserFile().empty());
}

TEST_F(QuoteVarietyTest, UserListsAreReconciledAndRewrittenOnlyWhenGroupsAreAdded) {
  struct Case {
    const char* name;
    const char* file;
    std::vector<std::wstring> main;  // kind 2 after the rebuild
    const char* written;             // the file afterwards ("" = unchanged)
  };
  const Case cases[] = {
      {"unknown key dropped, flagged groups appended", R"({"config":{"mainContract":["nope"]}})",
       {L"g_ys", L"g_gz"}, R"({"config":{"mainContract":["g_ys","g_gz"],"productIndex":["g_ys","efi_hy"]}})"},
      {"own order kept, extra key dropped in memory only",
       R"({"config":{"mainContract":["g_gz","x","g_ys"],"productIndex":["efi_hy","g_ys"]}})", {L"g_gz", L"g_ys"}, ""},
      {"legacy layout translated and rewritten", R"({"主力":["股指","有色","无此组"],"商品指数":["行业"]})",
       {L"g_gz", L"g_ys"}, R"({"config":{"mainContract":["g_gz","g_ys"],"productIndex":["efi_hy","g_ys"]}})"},
      {"unparsable file gets the defaults written", "{oops", {L"g_ys", L"g_gz"},
       R"({"config":{"mainContract":["g_ys","g_gz"],"productIndex":["g_ys","efi_hy"]}})"},
      {"non-string elements skipped", R"({"config":{"mainContract":["g_gz",5,{"a":1}],"productIndex":[]}})",
       {L"g_gz", L"g_ys"}, R"({"config":{"mainContract":["g_gz","g_ys"],"productIndex":["g_ys","efi_hy"]}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    V().ResetForTest();
    WriteUserFile(c.file);
    V().ReadQuoteVarietyData();
    EXPECT_EQ(Keys(2), c.main);
    EXPECT_EQ(UserFile(), *c.written ? c.written : c.file);
  }
}

TEST_F(QuoteVarietyTest, PositionsMembershipAndMessages) {
  WriteUserFile(R"({"config":{"mainContract":["g_ys","g_gz"],"productIndex":["efi_hy","g_ys"]}})");
  V().ReadQuoteVarietyData();
  EXPECT_EQ(V().GetQuoteUserIndex(2, 113, 2), 1);
  EXPECT_EQ(V().GetQuoteUserIndex(2, 113, 1), 3);  // in two groups: the later position
  EXPECT_EQ(V().GetQuoteUserIndex(2, 220, 2), 2);
  EXPECT_EQ(V().GetQuoteUserIndex(3, 113, 1), -1);  // no list of the kind
  EXPECT_EQ(V().GetQuoteUserProductIndex(159, "nf"), 0);   // industry: stored without "FI"
  EXPECT_EQ(V().GetQuoteUserProductIndex(159, "NFFI"), -1);
  EXPECT_EQ(V().GetQuoteUserProductIndex(159, "cuFI"), 1);
  EXPECT_EQ(V().GetQuoteUserProductIndex(159, "ALFI"), 2);

  EXPECT_TRUE(V().IsQuoteUserCurrentSelect(CString(L"g_gz"), 113, 1));
  EXPECT_FALSE(V().IsQuoteUserCurrentSelect(CString(L"g_gz"), 113, 2));
  EXPECT_TRUE(V().IsQuoteUserCurrentSelect(CString(L"g_ys"), 0, std::string("CUFI")));
  EXPECT_TRUE(V().IsQuoteUserCurrentSelect(CString(L"efi_hy"), 0, std::string("nf")));
  EXPECT_FALSE(V().IsQuoteUserCurrentSelect(CString(L"none"), 0, std::string("cu")));

  V().SaveFirstMsg(999);
  EXPECT_TRUE(V().GetCurrentMsgName().IsEmpty());
  V().SaveCurrentMsg(113, CString(L"沪铝"));
  int type = 0, market = 0;
  ASSERT_TRUE(V().GetCurrentMsg(type, market));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(market, 113);
  V().ClearCurrentMsg();
  EXPECT_FALSE(V().GetCurrentMsg(type, market));

  // Handing over lists writes them and rebuilds; the caller gets the previous ones back.
  QuoteVariety::UserCfg cfg = {{2, {CString(L"g_gz")}}};
  V().SaveUserCfg(cfg);
  EXPECT_EQ(cfg.at(2).size(), 2u);
  EXPECT_EQ(Keys(2), (std::vector<std::wstring>{L"g_gz", L"g_ys"}));

  EXPECT_FALSE(V().ReLoadQuoteVarietyData(false));
  QuoteVarietyManager::GetInstance().SetPeizhiUpdate(true);
  EXPECT_TRUE(V().ReLoadQuoteVarietyData(false));
  EXPECT_FALSE(QuoteVarietyManager::GetInstance().IsPeizhiUpdate());
}

TEST_F(QuoteVarietyTest, OptionMarkets) {
  EXPECT_TRUE(QuoteVariety::IsOptionVarietyMarket(static_cast<unsigned char>(226)));
  EXPECT_FALSE(QuoteVariety::IsOptionVarietyMarket(static_cast<unsigned char>(113)));
  EXPECT_TRUE(QuoteVariety::IsOptionVarietyMarket(0, 141));
  EXPECT_FALSE(QuoteVariety::IsOptionVarietyMarket(2, 141));
  EXPECT_FALSE(QuoteVariety::IsOptionVarietyMarket(141, CString(L"5")));  // no option store: false
  GetRefDataHooks().marketVarietyList = [](uint16_t m) {
    return m == 141 ? std::vector<std::pair<uint16_t, std::string>>{{5, "a"}, {7, "b"}}
                    : std::vector<std::pair<uint16_t, std::string>>{};
  };
  EXPECT_TRUE(QuoteVariety::IsOptionVarietyMarket(141, CString(L" 7x")));
  EXPECT_FALSE(QuoteVariety::IsOptionVarietyMarket(141, CString(L"abc")));
}

}  // namespace
