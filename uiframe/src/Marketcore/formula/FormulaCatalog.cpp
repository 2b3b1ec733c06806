// The catalogue of the formula language for the editor: descriptions and usages from the engine's function
// table and the catalogue file's streams, the picker's classes and the keywords.
#include <cstring>
#include <sstream>

#include "FormulaInternal.h"
#include "Marketcore/TextConv.h"
#include "FormulaConfigStore.h"

namespace {

const wchar_t* const kOperators = L"+%-%/%>%>=%<%<=%=%!=%{}%AND%&&%OR%||%()%,%.%:%:=%;%#";

std::vector<std::string> Operators() {
  std::vector<std::string> out;
  std::wstring all = kOperators;
  size_t from = 0;
  for (size_t at; (at = all.find(L'%', from)) != std::wstring::npos; from = at + 1)
    out.push_back(WideToGbk(all.substr(from, at - from).c_str()));
  out.push_back(WideToGbk(all.substr(from).c_str()));
  return out;
}

std::string ReadStream(const char* name) {
  const std::wstring wide = Utf8ToWString(name);
  const int size = GetFormulaConfigStore().GetStreamSize(wide.c_str());
  if (size <= 0) return std::string();
  std::vector<char> buffer(static_cast<size_t>(size), 0);
  GetFormulaConfigStore().ReadStream(wide.c_str(), buffer.data(), size);
  return std::string(buffer.data());
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line, '\n')) {
    line = Trim(line);
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

// INI text in memory: section -> key -> value; the first of repeated keys kept.
std::map<std::string, std::map<std::string, std::string>> ParseIni(const std::string& text) {
  std::map<std::string, std::map<std::string, std::string>> out;
  std::string section;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    out[section].emplace(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
  return out;
}

std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

}  // namespace

bool FormulaManager::DoLoadIndicatorInfo(const FUNCTION_INFO* functions) {
  const auto ini = ParseIni(ReadStream("funcinfo.txt"));
  auto value = [&](const std::string& section, const char* key) {
    auto s = ini.find(section);
    if (s == ini.end()) return std::string();
    auto k = s->second.find(key);
    return k == s->second.end() ? std::string() : k->second;
  };
  for (const FUNCTION_INFO* fi = functions; fi && fi->valid != 0; ++fi) {
    const std::string name = Field(fi->name, sizeof fi->name);
    m_mapFunction.emplace(name, FUNCTION{name, fi->type, value(name, "des"), value(name, "usage")});
  }
  for (const auto& op : Operators()) m_mapFunction.emplace(op, FUNCTION{op, 0, value(op, "des"), value(op, "usage")});
  m_mapInnerFunction = m_mapFunction;
  return true;
}

bool FormulaManager::DoLoadInnerFuncInfo(const FUNCTION_INFO* functions) {
  std::vector<std::string> names;
  for (const FUNCTION_INFO* fi = functions; fi && fi->valid != 0; ++fi) names.push_back(Field(fi->name, sizeof fi->name));
  const std::vector<std::string> operators = Operators();
  names.insert(names.end(), operators.begin(), operators.end());
  for (const auto& n : names) {
    auto it = m_mapFunction.find(n);
    if (it == m_mapFunction.end()) continue;
    m_mapFuncDes.emplace(n, it->second.des);
    m_mapFuncUsage.emplace(n, it->second.usage);
  }
  auto display = [&](const std::string& name) -> CString {
    auto des = m_mapFuncDes.find(name);
    if (des == m_mapFuncDes.end() || des->second.empty()) return CString();
    CString text;
    text.Format(L"%s %s", GbkCStringAToCString(name.c_str()).GetString(),
                GbkCStringAToCString(des->second.c_str()).GetString());
    return text;
  };
  m_vecFuncCatalog.clear();
  m_vecFuncCatalog.push_back(FUNCTION_CLASSIFY{L"所有函数", {}});
  int current = -1;
  for (const auto& line : Lines(ReadStream("functype.txt"))) {
    if (line[0] == '[') {
      std::string title;
      for (char c : line)
        if (c != '[' && c != ']') title += c;
      m_vecFuncCatalog.push_back(FUNCTION_CLASSIFY{GbkCStringAToCString(title.c_str()), {}});
      current = static_cast<int>(m_vecFuncCatalog.size()) - 1;
      continue;
    }
    if (current < 0) continue;
    if (line[0] == '*') {
      for (const auto& entry : Lines(ReadStream(line.substr(1).c_str()))) {
        const std::string key = Trim(entry.substr(0, entry.find('-')));
        std::string text = entry;
        for (char& c : text)
          if (c == '-') c = ' ';
        const CString k = GbkCStringAToCString(key.c_str()), t = GbkCStringAToCString(text.c_str());
        m_vecFuncCatalog[static_cast<size_t>(current)].funcs[k] = t;
        m_vecFuncCatalog[0].funcs[k] = t;
      }
      continue;
    }
    const CString text = display(line);
    if (text.IsEmpty()) continue;
    const CString key = GbkCStringAToCString(line.c_str());
    m_vecFuncCatalog[static_cast<size_t>(current)].funcs[key] = text;
    m_vecFuncCatalog[0].funcs[key] = text;
  }
  FUNCTION_CLASSIFY ops{L"操作符函数", {}};
  for (const auto& op : operators) {
    const CString text = display(op);
    if (!text.IsEmpty()) ops.funcs[GbkCStringAToCString(op.c_str())] = text;
  }
  m_vecFuncCatalog.insert(m_vecFuncCatalog.end() - 1, ops);
  std::vector<FUNCTION_CLASSIFY> kept;
  for (auto& c : m_vecFuncCatalog)
    if (c.name != L"衍生行情函数" && c.name != L"指数函数" && c.name != L"财务函数") kept.push_back(std::move(c));
  m_vecFuncCatalog = std::move(kept);
  return true;
}

bool FormulaManager::DoLoadKeyWord() {
  bool inKeywords = false;
  for (const auto& line : Lines(ReadStream("wordlist.txt"))) {
    if (line == "[KEYWORD]") {
      inKeywords = true;
    } else if (line == "[FUNCTION]") {
      inKeywords = false;
    } else if (inKeywords) {
      m_mapKeyWord.emplace(line, line);
    }
  }
  return true;
}

bool FormulaManager::GetFunction(std::string name, FUNCTION& out) const {
  auto it = m_mapFunction.find(name);
  if (it != m_mapFunction.end()) {
    out = it->second;
    return true;
  }
  if (m_vecFuncCatalog.empty()) return false;
  const auto& all = m_vecFuncCatalog.front().funcs;
  auto f = all.find(GbkCStringAToCString(name.c_str()));
  if (f == all.end()) return false;
  const std::string text = WideToGbk(f->second.GetString());
  out = FUNCTION{WideToGbk(f->first.GetString()), 0, text, text};
  return true;
}

std::wstring FormulaManager::GetFuncDes(const std::string& name) const {
  auto it = m_mapFuncDes.find(name);
  return it == m_mapFuncDes.end() ? std::wstring() : GbkToWString(it->second.c_str());
}

std::wstring FormulaManager::GetFuncUsage(const std::string& name) const {
  auto it = m_mapFuncUsage.find(name);
  return it == m_mapFuncUsage.end() ? std::wstring() : GbkToWString(it->second.c_str());
}

void FormulaManager::GetFunctionTypeDes(int type, CString& out) const {
  static const wchar_t* const kNames[] = {L"基本行情函数", L"指数函数",   L"时间函数",     L"引用函数",
                                          L"逻辑函数",     L"数学函数",   L"统计函数",     L"指标函数",
                                          L"财务函数",     L"专业财务函数", L"动态行情函数", L"绘图函数",
                                          L"修饰函数",     L"操作符函数", L"其他类型函数", L"字符串函数",
                                          L"字符串序列函数", L"日志函数", L"板块函数",     L"其他函数"};
  if (type >= 0 && type < 20) out = kNames[type];
}

const std::vector<int>& FormulaManager::GetSupportFuncTypeList() const {
  static const std::vector<int> kList = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(i);
    return v;
  }();
  return kList;
}
