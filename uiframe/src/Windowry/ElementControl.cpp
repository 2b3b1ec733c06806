#include "ElementControl.h"

#include <cwchar>

CElementControl::CElementControl() {
  for (auto& row : m_colors)
    for (COLORREF& c : row) c = 0xFFFFFF;
  struct Default {
    COLORREF colour;
    DWORD colourMask;
    DWORD stateMask;
  };
  static constexpr Default kDefaults[] = {
      {0xBBBBBB, 1, 0xFFFFFF},  {0xFFFFFF, 2, 0xFFFFFF}, {0xF9F9F9, 4, 0xFFFFFF}, {0xE5E5E5, 8, 0xFFFFFF},
      {0x000000, 32, 0xFFFFFF}, {0xFFFFFF, 64, 0xFFFFFF}, {0xFFFFFF, 128, 0xFFFFFF}, {0xFFB366, 256, 0xFFFFFF},
      {0xBBBBBB, 2, 2},         {0xE3E3E3, 4, 2},         {0xBBBBBB, 32, 2},        {0xFFB366, 1, 4},
      {0xE8E8E8, 8, 4},         {0xFFB366, 1, 8},         {0xFFE9D2, 8, 8},         {0x8B622C, 1, 16},
      {0xFFF5EC, 4, 16},        {0xFFD6AC, 8, 16},
  };
  for (const Default& d : kDefaults) SetColor(d.colour, d.colourMask, d.stateMask);
  m_font.lfHeight = -12;
  m_font.lfWeight = 400;
  m_font.lfCharSet = 1;
  m_font.lfPitchAndFamily = 2;
  std::wcsncpy(m_font.lfFaceName, L"Microsoft YaHei", LF_FACESIZE - 1);
}

int CElementControl::SetText(const wchar_t* text) {
  m_strText = text ? text : L"";
  OnSetText();
  return 1;
}

DWORD CElementControl::GetText(wchar_t* buffer, DWORD size) const {
  const DWORD length = static_cast<DWORD>(m_strText.size());
  if (length >= size || !buffer) return length;
  std::wmemcpy(buffer, m_strText.c_str(), length + 1);
  return length;
}

int CElementControl::SetColor(COLORREF colour, DWORD colourMask, DWORD stateMask) {
  for (int row = 0; row < 6; ++row) {
    if (!(stateMask & (1u << row))) continue;
    for (int col = 0; col < 16; ++col)
      if (colourMask & (1u << col)) m_colors[row][col] = colour;
  }
  OnSetColor();
  return 1;
}

COLORREF CElementControl::GetColor(DWORD colourMask, DWORD stateMask) const {
  for (int row = 0; row < 6; ++row) {
    if (!(stateMask & (1u << row))) continue;
    for (int col = 0; col < 16; ++col)
      if (colourMask & (1u << col)) return m_colors[row][col];
  }
  return 0xFFFFFFFF;
}

int CElementControl::SetFont(const LOGFONTW& font) {
  m_font = font;
  OnSetFont();
  return 1;
}

int CElementControl::GetFont(LOGFONTW* font) const {
  if (font) *font = m_font;
  return 1;
}

int CElementControl::Enable(BOOL enable) {
  m_bEnable = enable;
  OnEnable();
  return 1;
}
