// Calculations handed out by handle: the bars turned into columns once, the formula compiled with its current
// parameter values, outputs kept until the handle is destroyed.
#include "fundamo/FormulaCore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace fundamo {

namespace {

ENGINE_DATETIME FromColumns(double date, double time) {
  ENGINE_DATETIME t{};
  const int64_t d = static_cast<int64_t>(date), s = static_cast<int64_t>(time);
  t.year = static_cast<uint16_t>(d / 10000);
  t.month = static_cast<uint8_t>(d / 100 % 100);
  t.day = static_cast<uint8_t>(d % 100);
  t.hour = static_cast<uint8_t>(s / 10000);
  t.minute = static_cast<uint8_t>(s / 100 % 100);
  t.second = static_cast<uint8_t>(s % 100);
  return t;
}

}  // namespace

ENGINE_DATETIME DateTimeOfBarDate(uint32_t value) {
  if (value > 100000000) return FromColumns(value / 10000 + 20000000.0, (value % 10000) * 100.0);
  return FromColumns(value, 0);
}

namespace {

double DateOf(const ENGINE_DATETIME& t) { return t.year * 10000.0 + t.month * 100 + t.day; }
double TimeOf(const ENGINE_DATETIME& t) { return t.hour * 10000.0 + t.minute * 100 + t.second; }

// Into the columns' existing buffers.
void ToColumns(const ENGINE_BAR* bars, int count, KLineColumns& out) {
  for (auto* column : {&out.date, &out.time, &out.open, &out.high, &out.low, &out.close, &out.amount, &out.vol,
                       &out.openinterest})
    column->clear();
  for (int i = 0; i < count; ++i) {
    ENGINE_BAR b;
    std::memcpy(&b, &bars[i], sizeof b);
    out.date.push_back(DateOf(b.time));
    out.time.push_back(TimeOf(b.time));
    out.open.push_back(b.open);
    out.high.push_back(b.high);
    out.low.push_back(b.low);
    out.close.push_back(b.close);
    const double amount = b.amount, volume = b.volume, extra = b.extra;  // packed: copied before push_back
    out.amount.push_back(amount);
    out.vol.push_back(volume);
    out.openinterest.push_back(extra);
  }
}

// Other periods through the caller's callbacks.
class CallbackBars : public BarSource {
 public:
  FormulaDataCallback data = nullptr;
  FormulaReleaseCallback release = nullptr;
  unsigned char market = 0;
  std::string code;
  bool GetPeriodBars(int period, KLineColumns& bars) override {
    if (!data) return false;
    int count = 0;
    void* got = data(kRequestBars, static_cast<unsigned long>(period), market, code.c_str(), 0, 0, 0, 0, &count, 0,
                     nullptr);
    if (!got) return false;
    if (count > 0) ToColumns(static_cast<const ENGINE_BAR*>(got), count, bars);
    if (release) release(got, kRequestBars);
    return count > 0;
  }
  bool SamePeriod(double d1, double t1, double d2, double t2, int period) override {
    if (!data) return false;
    ENGINE_CONTEXT context{};
    context.first = FromColumns(d1, t1);
    context.second = FromColumns(d2, t2);
    context.period = period;
    int same = 0;
    void* got = data(kRequestSamePeriod, static_cast<unsigned long>(period), market, code.c_str(), 0, 0, 0, 0, &same,
                     0, &context);
    if (got && release) release(got, kRequestSamePeriod);
    return same != 0;
  }
};

struct Calculation {
  CallbackBars source;
  KLineColumns bars;
  unsigned long period = 0;
  GSHELPER::CGSHelper helper;
  std::vector<FormulaOutput> outputs;
  size_t next = 0;
};

// Finished calculations keep their buffers for the next one: charts recalculate on every tick, and fresh
// buffers of a few hundred kilobytes each time cost more in page faults than the calculation itself.
std::mutex g_poolLock;
std::vector<Calculation*>& Pool() {
  static auto* pool = new std::vector<Calculation*>();  // never destroyed: destroys may come late
  return *pool;
}
constexpr size_t kPoolMost = 16;

Calculation* TakeCalculation() {
  {
    std::lock_guard<std::mutex> lock(g_poolLock);
    if (!Pool().empty()) {
      Calculation* c = Pool().back();
      Pool().pop_back();
      return c;
    }
  }
  return new Calculation();
}

void GiveBack(Calculation* c) {
  c->helper.Clear();
  c->helper.SetBarSource(nullptr);
  c->next = 0;
  std::lock_guard<std::mutex> lock(g_poolLock);
  if (Pool().size() < kPoolMost) {
    Pool().push_back(c);
    return;
  }
  delete c;
}

std::vector<FORMULA_PARA> ParamsOf(const FORMULA* f) {
  std::vector<FORMULA_PARA> params;
  for (int i = 0; f->paraArray && i < f->paracount; ++i) {
    FORMULA_PARA p;
    std::memcpy(&p, &f->paraArray[i], sizeof p);
    params.push_back(p);
  }
  return params;
}

int Run(intptr_t h, int* outputInfo, char* err, FORMULA* formula, const std::vector<TAG_FORMULA_EXTRA_CONST>* consts) {
  auto* calc = reinterpret_cast<Calculation*>(h);
  if (!calc || !formula || !formula->src) {
    if (err) std::snprintf(err, 1024, "%s", "no calculation or no formula");
    return 0;
  }
  CMyLexer lexer;
  lexer.SetInputString(formula->src);
  CMyParser parser(&lexer, &calc->helper);
  parser.SetFormulaName(formula->name);
  for (const auto& p : ParamsOf(formula)) parser.AddParam(p);
  if (consts)
    for (const auto& c : *consts) {
      const std::string name(c.name, strnlen(c.name, sizeof c.name));
      const double value = c.value;
      parser.AddConst(name.c_str(), value);
    }
  if (!parser.Parse()) {
    std::string text;
    parser.GetErrInfo(text);
    if (err) std::snprintf(err, 1024, "%s", text.c_str());
    return 0;
  }
  calc->helper.SetPeriod(static_cast<int>(calc->period));
  calc->helper.SetBarSource(&calc->source);
  calc->helper.Calc(calc->bars, calc->outputs);
  calc->next = 0;
  if (outputInfo) *outputInfo = static_cast<int>(calc->outputs.size());
  return calc->outputs.empty() ? 0 : static_cast<int>(calc->outputs.size());
}

bool Contains(const std::string& upper, const char* word) { return upper.find(word) != std::string::npos; }

std::string Upper(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

}  // namespace fundamo

using namespace fundamo;

extern "C" {

intptr_t FORMULA_CORE_Create_Use_KLine_Data_Formula(FormulaDataCallback data, FormulaReleaseCallback release,
                                                    const char*, int, unsigned long period, unsigned char market,
                                                    const char* code, ENGINE_DATETIME, ENGINE_DATETIME,
                                                    const ENGINE_BAR* bars, int count, FORMULA* formula, int*) {
  if (!bars || count <= 0 || !formula) return 0;
  Calculation* calc = TakeCalculation();
  calc->source.data = data;
  calc->source.release = release;
  calc->source.market = market;
  calc->source.code = code ? code : "";
  calc->period = period;
  ToColumns(bars, count, calc->bars);
  return reinterpret_cast<intptr_t>(calc);
}

int FORMULA_CORE_Exec_Formula(intptr_t h, int* outputInfo, char* err, FORMULA* formula) {
  return Run(h, outputInfo, err, formula, nullptr);
}

int FORMULA_CORE_Exec_Formula_ExtraConst(intptr_t h, int* outputInfo, char* err, FORMULA* formula,
                                         const std::vector<TAG_FORMULA_EXTRA_CONST>& consts) {
  return Run(h, outputInfo, err, formula, &consts);
}

bool FORMULA_CORE_GetNextOutput(intptr_t h, int, ENGINE_OUTPUT* record) {
  auto* calc = reinterpret_cast<Calculation*>(h);
  if (!calc || !record || calc->next >= calc->outputs.size()) return false;
  const FormulaOutput& out = calc->outputs[calc->next];
  ENGINE_OUTPUT r;
  r.index = static_cast<int32_t>(calc->next);
  r.output = &out;
  r.lineType = out.lineType;
  r.color = out.color;
  r.width = out.width;
  std::memcpy(record, &r, sizeof r);
  ++calc->next;
  return true;
}

void FORMULA_CORE_Destroy(intptr_t h) {
  if (h) GiveBack(reinterpret_cast<Calculation*>(h));
}

int FORMULA_CORE_GetCalcMinLen(FORMULA* formula, unsigned long) {
  if (!formula || !formula->src) return 0;
  GSHELPER::CGSHelper helper;
  if (!CompileFormula(formula->src, ParamsOf(formula), helper)) return 0;
  return helper.GetCalcMinLen();
}

int GetFormulaDataType(FORMULA* formula, char*, int) {
  if (!formula) return 0;
  const std::string s = Upper(formula->src);
  int kinds = 0;
  for (const char* w : {"COST", "WINNER", "PPART", "LFS"}) kinds |= Contains(s, w) ? 1 : 0;
  for (const char* w : {"FINANCE", "CAPITAL", "PFIN"}) kinds |= Contains(s, w) ? 2 : 0;
  for (const char* w : {"ASKPRICE", "ASKVOL", "BIDPRICE", "BIDVOL", "BUYVOL", "SELLVOL", "ISBUYORDER", "ISSELLORDER",
                        "DYNAINFO"})
    kinds |= Contains(s, w) ? 4 : 0;
  for (const char* w : {"INDEXC", "INDEXO", "INDEXH", "INDEXL", "INDEXV", "INDEXA", "BETA"}) kinds |= Contains(s, w) ? 8 : 0;
  return kinds;
}

bool GetFurtureFuncType(FORMULA* formula, char*, int) {
  if (!formula) return false;
  const std::string s = Upper(formula->src);
  for (const char* w : {"REFX", "BACKSET", "CONST(", "FILTER", "ISLASTBAR"})
    if (Contains(s, w)) return true;
  return false;
}

}  // extern "C"
