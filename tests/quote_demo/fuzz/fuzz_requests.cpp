// The demo server's request readers over arbitrary bodies: the first byte picks the packet.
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
  switch (data[0] % 4) {
    case 0:
      if (const auto r = qpeer::ParseListRequest(body)) qpeer::ContractsOfList(Market(), r->kind, r->payload);
      break;
    case 1:
      qpeer::ParseCodeRequest(body);
      break;
    case 2:
      qpeer::ParseTickRequest(body);
      break;
    default:
      qpeer::ParseCodeSetRequest(body);
      break;
  }
  return 0;
}
