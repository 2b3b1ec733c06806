// Parsing and compiling: a Pratt parser over the tokens, then a resolver that binds names and emits one
// column operation per node, merging equal subexpressions.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <set>

#include "Lexer.h"
#include "Program.h"
#include "fundamo/Fundamo.h"

namespace fundamo {

using detail::Code;
using detail::Node;
using detail::Tok;
using detail::Token;

namespace {

struct ParseFailure {
  int line;
  int column;
  std::string message;  // code page 936
};

// Message texts are written here in UTF-8 and handed out in code page 936.
std::string T(const char* utf8) { return detail::ToCp936(utf8); }

struct Statement {
  std::string name;  // empty for a bare expression; upper-cased
  std::string written;  // the name as written, which outputs keep
  bool output = true;
  int line = 0, column = 0;
  std::unique_ptr<Node> expr;
  int lineType = kLinePolyline;
  int color = -1;
  int width = 1;
};

struct FunctionDef {
  const char* name;
  Code code;
  int series;   // leading series arguments
  int scalars;  // trailing constant arguments
};

const FunctionDef kFunctions[] = {
    {"MA", Code::Ma, 1, 1},       {"EMA", Code::Ema, 1, 1},     {"EXPMA", Code::Ema, 1, 1},
    {"SMA", Code::Sma, 1, 2},     {"REF", Code::Ref, 1, 1},     {"HHV", Code::Hhv, 1, 1},
    {"LLV", Code::Llv, 1, 1},     {"SUM", Code::Sum, 1, 1},     {"COUNT", Code::Count, 1, 1},
    {"STD", Code::Std, 1, 1},     {"CROSS", Code::Cross, 2, 0}, {"IF", Code::If, 3, 0},
    {"ABS", Code::Abs, 1, 0},     {"MAX", Code::Max, 2, 0},     {"MIN", Code::Min, 2, 0},
    {"NOT", Code::Not, 1, 0},     {"BARSLAST", Code::BarsLast, 1, 0},
};

const std::pair<const char*, int> kDataNames[] = {
    {"OPEN", detail::kOpen},     {"O", detail::kOpen},     {"HIGH", detail::kHigh},   {"H", detail::kHigh},
    {"LOW", detail::kLow},       {"L", detail::kLow},      {"CLOSE", detail::kClose}, {"C", detail::kClose},
    {"VOL", detail::kVol},       {"V", detail::kVol},      {"AMOUNT", detail::kAmount},
    {"OPENINTEREST", detail::kOpenInterest},               {"OPI", detail::kOpenInterest},
    {"DATE", detail::kDate},     {"TIME", detail::kTime},
};

const std::pair<const char*, int> kLineTypes[] = {
    {"VOLSTICK", kLineVolStick},   {"COLORSTICK", kLineColorStick}, {"POINTDOT", kLinePointDot},
    {"STICK", kLineStick},         {"LINESTICK", kLineLineStick},   {"CROSSDOT", kLineCrossDot},
    {"CIRCLEDOT", kLineCircleDot}, {"DOTLINE", kLineDotLine},       {"COLUMNSTICK", kLineColumnStick},
    {"NODRAW", kLineNoDraw},
};

// COLORREF values (0x00BBGGRR).
const std::pair<const char*, int> kColours[] = {
    {"RED", 0x0000FF},       {"GREEN", 0x00FF00},      {"BLUE", 0xFF0000},      {"CYAN", 0xFFFF00},
    {"MAGENTA", 0xFF00FF},   {"YELLOW", 0x00FFFF},     {"WHITE", 0xFFFFFF},     {"BLACK", 0x000000},
    {"GRAY", 0x808080},      {"LIGHTGRAY", 0xC0C0C0},  {"LIGHTRED", 0x8080FF},  {"LIGHTGREEN", 0x80FF80},
    {"LIGHTBLUE", 0xFF8080}, {"BROWN", 0x004080},
};

const FunctionDef* FindFunction(const std::string& name) {
  for (const auto& f : kFunctions)
    if (name == f.name) return &f;
  return nullptr;
}

int FindData(const std::string& name) {
  for (const auto& d : kDataNames)
    if (name == d.first) return d.second;
  return -1;
}

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : m_t(std::move(tokens)) {}

  std::vector<Statement> Statements() {
    std::vector<Statement> out;
    while (Peek().kind != Tok::End) {
      if (IsPunct(";")) {
        Next();
        continue;
      }
      out.push_back(ParseStatement());
    }
    return out;
  }

