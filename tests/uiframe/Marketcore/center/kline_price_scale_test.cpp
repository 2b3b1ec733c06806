// The quote center's K-line readers divide every price by 10^precision in double and round to float; the
// fast path for small precisions must give the very same floats, tiny, huge and negative ones included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "CenterFixture.h"
#include "center/KLineSource.h"

namespace {

using ctest::CenterTest;

uint32_t Bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

class KLinePriceScaleTest : public CenterTest {
 protected:
  KLinePriceScaleTest() { center::GetKLineSourceHooks() = {}; }
  ~KLinePriceScaleTest() override { center::GetKLineSourceHooks() = {}; }
};

TEST_F(KLinePriceScaleTest, EveryPrecisionGivesTheFloatOfTheDoubleQuotient) {
  // Market 113, variety k + 1 with float base k.
  std::string units = "<root md5_key=\"m\"><market><id>113</id><name>X</name>";
  for (int k = 0; k <= 6; ++k)
    units += "<item><id>" + std::to_string(k + 1) + "</id><float_base>" + std::to_string(k) +
             "</float_base><share_board_lot>1</share_board_lot><decimal>" + std::to_string(k) + "</decimal></item>";
  units += "</market></root>";
  ASSERT_TRUE(MarketInfoV2::GetInstance()->SaveMarketUnit(8, units.c_str(), static_cast<unsigned long>(units.size()), ""));

  std::vector<float> values = {0.0f, -0.0f, 1.0f, 3671.0f, 0.1f, 123456.7f, 16777215.0f, 1e30f,
                               std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  std::mt19937 random(11);
  while (values.size() < 4000) {
    const uint32_t b = static_cast<uint32_t>(random());
    float v;
    std::memcpy(&v, &b, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  std::vector<tagQuoteKLine> raw;
  for (size_t i = 0; i + 7 < values.size(); i += 8) {
    tagQuoteKLine b;
    b.open = values[i];
    b.high = values[i + 1];
    b.low = values[i + 2];
    b.close = values[i + 3];
    b.settlement = values[i + 4];
    b.average = values[i + 5];
    b.prevClose = values[i + 6];
    b.prevSettlement = values[i + 7];
    raw.push_back(b);
  }
  center::GetKLineSourceHooks().today = [&](std::vector<tagQuoteKLine>& out, const CodePeriod&) {
    out = raw;
    return true;
  };
  QuoteCenter* c = QuoteCenter::GetInstance();
  for (int k = 0; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const std::string code = "p" + std::to_string(k);
    AddCode(113, code, static_cast<int16_t>(k + 1));
    std::vector<tagQuoteKLine> bars;
    ASSERT_TRUE(c->GetKLineData_T(bars, CodePeriod(113, 1, code)));
    ASSERT_EQ(bars.size(), raw.size());
    const double d = std::pow(10.0, k);
    size_t differ = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
      const float* got[] = {&bars[i].open, &bars[i].high, &bars[i].low, &bars[i].close,
                            &bars[i].settlement, &bars[i].average, &bars[i].prevClose, &bars[i].prevSettlement};
      const float* in[] = {&raw[i].open, &raw[i].high, &raw[i].low, &raw[i].close,
                           &raw[i].settlement, &raw[i].average, &raw[i].prevClose, &raw[i].prevSettlement};
      for (int f = 0; f < 8; ++f) differ += Bits(*got[f]) != Bits(static_cast<float>(*in[f] / d));
    }
    EXPECT_EQ(differ, 0u);
  }
}

}  // namespace
