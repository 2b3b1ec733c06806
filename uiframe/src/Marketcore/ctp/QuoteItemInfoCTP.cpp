#include "Marketcore/QuoteItemInfoCTP.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Marketcore/CtpTradeInterface.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/dict/ValueFormat.h"

namespace {

bool NearZero(double v) { return v > -0.00001 && v < 0.00001; }
bool NoValue(double v) { return v == kInvalidValue; }

// The quote record carries no room yet for these; their columns take the absent-record path.
void NoteAbsentRecords() {
  NoteMissingNeighbourOnce(L"QuoteItemInfoCTP",
                           "quote-record extension, stock extras, stock-option contract, industry and after-hours "
                           "records and the combination-quote-valid flag");
}

struct Cell {
  const StockInfo& s;
  const StockSnapshot* q;
  int d;

  CString Price(double v, int n, bool dash) const {
    CString t;
    TradeFormatValue(v, t, dash, n);
    return t;
  }
  CString price(double v) const { return Price(v, d, true); }
  CString price0(double v) const { return Price(v, d, false); }
  static CString units(double v) {
    CString t;
    GetKXZSString(v, t);
    return t;
  }
  static CString amount(double v) {
    CString t;
    FormatDealAmoutValue(v, t);
    return t;
  }
  static CString pct(double v) {
    CString t;
    t.Format(L"%.2f%%", v);
    return t;
  }
  static CString signedPct(double v, double s) {
    CString t;
    if (s >= 0)
      t.Format(L"%.2f%%", v);
    else
      t.Format(L"-%.2f%%", std::fabs(v));
    return t;
  }
  bool combination() const { return s.kind == 1; }
  bool noTrade() const { return NearZero(q->last) && IsStockAndFundsVariety(s.market, s.variety, s.subType); }
  bool hundreds() const { return IsVolume100Market(s.market); }
};

CString Dash() { return L"--"; }

std::string StoredName(const StockInfo& s) { return std::string(s.name, strnlen(s.name, sizeof(s.name))); }

// "SP a&b": leg 1 between the blank and '&', leg 2 after it.
std::string CombinationName(const StockInfo& s) {
  const std::string stored = StoredName(s);
  const std::string code(s.code, strnlen(s.code, sizeof(s.code)));
  const size_t blank = code.find(' ');
  const size_t amp = code.find('&');
  if (blank == std::string::npos || amp == std::string::npos || blank == 0 || amp == 0 || amp < blank)
    return stored;
  QuoteCenter* center = QuoteCenter::GetInstance();
  const StockInfo* leg1 = center->GetStock(MarketCode(s.market, code.substr(blank + 1, amp - blank - 1)));
  const StockInfo* leg2 = center->GetStock(MarketCode(s.market, code.substr(amp + 1)));
  if (!leg1 || !leg2) return stored;
  std::string n1 = StoredName(*leg1), n2 = StoredName(*leg2);
  auto lastNonDigit = [](const std::string& t) {
    for (size_t i = t.size(); i > 0; --i)
      if (t[i - 1] < '0' || t[i - 1] > '9') return static_cast<long>(i - 1);
    return -1L;
  };
  if (leg1->variety == leg2->variety)
    n2 = n2.substr(static_cast<size_t>(lastNonDigit(n2) + 1));
  else
    n1 = n1.substr(0, static_cast<size_t>(lastNonDigit(n1) + 1));
  if (n1.empty() || n2.empty()) return stored;
  return n1 + "&" + n2;
}

CString NameRule(StockInfo& s) {
  const char* amp = static_cast<const char*>(memchr(s.code, '&', strnlen(s.code, sizeof(s.code))));
  if (amp && amp > s.code) return GbkStringToCString(CombinationName(s));
  if (s.name[0]) return GbkStringToCString(StoredName(s));
  const std::string found =
      CtpTradeInterface::GetInstance()->GetCodeNameByCode(std::string(s.code, strnlen(s.code, sizeof(s.code))));
  // Kept in the record so later calls take the stored name.
  const size_t n = std::min(found.size(), sizeof(s.name) - 1);
  std::memcpy(s.name, found.data(), n);
  s.name[n] = 0;
  return GbkStringToCString(found);
}

int Quarter(int date) {
  const int m = date % 10000;
  if (m >= 331 && m <= 629) return 1;
  if (m >= 630 && m <= 929) return 2;
  if (m >= 930 && m <= 1230) return 3;
  return 4;
}

}  // namespace

