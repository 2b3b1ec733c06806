// Writes history K-line answers made by the test encoders into the corpus folder given as the only
// argument, and pushes 8103/8542 packed by the multi-field codec: a leading byte (0: 1065, 1: 1072, 2: 8103,
// 3: 8542, 4: 1061, 5: 1046, 6: 1027, 7: 1115, 8: 1015, 9: 1170, 10: 1071, 11: 1070, 12: 1081, 13: 5312,
// 14: 5315, 15: 8537, 16: 784, 17: 3020, 18: 8104; plus 19 for the day-slot form of the request id, plus 38
// for the overseas link), then the body.
#include <fstream>
#include <string>
#include <vector>

#include "KLineAnswers.h"
#include "KLineMoreAnswers.h"
#include "KLinePushes.h"
#include "Marketcore/CovertMarket.h"
#include "VrqEncoders.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int n = 0;
  for (int type : {1065, 1072}) {
    for (int period : {5, 7}) {
      klinetest::AnswerHead h;
      h.period = period;
      std::vector<tagQuoteKLine> bars;
      for (uint32_t i = 0; i < 3; ++i) bars.push_back(klinetest::Bar(period == 7 ? 20240102 + i : 2401020901 + i, 3500));
      klinetest::Bytes body = klinetest::EncodeHistoryAnswer(type, h, bars);
      body.insert(body.begin(), static_cast<uint8_t>(type == 1072));
      std::ofstream(std::string(argv[1]) + "/answer_" + std::to_string(n++), std::ios::binary)
          .write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    }
  }
  const auto write = [&](uint8_t kind, klinetest::Bytes body) {
    body.insert(body.begin(), kind);
    std::ofstream(std::string(argv[1]) + "/push_" + std::to_string(n++), std::ios::binary)
        .write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
  };
  const klinetest::Bytes bars = klinetest::Pack({2412160901, 2412160902, 2412160903});
  write(2, klinetest::Body(false, {{"rb2405", 3, 0, bars}, {"hc2405", 1, 2, bars}}));
  write(3, klinetest::Body(true, {{"rb2405", 1, 0, bars, 1, true}}));
  write(18, klinetest::Body(true, {{"CLF7", 3, 0, bars, 1, false}, {"CLF7", 3, 2, bars, 1, false}}, 108));
  write(2 + 38, klinetest::Body(false, {{"CLF7", 3, 0, bars}}, 108));
  write(3 + 38, klinetest::Body(true, {{"CLF7", 3, 1, bars, 1, false}}, 108));
  write(4, klinetest::Body1061(20241216, 113, "rb2405", {{2412160901, 100, 110, 90, 105, 3}, {2412160902, 105, 120, 100, 110, 0}}));
  const klinetest::StockBar stock{20240102, 10, 11, 12, 9, 300, 4567.8};
  write(5, klinetest::Body1046(7, 1, 1, "600000", {stock, stock}));
  write(5, klinetest::Body1046(5, 3, 11, "600000", {stock}));
  write(6, klinetest::Body1027(1, "600000", 1, {stock, stock}));
  const std::vector<klinetest::Minute> minutes = {{2401050930, 1000, 1010, 990, 1005, 1000},
                                                  {2401050931, 1005, 1010, 990, 1000, 0}};
  write(7, klinetest::Body1115(20240105, 1, "600000", minutes));
  write(7 + 19, klinetest::Body1115(20240105, 1, "600000", minutes));
  const int32_t key = CCovertMarket::ConvertMarketToInt("600000", static_cast<char>(1));
  vrq_enc::MinuteGroup g{key, false, false, false, {}};
  for (uint32_t i = 0; i < 3; ++i) {
    vrq::MinuteBarItem b{};
    b.stamp = vrq::MinuteStamp(20240105, 931 + i);
    b.open = 1000, b.high = 1010, b.low = 990, b.close = 1005, b.extra = 10050;
    for (auto& q : b.quantity) q = CBigInt::Encode(500);
    b.number1 = b.low + 2, b.number2 = b.high - 2;
    g.bars.push_back(b);
  }
  const klinetest::Bytes packed = vrq_enc::Frame(vrq_enc::KLineGroups({g}), false);
  klinetest::BodyWriter w;
  w.U32(static_cast<uint32_t>(key)).U32(20240105).U32(static_cast<uint32_t>(packed.size()));
  w.b.insert(w.b.end(), packed.begin(), packed.end());
  write(8, w.b);
  const klinetest::ContinueBar bar{20240103, 20240101, 3500, 3550, 3480, 3520, 100, 200000, 3510, 55, 66};
  write(9, klinetest::Body1170(7, 113, "rb2405", {bar, bar}));
  write(10, klinetest::Body1071(113, "rb2405", {bar}));
  write(11, klinetest::Body1070({{"rb888", "rb2405", 20240301, 20240331}, {"rb888", "rb2401", 20240201, 20240305}}));
  klinetest::BodyWriter assist;
  assist.U16(1).U8(2).U16(2).U32(113).Text("rb2405");
  assist.U32(20240104).U32(350000).U32(351000).U32(349000).U32(350500);
  assist.U32(20240105).U32(350500).U32(352000).U32(350000).U32(351500);
  write(12, assist.b);
  klinetest::BodyWriter decimals;
  decimals.U16(0).U8(0).U8(2).U8(1).U8(3).U16(1).U16(2).Text("113.rb2405").U8(2).Text("100.HSI").U8(1);
  write(13, decimals.b);
  klinetest::BodyWriter values;
  values.U16(0).U8(1).U8(9).U16(1).Text("113.rb2405").U16(0).U16(3).U32(0).U32(350000).U32(350100).U32(350200);
  write(14, values.b);
  klinetest::BodyWriter cross;
  cross.Text("113|rb888").U32(2).Text("113|rb2405").Text("x").U32(20240315).Text("113|rb2401").Text("").U32(20231115);
  write(15, cross.b);
  klinetest::BodyWriter today;
  today.U8(0).U32(0).U8(1).U16(1).U32(static_cast<uint32_t>(key)).U16(1).U16(2);
  for (uint32_t i = 0; i < 2; ++i)
    today.U32(2401050931 + i).F32(10.5f).F32(11).F32(12).F32(9).U64(300).F64(4567.8).F64(0).F32(10.75f).F64(0);
  write(16, today.b);
  klinetest::BodyWriter minute;
  minute.b.resize(7, 0);
  minute.U32(static_cast<uint32_t>(packed.size()));
  minute.b.insert(minute.b.end(), packed.begin(), packed.end());
  write(17, minute.b);
  return 0;
}
