// What the quote links take from subsystems that come later (quote center, market information, code
// dictionary, trade cooperation, dialogs). Each owner installs its functions when it starts; an empty
// function means the owner is not there yet: the caller logs that once (NoteMissingNeighbour) and takes
// its failure path. Set on the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Marketcore/MarketPeriod.h"
#include "Marketcore/QuoteLink.h"

struct QuoteNeighbourHooks {
  // Quote center.
  std::function<HWND()> quoteCenterWindow;
  std::function<uint32_t()> genReqID;
  std::function<void(const QuoteRecvPacket&)> quoteRecvProc;
  std::function<void(int serverType, uint16_t version)> setZdxVersion;
  std::function<void(int serverType)> resetKLineData;
  std::function<void(int serverType)> refreshCodeRecordWhenQuoteConnected;
  std::function<void()> forceRequestAllSnapShot;
  std::function<void(int serverType)> resetCodeDetail;
  std::function<void(int serverType, bool)> refreshKlineData;
  std::function<void(int serverType)> setTradeDayChange;
  std::function<void(int serverType, bool)> cancelAndReRequest;

  // Market information.
  std::function<std::string()> baseInfoMd5;     // overseas (type 5)
  std::function<std::string()> baseInfoMd5Fut;  // futures (type 8)
  std::function<void(int serverType, const char* data, unsigned long length, const char* md5)> saveMarketUnit;
  std::function<bool(int market, const std::wstring& variety, std::vector<MarketPeriod>& out)> getMarketPeriod;
  std::function<void(int market, const std::wstring& variety, const std::vector<MarketPeriod>&)> updatePeriodInfo;
  std::function<void(uint8_t market)> clearPeriodInfo;
  std::function<void(uint16_t market, unsigned date)> setMarketTradeDate;

  // Code dictionary on link 10: the client registration when the link connects, and its answers 102/188.
  std::function<void(long window, const std::string& token, const std::string& user, const std::string& password)>
      stockDictRegister;
  std::function<void(const QuoteRecvPacket&)> stockDictRecv;

  // Trade cooperation and the frame.
  std::function<void(int command, int value)> sendMsgToShell;
  std::function<std::string()> version;       // CTradeCoperation::GetVersion
  std::function<std::string()> tradeVersion;  // CTradeCoperation::GetTradeVersion
  std::function<bool()> hasTradeSession;      // TradeModule::User(nullptr) != null
  std::function<HWND()> quickTradeWindow;  // null unless it is a visible window
  std::function<HWND()> firmTradeWindow;
  std::function<bool()> isTradeStyle;
  std::function<void(int market)> showLevel2Expired;    // "Level2.Expire.Tip.Dialog"
  std::function<int(const std::wstring& text, const std::wstring& caption)> messageBox;
  std::function<bool(int windowId)> showNoticeWindow;  // DuiLib windows 35 and 68
  std::function<bool(int market)> isLevel2AdMarket;
  std::function<bool()> isCMEMarketSignedNeeded;
  std::function<bool(const std::string& uid)> cmeMarketSigned;
  std::function<void(HWND window, bool level2, bool gray)> requestMineServerUpdate;  // NewMineServerUpdateMgr
  std::function<std::string()> httpServerKind6;  // CTradeServerManager::GetCurrentHttpServer(6)
  std::function<std::string()> tradePath;        // DERURIR::GetTradePath, narrow UTF-8
  // Machine facts for the terminal text (screen size, system code).
  std::function<int()> screenWidth;
  std::function<int()> screenHeight;
  std::function<int()> osCode;
};

QuoteNeighbourHooks& GetQuoteNeighbourHooks();

// Writes "[HqModule] <what> is not available" to the trade log the first time `what` is missing.
void NoteMissingNeighbour(const char* what);
// Writes one trade-log line per (server type, packet type) whose answers did not fit their sizes.
void NoteDroppedAnswer(int serverType, int packetType);
// Forgets what was noted (tests).
void ResetMissingNeighbourNotes();

// Calls hook `f` with `args`, or notes `what` as missing and returns `fallback`.
template <class R, class F, class... A>
R CallNeighbour(const F& f, const char* what, R fallback, A&&... args) {
  if (!f) {
    NoteMissingNeighbour(what);
    return fallback;
  }
  return f(std::forward<A>(args)...);
}
template <class F, class... A>
void CallNeighbourVoid(const F& f, const char* what, A&&... args) {
  if (!f) {
    NoteMissingNeighbour(what);
    return;
  }
  f(std::forward<A>(args)...);
}
