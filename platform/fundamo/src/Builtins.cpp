// The function table: every built-in beyond the core operators, each a whole-column kernel.
// Empty values are quiet NaNs here, as everywhere inside the evaluator.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Program.h"

namespace fundamo::detail {

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

inline bool Truth(double v) { return std::fabs(v) >= 1e-5; }
inline bool Empty(double v) { return std::isnan(v); }

int Window(double v) {
  if (std::isnan(v) || v < 0 || v > 1e9) return -1;
  return static_cast<int>(v + 1e-9);
}

void Fill(double* out, int n, double v) { std::fill(out, out + n, v); }

template <typename F>
void Map1(double* out, const KernelArgs& a, F f) {
  const double* x = a.in[0];
  for (int i = 0; i < a.n; ++i) out[i] = Empty(x[i]) ? kNan : f(x[i]);
}

template <typename F>
void Map2(double* out, const KernelArgs& a, F f) {
  const double* x = a.in[0];
  const double* y = a.in[1];
  for (int i = 0; i < a.n; ++i) out[i] = (Empty(x[i]) || Empty(y[i])) ? kNan : f(x[i], y[i]);
}

// Round half away from zero.
double RoundHalf(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// ---- maths
void KSqrt(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return x < 0 ? kNan : std::sqrt(x); }); }
void KExp(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return std::exp(x); }); }
void KLn(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return x <= 0 ? kNan : std::log(x); }); }
void KLog(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return x <= 0 ? kNan : std::log10(x); }); }
void KIntPart(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return std::trunc(x); }); }
void KFracPart(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return x - std::trunc(x); }); }
void KCeiling(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return std::ceil(x); }); }
void KFloor(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return std::floor(x); }); }
void KSign(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }); }
void KRound(double* o, const KernelArgs& a) { Map1(o, a, RoundHalf); }
void KReverse(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return -x; }); }
void KSin(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return std::sin(x); }); }
void KCos(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return std::cos(x); }); }
void KTan(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return std::tan(x); }); }
void KAtan(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return std::atan(x); }); }
void KAsin(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return std::fabs(x) > 1 ? kNan : std::asin(x); }); }
void KAcos(double* o, const KernelArgs& a) { Map1(o, a, [](double x) { return std::fabs(x) > 1 ? kNan : std::acos(x); }); }
void KRound2(double* o, const KernelArgs& a) {
  const int digits = std::clamp(Window(a.s[0]), 0, 10);
  const double scale = std::pow(10.0, digits);
  Map1(o, a, [scale](double x) { return RoundHalf(x * scale) / scale; });
}
void KPow(double* o, const KernelArgs& a) {
  Map2(o, a, [](double x, double y) {
    const double r = std::pow(x, y);
    return std::isfinite(r) ? r : kNan;
  });
}
void KMod(double* o, const KernelArgs& a) { Map2(o, a, [](double x, double y) { return y == 0 ? kNan : std::fmod(x, y); }); }

