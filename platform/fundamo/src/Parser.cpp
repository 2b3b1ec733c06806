// Parsing and compiling: a Pratt parser over the tokens, then a resolver that binds names and emits one
// column operation per node, merging equal subexpressions.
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
  std::string name;  // empty for a bare expression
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
        }
        if (IsPunct(".") || IsPunct("#")) Fail(Peek(), T("暂不支持引用其他公式或其他周期"));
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

class Compiler {
 public:
  Compiler(detail::Program& program, const std::string& formulaName) : m_p(program), m_formulaName(formulaName) {}

  void Compile(std::vector<Statement>& statements) {
    for (auto& s : statements) {
      if (!s.name.empty()) {
        if (m_vars.count(s.name)) Fail(s.line, s.column, T("重复定义: ") + s.name);
        if (FindConst(s.name) >= 0 || FindData(s.name) >= 0 || FindFunction(s.name) ||
            s.name == "AND" || s.name == "OR" || s.name == "NOT")
          Fail(s.line, s.column, T("名字已被使用: ") + s.name);
      }
      m_defining = s.name;
      const int reg = Emit(s.expr.get());
      m_defining.clear();
      if (!s.name.empty()) m_vars[s.name] = reg;
      if (s.output) {
        detail::OutDef out;
        out.name = s.name;
        out.reg = reg;
        out.lineType = s.lineType;
        out.color = s.color;
        out.width = s.width;
        m_p.outs.push_back(out);
      }
      m_p.trees.push_back(std::move(s.expr));
    }
  }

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

  // A constant expression: numbers, constants and parameters, arithmetic of them.
  bool BindConstant(Node* n) {
    switch (n->kind) {
      case Node::Num:
        return true;
      case Node::Name:
        if (m_vars.count(n->name)) return false;
        n->constSlot = FindConst(n->name);
        return n->constSlot >= 0;
      case Node::Unary:
        return n->name == "-" && BindConstant(n->args[0].get());
      case Node::Binary:
        if (n->name != "+" && n->name != "-" && n->name != "*" && n->name != "/") return false;
        return BindConstant(n->args[0].get()) && BindConstant(n->args[1].get());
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

  static std::string Key(const char* tag, std::initializer_list<long long> parts) {
    std::string k = tag;
    for (long long p : parts) {
      k += ':';
      k += std::to_string(p);
    }
    return k;
  }

  int Emit(Node* n) {
    if (n->kind == Node::Str) Fail(n, T("此处不能用字符串"));
    if (BindConstant(n)) {
      detail::Op op;
      op.code = Code::Const;
      op.n1 = n;
      // Constants are not merged: their nodes differ and they cost one fill each.
      op.dst = m_p.registers++;
      m_p.ops.push_back(op);
      return op.dst;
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
        if (FindFunction(n->name)) Fail(n, T("函数缺少参数: ") + n->name);
        Unknown(n);
      }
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
        const FunctionDef* f = FindFunction(n->name);
        if (!f) Unknown(n);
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
        const Node** scalars[] = {&op.n1, &op.n2};
        for (int i = 0; i < f->scalars; ++i) {
          Node* arg = n->args[f->series + i].get();
          if (!BindConstant(arg))
            Fail(arg, T("函数") + n->name + T("的第") + std::to_string(f->series + i + 1) + T("个参数必须是常数"));
          *scalars[i] = arg;
        }
        if (f->scalars > 0) {
          // Calls with scalar arguments are merged only when those are plain numbers.
          bool literal = true;
          for (int i = 0; i < f->scalars; ++i) literal = literal && n->args[f->series + i]->kind == Node::Num;
          if (!literal) {
            op.dst = m_p.registers++;
            m_p.ops.push_back(op);
            return op.dst;
          }
          std::string key = Key(n->name.c_str(), {op.a, op.b, op.c});
          for (int i = 0; i < f->scalars; ++i) {
            key += ':';
            key += std::to_string(n->args[f->series + i]->number);
          }
          return Intern(key, op);
        }
        return Intern(Key(n->name.c_str(), {op.a, op.b, op.c}), op);
      }
      default:
        Fail(n, T("缺少表达式"));
    }
  }

  detail::Program& m_p;
  std::string m_formulaName;
  std::string m_defining;
  std::map<std::string, int> m_vars;
  std::map<std::string, int> m_memo;
};

}  // namespace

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
    Compiler compiler(*program, detail::UpperName(m_formulaName));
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
                    ErrorInfo* error) {
  CMyLexer lexer;
  lexer.SetInputString(text.c_str());
  CMyParser parser(&lexer, &helper);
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
