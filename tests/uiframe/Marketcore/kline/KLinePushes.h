// Encoders of the K-line pushes 8103 and 8542 of the futures link (items of one-minute bars packed by the
// multi-field codec) for the tests and the fuzz seeds.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "KLineAnswers.h"
#include "MultiCompress.h"
#include "OutputBuffer.h"

namespace klinetest {

constexpr uint16_t kZdx = 513;

// One-minute bars of the multi-field codec from yymmddHHMM times, close = the minute.
inline Bytes Pack(const std::vector<uint32_t>& times) {
  std::vector<domestic_derurir::BaseRtMin> bars(times.size());
  for (size_t i = 0; i < times.size(); ++i) {
    bars[i] = {};
    bars[i].nTime = times[i];
    bars[i].nOpen = bars[i].nHigh = bars[i].nLow = bars[i].nClose = static_cast<int32_t>(times[i] % 100 + 1000);
    bars[i].llNum1 = 5;
  }
  multicommon::StackOutputBuffer<8192> out;
  if (!domestic_derurir::CMultiCompress::Compress(bars.data(), static_cast<int32_t>(bars.size()), out, kZdx))
    return {};
  return Bytes(out.At(0), out.At(0) + out.Length());
}

struct PushItem {
  std::string code;
  int32_t series;
  int32_t index;
  Bytes data;
  int period = 1;
  bool replace = false;
};

inline Bytes Body(bool today, const std::vector<PushItem>& items, uint16_t market = 113) {
  Bytes b(4, 0);
  PutAt(b, 0, static_cast<uint32_t>(items.size()), 4);
  for (const PushItem& it : items) {
    const size_t at = b.size();
    b.resize(at + (today ? 31 : 29), 0);
    b[at] = static_cast<uint8_t>(market);
    std::memcpy(b.data() + at + 1, it.code.data(), std::min<size_t>(it.code.size(), 16));
    PutAt(b, at + 17, static_cast<uint32_t>(it.series), 4);
    if (today) {
      b[at + 21] = static_cast<uint8_t>(it.period);
      b[at + 22] = it.replace;
      PutAt(b, at + 23, static_cast<uint32_t>(it.index), 4);
      PutAt(b, at + 27, it.data.size(), 4);
    } else {
      PutAt(b, at + 21, static_cast<uint32_t>(it.index), 4);
      PutAt(b, at + 25, it.data.size(), 4);
    }
    b.insert(b.end(), it.data.begin(), it.data.end());
  }
  return b;
}

}  // namespace klinetest
