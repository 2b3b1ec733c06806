// 6,000 bars through MA (ten lines), VOL, MACD and one user formula, as on every new tick, next to the same
// indicators written as plain loops; and the compilation of those formulas.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "fundamo/FormulaCore.h"
#include "fundamo/FormulaDb.h"
#include "fundamo/Fundamo.h"

namespace {

constexpr int kBars = 6000;

const char* const kMa =
    "MA1:MA(CLOSE,5);MA2:MA(CLOSE,10);MA3:MA(CLOSE,20);MA4:MA(CLOSE,30);MA5:MA(CLOSE,60);"
    "MA6:MA(CLOSE,90);MA7:MA(CLOSE,120);MA8:MA(CLOSE,150);MA9:MA(CLOSE,200);MA10:MA(CLOSE,250);";
const char* const kVol = "VOLUME:VOL,VOLSTICK;MAVOL1:MA(VOLUME,5);MAVOL2:MA(VOLUME,10);";
const char* const kMacd = "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;";
const char* const kUser =
    "RSV:=(C-LLV(L,9))/(HHV(H,9)-LLV(L,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;"
    "B:CROSS(K,D) AND C>MA(C,20),NODRAW;";
const int kMaLens[] = {5, 10, 20, 30, 60, 90, 120, 150, 200, 250};

fundamo::KLineColumns Bars() {
  fundamo::KLineColumns b;
  unsigned long long s = 7;
  double close = 3000;
  for (int i = 0; i < kBars; ++i) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    const double r = static_cast<double>((s >> 33) % 10000) / 10000.0;
    const double open = close;
    close += (r - 0.495) * 30;
    b.open.push_back(open);
    b.close.push_back(close);
    b.high.push_back(std::max(open, close) + r * 5);
    b.low.push_back(std::min(open, close) - (1 - r) * 5);
    b.vol.push_back(1000 + r * 5000);
  }
  return b;
}

void FinishOutput(std::vector<double>& v) {
  for (double& x : v)
    if (!std::isfinite(x)) x = DBL_MAX;
}

void HandMa(const std::vector<double>& x, int n, std::vector<double>& out) {
  out.assign(x.size(), DBL_MAX);
  double sum = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sum += x[i];
    if (i >= static_cast<size_t>(n)) sum -= x[i - n];
    if (i + 1 >= static_cast<size_t>(n)) out[i] = sum / n;
  }
}

void HandSmooth(const std::vector<double>& x, double w, std::vector<double>& out) {
  out.resize(x.size());
  double y = x.empty() ? 0 : x[0];
  for (size_t i = 0; i < x.size(); ++i) out[i] = y = (i == 0 ? x[0] : w * x[i] + (1 - w) * y);
}

void HandWindow(const std::vector<double>& x, int n, bool high, std::vector<size_t>& q, std::vector<double>& out) {
  out.resize(x.size());
  q.resize(x.size());
  size_t head = 0, tail = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    while (tail > head && (high ? x[q[tail - 1]] <= x[i] : x[q[tail - 1]] >= x[i])) --tail;
    q[tail++] = i;
    while (q[head] + n <= i) ++head;
    out[i] = x[q[head]];
  }
}

// The same outputs as the four formulas, as straight loops into kept buffers.
struct HandWritten {
  std::vector<std::vector<double>> out = std::vector<std::vector<double>>(20);
  std::vector<double> e12, e26, ll, hh, rsv, ma20;
  std::vector<size_t> q;

