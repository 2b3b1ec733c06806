// The formulas made in code at every start-up, and the corrections of database formulas as they are loaded.
#include <cstdlib>
#include <cstring>

#include "FormulaInternal.h"

namespace {

#include "FormulaBuiltinTexts.inc"

using formula_detail::Gbk;

FORMULA_PARA Para(const char* name, double minvalue, double maxvalue, double defvalue) {
  FORMULA_PARA p{};
  std::snprintf(p.name, sizeof p.name, "%s", Gbk(name).c_str());
  p.minvalue = minvalue;
  p.maxvalue = maxvalue;
  p.defvalue = defvalue;
  return p;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The record is packed: its text fields are reached through the member, never bound to a reference.
void SetHeap(FORMULA* f, char* FORMULA::*field, const std::string& text) {
  std::free(f->*field);
  f->*field = fundamo::DupText(text.c_str());
}

void SetFixed(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// New parameters as the corrections make them: zeroed but for name and range, user values 0.
void SetParams(FORMULA* f, const std::vector<FORMULA_PARA>& params) {
  std::free(f->paraArray);
  f->paraArray = static_cast<FORMULA_PARA*>(std::calloc(params.size(), sizeof(FORMULA_PARA)));
  std::memcpy(f->paraArray, params.data(), params.size() * sizeof(FORMULA_PARA));
  f->paracount = static_cast<int32_t>(params.size());
}

void SetYLines(FORMULA* f, std::initializer_list<double> values) {
  f->ynum = static_cast<int32_t>(values.size());
  int i = 0;
  for (double v : values) f->yArray[i++] = v;
}

}  // namespace

void FormulaManager::MakeBuiltIn(const char* name, int fid, int subtype, int drawtype, const char* des,
                                 const char* src, const char* help, std::vector<FORMULA_PARA> params) {
  FormulaPtr f = MakeFormula(Gbk(name), 0, subtype, Gbk(des), drawtype, Gbk(src), {}, "[S]", "", Gbk(help), params, fid);
  m_mapSubType2FmlSystem[subtype][Gbk(name)] = f;
}

void FormulaManager::InitExtraFormula() {
  MakeBuiltIn("多空趋势[主]", 500, 2, 0, "多空趋势(主图)", kDkqsSrc, kDkqsHelp, {});
  MakeBuiltIn("多空趋势[副]", 501, 2, 1, "多空趋势(副图)", kDkqsSrc, kDkqsHelp, {});
  MakeBuiltIn("神奇九转", 506, 0, 0, "神奇九转", kNineSrc, kNineHelp, {});
  MakeBuiltIn("VOL/PA", 511, 4, 1, "成交/持仓", kVolPaSrc, kVolPaHelp, {});
  MakeBuiltIn("PA", 502, 4, 1, "持仓量", kPaSrc, kPaHelp, {Para("M1", 2, 500, 5)});
  MakeBuiltIn("DDGZ", 503, 3, 1, "大单跟踪", kDdgzSrc, kDdgzHelp, {Para("移动平均周期", 2, 500, 5)});
  MakeBuiltIn("SDGZ", 504, 3, 1, "散单跟踪", kSdgzSrc, kSdgzHelp,
              {Para("能量线周期", 2, 500, 5), Para("移动平均周期", 2, 500, 5)});
  MakeBuiltIn("QXC", 505, 4, 1, "期现差", kQxcSrc, kQxcHelp, {Para("移动平均周期", 1, 500, 5)});
  const std::string fenshiHelp = ReplaceAll(kQxcHelp, "折线", "白线");
  MakeBuiltIn("QXC[分时]", 505, 4, 1, "期现差", kQxcFenshiSrc, fenshiHelp.c_str(), {});
  MakeBuiltIn("EXPMA[副]", 510, 5, 1, "指数平均线(副图)", kExpmaSubSrc, kExpmaSubHelp,
              {Para("M1", 2, 250, 5), Para("M2", 2, 250, 10), Para("M3", 2, 250, 20), Para("M4", 2, 250, 30),
               Para("M5", 2, 250, 60), Para("M6", 2, 250, 120)});
}

void FormulaManager::FixUpDatabaseFormula(FORMULA* f) {
  const std::string name(f->name, strnlen(f->name, sizeof f->name));
  auto replaceIn = [f](char* FORMULA::*field, const char* from, const char* to) {
    if (f->*field) SetHeap(f, field, ReplaceAll(f->*field, from, to));
  };
  if (name == "VOL") {
    SetHeap(f, &FORMULA::src, Gbk(kVolSrc));
    SetParams(f, {Para("M1", 2, 500, 5), Para("M2", 2, 500, 10), Para("M3", 2, 500, 20)});
    SetHeap(f, &FORMULA::help, Gbk(kVolHelp));
  } else if (name == Gbk("持仓量")) {
    SetFixed(f->name, sizeof f->name, "MACCL");
    SetFixed(f->des, sizeof f->des, Gbk("平均持仓量"));
  } else if (name == "AMOUNT") {
    SetFixed(f->des, sizeof f->des, Gbk("成交额"));
    SetHeap(f, &FORMULA::help, Gbk(kAmountHelp));
  } else if (name == "EXPMA") {
    SetHeap(f, &FORMULA::src, Gbk(kExpmaSrc));
    SetParams(f, {Para("M1", 2, 250, 5), Para("M2", 2, 250, 10), Para("M3", 2, 250, 20), Para("M4", 2, 250, 30),
                  Para("M5", 2, 250, 60), Para("M6", 2, 250, 120)});
  } else if (name == "SHO") {
    replaceIn(&FORMULA::src, "SHTMA", "MASHT");
  } else if (name == "MTM") {
    replaceIn(&FORMULA::src, "MTMMA", "MAMTM");
    replaceIn(&FORMULA::help, "MTMMA", "MAMTM");
    SetYLines(f, {0});
  } else if (name == "BIAS_QL") {
    replaceIn(&FORMULA::src, "BIASMA", "MABIAS");
  } else if (name == "PSY") {
    replaceIn(&FORMULA::src, "PSYMA", "MAPSY");
    SetYLines(f, {20, 80, 50});
  } else if (name == "CSI") {
    replaceIn(&FORMULA::src, "csi1", "EMACSI");
  } else if (name == Gbk("DKX副图")) {
    SetFixed(f->name, sizeof f->name, Gbk("DKX[副]"));
    SetFixed(f->des, sizeof f->des, Gbk("多空线(副图)"));
    SetHeap(f, &FORMULA::help, Gbk(kDkxSubHelp));
  } else if (name == Gbk("BOLL副图")) {
    SetFixed(f->name, sizeof f->name, Gbk("BOLL[副]"));
    SetFixed(f->des, sizeof f->des, Gbk("BOLL(副图)"));
  } else if (name == "BTX") {
    SetFixed(f->des, sizeof f->des, Gbk("宝塔线"));
  } else if (name == "PVI") {
    SetHeap(f, &FORMULA::src, Gbk(kPviSrc));
  } else if (name == "LON") {
    SetHeap(f, &FORMULA::src, Gbk(kLonSrc));
  } else if (name == "KD") {
    SetYLines(f, {20, 80, 50});
    SetHeap(f, &FORMULA::help, Gbk(kKdHelp));
  } else if (name == "KDJ" || name == "RSI") {
    SetYLines(f, {20, 80, 50});
  } else if (name == "DMI" || name == "WR") {
    SetYLines(f, {20, 50, 80});
  } else if (name == "CR") {
    SetYLines(f, {40, 400});
  } else if (name == "CCI") {
    SetYLines(f, {-100, 100});
  }
}
