// The formula engine: lexer, parser and a column-at-once evaluator over K-line bars. Headless.
// Texts (sources, names, error messages) are narrow code page 936.
#pragma once

#include <cfloat>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fundamo {

// What an output holds for a bar without a value (missing bars, division by zero, too few bars).
inline constexpr double kEmptyValue = DBL_MAX;

#pragma pack(push, 1)
struct FORMULA_PARA {
  char name[50];
  double minvalue;
  double maxvalue;
  double defvalue;
  double step;
  double uservalue[20];
};
#pragma pack(pop)
static_assert(sizeof(FORMULA_PARA) == 242, "FORMULA_PARA is a packed 242-byte record");

void SetUserParaToDefault(FORMULA_PARA* para);
// A valid name starts with a letter, "_" or a CJK character and holds only those and digits.
bool IsSymbol(const char* name);
// Reads the numbers of a reference-line text ("20,50;80" or blanks between) into values; their count, at most max.
int Str2YPos(const char* text, double* values, int max);

// Line types of plain outputs.
enum LineType : int {
  kLinePolyline = 0,
  kLineVolStick = 1,
  kLineColorStick = 2,
  kLinePointDot = 3,
  kLineStick = 4,
  kLineLineStick = 5,
  kLineCrossDot = 6,
  kLineCircleDot = 7,
  kLineDotLine = 8,
  kLineColumnStick = 9,
  kLineNoDraw = 100,
};

// The bars, one column per field, all of one length.
struct KLineColumns {
  std::vector<double> date, time, open, high, low, close, vol, amount, openinterest;
  size_t size() const { return close.size(); }
};

// One output of a compiled formula and its drawing attributes.
struct FormulaOutput {
  std::string name;  // empty for an unnamed output
  int lineType = kLinePolyline;
  int color = -1;  // COLORREF 0x00BBGGRR, -1 none
  int width = 1;
  std::vector<double> data;  // one value per bar, kEmptyValue where none
};

struct ErrorInfo {
  int line = 0;
  int column = 0;
  std::string message;  // without the position
};

namespace detail {
struct Program;
struct Token;
}  // namespace detail

class CMyLexer {
 public:
  CMyLexer();
  ~CMyLexer();
  void SetInputString(const char* text);
  const std::string& Input() const { return m_text; }

 private:
  std::string m_text;
};

}  // namespace fundamo

namespace GSHELPER {

// Holds a compiled formula and runs it over bars.
class CGSHelper {
 public:
  CGSHelper();
  ~CGSHelper();
  void Clear();
  bool HasProgram() const { return m_program != nullptr; }
  // Changes a constant or parameter of the compiled formula (parameters keep to their range); false when unknown.
  bool SetConst(const std::string& name, double value);
  // Every output, computed over the bars; empty when nothing is compiled.
  std::vector<fundamo::FormulaOutput> Calc(const fundamo::KLineColumns& bars);
  // The same into the caller's list, whose buffers are reused: steady recalculation allocates nothing.
  void Calc(const fundamo::KLineColumns& bars, std::vector<fundamo::FormulaOutput>& outputs);
  // Bars needed before the first value of every output.
  int GetCalcMinLen() const;
  // Work columns a calculation of the compiled formula holds (each as long as the bars).
  int GetWorkColumnCount() const;
  static bool IsNullValue(double v);
  static bool IsZero(double v);

  // Set by the parser.
  void SetProgram(std::shared_ptr<fundamo::detail::Program> program);

 private:
  std::shared_ptr<fundamo::detail::Program> m_program;
  std::vector<std::vector<double>> m_arena;  // reused between calculations
  std::vector<int> m_scratch;
  std::vector<double> m_totals;
};

}  // namespace GSHELPER

namespace fundamo {

class CMyParserBase {
 public:
  virtual ~CMyParserBase();
  void AddConst(const char* name, double value);
  // A parameter with its range; its value starts at the first user value.
  void AddParam(const FORMULA_PARA& para);
  void SetFormulaName(const char* name) { m_formulaName = name ? name : ""; }
  // "第L行,第C列: message", empty when the last parse succeeded.
  void GetErrInfo(std::string& text) const;
  const ErrorInfo& GetError() const { return m_error; }

 protected:
  struct ConstDef {
    double value;
    double minvalue;
    double maxvalue;
    bool ranged;
  };
  std::vector<std::pair<std::string, ConstDef>> m_consts;  // upper-case names, in declaration order
  std::string m_formulaName;
  ErrorInfo m_error;
  bool m_failed = false;
};

class CMyParser : public CMyParserBase {
 public:
  CMyParser(CMyLexer* lexer, GSHELPER::CGSHelper* helper);
  // True when the text compiles; the compiled formula goes to the helper.
  bool Parse();
  // The outputs in order, each starting with its name (empty for unnamed ones).
  const std::vector<std::string>& GetOutputNames() const { return m_outputNames; }

 private:
  CMyLexer* m_lexer;
  GSHELPER::CGSHelper* m_helper;
  std::vector<std::string> m_outputNames;
};

// Compiles text with the given parameters into helper; the error on failure.
bool CompileFormula(const std::string& text, const std::vector<FORMULA_PARA>& params, GSHELPER::CGSHelper& helper,
                    ErrorInfo* error = nullptr);

}  // namespace fundamo
