// Any bytes as a common-data or abnormal-move answer, or as an index component block: the first byte picks
// 745, 786, 734, 8536 (handed to the quote center's dispatch, with every code known so the stores are
// written) or the component block (its record count from the second byte).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Marketcore/IndexComponentData.h"
#include "Marketcore/MarketChangeEventData.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestCodeRecord.h"
#include "Marketcore/RequestMarketEvent.h"
#include "Marketcore/dict/DictTypes.h"
#include "quote/SubscriptionSend.h"

namespace {

constexpr unsigned kGeneration = 77;

void Setup() {
  QuoteCenterNeighbours& n = GetQuoteCenterNeighbours();
  n.mainViewWindow = [] { return QuoteCenter::GetInstance()->GetHWnd(); };
  n.postExDataMessage = [](HWND, long, int, unsigned, long) { return 1; };
  // Every code is in the dictionary, so the answers reach the quote records.
  n.findStockByCodeAndMarket = [](const std::string& code, int market, tagTradeStockName& out) {
    std::memset(&out, 0, sizeof out);
    out.market = static_cast<int16_t>(market);
    std::strncpy(out.code, code.c_str(), sizeof out.code - 1);
    out.status = 1;
    return true;
  };
  subscription::SetSendSpy([](const std::vector<uint8_t>&, int, int, int) { return true; });
  MarketEventNeighbours& e = GetMarketEventNeighbours();
  e.isMainOrSubMainContinuous = [](const MarketCode& c) { return c.code.size() == 5; };
  e.isCode2Hide = [](const std::string& code) { return !code.empty() && code[0] == 'h'; };
  CRequestMarketEvent::GetInstance()->RequestQuote8536(1, {220}, {0}, 0, 0, 0, 0, kGeneration);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The stores keep what the answers name: start them afresh now and then.
  static int runs = 0;
  if (runs++ % 500 == 0) {
    if (QuoteCenter::IsInstanced()) QuoteCenter::ReleaseInstance();
    MarketChangeEventData::ReleaseInstance();
    IndexComponentData::ReleaseInstance();
    CRequestCodeRecord::ReleaseInstance();
    Setup();
  }
  if (size < 1) return 0;
  const std::vector<char> body(data + 1, data + size);
  static const uint16_t kTypes[] = {745, 786, 734, 8536};
  const unsigned pick = data[0] % 5;
  if (pick == 4) {
    const int count = body.empty() ? 0 : static_cast<uint8_t>(body[0]);
    IndexComponentData::GetInstance()->ParseData(count, body.data(), static_cast<int>(body.size()));
    IndexComponentData::GetInstance()->GetIndexComponentCodeList(MarketCode(159, "cuFI"));
    return 0;
  }
  QuoteRecvPacket p{};
  p.packetType = kTypes[pick];
  p.serverType = p.packetType == 8536 ? 8 : 4;
  p.requestId = p.packetType == 8536 ? static_cast<int32_t>(kGeneration) : 0x100;
  p.count = 1;
  p.body = body.empty() ? nullptr : body.data();
  p.bodyLength = static_cast<int32_t>(body.size());
  QuoteCenter::GetInstance()->Dispatch(p);
  // Read back what an event view reads.
  MarketChangeEventData* events = MarketChangeEventData::GetInstance();
  for (const CacheQtEvent& e : events->GetMarketChangeDatas()) {
    events->GetQuoteAbnormalContent(e);
    events->GetQuoteAbnormalTitle(e);
  }
  events->GetLastAbnormalDesp();
  return 0;
}
