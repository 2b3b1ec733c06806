#include "Lexer.h"

#include <iconv.h>

#include <cctype>
#include <cstdlib>

namespace fundamo::detail {

bool IsNameLeadByte(unsigned char c) {
  // 0xA1-0xA9 lead full-width punctuation and symbols, which are not name characters.
  return c >= 0x81 && c <= 0xFE && !(c >= 0xA1 && c <= 0xA9);
}

namespace {

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

bool IsAsciiNameStart(unsigned char c) { return std::isalpha(c) || c == '_'; }

}  // namespace

bool Tokenize(const std::string& text, std::vector<Token>& out, LexError& error) {
  out.clear();
  const size_t n = text.size();
  size_t i = 0;
  int line = 1;
  int column = 1;
  auto fail = [&](int l, int c, const std::string& message) {
    error = LexError{l, c, message};
    return false;
  };
  // Advances over one character (a double-byte one counts as one column).
  auto advance = [&]() {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
      ++i;
    } else if (c >= 0x81 && c <= 0xFE && i + 1 < n && IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
      i += 2;
      ++column;
    } else {
      ++i;
      ++column;
    }
  };
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      advance();
      continue;
    }
    Token t;
    t.line = line;
    t.column = column;
    if (c == '{') {
      while (i < n && text[i] != '}') advance();
      if (i >= n) return fail(t.line, t.column, "注释没有结束");
      advance();
      continue;
    }
    if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
      size_t j = i;
      while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      if (j < n && text[j] == '.') {
        ++j;
        while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      }
      if (j < n && (text[j] == 'e' || text[j] == 'E')) {
        size_t k = j + 1;
        if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
        if (k < n && std::isdigit(static_cast<unsigned char>(text[k]))) {
          while (k < n && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
          j = k;
        }
      }
      t.kind = Tok::Number;
      t.text = text.substr(i, j - i);
      t.number = std::strtod(t.text.c_str(), nullptr);
      column += static_cast<int>(j - i);
      i = j;
      out.push_back(std::move(t));
      continue;
    }
    if (IsAsciiNameStart(c) || (IsNameLeadByte(c) && i + 1 < n && IsTrailByte(static_cast<unsigned char>(text[i + 1])))) {
      t.kind = Tok::Ident;
      while (i < n) {
        const unsigned char d = static_cast<unsigned char>(text[i]);
        if (std::isalnum(d) || d == '_') {
          t.raw += static_cast<char>(d);
          t.text += static_cast<char>(std::toupper(d));
          advance();
        } else if (IsNameLeadByte(d) && i + 1 < n && IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
          t.text.append(text, i, 2);
          t.raw.append(text, i, 2);
          advance();
        } else {
          break;
        }
      }
      out.push_back(std::move(t));
      continue;
    }
    if (c == '\'') {
      advance();
      while (i < n && text[i] != '\'' && text[i] != '\n') {
        const size_t from = i;
        advance();
        t.text.append(text, from, i - from);
      }
      if (i >= n || text[i] != '\'') return fail(t.line, t.column, "字符串没有结束");
      advance();
      t.kind = Tok::String;
      out.push_back(std::move(t));
      continue;
    }
    static const char* const kTwo[] = {":=", ">=", "<=", "!=", "<>", "&&", "||"};
    bool two = false;
    for (const char* op : kTwo) {
      if (i + 1 < n && text[i] == op[0] && text[i + 1] == op[1]) {
        t.kind = Tok::Punct;
        t.text = op;
        i += 2;
        column += 2;
        two = true;
        break;
      }
    }
    if (two) {
      out.push_back(std::move(t));
      continue;
    }
    static const std::string kOne = "+-*/><=(),:;.#";
    if (kOne.find(static_cast<char>(c)) != std::string::npos) {
      t.kind = Tok::Punct;
      t.text = std::string(1, static_cast<char>(c));
      ++i;
      ++column;
      out.push_back(std::move(t));
      continue;
    }
    return fail(t.line, t.column, "非法字符");
  }
  Token end;
  end.line = line;
  end.column = column;
  out.push_back(end);
  return true;
}

std::string UpperName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x81 && i + 1 < name.size()) {
      out.append(name, i, 2);
      ++i;
    } else {
      out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
  }
  return out;
}

std::string ToCp936(const std::string& utf8) {
  iconv_t cd = iconv_open("CP936//IGNORE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace fundamo::detail
