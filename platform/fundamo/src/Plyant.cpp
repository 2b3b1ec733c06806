// The editor's lexer and the output descriptions.
#include "fundamo/Plyant.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Lexer.h"
#include "Program.h"

namespace {

struct Lex {
  std::string text;
  size_t pos = 0;
  std::string token;
  int previous = 0;  // kind of the last token that was not blank or comment
  std::string previousText;
};

bool IsData(const std::string& u) {
  for (const char* d : {"OPEN", "O", "HIGH", "H", "LOW", "L", "CLOSE", "C", "VOL", "V", "AMOUNT", "OPENINTEREST", "OPI",
                        "DATE", "TIME"})
    if (u == d) return true;
  return false;
}

bool IsKeyword(const std::string& u) {
  for (const char* k : {"AND", "OR", "NOT", "VOLSTICK", "COLORSTICK", "POINTDOT", "STICK", "LINESTICK", "CROSSDOT",
                        "CIRCLEDOT", "DOTLINE", "COLUMNSTICK", "NODRAW"})
    if (u == k) return true;
  return u.rfind("COLOR", 0) == 0 || (u.size() == 10 && u.rfind("LINETHICK", 0) == 0);
}

bool IsFunction(const std::string& u) {
  const fundamo::FUNCTION_INFO* fi = fundamo::FORMULA_CORE_GetFunctionInfo();
  for (; fi->valid; ++fi)
    if (u == fi->name && !IsData(u)) return true;
  return false;
}

}  // namespace

extern "C" {

intptr_t LexInit() { return reinterpret_cast<intptr_t>(new Lex()); }

void SetLexString(intptr_t h, const char* text) {
  auto* lex = reinterpret_cast<Lex*>(h);
  if (!lex) return;
  lex->text = text ? text : "";
  lex->pos = 0;
  lex->token.clear();
  lex->previous = 0;
}

int YYLex(intptr_t h) {
  auto* lex = reinterpret_cast<Lex*>(h);
  if (!lex || lex->pos >= lex->text.size()) {
    if (lex) lex->token.clear();
    return fundamo::kPlyEnd;
  }
  const std::string& t = lex->text;
  const size_t start = lex->pos;
  size_t i = start;
  const unsigned char c = static_cast<unsigned char>(t[i]);
  auto lead = [&](size_t k) {
    return k + 1 < t.size() && fundamo::detail::IsNameLeadByte(static_cast<unsigned char>(t[k])) &&
           static_cast<unsigned char>(t[k + 1]) >= 0x40;
  };
  int kind;
  if (std::isspace(c)) {
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    kind = fundamo::kPlyBlank;
  } else if (c == '{') {
    i = t.find('}', i);
    i = i == std::string::npos ? t.size() : i + 1;
    kind = fundamo::kPlyComment;
  } else if (c == '\'') {
    i = t.find('\'', i + 1);
    i = i == std::string::npos ? t.size() : i + 1;
    kind = fundamo::kPlyString;
  } else if (std::isdigit(c) || (c == '.' && i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i + 1])))) {
    while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.')) ++i;
    kind = fundamo::kPlyNumber;
  } else if (std::isalpha(c) || c == '_' || lead(i)) {
    while (i < t.size()) {
      const unsigned char d = static_cast<unsigned char>(t[i]);
      if (std::isalnum(d) || d == '_') {
        ++i;
      } else if (lead(i)) {
        i += 2;
      } else {
        break;
      }
    }
    const std::string upper = fundamo::detail::UpperName(t.substr(start, i - start));
    if (lex->previous == fundamo::kPlyOperator && lex->previousText == ".") kind = fundamo::kPlyMember;
    else if (IsKeyword(upper)) kind = fundamo::kPlyKeyword;
    else if (IsData(upper)) kind = fundamo::kPlyData;
    else if (IsFunction(upper)) kind = fundamo::kPlyFunction;
    else kind = fundamo::kPlyName;
  } else {
    static const char* const kTwo[] = {":=", ">=", "<=", "!=", "<>", "&&", "||"};
    i = start + 1;
    for (const char* op : kTwo)
      if (t.compare(start, 2, op) == 0) i = start + 2;
    kind = std::strchr("+-*/><=(),:;.#!&|", c) ? fundamo::kPlyOperator : fundamo::kPlyBad;
    if (c >= 0x80 && start + 1 < t.size()) i = start + 2;  // a double-byte character that is not a name
  }
  lex->pos = i;
  lex->token = t.substr(start, i - start);
  if (kind != fundamo::kPlyBlank && kind != fundamo::kPlyComment) {
    lex->previous = kind;
    lex->previousText = lex->token;
  }
  return kind;
}

int YYLeng(intptr_t h) {
  auto* lex = reinterpret_cast<Lex*>(h);
  return lex ? static_cast<int>(lex->token.size()) : 0;
}

const char* YYText(intptr_t h) {
  auto* lex = reinterpret_cast<Lex*>(h);
  return lex ? lex->token.c_str() : "";
}

void LexUninit(intptr_t h) { delete reinterpret_cast<Lex*>(h); }

fundamo::OUTPUT_INFO_LIST* FORMULA_CORE_GetOutputInfo(fundamo::FORMULA* f) {
  if (!f || !f->src) return nullptr;
  std::vector<fundamo::FORMULA_PARA> params;
  for (int i = 0; f->paraArray && i < f->paracount; ++i) params.push_back(f->paraArray[i]);
  GSHELPER::CGSHelper helper;
  if (!fundamo::CompileFormula(f->src, params, helper)) return nullptr;
  const auto outputs = helper.Calc(fundamo::KLineColumns{});
  auto* list = new fundamo::OUTPUT_INFO_LIST;
  list->begin = new fundamo::OUTPUT_INFO*[outputs.size() + 1];
  list->end = list->begin + outputs.size();
  for (size_t i = 0; i < outputs.size(); ++i) {
    auto* info = new fundamo::OUTPUT_INFO{};
    std::snprintf(info->name, sizeof info->name, "%s", outputs[i].name.empty() ? "<UNNAMED>" : outputs[i].name.c_str());
    info->kind = outputs[i].lineType;
    info->color = outputs[i].color;
    info->width = outputs[i].width;
    list->begin[i] = info;
  }
  return list;
}

void FORMULA_CORE_ReleaseOutputInfo(fundamo::OUTPUT_INFO_LIST* list) {
  if (!list) return;
  for (auto** p = list->begin; p != list->end; ++p) delete *p;
  delete[] list->begin;
  delete list;
}

}  // extern "C"
