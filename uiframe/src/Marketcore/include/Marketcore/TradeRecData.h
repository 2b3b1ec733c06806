// The trade side's hidden receive-data window: message 1124 from every producer of trade notices (the
// trade module, the quote links, the dictionary, the login dialogs) fanned out on the UI thread, and the
// periodic timers 100-116 of the trade side.
//
// Thread affinity: UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "win/types.h"
#include "win/window.h"

#define MARKETCORE_API __attribute__((visibility("default")))

struct tagTradeMsgPushInfo;
struct TradeUserInfo;

// Reactions owned by the frame, the dialog libraries and later parts of the trade side. An empty function
// is a neighbour not there yet: logged once, the reaction skipped.
struct TradeFrameHooks {
  // The dialog base's broadcast to the page elements: sent when `send`, else posted.
  std::function<int(unsigned command, LPARAM argument, bool send)> broadcast;
  std::function<void(const tagTradeMsgPushInfo&)> pushMsg;         // kind 1
  std::function<void(const tagTradeMsgPushInfo&)> pushOfflineMsg;  // kinds 3, 4, 13, 14, 15
  std::function<void(const tagTradeMsgPushInfo&)> updateCloudOrderList;  // kind 12
  std::function<void(TradeUserInfo*)> onLogonUser;                  // session services
  std::function<void(TradeUserInfo*)> logoffUser;                   // the frame's reaction to code 12
  // Replaces the investor trading rights' request (InvestorTradeRight::RequestTradeRight) when set.
  std::function<void(const std::string& account)> requestTradeRight;
  std::function<void(int code)> passwordDialog;                     // dialog 115 (codes 20 and 22)
  // Free bytes for the user on the current directory's drive; false when they cannot be read.
  std::function<bool(uint64_t&)> freeDiskBytes;
};
MARKETCORE_API TradeFrameHooks& GetTradeFrameHooks();

// Broadcast to the page elements through the hook; 0 without one.
MARKETCORE_API int TradeBroadcast(unsigned command, LPARAM argument, bool send);

class MARKETCORE_API TradeRecDataWindow : public CMessageTarget {
 public:
  TradeRecDataWindow();
  ~TradeRecDataWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The process-wide step of the financial-data sequence (timer 106).
  static int FinancialStep();

 private:
  LRESULT OnShellNotice(int command, LPARAM value);
  void OnTimer(UINT_PTR id);
  void OnQuoteLogon(int kind);
  void OnAccountLogon(TradeUserInfo* user, bool changed);
  void OnAccountLogoff(TradeUserInfo* user);
  void OnNotice(const tagTradeMsgPushInfo* notice);
  void OnLogonNotice(const tagTradeMsgPushInfo* notice);
  void CheckDiskSpace();
  void CheckFrame();
  uint32_t lastTenMinuteCheck_ = 0;
};
