// The cell record the virtual lists hand their owners to fill: row and field,
// state, colours, insets, text, flags, font, icons and a tip.
#pragma once

#include "gfx/afxgdi.h"
#include "mfc/atltypes.h"
#include "gfx/gdiplus.h"
#include "mfc/cstring.h"

struct CellInfo_Item {
  int nRow = 0;
  int nFieldId = 0;
  int nOwnerValue = -1;       // the owner's own use
  int nState = 0;             // 2: the selected row
  UINT nFormat = 0;           // DrawText flags
  COLORREF clrBk = 0xFFFFFF;  // row background (first cell), cell background with flag 0x40
  COLORREF clrText = 0xFFFFFF;
  COLORREF clrThird = 0xFFFFFF;
  RECT rcInsets{};            // taken off the cell rectangle before text and icons
  CString strText;
  UINT nFlags = 0;            // 0x40: fill the cell background
  int nFont = 0;              // kit font id
  CBitmap* pBitmap = nullptr;
  int nIconGap = 0;
  Gdiplus::Image* pIcons[9] = {};  // icons 1-3, each normal, hover, pressed
  int nIconOffset = 48;            // x of the first icon from the inset text rectangle's left
  CString strTip;                  // shown while the mouse is on icon 2
  RECT rcCell{};                   // filled by the list after the owner

  static constexpr UINT kFillBk = 0x40;
};
