// Indicator calculation over K-line bars: the bars become engine records, the engine runs with the data callbacks
// of this library, and the calculation lives until its result list is released.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "FormulaInternal.h"
#include "Marketcore/MarketCode.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketRecordRules.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/TextConv.h"

namespace {

std::mutex* g_calcLock = nullptr;
std::unordered_map<std::vector<FORMULA_OUTPUT_EX*>*, intptr_t>& Registry() {
  static std::unordered_map<std::vector<FORMULA_OUTPUT_EX*>*, intptr_t> registry;
  return registry;
}
std::mutex& CalcLock() {
  static std::mutex lock;
  return g_calcLock ? *g_calcLock : lock;
}

std::string Upper(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool SourceHasAny(const FORMULA* f, std::initializer_list<const char*> names) {
  if (!f) return false;
  const std::string src = Upper(f->src);
  for (const char* n : names)
    if (src.find(Upper(n)) != std::string::npos) return true;
  return false;
}

unsigned long QuotePeriodOf(unsigned long engine) {
  static const int kTable[17] = {1, 1, 100, 2, 3, 4, 5, 6, 1, 7, 8, 9, 10, 11, 12, 7, 0};
  return engine >= 1 && engine <= 16 ? static_cast<unsigned long>(kTable[engine]) : 1;
}

bool IsIndexInstrument(unsigned char market, const char* code) {
  if (market == 124 || market == 2) return false;
  if (market == 8) return true;
  return market != 90 && IsZhiShu(market, GbkCStringAToCString(code ? code : "").GetString());
}

fundamo::ENGINE_BAR ToEngineBar(const tagQuoteKLine& k, double extra, bool star, bool index) {
  fundamo::ENGINE_BAR b{};
  b.time = fundamo::DateTimeOfBarDate(static_cast<uint32_t>(k.date));
  b.open = k.open;
  b.high = k.high;
  b.close = k.close;
  b.low = k.low;
  b.amount = static_cast<double>(k.amount);
  double volume = static_cast<double>(k.volume);
  if (star) {
    volume = static_cast<float>(static_cast<float>(k.volume) / 100.0f);
  } else if (index) {
    volume *= 100;
  }
  b.volume = volume;
  b.extra = extra;
  return b;
}

int WeekEnd(int date) {
  int y = date / 10000, m = date / 100 % 100, d = date % 100;
  int zy = y, zm = m;
  if (zm < 3) {
    zm += 12;
    --zy;
  }
  const int h = (d + 13 * (zm + 1) / 5 + zy + zy / 4 - zy / 100 + zy / 400) % 7;  // 0 Saturday
  const int w = (h + 6) % 7;                                                          // 0 Sunday
  for (int k = 0; k < 6 - w; ++k) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const int length = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
    if (++d > length) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
  }
  return y * 10000 + m * 100 + d;
}

template <typename T>
void Put(uint8_t* record, size_t at, T value) {
  std::memcpy(record + at, &value, sizeof value);
}

// The quote snapshot as the engine's 1460-byte record; zeros without a snapshot.
uint8_t* EngineQuoteRecord(const StockInfo& stock) {
  auto* r = new uint8_t[1460]();
  const StockSnapshot* s = stock.snapshot.get();
  if (!s) return r;
  for (int i = 0; i < 5; ++i) {
    Put(r, 234 + static_cast<size_t>(i) * 8, static_cast<float>(s->bidPrice[i]));
    Put(r, 238 + static_cast<size_t>(i) * 8, static_cast<int32_t>(s->bidVolume[i]));
    Put(r, 274 + static_cast<size_t>(i) * 8, static_cast<float>(s->askPrice[i]));
    Put(r, 278 + static_cast<size_t>(i) * 8, static_cast<int32_t>(s->askVolume[i]));
    Put(r, 1220 + static_cast<size_t>(i) * 8, s->bidPrice[i]);
    Put(r, 1300 + static_cast<size_t>(i) * 4, static_cast<int32_t>(s->bidVolume[i]));
    Put(r, 1340 + static_cast<size_t>(i) * 8, s->askPrice[i]);
    Put(r, 1420 + static_cast<size_t>(i) * 4, static_cast<int32_t>(s->askVolume[i]));
  }
  const float last = static_cast<float>(s->last);
  Put(r, 1139, static_cast<float>(s->open));
  Put(r, 1143, static_cast<float>(s->high));
  Put(r, 1147, last);
  Put(r, 1151, static_cast<float>(s->low));
  Put(r, 1155, s->amount);
  Put(r, 1163, static_cast<double>(s->volume));
  Put(r, 1171, last);
  Put(r, 1175, static_cast<float>(s->currentVolume));
  Put(r, 1179, static_cast<double>(s->innerVolume));
  Put(r, 1187, static_cast<double>(s->outerVolume));
  const char direction = last <= static_cast<float>(s->bidPrice[0])   ? 'S'
                         : last >= static_cast<float>(s->askPrice[0]) ? 'B'
                                                                      : 'O';
  r[1195] = static_cast<uint8_t>(direction);
  Put(r, 1212, s->volumeRatio);
  return r;
}

uint8_t* InstrumentRecord(const StockInfo& stock) {
  auto* r = new uint8_t[207]();
  r[0] = static_cast<uint8_t>(stock.variety & 0xFF);
  r[1] = 0;  // the watch-list mark belongs to the watch lists, which the quote record does not carry
  r[2] = static_cast<uint8_t>(stock.subType & 0xFF);
  std::snprintf(reinterpret_cast<char*>(r + 11), 64, "%s", stock.code);
  std::snprintf(reinterpret_cast<char*>(r + 75), 128, "%s", stock.name);
  Put(r, 203, static_cast<int32_t>(stock.market));
  return r;
}

}  // namespace

