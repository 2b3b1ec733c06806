#include "quote/SubscriptionSend.h"

#include "Marketcore/HqModule.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteLink.h"
#include "win/window.h"

namespace subscription {

namespace {
SendSpy& Spy() {
  static SendSpy spy;
  return spy;
}
}  // namespace

void SetSendSpy(SendSpy spy) { Spy() = std::move(spy); }

uint32_t CenterWindow() {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(QuoteCenter::GetInstance()->GetHWnd()));
}

bool Send(const std::vector<uint8_t>& packet, int packetType, int tag, int serverType) {
  if (Spy()) return Spy()(packet, packetType, tag, serverType);
  if (packet.size() > 0xFFFF || !HqModule::IsInstanced()) return false;
  tagSendQuoteRequest2 r{packet.data(), static_cast<uint16_t>(packet.size()), packetType, tag, serverType};
  return HqModule::GetInstance()->RequestQuote(&r);
}

bool Level2Rule(uint16_t market) {
  if (!HqModule::IsInstanced()) return false;
  const HqModule* hq = HqModule::GetInstance();
  return hq->IsLogin(QUOTE_SERVER_DERURIR_LEVEL2) && hq->IsHaveFutLevel2PermissionInMarket(market, true);
}

int FuturesServer(uint16_t market) {
  return Level2Rule(market) ? QUOTE_SERVER_DERURIR_LEVEL2 : QUOTE_SERVER_DERURIR;
}

void Notify(long requester, unsigned wParam, long lParam) {
  QuoteCenter::GetInstance()->PostMsgToWndOrContainer(requester, WM_QUOTE_NOTIFY, wParam, lParam);
}

bool IsWindowOrContainer(int32_t id) {
  return (id & 0xFF) == 0 || IsWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(id)));
}

}  // namespace subscription