  void Run(const fundamo::KLineColumns& b) {
    const size_t n = b.size();
    size_t k = 0;
    for (int len : kMaLens) HandMa(b.close, len, out[k++]);
    out[k++].assign(b.vol.begin(), b.vol.end());
    HandMa(b.vol, 5, out[k++]);
    HandMa(b.vol, 10, out[k++]);
    HandSmooth(b.close, 2.0 / 13, e12);
    HandSmooth(b.close, 2.0 / 27, e26);
    auto& dif = out[k++];
    dif.resize(n);
    for (size_t i = 0; i < n; ++i) dif[i] = e12[i] - e26[i];
    auto& dea = out[k++];
    HandSmooth(dif, 2.0 / 10, dea);
    auto& macd = out[k++];
    macd.resize(n);
    for (size_t i = 0; i < n; ++i) macd[i] = (dif[i] - dea[i]) * 2;
    HandWindow(b.low, 9, false, q, ll);
    HandWindow(b.high, 9, true, q, hh);
    rsv.resize(n);
    for (size_t i = 0; i < n; ++i) rsv[i] = hh[i] == ll[i] ? NAN : (b.close[i] - ll[i]) / (hh[i] - ll[i]) * 100;
    auto& kk = out[k++];
    auto& d = out[k++];
    HandSmooth(rsv, 1.0 / 3, kk);
    HandSmooth(kk, 1.0 / 3, d);
    HandMa(b.close, 20, ma20);
    auto& j = out[k++];
    auto& cross = out[k++];
    j.resize(n);
    cross.resize(n);
    for (size_t i = 0; i < n; ++i) {
      j[i] = 3 * kk[i] - 2 * d[i];
      cross[i] = i > 0 && kk[i] > d[i] && kk[i - 1] <= d[i - 1] && ma20[i] != DBL_MAX && b.close[i] > ma20[i];
    }
    out.resize(k);
    for (auto& v : out) FinishOutput(v);
  }
};

void BM_FormulaEngine(benchmark::State& state) {
  const auto bars = Bars();
  GSHELPER::CGSHelper helpers[4];
  const char* texts[] = {kMa, kVol, kMacd, kUser};
  for (int i = 0; i < 4; ++i)
    if (!fundamo::CompileFormula(texts[i], {}, helpers[i])) state.SkipWithError("compile failed");
  // The baseline must compute the same outputs, or the comparison means nothing.
  HandWritten handWritten;
  handWritten.Run(bars);
  const auto& hand = handWritten.out;
  size_t line = 0;
  for (auto& h : helpers) {
    for (const auto& out : h.Calc(bars)) {
      const auto& want = hand[line++];
      for (size_t i = 0; i < want.size(); ++i)
        if (std::fabs(out.data[i] - want[i]) > 1e-9 * std::max(1.0, std::fabs(want[i])))
          state.SkipWithError(("baseline differs: " + out.name).c_str());
    }
  }
  // Steady state: each formula's output list is kept and refilled, as a chart recalculating on a tick.
  std::vector<fundamo::FormulaOutput> outputs[4];
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) {
      helpers[i].Calc(bars, outputs[i]);
      benchmark::DoNotOptimize(outputs[i].data());
    }
  }
  state.SetLabel("MA(10 lines)+VOL+MACD+user, 6000 bars");
}
BENCHMARK(BM_FormulaEngine)->Unit(benchmark::kMicrosecond);

