// The column evaluator: every operation fills one whole column in one pass. Inside, the empty value is a
// quiet NaN so that arithmetic needs no branches; outputs turn it (and infinities) into kEmptyValue.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Lexer.h"
#include "Program.h"
#include "fundamo/Fundamo.h"

namespace fundamo::detail {

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

inline bool Truth(double v) { return std::fabs(v) >= 1e-5; }  // false for NaN too

// Window length from a scalar argument: whole bars, negative or empty counts as invalid (-1).
int Window(double v) {
  if (std::isnan(v) || v < 0 || v > 1e9) return -1;
  return static_cast<int>(v + 1e-9);
}

void Ma(double* out, const double* x, int n, int len) {
  if (len <= 0) {
    std::fill(out, out + n, kNan);
    return;
  }
  // Branch-free: an empty value adds 0 to the sum and 1 to the count of empty bars in the window.
  double sum = 0;
  int empty = 0;
  const double scale = 1.0 / len;
  for (int i = 0; i < n; ++i) {
    const double v = x[i];
    const bool vEmpty = std::isnan(v);
    sum += vEmpty ? 0.0 : v;
    empty += vEmpty;
    if (i >= len) {
      const double w = x[i - len];
      const bool wEmpty = std::isnan(w);
      sum -= wEmpty ? 0.0 : w;
      empty -= wEmpty;
    }
    out[i] = (i >= len - 1 && empty == 0) ? sum * scale : kNan;
  }
}

// Y = (w * X + (1 - w) * Y'), starting at the first value.
void Smooth(double* out, const double* x, int n, double w) {
  double y = kNan;
  for (int i = 0; i < n; ++i) {
    if (std::isnan(x[i])) {
      out[i] = kNan;
      continue;
    }
    y = std::isnan(y) ? x[i] : w * x[i] + (1 - w) * y;
    out[i] = y;
  }
}

void Ref(double* out, const double* x, int n, int k) {
  if (k < 0) k = n;
  const int shift = std::min(k, n);
  std::fill(out, out + shift, kNan);
  std::copy(x, x + (n - shift), out + shift);
}

// Highest or lowest over the last len bars (all bars when 0; fewer at the start), empty values skipped.
template <bool kHigh>
void Extreme(double* out, const double* x, int n, int len, std::vector<int>& deque) {
  if (len < 0) {
    std::fill(out, out + n, kNan);
    return;
  }
  deque.resize(static_cast<size_t>(n) + 1);
  int head = 0, tail = 0;
  for (int i = 0; i < n; ++i) {
    if (!std::isnan(x[i])) {
      while (tail > head && (kHigh ? x[deque[tail - 1]] <= x[i] : x[deque[tail - 1]] >= x[i])) --tail;
      deque[tail++] = i;
    }
    if (len > 0)
      while (tail > head && deque[head] <= i - len) ++head;
    out[i] = tail > head ? x[deque[head]] : kNan;
  }
}

void Sum(double* out, const double* x, int n, int len) {
  if (len < 0) {
    std::fill(out, out + n, kNan);
    return;
  }
  double sum = 0;
  int valid = 0;
  for (int i = 0; i < n; ++i) {
    if (!std::isnan(x[i])) {
      sum += x[i];
      ++valid;
    }
    if (len > 0 && i >= len && !std::isnan(x[i - len])) {
      sum -= x[i - len];
      --valid;
    }
    out[i] = valid > 0 ? sum : kNan;
  }
}

void Count(double* out, const double* x, int n, int len) {
  if (len < 0) {
    std::fill(out, out + n, kNan);
    return;
  }
  int count = 0;
  for (int i = 0; i < n; ++i) {
    count += Truth(x[i]);
    if (len > 0 && i >= len) count -= Truth(x[i - len]);
    out[i] = count;
  }
}

// Sample standard deviation over a full window; each window summed afresh so that large prices
// with small spreads keep their precision.
void Std(double* out, const double* x, int n, int len) {
  int empty = 0;
  for (int i = 0; i < n; ++i) {
    empty += std::isnan(x[i]);
    if (len > 0 && i >= len) empty -= std::isnan(x[i - len]);
    if (len < 2 || i < len - 1 || empty > 0) {
      out[i] = kNan;
      continue;
    }
    const double* w = x + i - len + 1;
    bool flat = true;  // equal values: exactly no spread, not the rounding noise of the mean
    for (int j = 1; j < len && flat; ++j) flat = w[j] == w[0];
    if (flat) {
      out[i] = 0;
      continue;
    }
    double mean = 0;
    for (int j = 0; j < len; ++j) mean += w[j];
    mean /= len;
    double ss = 0;
    for (int j = 0; j < len; ++j) ss += (w[j] - mean) * (w[j] - mean);
    out[i] = std::sqrt(ss / (len - 1));
  }
}

void RefPerBar(double* out, const double* x, const double* len, int n) {
  for (int i = 0; i < n; ++i) {
    const int w = Window(len[i]);
    out[i] = (w >= 0 && w <= i) ? x[i - w] : kNan;
  }
}

// Window lengths from a series: each bar scans its own window (0: from the first bar, kept running).
template <bool kHigh>
void ExtremePerBar(double* out, const double* x, const double* len, int n) {
  double running = kNan;
  for (int i = 0; i < n; ++i) {
    if (!std::isnan(x[i]) && (std::isnan(running) || (kHigh ? x[i] > running : x[i] < running))) running = x[i];
    const int w = Window(len[i]);
    if (w < 0) {
      out[i] = kNan;
      continue;
    }
    if (w == 0 || w > i) {
      out[i] = running;
      continue;
    }
    double best = kNan;
    for (int j = i - w + 1; j <= i; ++j)
      if (!std::isnan(x[j]) && (std::isnan(best) || (kHigh ? x[j] > best : x[j] < best))) best = x[j];
    out[i] = best;
  }
}

// Sums and counts over windows read per bar, from running totals of the bars so far.
void SumPerBar(double* out, const double* x, const double* len, int n, bool count, std::vector<double>& total,
               std::vector<int>& valid) {
  total.assign(static_cast<size_t>(n) + 1, 0.0);
  valid.assign(static_cast<size_t>(n) + 1, 0);
  for (int i = 0; i < n; ++i) {
    const double v = count ? (Truth(x[i]) ? 1.0 : 0.0) : (std::isnan(x[i]) ? 0.0 : x[i]);
    total[i + 1] = total[i] + v;
    valid[i + 1] = valid[i] + (count || !std::isnan(x[i]));
  }
  for (int i = 0; i < n; ++i) {
    const int w = Window(len[i]);
    if (w < 0) {
      out[i] = kNan;
      continue;
    }
    const int from = (w == 0 || w > i + 1) ? 0 : i + 1 - w;
    out[i] = valid[i + 1] - valid[from] > 0 ? total[i + 1] - total[from] : kNan;
  }
}

void BarsLast(double* out, const double* x, int n) {
  int last = -1;
  for (int i = 0; i < n; ++i) {
    if (Truth(x[i])) last = i;
    out[i] = last < 0 ? kNan : i - last;
  }
}

const std::vector<double>* DataColumnOf(const KLineColumns& bars, int column) {
  switch (column) {
    case kOpen: return &bars.open;
    case kHigh: return &bars.high;
    case kLow: return &bars.low;
    case kClose: return &bars.close;
    case kVol: return &bars.vol;
    case kAmount: return &bars.amount;
    case kOpenInterest: return &bars.openinterest;
    case kDate: return &bars.date;
    case kTime: return &bars.time;
  }
  return nullptr;
}

// Bars an operation needs before its first value, beyond those its inputs need.
int OwnLookback(const Op& op, const std::vector<ConstValue>& consts) {
  auto len = [&](const Node* node) { return std::max(0, Window(EvalScalar(node, consts))); };
  switch (op.code) {
    case Code::Ma:
    case Code::Std:
    case Code::Hhv:
    case Code::Llv:
    case Code::Sum:
    case Code::Count:
      return std::max(0, len(op.n1) - 1);
    case Code::Ref:
      return len(op.n1);
    case Code::Cross:
      return 1;
    case Code::Func:
      if (op.fn->lookback == 1) return std::max(0, len(op.n1) - 1);
      if (op.fn->lookback == 2) return len(op.n1);
      return 0;
    default:
      return 0;
  }
}

// Engine periods from the shortest to the longest, for the period two bars are compared in.
int PeriodRank(int period) {
  static const int kOrder[] = {16, 1, 2, 8, 3, 4, 5, 6, 7, 9, 15, 10, 11, 12, 13, 14};
  for (int i = 0; i < 16; ++i)
    if (kOrder[i] == period) return i;
  return -1;
}

std::string FormatNumber(double v, int digits) {
  if (std::isnan(v)) return std::string();
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(digits, 0, 10), v);
  return buffer;
}

}  // namespace

