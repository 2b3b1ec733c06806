// Two grids the trade list pages use instead of the plain one: a grid whose
// header cells can show an explanatory tip over a small icon, and the
// position grid whose last header cell is a list-settings button.
// UI thread only.
#pragma once

#include <utility>
#include <vector>

#include "dui/DGridCtrl.h"
#include "mfc/atltypes.h"
#include "mfc/cstring.h"

#define DUI_MSGTYPE_GRIDITEMTOOLTPCLICK L"griditemtooltpclick"

class DHeaderHoverList : public DuiLib::DGridCtrl {
 public:
  DHeaderHoverList(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
  ~DHeaderHoverList() override;

  void HoverRows(DuiLib::DCellID cell, int flags, POINT point) override;

  void AddTipText(const CString& text, bool link);
  void SetSimTradeType(bool sim) { m_bSimTrade = sim; }
  // Point and area in the paint window's coordinates.
  void ShowToolTip(CPoint point, CRect area);
  void HideToolTip();
  void OnToolTipClick();

  const std::vector<std::pair<bool, CString>>& TipSegments() const { return m_tips; }

 private:
  bool m_bSimTrade = false;
  std::vector<std::pair<bool, CString>> m_tips;  // (link, text)
};

class DPositionList : public DuiLib::DGridCtrl {
 public:
  DPositionList(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
  ~DPositionList() override;

  DuiLib::DCellID GetCellFromPt(POINT point, BOOL allowFixed = TRUE) override;
  void DrawVerticalLine(CDC* dc, int col, POINT from, POINT to) override;
  DuiLib::DCellRange GetVisibleNonFixedCellRange(RECT* rect = nullptr, BOOL forceRecalc = FALSE) override;
  DuiLib::DCellRange GetTitleDragFixedCellRange(RECT* rect = nullptr, BOOL forceRecalc = FALSE) override;
  void OnDrawExtern(CDC* dc) override;
  BOOL OnLButtonUp(UINT flags, POINT point) override;
  BOOL OnLButtonDown(UINT flags, POINT point) override;
  BOOL OnMouseMove(UINT flags, POINT point) override;
  BOOL OnMouseLeave() override;
  BOOL OnSetCursor(POINT point) override;

  // The settings button's hit area (grid coordinates) and its state bits.
  RECT GetSettingArea() const { return m_rcSetting; }
  int GetSettingState() const { return m_nSettingState; }
  static constexpr int kHover = 8;
  static constexpr int kPressed = 16;
  // The code sent to the page for a settings click.
  static constexpr int kSettingCode = 1136;

 private:
  DuiLib::DCellRange NonFixedRange(RECT* rect, bool titleDrag);
  bool InSetting(POINT point) const;
  void SetState(int state);

  RECT m_rcSetting{};
  int m_nSettingState = 0;
};
