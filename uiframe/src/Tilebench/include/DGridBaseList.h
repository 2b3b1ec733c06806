// The base of the grid-mode lists of a custom page: a vertical layout owning
// one kit grid list, whose per-cell callback becomes the list's GetCellInfo;
// it also gives the grid the skin's colours and the user's grid font size.
// UI thread only.
#pragma once

#include <string>

#include "dui/DGridList.h"
#include "dui/UILayouts.h"

class DGridBaseList : public DuiLib::CVerticalLayoutUI {
 public:
  DGridBaseList();
  ~DGridBaseList() override;

  void DoInit() override;
  virtual void ApplySkinColors();
  virtual void ApplyFontSize();
  virtual bool GetCellInfo(DuiLib::DGridCellInfo* cell) = 0;

  DuiLib::DGridList* GetGrid() const { return m_pGrid; }
  int GetHeaderFont() const { return m_nHeaderFont; }
  int GetTextFont() const { return m_nTextFont; }
  int GetNumberFont() const { return m_nNumberFont; }
  int GetStaticFont(int i) const { return m_nStaticFont[i & 1]; }
  int GetRowHeight() const { return m_nRowHeight; }
  float GetWidthRatio() const { return m_fWidthRatio; }

  // Text colour of a value by its fresh change d, its value v and the row's selection.
  DWORD GetSignColor(double d, double v, bool selected) const;
  // The font of a data cell of quote column `id`, given the font set so far.
  int GetCellFontById(int id, int current) const;
  // x of the icons in the code cell, by font size, DPI-scaled as the row height.
  int GetIconOffset() const;

  // Palette colours (0xAARRGGBB) the lists draw with.
  DWORD m_clrBk = 0, m_clrFrameLine = 0, m_clrInsertLine = 0, m_clrArrow = 0;
  DWORD m_clrItemHover = 0, m_clrItemPress = 0;
  DWORD m_clrHeaderText = 0, m_clrHeaderHover = 0, m_clrHeaderPress = 0;
  DWORD m_clrRestoreBtn[3] = {0, 0, 0};  // normal, hot, pushed
  DWORD m_clrItemText[3] = {0, 0, 0};    // normal, hover, press
  DWORD m_clrItemBk = 0;
  DWORD m_clrZTBk = 0, m_clrZTText = 0, m_clrDTBk = 0, m_clrDTText = 0;
  DWORD m_clrFlashBkRed = 0, m_clrFlashBkGreen = 0, m_clrFlashBorderRed = 0, m_clrFlashBorderGreen = 0;
  DWORD m_clrTextRed = 0, m_clrTextGreen = 0, m_clrPressRed = 0, m_clrPressGreen = 0;
  DWORD m_clrChoiceStock = 0, m_clrUpMost = 0;

 protected:
  static BOOL CellCallback(DuiLib::DGridCellInfo* cell, LPARAM list);

  DuiLib::DGridList* m_pGrid = nullptr;
  int m_nHeaderFont = 43;
  int m_nTextFont = 43;
  int m_nNumberFont = 40;
  int m_nStaticFont[2] = {43, 46};
  int m_nRowHeight = 25;
  float m_fWidthRatio = 1.0f;
  int m_nFontSize = 0;  // 0 small, 1 medium, 2 large
};
