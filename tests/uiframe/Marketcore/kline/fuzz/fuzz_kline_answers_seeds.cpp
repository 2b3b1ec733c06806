// Writes history K-line answers made by the test encoder into the corpus folder given as the only
// argument, and pushes 8103/8542 packed by the multi-field codec: a leading byte (0: 1065, 1: 1072, 2: 8103,
// 3: 8542, 4: 1061), then the body.
#include <fstream>
#include <string>
#include <vector>

#include "KLineAnswers.h"
#include "KLinePushes.h"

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
  write(4, klinetest::Body1061(20241216, 113, "rb2405", {{2412160901, 100, 110, 90, 105, 3}, {2412160902, 105, 120, 100, 110, 0}}));
  return 0;
}
