// The parse tree and the compiled program: a linear list of column operations over register slots.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace fundamo::detail {

struct Node {
  enum Kind { Num, Name, Call, Unary, Binary, Str } kind = Num;
  std::string name;  // name, function or operator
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
};

enum DataColumn { kOpen, kHigh, kLow, kClose, kVol, kAmount, kOpenInterest, kDate, kTime };

struct Op {
  Code code = Code::Const;
  int dst = -1;
  int a = -1, b = -1, c = -1;
  const Node* n1 = nullptr;  // scalar arguments, evaluated once per run
  const Node* n2 = nullptr;
  int column = 0;
};

struct OutDef {
  std::string name;
  int reg = -1;
  int lineType = 0;
  int color = -1;
  int width = 1;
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
};

void AssignColumns(Program& program);

double EvalScalar(const Node* node, const std::vector<ConstValue>& consts);

}  // namespace fundamo::detail
