// A small built-in colour table, 21 colours per skin, for controls that draw in colours not taken from
// the skin palette. Making it publishes the environment's DPI service as g_pDPI.
// Thread: UI thread (the tables are constant after load).
#pragma once

#include <cstdint>

#include "win/types.h"

class CSysDPI;

enum emColor : int {
  emColor0, emColor1, emColor2, emColor3, emColor4, emColor5, emColor6, emColor7, emColor8, emColor9, emColor10,
  emColor11, emColor12, emColor13, emColor14, emColor15, emColor16, emColor17, emColor18, emColor19, emColor20,
  emColorCount
};

// The environment's DPI service, borrowed (no reference held); set when ColorStyle is made.
extern CSysDPI* g_pDPI;

class ColorStyle {
 public:
  static ColorStyle& GetInstance();

  // ARGB of the current skin's table; 0 outside the table.
  uint32_t GetColor(const emColor& color) const;
  // The same as a COLORREF (red and blue exchanged, alpha dropped).
  uint32_t GetRGBColor(const emColor& color) const;

 private:
  ColorStyle();
  ~ColorStyle() = default;
};
