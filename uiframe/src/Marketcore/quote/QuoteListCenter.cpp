#include "QuoteListCenter.h"

#include <mutex>
#include <set>

#include "Marketcore/HqModule.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/TradeLog.h"
#include "win/codepage.h"

namespace qlc {

namespace {

QuoteCenter* Center() { return QuoteCenter::IsInstanced() ? QuoteCenter::GetInstance() : nullptr; }

QuoteCenter* CenterOrNote(const char* what) {
  QuoteCenter* c = Center();
  if (!c) NoteMissingNeighbour(what);
  return c;
}

bool HkDelay() { return HqModule::IsInstanced() && HqModule::GetInstance()->IsHkMarketQuoteDelay(); }
bool TocomRealTime() { return HqModule::IsInstanced() && HqModule::GetInstance()->IsHaveTOCOMRealTimeRight(); }

}  // namespace

uint32_t CenterWindow() {
  QuoteCenter* c = CenterOrNote("quote center (QuoteCenter::GetHWnd)");
  return c ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c->GetHWnd())) : 0;
}

bool IsServerLogon(int serverType) {
  QuoteCenter* c = CenterOrNote("quote center (QuoteCenter::IsServerLogon)");
  return c && c->IsServerLogon(static_cast<char>(serverType));
}

uint16_t ZdxVersion(int serverType) {
  QuoteCenter* c = CenterOrNote("quote center (QuoteCenter::GetZdxVersion)");
  return c ? c->GetZdxVersion(static_cast<QUOTE_TRANS_SERVER_TYPE>(serverType)) : 0;
}

// The detailed-log switch belongs to the trade side, which does not offer it yet: the lines stay off.
bool DebugLogOpen() {
  NoteMissingNeighbour("debug log switch (DebugDetails::GetDebugLogOpen)");
  return false;
}

bool IsDeruriRerverVariety(uint16_t market) { return ::IsDeruriRerverVariety(market); }

// Exchanges bound by an agreement need the user's signature first.
bool IsHaveCMEMarketRight(uint8_t market) {
  if (!IsCMEMarket(market)) return true;
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  if (!CallNeighbour(h.isCMEMarketSignedNeeded, "market agreements (IsCMEMarketSignedNeeded)", true)) return true;
  const std::string uid = HqModule::IsInstanced() ? HqModule::GetInstance()->GetPassUserUID() : std::string();
  return CallNeighbour(h.cmeMarketSigned, "market agreements (CMEMarketSigned)", false, uid);
}

uint8_t RequestMarket(uint8_t market) {
  uint16_t m = market;
  if (HkDelay()) m = ConvertHkMarket2DelayMarket(m);
  if (TocomRealTime() && IsTOCOMMarket(m)) m = ConvertTOCOMMarket2RealTimeMarket(m);
  return static_cast<uint8_t>(m);
}

uint8_t AnswerMarket(uint8_t market) {
  return static_cast<uint8_t>(ConvertTOCOMRealTimeMarket2DelayMarket(ConvertHkDelayMarket2Market(market)));
}

uint16_t FavorMarket(uint16_t market) {
  if (TocomRealTime() && IsTOCOMMarket(market)) return ConvertTOCOMMarket2RealTimeMarket(market);
  if (HkDelay()) return ConvertHkMarket2DelayMarket(market);
  return market;
}

void FilterCMEMarketCodeWhenUnsign(std::vector<MarketCode>& codes) {
  std::erase_if(codes, [](const MarketCode& c) {
    return c.market <= 0xFF && IsCMEMarket(static_cast<uint8_t>(c.market)) &&
           !IsHaveCMEMarketRight(static_cast<uint8_t>(c.market));
  });
}

void FilterMarketCode2Hide(std::vector<MarketCode>& codes) {
  if (DERURIR::QuoteVarietyData* v = DERURIR::QuoteVarietyData::GetInstance()) v->FilterMarketCode2Hide(codes);
}

bool StockMarketType(const MarketCode& code, MarketType& out) {
  QuoteCenter* c = CenterOrNote("quote center (QuoteCenter::GetStock)");
  const StockInfo* s = c ? c->GetStock(code) : nullptr;
  if (!s) return false;
  out = MarketType(s->market, s->marketType);
  return true;
}

void UpdateQuoteList(std::vector<MarketCode>& out, SRawStockQtRec* records, int count) {
  if (QuoteCenter* c = CenterOrNote("quote center (QuoteCenter::UpdateQuoteList)"))
    c->UpdateQuoteList(out, records, count);
}

void UpdateQuoteList(std::vector<MarketCode>& out, SRawBlockQtRec* records, int count) {
  if (QuoteCenter* c = CenterOrNote("quote center (QuoteCenter::UpdateQuoteList)"))
    c->UpdateQuoteList(out, records, count);
}

// Our decoder build hands out the same record for both servers.
void UpdateWpQuoteList(int, std::vector<MarketCode>& out, domestic_derurir::CRawMultiQt* records, int count) {
  if (QuoteCenter* c = CenterOrNote("quote center (QuoteCenter::UpdateWpQuoteList)"))
    c->UpdateWpQuoteList(out, records, count);
}

int PostMsgToWndOrContainer(long id, UINT message, WPARAM wParam, LPARAM lParam) {
  QuoteCenter* c = CenterOrNote("quote center (QuoteCenter::PostMsgToWndOrContainer)");
  return c ? c->PostMsgToWndOrContainer(id, static_cast<int>(message), static_cast<unsigned>(wParam),
                                        static_cast<long>(lParam))
           : 0;
}

void PostBroadcastCommand(unsigned command, long param) {
  if (QuoteCenter* c = CenterOrNote("quote center (QuoteCenter::PostBroadcastCommand)"))
    c->PostBroadcastCommand(command, param);
}

void PostHotContractQuoteRecv(const std::vector<MarketCode>& codes) {
  if (QuoteCenter* c = CenterOrNote("quote center (QuoteCenter::PostHotContractQuoteRecv)"))
    c->PostHotContractQuoteRecv(codes);
}

HWND TradeNotifyWindow() {
  NoteMissingNeighbour("trade cooperation notification window (CTradeCoperation)");
  return nullptr;
}

void NoteOnce(const std::string& key, const std::string& line) {
  static std::mutex m;
  static std::set<std::string> noted;
  {
    std::lock_guard lock(m);
    if (!noted.insert(key).second) return;
  }
  const std::wstring text = L"[QuoteList] " + win::MultiByteToWide(line, CP_UTF8);
  CTradeLog::GetInstance()->TradeLog(text.c_str());
}

}  // namespace qlc