// ---- logic
void KBetween(double* o, const KernelArgs& a) {
  const double *x = a.in[0], *lo = a.in[1], *hi = a.in[2];
  for (int i = 0; i < a.n; ++i) o[i] = (x[i] >= lo[i] && x[i] <= hi[i]) || (x[i] <= lo[i] && x[i] >= hi[i]);
}
void KRange(double* o, const KernelArgs& a) {
  const double *x = a.in[0], *lo = a.in[1], *hi = a.in[2];
  for (int i = 0; i < a.n; ++i) o[i] = x[i] > lo[i] && x[i] < hi[i];
}
void KIff(double* o, const KernelArgs& a) {
  for (int i = 0; i < a.n; ++i) o[i] = Truth(a.in[0][i]) ? a.in[1][i] : a.in[2][i];
}
void KLongCross(double* o, const KernelArgs& a) {
  const double *x = a.in[0], *y = a.in[1];
  const int len = Window(a.s[0]);
  int below = 0;  // consecutive bars with x < y before this one
  for (int i = 0; i < a.n; ++i) {
    o[i] = len >= 0 && x[i] > y[i] && below >= len;
    below = x[i] < y[i] ? below + 1 : 0;
  }
}
void KEvery(double* o, const KernelArgs& a) {
  const int len = Window(a.s[0]);
  int run = 0;
  for (int i = 0; i < a.n; ++i) {
    run = Truth(a.in[0][i]) ? run + 1 : 0;
    o[i] = len > 0 && run >= len;
  }
}
void KExist(double* o, const KernelArgs& a) {
  const int len = Window(a.s[0]);
  int last = -1;
  for (int i = 0; i < a.n; ++i) {
    if (Truth(a.in[0][i])) last = i;
    o[i] = len > 0 && last >= 0 && i - last < len;
  }
}
void KFilter(double* o, const KernelArgs& a) {
  const int len = std::max(0, Window(a.s[0]));
  int quietUntil = -1;
  for (int i = 0; i < a.n; ++i) {
    const bool on = i > quietUntil && Truth(a.in[0][i]);
    o[i] = on;
    if (on) quietUntil = i + len;
  }
}
void KIsLastBar(double* o, const KernelArgs& a) {
  Fill(o, a.n, 0);
  if (a.n > 0) o[a.n - 1] = 1;
}
void KBarPos(double* o, const KernelArgs& a) {
  for (int i = 0; i < a.n; ++i) o[i] = i + 1;
}
void KEmpty(double* o, const KernelArgs& a) { Fill(o, a.n, kNan); }

// ---- references
void KBarsLastCount(double* o, const KernelArgs& a) {
  int run = 0;
  for (int i = 0; i < a.n; ++i) {
    run = Truth(a.in[0][i]) ? run + 1 : 0;
    o[i] = run;
  }
}
void KBarsCount(double* o, const KernelArgs& a) {
  int first = -1;
  for (int i = 0; i < a.n; ++i) {
    if (first < 0 && !Empty(a.in[0][i])) first = i;
    o[i] = first < 0 ? kNan : i - first + 1;
  }
}
// Writes backwards: a true bar marks itself and the N-1 bars before it.
void KBackSet(double* o, const KernelArgs& a) {
  Fill(o, a.n, 0);
  for (int i = 0; i < a.n; ++i) {
    if (!Truth(a.in[0][i])) continue;
    const int len = Window(a.in[1][i]);
    for (int k = std::max(0, i - len + 1); k <= i && len > 0; ++k) o[k] = 1;
  }
}
void KValueWhen(double* o, const KernelArgs& a) {
  double held = kNan;
  for (int i = 0; i < a.n; ++i) {
    if (Truth(a.in[0][i])) held = a.in[1][i];
    o[i] = held;
  }
}
void KRefX(double* o, const KernelArgs& a) {
  const int k = Window(a.s[0]);
  for (int i = 0; i < a.n; ++i) o[i] = (k >= 0 && i + k < a.n) ? a.in[0][i + k] : kNan;
}
void KConst(double* o, const KernelArgs& a) { Fill(o, a.n, a.n > 0 ? a.in[0][a.n - 1] : kNan); }
template <bool kHigh>
void KExtremeBars(double* o, const KernelArgs& a) {
  const int len = Window(a.s[0]);
  const double* x = a.in[0];
  for (int i = 0; i < a.n; ++i) {
    if (len < 0) {
      o[i] = kNan;
      continue;
    }
    const int from = (len == 0 || len > i + 1) ? 0 : i + 1 - len;
    int best = -1;
    for (int j = i; j >= from; --j)  // the latest of equal extremes
      if (!Empty(x[j]) && (best < 0 || (kHigh ? x[j] > x[best] : x[j] < x[best]))) best = j;
    o[i] = best < 0 ? kNan : i - best;
  }
}
void KSumBars(double* o, const KernelArgs& a) {
  const double* x = a.in[0];
  const double* want = a.in[1];
  for (int i = 0; i < a.n; ++i) {
    o[i] = kNan;
    if (Empty(want[i])) continue;
    double sum = 0;
    for (int j = i; j >= 0; --j) {
      if (!Empty(x[j])) sum += x[j];
      if (sum >= want[i]) {
        o[i] = i - j;
        break;
      }
    }
  }
}
void KMular(double* o, const KernelArgs& a) {
  const int len = Window(a.s[0]);
  const double* x = a.in[0];
  if (len < 0) return Fill(o, a.n, kNan);
  if (len == 0) {
    double p = kNan;
    for (int i = 0; i < a.n; ++i) {
      if (!Empty(x[i])) p = Empty(p) ? x[i] : p * x[i];
      o[i] = p;
    }
    return;
  }
  for (int i = 0; i < a.n; ++i) {
    if (i < len - 1) {
      o[i] = kNan;
      continue;
    }
    double p = 1;
    for (int j = i - len + 1; j <= i; ++j) p *= x[j];
    o[i] = p;
  }
}

