// Any bytes as one gateway message: parsed into the protocol's stores, then the figures and questions
// that read them run over what was stored.
#include <cstdint>
#include <string>

#include "Marketcore/TradeAnswers.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirInterface.h"

using namespace DERURIR;

namespace {
volatile double g_sink = 0;
DerurirUser g_user;

void Setup() {
  g_user.account = L"800001";
  g_user.brokerId = "7070";
  auto& h = GetDerurirHooks();
  h.findUser = [](const wchar_t*, DerurirUser& out) {
    out = g_user;
    return true;
  };
  h.sessionAccount = [](const TradeUserInfo*) { return g_user.account; };
  h.sendTradeRequest = [](const DerurirUser&, uintptr_t, const std::string&, uint16_t, int, int) { return 1; };
  h.pushRequestMsg = [](int, RequestBase* r) {
    delete r;
    return 0;
  };
  const std::string contracts =
      R"({"messageID":30013,"data":[{"InstrumentID":"m2505","ExchangeID":"DCE","ProductClass":49,"VolumeMultiple":10,"PriceTick":1},)"
      R"({"InstrumentID":"rb2505","ExchangeID":"SHFE","ProductClass":49,"VolumeMultiple":10,"PriceTick":1,"Precision":0}]})";
  tagTradeRequestResponse r;
  r.data = contracts.data();
  r.length = static_cast<uint32_t>(contracts.size());
  RspInfo info;
  DerurirInterface::GetInstance()->ParseDerurirData(&r, info);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  DerurirInterface* e = DerurirInterface::GetInstance();
  tagTradeRequestResponse r;
  r.user = reinterpret_cast<TradeUserInfo*>(&g_user);
  r.data = reinterpret_cast<const char*>(data);
  r.length = static_cast<uint32_t>(size);
  RspInfo info;
  double sink = e->ParseDerurirData(&r, info);
  sink += e->CalTotalPositionDsyk() + e->CalTotalPositionValue() + e->CalLeverageRatio();
  int l = 0, s = 0;
  e->GetPostionEnouthTradeState(L"m2505", l, s);
  sink += l + s + GetAvaiableNumber(L"rb2505", '2', '1');
  for (const auto& o : e->m_orders) sink += o.LimitPrice + o.VolumeTotal;
  if (CTradingAccountField_FT30009* f = e->GetFT30009Data(L"800001", false)) sink += e->CalDynamicEquity(*f);
  g_sink = sink;
  // The stores stay bounded: start every few inputs from empty.
  if (e->m_orders.size() > 256 || e->m_trades.size() > 256 || e->m_rejectedOrders.size() > 256) e->ResetData();
  return 0;
}
