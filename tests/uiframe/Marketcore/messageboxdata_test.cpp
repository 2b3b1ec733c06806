// The notice store of the in-chart message box: its file, the rows shown in each ordering mode, the
// trade-right and placeholder passes, and the local notices.
#include <gtest/gtest.h>

#include <filesystem>

#include "Marketcore/MessageBoxData.h"
#include "Marketcore/TextConv.h"

namespace {

MessageBoxItem Row(int id, int type, int isTop, int64_t start, std::string content = "x") {
  MessageBoxItem r;
  r.id = id;
  r.type = type;
  r.isTop = isTop;
  r.startTime = start;
  r.content = std::move(content);
  r.link = "https://example.invalid/" + std::to_string(id);
  return r;
}

std::vector<int> Ids(const std::vector<MessageBoxItem>& rows) {
  std::vector<int> ids;
  for (const auto& r : rows) ids.push_back(r.id);
  return ids;
}

class MessageBoxDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxData::ResetStore();
    GetMessageBoxNeighbours() = {};
    GetMessageBoxNeighbours().tradeRows = [](const MarketCode&, std::vector<MessageBoxItem>&) {};
  }
  void TearDown() override {
    MessageBoxData::ResetStore();
    GetMessageBoxNeighbours() = {};
    MessageBoxData::ReleaseInstance();
  }
  MessageBoxData& data = *MessageBoxData::GetInstance();
};

TEST_F(MessageBoxDataTest, FileRoundTripsAndDamagedFilesAreRefusedWhole) {
  MessageBoxInfo info;
  info.md5 = "abc";
  info.items = {Row(7, 3, 1, 1700000000000LL, WideToGbk(L"交易所通知")), Row(8, 0, 0, 5)};
  info.items[1].link.clear();
  info.items[1].linkText.clear();  // what reading gives a row without link
  info.items[0].pcIconWidth2x = 32;
  info.items[0].endTime = -1;
  const std::string bytes = MessageBoxData::Encode(info);
  MessageBoxInfo back;
  ASSERT_TRUE(MessageBoxData::Decode(bytes, back));
  EXPECT_EQ(back.md5, "abc");
  EXPECT_TRUE(back.items == info.items);
  EXPECT_EQ(back.items[0].linkText, WideToGbk(L"详情>"));

  MessageBoxInfo empty;
  empty.md5 = "m";
  MessageBoxInfo untouched;
  untouched.md5 = "keep";
  std::string badMagic = bytes;
  badMagic[0] ^= 1;
  std::string badTail = bytes;
  badTail.back() ^= 1;
  std::string hugeString = bytes;
  hugeString[4 + 4 + 3 + 4 + 4 + 4 + 4 + 8 + 8 + 3] = 0x7F;  // content length of the first row, high byte
  for (const std::string& damaged : {MessageBoxData::Encode(empty), badMagic, badTail, bytes.substr(0, bytes.size() - 1),
                                     bytes.substr(0, 30), hugeString, std::string()}) {
    EXPECT_FALSE(MessageBoxData::Decode(damaged, untouched)) << damaged.size();
    EXPECT_EQ(untouched.md5, "keep");
  }

  // Through the file: saved, forgotten, read again once.
  const MarketCode code(250, "zz_msgbox_test");
  data.SaveMessageBoxData(code, info);
  EXPECT_TRUE(std::filesystem::exists(MessageBoxData::GetMarketCodeFileName(code)));
  MessageBoxData::ResetStore();
  EXPECT_EQ(data.GetCodeMd5(code), "abc");
  data.DeleteDataInFile(code);
  EXPECT_EQ(data.ReadMessageBoxData(code).items.size(), 2u);  // the entry is not read again
  data.DeleteData(code);
  EXPECT_TRUE(data.ReadMessageBoxData(code).items.empty());
  EXPECT_FALSE(std::filesystem::exists(MessageBoxData::GetMarketCodeFileName(code)));
}

