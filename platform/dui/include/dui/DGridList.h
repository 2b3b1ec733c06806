// The quote-style grid: the virtual grid's header, scrolling and hit testing,
// with a cell record of its own filled by the cell callback (text, padding,
// decoration, state bits, icons), a value bar, pinned top rows, special rows
// at the end, row drag and column order kept by logical column.
// Cells and notifications name logical columns (the index a column had when
// the grid was set up), whatever order the user dragged them into.
#pragma once

#include <set>
#include <vector>

#include "dui/DGridCtrl.h"

namespace DuiLib {

// DGridCellInfo::state bits.
constexpr UINT GLIS_HOVER = 0x01;
constexpr UINT GLIS_PRESSED = 0x02;
constexpr UINT GLIS_SELECTED = 0x04;  // selected row, or the header of the sort column
constexpr UINT GLIS_ICON1HOT = 0x08;
constexpr UINT GLIS_ICON1PUSHED = 0x10;
constexpr UINT GLIS_ICON2HOT = 0x20;

// DGridCellInfo::decoration kinds.
constexpr int GLDECO_NONE = 0;
constexpr int GLDECO_BORDER = 1;    // a frame in the border colour
constexpr int GLDECO_VALUEBAR = 2;  // a bar of |barRatio| of the cell, from the right when negative

// Unit words the grid draws after a number (taken out of the text by the list).
constexpr int GLUNIT_WAN = 256;
constexpr int GLUNIT_YI = 512;
constexpr int GLUNIT_WANYI = 768;

struct DGridCellInfo {
  int row = 0;  // 0 is the header row
  int col = 0;  // logical column
  CDuiString text;
  RECT padding{};
  int decoration = GLDECO_NONE;
  UINT state = 0;     // GLIS_* bits
  UINT extFlags = 0;  // the list's own marks
  int font = -1;      // kit font id; -1: the grid's text font (header font on row 0)
  UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  int unit = 0;            // GLUNIT_*
  DWORD bkColor = 0;       // 0xAARRGGBB; alpha 0: the grid's colour for the state
  DWORD textColor = 0;     // alpha 0: the grid's text colour
  DWORD borderColor = 0;   // frame and value bar
  int iconOffset = -1;     // x of the first icon from the padded left; -1: after the text
  int icon2Kind = 0;
  CDuiString image1;       // kit image strings
  CDuiString image2;
  int image1Flag = 0;
  int image2Flag = 0;
  CDuiString tooltip;      // shown while the mouse is on an icon
  int iconClick = 1;       // 0: the icons are not clickable
  int tooltipKind = 0;
  double barRatio = 0;     // GLDECO_VALUEBAR: part of the cell width, -1..1
};

using GRIDLISTCALLBACK = BOOL (*)(DGridCellInfo* cell, LPARAM param);

// One column of the column order: its logical index and width.
struct listHeader {
  int col = 0;
  int width = 0;
  bool operator==(const listHeader&) const = default;
};

class DGridList : public DGridCtrl {
 public:
  DGridList(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  void SetCellInfoCallback(GRIDLISTCALLBACK fn, LPARAM param);

  BOOL SetColumnCount(int cols);
  // Width before the width ratio, by logical column.
  BOOL SetColumnWidth(int col, int width, bool redraw = true);
  void ChangeGridColumnWidthRatio(float ratio);
  float GetColumnWidthRatio() const { return m_fWidthRatio; }
  using DGridCtrl::SetRowHeight;
  // Every row and the rows added later.
  void SetRowHeight(int height);
  void ResetScrollBars(int reset = 0, int recalc = 1);
  void SetSelectRow(int row) { SetSelectedRow(row); }

  // Display index of a logical column and back.
  int LogicalColumn(int display) const;
  int DisplayColumn(int logical) const;
  std::vector<listHeader> GetColumeSeqWidth() const;
  void SetColumnSeqWidth(const std::vector<listHeader>& seq);
  BOOL MoveColumn(int from, int to) override;

  // Sorting: a header click sends "gridheaderSort" (value: 1 ascending) and
  // then runs the sort callback. Sort type 0: a new column starts
  // descending, 1: ascending. With cancel on, a third click drops the sort.
  BOOL SortItems(int col, BOOL ascending) override;
  void SetColumnSortCancel(bool on) { m_bSortCancel = on; }
  void SetSortType(int type) { m_nSortType = type; }
  void SetHeaderColNotSort(const std::set<int>& logicalCols) { m_notSort = logicalCols; }

  // The last `count` rows are special: the list fills them through column 0
  // across the whole row; they are never selected.
  void SetSpecialRowCount(int count);
  int GetSpecialRowCount() const { return m_nSpecialRows; }
  bool IsSpecialRow(int row) const override;
  void SetTopRows(const std::set<int>& rows);

  // Row drag: a press on a data row and a move onto another gives "drag"
  // (row: the dragged row, value: the target); when not allowed the first
  // move gives "dragdisable" and the drag ends.
  void SetDrag(bool enabled, bool allowed);
  bool IsKeyDown() const { return m_bKeyDown; }
  // Model 2: an empty list shows the picture (a kit image string) with the
  // add prompt under it in `textColor` (0xAARRGGBB); pressing and releasing
  // on it sends "addchoice". Models 0 and 1 show nothing of it.
  void SetAddChoiceBtn(const CDuiString& image, DWORD textColor);
  void SetAddChoiceModel(int model);
  int GetAddChoiceModel() const { return m_nAddChoiceModel; }
  RECT GetAddChoiceRect() const { return m_rcAddChoice; }
  bool IsVisibleVScroll() const;
  int GetSCrollBarHeight() const;

  // Look
  void SetStaticFont(int first, int second);
  void SetTextFont(int header, int text);
  void SetGridScrollBkColor(DWORD argb);
  void SetGridLineColor(DWORD argb);
  void SetGridSortInsertLineColor(DWORD argb);
  void SetArrowColor(DWORD argb);
  void SetItemHotColor(DWORD argb);
  void SetItemSelectedColor(DWORD argb);
  void SetChoiceUpMostColor(DWORD argb);
  void SetHeaderColors(DWORD text, DWORD hover, DWORD pressed);

  void DoEvent(TEventUI& event) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  BOOL OnLButtonDown(UINT flags, POINT point) override;
  BOOL OnLButtonUp(UINT flags, POINT point) override;
  BOOL OnMouseMove(UINT flags, POINT point) override;
  BOOL OnMouseLeave() override;
  BOOL OnKeyDown(UINT key) override;
  void SendMessageToParent(int row, int col, int code) override;
  LPCTSTR NotifyName(int code) const override;

 protected:
  void PaintCell(HDC hDC, int row, int col, const RECT& abs) override;
  void PaintSpecialRow(HDC hDC, int row, const RECT& rowAbs) override;
  void PaintOverlays(HDC hDC) override;
  // Fills the record through the callback; false when nothing is to be drawn.
  bool GetCellInfo(int row, int logicalCol, DGridCellInfo* cell);
  void DrawListCell(HDC hDC, const RECT& abs, DGridCellInfo& cell, bool header);
  void ApplyWidths();
  HFONT FontOf(int id) const;

  GRIDLISTCALLBACK m_pfnCellInfo = nullptr;
  LPARAM m_lCellInfoParam = 0;
  std::vector<int> m_order;        // logical column at each display index
  std::vector<int> m_baseWidths;   // by logical column, before the ratio
  float m_fWidthRatio = 1.0f;
  bool m_bSortCancel = false;
  int m_nSortType = 0;
  std::set<int> m_notSort;
  int m_nSpecialRows = 0;
  std::set<int> m_topRows;
  bool m_bDragEnabled = false;
  bool m_bDragAllowed = true;
  int m_nDragRow = -1;    // row being dragged
  int m_nDropRow = -1;    // where it would go
  bool m_bLButtonDown = false;
  bool m_bKeyDown = false;
  int m_nStaticFont[2] = {-1, -1};
  int m_nHeaderFont = -1;
  int m_nTextFont = -1;
  COLORREF m_crChoiceUpMost = RGB(250, 245, 230);
  COLORREF m_crHeaderHover = RGB(225, 225, 225);
  struct IconArea {
    int row, col, kind;
    RECT rc;  // grid coordinates
    CDuiString tip;
    bool clickable;
  };
  std::vector<IconArea> m_icons;  // drawn by the last paint
  struct HotIcon {
    int row = -1, col = -1, kind = 0;
  } m_hot, m_pushed;
  int m_nHoverHeader = -1;
  CDuiString m_sAddChoiceImage;
  DWORD m_dwAddChoiceText = 0xFF808080u;
  int m_nAddChoiceModel = 0;
  RECT m_rcAddChoice{};  // grid coordinates, last paint; empty when not drawn
  bool m_bAddChoicePressed = false;
};

}  // namespace DuiLib