 private:
  const Token& Peek(size_t ahead = 0) const { return m_t[std::min(m_pos + ahead, m_t.size() - 1)]; }
  const Token& Next() {
    const Token& t = Peek();
    if (m_pos < m_t.size() - 1) ++m_pos;
    return t;
  }
  bool IsPunct(const char* p, size_t ahead = 0) const {
    return Peek(ahead).kind == Tok::Punct && Peek(ahead).text == p;
  }
  [[noreturn]] static void Fail(const Token& t, const std::string& message) {
    throw ParseFailure{t.line, t.column, message};
  }

  Statement ParseStatement() {
    Statement s;
    s.line = Peek().line;
    s.column = Peek().column;
    if (Peek().kind == Tok::Ident && (IsPunct(":", 1) || IsPunct(":=", 1))) {
      s.written = Peek().raw;
      s.name = Next().text;
      s.output = Next().text == ":";
    }
    s.expr = ParseExpr(0);
    while (IsPunct(",")) {
      Next();
      const Token& attr = Next();
      if (attr.kind != Tok::Ident) Fail(attr, T("逗号后应为线型或颜色"));
      if (!ApplyAttribute(attr.text, s)) Fail(attr, T("未知的线型或颜色: ") + attr.text);
    }
    if (IsPunct(";")) {
      Next();
    } else if (Peek().kind != Tok::End) {
      Fail(Peek(), T("缺少分号"));
    }
    return s;
  }

  static bool ApplyAttribute(const std::string& word, Statement& s) {
    for (const auto& lt : kLineTypes) {
      if (word == lt.first) {
        s.lineType = lt.second;
        return true;
      }
    }
    if (word.size() == 10 && word.compare(0, 9, "LINETHICK") == 0 && word[9] >= '1' && word[9] <= '9') {
      s.width = word[9] - '0';
      return true;
    }
    if (word.compare(0, 5, "COLOR") == 0) {
      const std::string rest = word.substr(5);
      for (const auto& c : kColours) {
        if (rest == c.first) {
          s.color = c.second;
          return true;
        }
      }
      // COLORRRGGBB: written red first, kept as 0x00BBGGRR.
      if (rest.size() == 6 && rest.find_first_not_of("0123456789ABCDEF") == std::string::npos) {
        const int rgb = static_cast<int>(std::strtol(rest.c_str(), nullptr, 16));
        s.color = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
        return true;
      }
    }
    return false;
  }

  static int Precedence(const Token& t) {
    if (t.kind == Tok::Ident) {
      if (t.text == "OR") return 1;
      if (t.text == "AND") return 2;
      return -1;
    }
    if (t.kind != Tok::Punct) return -1;
    const std::string& p = t.text;
    if (p == "||") return 1;
    if (p == "&&") return 2;
    if (p == "=" || p == "!=" || p == "<>" || p == ">" || p == ">=" || p == "<" || p == "<=") return 3;
    if (p == "+" || p == "-") return 4;
    if (p == "*" || p == "/") return 5;
    return -1;
  }

  static std::string Canonical(const std::string& op) {
    if (op == "||") return "OR";
    if (op == "&&") return "AND";
    if (op == "<>") return "!=";
    return op;
  }

  std::unique_ptr<Node> ParseExpr(int minPrec) {
    if (++m_depth > kMaxNesting) Fail(Peek(), T("表达式嵌套太深"));
    auto left = ParseUnary();
    for (;;) {
      const Token& op = Peek();
      const int prec = Precedence(op);
      if (prec < 0 || prec < minPrec) break;
      Next();
      auto right = ParseExpr(prec + 1);
      auto node = std::make_unique<Node>();
      node->kind = Node::Binary;
      node->name = Canonical(op.text);
      node->line = op.line;
      node->column = op.column;
      // Long chains nest as deeply as brackets do; the compiler walks them recursively.
      node->depth = 1 + std::max(left->depth, right->depth);
      if (node->depth > kMaxDepth) Fail(op, T("表达式嵌套太深"));
      node->args.push_back(std::move(left));
      node->args.push_back(std::move(right));
      left = std::move(node);
    }
    --m_depth;
    return left;
  }

