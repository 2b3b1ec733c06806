// Writes answers of the custom-period service made by the test encoder into the corpus folder given as
// the only argument: a leading period byte, then the JSON text.
#include <fstream>
#include <string>

#include "KLineMoreAnswers.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int n = 0;
  const auto write = [&](uint8_t period, const std::string& json) {
    std::ofstream out(std::string(argv[1]) + "/answer_" + std::to_string(n++), std::ios::binary);
    out.put(static_cast<char>(period));
    out << json;
  };
  write(0, klinetest::CustomPeriodJson({"2024-01-05 10:30:15,1,2,3,4,5,6,0,7,8",
                                        "2024-01-05 10:35:00,4,5,6,3,20,2000,4.5,30,1,x,11.5,12.5"}));
  write(3, klinetest::CustomPeriodJson({"2024-01-05 00:00:00,1,2,3,4,5,6,7,8,9"}, 3, "2024-01-05 15:00:00"));
  write(5, R"({"rc":102,"rmsg":"denied","data":null})");
  write(6, R"({"rc":0,"data":{"lastRTime":"2024-02-01 15:00:00"}})");
  return 0;
}