QuoteItemInfoCTP::QuoteItemInfoCTP() {
  for (int i = 0; i < QuoteColumns::kColumnCount; ++i)
    columns_[static_cast<StockItemType>(i)] = QuoteColumns::ToColItem(QuoteColumns::Table()[i]);
}

QuoteItemInfoCTP& QuoteItemInfoCTP::GetInstance() {
  static QuoteItemInfoCTP* instance = new QuoteItemInfoCTP();  // lives until process exit
  return *instance;
}

TRADE_LIST_COL_ITEM QuoteItemInfoCTP::GetItemListHeader(StockItemType type) { return columns_[type]; }

QUOTE_LIST_INFO QuoteItemInfoCTP::GetItemListHeaderInfo(StockItemType type) {
  return QuoteColumns::GetQuoteListInfo(type);
}

CString QuoteItemInfoCTP::GetSeasonText(int reportDate) {
  CString t;
  t.Format(L"(Q%d)", Quarter(reportDate));
  return t;
}

CString QuoteItemInfoCTP::GetInstrumentName(std::string instrumentId) {
  const MarketCode code = CtpTradeInterface::GetInstance()->GetMarketCodeFromInstrumentID(instrumentId);
  StockInfo* s = code.code.empty() ? nullptr : QuoteCenter::GetInstance()->GetStock(code);
  return s ? GetItemColumn(s, static_cast<StockItemType>(1)) : CString();
}

