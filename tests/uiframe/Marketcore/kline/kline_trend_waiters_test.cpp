#include <gtest/gtest.h>

#include "KLineFixture.h"
#include "Marketcore/TrendRequestWaiters.h"
#include "win/message.h"
#include "win/window.h"

namespace {

using klinetest::KLineTest;

class TrendWaitersTest : public KLineTest {
 protected:
  TrendWaitersTest() {
    QuoteCenter::GetInstance();
    TrendRequestWaiters::GetInstance()->ClearForTest();
    window_ = klinetest::MakeChartWindow();
  }
  ~TrendWaitersTest() override {
    DestroyWindow(window_);
    TrendRequestWaiters::GetInstance()->ClearForTest();
  }
  int32_t Key() const { return static_cast<int32_t>(reinterpret_cast<intptr_t>(window_)); }
  std::vector<std::tuple<UINT, WPARAM, LPARAM>> Posted() { return klinetest::Posted(window_); }
  HWND window_ = nullptr;
};

TEST_F(TrendWaitersTest, AWaiterIsToldOnceWithItsPacketType) {
  TrendRequestWaiters* w = TrendRequestWaiters::GetInstance();
  w->NotifyAndRemove(5, 1);  // never added
  EXPECT_TRUE(Posted().empty());
  w->Add(Key(), 1061, 5);
  w->Add(Key(), 1015, 5);  // replaces
  EXPECT_TRUE(w->Contains(5));
  w->NotifyAndRemove(5, 20241216);
  w->NotifyAndRemove(5, 20241216);
  EXPECT_FALSE(w->Contains(5));
  const auto got = Posted();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::make_tuple(static_cast<UINT>(WM_QUOTE_NOTIFY), WPARAM(1015), LPARAM(20241216)));
}

TEST_F(TrendWaitersTest, AChartsTrendLineAnswerReachesTheChart) {
  const uint16_t id = K()->SendRequest1061(Key(), MarketCode(113, "rb2405"), 20241216, 0);
  ASSERT_NE(id, 0);
  const klinetest::Bytes body = klinetest::Body1061(20241216, 113, "rb2405", {{2412160901, 100, 110, 90, 105, 3}});
  QuoteCenter::GetInstance()->Dispatch(Packet(1061, body, id, QUOTE_SERVER_HISTORY));
  const auto got = Posted();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::make_tuple(static_cast<UINT>(WM_QUOTE_NOTIFY), WPARAM(1061), LPARAM(20241216)));
}

}  // namespace