void* FormulaCalcDataCallback(int kind, unsigned long period, unsigned char market, const char* code, int, int, int,
                              int, int* result, int, void* context) {
  if (result) *result = 0;
  const MarketCode mc(market, code ? code : "");
  switch (kind) {
    case fundamo::kRequestBars: {
      std::vector<tagQuoteKLine> bars;
      QuoteCenter* qc = QuoteCenter::GetInstance();
      const bool got = period == 16 ? qc->GetMLineData(bars, mc)
                                    : qc->GetKLineData(bars, CodePeriod(market, static_cast<int32_t>(QuotePeriodOf(period)),
                                                                        mc.code));
      if (!got || bars.empty()) return nullptr;
      auto* out = new fundamo::ENGINE_BAR[bars.size()];
      for (size_t i = 0; i < bars.size(); ++i) out[i] = ToEngineBar(bars[i], 0, false, false);
      if (result) *result = static_cast<int>(bars.size());
      return out;
    }
    case 4:
      if (result) *result = 1;
      return nullptr;
    case 16:
      if (result) *result = MarketInfoV2::GetMarketCodeTradeDate(mc);
      return nullptr;
    case 32: {
      MarketCodeDateTime now;
      int t = 93000;
      if (MarketInfoV2::GetMarketCodeTime(now, mc)) {
        t = now.time;
        if (t >= 150000) t = 150000;
        else if (t < 93000) t = 93000;
        else if (t > 113000 && t < 130000) t = 113000;
      }
      if (result) *result = t;
      return nullptr;
    }
    case fundamo::kRequestSamePeriod: {
      if (!context || !result) return nullptr;
      fundamo::ENGINE_CONTEXT c;
      std::memcpy(&c, context, sizeof c);
      const auto date = [](const fundamo::ENGINE_DATETIME& t) { return t.year * 10000 + t.month * 100 + t.day; };
      const auto time = [](const fundamo::ENGINE_DATETIME& t) { return t.hour * 10000 + t.minute * 100 + t.second; };
      *result = FormulaManager::IsSamePeriod(date(c.first), time(c.first), date(c.second), time(c.second), c.period,
                                             market, mc.code);
      return nullptr;
    }
    case 8:
    case 64: {
      const StockInfo* stock = QuoteCenter::GetInstance()->GetStock(mc);
      if (!stock) return nullptr;
      if (kind == 8) {
        if (result) *result = 1;
        return EngineQuoteRecord(*stock);
      }
      return InstrumentRecord(*stock);
    }
    default:
      return nullptr;
  }
}

