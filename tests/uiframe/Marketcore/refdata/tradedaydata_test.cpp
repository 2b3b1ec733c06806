// The trading calendar: day questions across a year end and the spring holiday, the file's tolerated
// prefixes and ignored elements, and files that leave the calendar as it was.
#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "Marketcore/refdata/TradeDayData.h"

namespace {

class TradeDayTest : public ::testing::Test {
 protected:
  TradeDayTest() { TradeDayData::ClearTradeDaysForTest(); }
  ~TradeDayTest() override {
    TradeDayData::ReleaseInstance();
    TradeDayData::ClearTradeDaysForTest();
  }
  TradeDayData* Load(const std::string& text) {
    root_.Write("trade/config/trade_days_config.txt", text);
    return TradeDayData::GetInstance();
  }
  mctest::UserRoot root_;
};

// Year end 2024/2025 (Jan 1 closed) and the spring holiday (Jan 28 - Feb 4 closed).
constexpr char kCalendar[] =
    "\xEF\xBB\xBF// trading days\r\n{\"td\": [20241227, 20241230, 20241231,\r\n 20250102, 20250103,\n"
    " 20250127, 20250205, 20250206], \"ver\": 3}\n";

TEST_F(TradeDayTest, AnswersDayQuestionsAcrossYearEndAndHolidays) {
  TradeDayData* d = Load(kCalendar);
  struct Case {
    const char* name;
    int (TradeDayData::*op)(int) const;
    int date, want;
  };
  const Case cases[] = {
      {"next: a trading day is itself", &TradeDayData::GetNextTradeDay, 20241231, 20241231},
      {"next: over new year's day", &TradeDayData::GetNextTradeDay, 20250101, 20250102},
      {"next: weekend over the year end", &TradeDayData::GetNextTradeDay, 20241228, 20241230},
      {"next: inside the holiday", &TradeDayData::GetNextTradeDay, 20250130, 20250205},
      {"next: after the last day", &TradeDayData::GetNextTradeDay, 20250207, 0},
      {"upper: from a trading day", &TradeDayData::GetNextTradeDayUpper, 20241231, 20250102},
      {"upper: holiday eve", &TradeDayData::GetNextTradeDayUpper, 20250127, 20250205},
      {"upper: last day", &TradeDayData::GetNextTradeDayUpper, 20250206, 0},
      {"upper: before the first day", &TradeDayData::GetNextTradeDayUpper, 20240101, 20241227},
      {"pre: back over the year end", &TradeDayData::GetPreTradeDay, 20250102, 20241231},
      {"pre: from new year's day", &TradeDayData::GetPreTradeDay, 20250101, 20241231},
      {"pre: after the holiday", &TradeDayData::GetPreTradeDay, 20250205, 20250127},
      {"pre: inside the holiday", &TradeDayData::GetPreTradeDay, 20250201, 20250127},
      {"pre: first day has none", &TradeDayData::GetPreTradeDay, 20241227, 0},
      {"pre: before the first day", &TradeDayData::GetPreTradeDay, 20240101, 0},
      {"pre: after the last day is 0, not the last day", &TradeDayData::GetPreTradeDay, 20250210, 0},
  };
  for (const Case& c : cases) EXPECT_EQ((d->*c.op)(c.date), c.want) << c.name;
  EXPECT_EQ(d->GetAllTradeDays().size(), 8u);
}

TEST_F(TradeDayTest, KeepsOnlyIntegersAndAddsToTheSet) {
  TradeDayData* d = Load("{\"td\": [20250102, 20250102.5, \"20250103\", 99999999999, null, 20250106, 20250102]}");
  EXPECT_EQ(d->GetAllTradeDays(), (std::set<int>{20250102, 20250106}));
  // A new instance reads again and adds; the set is never cleared.
  TradeDayData::ReleaseInstance();
  d = Load("{\"td\": [20250107]}");
  EXPECT_EQ(d->GetAllTradeDays(), (std::set<int>{20250102, 20250106, 20250107}));
}

TEST_F(TradeDayTest, UnusableFilesLeaveTheCalendarAsItWas) {
  ASSERT_TRUE(TradeDayData::AddTradeDaysFromText("{\"td\":[20250102]}"));
  const char* bad[] = {"", "no brace here", "{\"td\": [1,", "{\"td\":[20250103]} trailing", "{\"td\": 5}",
                       "{\"td\": {\"a\": 20250103}}", "[20250103]"};
  for (const char* text : bad) {
    TradeDayData::AddTradeDaysFromText(text);
    EXPECT_EQ(TradeDayData::GetInstance()->GetAllTradeDays(), std::set<int>{20250102}) << text;
  }
}

TEST_F(TradeDayTest, MissingFileGivesAnEmptyCalendar) {
  TradeDayData* d = TradeDayData::GetInstance();
  EXPECT_TRUE(d->GetAllTradeDays().empty());
  EXPECT_EQ(d->GetNextTradeDay(20250102), 0);
  EXPECT_EQ(d->GetNextTradeDayUpper(20250102), 0);
  EXPECT_EQ(d->GetPreTradeDay(20250102), 0);
}

}  // namespace
