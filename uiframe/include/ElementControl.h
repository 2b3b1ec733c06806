// The windowless control element: a text, a colour table by visual state and colour kind, a font and an
// enabled state, each with a hook. UI thread only.
#pragma once

#include <string>

#include "ElementContainer.h"
#include "gfx/gdi.h"

class FRAME_EXPORT CElementControl : public CElementContainer {
 public:
  CElementControl();
  CElementControl(const CElementControl& other) = default;
  CElementControl& operator=(const CElementControl& other) = default;
  ~CElementControl() override = default;

  virtual int OnSetText() { return InvalidContainerRect(FALSE, nullptr); }
  virtual int OnSetColor() { return InvalidContainerRect(FALSE, nullptr); }
  virtual int OnSetFont() { return InvalidContainerRect(FALSE, nullptr); }
  virtual int OnEnable() { return InvalidContainerRect(FALSE, nullptr); }

  int SetText(const wchar_t* text);
  // Copies only when the buffer holds the text and its terminator; returns the length either way.
  DWORD GetText(wchar_t* buffer, DWORD size) const;
  int SetColor(COLORREF colour, DWORD colourMask, DWORD stateMask);
  COLORREF GetColor(DWORD colourMask, DWORD stateMask) const;
  int SetFont(const LOGFONTW& font);
  int GetFont(LOGFONTW* font) const;
  int Enable(BOOL enable);
  BOOL IsEnable() const { return m_bEnable; }

 private:
  std::wstring m_strText;
  // Cells no default sets start white.
  COLORREF m_colors[6][16];
  LOGFONTW m_font{};
  BOOL m_bEnable = TRUE;
};
