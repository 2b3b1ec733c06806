// Writes history K-line answers made by the test encoder into the corpus folder given as the only
// argument: a leading byte (0: 1065, 1: 1072), then the body.
#include <fstream>
#include <string>
#include <vector>

#include "KLineAnswers.h"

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
  return 0;
}