CString QuoteItemInfoCTP::GetItemColumn(StockInfo* instrument, StockItemType type) {
  CString text;
  if (!instrument) return text;
  StockInfo& s = *instrument;
  const int t = type;
  // Columns that read no snapshot.
  switch (t) {
    case 1: case 47: case 49: return NameRule(s);
    case 2: case 48: case 98: return GbkStringToCString(std::string(s.code, strnlen(s.code, sizeof(s.code))));
    default: break;
  }
  if (t <= 0 || t > 98 || (t >= 81 && t <= 85)) return text;
  NoteAbsentRecords();
  if (!s.snapshot) return Dash();
  const Cell c{s, s.snapshot.get(), s.decimals};
  const StockSnapshot& q = *c.q;
  // Without the combination-quote-valid flag a combination's quote counts as not valid.
  const bool valid = false;
  switch (t) {
    case 3:
      if (NoValue(q.last)) return Dash();
      if (c.combination()) return valid ? c.price0(q.last) : Dash();
      return c.price(q.last);
    case 4:
      if (c.combination() && !valid) return Dash();
      if (q.change != 0) return c.price0(q.change);
      return NearZero(q.last) ? Dash() : CString(L"0");
    case 5: case 6: case 7:
      return Dash();  // the extension record is absent
    case 8:
      if ((c.combination() && !valid) || (!c.combination() && NearZero(q.last))) return Dash();
      if (NoValue(q.changePercent)) return Dash();
      return Cell::signedPct(q.changePercent, q.change);
    case 9: case 10: {
      const double p = t == 9 ? q.bidPrice[0] : q.askPrice[0];
      const int v = t == 9 ? q.bidVolume[0] : q.askVolume[0];
      if (c.combination()) return NoValue(p) || v == 0 ? Dash() : c.price0(p);
      return c.price(p);
    }
    case 11: case 12: case 70: case 71: {
      const int v = (t == 11 || t == 70) ? q.bidVolume[0] : q.askVolume[0];
      if (c.hundreds()) {
        if (c.noTrade()) return Dash();
        text.Format(L"%d", v / 100);
      } else {
        text.Format(L"%d", v);
      }
      return text;
    }
    case 13:
      if (c.combination()) return Dash();
      if (c.hundreds()) {
        if (q.volume == 0) return c.noTrade() ? Dash() : CString(L"0");
        return Cell::units(static_cast<float>(q.volume) / 100.0f);
      }
      return Cell::units(static_cast<double>(q.volume));
    case 14: case 87: {
      const int v = c.hundreds() ? q.currentVolume / 100 : q.currentVolume;
      if (v == 0) return Dash();
      text.Format(L"%d", v);
      return text;
    }
    case 15: return c.combination() ? Dash() : Cell::units(q.openInterest);
    case 16:
      if (c.combination()) return Dash();
      text.Format(L"%d", q.openInterestChange);
      return text;
    case 17:
      if (s.market == 10 || s.market == 12) return c.price(q.preSettlement);
      if (IsNeipanVariety(s.market)) return c.price(q.preClose);
      if (NoValue(q.preSettlement)) return Dash();
      return c.combination() ? c.price0(q.preSettlement) : c.price(q.preSettlement);
    case 18: case 88:
      if (c.combination()) return Dash();
      if (NearZero(q.amount) && c.noTrade()) return Dash();
      return Cell::units(q.amount);
    case 19:
      if (c.combination()) return valid ? c.price0(q.open) : Dash();
      return c.price(q.open);
    case 20: return c.price(q.high);
    case 21: return c.price(q.low);
    case 22:
      if (c.combination()) return NoValue(q.settlement) ? Dash() : c.price0(q.settlement);
      return c.price(q.settlement);
    case 23:
      if (c.combination()) {
        if (!valid || NoValue(q.changePercent)) return Dash();
      } else if (q.preClose == 0 || q.changePercent == 0) {
        return Dash();
      }
      text.Format(L"%.2f", q.changePercent);
      return text;
    case 24: case 86:
      return Cell::units(c.hundreds() ? static_cast<double>(q.volume / 100) : static_cast<double>(q.volume));
    // Option columns on the absent-record paths.
    case 25: return L"0";
    case 26: case 31: case 32: return c.Price(0, 2, true);
    case 27: return Dash();  // the rise-speed reference price has no place in the snapshot
    case 28: return c.price0(0);
    case 29: return Dash();
    case 30: return c.price0(0);
    case 33: case 34: case 35: case 36: case 37: return L"0";
    case 39: case 40: case 41: return Dash();
    case 38: return c.price(q.preSettlement);
    case 42: return c.price(q.bidPrice[0]);
    case 43: return c.price(q.askPrice[0]);
    case 44: return NearZero(q.last) ? Dash() : c.price(1 / q.last);
    case 45: return c.price(q.preClose);
    case 46: return NearZero(q.amplitude) && c.noTrade() ? Dash() : Cell::pct(q.amplitude);
    case 50: {
      const std::vector<QuoteDealDetail>& ticks = QuoteCenter::GetInstance()->GetCurQuoteDetail(s.Code(), 0);
      if (ticks.empty()) return L"0";
      const QuoteDealDetail& last = ticks.back();  // the tick's open-interest change, or the field before it
      text.Format(L"%lld", static_cast<long long>(s.market == 0 || s.market == 1 ? last.valueA : last.valueB));
      return text;
    }
    case 51: return c.price(q.limitUp);
    case 52: return c.price(q.limitDown);
    case 53: case 54: {
      const int64_t v = t == 53 ? q.outerVolume : q.innerVolume;
      if (v == 0 && c.noTrade()) return Dash();
      return Cell::units(c.hundreds() ? static_cast<double>(v) / 100.0 : static_cast<double>(v));
    }
    case 55: return c.price(q.average);
    case 56: return c.Price(q.volumeRatio, 2, true);
    case 57: return Cell::units(q.settledFunds);
    case 58: return Cell::units(q.fundFlow);
    case 59: return IsGN_VZ(s.market) ? CString() : Dash();  // extension record absent: empty
    case 60: return c.Price(q.speculationDegree, 2, false);
    case 61:
      if (IsNeipanVariety(s.market)) return Dash();  // no financial record
      if (NearZero(q.turnover) && c.noTrade()) return Dash();
      return Cell::pct(q.turnover * 100);
    case 62: case 63: case 64: case 65: case 66: case 67: case 68: case 72: case 73: case 74: case 75:
    case 76: case 93: case 94: case 95: case 96: case 97:
      return Dash();  // financial, industry, stock extras and after-hours records are absent
    case 69:
      if (q.outerVolume == 0 && q.innerVolume == 0) return Dash();
      if (q.outerVolume == 0) return L"1.00";
      text.Format(L"%.2f", static_cast<double>(q.innerVolume) / static_cast<double>(q.outerVolume));
      return text;
    case 77: return Cell::pct(q.change3Day);
    case 78: return Cell::pct(q.change6Day);
    case 79: return Cell::pct(q.turnover3Day);
    case 80: return Cell::pct(q.turnover6Day);
    case 89: case 90: case 92: return Dash();  // the real-time net value has no place in the snapshot
    case 91: return Cell::amount(static_cast<double>(q.fundShares) * 1000);
    default: return text;
  }
}