// ---- smoothing
void KWma(double* o, const KernelArgs& a) {
  const int len = Window(a.s[0]);
  const double* x = a.in[0];
  const double total = len * (len + 1) / 2.0;
  for (int i = 0; i < a.n; ++i) {
    o[i] = kNan;
    if (len <= 0 || i < len - 1) continue;
    double s = 0;
    for (int k = 1; k <= len; ++k) s += k * x[i - len + k];
    o[i] = s / total;  // an empty value in the window stays empty
  }
}
void KDma(double* o, const KernelArgs& a) {
  double y = kNan;
  for (int i = 0; i < a.n; ++i) {
    const double x = a.in[0][i], w = a.in[1][i];
    if (Empty(x) || !(w > 0 && w <= 1)) {
      o[i] = kNan;
      continue;
    }
    y = Empty(y) ? x : w * x + (1 - w) * y;
    o[i] = y;
  }
}

// ---- statistics over a full window without empty values
template <typename F>
void Windowed(double* o, const KernelArgs& a, int minLen, F f) {
  const int len = Window(a.s[0]);
  const double* x = a.in[0];
  int empty = 0;
  for (int i = 0; i < a.n; ++i) {
    empty += Empty(x[i]);
    if (len > 0 && i >= len) empty -= Empty(x[i - len]);
    o[i] = (len < minLen || i < len - 1 || empty > 0) ? kNan : f(x + i - len + 1, len);
  }
}
double Mean(const double* w, int len) {
  double m = 0;
  for (int j = 0; j < len; ++j) m += w[j];
  return m / len;
}
// A window of equal values has no spread at all: rounding noise of the mean must not become one
// (CCI divides by AVEDEV and would swing between limits on a flat market).
bool AllEqual(const double* w, int len) {
  for (int j = 1; j < len; ++j)
    if (w[j] != w[0]) return false;
  return true;
}
double SumSq(const double* w, int len) {
  if (AllEqual(w, len)) return 0;
  const double m = Mean(w, len);
  double ss = 0;
  for (int j = 0; j < len; ++j) ss += (w[j] - m) * (w[j] - m);
  return ss;
}
void KVar(double* o, const KernelArgs& a) { Windowed(o, a, 2, [](const double* w, int n) { return SumSq(w, n) / (n - 1); }); }
void KVarP(double* o, const KernelArgs& a) { Windowed(o, a, 1, [](const double* w, int n) { return SumSq(w, n) / n; }); }
void KStdP(double* o, const KernelArgs& a) {
  Windowed(o, a, 1, [](const double* w, int n) { return std::sqrt(SumSq(w, n) / n); });
}
void KDevSq(double* o, const KernelArgs& a) { Windowed(o, a, 1, SumSq); }
void KAveDev(double* o, const KernelArgs& a) {
  Windowed(o, a, 1, [](const double* w, int n) {
    if (AllEqual(w, n)) return 0.0;
    const double m = Mean(w, n);
    double s = 0;
    for (int j = 0; j < n; ++j) s += std::fabs(w[j] - m);
    return s / n;
  });
}
// Least squares of the window against 0..n-1.
void Regression(const double* w, int n, double& slope, double& intercept) {
  const double mx = (n - 1) / 2.0;
  const double my = Mean(w, n);
  double sxy = 0, sxx = 0;
  for (int j = 0; j < n; ++j) {
    sxy += (j - mx) * (w[j] - my);
    sxx += (j - mx) * (j - mx);
  }
  slope = sxx == 0 ? 0 : sxy / sxx;
  intercept = my - slope * mx;
}
void KSlope(double* o, const KernelArgs& a) {
  Windowed(o, a, 2, [](const double* w, int n) {
    double b, c;
    Regression(w, n, b, c);
    return b;
  });
}
void KForcast(double* o, const KernelArgs& a) {
  Windowed(o, a, 2, [](const double* w, int n) {
    double b, c;
    Regression(w, n, b, c);
    return c + b * (n - 1);
  });
}

