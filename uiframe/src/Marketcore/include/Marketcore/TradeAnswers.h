// Gateway answers on the UI thread: the envelope of one received packet, the callbacks subscribed per
// function number, and the hand-over of queued gateway queries to the paced query window.
//
// Thread affinity: UI thread only; no lock. Answers arrive one at a time through the receive-data window.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "Marketcore/Delegate.h"
#include "Marketcore/RspInfo.h"

#define MARKETCORE_API __attribute__((visibility("default")))

struct TradeUserInfo;

// One received gateway packet, built by the trade module and valid only for the call it is passed to. The
// account record is the module's own (it lives until the account is closed), so it is carried by pointer.
struct tagTradeRequestResponse {
  TradeUserInfo* user = nullptr;
  const char* data = nullptr;  // the packet's JSON text
  uint32_t length = 0;         // bytes of `data`
  int32_t reserved = 0;        // always 0
  uint16_t funcNo = 0;
  int32_t requestId = 0;
};

// A queued gateway query: its message id text and request id, and the paced sender's state of it. The
// trading protocol derives its queries from it; whoever holds the pointer last deletes it.
struct RequestBase {
  virtual ~RequestBase() = default;
  // Builds and sends the query; the base sends nothing.
  virtual int Excute() { return 0; }
  int GetRequestID() const { return requestId; }
  std::string msgId;
  int32_t requestId = 0;
  uint32_t ownerWnd = 0;
  bool isSent = false;
  int32_t retryLeft = 3;
  int32_t tickCount = 0;
};

using TradeAnswerDelegate = vex::delegate<void(const RspInfo&)>;

// What the answer road takes from the trading protocol, the paced query window, the trade module and the
// frame. An empty function stands for "not there yet"; each missing one is logged once.
struct TradeAnswerHooks {
  // DERURIR::DerurirInterface::ParseDerurirData: fills the record from the envelope and the JSON.
  std::function<int(const tagTradeRequestResponse&, RspInfo&)> parseDerurirData;
  // Whether the paced query window (CMessageControlWnd) exists.
  std::function<bool()> pacedWindowExists;
  // CMessageControlWnd::DealWithResponse with a copy of the record.
  std::function<void(RspInfo)> dealWithResponse;
  // Message 1324 (or PushMessageQueue directly): queues the query and takes it over.
  std::function<int(int tag, RequestBase*)> pushMessageQueue;
  // Message 1325 (or OnClearMessageQueue directly).
  std::function<void()> clearMessageQueue;
  // TradeModule::IsUserOnLine with no account named: any account on line.
  std::function<bool()> anyUserOnLine;
  // TradeCom::CheckIsFrameAlreadyReleased; when empty the frame's release flag is read from the
  // environment (1 while the frame stands).
  std::function<int()> frameStanding;
};
MARKETCORE_API TradeAnswerHooks& GetTradeAnswerHooks();

// Nonzero while the frame stands: the environment's frame release flag is 1.
MARKETCORE_API int CheckFrameStanding();

// The callbacks per function number. An entry, once made, stays (also when its list becomes empty).
class MARKETCORE_API TradeAnswerRegistry {
 public:
  // Subscribes `callback` (unregister false) or removes one equal subscription (true). The delegate is
  // consumed either way.
  void RegistDataReceiveCallback(int funcNo, TradeAnswerDelegate callback, bool unregister);
  // Removes the newest subscription equal to `callback`; nothing for an unknown number.
  void UnRegistDataReceiveCallback(int funcNo, TradeAnswerDelegate callback);
  // Handles one received packet: parse, tell the paced query window, run the number's callbacks oldest
  // first. Dropped while the frame is released and for an empty envelope.
  void OnTradeRequestResponse(const tagTradeRequestResponse* response);
  // Queues a query on the paced query window; always takes over `request`. 0 when it was not queued.
  int PushRequestMsg(int tag, RequestBase* request);
  void ClearSendingTradeMessage();

  // Subscriptions of a number (0 when it has no entry) and whether it has an entry at all.
  size_t SubscriptionCount(int funcNo) const;
  bool HasEntry(int funcNo) const { return entries_.count(funcNo) != 0; }

 private:
  std::map<int, TradeAnswerDelegate> entries_;
};
