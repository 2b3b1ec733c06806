// Any bytes as an answer of the custom-period K-line service: the first byte picks the period, the rest is
// parsed as JSON and read into bars as the answer callback reads it (nothing is written to disk).
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "Marketcore/RequestKLineData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const int kPeriods[] = {1001, 1999, 2005, 3001, 4999, 501, 504, 506};
  const int period = kPeriods[data[0] % (sizeof kPeriods / sizeof kPeriods[0])];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  if (doc.HasParseError()) return 0;
  CRequestKLineData::CustomPeriodAnswer answer;
  CRequestKLineData::ParseCustomPeriodAnswer(doc, period, answer);
  return 0;
}
