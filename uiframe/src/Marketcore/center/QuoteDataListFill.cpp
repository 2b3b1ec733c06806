// The field copy of every raw record kind into the common quote record. Prices of the multi-field kinds
// and of the bit-packed kind arrive as integers and are scaled here; the float kinds arrive in display
// units. Each fill overwrites the fields its kind carries and leaves the others as they were.
//
// Where the decoders' records carry neutrally named fields, the meaning used here is:
//   domestic multi-field: nDate trade date, nDate2 date, nTime time, nRefPrice pre-close, llNum1 volume,
//     llNum2 amount, llNum3 outer volume, llNum4 current volume, llNum5 open interest, llNum6 previous
//     open interest, llNum7/llNum8 the two counters, nPriceA average, nPriceB0 settlement, nPriceB1
//     pre-settlement, nPriceB2/nPriceB3 limit-up/limit-down, llRawB1 settled funds, llRawB2 fund flow,
//     dRawB3 speculation degree, wInfo4 trading flags; book rows ask n..ask 1 then bid 1..bid n.
//   stock list record: m_fPrice1 pre-close, open, high, low, last, bid 1, ask 1; m_nQuantity1 volume,
//     amount, current volume; m_fValue1 volume ratio; m_nQuantity2 outer volume, circulating shares,
//     open interest, previous open interest; m_fPrice2 settlement, pre-settlement, reference 3 and 6 days
//     back; m_nQuantity3 the volumes of the five previous days; m_nValue1 bid-1 volume, m_nQuantity4
//     ask-1 volume; m_fRatio1[0..4] the five figures; the tail block from m_fRatio2 to m_fPrice5, the
//     option-type letter in m_cBytes[0].
//   block list record: m_fPrice1 pre-close, open, high, low, last; m_nQuantity1[0] volume; m_fValue1
//     turnover; m_nQuantity2 amount; m_fPrice3 the five figures.
#include <cmath>
#include <cstring>
#include <ctime>

#include "ListCompressIf.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteDataList.h"
#include "Marketcore/dict/ValueFormat.h"
#include "RawRecords.h"
#include "center/DataListInternal.h"
#include "win/codepage.h"

