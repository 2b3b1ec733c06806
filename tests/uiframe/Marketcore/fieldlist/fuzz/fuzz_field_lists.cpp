// libFuzzer target over the option, field-list and extra-information answers (8510, 8543, 8539, 8545,
// 8546), fed in runs against recorded requests, so chains and their changes meet their decoders.
#include <stdlib.h>

#include <string>

#include "Marketcore/OptionFieldHooks.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "fieldlist_format.h"

namespace {

QuoteCenter* g_center = nullptr;

void Init() {
  char dir[] = "/tmp/fieldlist_fuzz_XXXXXX";
  if (mkdtemp(dir)) {
    setenv("VZ_REGISTRY_DIR", (std::string(dir) + "/registry").c_str(), 1);
    setenv("VZ_SHELL_ROOT", (std::string(dir) + "/shell").c_str(), 1);
  }
  QuoteCenterNeighbours& n = GetQuoteCenterNeighbours();
  n.postExDataMessage = [](HWND, long, int, unsigned, long) { return 1; };
  n.postViewBroadcast = [](HWND, unsigned, long) { return 1; };
  g_center = QuoteCenter::GetInstance();
  g_center->SetServerLogonStatus(8, true);
  g_center->SetZdxVersionFromConnect(8, 513);
  OptionFieldHooks& h = GetOptionFieldHooks();
  h.seriesOptionsOpen = [] { return true; };
  // Touch every byte handed on, so a length past the data is seen.
  auto sink = [](const std::string& name, int32_t value, const char* data, int32_t length) {
    volatile unsigned sum = static_cast<unsigned>(value) + static_cast<unsigned>(name.size());
    for (int32_t i = 0; i < length; ++i) sum = sum + static_cast<unsigned char>(data[i]);
  };
  h.saveIndexComponent = sink;
  h.saveListFilterData = sink;
  h.saveMarketVarietyData = sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_center) Init();
  CRequestQuoteList* lists = CRequestQuoteList::GetInstance();
  lists->SetSender([](const tagSendQuoteRequest2&) { return false; });
  // Tags 1025 to 1029, in this order.
  lists->RequestQuote8510_OptionWithMS(0x300, 1, 140, "7", "DCE|m2501", 0);
  lists->RequestQuote8110_Option(0x400, 1, 140, "7", "DCE|m2501", 0);
  lists->RequestQuote8110_OptionVariety(0x500, 220, 0);
  lists->RequestQuote8543_OptionMS(0x600, 1, 140, 7);
  lists->RequestQuote8545(5, {{0x700, {{113, "rb2410"}}, {11}}}, 0);
  size_t at = 0;
  while (size - at >= 3) {
    const uint8_t selector = data[at];
    const size_t length = data[at + 1] | (data[at + 2] << 8);
    at += 3;
    if (length > size - at) break;
    QuoteRecvPacket p{};
    p.serverType = 8;
    p.packetType = fieldlistfuzz::kPackets[selector & 7];
    p.requestId = fieldlistfuzz::kFirstTag + (selector >> 3);
    p.count = 1;
    // A copy of exactly the body's bytes, so a read past it is seen.
    std::string body(reinterpret_cast<const char*>(data + at), length);
    p.body = length ? body.data() : nullptr;
    p.bodyLength = static_cast<int32_t>(length);
    g_center->Dispatch(p);
    at += length;
  }
  CRequestQuoteList::ReleaseInstance();
  COptionDataFuture::ReleaseInstance();
  return 0;
}
