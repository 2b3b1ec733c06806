// libFuzzer target over every parser of quote answers the quote links own: the module's logon, rights and
// server-list answers (through its window procedure, as the transport delivers them), the Level-2 and
// period answers, and the server-list address texts.
#include <stdlib.h>

#include <string>

#include "Marketcore/HqModule.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteRequests.h"
#include "Marketcore/QuoteServerMgr.h"
#include "Marketcore/ServiceHooks.h"
#include "fuzz_format.h"
#include "tickwire/QuoteTransOper.h"
#include "win/codepage.h"

namespace {

HqModule* g_hq = nullptr;
IQuoteTransOper* g_trans = nullptr;

void Init() {
  // A private registry and shell tree: nothing reaches the user's settings.
  char dir[] = "/tmp/quote_fuzz_XXXXXX";
  if (mkdtemp(dir)) {
    setenv("VZ_REGISTRY_DIR", (std::string(dir) + "/registry").c_str(), 1);
    setenv("VZ_SHELL_ROOT", (std::string(dir) + "/shell").c_str(), 1);
  }
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  h.quoteRecvProc = [](const QuoteRecvPacket&) {};
  h.setZdxVersion = [](int, uint16_t) {};
  h.sendMsgToShell = [](int, int) {};
  h.resetKLineData = [](int) {};
  h.refreshCodeRecordWhenQuoteConnected = [](int) {};
  h.forceRequestAllSnapShot = [] {};
  h.resetCodeDetail = [](int) {};
  h.refreshKlineData = [](int, bool) {};
  h.setTradeDayChange = [](int) {};
  h.cancelAndReRequest = [](int, bool) {};
  h.saveMarketUnit = [](int, const char*, unsigned long, const char*) {};
  h.getMarketPeriod = [](int, const std::wstring&, std::vector<MarketPeriod>&) { return false; };
  h.updatePeriodInfo = [](int, const std::wstring&, const std::vector<MarketPeriod>&) {};
  h.clearPeriodInfo = [](uint8_t) {};
  h.setMarketTradeDate = [](uint16_t, unsigned) {};
  h.stockDictRecv = [](const QuoteRecvPacket&) {};
  h.showLevel2Expired = [](int) {};
  h.messageBox = [](const std::wstring&, const std::wstring&) { return 0; };
  h.showNoticeWindow = [](int) { return true; };
  h.isLevel2AdMarket = [](int) { return true; };
  h.isCMEMarketSignedNeeded = [] { return false; };
  h.requestMineServerUpdate = [](HWND, bool, bool) {};
  GetMarketcoreHooks().postBroadcastCommand = [](int, int) {};
  g_hq = HqModule::GetInstance();
  g_hq->SetLoginApp(1);
  g_trans = IQuoteTransOper::CreateQuoteTransOper();
}

int SerialOf(int type) {
  for (const auto& l : g_hq->Links())
    if (l.serverType == type) return l.serial;
  g_hq->ReConnectServer(type);
  for (const auto& l : g_hq->Links())
    if (l.serverType == type) return l.serial;
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (Init(), true);
  (void)ready;
  if (size < 3) return 0;
  using namespace quotefuzz;
  const int link = kLinks[data[0] % (sizeof kLinks / sizeof kLinks[0])];
  const int packet = kPackets[(data[1] | data[2] << 8) % (sizeof kPackets / sizeof kPackets[0])];
  const char* body = reinterpret_cast<const char*>(data + 3);
  const int32_t length = static_cast<int32_t>(size - 3);

  QuoteRecvPacket p{};
  p.serverType = static_cast<uint8_t>(link);
  p.packetType = static_cast<uint16_t>(packet);
  p.count = 1;
  p.body = length ? body : nullptr;
  p.bodyLength = length;
  switch (packet) {
    case 8533: CRequestFutLevel2::GetInstance()->OnAnswer8533(&p); break;
    case 8534: CRequestFutLevel2::GetInstance()->OnAnswer8534(&p); break;
    case 8535: CRequestFutLevel2::GetInstance()->OnAnswer8535(&p); break;
    case 8108: CRequestMarketPeriod::GetInstance()->OnAnswer8108(&p); break;
    case 8109: CRequestMarketPeriod::GetInstance()->OnAnswer8109(&p); break;
    case 8130: CRequestMarketPeriod::GetInstance()->OnAnswer8130(&p); break;
    default: break;
  }

  auto* d = new RET_QUOTE_TRANS_MSG_DATA;
  d->channel = link;
  d->packId = packet;
  d->reserveVal = data[0] & 1 ? 2 : 1;  // the normal or gray server list
  d->linkSerial = SerialOf(link);
  d->body.assign(body, body + length);
  g_hq->WindowProc(WM_QUOTE_TRANS_DATA, 0, g_trans->PutAnswer(d));

  const std::wstring text = win::MultiByteToWide(std::string_view(body, static_cast<size_t>(length)), CP_UTF8);
  QuoteServerMgr::ParseWeightedAddrs(text);
  QuoteServerMgr::ParseIPAndWeight(text, 80);
  return 0;
}
