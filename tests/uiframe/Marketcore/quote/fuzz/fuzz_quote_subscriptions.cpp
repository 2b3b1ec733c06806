// libFuzzer target over the answers of the tick-detail, quote-record and snapshot subscriptions, handed to
// the quote center's dispatch with subscriptions in place so every store and notice path runs.
#include <cstddef>
#include <cstdint>

#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestCodeDetail.h"
#include "Marketcore/RequestCodeRecord.h"
#include "subscription_format.h"

namespace {

const MarketCode kCodes[] = {{113, "rb2405"}, {114, "m2409"}, {1, "600000"}, {101, "CL2409"}, {8, "962406"}};

void Subscribe() {
  CRequestCodeRecord::ReleaseInstance();
  CRequestCodeDetail::ReleaseInstance();
  CRequestCodeRecord* r = CRequestCodeRecord::GetInstance();
  r->RequestCodeRecord(0x100, std::vector<MarketCode>(std::begin(kCodes), std::end(kCodes)));
  r->RequestSnapshot(0x200, kCodes[0]);
  r->RequestSnapshot(0x200, kCodes[2]);
  int32_t subscriber = 0x300;
  for (const MarketCode& c : kCodes) CRequestCodeDetail::GetInstance()->RequestCodeDetails(subscriber += 0x100, c, 0);
}

void Setup() {
  QuoteCenter* center = QuoteCenter::GetInstance();
  center->SetZdxVersionFromConnect(QUOTE_SERVER_DERURIR, 513);
  center->SetZdxVersionFromConnect(QUOTE_SERVER_MDS, 513);
  GetQuoteCenterNeighbours().mainViewWindow = [] { return QuoteCenter::GetInstance()->GetHWnd(); };
  GetQuoteCenterNeighbours().postExDataMessage = [](HWND, long, int, unsigned, long) { return 1; };
  GetQuoteSubscriptionNeighbours().klineQuoteReceived = [](const CodePeriod&, int, long) {};
  GetQuoteSubscriptionNeighbours().debugLogOpen = [] { return false; };
  GetQuoteSubscriptionNeighbours().isCurrentGuestUser = [] { return false; };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The market stores keep a record for every code an answer names: start them afresh now and then.
  static int runs = 0;
  if (runs++ % 1000 == 0) {
    if (QuoteCenter::IsInstanced()) QuoteCenter::ReleaseInstance();
    Setup();
  }
  if (size < 2) return 0;
  Subscribe();
  const subfuzz::Family f = subfuzz::kFamilies[data[0] % subfuzz::kFamilyCount];
  const int32_t ids[] = {0, 1, 20001, 20002, 20003};
  QuoteRecvPacket p{};
  p.serverType = static_cast<uint8_t>(f.serverType);
  p.packetType = static_cast<uint16_t>(f.packetType);
  p.requestId = ids[data[1] % 5];
  p.count = 1;
  p.body = size > 2 ? reinterpret_cast<const char*>(data + 2) : nullptr;
  p.bodyLength = static_cast<int32_t>(size - 2);
  QuoteCenter::GetInstance()->Dispatch(p);
  // Read what the answer stored, as the windows would.
  for (const MarketCode& c : kCodes) {
    int32_t n = 0;
    CRequestCodeDetail::GetInstance()->GetQuoteDetailNum(n, c, 3);
    CRequestCodeDetail::GetInstance()->GetCurQuoteDetail(c, 0);
  }
  return 0;
}