// ---- time
double DateOf(const KLineColumns* b, int i) { return b && static_cast<int>(b->date.size()) > i ? b->date[i] : kNan; }
double TimeOf(const KLineColumns* b, int i) { return b && static_cast<int>(b->time.size()) > i ? b->time[i] : kNan; }
template <typename F>
void FromDate(double* o, const KernelArgs& a, F f) {
  for (int i = 0; i < a.n; ++i) {
    const double d = DateOf(a.bars, i);
    o[i] = (Empty(d) || d <= 0 || d >= 1e9) ? kNan : f(static_cast<long>(d));
  }
}
template <typename F>
void FromTime(double* o, const KernelArgs& a, F f) {
  for (int i = 0; i < a.n; ++i) {
    const double t = TimeOf(a.bars, i);
    o[i] = (Empty(t) || t < 0 || t >= 1e7) ? kNan : f(static_cast<long>(t));
  }
}
void KYear(double* o, const KernelArgs& a) { FromDate(o, a, [](long d) { return double(d / 10000); }); }
void KMonth(double* o, const KernelArgs& a) { FromDate(o, a, [](long d) { return double(d / 100 % 100); }); }
void KDay(double* o, const KernelArgs& a) { FromDate(o, a, [](long d) { return double(d % 100); }); }
void KHour(double* o, const KernelArgs& a) { FromTime(o, a, [](long t) { return double(t / 10000); }); }
void KMinute(double* o, const KernelArgs& a) { FromTime(o, a, [](long t) { return double(t / 100 % 100); }); }
// 0 Sunday to 6 Saturday (Zeller's congruence).
void KWeekday(double* o, const KernelArgs& a) {
  FromDate(o, a, [](long d) {
    long y = d / 10000, m = d / 100 % 100;
    const long q = d % 100;
    if (m < 3) {
      m += 12;
      --y;
    }
    const long h = (q + 13 * (m + 1) / 5 + y + y / 4 - y / 100 + y / 400) % 7;  // 0 Saturday
    return double((h + 6) % 7);
  });
}
void KPeriod(double* o, const KernelArgs& a) { Fill(o, a.n, a.period); }

