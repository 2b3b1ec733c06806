// Conversion between the quote servers' packed 32-bit instrument codes and (code text, market kind).
#pragma once

class CCovertMarket {
 public:
  CCovertMarket& operator=(const CCovertMarket&) { return *this; }
  CCovertMarket& operator=(CCovertMarket&&) noexcept { return *this; }

  // The packed code, or -1 when the text cannot be packed (also for an index option whose month lies
  // outside the 128 months the form can hold).
  static int ConvertMarketToInt(const char* code, const char& kind);
  // Writes the code text (NUL-terminated, at most 15 characters; `code` holds 32 bytes) and the kind.
  // 0, -1 for an unknown form, or the position (from 1) of a nibble 15 that ended a text early.
  static int ConvertMarketToChar(unsigned int packed, char* code, char& kind);

 private:
  static int ConvertBanKuaiExToInt(const char* text);
  static int ConvertMarketToInt_7_8(const char* code, char kind, int length);
  static int WhatType(const char* text, int length, int* letterCount);
};
