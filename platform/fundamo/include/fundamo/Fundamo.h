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

// Drawing kinds of outputs made by drawing functions; plain lines have kDrawNone. Series are one value per bar,
// kEmptyValue where the condition is false or a value missing.
enum DrawKind : int {
  kDrawNone = -1,
  kDrawPolyline = 0,     // POLYLINE(cond,price): data
  kDrawLine = 1,         // DRAWLINE(c1,p1,c2,p2,mode): data = p1 where c1, extra[0] = p2 where c2; params {mode}
  kDrawKLine = 2,        // DRAWKLINE(H,O,L,C): data = H, extra = {O, L, C}
  kDrawStickLine = 3,    // STICKLINE(cond,p1,p2,width,empty): data = p1, extra[0] = p2; params {width, empty}
  kDrawIcon = 4,         // DRAWICON(cond,price,icon): data; params {icon}
  kDrawText = 5,         // DRAWTEXT(cond,price,'text'): data; texts {text}
  kDrawNumber = 6,       // DRAWNUMBER(cond,price,number): data, extra[0] = number
  kDrawBand = 7,         // DRAWBAND(v1,colour1,v2,colour2): data = v1, extra[0] = v2; colors {1, 2}
  kDrawOhlc = 8,         // DRAWOHLC(H,O,L,C): as kDrawKLine
  kDrawHLine = 13,       // DRAWHLINE(value): data
  kDrawTextSeries = 14,  // DRAWTEXT(cond,price,VAR2STR(x,digits)): data; texts one per bar ("" where none)
  kDrawTextAbs = 16,     // DRAWTEXTABS(x,y,'text'): params {x, y} in pixels; texts {text}
  kDrawTextRel = 17,     // DRAWTEXTREL(x,y,'text'): params {x, y} in thousandths; texts {text}
  kDrawPartLine = 18,    // PARTLINE(price,cond1,colour1,...): data; extra = one 1/0 column per condition; colors
  kDrawFillRectAbs = 22, // FILLRECTABS(x1,y1,x2,y2,colour): params {x1, y1, x2, y2} pixels; colors {colour}
  kDrawFillRectRel = 23, // FILLRECTREL: the same in thousandths
  kDrawTextFix = 25,     // DRAWTEXTFIX(cond,x,y,align,'text'): data = 1 where cond; params {x, y, align}; texts
  kDrawNumberFix = 28,   // DRAWNUMBERFIX(cond,x,y,align,number): data = number where cond; params {x, y, align}
};

// The bars, one column per field, all of one length. Dates yyyymmdd, times hhmmss.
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
  int drawKind = kDrawNone;
  std::vector<double> data;  // one value per bar, kEmptyValue where none
  std::vector<std::vector<double>> extra;  // further series of a drawing kind
  std::vector<double> params;              // scalar arguments of a drawing kind
  std::vector<int> colors;                 // COLORREF arguments of a drawing kind
  std::vector<std::string> texts;          // one text, or one per bar
};

// Supplies the formulas that a formula references as NAME.OUTPUT; run with their default parameters.
class FormulaSource {
 public:
  virtual ~FormulaSource() = default;
  virtual bool GetFormula(const std::string& name, std::string& src, std::vector<FORMULA_PARA>& params) = 0;
};

// Supplies the bars of other periods for EXPR#PERIOD, and tells which bars fall into one period.
class BarSource {
 public:
  virtual ~BarSource() = default;
  // Bars of an engine period, oldest first; false when there are none.
  virtual bool GetPeriodBars(int period, KLineColumns& bars) = 0;
  // Whether two bars (date yyyymmdd, time hhmmss) fall into one bar of the engine period.
  virtual bool SamePeriod(double date1, double time1, double date2, double time2, int period) = 0;
};

// Engine period of a period word (MIN1, MIN5, MIN15, MIN30, MIN60, MIN120, DAY, WEEK, MONTH, SEASON, YEAR); 0 when unknown.
int PeriodOfWord(const std::string& word);

struct ErrorInfo {
  int line = 0;
  int column = 0;
  std::string message;  // without the position
};

namespace detail {
struct Program;
struct Op;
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

  // The engine period of the bars given to Calc (PERIOD, other-period references); 0 unknown.
  void SetPeriod(int period) { m_period = period; }
  int GetPeriod() const { return m_period; }
  // Bars of other periods; without one, other-period references give empty values.
  void SetBarSource(fundamo::BarSource* source) { m_barSource = source; }

  // Set by the parser.
  void SetProgram(std::shared_ptr<fundamo::detail::Program> program);

 private:
  void RunSub(const fundamo::detail::Op& op, const fundamo::KLineColumns& bars, double* out);

  std::shared_ptr<fundamo::detail::Program> m_program;
  int m_period = 0;
  fundamo::BarSource* m_barSource = nullptr;
  // Helpers of referenced formulas and other periods, by program, with their last outputs.
  std::map<const fundamo::detail::Program*, std::unique_ptr<CGSHelper>> m_subs;
  std::map<const fundamo::detail::Program*, std::vector<fundamo::FormulaOutput>> m_subOuts;
  fundamo::KLineColumns m_periodBars;
  std::vector<std::vector<double>> m_arena;  // reused between calculations
  std::vector<fundamo::FormulaOutput> m_spare;  // outputs a shorter list gave back, with their buffers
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
  // Where NAME.OUTPUT references find their formulas; without one they are refused.
  void SetFormulaSource(FormulaSource* source) { m_source = source; }

 private:
  FormulaSource* m_source = nullptr;
  CMyLexer* m_lexer;
  GSHELPER::CGSHelper* m_helper;
  std::vector<std::string> m_outputNames;
};

// Compiles text with the given parameters into helper; the error on failure.
bool CompileFormula(const std::string& text, const std::vector<FORMULA_PARA>& params, GSHELPER::CGSHelper& helper,
                    ErrorInfo* error = nullptr, FormulaSource* source = nullptr, const std::string& formulaName = {});

}  // namespace fundamo