TEST_F(MessageBoxDataTest, RowsAreOrderedByKindPinAndTimeThenFiltered) {
  const MarketCode code(113, "rb2410");
  data.ReadMessageBoxData(code).items = {Row(1, 3, 5, 100), Row(2, 11, 0, 50), Row(3, 3, 0, 300), Row(4, 0, 0, 400),
                                         Row(5, 9, 0, 10), Row(6, 7, 0, 20), Row(7, 9, 0, 5),
                                         Row(8, 3, 0, 200, "%m and %m")};
  GetMessageBoxNeighbours().marketName = [](int market) { return market == 113 ? std::string("SHFE") : ""; };
  std::vector<MessageBoxItem> rows;
  // Mode 0: kinds 0/11 first, then pin weight, then newest; no account, so no kind 9 stays.
  ASSERT_TRUE(data.ReadAndSortMessageBoxDataByBusinessLogic(code, rows, 0, false));
  EXPECT_EQ(Ids(rows), (std::vector<int>{4, 2, 1, 3, 8, 6}));
  EXPECT_EQ(rows[4].content, "SHFE and SHFE");
  // Mode 1: the pin weight counts for nothing.
  data.ReadAndSortMessageBoxDataByBusinessLogic(code, rows, 1, true);
  EXPECT_EQ(Ids(rows), (std::vector<int>{4, 2, 3, 8, 1, 6}));
  // With an account whose exchange right is closed, only the last kind 9 goes (a kind 7 is there).
  GetMessageBoxNeighbours().tradeAccountLoggedIn = [] { return true; };
  GetMessageBoxNeighbours().isOpenExchangeTradeRight = [](int) { return false; };
  data.ReadAndSortMessageBoxDataByBusinessLogic(code, rows, 1, true);
  EXPECT_EQ(Ids(rows), (std::vector<int>{4, 2, 3, 8, 1, 6, 5}));
  GetMessageBoxNeighbours().isOpenExchangeTradeRight = [](int) { return true; };
  data.ReadAndSortMessageBoxDataByBusinessLogic(code, rows, 1, true);
  EXPECT_EQ(Ids(rows), (std::vector<int>{4, 2, 3, 8, 1, 6}));
  // Trade rows come after the sort.
  GetMessageBoxNeighbours().tradeRows = [](const MarketCode&, std::vector<MessageBoxItem>& out) {
    out.push_back(Row(0, 1000, 0, 0));
  };
  data.ReadAndSortMessageBoxDataByBusinessLogic(code, rows, 1, true);
  EXPECT_EQ(rows.back().type, 1000);
  // A contract never seen and without file: nothing.
  GetMessageBoxNeighbours().tradeRows = [](const MarketCode&, std::vector<MessageBoxItem>&) {};
  EXPECT_FALSE(data.ReadAndSortMessageBoxDataByBusinessLogic(MarketCode(113, "none"), rows, 1, true));
}

TEST_F(MessageBoxDataTest, LocalNoticesGoOnTopCmeFirst) {
  MessageBoxNeighbours& h = GetMessageBoxNeighbours();
  h.isCMEMarketSignedNeeded = [] { return true; };
  h.isCurrentGuestUser = [] { return false; };
  h.isCMEMarketSignedUser = [] { return false; };
  h.cmeMsgBox = [](std::string&, std::string& alert, std::string&, std::string&) { alert = "sign please"; };
  std::vector<MessageBoxItem> rows{Row(9, 3, 0, 1)};
  // Market 56 is not a CME market: no row; the delay notice needs a delayed server or a Hong Kong market.
  data.AddCMEMarketSignMsg(rows, 56);
  data.AddDelayServerMsg(rows, 56);
  EXPECT_EQ(rows.size(), 1u);
  std::vector<uint8_t> cme;
  for (int m = 0; m < 256; ++m) {
    std::vector<MessageBoxItem> probe;
    data.AddCMEMarketSignMsg(probe, uint8_t(m));
    if (!probe.empty()) cme.push_back(uint8_t(m));
  }
  ASSERT_FALSE(cme.empty());
  data.AddCMEMarketSignMsg(rows, cme[0]);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, -3);
  EXPECT_EQ(rows[0].type, 4);
  EXPECT_EQ(rows[0].content, "sign please");
  EXPECT_EQ(rows[0].link, "CME.Sign.Dialog");
  EXPECT_EQ(rows[0].blackLink, rows[0].link);
  EXPECT_EQ(rows[0].linkText, WideToGbk(L"立即签署>"));
  EXPECT_EQ(rows[0].endTime, 4813027047000LL);
  h.isCurrentGuestUser = [] { return true; };
  data.AddCMEMarketSignMsg(rows, cme[0]);
  EXPECT_EQ(rows[0].id, -2);
  EXPECT_EQ(rows[0].link, "Logon.Passport.Dialog");
  EXPECT_EQ(rows[0].content, WideToGbk(L"根据交易所合规要求，查看CME行情需先登录通行证"));
  data.AddWaipanRealTimeMarketSignMsg(rows, cme[0]);
  EXPECT_EQ(rows.size(), 3u);
}

}  // namespace
