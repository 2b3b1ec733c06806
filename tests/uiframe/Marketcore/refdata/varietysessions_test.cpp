// Break and next-opening texts through a day: day breaks, the evening break, night sessions across
// midnight in both spellings, Saturday mornings, holidays and days without night session.
#include "VarietyFixture.h"

namespace {

using reftest::VarietyTest;

constexpr char kDoc[] = R"({
 "nightCodes": {"datas": [
   {"market": 113, "type": 1, "tradeType": 1, "code": "rb", "tradeTime": "0900-1015,1030-1130,1330-1500,2100-2300"},
   {"market": 113, "type": 2, "tradeType": 1, "code": "au", "tradeTime": "0900-1015,1030-1130,1330-1500,2100-0230"},
   {"market": 113, "type": 3, "tradeType": 1, "code": "cu", "tradeTime": "0900-1015,1030-1130,1330-1500,2100-2400,0000-0100"},
   {"market": 113, "type": 4, "tradeType": 1, "code": "nt", "tradeTime": "0000-0200,0300-0500"},
   {"market": 113, "type": 5, "tradeType": 0, "code": "bad", "tradeTime": "900-1130,1330-1500"}]},
 "holidays": "20250128,20250129",
 "noNightWorkDays": "20250127"
})";

class SessionTest : public VarietyTest {
 protected:
  SessionTest() {
    EXPECT_TRUE(Load(kDoc));
    AddStock(113, "rb2505", 1);
    AddStock(113, "au2506", 2);
    AddStock(113, "cu2505", 3);
    AddStock(113, "nt2505", 4);
    AddStock(113, "bad2505", 5);
    AddStock(1, "600000", 1);
    root_.Write("trade/config/trade_days_config.txt", "{\"td\":[20250124,20250127,20250205,20250206]}");
  }
  std::pair<std::wstring, std::wstring> At(const char* code, int date, int time) {
    date_ = date;
    time_ = time;
    const MarketCode c(code[0] == '6' ? 1 : 113, code);
    int unused = 0;
    return {Data()->GetStopTime(c).GetString(), Data()->GetNextTradeOpenTime(c, unused).GetString()};
  }
};

TEST_F(SessionTest, BreakAndOpeningTextsThroughTheDay) {
  struct Case {
    const char* code;
    int date, time;
    const wchar_t* stop;
    const wchar_t* open;
  };
  // 20250106 is a Monday, 20250111 a Saturday, 20250112 a Sunday.
  const Case cases[] = {
      {"rb2505", 20250106, 102000, L"盘中休市时间为 10:15-10:30", L"10:30:00"},
      {"rb2505", 20250106, 120000, L"午间休市时间为 11:30-13:30", L"13:30:00"},
      {"rb2505", 20250106, 160000, L"休市时间为 15:00-21:00", L"21:00:00"},
      {"rb2505", 20250106, 233000, L"休市时间为 23:00-次日09:00", L"09:00:00"},
      {"rb2505", 20250106, 100000, L"", L"10:30:00"},
      {"rb2505", 20250107, 30000, L"休市时间为 23:00-次日09:00", L"09:00:00"},
      // A night session past midnight in one range.
      {"au2506", 20250107, 10000, L"", L"09:00:00"},
      {"au2506", 20250107, 30000, L"休市时间为 02:30-09:00", L"09:00:00"},
      // Split at midnight: no break at 00:00, the early morning break is within the day.
      {"cu2505", 20250107, 3000, L"", L"09:00:00"},
      {"cu2505", 20250107, 20000, L"休市时间为 01:00-09:00", L"09:00:00"},
      {"cu2505", 20250106, 235900, L"", L"09:00:00"},
      // Saturday morning still trades up to 03:00:00.
      {"au2506", 20250111, 20000, L"", L"09:00:00"},
      {"au2506", 20250111, 30000, L"休市时间为 02:30-09:00", L"09:00:00"},
      {"au2506", 20250111, 30001, L"下次开盘时间为 01/24 09:00", L"09:00:00"},
      {"rb2505", 20250112, 100000, L"下次开盘时间为 01/24 09:00", L"09:00:00"},
      // Holiday: the first trading day on or after today.
      {"rb2505", 20250128, 100000, L"下次开盘时间为 02/05 09:00", L"09:00:00"},
      // Eve of a day without night session: from 18:00:01 the next trading day after today.
      {"rb2505", 20250127, 180000, L"休市时间为 15:00-21:00", L"21:00:00"},
      {"rb2505", 20250127, 180001, L"下次开盘时间为 02/05 09:00", L"09:00:00"},
      // No session from 06:00 on: opens at 09:00.
      {"nt2505", 20250128, 100000, L"下次开盘时间为 02/05 09:00", L"09:00:00"},
      // A stock market answers nothing.
      {"600000", 20250106, 120000, L"", L""},
  };
  for (const Case& c : cases) {
    const auto [stop, open] = At(c.code, c.date, c.time);
    EXPECT_EQ(stop, c.stop) << c.code << " " << c.date << " " << c.time;
    EXPECT_EQ(open, c.open) << c.code << " " << c.date << " " << c.time;
  }
}

TEST_F(SessionTest, SessionListsAndNightFlags) {
  EXPECT_EQ(Data()->GetTradeTime(MarketCode(113, "rb2505")),
            (std::vector<int>{900, 1015, 1030, 1130, 1330, 1500, 2100, 2300}));
  // A three-digit field shifts everything after it.
  EXPECT_EQ(Data()->GetTradeTime(MarketCode(113, "bad2505")), (std::vector<int>{900, 130, 330, 500}));
  EXPECT_TRUE(Data()->GetTradeTime(MarketCode(113, "unknown")).empty());
  EXPECT_TRUE(Data()->IsNightCode(MarketCode(113, "au2506")));
  EXPECT_FALSE(Data()->IsNightCode(MarketCode(113, "bad2505")));
  EXPECT_EQ(Data()->GetNightCodeInfo(MarketCode(113, "nope")).market, -1);
}

TEST_F(SessionTest, WithoutTheQuoteCenterEveryAnswerIsEmpty) {
  GetRefDataHooks() = RefDataHooks{};
  int unused = 0;
  EXPECT_TRUE(Data()->GetStopTime(MarketCode(113, "rb2505")).IsEmpty());
  EXPECT_TRUE(Data()->GetNextTradeOpenTime(MarketCode(113, "rb2505"), unused).IsEmpty());
  EXPECT_TRUE(Data()->GetTradeTime(MarketCode(113, "rb2505")).empty());
  EXPECT_FALSE(Data()->IsNightCode(MarketCode(113, "rb2505")));
  EXPECT_TRUE(Data()->IsNightCode(113, 1));  // the table alone still answers
}

}  // namespace
