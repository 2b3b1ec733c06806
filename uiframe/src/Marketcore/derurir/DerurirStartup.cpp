// Where the trading protocol meets the rest of Marketcore at start-up: the paced query window, the answer
// road's parser, the quote center's quotes and requests, and the releases at the end.
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "Marketcore/derurir/PacedSender.h"

namespace DERURIR {

void InstallDerurirStartup() {
  TradeStartupHooks& t = GetTradeStartupHooks();
  if (!t.createPacedQueryWindow)
    t.createPacedQueryWindow = [] {
      CMessageControlWnd::InstallPacedSender();
      DerurirInterface::InstallAnswerHook();
      return true;
    };
  t.releaseOthers.push_back([] {
    CMessageControlWnd::UninstallPacedSender();
    DerurirInterface::ReleaseInstance();
    FutProductInfo::ReleaseInstance();
    CDerurirContract::ReleaseInstance();
  });
  DerurirHooks& h = GetDerurirHooks();
  if (!h.pushRequestMsg)
    h.pushRequestMsg = [](int owner, RequestBase* record) {
      if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing()) return trade->PushRequestMsg(owner, record);
      delete record;
      return 0;
    };
  if (!h.quote)
    h.quote = [](const MarketCode& code, QuoteData& out) {
      if (!QuoteCenter::IsInstanced() || code.code.empty()) return false;
      StockInfo* s = QuoteCenter::GetInstance()->GetStock(code);
      if (s == nullptr || !s->snapshot) return false;
      const StockSnapshot& q = *s->snapshot;
      out = QuoteData{};
      out.market = s->market;
      const std::wstring wide = GbkToWString(code.code.c_str());
      wcsncpy(out.code, wide.c_str(), 31);
      out.lastPrice = q.last;
      out.bidPrice = q.bidPrice[0];
      out.askPrice = q.askPrice[0];
      out.limitUp = q.limitUp;
      out.limitDown = q.limitDown;
      out.preSettlement = q.preSettlement;
      out.decimals = s->decimals;
      return true;
    };
  if (!h.stockDecimals)
    h.stockDecimals = [](const MarketCode& code, int& decimals) {
      if (!QuoteCenter::IsInstanced() || code.code.empty()) return false;
      StockInfo* s = QuoteCenter::GetInstance()->GetStock(code);
      if (s == nullptr) return false;
      decimals = s->decimals;
      return true;
    };
  if (!h.stockMarket)
    h.stockMarket = [](const MarketCode& code) -> int {
      if (!QuoteCenter::IsInstanced() || code.code.empty()) return -1;
      StockInfo* s = QuoteCenter::GetInstance()->GetStock(code);
      return s == nullptr ? -1 : s->market;
    };
  if (!h.serverTime)
    h.serverTime = [] { return QuoteCenter::IsInstanced() ? QuoteCenter::GetInstance()->GetServerTime() : 0; };
  if (!h.requestQuote8110)
    h.requestQuote8110 = [](long tag, char kind, const std::vector<MarketCode>& codes, int flag) -> unsigned {
      return QuoteCenter::IsInstanced() ? QuoteCenter::GetInstance()->RequestQuote8110_Favor(tag, kind, codes, flag) : 0;
    };
  if (!h.requestQuote720)
    h.requestQuote720 = [](long tag, char kind, const std::vector<MarketCode>& codes) -> unsigned {
      return QuoteCenter::IsInstanced()
                 ? QuoteCenter::GetInstance()->RequestQuote720(tag, static_cast<uint8_t>(kind), codes)
                 : 0;
    };
}

}  // namespace DERURIR
