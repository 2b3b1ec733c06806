// libFuzzer target over the quote-list answer parsers: 8110 of the futures and overseas servers and the
// code-set and plate answers 718 to 793, fed in runs so that change answers meet the decoders' kept lists.
#include <stdlib.h>

#include <string>

#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestQuoteList.h"
#include "quotelist_format.h"

namespace {

QuoteCenter* g_center = nullptr;

void Init() {
  char dir[] = "/tmp/quotelist_fuzz_XXXXXX";
  if (mkdtemp(dir)) {
    setenv("VZ_REGISTRY_DIR", (std::string(dir) + "/registry").c_str(), 1);
    setenv("VZ_SHELL_ROOT", (std::string(dir) + "/shell").c_str(), 1);
  }
  QuoteCenterNeighbours& n = GetQuoteCenterNeighbours();
  n.postExDataMessage = [](HWND, long, int, unsigned, long) { return 1; };
  n.postViewBroadcast = [](HWND, unsigned, long) { return 1; };
  g_center = QuoteCenter::GetInstance();
  for (char type : {4, 5, 8}) g_center->SetServerLogonStatus(type, true);
  g_center->SetZdxVersionFromConnect(5, 513);
  g_center->SetZdxVersionFromConnect(8, 513);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_center) Init();
  CRequestQuoteList* lists = CRequestQuoteList::GetInstance();
  lists->SetSender([](const tagSendQuoteRequest2&) { return false; });
  // Two requesters so that code-set answers find someone to tell.
  lists->RequestQuote720(0x1200, 1, std::vector<MarketCode>{{1, "600000"}, {0, "000001"}});
  lists->RequestQuote724(512, 1, std::vector<MarketCode>{{1, "600000"}});
  lists->RequestQuoteList(0x1300, QuoteListReqItem{QUOTE_LIST_MARKET, 113, 0});
  size_t at = 0;
  while (size - at >= 3) {
    const uint8_t selector = data[at];
    const size_t length = data[at + 1] | (data[at + 2] << 8);
    at += 3;
    if (length > size - at) break;
    const auto& kind = quotelistfuzz::kAnswers[selector & 7];
    QuoteRecvPacket p{};
    p.serverType = static_cast<uint8_t>(kind.server);
    p.packetType = kind.packetType;
    p.requestId = (selector >> 3) == 0 ? 10000 : (selector >> 3) * 256;
    p.count = 1;
    // A copy of exactly the body's bytes, so a read past it is seen.
    std::string body(reinterpret_cast<const char*>(data + at), length);
    p.body = length ? body.data() : nullptr;
    p.bodyLength = static_cast<int32_t>(length);
    uint8_t full = 0;
    switch (kind.packetType) {
      case 8110: lists->ResolvePacket8110(&p, &full); break;
      case 718: lists->ResolvePacket718(&p); break;
      case 720: lists->ResolvePacket720(&p); break;
      case 721: lists->ResolvePacket721(&p); break;
      case 723: lists->ResolvePacket723(&p); break;
      default: lists->ResolvePacket724(&p); break;
    }
    at += length;
  }
  CRequestQuoteList::ReleaseInstance();
  return 0;
}