  std::unique_ptr<Node> ParseUnary() {
    const Token& t = Peek();
    if ((t.kind == Tok::Punct && (t.text == "-" || t.text == "+")) ||
        (t.kind == Tok::Ident && t.text == "NOT" && !IsPunct("(", 1))) {
      Next();
      if (++m_depth > kMaxNesting) Fail(t, T("表达式嵌套太深"));
      auto operand = ParseUnary();
      --m_depth;
      if (t.text == "+") return operand;
      auto node = std::make_unique<Node>();
      node->kind = Node::Unary;
      node->name = t.text == "-" ? "-" : "NOT";
      node->line = t.line;
      node->column = t.column;
      node->depth = operand->depth + 1;
      node->args.push_back(std::move(operand));
      return node;
    }
    return ParsePrimary();
  }

  std::unique_ptr<Node> ParsePrimary() {
    const Token& t = Next();
    auto node = std::make_unique<Node>();
    node->line = t.line;
    node->column = t.column;
    switch (t.kind) {
      case Tok::Number:
        node->kind = Node::Num;
        node->number = t.number;
        return node;
      case Tok::String:
        node->kind = Node::Str;
        node->name = t.text;
        return node;
      case Tok::Ident:
        node->name = t.text;
        if (IsPunct("(")) {
          Next();
          node->kind = Node::Call;
          if (!IsPunct(")")) {
            for (;;) {
              node->args.push_back(ParseExpr(0));
              if (!IsPunct(",")) break;
              Next();
            }
          }
          if (!IsPunct(")")) Fail(Peek(), T("缺少右括号"));
          Next();
          for (const auto& arg : node->args) node->depth = std::max(node->depth, arg->depth + 1);
          if (node->depth > kMaxDepth) Fail(t, T("表达式嵌套太深"));
        } else {
          node->kind = Node::Name;
          if (IsPunct(".")) {
            Next();
            const Token& member = Next();
            if (member.kind != Tok::Ident) Fail(member, T("点号后应为公式的输出名"));
            node->kind = Node::FormulaRef;
            node->member = member.text;
          }
        }
        if (IsPunct("#")) {
          const Token& hash = Next();
          const Token& word = Next();
          if (word.kind != Tok::Ident) Fail(word, T("井号后应为周期"));
          auto period = std::make_unique<Node>();
          period->kind = Node::PeriodRef;
          period->name = word.text;
          period->line = hash.line;
          period->column = hash.column;
          period->depth = node->depth + 1;
          period->args.push_back(std::move(node));
          return period;
        }
        return node;
      case Tok::Punct:
        if (t.text == "(") {
          auto inner = ParseExpr(0);
          if (!IsPunct(")")) Fail(Peek(), T("缺少右括号"));
          Next();
          return inner;
        }
        Fail(t, T("缺少表达式"));
      case Tok::End:
        Fail(t, T("缺少表达式"));
    }
    Fail(t, T("缺少表达式"));
  }

  std::vector<Token> m_t;
  size_t m_pos = 0;
  int m_depth = 0;
  static constexpr int kMaxNesting = 200;
  static constexpr int kMaxDepth = 1000;
};

struct DrawDef {
  const char* name;
  int kind;
  // Arguments: c condition, s series, k constant, C colour constant, t text ('text' or VAR2STR(x,digits)),
  // + any number of further (condition, colour) pairs.
  const char* args;
};

const DrawDef kDraws[] = {
    {"POLYLINE", kDrawPolyline, "cs"},        {"DRAWLINE", kDrawLine, "cscsk"},
    {"DRAWKLINE", kDrawKLine, "ssss"},        {"DRAWOHLC", kDrawOhlc, "ssss"},
    {"STICKLINE", kDrawStickLine, "csskk"},   {"DRAWICON", kDrawIcon, "csk"},
    {"DRAWTEXT", kDrawText, "cst"},           {"DRAWNUMBER", kDrawNumber, "css"},
    {"DRAWBAND", kDrawBand, "sCsC"},          {"DRAWHLINE", kDrawHLine, "s"},
    {"DRAWTEXTABS", kDrawTextAbs, "kkt"},     {"DRAWTEXTREL", kDrawTextRel, "kkt"},
    {"PARTLINE", kDrawPartLine, "scC+"},      {"FILLRECTABS", kDrawFillRectAbs, "kkkkC"},
    {"FILLRECTREL", kDrawFillRectRel, "kkkkC"}, {"DRAWTEXTFIX", kDrawTextFix, "ckkkt"},
    {"DRAWNUMBERFIX", kDrawNumberFix, "ckkks"},
};

const DrawDef* FindDraw(const std::string& name) {
  for (const auto& d : kDraws)
    if (name == d.name) return &d;
  return nullptr;
}

int FindColour(const std::string& word) {
  if (word.compare(0, 5, "COLOR") != 0) return -2;
  const std::string rest = word.substr(5);
  for (const auto& c : kColours)
    if (rest == c.first) return c.second;
  // COLORRRGGBB: written red first, kept as 0x00BBGGRR.
  if (rest.size() == 6 && rest.find_first_not_of("0123456789ABCDEF") == std::string::npos) {
    const int rgb = static_cast<int>(std::strtol(rest.c_str(), nullptr, 16));
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  }
  return -2;
}

// Names a statement cannot take. Function names can (SAR:SAR(N,S,M)): calls still reach the function.
bool IsReserved(const std::string& name) {
  return FindData(name) >= 0 || name == "AND" || name == "OR" || name == "NOT";
}

class Compiler {
 public:
  // chain: the formulas being compiled, outermost first; a reference to one of them is refused.
  Compiler(detail::Program& program, const std::string& formulaName, FormulaSource* source,
           std::vector<std::string>& chain)
      : m_p(program), m_formulaName(formulaName), m_source(source), m_chain(chain) {}

