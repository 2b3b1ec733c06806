// The demo server's request readers over arbitrary bodies: the first byte picks the packet. The K-line
// requests also run the bars they ask for (the history with a small count, to keep runs fast).
#include <cstddef>
#include <cstdint>
#include <string>

#include "DemoRequests.h"

namespace {

const qpeer::DemoMarket& Market() {
  static const qpeer::DemoMarket m(qpeer::ParseDemoVarieties("113,cu,沪铜,HT,4\n113,au,沪金,HJ,4\n115,SR,白糖,BT,3\n"
                                                             "220,IF,沪深300股指,HS,4\n"),
                                   1, 20261217);
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 9) {
    case 0:
      if (const auto r = qpeer::ParseListRequest(body)) qpeer::ContractsOfList(Market(), r->kind, r->payload);
      break;
    case 1:
      qpeer::ParseCodeRequest(body);
      break;
    case 2:
      qpeer::ParseTickRequest(body);
      break;
    case 3:
      qpeer::ParseCodeSetRequest(body);
      break;
    case 4:
      if (const auto r = qpeer::ParseKLineRequest(body)) {
        const int at = Market().Find(r->market, r->code);
        if (at >= 0) qpeer::DemoHistory(Market(), at, r->period, r->end, static_cast<uint32_t>(r->count) % 700);
      }
      break;
    case 5:
      qpeer::ParseTodayBarsRequest(body);
      break;
    case 6:
      qpeer::ParseMinuteLineRequest(body);
      break;
    case 8:
      if (const auto r = qpeer::ParseOverseasTodayRequest(body)) {
        for (const auto& k : r->keys) {
          const int at = Market().Find(k.market, k.code);
          if (at >= 0 && k.period <= 255) qpeer::DemoTodayBars(Market(), at, k.period);
        }
      }
      break;
    default:
      if (const auto r = qpeer::ParseTrendRequest(body)) {
        const int at = Market().Find(r->market, r->code);
        int32_t close = 0, settle = 0;
        if (at >= 0) qpeer::DemoTrendBars(Market(), at, static_cast<int32_t>(r->date), close, settle);
      }
      break;
  }
  return 0;
}
