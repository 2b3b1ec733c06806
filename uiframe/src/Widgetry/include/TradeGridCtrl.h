// The grid with an extended selected row: the row's cells in its upper half and a row of owner-defined
// buttons in its lower half at the right end. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "GridCtrl.h"

struct SelectLineBtnInfo {
  RECT rcBtn{};  // written by the grid each time it draws the selected row: the hit area
  int nID = 0;   // reported as the column of the click notification
  CString strText;
  CFont* pFont = nullptr;
  COLORREF crBk = 0xFFFFFFFF;
  COLORREF crBkHover = 0;
  COLORREF crText = 0;
  COLORREF crTextHover = 0;
  COLORREF crBorder = 0xFFFFFFFF;
  int nHoverState = 0;
  int nTextAlign = 1;
  int nImageIndex = 0;
  int nImagePos = 0;
  int nImageGap = 0;
  RECT rcText{};
  RECT rcImage{};
  int bShowImage = 0;
  int bHover = 0;
  std::wstring strImageKey[3];
  std::wstring strReservedKey;
};

enum : int { TRADE_GRID_NM_BUTTON = 1142 };

class CTradeGridCtrl : public CTGridCtrl {
 public:
  CTradeGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CTradeGridCtrl() override = default;

  void SetSelectedLineBtnInfoList(const std::vector<SelectLineBtnInfo>& list) { m_btns = list; }
  std::vector<SelectLineBtnInfo>& GetSelectedLineBtnInfoList() { return m_btns; }
  void SetColorFocusLine(COLORREF c) { m_crFocusLine = c; }
  COLORREF GetColorFocusLine() const { return m_crFocusLine; }
  // Every button takes its colours from its own record; these keep nothing.
  void SetColorFocusLineBtnBk(COLORREF) {}
  void SetColorFocusLineBtnBorder(COLORREF) {}
  void SetColorFocusLineBtnText(COLORREF) {}
  COLORREF GetColorFocusLineBtnBk() const { return 0; }
  COLORREF GetColorFocusLineBtnBorder() const { return 0; }
  COLORREF GetColorFocusLineBtnText() const { return 0; }
  BOOL RedrawSelectRowCell(const CTCellID& cell, CDC* pDC);

  int OnPaint(CPaintDC* pDC) override;
  int OnLButtonDown(POINT pt) override;
  int OnMouseMove(int x, int y, DWORD flags) override;
  int OnMouseLeave() override;
  void HoverRows(CTCellID cell, BOOL bRedraw) override;
  void OnDraw(CDC* pDC);

 private:
  void DrawButton(CDC* pDC, SelectLineBtnInfo& btn);

  std::vector<SelectLineBtnInfo> m_btns;
  COLORREF m_crFocusLine = 0;
};
