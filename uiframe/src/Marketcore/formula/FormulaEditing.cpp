// Checking, test-compiling, saving and deleting user formulas.
#include <cmath>
#include <cstring>

#include "FormulaInternal.h"
#include "GlobalEnv.h"
#include "Marketcore/TextConv.h"
#include "MissingPiece.h"

namespace {

// UTF-16 units, CJK ideographs counting twice.
int NameWidth(const CString& text) {
  int width = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text[i];
    ++width;
    if ((c > 0x4E00 && c < 0x9FA5) || (c > 0xF900 && c < 0xFA2D)) ++width;
  }
  return width;
}

std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }
std::string Text(const char* p) { return p ? std::string(p) : std::string(); }

std::vector<double> ReferenceLines(const std::string& text, int max) {
  std::vector<double> values(static_cast<size_t>(max), 0.0);
  const int n = fundamo::Str2YPos(text.c_str(), values.data(), max);
  values.resize(static_cast<size_t>(n));
  return values;
}

}  // namespace

bool FormulaManager::CheckValid(std::wstring& error, int, CString name, CString des) {
  if (NameWidth(name) > 8) {
    error = L"公式缩写超过最大长度，请重新输入。\n长度上限：最多支持四个中文字或八个英文字母。";
    return false;
  }
  if (NameWidth(des) > 20) {
    error = L"公式全名超过最大长度，请重新输入。\n长度上限：最多支持十个中文字或二十个英文字母。";
    return false;
  }
  if (!fundamo::IsSymbol(WideToGbk(name.GetString()).c_str())) {
    error = L"公式命名不正确:应该以字母,下划线或汉字开头且不包含非法字符";
    return false;
  }
  return true;
}

bool FormulaManager::TestFormula(std::wstring& error, int type, const std::string& name, const std::string&,
                                 const std::string& src, int, int, std::vector<FORMULA_PARA>& params) {
  fundamo::CMyLexer lexer;
  GSHELPER::CGSHelper helper;
  fundamo::CMyParser parser(&lexer, &helper);
  parser.SetFormulaName(name.c_str());
  lexer.SetInputString(src.c_str());
  if (src.empty()) {
    error = L"请编写公式!";
    return false;
  }
  for (const auto& p : params) parser.AddConst(Field(p.name, sizeof p.name).c_str(), 0);
  if (!parser.Parse()) {
    std::string text;
    parser.GetErrInfo(text);
    error = GbkToWString(text.c_str());
    return false;
  }
  const auto& outputs = parser.GetOutputNames();
  if (type == 1 && outputs.size() != 1) {
    error = L"条件选股公式输出只能有一个!";
    return false;
  }
  if (type == 2) {
    for (const auto& o : outputs) {
      const std::wstring w = GbkToWString(o.c_str());
      if (w != L"ENTERLONG" && w != L"EXITLONG" && w != L"ENTERSHORT" && w != L"EXITSHORT") {
        error = L"交易系统公式输出只能是ENTERLONG,EXITLONG,ENTERSHORT,EXITSHORT中的一个!";
        return false;
      }
    }
  }
  helper.Clear();
  return true;
}

FormulaPtr FormulaManager::SaveFormula2Database(int& updated, int fid, std::wstring& error, int type,
                                                const std::string& name, const std::string& des,
                                                const std::string& src, int subtype, int drawtype,
                                                const std::string& yLines, std::vector<FORMULA_PARA>& params,
                                                const std::string& paramtip, const std::string& help) {
  std::vector<double> yArray;
  if (!yLines.empty() && yLines != formula_detail::Gbk("自动")) yArray = ReferenceLines(yLines, 7);
  if (!CheckValid(error, type, GbkCStringAToCString(name.c_str()), GbkCStringAToCString(des.c_str()))) return nullptr;
  if (!TestFormula(error, type, name, des, src, subtype, drawtype, params)) return nullptr;
  FormulaPtr stored = FindFormula(fid, 0);
  FormulaPtr record;
  if (stored && IsSystemFormula(stored)) {
    if (name == Field(stored->name, sizeof stored->name)) {
      error = L"系统内置指标暂不支持修改";
      return nullptr;
    }
    stored = nullptr;
  }
  if (stored) {
    updated = 1;
    const std::string oldName = Field(stored->name, sizeof stored->name);
    FillFormula(stored.get(), name, type, subtype, des, drawtype, src, yArray, "[U]", paramtip, help, params);
    if (oldName != name) {
      auto& group = m_mapSubType2FmlCustom[subtype];
      group.erase(oldName);
      group[name] = stored;
    }
    record = stored;
  } else {
    updated = 0;
    record = MakeFormula(name, type, subtype, des, drawtype, src, yArray, "[U]", paramtip, help, params, -1);
    m_mapSubType2FmlCustom[subtype][name] = record;
  }
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (env && env->m_pKeyward)
    NoteMissingPiece(L"FORMULA", L"IKeyward::AddKeyboardtemSyn and UpdateKeyboarItemSyn (formula wizard items)");
  if (!SaveFormula2JsonFile(GetCustomFormulaFilePath(), m_mapSubType2FmlCustom)) error = L"指标文件保存失败";
  return record;
}

bool FormulaManager::DeleteCustomFormula(const std::string& name) {
  for (auto& group : m_mapSubType2FmlCustom) {
    if (group.second.erase(name)) return SaveFormula2JsonFile(GetCustomFormulaFilePath(), m_mapSubType2FmlCustom);
  }
  return false;
}

bool FormulaManager::DeleteCustomFormula(int fid) { return DeleteCustomFormula(FindFormula(fid, 2)); }

bool FormulaManager::DeleteCustomFormula(FormulaPtr f) {
  if (!f) return false;
  return DeleteCustomFormula(Field(f->name, sizeof f->name));
}

bool FormulaManager::IsFormulaChange(int type, const std::string& name, const std::string& des, const std::string& src,
                                     int subtype, int drawtype, const std::string& yLines,
                                     std::vector<FORMULA_PARA>& params, const std::string& paramtip,
                                     const std::string& help) {
  FormulaPtr f = FindFormula(name, type);
  if (!f) return true;
  if (f->subtype != subtype || f->drawtype != drawtype || f->type != type) return true;
  if (Field(f->des, sizeof f->des) != des || Text(f->src) != src || Text(f->help) != help ||
      Text(f->paramtip) != paramtip)
    return true;
  if (yLines != formula_detail::Gbk("自动")) {
    double values[10] = {};
    fundamo::Str2YPos(yLines.c_str(), values, 10);
    for (int i = 0; i < 10; ++i) {
      const double stored = i < 14 ? f->yArray[i] : 0;
      if (stored != values[i]) return true;
    }
  }
  if (f->paracount != static_cast<int>(params.size())) return true;
  if (f->paracount == 0) return false;
  for (size_t i = 0; i < params.size(); ++i) {
    const FORMULA_PARA& a = f->paraArray[i];
    const FORMULA_PARA& b = params[i];
    if (Field(a.name, sizeof a.name) != Field(b.name, sizeof b.name)) return true;
    const double ad = a.defvalue, bd = b.defvalue, amin = a.minvalue, bmin = b.minvalue, amax = a.maxvalue,
                 bmax = b.maxvalue;
    if (ad != bd || amin != bmin || amax != bmax) return true;
  }
  return false;
}
