#include "DemoPackets.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "BigInt.h"
#include "MultiCompress.h"
#include "OutputBuffer.h"
#include "WireBytes.h"

namespace qpeer {

namespace {

using domestic_derurir::CMultiCompress;
using domestic_derurir::CStdCacheMx;
using domestic_derurir::CStdCacheQt;
using domestic_derurir::CStdCacheQtS;

using wire::Put16;
using wire::Put32;
using wire::Put8;
using wire::PutCode16;

template <size_t N>
void CopyText(char (&dst)[N], const std::string& s) {
  std::memset(dst, 0, N);
  std::memcpy(dst, s.data(), std::min(s.size(), N - 1));
}

std::string Take(multicommon::OutputBuffer& out) {
  return std::string(reinterpret_cast<const char*>(out.At(0)), out.Length());
}

// yymmddhhmm of a period bound: the trade date moved by the bound's day offset (calendar days).
uint32_t PeriodStamp(int32_t tradeDate, int dayOffset, uint16_t hhmm) {
  int y = tradeDate / 10000, mo = tradeDate / 100 % 100, d = tradeDate % 100;
  if (dayOffset < 0 && --d == 0) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (--mo == 0) {
      mo = 12;
      --y;
    }
    d = kDays[mo - 1] + (mo == 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0) ? 1 : 0);
  }
  return static_cast<uint32_t>(y % 100) * 100000000u + static_cast<uint32_t>(mo) * 1000000u +
         static_cast<uint32_t>(d) * 10000u + hhmm;
}

// Fields shared by the list record and the snapshot (names come from the dictionary, not the quotes). Raw
// field roles, as the quote center reads them: nDate trade date, nDate2 date; nRefPrice pre-close; nPriceA
// average, nPriceB settlement, pre-settlement (both with one more decimal, as the average), limit-up,
// limit-down; llNum1 volume, llNum2 amount, llNum3 outer volume, llNum4 current volume, llNum5 open
// interest, llNum6 previous open interest.
void FillCommon(const DemoMarket& m, int index, CStdCacheQt& r) {
  const DemoInstrument& in = m.Instruments()[static_cast<size_t>(index)];
  const DemoQuote& q = in.quote;
  std::memset(&r, 0, sizeof r);
  r.nDate = m.TradeDate();
  r.nDate2 = q.date;
  r.nTime = q.time;
  CopyText(r.szCode, in.code);
  r.wMarket = in.market;
  r.nRefPrice = q.preClose;
  r.nOpen = q.open;
  r.nHigh = q.high;
  r.nLow = q.low;
  r.nLast = q.last;
  r.nPriceA = q.average;
  r.nPriceB[0] = 0;  // settled after the close
  r.nPriceB[1] = q.preSettle;
  r.nPriceB[2] = q.upperLimit;
  r.nPriceB[3] = q.lowerLimit;
  r.llNum1 = q.volume;
  r.llNum2 = q.amount;
  r.llNum3 = q.outerVolume;
  r.llNum4 = q.lastVolume;
  r.llNum5 = q.openInterest;
  r.llNum6 = q.preOpenInterest;
  r.chState = 0;
}

}  // namespace

std::string DemoUnitXml(const DemoMarket& m, const std::string& md5) {
  static const std::map<uint16_t, const char*> kExchange = {
      {113, "上海期货交易所"}, {114, "大连商品交易所"}, {115, "郑州商品交易所"}, {220, "中国金融期货交易所"}};
  std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root md5_key=\"" + md5 + "\">\n";
  for (uint16_t market : m.Markets()) {
    const auto name = kExchange.find(market);
    x += "  <market>\n    <id>" + std::to_string(market) + "</id>\n    <name>" +
         (name != kExchange.end() ? name->second : std::to_string(market).c_str()) + "</name>\n";
    bool first = true;
    for (const DemoVariety& v : m.Varieties()) {
      if (v.market != market) continue;
      // Item "0" is the market's default: the first variety's figures.
      const auto item = [&](const std::string& key) {
        x += "    <item>\n      <id>" + key + "</id>\n      <float_base>" + std::to_string(v.floatBase) +
             "</float_base>\n      <share_board_lot>" + std::to_string(v.lot) +
             "</share_board_lot>\n      <decimal>" + std::to_string(v.floatBase) + "</decimal>\n    </item>\n";
      };
      if (first) item("0");
      first = false;
      item(std::to_string(v.kind));
    }
    x += "  </market>\n";
  }
  return x + "</root>\n";
}