void FormulaCalcReleaseCallback(void* data, int kind) {
  if (!data) return;
  if (kind == fundamo::kRequestBars) delete[] static_cast<fundamo::ENGINE_BAR*>(data);
  if (kind == 8 || kind == 64) delete[] static_cast<uint8_t*>(data);
}


namespace formula_detail {
void InitCalcLock() {
  static std::mutex lock;
  g_calcLock = &lock;
}
}  // namespace formula_detail

bool FormulaManager::IsSamePeriod(int d1, int t1, int d2, int t2, int p, int market, const std::string& code) {
  switch (p) {
    case 1: case 3: case 4: case 5: case 6: case 7: {
      if (d1 != d2) return false;
      if (p == 1) return true;
      const bool afternoon = t1 >= 130000;
      int base;
      if (IsCN_VZ(market, GbkCStringAToCString(code.c_str()).GetString())) base = afternoon ? 815 : 545;
      else if (market == 8) base = afternoon ? 785 : 555;
      else base = afternoon ? 785 : 575;
      static const int kMinutes[] = {0, 0, 0, 5, 15, 30, 60, 120};
      const int m1 = (t1 / 10000 * 60 + t1 / 100 % 100) - base, m2 = (t2 / 10000 * 60 + t2 / 100 % 100) - base;
      return m1 / kMinutes[p] == m2 / kMinutes[p];
    }
    case 9: return d1 == d2;
    case 10: return WeekEnd(d1) == WeekEnd(d2);
    case 11: return d1 / 100 == d2 / 100;
    case 12: return d1 / 10000 == d2 / 10000 && (d1 / 100 % 100 + 2) / 3 == (d2 / 100 % 100 + 2) / 3;
    case 14: return d1 / 10000 == d2 / 10000;
    default: return true;
  }
}

std::vector<FORMULA_OUTPUT_EX*>* FormulaManager::Calculate(unsigned long period, unsigned char market,
                                                           const char* code, int extraArg, const tagQuoteKLine* bars,
                                                           int count, FORMULA* formula,
                                                           const std::vector<TAG_FORMULA_EXTRA_CONST>* consts,
                                                           STK_FORMULA_EXTRA_KLINE_DATA* extra) {
  const int tradeDate = MarketInfoV2::GetMarketCodeTradeDate(MarketCode(market, code ? code : ""));
  if (!formula) return nullptr;
  if (period < 9 && SourceHasAny(formula, {"cost", "winner", "lwinner", "pwinner", "costex", "ppart"})) return nullptr;
  if (!bars || count <= 0) return nullptr;
  const bool star = IsKeChuangBan(market, MarketCode(market, code ? code : ""));
  const bool index = IsIndexInstrument(market, code);
  std::vector<fundamo::ENGINE_BAR> records(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double x = extra && static_cast<int>(extra->values.size()) > i ? extra->values[static_cast<size_t>(i)] : 0;
    records[static_cast<size_t>(i)] = ToEngineBar(bars[i], x, star, index);
  }
  int argument = extraArg;
  const intptr_t h = FORMULA_CORE_Create_Use_KLine_Data_Formula(
      FormulaCalcDataCallback, FormulaCalcReleaseCallback, ".\\", tradeDate, period, market, code, fundamo::DateTimeOfBarDate(static_cast<uint32_t>(bars[0].date)),
      fundamo::DateTimeOfBarDate(static_cast<uint32_t>(bars[count - 1].date)), records.data(), count, formula, &argument);
  std::vector<FORMULA_OUTPUT_EX*>* list = nullptr;
  if (h) {
    int outputInfo = 0;
    char err[1024] = {};
    const int run = consts ? FORMULA_CORE_Exec_Formula_ExtraConst(h, &outputInfo, err, formula, *consts)
                           : FORMULA_CORE_Exec_Formula(h, &outputInfo, err, formula);
    if (run != 0) {
      list = new std::vector<FORMULA_OUTPUT_EX*>();
      fundamo::ENGINE_OUTPUT record{};
      record.lineType = 0;
      record.color = -1;
      record.width = 1;
      while (FORMULA_CORE_GetNextOutput(h, run, &record)) list->push_back(new FORMULA_OUTPUT_EX{outputInfo, record});
    }
  }
  if (list) {
    std::lock_guard<std::mutex> guard(CalcLock());
    Registry()[list] = h;
  } else {
    FORMULA_CORE_Destroy(h);
  }
  return list;
}

