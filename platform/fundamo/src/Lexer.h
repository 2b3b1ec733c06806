// Tokens of the formula language and the parse tree; internal to the engine.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace fundamo::detail {

enum class Tok { End, Number, Ident, String, Punct };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifiers upper-cased (ASCII letters only), punctuation as written
  std::string raw;   // identifiers as written
  double number = 0;
  int line = 1;
  int column = 1;
};

struct LexError {
  int line = 0;
  int column = 0;
  std::string message;  // UTF-8
};

// Splits the whole text; false with the error on an illegal character or an unterminated comment or string.
bool Tokenize(const std::string& text, std::vector<Token>& out, LexError& error);

// True for the lead byte of a double-byte character that can be part of a name.
bool IsNameLeadByte(unsigned char c);

// Names compare case-insensitively: ASCII letters upper-cased, double-byte characters kept.
std::string UpperName(const std::string& name);

// UTF-8 message text to code page 936 (unconvertible bytes dropped).
std::string ToCp936(const std::string& utf8);

}  // namespace fundamo::detail