  void Compile(std::vector<Statement>& statements) {
    for (auto& s : statements) {
      if (!s.name.empty()) {
        // Intermediate names may be given a new value (TN:=IF(TN>0,...)); outputs are unique.
        for (const auto& o : m_p.outs)
          if (s.output && detail::UpperName(o.name) == s.name) Fail(s.line, s.column, T("重复定义: ") + s.name);
        if (FindConst(s.name) >= 0 || IsReserved(s.name)) Fail(s.line, s.column, T("名字已被使用: ") + s.name);
      }
      detail::OutDef out;
      out.name = s.written;
      out.lineType = s.lineType;
      out.color = s.color;
      out.width = s.width;
      const DrawDef* draw = s.expr->kind == Node::Call ? FindDraw(s.expr->name) : nullptr;
      m_defining = m_vars.count(s.name) ? std::string() : s.name;
      if (draw) {
        CompileDraw(s.expr.get(), *draw, out);
      } else {
        out.reg = Emit(s.expr.get());
        if (!s.name.empty()) m_vars[s.name] = out.reg;
      }
      m_defining.clear();
      if (s.output || draw) m_p.outs.push_back(std::move(out));
      m_p.trees.push_back(std::move(s.expr));
    }
  }

  int EmitTop(Node* n) { return Emit(n); }

 private:
  [[noreturn]] static void Fail(int line, int column, const std::string& message) {
    throw ParseFailure{line, column, message};
  }
  [[noreturn]] static void Fail(const Node* n, const std::string& message) { Fail(n->line, n->column, message); }

