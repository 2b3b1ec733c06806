// The parse tree and the compiled program: a linear list of column operations over register slots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fundamo/Fundamo.h"

namespace fundamo::detail {

struct Node {
  enum Kind { Num, Name, Call, Unary, Binary, Str, FormulaRef, PeriodRef } kind = Num;
  std::string name;    // name, function, operator, referenced formula or period word
  std::string member;  // FormulaRef: the output of the other formula
  double number = 0;
  std::vector<std::unique_ptr<Node>> args;
  int line = 0;
  int column = 0;
  int constSlot = -1;  // a Name bound to a constant or parameter
  int depth = 1;       // of the operator tree below, the node included
};

enum class Code {
  Const,  // fill with a scalar expression
  Data,   // copy an input column
  Add, Sub, Mul, Div, Gt, Ge, Lt, Le, Eq, Ne, And, Or,
  Neg, Not, Abs,
  Max, Min, If, Cross,
  Ma, Ema, Sma, Ref, Hhv, Llv, Sum, Count, Std, BarsLast,
  // The same with the window read per bar from the series in b.
  RefN, HhvN, LlvN, SumN, CountN,
  Func,       // a built-in of the function table (fn)
  SubFormula, // an output of another formula, run over the same bars
  Period,     // an expression run over the bars of another period, aligned to these bars
};

struct Program;

// Whole-column kernel of a built-in: series inputs, scalar arguments, the bars.
struct KernelArgs {
  int n = 0;
  const double* in[4] = {};
  double s[4] = {};
  const KLineColumns* bars = nullptr;
  int period = 0;
  std::vector<double>* tmp = nullptr;
  std::vector<int>* itmp = nullptr;
};
using Kernel = void (*)(double* out, const KernelArgs& args);

struct BuiltIn {
  const char* name;
  int series;   // leading series arguments; -1: any number of arguments, all ignored (outside data)
  int scalars;  // trailing constant arguments
  Kernel kernel;
  int category;  // function type of the catalogue (0-19)
  int lookback;  // 0 none, 1 window-1 from the first scalar, 2 the first scalar
};

const BuiltIn* FindBuiltIn(const std::string& name);
const std::vector<BuiltIn>& BuiltIns();

enum DataColumn { kOpen, kHigh, kLow, kClose, kVol, kAmount, kOpenInterest, kDate, kTime };

struct Op {
  Code code = Code::Const;
  int dst = -1;
  int a = -1, b = -1, c = -1;
  const Node* n1 = nullptr;  // scalar arguments, evaluated once per run
  const Node* n2 = nullptr;
  const Node* n3 = nullptr;
  const Node* n4 = nullptr;
  int column = 0;
  int d = -1;  // fourth series
  const BuiltIn* fn = nullptr;
  std::shared_ptr<Program> sub;  // SubFormula, Period
  int subOut = 0;                // SubFormula: output index
  int period = 0;                // Period: engine period code
};

struct OutDef {
  std::string name;
  int reg = -1;
  int lineType = 0;
  int color = -1;
  int width = 1;
  // Drawing outputs: kind, series (regs[0] the condition where the kind has one), scalars, text.
  int drawKind = -1;
  bool conditioned = false;
  std::vector<int> regs;
  std::string roles;  // per reg: c condition, s series
  std::vector<const Node*> scalars;
  std::vector<const Node*> colorArgs;
  std::string text;
  int textReg = -1;  // VAR2STR series
  const Node* textDigits = nullptr;
};

struct ConstValue {
  std::string name;
  double value = 0;
  double minvalue = 0;
  double maxvalue = 0;
  bool ranged = false;
};

struct Program {
  std::vector<std::unique_ptr<Node>> trees;  // owns every node the ops point at
  std::vector<ConstValue> consts;
  std::vector<Op> ops;
  std::vector<OutDef> outs;
  int registers = 0;
  // Work columns: register r lives in column slot[r]; a column is reused once its register is read for
  // the last time, so long formulas over many bars keep few columns.
  std::vector<int> slot;
  int columns = 0;
  bool inheritsConsts = false;  // an other-period program: takes the parameter values of its parent
};

void AssignColumns(Program& program);

double EvalScalar(const Node* node, const std::vector<ConstValue>& consts);

}  // namespace fundamo::detail