double EvalScalar(const Node* node, const std::vector<ConstValue>& consts) {
  switch (node->kind) {
    case Node::Num:
      return node->number;
    case Node::Name:
      return node->constSlot >= 0 ? consts[static_cast<size_t>(node->constSlot)].value : kNan;
    case Node::Unary:
      return -EvalScalar(node->args[0].get(), consts);
    case Node::Binary: {
      const double a = EvalScalar(node->args[0].get(), consts);
      const double b = EvalScalar(node->args[1].get(), consts);
      if (node->name == "+") return a + b;
      if (node->name == "-") return a - b;
      if (node->name == "*") return a * b;
      return b == 0 ? kNan : a / b;
    }
    default:
      return kNan;
  }
}

void AssignColumns(Program& program) {
  const size_t ops = program.ops.size();
  std::vector<size_t> lastUse(static_cast<size_t>(program.registers), 0);
  std::vector<bool> used(static_cast<size_t>(program.registers), false);
  for (size_t i = 0; i < ops; ++i) {
    for (int r : {program.ops[i].a, program.ops[i].b, program.ops[i].c, program.ops[i].d}) {
      if (r < 0) continue;
      lastUse[static_cast<size_t>(r)] = i;
      used[static_cast<size_t>(r)] = true;
    }
  }
  for (const auto& out : program.outs) {
    std::vector<int> read = out.regs;
    read.push_back(out.reg);
    read.push_back(out.textReg);
    for (int r : read) {
      if (r < 0) continue;
      lastUse[static_cast<size_t>(r)] = ops;  // read after the last operation
      used[static_cast<size_t>(r)] = true;
    }
  }
  program.slot.assign(static_cast<size_t>(program.registers), -1);
  program.columns = 0;
  std::vector<int> free;
  for (size_t i = 0; i < ops; ++i) {
    const Op& op = program.ops[i];
    // The result gets its column before the inputs give theirs back: kernels never write over an input.
    int column;
    if (free.empty()) {
      column = program.columns++;
    } else {
      column = free.back();
      free.pop_back();
    }
    program.slot[static_cast<size_t>(op.dst)] = column;
    int released[4] = {-1, -1, -1, -1};
    int k = 0;
    for (int r : {op.a, op.b, op.c, op.d}) {
      if (r < 0 || lastUse[static_cast<size_t>(r)] != i) continue;
      const int c = program.slot[static_cast<size_t>(r)];
      if (c == released[0] || c == released[1] || c == released[2]) continue;
      released[k++] = c;
      free.push_back(c);
    }
    if (!used[static_cast<size_t>(op.dst)]) free.push_back(column);
  }
}

}  // namespace fundamo::detail