  int FindConst(const std::string& name) const {
    for (size_t i = 0; i < m_p.consts.size(); ++i)
      if (m_p.consts[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // Unknown names: a reference to the formula itself or to a name being defined is refused, not recursed.
  [[noreturn]] void Unknown(const Node* n) {
    if (n->name == m_defining || (!m_formulaName.empty() && n->name == m_formulaName))
      Fail(n, T("公式不能引用自身: ") + n->name);
    Fail(n, (n->kind == Node::Call ? T("未知的函数: ") : T("未知的名字: ")) + n->name);
  }

  // A constant expression: numbers, constants, parameters, colours, arithmetic of them.
  bool BindConstant(Node* n) {
    switch (n->kind) {
      case Node::Num:
        return true;
      case Node::Name: {
        if (m_vars.count(n->name)) return false;
        n->constSlot = FindConst(n->name);
        if (n->constSlot >= 0) return true;
        const int colour = FindColour(n->name);
        if (colour < -1) return false;
        n->kind = Node::Num;
        n->number = colour;
        return true;
      }
      case Node::Unary:
        return n->name == "-" && BindConstant(n->args[0].get());
      case Node::Binary:
        if (n->name != "+" && n->name != "-" && n->name != "*" && n->name != "/") return false;
        return BindConstant(n->args[0].get()) && BindConstant(n->args[1].get());
      case Node::Call: {
        if (n->name != "RGB" || n->args.size() != 3) return false;
        for (auto& a : n->args)
          if (!BindConstant(a.get())) return false;
        auto part = [&](int i) {
          const double v = detail::EvalScalar(n->args[static_cast<size_t>(i)].get(), m_p.consts);
          return std::isnan(v) ? 0 : std::clamp(static_cast<int>(v), 0, 255);
        };
        n->number = part(0) | (part(1) << 8) | (part(2) << 16);
        n->kind = Node::Num;
        n->args.clear();
        return true;
      }
      default:
        return false;
    }
  }

  int Intern(const std::string& key, detail::Op op) {
    auto it = m_memo.find(key);
    if (it != m_memo.end()) return it->second;
    op.dst = m_p.registers++;
    m_p.ops.push_back(op);
    m_memo[key] = op.dst;
    return op.dst;
  }

  int Fresh(detail::Op op) {
    op.dst = m_p.registers++;
    m_p.ops.push_back(std::move(op));
    return m_p.ops.back().dst;
  }

  static std::string Key(const char* tag, std::initializer_list<long long> parts) {
    std::string k = tag;
    for (long long p : parts) {
      k += ':';
      k += std::to_string(p);
    }
    return k;
  }

  // Scalar arguments: constant expressions; merged only when all are plain numbers.
  void BindScalars(Node* call, size_t first, size_t count, const Node** slots, std::string& key, bool& literal) {
    for (size_t i = 0; i < count; ++i) {
      Node* arg = call->args[first + i].get();
      if (!BindConstant(arg))
        Fail(arg, T("函数") + call->name + T("的第") + std::to_string(first + i + 1) + T("个参数必须是常数"));
      slots[i] = arg;
      literal = literal && arg->kind == Node::Num;
      key += ':';
      key += std::to_string(arg->number);
    }
  }

  int EmitBuiltIn(Node* n, const detail::BuiltIn* b) {
    detail::Op op;
    op.code = Code::Func;
    op.fn = b;
    if (b->series < 0) {  // outside data: arguments accepted and not used
      for (auto& a : n->args)
        if (a->kind != Node::Str) Emit(a.get());
      return Intern(Key(b->name, {}), op);
    }
    const size_t want = static_cast<size_t>(b->series + b->scalars);
    if (n->kind == Node::Name && want > 0) Fail(n, T("函数缺少参数: ") + n->name);
    if (n->kind == Node::Call && n->args.size() != want)
      Fail(n, T("函数") + n->name + T("的参数个数不对,应为") + std::to_string(want) + T("个"));
    int* regs[] = {&op.a, &op.b, &op.c, &op.d};
    std::string key = b->name;
    for (int i = 0; i < b->series; ++i) {
      *regs[i] = Emit(n->args[static_cast<size_t>(i)].get());
      key += ':' + std::to_string(*regs[i]);
    }
    const Node* slots[4] = {};
    bool literal = true;
    BindScalars(n, static_cast<size_t>(b->series), static_cast<size_t>(b->scalars), slots, key, literal);
    op.n1 = slots[0], op.n2 = slots[1], op.n3 = slots[2], op.n4 = slots[3];
    return literal ? Intern(key, op) : Fresh(op);
  }

  std::shared_ptr<detail::Program> SubFormula(const Node* at) {
    auto known = m_subs.find(at->name);
    if (known != m_subs.end()) return known->second;
    for (const auto& c : m_chain)
      if (c == at->name) Fail(at, T("公式不能引用自身: ") + at->name);
    std::string src;
    std::vector<FORMULA_PARA> params;
    if (!m_source || !m_source->GetFormula(at->name, src, params)) Fail(at, T("未知的公式: ") + at->name);
    auto program = std::make_shared<detail::Program>();
    for (const auto& p : params) {
      const std::string name = detail::UpperName(std::string(p.name, strnlen(p.name, sizeof p.name)));
      program->consts.push_back(detail::ConstValue{name, p.defvalue, p.minvalue, p.maxvalue, p.minvalue <= p.maxvalue});
    }
    m_chain.push_back(at->name);
    try {
      std::vector<Token> tokens;
      detail::LexError lexError;
      if (!detail::Tokenize(src, tokens, lexError))
        throw ParseFailure{lexError.line, lexError.column, detail::ToCp936(lexError.message)};
      Parser parser(std::move(tokens));
      std::vector<Statement> statements = parser.Statements();
      Compiler inner(*program, at->name, m_source, m_chain);
      inner.Compile(statements);
    } catch (const ParseFailure& f) {
      m_chain.pop_back();
      if (f.message.compare(0, T("公式不能引用自身").size(), T("公式不能引用自身")) == 0) Fail(at, f.message);
      Fail(at, T("引用的公式") + at->name + T("有错误: ") + f.message);
    }
    m_chain.pop_back();
    detail::AssignColumns(*program);
    m_subs[at->name] = program;
    return program;
  }

  int EmitFormulaRef(Node* n) {
    auto program = SubFormula(n);
    int index = -1;
    for (size_t i = 0; i < program->outs.size(); ++i)
      if (detail::UpperName(program->outs[i].name) == n->member && program->outs[i].drawKind < 0)
        index = static_cast<int>(i);
    if (index < 0) Fail(n, T("公式") + n->name + T("没有输出: ") + n->member);
    detail::Op op;
    op.code = Code::SubFormula;
    op.sub = program;
    op.subOut = index;
    return Intern(Key(("ref:" + n->name + "." + n->member).c_str(), {}), op);
  }

  int EmitPeriod(Node* n) {
    const int period = PeriodOfWord(n->name);
    if (period == 0) Fail(n, T("未知的周期: ") + n->name);
    auto program = std::make_shared<detail::Program>();
    program->consts = m_p.consts;
    program->inheritsConsts = true;
    Compiler inner(*program, m_formulaName, m_source, m_chain);
    inner.m_subs = m_subs;
    detail::OutDef out;
    out.reg = inner.EmitTop(n->args[0].get());
    program->outs.push_back(out);
    detail::AssignColumns(*program);
    detail::Op op;
    op.code = Code::Period;
    op.sub = program;
    op.period = period;
    return Fresh(op);
  }

  void CompileDraw(Node* n, const DrawDef& d, detail::OutDef& out) {
    out.drawKind = d.kind;
    std::string pattern = d.args;
    const bool repeat = !pattern.empty() && pattern.back() == '+';
    if (repeat) pattern.pop_back();
    size_t fixed = pattern.size();
    const size_t given = n->args.size();
    bool countOk = given == fixed;
    if (repeat) {
      // The last two letters repeat: at least one pair, at most 20.
      countOk = given >= fixed && (given - fixed) % 2 == 0 && given <= fixed + 38;
      while (pattern.size() < given) pattern += pattern.substr(fixed - 2, 2);
    }
    if (!countOk)
      Fail(n, T("函数") + n->name + T("的参数个数不对,应为") + std::to_string(fixed) + T("个"));
    out.conditioned = pattern[0] == 'c';
    for (size_t i = 0; i < pattern.size(); ++i) {
      Node* arg = n->args[i].get();
      switch (pattern[i]) {
        case 'c':
        case 's':
          out.regs.push_back(Emit(arg));
          out.roles.push_back(pattern[i]);
          break;
        case 'k':
        case 'C':
          if (!BindConstant(arg))
            Fail(arg, T("函数") + n->name + T("的第") + std::to_string(i + 1) + T("个参数必须是常数"));
          (pattern[i] == 'k' ? out.scalars : out.colorArgs).push_back(arg);
          break;
        case 't':
          if (arg->kind == Node::Str) {
            out.text = arg->name;
          } else if (arg->kind == Node::Call && arg->name == "VAR2STR" && arg->args.size() == 2) {
            out.textReg = Emit(arg->args[0].get());
            if (!BindConstant(arg->args[1].get()))
              Fail(arg->args[1].get(), T("函数VAR2STR的第2个参数必须是常数"));
            out.textDigits = arg->args[1].get();
            if (d.kind == kDrawText) out.drawKind = kDrawTextSeries;
          } else {
            Fail(arg, T("函数") + n->name + T("的第") + std::to_string(i + 1) + T("个参数应为文字"));
          }
          break;
      }
    }
  }

  int Emit(Node* n) {
    if (n->kind == Node::Str) Fail(n, T("此处不能用字符串"));
    if (BindConstant(n)) {
      detail::Op op;
      op.code = Code::Const;
      op.n1 = n;
      // Constants are not merged: their nodes differ and they cost one fill each.
      return Fresh(op);
    }
    switch (n->kind) {
      case Node::Name: {
        auto v = m_vars.find(n->name);
        if (v != m_vars.end()) return v->second;
        const int column = FindData(n->name);
        if (column >= 0) {
          detail::Op op;
          op.code = Code::Data;
          op.column = column;
          return Intern(Key("data", {column}), op);
        }
        if (const detail::BuiltIn* b = detail::FindBuiltIn(n->name)) return EmitBuiltIn(n, b);
        if (FindFunction(n->name) || FindDraw(n->name)) Fail(n, T("函数缺少参数: ") + n->name);
        Unknown(n);
      }
      case Node::FormulaRef:
        return EmitFormulaRef(n);
      case Node::PeriodRef:
        return EmitPeriod(n);
      case Node::Unary: {
        detail::Op op;
        op.code = n->name == "-" ? Code::Neg : Code::Not;
        op.a = Emit(n->args[0].get());
        return Intern(Key(n->name == "-" ? "neg" : "not", {op.a}), op);
      }
      case Node::Binary: {
        static const std::map<std::string, Code> kCodes = {
            {"+", Code::Add}, {"-", Code::Sub}, {"*", Code::Mul}, {"/", Code::Div},   {">", Code::Gt},
            {">=", Code::Ge}, {"<", Code::Lt},  {"<=", Code::Le}, {"=", Code::Eq},    {"!=", Code::Ne},
            {"AND", Code::And}, {"OR", Code::Or},
        };
        detail::Op op;
        op.code = kCodes.at(n->name);
        op.a = Emit(n->args[0].get());
        op.b = Emit(n->args[1].get());
        return Intern(Key(n->name.c_str(), {op.a, op.b}), op);
      }
      case Node::Call: {
        if (FindDraw(n->name)) Fail(n, T("绘图函数只能单独成句: ") + n->name);
        if (n->name == "VAR2STR") Fail(n, T("VAR2STR只能用作绘图函数的文字"));
        const FunctionDef* f = FindFunction(n->name);
        if (!f) {
          if (const detail::BuiltIn* b = detail::FindBuiltIn(n->name)) return EmitBuiltIn(n, b);
          Unknown(n);
        }
        const int want = f->series + f->scalars;
        if (static_cast<int>(n->args.size()) != want)
          Fail(n, T("函数") + n->name + T("的参数个数不对,应为") + std::to_string(want) + T("个"));
        detail::Op op;
        op.code = f->code;
        int* regs[] = {&op.a, &op.b, &op.c};
        for (int i = 0; i < f->series; ++i) *regs[i] = Emit(n->args[i].get());
        // A window that changes from bar to bar (REF(C,BARSLAST(X))): read per bar.
        if (f->scalars == 1 && !BindConstant(n->args[1].get())) {
          static const std::map<Code, Code> kPerBar = {{Code::Ref, Code::RefN},   {Code::Hhv, Code::HhvN},
                                                       {Code::Llv, Code::LlvN},   {Code::Sum, Code::SumN},
                                                       {Code::Count, Code::CountN}};
          auto perBar = kPerBar.find(f->code);
          if (perBar != kPerBar.end()) {
            op.code = perBar->second;
            op.b = Emit(n->args[1].get());
            return Intern(Key((n->name + "#").c_str(), {op.a, op.b}), op);
          }
        }
        const Node* slots[4] = {};
        std::string key = Key(n->name.c_str(), {op.a, op.b, op.c});
        bool literal = true;
        BindScalars(n, static_cast<size_t>(f->series), static_cast<size_t>(f->scalars), slots, key, literal);
        op.n1 = slots[0];
        op.n2 = slots[1];
        return literal ? Intern(key, op) : Fresh(op);
      }
      default:
        Fail(n, T("缺少表达式"));
    }
  }

  detail::Program& m_p;
  std::string m_formulaName;
  std::string m_defining;
  FormulaSource* m_source;
  std::vector<std::string>& m_chain;
  std::map<std::string, int> m_vars;
  std::map<std::string, int> m_memo;
  std::map<std::string, std::shared_ptr<detail::Program>> m_subs;  // referenced formulas by name
};

}  // namespace

int PeriodOfWord(const std::string& word) {
  static const std::pair<const char*, int> kWords[] = {
      {"MIN1", 1},  {"MIN5", 3},  {"MIN15", 4}, {"MIN30", 5},  {"MIN60", 6},  {"MIN120", 7},
      {"DAY", 9},   {"WEEK", 10}, {"MONTH", 11}, {"SEASON", 12}, {"YEAR", 14},
  };
  const std::string upper = detail::UpperName(word);
  for (const auto& w : kWords)
    if (upper == w.first) return w.second;
  return 0;
}

CMyLexer::CMyLexer() = default;
CMyLexer::~CMyLexer() = default;
void CMyLexer::SetInputString(const char* text) { m_text = text ? text : ""; }

CMyParserBase::~CMyParserBase() = default;

void CMyParserBase::AddConst(const char* name, double value) {
  if (!name) return;
  const std::string key = detail::UpperName(name);
  for (auto& c : m_consts) {
    if (c.first == key) {
      c.second = ConstDef{value, 0, 0, false};
      return;
    }
  }
  m_consts.emplace_back(key, ConstDef{value, 0, 0, false});
}

void CMyParserBase::AddParam(const FORMULA_PARA& para) {
  const std::string key = detail::UpperName(std::string(para.name, strnlen(para.name, sizeof para.name)));
  ConstDef def{para.uservalue[0], para.minvalue, para.maxvalue, para.minvalue <= para.maxvalue};
  for (auto& c : m_consts) {
    if (c.first == key) {
      c.second = def;
      return;
    }
  }
  m_consts.emplace_back(key, def);
}

void CMyParserBase::GetErrInfo(std::string& text) const {
  if (!m_failed) {
    text.clear();
    return;
  }
  text = detail::ToCp936("第" + std::to_string(m_error.line) + "行,第" + std::to_string(m_error.column) + "列: ") +
         m_error.message;
}

CMyParser::CMyParser(CMyLexer* lexer, GSHELPER::CGSHelper* helper) : m_lexer(lexer), m_helper(helper) {}

bool CMyParser::Parse() {
  m_failed = false;
  m_error = ErrorInfo{};
  m_outputNames.clear();
  if (m_helper) m_helper->Clear();
  std::vector<Token> tokens;
  detail::LexError lexError;
  const std::string text = m_lexer ? m_lexer->Input() : std::string();
  try {
    if (!detail::Tokenize(text, tokens, lexError)) throw ParseFailure{lexError.line, lexError.column, detail::ToCp936(lexError.message)};
    Parser parser(std::move(tokens));
    std::vector<Statement> statements = parser.Statements();
    auto program = std::make_shared<detail::Program>();
    for (const auto& c : m_consts)
      program->consts.push_back(
          detail::ConstValue{c.first, c.second.value, c.second.minvalue, c.second.maxvalue, c.second.ranged});
    std::vector<std::string> chain;
    if (!m_formulaName.empty()) chain.push_back(detail::UpperName(m_formulaName));
    Compiler compiler(*program, detail::UpperName(m_formulaName), m_source, chain);
    compiler.Compile(statements);
    detail::AssignColumns(*program);
    for (const auto& o : program->outs) m_outputNames.push_back(o.name);
    if (m_helper) m_helper->SetProgram(std::move(program));
    return true;
  } catch (const ParseFailure& f) {
    m_failed = true;
    m_error = ErrorInfo{f.line, f.column, f.message};
    return false;
  }
}

bool CompileFormula(const std::string& text, const std::vector<FORMULA_PARA>& params, GSHELPER::CGSHelper& helper,
                    ErrorInfo* error, FormulaSource* source, const std::string& formulaName) {
  CMyLexer lexer;
  lexer.SetInputString(text.c_str());
  CMyParser parser(&lexer, &helper);
  parser.SetFormulaSource(source);
  parser.SetFormulaName(formulaName.c_str());
  for (const auto& p : params) parser.AddParam(p);
  const bool ok = parser.Parse();
  if (!ok && error) *error = parser.GetError();
  return ok;
}

void SetUserParaToDefault(FORMULA_PARA* para) {
  if (!para) return;
  // Packed record: copied bytewise, never through a double reference.
  const double value = para->defvalue;
  for (size_t i = 0; i < 20; ++i) std::memcpy(reinterpret_cast<char*>(para) + offsetof(FORMULA_PARA, uservalue) + i * sizeof(double), &value, sizeof value);
}

bool IsSymbol(const char* name) {
  if (!name || !*name) return false;
  const size_t n = std::strlen(name);
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') continue;
    if (c >= '0' && c <= '9' && i > 0) continue;
    if (detail::IsNameLeadByte(c) && i + 1 < n) {
      const unsigned char d = static_cast<unsigned char>(name[i + 1]);
      if (d >= 0x40 && d <= 0xFE && d != 0x7F) {
        ++i;
        continue;
      }
    }
    return false;
  }
  return true;
}

int Str2YPos(const char* text, double* values, int max) {
  if (!text || !values || max <= 0) return 0;
  int count = 0;
  const char* p = text;
  while (*p && count < max) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) {
      ++p;  // separators
      continue;
    }
    values[count++] = v;
    p = end;
  }
  return count;
}

}  // namespace fundamo