// ---- indicators: parabolic stop and reverse. Starts after N bars with the trend of the first N closes;
// the stop moves by the acceleration toward the extreme point, which grows by S% up to M% per new extreme.
void Sar(double* o, const KernelArgs& a, bool turns) {
  const int len = Window(a.s[0]);
  const double step = a.s[1] / 100, most = a.s[2] / 100;
  const KLineColumns* b = a.bars;
  Fill(o, a.n, turns ? 0.0 : kNan);
  if (!b || len <= 0 || a.n < len || !(step > 0) || !(most >= step) || static_cast<int>(b->high.size()) < a.n ||
      static_cast<int>(b->low.size()) < a.n)
    return;
  const double *h = b->high.data(), *l = b->low.data(), *c = b->close.data();
  bool up = c[len - 1] >= c[0];
  double hi = h[0], lo = l[0];
  for (int j = 1; j < len; ++j) {
    hi = std::max(hi, h[j]);
    lo = std::min(lo, l[j]);
  }
  double sar = up ? lo : hi, ep = up ? hi : lo, af = step;
  if (!turns) o[len - 1] = sar;
  for (int i = len; i < a.n; ++i) {
    sar += af * (ep - sar);
    int turned = 0;
    if (up) {
      if (l[i] < sar) {
        up = false, turned = -1;
        sar = ep, ep = l[i], af = step;
      } else if (h[i] > ep) {
        ep = h[i], af = std::min(af + step, most);
      }
    } else {
      if (h[i] > sar) {
        up = true, turned = 1;
        sar = ep, ep = h[i], af = step;
      } else if (l[i] < ep) {
        ep = l[i], af = std::min(af + step, most);
      }
    }
    o[i] = turns ? turned : sar;
  }
}
void KSar(double* o, const KernelArgs& a) { Sar(o, a, false); }
void KSarTurn(double* o, const KernelArgs& a) { Sar(o, a, true); }

}  // namespace