namespace {

bool IsZero(double v) { return v > -0.00001 && v < 0.00001; }
double F(float v) { return static_cast<double>(v); }
void SetIfChanged(double& field, double value) {
  if (std::fabs(field - value) >= 0.000001) field = value;
}
template <class T>
void SetIfDiffers(T& field, T value) {
  if (field != value) field = value;
}

// The code id of a record as (market, code text); false for an unknown id.
bool CodeOfId(int32_t id, MarketCode& out) {
  char code[32] = {};
  char kind = 0;
  if (CCovertMarket::ConvertMarketToChar(static_cast<uint32_t>(id), code, kind) == -1) return false;
  out = MarketCode(static_cast<uint8_t>(kind), datalist::FieldText(code, sizeof code));
  return true;
}

// Local yyyymmdd of a count of seconds; a part that cannot be converted counts 0.
int LocalDate(int32_t seconds) {
  const time_t t = seconds;
  tm parts{};
  if (!localtime_r(&t, &parts)) return 0;
  return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

// The divisor of the multi-field kinds' integer prices.
double PriceScale(int floatBase) { return floatBase == 2 ? 100.0 : std::pow(10.0, floatBase); }

// Change figures, amplitude, inner volume and open-interest change: the derived step of every fill.
struct Derive {
  bool change = true;
  bool amplitude = true;
  bool inner = true;
  bool openInterest = true;
};

// Differences of received figures wrap instead of overflowing (the figures come from the network).
int64_t Minus(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

void Finish(StockSnapshot& q, const Derive& d) {
  if (d.change) UpdateChangeFigures(q, datalist::PricePercentMode());
  if (d.amplitude) q.amplitude = IsZero(q.preClose) ? 0 : (q.high - q.low) / q.preClose * 100.0;
  if (d.inner) q.innerVolume = Minus(q.volume, q.outerVolume);
  if (d.openInterest) q.openInterestChange = static_cast<int32_t>(Minus(q.openInterest, q.prevOpenInterest));
}

double AveragePrice(const StockSnapshot& q, uint16_t market, const std::string& code) {
  if (q.volume == 0 || IsZhiShu(market, win::MultiByteToWide(code, 936))) return 0;
  return SiSheWuRuFloatValue(q.amount, 3) / static_cast<double>(q.volume);
}

void FillImage(MultiFieldImage& m, int32_t tradeDate, int32_t date, int32_t time, const char* code, uint8_t market,
               uint16_t info1, uint8_t info2, const uint32_t (&prices)[5], int64_t volume, uint64_t amount) {
  m.tradeDate = tradeDate;
  m.date = date;
  m.time = time;
  datalist::CopyText(m.code, sizeof m.code, code, 15);
  m.market = market;
  m.info1 = info1;
  m.info2 = info2;
  m.preClose = prices[0];
  m.open = prices[1];
  m.high = prices[2];
  m.low = prices[3];
  m.last = prices[4];
  m.volume = volume;
  m.amount = amount;
}

// Amplitude of the list forms of the multi-field kinds.
double ListAmplitude(const StockSnapshot& q, uint16_t market, int floatBase, uint32_t rawPreSettlement,
                     uint32_t rawLast) {
  double base = q.preSettlement;
  if (market == 100 || market == 119 || market == 120 || market == 121) {
    base = q.preClose;
  } else if (market == 159) {
    if (rawPreSettlement == 0 || rawLast == 0) return 0;
    base = SiSheWuRuFloatValue(q.preSettlement, floatBase);
  }
  if (IsZero(q.high) || IsZero(q.low) || IsZero(base)) return 0;
  return (q.high - q.low) / base * 100.0;
}

// Amplitude of the extended (snapshot) forms.
double SnapshotAmplitude(const StockSnapshot& q, uint16_t market) {
  const double base = IsUsePreClosePrice(market) ? q.preClose : q.preSettlement;
  if (IsZero(q.high) || IsZero(q.low) || IsZero(q.last) || IsZero(base)) return 0;
  return (q.high - q.low) / base * 100.0;
}

// The fields the index-futures and option snapshots share, both in display units.
template <class Raw>
void CopyFloatSnapshot(StockSnapshot& q, const Raw& r) {
  q.last = F(r.last);
  q.preClose = F(r.preClose);
  q.open = F(r.open);
  q.high = F(r.high);
  q.low = F(r.low);
  q.volumeRatio = F(r.volumeRatio);
  q.preSettlement = F(r.preSettlement);
  q.settlement = F(r.settlement);
  q.currentVolume = r.currentVolume;
  q.volume = r.volume;
  q.amount = r.amount;
  q.innerVolume = r.innerVolume;
  q.outerVolume = r.outerVolume;
  for (int k = 0; k < 5; ++k) {
    q.askPrice[k] = F(r.levels[k].askPrice);
    q.askVolume[k] = r.levels[k].askVolume;
    q.bidPrice[k] = F(r.levels[k].bidPrice);
    q.bidVolume[k] = r.levels[k].bidVolume;
  }
}

}  // namespace

// ---- stock and block list records ----

// The record of a list record's code id with its unit decimals set; null for an unknown id.
StockInfo* QuoteDataList::KeyedListRecord(int32_t id, MarketCode& mc) {
  if (!CodeOfId(id, mc)) return nullptr;
  StockInfo* s = RecordFor(mc);
  if (!s) return nullptr;
  SetUnit(*s, false);
  s->snapshot->decimals = s->decimals;
  return s;
}

void QuoteDataList::SetQuoteRecordList(const SRawStockQtRec* records, int n, std::vector<MarketCode>& out) {
  if (!records || n <= 0) return;
  for (int i = 0; i < n; ++i) {
    const SRawStockQtRec& r = records[i];
    MarketCode mc;
    StockInfo* s = KeyedListRecord(r.m_nKey, mc);
    if (!s) continue;
    StockSnapshot& q = *s->snapshot;
    q.high = F(r.m_fPrice1[2]);
    q.low = F(r.m_fPrice1[3]);
    q.preClose = F(r.m_fPrice1[0]);
    q.last = F(r.m_fPrice1[4]);
    q.settlement = F(r.m_fPrice2[0]);
    SetIfChanged(q.open, F(r.m_fPrice1[1]));
    SetIfChanged(q.bidPrice[0], F(r.m_fPrice1[5]));
    SetIfChanged(q.askPrice[0], F(r.m_fPrice1[6]));
    q.preSettlement = IsUsePreClosePrice(mc.market) ? q.preClose : F(r.m_fPrice2[1]);
    SetIfDiffers(q.bidVolume[0], r.m_nValue1);
    q.askVolume[0] = static_cast<int32_t>(r.m_nQuantity4);
    SetIfDiffers(q.volume, r.m_nQuantity1[0]);
    SetIfChanged(q.amount, static_cast<double>(static_cast<uint64_t>(r.m_nQuantity1[1])));
    if (static_cast<int64_t>(q.currentVolume) != r.m_nQuantity1[2])
      q.currentVolume = static_cast<int32_t>(r.m_nQuantity1[2]);
    q.stockFlag = r.m_cByte3;
    SetIfChanged(q.volumeRatio, F(r.m_fValue1));
    q.average = AveragePrice(q, mc.market, mc.code);
    const uint64_t shares = static_cast<uint64_t>(r.m_nQuantity2[1]);
    q.turnover = shares == 0 ? 0 : F(static_cast<float>(static_cast<double>(q.volume) / static_cast<double>(shares)));
    q.outerVolume = r.m_nQuantity2[0];
    q.openInterest = static_cast<int32_t>(r.m_nQuantity2[2]);
    q.prevOpenInterest = static_cast<int32_t>(r.m_nQuantity2[3]);
    const double r3 = F(r.m_fPrice2[2]);
    const double p = IsZero(q.last) ? q.preClose : q.last;
    q.change3Day = IsZero(r3) || IsZero(p) ? 0 : (p - r3) * 100.0 / r3;
    const double r6 = F(r.m_fPrice2[3]);
    q.change6Day = IsZero(r6) || IsZero(q.last) ? 0 : (q.last - r6) * 100.0 / r6;
    if (shares == 0) {
      q.turnover3Day = q.turnover6Day = 0;
    } else {
      const double two = static_cast<double>(r.m_nQuantity3[0]) + static_cast<double>(r.m_nQuantity3[1]) +
                         static_cast<double>(q.volume);
      double five = static_cast<double>(q.volume);
      for (int k = 0; k < 5; ++k) five += static_cast<double>(r.m_nQuantity3[k]);
      q.turnover3Day = two * 100.0 / static_cast<double>(shares);
      q.turnover6Day = five * 100.0 / static_cast<double>(shares);
    }
    for (int k = 0; k < 5; ++k) q.stockFigures[k] = F(r.m_fRatio1[k]);
    if (!s->extension) s->extension = std::make_unique<StockExtension>();
    constexpr size_t kTailBytes = sizeof r.m_fRatio2 + sizeof(float) + sizeof r.m_fPrice5;
    static_assert(kTailBytes <= sizeof(StockExtension::tail));
    std::memcpy(s->extension->tail, r.m_fRatio2, sizeof r.m_fRatio2);
    std::memcpy(s->extension->tail + sizeof r.m_fRatio2, &r.m_fRatio1[5], sizeof(float));
    std::memcpy(s->extension->tail + sizeof r.m_fRatio2 + sizeof(float), &r.m_fPrice5, sizeof r.m_fPrice5);
    static const char kLetters[] = "CVPBEST";
    const char letter = static_cast<char>(r.m_cBytes[0]);
    const char* at = letter ? std::strchr(kLetters, letter) : nullptr;
    s->extension->optionType = at ? static_cast<int32_t>(at - kLetters + 1) : letter == 'U' ? 9 : 0;
    Finish(q, {});
    out.push_back(mc);
  }
}

void QuoteDataList::SetQuoteRecordList(const SRawBlockQtRec* records, int n, std::vector<MarketCode>& out) {
  if (!records || n <= 0) return;
  for (int i = 0; i < n; ++i) {
    const SRawBlockQtRec& r = records[i];
    MarketCode mc;
    StockInfo* s = KeyedListRecord(r.m_nKey, mc);
    if (!s) continue;
    StockSnapshot& q = *s->snapshot;
    q.preClose = F(r.m_fPrice1[0]);
    q.high = F(r.m_fPrice1[2]);
    q.low = F(r.m_fPrice1[3]);
    q.last = F(r.m_fPrice1[4]);
    q.preSettlement = q.preClose;
    SetIfChanged(q.open, F(r.m_fPrice1[1]));
    SetIfDiffers(q.volume, r.m_nQuantity1[0]);
    SetIfChanged(q.amount, static_cast<double>(r.m_nQuantity2));
    q.turnover = F(r.m_fValue1);
    for (int k = 0; k < 5; ++k) q.stockFigures[k] = F(r.m_fPrice3[k]);
    if (!s->extension) s->extension = std::make_unique<StockExtension>();
    Finish(q, {});
    out.push_back(mc);
  }
}

void QuoteDataList::AddQuoteRecordListWithUpdate(const SRawStockQtRec* records, int n) {
  if (!records || n <= 0) return;
  std::vector<MarketCode> codes;
  SetQuoteRecordList(records, n, codes);
}

// ---- snapshots with the code inline or a code id ----

void QuoteDataList::SetQuoteRecordList(const QUOTERECBIT* records, int n) {
  if (!records || n <= 0) return;
  for (int i = 0; i < n; ++i) {
    const QUOTERECBIT& r = records[i];
    const MarketCode mc(r.market, datalist::FieldText(r.code, sizeof r.code));
    const int date = LocalDate(r.quoteTime);
    MarketInfoV2::GetInstance()->SetMarketTradeDate(mc.market, static_cast<uint32_t>(date));
    StockInfo* s = RecordFor(mc);
    if (!s) continue;
    SetUnit(*s, true);
    s->quoteDate = date;
    StockSnapshot& q = *s->snapshot;
    q.decimals = r.decimals;
    const double scale = std::pow(10.0, r.exponent);
    const auto price = [scale](uint32_t v) { return static_cast<double>(v) / scale; };
    q.preClose = q.preSettlement = price(r.preClose);
    q.open = price(r.open);
    q.high = price(r.high);
    q.low = price(r.low);
    q.last = price(r.last);
    q.settlement = 0;
    for (int k = 0; k < 5; ++k) {
      q.bidPrice[k] = price(r.book[k].bidPrice);
      q.askPrice[k] = price(r.book[k].askPrice);
      q.bidVolume[k] = static_cast<int32_t>(UnpackBitNumber(r.book[k].bidVolume));
      q.askVolume[k] = static_cast<int32_t>(UnpackBitNumber(r.book[k].askVolume));
    }
    q.volumeRatio = price(r.volumeRatio);
    q.currentVolume = static_cast<int32_t>(UnpackBitNumber(r.currentVolume));
    q.volume = r.volume;
    q.amount = static_cast<double>(UnpackBitNumber(r.amount));
    q.average = AveragePrice(q, mc.market, mc.code);
    q.outerVolume = r.outerVolume;
    q.innerVolume = r.innerVolume;
    q.bitRecordFlag = r.bitFlag;
    q.fundShares = r.fundShares;
    q.fundFigure1 = r.fundFigure1;
    q.fundFigure2 = r.fundFigure2;
    q.bitRecordTotal = UnpackBitNumber(r.bitTotal);
    Finish(q, {.amplitude = false, .inner = false});
    q.amplitude = IsZero(q.high) || IsZero(q.low) || IsZero(q.preClose) ? 0 : (q.high - q.low) / q.preClose * 100.0;
  }
}

void QuoteDataList::SetQuoteRecordList(const QuoteRecord* records, int n) {
  if (!records || n <= 0) return;
  for (int i = 0; i < n; ++i) {
    const QuoteRecord& r = records[i];
    const MarketCode mc(r.market, datalist::FieldText(r.code, sizeof r.code));
    MarketInfoV2::GetInstance()->SetMarketTradeDate(mc.market, static_cast<uint32_t>(LocalDate(r.quoteTime)));
    StockInfo* s = RecordFor(mc);
    if (!s) continue;
    SetUnit(*s, true);
    StockSnapshot& q = *s->snapshot;
    q.decimals = s->decimals;
    q.preClose = q.preSettlement = F(r.preClose);
    q.open = F(r.open);
    q.high = F(r.high);
    q.low = F(r.low);
    q.last = F(r.last);
    q.settlement = 0;
    for (int k = 0; k < 5; ++k) {
      q.bidPrice[k] = F(r.bid[k].price);
      q.bidVolume[k] = r.bid[k].volume;
      q.askPrice[k] = F(r.ask[k].price);
      q.askVolume[k] = r.ask[k].volume;
    }
    q.volume = r.volume;
    q.amount = r.amount;
    q.amplitude = F(r.amplitude);
    q.turnover = F(r.turnover);
    q.volumeRatio = F(r.volumeRatio);
    q.currentVolume = r.currentVolume;
    q.outerVolume = r.outerVolume;
    q.innerVolume = r.innerVolume;
    Finish(q, {.amplitude = false, .inner = false});
  }
}

void QuoteDataList::SetGZVZQuoteRecordList(const QuoteRecord_VZ* records, int n) {
  if (!records || n <= 0) return;
  for (int i = 0; i < n; ++i) {
    const QuoteRecord_VZ& r = records[i];
    MarketCode mc;
    if (!CodeOfId(r.codeId, mc)) continue;
    StockInfo* s = RecordFor(mc);
    if (!s) continue;
    SetUnit(*s, true);
    if (!s->vzImage) s->vzImage = std::make_unique<QuoteRecord_VZ>(r);
    StockSnapshot& q = *s->snapshot;
    q.decimals = s->decimals;
    CopyFloatSnapshot(q, r);
    q.openInterestChange = r.openInterestChange;
    q.openInterest = r.openInterest;
    q.prevOpenInterest = r.prevOpenInterest;
    Finish(q, {.inner = false, .openInterest = false});
    if (q.open <= 0.01 || q.last <= 0.01) q.change = q.changePercent = 0;
  }
}

void QuoteDataList::SetQuoteRecordList(const _QUOTEREC_OPTION* records, int n) {
  if (!records || n <= 0) return;
  for (int i = 0; i < n; ++i) {
    const _QUOTEREC_OPTION& r = records[i];
    MarketCode mc;
    char code[32] = {};
    char kind = 0;
    CCovertMarket::ConvertMarketToChar(static_cast<uint32_t>(r.codeId), code, kind);
    mc = MarketCode(static_cast<uint8_t>(kind), datalist::FieldText(code, sizeof code));
    MarketInfoV2::GetInstance()->SetMarketTradeDate(mc.market, static_cast<uint32_t>(LocalDate(r.quoteTime)));
    StockInfo* s = RecordFor(mc);
    if (!s) continue;
    if (!s->optionImage) s->optionImage = std::make_unique<_QUOTEREC_OPTION>(r);
    StockSnapshot& q = *s->snapshot;
    q.decimals = r.decimals;
    CopyFloatSnapshot(q, r);
    q.turnover = 0;
    Finish(q, {.inner = false});
  }
}

// ---- domestic multi-field records ----

namespace {

template <class Raw>
void FillDomesticCommon(StockInfo& s, const Raw& r, double scale) {
  StockSnapshot& q = *s.snapshot;
  q.preClose = r.nRefPrice / scale;
  q.open = r.nOpen / scale;
  q.high = r.nHigh / scale;
  q.low = r.nLow / scale;
  q.last = r.nLast / scale;
  q.limitUp = static_cast<uint32_t>(r.nPriceB2) / scale;
  q.limitDown = static_cast<uint32_t>(r.nPriceB3) / scale;
  q.average = static_cast<uint32_t>(r.nPriceA) / (scale * 10);
  q.preSettlement = static_cast<uint32_t>(r.nPriceB1) / (scale * 10);
  q.settlement = static_cast<uint32_t>(r.nPriceB0) / (scale * 10);
  q.volume = r.llNum1;
  q.amount = static_cast<double>(static_cast<uint64_t>(r.llNum2));
  q.outerVolume = r.llNum3;
  q.currentVolume = static_cast<int32_t>(r.llNum4);
  q.openInterest = static_cast<int32_t>(r.llNum5);
  q.prevOpenInterest = static_cast<int32_t>(r.llNum6);
  q.tradingFlags = r.wInfo4;
  if (!s.multiImage) s.multiImage = std::make_unique<MultiFieldImage>();
  MultiFieldImage& m = *s.multiImage;
  const uint32_t prices[5] = {static_cast<uint32_t>(r.nRefPrice), static_cast<uint32_t>(r.nOpen),
                              static_cast<uint32_t>(r.nHigh), static_cast<uint32_t>(r.nLow),
                              static_cast<uint32_t>(r.nLast)};
  FillImage(m, r.nDate, r.nDate2, r.nTime, r.szCode, r.byMarket, r.wInfo1, r.byInfo2, prices, r.llNum1,
            static_cast<uint64_t>(r.llNum2));
  m.outerVolume = r.llNum3;
  m.currentVolume = static_cast<int32_t>(r.llNum4);
  m.average = static_cast<uint32_t>(r.nPriceA);
  m.openInterest = static_cast<int32_t>(r.llNum5);
  m.settlement = static_cast<uint32_t>(r.nPriceB0);
  m.prevOpenInterest = static_cast<int32_t>(r.llNum6);
  m.preSettlement = static_cast<uint32_t>(r.nPriceB1);
  m.limitUp = static_cast<uint32_t>(r.nPriceB2);
  m.limitDown = static_cast<uint32_t>(r.nPriceB3);
  m.tradingFlags = r.wInfo4;
}

template <class Raw>
void FillAnalytics(StockAnalytics& a, const Raw& r, double scale) {
  for (int k = 0; k < 5; ++k) a.values32[k] = static_cast<uint32_t>(r.nPriceC[k]);
  a.values32[5] = static_cast<uint32_t>(r.nExt86);
  for (int k = 0; k < 3; ++k) a.values64[k] = r.llRawA[k];
  a.scaledValue = r.dExt83 / scale;
  for (int k = 0; k < 6; ++k) a.rest[k] = r.llRawE[k];
  a.lastWord = r.wExt106;
}

}  // namespace

void QuoteDataList::SetQuoteRecordListFut(const domestic_derurir::CRawMultiQt* records, int n,
                                          std::vector<MarketCode>& out) {
  if (!records || n <= 0) return;
  for (int i = 0; i < n; ++i) {
    const domestic_derurir::CRawMultiQt& r = records[i];
    const MarketCode mc(market_, datalist::FieldText(r.szCode, sizeof r.szCode));
    StockInfo* s = RecordFor(mc);
    if (!s) continue;
    SetUnit(*s, true);
    const double scale = PriceScale(s->floatBase);
    StockSnapshot& q = *s->snapshot;
    q.decimals = s->floatBase;
    q.market = r.byMarket;
    datalist::CopyText(q.code, sizeof q.code, r.szCode, sizeof r.szCode);
    FillDomesticCommon(*s, r, scale);
    // Book rows: ask 5 .. ask 1, bid 1 .. bid 5; the list form keeps the best level only.
    q.askPrice[0] = static_cast<uint32_t>(r.nBook5Price[4]) / scale;
    q.bidPrice[0] = static_cast<uint32_t>(r.nBook5Price[5]) / scale;
    q.askVolume[0] = static_cast<int32_t>(r.llBook5Vol[4]);
    q.bidVolume[0] = static_cast<int32_t>(r.llBook5Vol[5]);
    q.futuresCounter1 = static_cast<int32_t>(r.llNum7);
    q.futuresCounter2 = static_cast<int32_t>(r.llNum8);
    q.settledFunds = r.llRawB1;
    q.fundFlow = r.llRawB2;
    q.speculationDegree = r.dRawB3;
    if (!s->analytics) s->analytics = std::make_unique<StockAnalytics>();
    FillAnalytics(*s->analytics, r, scale);
    Finish(q, {.amplitude = false});
    q.amplitude = ListAmplitude(q, r.byMarket, s->floatBase, static_cast<uint32_t>(r.nPriceB1),
                                static_cast<uint32_t>(r.nLast));
    out.push_back(mc);
  }
}

void QuoteDataList::AddQuoteRecordListWithUpdateFut(const domestic_derurir::CRawMultiQt* records, int n) {
  if (!records || n <= 0) return;
  std::vector<MarketCode> codes;
  SetQuoteRecordListFut(records, n, codes);
}

void QuoteDataList::SetQuoteRecordListFut(const domestic_derurir::CRawMultiQtS& r, const MarketCode& code) {
  StockInfo* s = RecordFor(code);
  if (!s) return;
  SetUnit(*s, true);
  const double scale = PriceScale(s->floatBase);
  StockSnapshot& q = *s->snapshot;
  q.decimals = s->floatBase;
  q.market = code.market;
  datalist::CopyText(q.code, sizeof q.code, r.szCode, sizeof r.szCode);
  s->quoteDate = r.nDate2;
  FillDomesticCommon(*s, r, scale);
  // Book rows: ask 10 .. ask 1, bid 1 .. bid 10.
  for (int k = 0; k < 5; ++k) {
    q.askPrice[k] = static_cast<uint32_t>(r.nBook10Price[9 - k]) / scale;
    q.askVolume[k] = static_cast<int32_t>(r.llBook10Vol[9 - k]);
    q.bidPrice[k] = static_cast<uint32_t>(r.nBook10Price[10 + k]) / scale;
    q.bidVolume[k] = static_cast<int32_t>(r.llBook10Vol[10 + k]);
  }
  if (!s->analytics) s->analytics = std::make_unique<StockAnalytics>();
  FillAnalytics(*s->analytics, r, scale);
  Finish(q, {.amplitude = false});
  q.amplitude = SnapshotAmplitude(q, code.market);
  MarketInfoV2::SetMarketCodeTime(r.nDate, r.nDate2, r.nTime, code);
}

void QuoteDataList::SetQuoteRecordListFut(const domestic_derurir::CRawMultiQtS* records, int n) {
  if (!records || n <= 0) return;
  for (int i = 0; i < n; ++i)
    SetQuoteRecordListFut(records[i], MarketCode(market_, datalist::FieldText(records[i].szCode, 16)));
}

// ---- overseas multi-field records ----

namespace {

template <class Raw>
void FillOverseas(StockInfo& s, const Raw& r, const MarketCode& mc) {
  const double scale = PriceScale(s.floatBase);
  StockSnapshot& q = *s.snapshot;
  q.decimals = s.floatBase;
  q.market = mc.market;
  datalist::CopyText(q.code, sizeof q.code, r.code, sizeof r.code);
  q.preClose = r.preClose / scale;
  q.open = r.open / scale;
  q.high = r.high / scale;
  q.low = r.low / scale;
  q.last = r.last / scale;
  q.limitUp = r.limitUp / scale;
  q.limitDown = r.limitDown / scale;
  q.average = r.average / (scale * 10);
  q.preSettlement = r.preSettlement / (scale * 10);
  q.settlement = r.settlement / (scale * 10);
  q.volume = r.volume;
  q.amount = static_cast<double>(r.amount);
  q.outerVolume = r.outerVolume;
  q.currentVolume = r.currentVolume;
  for (int k = 0; k < 5; ++k) {
    q.askPrice[k] = r.bookPrice[4 - k] / scale;
    q.askVolume[k] = static_cast<int32_t>(r.bookVolume[4 - k]);
    q.bidPrice[k] = r.bookPrice[5 + k] / scale;
    q.bidVolume[k] = static_cast<int32_t>(r.bookVolume[5 + k]);
  }
  const bool clear = IsMarketClearCCL(mc.market);
  q.openInterest = clear ? 0 : r.openInterest;
  q.prevOpenInterest = clear ? 0 : r.prevOpenInterest;
  q.tradingFlags = r.tradingFlags;
  if (!s.multiImage) s.multiImage = std::make_unique<MultiFieldImage>();
  MultiFieldImage& m = *s.multiImage;
  const uint32_t prices[5] = {r.preClose, r.open, r.high, r.low, r.last};
  FillImage(m, r.tradeDate, r.date, r.time, r.code, r.market, r.info1, r.info2, prices, r.volume, r.amount);
  std::memcpy(m.bookPrice, r.bookPrice, sizeof m.bookPrice);
  std::memcpy(m.bookVolume, r.bookVolume, sizeof m.bookVolume);
  m.outerVolume = r.outerVolume;
  m.currentVolume = r.currentVolume;
  m.average = r.average;
  m.openInterest = r.openInterest;
  m.settlement = r.settlement;
  m.prevOpenInterest = r.prevOpenInterest;
  m.preSettlement = r.preSettlement;
  m.limitUp = r.limitUp;
  m.limitDown = r.limitDown;
  m.tradingFlags = r.tradingFlags;
}

}  // namespace

void QuoteDataList::SetWpQuoteRecordList(const CRawMultiQt* records, int n, std::vector<MarketCode>& out) {
  if (!records || n <= 0) return;
  for (int i = 0; i < n; ++i) {
    const CRawMultiQt& r = records[i];
    const MarketCode mc(ConvertTOCOMRealTimeMarket2DelayMarket(market_), datalist::FieldText(r.code, sizeof r.code));
    StockInfo* s = RecordFor(mc);
    if (!s) continue;
    SetUnit(*s, true);
    FillOverseas(*s, r, mc);
    StockSnapshot& q = *s->snapshot;
    Finish(q, {.amplitude = false});
    if (IsMarketClearCCL(mc.market)) q.openInterestChange = 0;
    q.amplitude = ListAmplitude(q, r.market, s->floatBase, r.preSettlement, r.last);
    MarketInfoV2::SetMarketCodeTime(r.tradeDate, r.date, r.time, mc);
    out.push_back(mc);
  }
}

void QuoteDataList::AddWpQuoteRecordListWithUpdate(const CRawMultiQt* records, int n) {
  if (!records || n <= 0) return;
  std::vector<MarketCode> codes;
  SetWpQuoteRecordList(records, n, codes);
}

void QuoteDataList::SetWpQuoteRecordList(const CRawMultiQtS& r, const MarketCode& code) {
  const MarketCode mc = ConvertTOCOMRealTimeMarket2DelayMarket(code);
  StockInfo* s = RecordFor(mc);
  if (!s) return;
  SetUnit(*s, true);
  FillOverseas(*s, r, mc);
  StockSnapshot& q = *s->snapshot;
  Finish(q, {.amplitude = false});
  if (IsMarketClearCCL(mc.market)) q.openInterestChange = 0;
  q.amplitude = SnapshotAmplitude(q, mc.market);
  MarketInfoV2::SetMarketCodeTime(r.tradeDate, r.date, r.time, mc);
}

void QuoteDataList::SetWpQuoteRecordList(const CRawMultiQtS* records, int n) {
  if (!records || n <= 0) return;
  for (int i = 0; i < n; ++i)
    SetWpQuoteRecordList(records[i], MarketCode(market_, datalist::FieldText(records[i].code, 16)));
}