// The same with a new output list per calculation.
void BM_FormulaEngineFreshOutputs(benchmark::State& state) {
  const auto bars = Bars();
  GSHELPER::CGSHelper helpers[4];
  const char* texts[] = {kMa, kVol, kMacd, kUser};
  for (int i = 0; i < 4; ++i) fundamo::CompileFormula(texts[i], {}, helpers[i]);
  for (auto _ : state) {
    for (auto& h : helpers) {
      auto out = h.Calc(bars);
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_FormulaEngineFreshOutputs)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenBaseline(benchmark::State& state) {
  const auto bars = Bars();
  HandWritten hand;
  for (auto _ : state) {
    hand.Run(bars);
    benchmark::DoNotOptimize(hand.out.data());
  }
  state.SetLabel("same indicators as plain loops");
}
BENCHMARK(BM_HandWrittenBaseline)->Unit(benchmark::kMicrosecond);

void BM_CompileFormulas(benchmark::State& state) {
  const char* texts[] = {kMa, kVol, kMacd, kUser};
  for (auto _ : state) {
    for (const char* t : texts) {
      GSHELPER::CGSHelper h;
      benchmark::DoNotOptimize(fundamo::CompileFormula(t, {}, h));
    }
  }
  state.SetLabel("compile the four formulas");
}
BENCHMARK(BM_CompileFormulas)->Unit(benchmark::kMicrosecond);

// The path the charts take: each recalculation creates a calculation over packed bar records, runs it, reads
// its outputs and destroys it (the formula compiled anew each time).
void BM_FormulaCoreCalculations(benchmark::State& state) {
  const auto bars = Bars();
  std::vector<fundamo::ENGINE_BAR> records(bars.size());
  for (size_t i = 0; i < bars.size(); ++i) {
    fundamo::ENGINE_BAR r{};
    r.time = fundamo::DateTimeOfBarDate(20200101);
    r.open = static_cast<float>(bars.open[i]);
    r.high = static_cast<float>(bars.high[i]);
    r.low = static_cast<float>(bars.low[i]);
    r.close = static_cast<float>(bars.close[i]);
    r.volume = bars.vol[i];
    records[i] = r;
  }
  const char* texts[] = {kMa, kVol, kMacd, kUser};
  fundamo::FORMULA formulas[4] = {};
  for (int i = 0; i < 4; ++i) formulas[i].src = const_cast<char*>(texts[i]);
  for (auto _ : state) {
    for (auto& f : formulas) {
      const intptr_t h = FORMULA_CORE_Create_Use_KLine_Data_Formula(
          nullptr, nullptr, ".", 0, 9, 0, "X", records[0].time, records.back().time, records.data(),
          static_cast<int>(records.size()), &f, nullptr);
      int info = 0;
      char err[1024] = {};
      const int run = FORMULA_CORE_Exec_Formula(h, &info, err, &f);
      fundamo::ENGINE_OUTPUT out{};
      while (FORMULA_CORE_GetNextOutput(h, run, &out)) benchmark::DoNotOptimize(out.output);
      FORMULA_CORE_Destroy(h);
    }
  }
  state.SetLabel("the same through create, run, outputs, destroy");
}
BENCHMARK(BM_FormulaCoreCalculations)->Unit(benchmark::kMicrosecond);

// Every formula of the shipped database with its parameters, read once.
struct Shipped {
  std::string src;
  std::vector<fundamo::FORMULA_PARA> params;
};
std::vector<Shipped> ShippedFormulas() {
  std::vector<Shipped> out;
  FORMULA_SetDatabasePath((std::string(VZ_BIN_DIR) + "/config/fcrpure.dat").c_str());
  char err[1024] = {};
  void* list = FORMULA_DB_GetFormulaList(err, sizeof err);
  for (int i = 0; list && i < FORMULA_DB_GetCount(list); ++i) {
    fundamo::FORMULA* f = FORMULA_DB_GetFormula(list, i);
    Shipped s;
    s.src = f->src ? f->src : "";
    for (int k = 0; k < f->paracount; ++k) s.params.push_back(f->paraArray[k]);
    out.push_back(std::move(s));
    fundamo::FreeFormulaRecord(f);
  }
  FORMULA_Uninit();
  return out;
}

void BM_CompileShippedFormulas(benchmark::State& state) {
  const auto shipped = ShippedFormulas();
  if (shipped.size() < 100) state.SkipWithError("the shipped formula database is missing");
  for (auto _ : state) {
    for (const auto& s : shipped) {
      GSHELPER::CGSHelper h;
      if (!fundamo::CompileFormula(s.src, s.params, h)) state.SkipWithError("a shipped formula does not compile");
      benchmark::DoNotOptimize(h.HasProgram());
    }
  }
  state.SetLabel(std::to_string(shipped.size()) + " shipped formulas compiled");
}
BENCHMARK(BM_CompileShippedFormulas)->Unit(benchmark::kMillisecond);

// Baseline: one pass over the same sources that upper-cases every byte into a scratch text, the least any
// compiler must do with them.
void BM_ScanShippedSources(benchmark::State& state) {
  const auto shipped = ShippedFormulas();
  std::string scratch;
  for (auto _ : state) {
    for (const auto& s : shipped) {
      scratch.assign(s.src);
      for (char& c : scratch) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      benchmark::DoNotOptimize(scratch.data());
    }
  }
  state.SetLabel("baseline: one pass over the shipped sources");
}
BENCHMARK(BM_ScanShippedSources)->Unit(benchmark::kMillisecond);

}  // namespace
