// FormatQuoteFieldValue: one rule per field id over the record's blocks.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/dict/ValueFormat.h"
#include "QuoteFieldDef.h"
#include "QuoteFieldMath.h"

using quotefields::IsZero;

namespace {

CString Gbk(const char* text, size_t size) { return GbkStringToCString(std::string(text, strnlen(text, size))); }

CString Dictionary(uint16_t market, const std::string& code, bool* found = nullptr) {
  const StockInfo* s = QuoteCenter::GetInstance()->GetStock(MarketCode(market, code));
  if (found) *found = s != nullptr;
  return s ? Gbk(s->name, sizeof s->name) : CString();
}

// Received totals may be anything; the difference wraps instead of overflowing.
int64_t Difference(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

// One formatting pass: the record, its blocks and the shared conventions of the field rules.
class Cell {
 public:
  Cell(StockInfo& info, const QuoteFieldBlocks& b) : info_(info), b_(b), q_(*b.snapshot) {}

  CString Format(int id);

 private:
  CString P(double x) { return T(x, info_.decimals, true); }
  CString Z(double x) { return T(x, info_.decimals, false); }
  static CString T(double x, int decimals, bool dash) {
    CString t;
    TradeFormatValue(x, t, dash, decimals);
    return t;
  }
  static CString U(double x) {
    CString t;
    GetKXZSString(x, t);
    return t;
  }
  static CString A(double x) {
    CString t;
    FormatDealAmoutValue(x, t);
    return t;
  }
  // A value that rounds to zero shows no sign ("0.00%", never "-0.00%").
  static CString Unsigned0(const CString& text) {
    if (text.IsEmpty() || text[0] != L'-') return text;
    for (int i = 1; i < text.GetLength(); ++i)
      if (text[i] != L'0' && text[i] != L'.' && text[i] != L'%') return text;
    return text.Mid(1);
  }
  static CString F(const wchar_t* format, double x) {
    CString t;
    t.Format(format, x);
    return t;
  }
  static CString I(int64_t v) {
    CString t;
    t.Format(L"%lld", static_cast<long long>(v));
    return t;
  }
  bool H() const { return IsVolume100Market(info_.market); }
  bool S() const { return IsZero(q_.last) && IsStockAndFundsVariety(info_.market, info_.kind, info_.subType); }
  // The derivatives extension when the option rule takes it.
  const QuoteDerivativesExt* OptionExt() const {
    return IsDerurirOptionMarket(info_.market) ? b_.derivatives : nullptr;
  }

  CString Name();
  CString Code() { return Gbk(info_.code, sizeof info_.code); }
  CString Volume1(int32_t v) { return H() ? (S() ? CString(L"--") : I(v / 100)) : I(v); }
  CString Rise(double QuoteDerivativesExt::*member);
  CString Greek(double QuoteDerivativesExt::*ext, float QuoteOptionCalc::*calc);
  CString UnderlyingName();
  CString Expiry();
  CString PositionChange();
  CString Turnover();
  CString MarketValue(double capital);
  CString Pe(float pe, bool quarterMark);
  CString OuterInner(int64_t v) { return v == 0 && S() ? CString(L"--") : U(static_cast<double>(H() ? v / 100 : v)); }

  StockInfo& info_;
  const QuoteFieldBlocks& b_;
  const StockSnapshot& q_;
};

CString Cell::Name() {
  if (info_.name[0]) return Gbk(info_.name, sizeof info_.name);
  const StockInfo* s = QuoteCenter::GetInstance()->GetStock(info_.Code());
  if (!s || !s->name[0]) return {};
  // Kept in the row's record, so the next call skips the dictionary.
  if (s != &info_) std::memcpy(info_.name, s->name, sizeof info_.name);
  return Gbk(info_.name, sizeof info_.name);
}

CString Cell::Rise(double QuoteDerivativesExt::*member) {
  if (!IsGN_VZ(info_.market) || (IsZero(q_.last) && IsZero(q_.preSettlement)) || !b_.derivatives) return L"--";
  const double v = b_.derivatives->*member;
  return Unsigned0(v < 0 ? F(L"-%.2f%%", -v) : F(L"%.2f%%", v));
}

CString Cell::Greek(double QuoteDerivativesExt::*ext, float QuoteOptionCalc::*calc) {
  if (const QuoteDerivativesExt* d = OptionExt()) return T(d->*ext, 4, false);
  if (b_.optionCalc) return P(b_.optionCalc->*calc);
  return L"0";
}

CString Cell::UnderlyingName() {
  if (const QuoteDerivativesExt* d = OptionExt()) {
    if (info_.market == 221) return Utf8ToCString(d->underlyingNameUtf8.c_str());
    bool found = false;
    const CString name = Dictionary(d->underlyingMarket, d->underlyingCode, &found);
    return found ? name : CString(L"--");
  }
  if (!b_.optionContract) return L"--";
  return Dictionary(b_.optionContract->underlyingMarket, b_.optionContract->underlyingCode);
}

CString Cell::Expiry() {
  int date = 0;
  if (const QuoteDerivativesExt* d = OptionExt())
    date = d->expiry;
  else if (b_.optionContract)
    date = b_.optionContract->expiry;
  else
    return L"--";
  CString t;
  t.Format(L"%d-%02d-%02d", date / 10000, date % 10000 / 100, date % 100);
  return t;
}

CString Cell::PositionChange() {
  const std::vector<QuoteDealDetail>& ticks = QuoteCenter::GetInstance()->GetCurQuoteDetail(info_.Code(), 0);
  if (ticks.empty()) return L"0";
  const QuoteDealDetail& last = ticks.back();
  // Signed: a falling open interest shows as a negative number.
  return I(info_.market == 0 || info_.market == 1 ? last.valueA : last.valueB);
}

CString Cell::Turnover() {
  if (IsNeipanVariety(info_.market)) {
    if (q_.volume == 0 || S() || !b_.finance || b_.finance->floatShares == 0) return L"--";
    return F(L"%.2f%%", static_cast<double>(q_.volume) / static_cast<double>(b_.finance->floatShares) * 100);
  }
  if (IsZero(q_.turnover) && S()) return L"--";
  return F(L"%.2f%%", q_.turnover * 100);
}

CString Cell::MarketValue(double capital) {
  if (!b_.finance) return L"--";
  if (!IsZero(q_.last)) return A(capital * q_.last);
  if (!IsZero(q_.preClose)) return A(capital * q_.preClose);
  if (S()) return L"--";
  return A(q_.preClose * capital);
}

CString Cell::Pe(float pe, bool quarterMark) {
  if (!b_.finance || pe == 0) return L"--";
  CString t = F(L"%.2f", pe);
  if (quarterMark) {
    static const wchar_t* const kMarks[] = {L"①", L"②", L"③", L"④"};
    t += kMarks[quotefields::QuarterOf(b_.finance->reportDate) - 1];
  }
  return t;
}

CString Cell::Format(int id) {
  using E = QuoteDerivativesExt;
  switch (id) {
    case 1: case 47: case 49: return Name();
    case 2: case 48: return Code();
    case 3: return P(q_.last);
    case 4:
      if (!IsZero(q_.change)) return Unsigned0(Z(q_.change));
      return IsZero(q_.last) ? L"--" : L"0";
    case 5: return Rise(&E::rise5Day);
    case 6: return Rise(&E::rise20Day);
    case 7: return Rise(&E::riseYear);
    case 8:
      if (IsZero(q_.last)) return L"--";
      return Unsigned0(q_.change < 0 ? F(L"-%.2f%%", std::fabs(q_.changePercent)) : F(L"%.2f%%", q_.changePercent));
    case 9: case 42: return P(q_.bidPrice[0]);
    case 10: case 43: return P(q_.askPrice[0]);
    case 11: case 70: return Volume1(q_.bidVolume[0]);
    case 12: case 71: return Volume1(q_.askVolume[0]);
    case 13:
      if (!H()) return U(static_cast<double>(q_.volume));
      if (q_.volume == 0) return S() ? L"--" : L"0";
      return U(static_cast<float>(q_.volume) / 100.0f);
    case 14: case 87: {
      const int32_t v = H() ? q_.currentVolume / 100 : q_.currentVolume;
      return v == 0 ? CString(L"--") : I(v);
    }
    case 15: return U(q_.openInterest);
    case 16: return I(q_.openInterestChange);
    case 17:
      if (info_.market == 10 || info_.market == 12) return P(q_.preSettlement);
      return IsNeipanVariety(info_.market) ? P(q_.preClose) : P(q_.preSettlement);
    case 18: case 88: return IsZero(q_.amount) && S() ? CString(L"--") : U(q_.amount);
    case 19: return P(q_.open);
    case 20: return P(q_.high);
    case 21: return P(q_.low);
    case 22: return IsZero(q_.settlement) ? CString(L"--") : P(q_.settlement);
    case 23:
      if (q_.preClose == 0.0 || q_.changePercent == 0.0) return L"--";
      return Unsigned0(F(L"%.2f", q_.changePercent));
    case 24: case 86: return U(static_cast<double>(H() ? q_.volume / 100 : q_.volume));
    case 25:
      if (const E* d = OptionExt()) return T(d->impliedVolatility * 100, 2, true);
      if (b_.optionCalc) return T(b_.optionCalc->impliedVolatility * 100.0, 2, true);
      return L"0";
    case 26: return T(OptionExt() ? OptionExt()->premiumRate : quotefields::PremiumRate(b_), 2, true);
    case 27: {
      const float r = b_.speedReference;
      if (IsZero(r)) return L"--";
      return T((q_.last - r) / r * 100, info_.decimals, false);
    }
    case 28:
      return T(OptionExt() ? OptionExt()->intrinsicValue : std::max(quotefields::IntrinsicValue(b_), 0.0),
               info_.decimals, false);
    case 29:
      if (const E* d = OptionExt()) return P(d->theoreticalPrice);
      if (b_.optionCalc) return P(b_.optionCalc->theoreticalPrice);
      return L"--";
    case 30: return T(OptionExt() ? OptionExt()->timeValue : quotefields::TimeValue(b_), info_.decimals, false);
    case 31: return T(OptionExt() ? OptionExt()->leverage : quotefields::Leverage(b_), 2, true);
    case 32: return T(OptionExt() ? OptionExt()->realLeverage : quotefields::RealLeverage(b_), 2, true);
    case 33: return Greek(&E::delta, &QuoteOptionCalc::delta);
    case 34: return Greek(&E::gamma, &QuoteOptionCalc::gamma);
    case 35: return Greek(&E::vega, &QuoteOptionCalc::vega);
    case 36: return Greek(&E::theta, &QuoteOptionCalc::theta);
    case 37: return Greek(&E::rho, &QuoteOptionCalc::rho);
    case 38: return P(q_.preSettlement);
    case 39: return UnderlyingName();
    case 40:
      if (const E* d = OptionExt()) return P(d->strike);
      if (b_.optionContract) return P(b_.optionContract->strike);
      return L"--";
    case 41: return Expiry();
    case 44: return IsZero(q_.last) ? CString(L"--") : P(1 / q_.last);
    case 45: return P(q_.preClose);
    case 46: return IsZero(q_.amplitude) && S() ? CString(L"--") : F(L"%.2f%%", q_.amplitude);
    case 50: return PositionChange();
    case 51: return P(q_.limitUp);
    case 52: return P(q_.limitDown);
    case 53: return OuterInner(q_.outerVolume);
    case 54: return OuterInner(q_.innerVolume);
    case 55: return P(q_.average);
    case 56: return T(q_.volumeRatio, 2, true);
    // Zero capital figures mean none were received: a contract with open interest always has funds in it.
    case 57: return IsZero(q_.settledFunds) ? CString(L"--") : U(q_.settledFunds);
    case 58: return IsZero(q_.settledFunds) && IsZero(q_.fundFlow) ? CString(L"--") : U(q_.fundFlow);
    case 59:
      if (!IsGN_VZ(info_.market)) return L"--";
      if (!b_.derivatives) return L"--";
      return b_.derivatives->marginPerLot > 0 ? T(b_.derivatives->marginPerLot, 0, true) : CString(L"--");
    case 60: return IsZero(q_.speculationDegree) ? CString(L"--") : T(q_.speculationDegree, 2, false);
    case 61: return Turnover();
    case 62: return Pe(quotefields::StaticPe(b_), false);
    case 63: return Pe(quotefields::DynamicPe(b_), true);
    case 64: return Pe(quotefields::DynamicPe(b_), false);
    case 65: return Pe(quotefields::TtmPe(b_), false);
    case 66:
      if (!b_.industry || !b_.industry[0]) return L"--";
      return Gbk(b_.industry, b_.industrySize);
    case 67: {
      if (!b_.optionCalc) return L"--";
      const int64_t buy = b_.optionCalc->buyTotal, sell = b_.optionCalc->sellTotal;
      const uint64_t sum = static_cast<uint64_t>(buy) + static_cast<uint64_t>(sell);
      if (sum == 0) return L"--";
      return F(L"%.2f%%", static_cast<float>(Difference(buy, sell)) / static_cast<float>(sum) * 100.0f);
    }
    case 68: {
      if (!b_.optionCalc) return L"--";
      const int64_t d = Difference(b_.optionCalc->buyTotal, b_.optionCalc->sellTotal);
      if (d == 0 && S()) return L"--";
      return T(static_cast<double>(d) / 100, 0, false);
    }
    case 69:
      if (q_.outerVolume == 0 && q_.innerVolume == 0) return L"--";
      if (q_.outerVolume == 0) return L"1.00";
      return F(L"%.2f", static_cast<double>(q_.innerVolume) / static_cast<double>(q_.outerVolume));
    case 72:
      if (!b_.finance || IsZero(b_.finance->netAssetsPerShare)) return L"--";
      return T(q_.last / b_.finance->netAssetsPerShare, 2, true);
    case 73: return b_.finance ? A(b_.finance->totalShares) : CString(L"--");
    case 74: return MarketValue(b_.finance ? b_.finance->totalShares : 0);
    case 75: return b_.finance ? A(static_cast<double>(b_.finance->floatShares)) : CString(L"--");
    case 76: return MarketValue(b_.finance ? static_cast<double>(b_.finance->floatShares) : 0);
    case 77: return F(L"%.2f%%", q_.change3Day);
    case 78: return F(L"%.2f%%", q_.change6Day);
    case 79: return F(L"%.2f%%", q_.turnover3Day);
    case 80: return F(L"%.2f%%", q_.turnover6Day);
    case 89:
      if (IsZero(q_.last) || IsZero(b_.netAssetValue)) return L"--";
      return T(q_.last - b_.netAssetValue, info_.decimals, false);
    case 90:
      if (IsZero(q_.last) || IsZero(b_.netAssetValue)) return L"--";
      return F(L"%.2f%%", static_cast<float>((q_.last - b_.netAssetValue) / b_.netAssetValue * 100));
    case 91: return A(static_cast<double>(b_.fundUnits) * 1000);
    case 92: return P(b_.netAssetValue);
    case 93: return b_.finance ? T(b_.finance->netAssetsPerShare, 2, true) : CString(L"--");
    case 94: return b_.finance ? T(b_.finance->earningsPerShare, 3, true) : CString(L"--");
    case 95: return b_.finance ? F(L"%.2f%%", b_.finance->returnOnEquity) : CString(L"--");
    case 96:
      if (!b_.afterHours) return L"--";
      return T(DecodePackedDecimal(b_.afterHours->volume) / 100, 0, true);
    case 97: {
      if (!b_.afterHours) return L"--";
      const double amount = DecodePackedDecimal(b_.afterHours->amount);
      return IsZero(amount) ? CString(L"--") : A(amount);
    }
    default: return {};  // 0, 81-85, 98 and ids outside the table
  }
}

}  // namespace

// Follows the rules of Cell::Format for the fields whose text reads one snapshot number and nothing else.
bool QuoteFieldSoleValue(const StockInfo& info, int id, double* value) {
  const StockSnapshot* q = info.snapshot.get();
  if (!q) return false;
  switch (id) {
    case 15: *value = q->openInterest; return true;
    case 16: *value = q->openInterestChange; return true;
    case 57: *value = q->settledFunds; return true;
    case 60: *value = q->speculationDegree; return true;
    case 77: *value = q->change3Day; return true;
    case 78: *value = q->change6Day; return true;
    case 79: *value = q->turnover3Day; return true;
    case 80: *value = q->turnover6Day; return true;
    default: return false;
  }
}

CString QuoteFieldDefMap::FormatQuoteFieldValue(StockInfo* info, int id) const {
  if (!info || !info->snapshot) return {};
  return FormatQuoteFieldValue(info, ReadQuoteFieldBlocks(*info), id);
}

CString QuoteFieldDefMap::FormatQuoteFieldValue(StockInfo* info, const QuoteFieldBlocks& blocks, int id) const {
  if (!info || !blocks.snapshot) return {};
  return Cell(*info, blocks).Format(id);
}
