#include "Marketcore/TradeAnswers.h"

#include <memory>

#include "GlobalContext.h"
#include "GlobalEnv.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/TradeModule.h"

TradeAnswerHooks& GetTradeAnswerHooks() {
  static TradeAnswerHooks hooks;
  return hooks;
}

int CheckFrameStanding() {
  const TradeAnswerHooks& h = GetTradeAnswerHooks();
  if (h.frameStanding) return h.frameStanding();
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return 0;
  CComPtr<IUnknown> held =
      env->AccessContext(CONTEXT_FRAME_RELEASE_FLAG, CONTEXT_FRAME_RELEASE_FLAG, nullptr, 0, nullptr);
  const auto* flag = dynamic_cast<CPackager<int>*>(held.p);
  return flag != nullptr && flag->m_data == 1 ? 1 : 0;
}

void TradeAnswerRegistry::RegistDataReceiveCallback(int funcNo, TradeAnswerDelegate callback, bool unregister) {
  if (unregister) {
    UnRegistDataReceiveCallback(funcNo, TradeAnswerDelegate(callback));
    return;
  }
  // The whole delegate is one subscription, at the head of the number's list.
  entries_[funcNo].add(callback);
}

void TradeAnswerRegistry::UnRegistDataReceiveCallback(int funcNo, TradeAnswerDelegate callback) {
  auto it = entries_.find(funcNo);
  if (it == entries_.end()) return;
  it->second.remove(callback);
}

size_t TradeAnswerRegistry::SubscriptionCount(int funcNo) const {
  auto it = entries_.find(funcNo);
  return it == entries_.end() ? 0 : it->second.size();
}

void TradeAnswerRegistry::OnTradeRequestResponse(const tagTradeRequestResponse* response) {
  if (!CheckFrameStanding()) return;
  if (response == nullptr || response->data == nullptr || response->length == 0) return;
  const TradeAnswerHooks& h = GetTradeAnswerHooks();
  RspInfo info;
  if (h.parseDerurirData)
    h.parseDerurirData(*response, info);
  else
    NoteMissingNeighbour("trading protocol parser (DerurirInterface::ParseDerurirData)");
  if (h.pacedWindowExists && h.pacedWindowExists()) {
    if (h.dealWithResponse) h.dealWithResponse(info);
  }
  auto it = entries_.find(info.funcNo);
  if (it == entries_.end()) return;
  // The delegate runs a snapshot of its list: subscriptions changed by a callback take effect safely.
  it->second.invoke(info);
}

int TradeAnswerRegistry::PushRequestMsg(int tag, RequestBase* request) {
  std::unique_ptr<RequestBase> owned(request);
  const TradeAnswerHooks& h = GetTradeAnswerHooks();
  if (!h.pacedWindowExists || !h.pacedWindowExists() || !h.pushMessageQueue) {
    if (!h.pacedWindowExists) NoteMissingNeighbour("paced query window (CMessageControlWnd)");
    return 0;
  }
  if (owned) {
    TradeLogF(L"PushRequestMsg msgid: %s, requestid : %d", GbkToWString(owned->msgId.c_str()).c_str(),
              owned->requestId);
  }
  bool online = false;
  if (h.anyUserOnLine)
    online = h.anyUserOnLine();
  else if (TradeModule* module = TradeModule::Existing())
    online = module->IsUserOnLine(nullptr) != 0;
  if (!online) {
    owned.reset();
    CTradeLog::GetInstance()->TradeLog(L"PushRequestMsg error , offline");
    return 0;
  }
  return h.pushMessageQueue(tag, owned.release());
}

void TradeAnswerRegistry::ClearSendingTradeMessage() {
  const TradeAnswerHooks& h = GetTradeAnswerHooks();
  if (!h.pacedWindowExists || !h.pacedWindowExists()) return;
  if (h.clearMessageQueue) h.clearMessageQueue();
}
