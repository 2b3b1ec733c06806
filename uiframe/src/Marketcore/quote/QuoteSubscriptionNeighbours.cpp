#include "Marketcore/QuoteSubscriptionNeighbours.h"

#include <set>
#include <string>
#include <utility>

#include "Marketcore/CMEProtocol.h"
#include "Marketcore/HqModule.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/TradeLog.h"

QuoteSubscriptionNeighbours& GetQuoteSubscriptionNeighbours() {
  static QuoteSubscriptionNeighbours hooks;
  return hooks;
}

void NotifyKLineQuote(const CodePeriod& key, int kind, long lParam) {
  // Called once per pushed record: a missing registry is noted without building its note each time.
  const auto& notify = GetQuoteSubscriptionNeighbours().klineQuoteReceived;
  if (notify) {
    notify(key, kind, lParam);
    return;
  }
  static bool noted = false;
  if (!std::exchange(noted, true)) NoteMissingNeighbour("K-line registry (QuoteCenterKline::OnQuoteReceived)");
}

bool DebugLogOpen() {
  return CallNeighbour(GetQuoteSubscriptionNeighbours().debugLogOpen, "debug log switch (DebugDetails)", false);
}

void NoteUndecodableAnswer(int serverType, int packetType) {
  static std::set<std::pair<int, int>> noted;
  if (!noted.insert({serverType, packetType}).second) return;
  TradeLogF(L"[QuoteCenter] answer %d of link %d dropped: its packed records did not decode", packetType, serverType);
}

bool IsCMEMarketSignedNeeded() {
  return CallNeighbour(GetQuoteNeighbourHooks().isCMEMarketSignedNeeded,
                       "agreement markets (IsCMEMarketSignedNeeded)", false);
}

bool IsCMEMarketSignedUser() {
  static std::set<std::string> signedUsers;
  if (!HqModule::IsInstanced()) return false;
  const std::string uid = HqModule::GetInstance()->GetPassUserUID();
  if (uid.empty()) return false;
  if (signedUsers.count(uid)) return true;
  if (CallNeighbour(GetQuoteNeighbourHooks().cmeMarketSigned, "preferences (CPreferSetting::GetCMEMarketSignInfo)",
                    false, uid)) {
    signedUsers.insert(uid);
    return true;
  }
  if (CallNeighbour(GetQuoteSubscriptionNeighbours().isCurrentGuestUser, "passport user (PassUserMgr)", false))
    return false;
  if (CCMEProtocol::GetInstance()->IsSignedUser(uid)) {
    signedUsers.insert(uid);
    return true;
  }
  return false;
}

bool IsHaveCMEMarketRight(uint8_t market) {
  if (market >= 101 && market <= 103 && IsCMEMarketSignedNeeded()) return IsCMEMarketSignedUser();
  return true;
}

bool IsUseTOCOMMarketRealTimeQuote() {
  if (!HqModule::IsInstanced()) return false;
  const HqModule* hq = HqModule::GetInstance();
  return hq->IsHaveTOCOMRealTimeRight() && !hq->IsKickoutTOCOMRealTimeRight();
}

bool IsUseHkMarketDelayQuote() {
  if (CallNeighbour(GetQuoteSubscriptionNeighbours().isCurrentGuestUser, "passport user (PassUserMgr)", false))
    return true;
  return HqModule::IsInstanced() && HqModule::GetInstance()->IsHkMarketQuoteDelay();
}