std::vector<FORMULA_OUTPUT_EX*>* FormulaManager::GetFormulaCalcData(int, char*, char* code, unsigned char market,
                                                                    unsigned long period, int extraArg,
                                                                    const tagQuoteKLine* bars, int count,
                                                                    FORMULA* formula,
                                                                    STK_FORMULA_EXTRA_KLINE_DATA* extra) {
  return Calculate(period, market, code, extraArg, bars, count, formula, nullptr, extra);
}

std::vector<FORMULA_OUTPUT_EX*>* FormulaManager::GetFormulaCalcDataExtraConst(
    char* code, unsigned char market, unsigned long period, int extraArg, tagQuoteKLine* bars, int count,
    FORMULA* formula, std::vector<TAG_FORMULA_EXTRA_CONST>& consts, STK_FORMULA_EXTRA_KLINE_DATA* extra) {
  return Calculate(period, market, code, extraArg, bars, count, formula, &consts, extra);
}

void ReleaseFormulaCalcData(std::vector<FORMULA_OUTPUT_EX*>* list) {
  if (!list) return;
  intptr_t h = 0;
  {
    std::lock_guard<std::mutex> guard(CalcLock());
    auto it = Registry().find(list);
    if (it == Registry().end()) return;
    h = it->second;
    Registry().erase(it);
  }
  FORMULA_CORE_Destroy(h);
  for (auto* out : *list) delete out;
  delete list;
}

void FormulaManager::ReleaseFormulaCalcData(std::vector<FORMULA_OUTPUT_EX*>* list) { ::ReleaseFormulaCalcData(list); }

int FormulaManager::GetFormulaCalcMinLen(FORMULA* formula, unsigned long period) {
  if (!formula) return 1;
  int n = FORMULA_CORE_GetCalcMinLen(formula, period);
  if (IsNeedGbxxData(formula)) n += std::max(n, 100);
  return n + 1;
}

bool FormulaManager::IsNeedGbxxData(FORMULA* f) {
  return SourceHasAny(f, {"cost", "winner", "lwinner", "finance", "capital", "dynainfo", "pwinner", "lfs"});
}
bool FormulaManager::IsNeedHqData(FORMULA* f) {
  return SourceHasAny(f, {"ASKPRICE", "ASKVOL", "BIDPRICE", "BIDVOL", "BUYVOL", "SELLVOL", "ISBUYORDER",
                          "ISSELLORDER", "DYNAINFO"});
}
bool FormulaManager::IsNeedIndexKLineData(FORMULA* f) { return f && f->src && SourceHasAny(f, {"index", "beta"}); }
bool FormulaManager::IsNeedJbzzData(FORMULA* f) { return SourceHasAny(f, {"FINANCE"}); }
int FormulaManager::GetFmlDataType(FORMULA* f, char* data, int n) { return ::GetFormulaDataType(f, data, n); }
bool FormulaManager::GetFurFuncType(FORMULA* f, char* data, int n) { return ::GetFurtureFuncType(f, data, n); }

void FormulaManager::GetFormulaDataTypeList(FORMULA* formula, std::vector<CFormulaDataCell>& cells) {
  if (!formula || !formula->src) return;
  std::string src = formula->src;
  for (char& c : src) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto trim = [](std::string s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
  };
  std::vector<int32_t> items;
  size_t at = 0;
  while ((at = src.find("pfin", at)) != std::string::npos) {
    const size_t open = src.find('(', at);
    if (open == std::string::npos) break;
    if (!trim(src.substr(at + 4, open - at - 4)).empty()) {
      at = open + 1;
      continue;
    }
    const size_t close = src.find(')', open);
    if (close == std::string::npos) break;
    const std::string inner = trim(src.substr(open + 1, close - open - 1));
    if (!inner.empty()) items.push_back(std::atoi(inner.c_str()));
    at = close + 1;
  }
  if (items.empty()) return;
  CFormulaDataCell cell;
  cell.second = 1;
  cell.items = items;
  cells.push_back(cell);
}
