// The player on a manual clock in China's time zone: days are stored through the file reader from our
// own encoder; every singleton is released between tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "Marketcore/MarketReplayMgr.h"
#include "Marketcore/MarketReplayNet.h"
#include "Marketcore/QuoteCenter.h"
#include "ReplayEncoder.h"
#include "win/clock.h"

namespace replaytest {

inline MarketPeriod P(int32_t startDate, int32_t startTime, int32_t endDate, int32_t endTime) {
  MarketPeriod p;
  p.startDate = startDate;
  p.startTime = startTime;
  p.endDate = endDate;
  p.endTime = endTime;
  return p;
}

class ReplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("TZ", "CST-8", 1);
    tzset();
  }
  ReplayTest() {
    pf::SetClock(&clock_);
    MarketReplayMgr::ReleaseInstance();
    player_ = MarketReplayMgr::GetInstance();
  }
  ~ReplayTest() override {
    MarketReplayNet::ReleaseInstance();
    MarketReplayMgr::ReleaseInstance();
    QuoteCenter::ReleaseInstance();
    GetReplayNetNeighbours() = {};
    pf::SetClock(nullptr);
  }

  static void SetServerTime(int date, int time) { QuoteCenter::GetInstance()->SetServerDataTime(date, time); }

  // Decodes the encoded day and stores it as the download would.
  void Store(const MarketCode& code, uint64_t date, const Day& day) {
    const std::vector<uint8_t> body = Bytes(EncodeBody(day));
    ReplayFileHeader header;
    std::vector<BaseQt> records;
    ASSERT_EQ(MarketReplayFile::ReadFileContent(body.data(), body.size(), header, records),
              MarketReplayFile::Result::kOk);
    player_->SetCodeAndDateReplayQuoteData(code, date, header, records);
  }
  void StoreAndSelect(const MarketCode& code, uint64_t date, const Day& day) {
    Store(code, date, day);
    player_->ResetQuoteData(code.market, code.code, static_cast<int>(date), 0);
  }
  const std::vector<tagQuoteKLine>& Bars() { return player_->GetCodeAndDate2ReplayKLine(MarketCode(), 0); }
  // The bar's minute key yymmddHHMM (unsigned bits in the int32 field).
  static uint32_t Key(const tagQuoteKLine& b) { return static_cast<uint32_t>(b.date); }
  const tagQuoteKLine* Bar(uint32_t key) {
    for (const tagQuoteKLine& b : Bars())
      if (Key(b) == key) return &b;
    return nullptr;
  }

  pf::ManualClock clock_{1'000'000};
  MarketReplayMgr* player_ = nullptr;
};

}  // namespace replaytest
