// The CTP quote store: every depth record counts a quote version (the request window's refresh timer
// watches it) and is kept per instrument; writing it into the quote center's snapshots needs the
// instrument catalogue's quote-record index, which is not built yet.
#include "Marketcore/CtpTradeInterface.h"
#include "Marketcore/MarketRules.h"

namespace {
constexpr double kNoValue = 1.7976931348623157e308;
}

void CtpTradeInterface::SetQuoteData(const CThostFtdcDepthMarketDataField& record) {
  NoteMissingNeighbourOnce(L"CtpTradeInterface", "quote-record index of the instrument catalogue (snapshots)");
  {
    std::lock_guard g(quoteMutex_);
    quotes_[CtpFieldText(record.InstrumentID)] = record;
  }
  ++quoteVersion_;
}

bool CtpTradeInterface::GetQuoteData(std::string instrumentId, CThostFtdcDepthMarketDataField& out) {
  std::lock_guard g(quoteMutex_);
  const auto it = quotes_.find(instrumentId);
  if (it == quotes_.end()) return false;
  out = it->second;
  if (out.BidPrice1 >= kNoValue) out.BidPrice1 = 0;
  if (out.AskPrice1 >= kNoValue) out.AskPrice1 = 0;
  return true;
}

double CtpTradeInterface::GetLastPrice(std::string instrumentId) {
  // The snapshot of the quote center is where the price lives; without the catalogue's market table the
  // kept record serves, with the rule of the snapshot (no trade today: 0).
  CThostFtdcDepthMarketDataField d;
  if (!GetQuoteData(std::move(instrumentId), d)) return 0;
  return d.LastPrice < kNoValue && d.Volume > 0 ? d.LastPrice : 0;
}