std::vector<Market8130> DemoPeriods8130(const DemoMarket& m) {
  std::vector<Market8130> out;
  for (uint16_t market : m.Markets()) {
    Market8130 mk{static_cast<uint8_t>(market), static_cast<uint32_t>(m.TradeDate()), {}};
    for (const DemoVariety& v : m.Varieties()) {
      if (v.market != market) continue;
      Variety8130 var{v.kind, {}};
      for (const DemoPeriod& p : v.periods)
        var.periods.push_back({PeriodStamp(m.TradeDate(), p.startDayOffset, p.start),
                               PeriodStamp(m.TradeDate(), p.endDayOffset, p.end)});
      mk.varieties.push_back(std::move(var));
    }
    out.push_back(std::move(mk));
  }
  return out;
}

std::vector<std::pair<uint8_t, std::vector<Variety8108>>> DemoVarieties8108(const DemoMarket& m) {
  std::vector<std::pair<uint8_t, std::vector<Variety8108>>> out;
  for (uint16_t market : m.Markets()) {
    std::vector<Variety8108> list;
    for (const DemoVariety& v : m.Varieties()) {
      if (v.market != market) continue;
      Variety8108 var{v.prefix, static_cast<uint32_t>(m.TradeDate()), {}};
      for (const DemoPeriod& p : v.periods) var.periods.push_back({p.startDayOffset, p.endDayOffset, p.start, p.end});
      list.push_back(std::move(var));
    }
    out.push_back({static_cast<uint8_t>(market), std::move(list)});
  }
  return out;
}

CStdCacheQt DemoRecord(const DemoMarket& m, int index) {
  CStdCacheQt r;
  FillCommon(m, index, r);
  const DemoQuote& q = m.Instruments()[static_cast<size_t>(index)].quote;
  // One row: ask 5 down to ask 1, then bid 1 up to bid 5.
  for (int k = 0; k < 5; ++k) {
    r.nBook5Price[4 - k] = q.ask[k];
    r.pkBook5Vol[4 - k] = multicommon::PackInt64(q.askVolume[k]);
    r.nBook5Price[5 + k] = q.bid[k];
    r.pkBook5Vol[5 + k] = multicommon::PackInt64(q.bidVolume[k]);
  }
  r.byBook5CountA = 5;
  r.byBook5CountB = 5;
  return r;
}

CStdCacheQtS DemoSnapshot(const DemoMarket& m, int index) {
  CStdCacheQtS r;
  FillCommon(m, index, r);
  const DemoQuote& q = m.Instruments()[static_cast<size_t>(index)].quote;
  for (int k = 0; k < 5; ++k) {
    r.nBook10Price[9 - k] = q.ask[k];
    r.pkBook10Vol[9 - k] = multicommon::PackInt64(q.askVolume[k]);
    r.nBook10Price[10 + k] = q.bid[k];
    r.pkBook10Vol[10 + k] = multicommon::PackInt64(q.bidVolume[k]);
  }
  r.byBook10CountA = 5;
  r.byBook10CountB = 5;
  return r;
}

std::string PackQuoteList(const std::vector<CStdCacheQt>& recs) {
  multicommon::StackOutputBuffer<4096> out;
  if (!CMultiCompress::Compress(recs.data(), static_cast<int32_t>(recs.size()), out, kDemoZdxVersion)) return {};
  return Take(out);
}

std::string PackQuoteChanges(const std::vector<CStdCacheQt>& recs, const std::vector<CStdCacheQt>& bases,
                             const std::vector<int>& changed) {
  if (recs.size() != bases.size()) return {};
  multicommon::StackOutputBuffer<4096> out;
  if (!CMultiCompress::Compress(recs.data(), bases.data(), changed, out, kDemoZdxVersion)) return {};
  return Take(out);
}

std::string PackSnapshot(const CStdCacheQtS& rec) {
  multicommon::StackOutputBuffer<1024> out;
  if (!CMultiCompress::Compress(rec, out, kDemoZdxVersion)) return {};
  return Take(out);
}

std::string PackTicks(const DemoInstrument& in, size_t from) {
  std::vector<CStdCacheMx> ticks;
  for (size_t i = from; i < in.ticks.size(); ++i) {
    const DemoTick& t = in.ticks[i];
    CStdCacheMx x{};
    x.nDate = t.date;
    x.nTime = t.time;
    x.nPrice = t.price;
    x.llVolume = t.volume;
    x.nNum1 = t.openInterest;
    x.nNum2 = t.interestChange;
    x.nNum3 = t.side;
    ticks.push_back(x);
  }
  multicommon::StackOutputBuffer<4096> out;
  const uint32_t verMode = (uint32_t{kDemoZdxVersion} << 16) | 2;  // the enhanced tick form
  if (!CMultiCompress::Compress(ticks.data(), static_cast<int32_t>(ticks.size()), out, verMode)) return {};
  return Take(out);
}