const std::vector<BuiltIn>& BuiltIns() {
  // Categories: 0 quote data, 2 time, 3 reference, 4 logic, 5 maths, 6 statistics, 7 indicators, 8 finance,
  // 10 live quote, 11 drawing, 14 other.
  static const std::vector<BuiltIn> table = {
      {"SQRT", 1, 0, KSqrt, 5, 0},          {"EXP", 1, 0, KExp, 5, 0},
      {"LN", 1, 0, KLn, 5, 0},              {"LOG", 1, 0, KLog, 5, 0},
      {"INTPART", 1, 0, KIntPart, 5, 0},    {"FRACPART", 1, 0, KFracPart, 5, 0},
      {"CEILING", 1, 0, KCeiling, 5, 0},    {"FLOOR", 1, 0, KFloor, 5, 0},
      {"SIGN", 1, 0, KSign, 5, 0},          {"ROUND", 1, 0, KRound, 5, 0},
      {"ROUND2", 1, 1, KRound2, 5, 0},      {"REVERSE", 1, 0, KReverse, 5, 0},
      {"SIN", 1, 0, KSin, 5, 0},            {"COS", 1, 0, KCos, 5, 0},
      {"TAN", 1, 0, KTan, 5, 0},            {"ATAN", 1, 0, KAtan, 5, 0},
      {"ASIN", 1, 0, KAsin, 5, 0},          {"ACOS", 1, 0, KAcos, 5, 0},
      {"POW", 2, 0, KPow, 5, 0},            {"MOD", 2, 0, KMod, 5, 0},
      {"BETWEEN", 3, 0, KBetween, 4, 0},    {"RANGE", 3, 0, KRange, 4, 0},
      {"IFF", 3, 0, KIff, 4, 0},            {"IFELSE", 3, 0, KIff, 4, 0},
      {"LONGCROSS", 2, 1, KLongCross, 4, 2},
      {"EVERY", 1, 1, KEvery, 4, 1},        {"EXIST", 1, 1, KExist, 4, 1},
      {"FILTER", 1, 1, KFilter, 3, 0},      {"ISLASTBAR", 0, 0, KIsLastBar, 3, 0},
      {"BARPOS", 0, 0, KBarPos, 3, 0},      {"DRAWNULL", 0, 0, KEmpty, 11, 0},
      {"BARSLASTCOUNT", 1, 0, KBarsLastCount, 3, 0},
      {"BARSCOUNT", 1, 0, KBarsCount, 3, 0},
      {"BACKSET", 2, 0, KBackSet, 3, 0},    {"VALUEWHEN", 2, 0, KValueWhen, 3, 0},
      {"REFX", 1, 1, KRefX, 3, 0},          {"CONST", 1, 0, KConst, 3, 0},
      {"HHVBARS", 1, 1, KExtremeBars<true>, 3, 1},
      {"LLVBARS", 1, 1, KExtremeBars<false>, 3, 1},
      {"SUMBARS", 2, 0, KSumBars, 3, 0},    {"MULAR", 1, 1, KMular, 3, 1},
      {"WMA", 1, 1, KWma, 3, 1},            {"DMA", 2, 0, KDma, 3, 0},
      {"VAR", 1, 1, KVar, 6, 1},            {"VARP", 1, 1, KVarP, 6, 1},
      {"STDP", 1, 1, KStdP, 6, 1},          {"DEVSQ", 1, 1, KDevSq, 6, 1},
      {"AVEDEV", 1, 1, KAveDev, 6, 1},      {"SLOPE", 1, 1, KSlope, 6, 1},
      {"FORCAST", 1, 1, KForcast, 6, 1},
      {"YEAR", 0, 0, KYear, 2, 0},          {"MONTH", 0, 0, KMonth, 2, 0},
      {"DAY", 0, 0, KDay, 2, 0},            {"HOUR", 0, 0, KHour, 2, 0},
      {"MINUTE", 0, 0, KMinute, 2, 0},      {"WEEKDAY", 0, 0, KWeekday, 2, 0},
      {"PERIOD", 0, 0, KPeriod, 2, 0},
      {"SAR", 0, 3, KSar, 7, 1},            {"SARTURN", 0, 3, KSarTurn, 7, 1},
      // Outside data the engine is not given: known names that answer empty values.
      {"CAPITAL", 0, 0, KEmpty, 8, 0},      {"COST", -1, 0, KEmpty, 9, 0},
      {"WINNER", -1, 0, KEmpty, 9, 0},      {"LWINNER", -1, 0, KEmpty, 9, 0},
      {"PWINNER", -1, 0, KEmpty, 9, 0},     {"COSTEX", -1, 0, KEmpty, 9, 0},
      {"PPART", -1, 0, KEmpty, 9, 0},       {"LFS", -1, 0, KEmpty, 9, 0},
      {"FINANCE", -1, 0, KEmpty, 8, 0},     {"PFIN", -1, 0, KEmpty, 8, 0},
      {"DYNAINFO", -1, 0, KEmpty, 10, 0},   {"ASKPRICE", -1, 0, KEmpty, 10, 0},
      {"ASKVOL", -1, 0, KEmpty, 10, 0},     {"BIDPRICE", -1, 0, KEmpty, 10, 0},
      {"BIDVOL", -1, 0, KEmpty, 10, 0},     {"BUYVOL", 0, 0, KEmpty, 10, 0},
      {"SELLVOL", 0, 0, KEmpty, 10, 0},     {"ISBUYORDER", 0, 0, KEmpty, 10, 0},
      {"ISSELLORDER", 0, 0, KEmpty, 10, 0}, {"INDEXC", 0, 0, KEmpty, 1, 0},
      {"INDEXO", 0, 0, KEmpty, 1, 0},       {"INDEXH", 0, 0, KEmpty, 1, 0},
      {"INDEXL", 0, 0, KEmpty, 1, 0},       {"INDEXV", 0, 0, KEmpty, 1, 0},
      {"INDEXA", 0, 0, KEmpty, 1, 0},       {"BETA", -1, 0, KEmpty, 8, 0},
  };
  return table;
}

const BuiltIn* FindBuiltIn(const std::string& name) {
  for (const auto& b : BuiltIns())
    if (name == b.name) return &b;
  return nullptr;
}

}  // namespace fundamo::detail