namespace GSHELPER {

using fundamo::detail::Code;

CGSHelper::CGSHelper() = default;
CGSHelper::~CGSHelper() = default;

// The work columns stay: the next program reuses their buffers (a fresh allocation each time would page-fault).
void CGSHelper::Clear() {
  m_subs.clear();
  m_subOuts.clear();
  m_program.reset();
}

void CGSHelper::SetProgram(std::shared_ptr<fundamo::detail::Program> program) {
  m_subs.clear();
  m_subOuts.clear();
  m_program = std::move(program);
}

bool CGSHelper::SetConst(const std::string& name, double value) {
  if (!m_program) return false;
  const std::string key = fundamo::detail::UpperName(name);
  bool found = false;
  for (auto& c : m_program->consts) {
    if (c.name != key) continue;
    c.value = c.ranged ? std::clamp(value, c.minvalue, c.maxvalue) : value;
    found = true;
  }
  // Other-period parts read the parameters of this formula.
  for (const auto& op : m_program->ops) {
    if (op.code != Code::Period || !op.sub->inheritsConsts) continue;
    for (auto& c : op.sub->consts)
      if (c.name == key) c.value = c.ranged ? std::clamp(value, c.minvalue, c.maxvalue) : value;
  }
  return found;
}

bool CGSHelper::IsNullValue(double v) { return !(v < fundamo::kEmptyValue && v > -fundamo::kEmptyValue); }

bool CGSHelper::IsZero(double v) { return std::fabs(v) < 1e-5; }

int CGSHelper::GetWorkColumnCount() const { return m_program ? m_program->columns : 0; }

int CGSHelper::GetCalcMinLen() const {
  if (!m_program) return 0;
  std::vector<int> lookback(static_cast<size_t>(m_program->registers), 0);
  for (const auto& op : m_program->ops) {
    int in = 0;
    for (int r : {op.a, op.b, op.c, op.d})
      if (r >= 0) in = std::max(in, lookback[static_cast<size_t>(r)]);
    int own = fundamo::detail::OwnLookback(op, m_program->consts);
    if (op.code == Code::SubFormula) {
      CGSHelper inner;
      inner.SetProgram(op.sub);
      own = inner.GetCalcMinLen() - 1;
    }
    lookback[static_cast<size_t>(op.dst)] = in + own;
  }
  int most = 0;
  for (const auto& out : m_program->outs) {
    for (int r : out.regs) most = std::max(most, lookback[static_cast<size_t>(r)]);
    if (out.reg >= 0) most = std::max(most, lookback[static_cast<size_t>(out.reg)]);
    if (out.textReg >= 0) most = std::max(most, lookback[static_cast<size_t>(out.textReg)]);
  }
  return most + 1;
}

std::vector<fundamo::FormulaOutput> CGSHelper::Calc(const fundamo::KLineColumns& bars) {
  std::vector<fundamo::FormulaOutput> result;
  Calc(bars, result);
  return result;
}

void CGSHelper::Calc(const fundamo::KLineColumns& bars, std::vector<fundamo::FormulaOutput>& result) {
  using namespace fundamo::detail;
  if (!m_program) {
    result.clear();
    return;
  }
  const int n = static_cast<int>(bars.size());
  const auto& consts = m_program->consts;
  // Columns and output lists never shrink here: a smaller formula after a larger one keeps the buffers.
  if (m_arena.size() < static_cast<size_t>(m_program->columns)) m_arena.resize(static_cast<size_t>(m_program->columns));
  for (auto& column : m_arena) column.resize(static_cast<size_t>(n));
  std::vector<int>& scratch = m_scratch;
  auto reg = [&](int r) { return m_arena[static_cast<size_t>(m_program->slot[static_cast<size_t>(r)])].data(); };
  auto scalar = [&](const Node* node) { return EvalScalar(node, consts); };

  m_subOuts.clear();
  for (const Op& op : m_program->ops) {
    double* out = reg(op.dst);
    const double* a = op.a >= 0 ? reg(op.a) : nullptr;
    const double* b = op.b >= 0 ? reg(op.b) : nullptr;
    const double* c = op.c >= 0 ? reg(op.c) : nullptr;
    switch (op.code) {
      case Code::Const:
        std::fill(out, out + n, scalar(op.n1));
        break;
      case Code::Data: {
        const std::vector<double>* in = DataColumnOf(bars, op.column);
        if (!in || static_cast<int>(in->size()) != n) {
          std::fill(out, out + n, kNan);
          break;
        }
        const double* x = in->data();
        for (int i = 0; i < n; ++i) out[i] = (x[i] < fundamo::kEmptyValue && x[i] > -fundamo::kEmptyValue) ? x[i] : kNan;
        break;
      }
      case Code::Add: for (int i = 0; i < n; ++i) out[i] = a[i] + b[i]; break;
      case Code::Sub: for (int i = 0; i < n; ++i) out[i] = a[i] - b[i]; break;
      case Code::Mul: for (int i = 0; i < n; ++i) out[i] = a[i] * b[i]; break;
      case Code::Div: for (int i = 0; i < n; ++i) out[i] = b[i] == 0 ? kNan : a[i] / b[i]; break;
      // Comparisons with an empty value are false.
      case Code::Gt: for (int i = 0; i < n; ++i) out[i] = a[i] > b[i]; break;
      case Code::Ge: for (int i = 0; i < n; ++i) out[i] = a[i] >= b[i]; break;
      case Code::Lt: for (int i = 0; i < n; ++i) out[i] = a[i] < b[i]; break;
      case Code::Le: for (int i = 0; i < n; ++i) out[i] = a[i] <= b[i]; break;
      case Code::Eq: for (int i = 0; i < n; ++i) out[i] = a[i] == b[i]; break;
      case Code::Ne: for (int i = 0; i < n; ++i) out[i] = a[i] < b[i] || a[i] > b[i]; break;
      case Code::And: for (int i = 0; i < n; ++i) out[i] = Truth(a[i]) && Truth(b[i]); break;
      case Code::Or: for (int i = 0; i < n; ++i) out[i] = Truth(a[i]) || Truth(b[i]); break;
      case Code::Neg: for (int i = 0; i < n; ++i) out[i] = -a[i]; break;
      case Code::Not: for (int i = 0; i < n; ++i) out[i] = !Truth(a[i]); break;
      case Code::Abs: for (int i = 0; i < n; ++i) out[i] = std::fabs(a[i]); break;
      case Code::Max:
        for (int i = 0; i < n; ++i) out[i] = (std::isnan(a[i]) || std::isnan(b[i])) ? kNan : std::max(a[i], b[i]);
        break;
      case Code::Min:
        for (int i = 0; i < n; ++i) out[i] = (std::isnan(a[i]) || std::isnan(b[i])) ? kNan : std::min(a[i], b[i]);
        break;
      case Code::If: for (int i = 0; i < n; ++i) out[i] = Truth(a[i]) ? b[i] : c[i]; break;
      case Code::Cross:
        if (n > 0) out[0] = 0;
        for (int i = 1; i < n; ++i) out[i] = a[i] > b[i] && a[i - 1] <= b[i - 1];
        break;
      case Code::Ma: Ma(out, a, n, Window(scalar(op.n1))); break;
      case Code::Ema: {
        const int len = Window(scalar(op.n1));
        if (len <= 0) std::fill(out, out + n, kNan); else Smooth(out, a, n, 2.0 / (len + 1));
        break;
      }
      case Code::Sma: {
        const double len = scalar(op.n1), weight = scalar(op.n2);
        if (!(len > 0) || !(weight > 0) || weight > len) std::fill(out, out + n, kNan); else Smooth(out, a, n, weight / len);
        break;
      }
      case Code::Ref: {
        const int k = Window(scalar(op.n1));
        if (k < 0) std::fill(out, out + n, kNan); else Ref(out, a, n, k);
        break;
      }
      case Code::Hhv: Extreme<true>(out, a, n, Window(scalar(op.n1)), scratch); break;
      case Code::Llv: Extreme<false>(out, a, n, Window(scalar(op.n1)), scratch); break;
      case Code::Sum: Sum(out, a, n, Window(scalar(op.n1))); break;
      case Code::Count: Count(out, a, n, Window(scalar(op.n1))); break;
      case Code::Std: Std(out, a, n, Window(scalar(op.n1))); break;
      case Code::BarsLast: BarsLast(out, a, n); break;
      case Code::RefN: RefPerBar(out, a, b, n); break;
      case Code::HhvN: ExtremePerBar<true>(out, a, b, n); break;
      case Code::LlvN: ExtremePerBar<false>(out, a, b, n); break;
      case Code::SumN: SumPerBar(out, a, b, n, false, m_totals, m_scratch); break;
      case Code::CountN: SumPerBar(out, a, b, n, true, m_totals, m_scratch); break;
      case Code::Func: {
        KernelArgs args;
        args.n = n;
        args.in[0] = a, args.in[1] = b, args.in[2] = c, args.in[3] = op.d >= 0 ? reg(op.d) : nullptr;
        const Node* scalars[] = {op.n1, op.n2, op.n3, op.n4};
        for (int k = 0; k < 4; ++k) args.s[k] = scalars[k] ? scalar(scalars[k]) : kNan;
        args.bars = &bars;
        args.period = m_period;
        args.tmp = &m_totals;
        args.itmp = &m_scratch;
        op.fn->kernel(out, args);
        break;
      }
      case Code::SubFormula:
      case Code::Period:
        RunSub(op, bars, out);
        break;
    }
  }

  auto finish = [](std::vector<double>& column) {
    for (double& v : column) v = std::isfinite(v) ? v : fundamo::kEmptyValue;
  };
  const size_t wanted = m_program->outs.size();
  while (result.size() > wanted) {
    m_spare.push_back(std::move(result.back()));
    result.pop_back();
  }
  while (result.size() < wanted) {
    if (m_spare.empty()) {
      result.emplace_back();
    } else {
      result.push_back(std::move(m_spare.back()));
      m_spare.pop_back();
    }
  }
  for (size_t k = 0; k < m_program->outs.size(); ++k) {
    const auto& def = m_program->outs[k];
    fundamo::FormulaOutput& out = result[k];
    out.name = def.name;
    out.lineType = def.lineType;
    out.color = def.color;
    out.width = def.width;
    out.drawKind = def.drawKind;
    out.extra.clear();
    out.params.clear();
    out.colors.clear();
    out.texts.clear();
    if (def.drawKind < 0) {
      const double* x = reg(def.reg);
      out.data.assign(x, x + n);
      finish(out.data);
      continue;
    }
    // Drawing: every series after a condition is empty where that condition is false.
    const double* mask = nullptr;
    std::vector<std::vector<double>> series;
    for (size_t r = 0; r < def.regs.size(); ++r) {
      const double* x = reg(def.regs[r]);
      if (def.roles[r] == 'c') {
        mask = x;
        if (def.drawKind == fundamo::kDrawPartLine) {
          std::vector<double> flags(static_cast<size_t>(n));
          for (int i = 0; i < n; ++i) flags[static_cast<size_t>(i)] = Truth(x[i]);
          series.push_back(std::move(flags));
        }
        continue;
      }
      std::vector<double> column(x, x + n);
      if (mask)
        for (int i = 0; i < n; ++i)
          if (!Truth(mask[i])) column[static_cast<size_t>(i)] = kNan;
      series.push_back(std::move(column));
    }
    if (series.empty() && mask) {  // conditioned kinds without a value: 1 where the condition holds
      std::vector<double> flags(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) flags[static_cast<size_t>(i)] = Truth(mask[i]) ? 1.0 : kNan;
      series.push_back(std::move(flags));
    }
    if (series.empty()) series.emplace_back();
    out.data = std::move(series[0]);
    finish(out.data);
    for (size_t s = 1; s < series.size(); ++s) {
      finish(series[s]);
      out.extra.push_back(std::move(series[s]));
    }
    for (const Node* p : def.scalars) out.params.push_back(scalar(p));
    for (const Node* p : def.colorArgs) {
      const double v = scalar(p);
      out.colors.push_back(std::isnan(v) ? -1 : static_cast<int>(v));
    }
    if (def.textReg >= 0) {
      const double* x = reg(def.textReg);
      const int digits = Window(scalar(def.textDigits));
      out.texts.resize(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i)
        out.texts[static_cast<size_t>(i)] =
            out.data[static_cast<size_t>(i)] == fundamo::kEmptyValue ? std::string() : FormatNumber(x[i], digits);
    } else if (!def.text.empty() || def.drawKind == fundamo::kDrawText || def.drawKind == fundamo::kDrawTextAbs ||
               def.drawKind == fundamo::kDrawTextRel || def.drawKind == fundamo::kDrawTextFix) {
      out.texts.push_back(def.text);
    }
  }
}

// Another formula's output over the same bars (run once per calculation), or an expression over the bars of
// another period, each of these bars taking the value of the other bar of its period.
void CGSHelper::RunSub(const fundamo::detail::Op& op, const fundamo::KLineColumns& bars, double* out) {
  using namespace fundamo::detail;
  const int n = static_cast<int>(bars.size());
  std::fill(out, out + n, kNan);
  auto& helper = m_subs[op.sub.get()];
  if (!helper) {
    helper = std::make_unique<CGSHelper>();
    helper->SetProgram(op.sub);
    helper->SetBarSource(m_barSource);
  }
  helper->SetPeriod(op.code == Code::Period ? op.period : m_period);
  if (op.code == Code::SubFormula) {
    auto known = m_subOuts.find(op.sub.get());
    if (known == m_subOuts.end()) {
      known = m_subOuts.emplace(op.sub.get(), std::vector<fundamo::FormulaOutput>()).first;
      helper->Calc(bars, known->second);
    }
    const auto& column = known->second[static_cast<size_t>(op.subOut)].data;
    for (int i = 0; i < n && i < static_cast<int>(column.size()); ++i) {
      const double v = column[static_cast<size_t>(i)];
      out[i] = v == fundamo::kEmptyValue ? kNan : v;
    }
    return;
  }
  if (!m_barSource || !m_barSource->GetPeriodBars(op.period, m_periodBars) || m_periodBars.size() == 0) return;
  const fundamo::KLineColumns other = std::move(m_periodBars);
  std::vector<fundamo::FormulaOutput> values;
  helper->Calc(other, values);
  if (values.empty()) return;
  const auto& v = values[0].data;
  const int m = static_cast<int>(other.size());
  if (static_cast<int>(bars.date.size()) != n || static_cast<int>(other.date.size()) != m) return;
  auto timeOf = [](const fundamo::KLineColumns& b, int i) {
    return static_cast<int>(b.time.size()) > i ? b.time[static_cast<size_t>(i)] : 0.0;
  };
  auto key = [&](const fundamo::KLineColumns& b, int i) { return b.date[static_cast<size_t>(i)] * 1e6 + timeOf(b, i); };
  const int comparePeriod = PeriodRank(op.period) >= PeriodRank(m_period) ? op.period : m_period;
  auto same = [&](int i, int j) {
    return m_barSource->SamePeriod(bars.date[static_cast<size_t>(i)], timeOf(bars, i), other.date[static_cast<size_t>(j)],
                                   timeOf(other, j), comparePeriod);
  };
  int j = 0;
  for (int i = 0; i < n; ++i) {
    while (j + 1 < m && (key(other, j + 1) <= key(bars, i) || same(i, j + 1))) ++j;
    if (same(i, j) || key(other, j) <= key(bars, i)) {
      const double x = v[static_cast<size_t>(j)];
      out[i] = x == fundamo::kEmptyValue ? kNan : x;
    }
  }
}

}  // namespace GSHELPER