std::string Body8110(uint8_t reset, uint8_t kind, uint8_t market, const std::string& packed) {
  std::string b;
  Put8(b, reset);
  Put8(b, kind);
  Put8(b, market);
  Put32(b, static_cast<uint32_t>(packed.size()));
  return b + packed;
}

std::string Body8110Block(uint8_t reset, const std::string& block, const std::string& packed) {
  std::string b;
  Put8(b, reset);
  Put8(b, 2);
  PutCode16(b, block);
  Put32(b, static_cast<uint32_t>(packed.size()));
  return b + packed;
}

std::string Body8111(const std::vector<Quote8111>& quotes) {
  std::string b;
  Put32(b, static_cast<uint32_t>(quotes.size()));
  for (const Quote8111& q : quotes) {
    Put8(b, q.market);
    PutCode16(b, q.code);
    Put32(b, static_cast<uint32_t>(q.packed.size()));
    b += q.packed;
  }
  return b;
}

std::string Body8544(const std::vector<Ticks8544>& runs) {
  std::string b;
  Put32(b, static_cast<uint32_t>(runs.size()));
  for (const Ticks8544& r : runs) {
    Put8(b, r.market);
    PutCode16(b, r.code);
    Put32(b, static_cast<uint32_t>(r.tradeDate));
    Put8(b, 0);
    Put32(b, r.firstIndex);
    Put32(b, static_cast<uint32_t>(r.packed.size()));
    b += r.packed;
  }
  return b;
}

std::string Body720(int32_t streamKey, uint8_t reset, const std::vector<uint8_t>& packet) {
  std::string b;
  Put32(b, static_cast<uint32_t>(streamKey));
  Put8(b, reset);
  Put32(b, static_cast<uint32_t>(packet.size()));
  return b + std::string(packet.begin(), packet.end());
}

vrq::StockQtItem DemoStockItem(uint32_t key, uint32_t step) {
  // Prices in thousandths (the list codec's scale for these keys): a level from the number, and a price
  // that moves around it from step to step.
  const uint64_t h = key * 0x9E3779B97F4A7C15ull;
  const uint32_t level = static_cast<uint32_t>(5000 + (h >> 40) % 75000);
  const uint64_t s = (h ^ (uint64_t{step} * 0xBF58476D1CE4E5B9ull)) * 0x94D049BB133111EBull;
  const uint32_t last = static_cast<uint32_t>(int64_t{level} + (static_cast<int64_t>(s >> 59) - 16) * 10);
  vrq::StockQtItem it{};
  it.Set32(0, key);
  it.b[vrq::kStockCategory] = 1;
  // Prices: pre-close, open, high, low, last, bid 1, ask 1; then volume, amount, current volume.
  const uint32_t prices[] = {level, level, std::max(level, last), std::min(level, last), last, last - 10, last + 10};
  for (size_t k = 0; k < 7; ++k) it.Set32(13 + 4 * k, prices[k]);
  it.Set32(41, CBigInt::Encode(int64_t{step} * 100 + 1000));
  it.Set32(45, CBigInt::Encode(int64_t{step} * 100 * last + 1000 * level));
  it.Set32(49, CBigInt::Encode(100));
  return it;
}

vrq::BlockQtItem DemoBlockItem(uint32_t key, uint32_t step) {
  const vrq::StockQtItem s = DemoStockItem(key, step);
  vrq::BlockQtItem it{};
  it.Set32(0, key);
  for (size_t k = 0; k < 5; ++k) it.Set32(6 + 4 * k, s.U32(13 + 4 * k));  // pre-close, open, high, low, last
  it.Set32(26, s.U32(41));                                                 // volume
  it.Set32(38, s.U32(45));                                                 // amount
  return it;
}

namespace {

void Put64(std::string& s, int64_t v) {
  Put32(s, static_cast<uint32_t>(static_cast<uint64_t>(v)));
  Put32(s, static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
}

void PutU32(std::string& s, int32_t v) { Put32(s, static_cast<uint32_t>(v)); }

}  // namespace

std::string Body106x(const HistoryAnswer& a) {
  const bool day = a.packetType == 1072 || (a.period >= 7 && a.period <= 12);
  std::string b;
  Put8(b, 0);
  Put8(b, a.period);
  Put8(b, 0);
  Put16(b, static_cast<uint16_t>(std::min<size_t>(a.bars.size(), 0x7FFF)));
  b.append(12, '\0');
  PutU32(b, a.prevClose);
  PutU32(b, a.prevSettle);
  Put32(b, 0);
  Put8(b, a.precision);
  Put32(b, a.market);
  b.append(2, '\0');
  PutCode16(b, a.code);
  int32_t prevClose = a.prevClose, prevSettle = a.prevSettle;
  for (size_t i = 0; i < a.bars.size() && i < 0x7FFF; ++i) {
    const DemoBar& r = a.bars[i];
    if (day) {
      Put32(b, r.time);
      Put32(b, r.time);
      PutU32(b, prevSettle);
      PutU32(b, prevClose);
      for (int32_t p : {r.open, r.high, r.low, r.close}) PutU32(b, p);
      Put64(b, r.volume);
      Put64(b, r.amount);
      b.append(8, '\0');
      Put64(b, 0);
      Put64(b, r.openInterest);
      b.append(8, '\0');
      PutU32(b, r.settle);
    } else {
      Put32(b, r.time);
      Put32(b, 0);
      for (int32_t p : {r.open, r.high, r.low, r.close}) PutU32(b, p);
      Put64(b, r.volume);
      Put64(b, r.amount);
      b.append(8, '\0');
      Put64(b, 0);
      Put64(b, r.openInterest);
      b.append(8, '\0');
      PutU32(b, r.average);
    }
    prevClose = r.close;
    prevSettle = r.settle ? r.settle : r.close;
  }
  return b;
}

std::string PackBars(const std::vector<DemoBar>& bars, int32_t reference) {
  std::vector<domestic_derurir::BaseRtMin> raw;
  raw.reserve(bars.size());
  for (const DemoBar& d : bars) {
    domestic_derurir::BaseRtMin r{};
    r.nTime = d.time;
    r.nOpen = d.open;
    r.nHigh = d.high;
    r.nLow = d.low;
    r.nClose = d.close;
    r.nPrice2 = d.average;
    r.llNum1 = d.volume;
    r.llNum2 = d.amount;
    r.llNum5 = d.openInterest;
    r.nNum3 = reference;
    raw.push_back(r);
  }
  multicommon::StackOutputBuffer<4096> out;
  if (!CMultiCompress::Compress(raw.data(), static_cast<int32_t>(raw.size()), out, kDemoZdxVersion)) return {};
  return Take(out);
}

namespace {

// The items of 8542 carry the period and the replace flag between the series and the index; 8103's not.
std::string BarsBody(const std::vector<BarsItem>& items, bool today) {
  std::string b;
  Put32(b, static_cast<uint32_t>(items.size()));
  for (const BarsItem& it : items) {
    Put8(b, it.market);
    PutCode16(b, it.code);
    PutU32(b, it.series);
    if (today) {
      Put8(b, it.period);
      Put8(b, it.replace);
    }
    PutU32(b, it.index);
    Put32(b, static_cast<uint32_t>(it.packed.size()));
    b += it.packed;
  }
  return b;
}

}  // namespace

std::string Body8542(const std::vector<BarsItem>& items) { return BarsBody(items, true); }
std::string Body8103(const std::vector<BarsItem>& items) { return BarsBody(items, false); }

std::string Body1061(uint32_t date, uint8_t decimals, int32_t prevClose, int32_t prevSettle, uint8_t market,
                     const std::string& code, const std::vector<DemoBar>& bars) {
  std::string b;
  Put8(b, 0);
  Put32(b, date);
  Put32(b, static_cast<uint32_t>(bars.size()));
  Put8(b, decimals);
  PutU32(b, prevClose);
  PutU32(b, prevSettle);
  Put32(b, market);
  Put16(b, static_cast<uint16_t>(code.size()));
  b += code;
  for (const DemoBar& r : bars) {
    Put32(b, r.time);
    for (int32_t p : {r.open, r.high, r.low, r.close, r.average}) PutU32(b, p);
    Put64(b, r.volume);
    Put64(b, r.amount);
    b.append(16, '\0');  // words 10 to 13
    Put64(b, r.openInterest);
    b.append(16, '\0');  // words 16 to 19: no settlement, the close stands in
  }
  return b;
}

}  // namespace qpeer
