// The virtual grid: a container that paints its own cells. In virtual mode
// it keeps only counts, widths and heights and asks its display callback for
// each visible cell; in list mode a click selects the whole row. Row 0 (and
// any further fixed rows) is the header; header clicks sort through the sort
// callback, a drag on a header border resizes the column.
// Points and cell rectangles of the public operations are in the grid's own
// coordinates (0,0 = the grid's top-left corner), as a child window's would be.
#pragma once

#include <map>
#include <vector>

#include "dui/UIContainer.h"
#include "dui/UIManager.h"

class CWnd;
class CDC;
class CFont;

namespace DuiLib {

struct DCellID {
  int row = -1;
  int col = -1;
  DCellID(int r = -1, int c = -1) : row(r), col(c) {}
  bool IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const DCellID& o) const { return row == o.row && col == o.col; }
  bool operator!=(const DCellID& o) const { return !(*this == o); }
};

struct DCellRange {
  int minRow = -1, minCol = -1, maxRow = -1, maxCol = -1;
  DCellRange(int r0 = -1, int c0 = -1, int r1 = -1, int c1 = -1) : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
  bool IsValid() const { return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol; }
  bool InRange(int row, int col) const {
    return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
  }
  bool operator==(const DCellRange& o) const {
    return minRow == o.minRow && minCol == o.minCol && maxRow == o.maxRow && maxCol == o.maxCol;
  }
};

// Cell state bits of the display record.
constexpr UINT GVIS_FOCUSED = 0x0001;
constexpr UINT GVIS_SELECTED = 0x0002;
constexpr UINT GVIS_HOVER = 0x0004;
constexpr UINT GVIS_FIXED = 0x0010;
constexpr UINT GVIS_HOVERTEXT = 0x0800;  // the column's header shows a hover tip

// What the display callback fills for one cell. Only 32-bit members are laid
// out before the text; nobody copies the record as bytes.
struct tagDGV_DISPINFO {
  int reserved0 = 0;
  int reserved1 = 0;
  int reserved2 = 0;
  int row = 0;     // 0 is the header row
  int col = 0;
  int mask = 0;    // the flags word the lists OR bits into
  UINT state = 0;  // GVIS_* bits
  UINT format = 0; // DrawText flags
  COLORREF bkColor = CLR_INVALID;  // CLR_INVALID: the grid's own background
  COLORREF fgColor = CLR_INVALID;  // CLR_INVALID: the grid's text colour
  int drawMode = 0;                // set by the lists; the grid leaves it alone
  int marginLeft = 0;
  int marginRight = 0;
  HFONT font = nullptr;            // null: the grid's cell font
  CDuiString text;
  LPARAM lParam = 0;
};
using DGV_DISPINFO = tagDGV_DISPINFO;

// The record a grid notification carries in lParam (valid during the
// synchronous delivery only).
struct DGridNotify {
  int code = 0;
  int row = -1;
  int col = -1;
};

// Codes of the grid's notifications and parent messages.
constexpr int GVN_CLICK = -2;
constexpr int GVN_DBLCLK = -3;
constexpr int GVN_RCLICK = -5;
constexpr int GVN_ICONCLICK = 1136;
constexpr int GVN_HOVERTEXTCLICK = 1142;
constexpr int GVN_COLSIZECHANGE = 1150;

#define DUI_MSGTYPE_GRIDITEMCLICK L"griditemclick"
#define DUI_MSGTYPE_GRIDITEMRCLICK L"griditemrclick"
#define DUI_MSGTYPE_GRIDITEMDBCLICK L"griditemdbclick"
#define DUI_MSGTYPE_GRIDICONCLICK L"gridiconclick"
#define DUI_MSGTYPE_GRIDHOVERTEXTCLICK L"gridhovertextclick"
#define DUI_MSGTYPE_GRIDCOLSIZECHANGE L"gridcolsizechange"

using GRIDCALLBACK = BOOL (*)(tagDGV_DISPINFO* info, LPARAM param);
using GRIDSORTCALLBACK = bool (*)(LPARAM param);

class DGridCtrl : public CContainerUI, public IMessageFilterUI {
 public:
  DGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
  ~DGridCtrl() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  // No native window is made: the arguments are kept, scrollType 1/2/3 turns
  // on the horizontal / vertical / both kit scroll bars.
  BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = 0, int flags = 1, int scrollType = 3);

  // Modes
  void SetVirtualMode(BOOL on);
  BOOL GetVirtualMode() const { return m_bVirtual; }
  void SetListMode(BOOL on);
  BOOL GetListMode() const { return m_bListMode; }
  void SetGridLines(int lines);  // 0 none, 1 horizontal, 2 vertical, 3 both
  int GetGridLines() const { return m_nGridLines; }
  void SetCallbackFunc(GRIDCALLBACK fn, LPARAM param);
  void SetSortCallbackFunc(GRIDSORTCALLBACK fn, LPARAM param);

  // Rows and columns
  BOOL SetRowCount(int rows);
  int GetRowCount() const { return int(m_rowHeights.size()); }
  BOOL SetColumnCount(int cols);
  int GetColumnCount() const { return int(m_colWidths.size()); }
  BOOL SetFixedRowCount(int rows);
  int GetFixedRowCount() const { return m_nFixedRows; }
  BOOL SetFixedColumnCount(int cols);
  int GetFixedColumnCount() const { return m_nFixedCols; }
  BOOL SetColumnWidth(int col, int width);
  int GetColumnWidth(int col) const;
  BOOL SetRowHeight(int row, int height);
  int GetRowHeight(int row) const;
  // Height of rows added later.
  void SetDefCellHeight(int height);
  int GetDefCellHeight() const { return m_nDefRowHeight; }
  void DeleteNonFixedRows();
  BOOL SetItemText(int row, int col, LPCTSTR text);
  CDuiString GetItemText(int row, int col) const;

  // Sorting: the header click sets column and direction, then calls the sort callback.
  void SetSortColumn(int col);
  int GetSortColumn() const { return m_nSortColumn; }
  // The sort column counted among the grid's data columns (without fixed columns).
  int GetRelativeSortColumn() const;
  void SetSortAscending(BOOL ascending);
  BOOL GetSortAscending() const { return m_bAscending; }
  BOOL SortItems(int col, BOOL ascending);

  // Selection
  int GetSelectedRow() const { return m_nSelectedRow; }
  void SetSelectedRow(int row);
  DCellID GetFocusCell() const { return m_focus; }
  void SetFocusCell(int row, int col);
  int GetHoverRow() const { return m_nHoverRow; }

  // Scrolling and geometry
  void ResetScrollBars();
  int GetVirtualHeight() const;
  int GetVirtualWidth() const;
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  // Makes `row` the first data row shown (as far as the range allows).
  void ScrollToline(int row);
  void EnsureVisible(int row);
  DCellID GetTopleftNonFixedCell() const;
  BOOL GetCellRect(int row, int col, RECT* rect) const;
  // The area the cells use (the grid less its scroll bars), in grid coordinates.
  RECT GetClientRect() const;
  // SetScrollPos is the container's (the grid has no children to move); a
  // line is one default row.
  void LineUp() override;
  void LineDown() override;

  // Hooks the lists override.
  virtual DCellID GetCellFromPt(POINT point, BOOL allowFixed = TRUE);
  virtual DCellRange GetVisibleNonFixedCellRange(RECT* rect = nullptr, BOOL forceRecalc = FALSE);
  virtual DCellRange GetTitleDragFixedCellRange(RECT* rect = nullptr, BOOL forceRecalc = FALSE);
  virtual void HoverRows(DCellID cell, int flags, POINT point);
  virtual void DrawVerticalLine(CDC* dc, int col, POINT from, POINT to);
  virtual void OnDrawExtern(CDC* dc);
  virtual BOOL OnLButtonDown(UINT flags, POINT point);
  virtual BOOL OnLButtonUp(UINT flags, POINT point);
  virtual BOOL OnLButtonDblClk(UINT flags, POINT point);
  virtual BOOL OnRButtonDown(UINT flags, POINT point);
  virtual BOOL OnMouseMove(UINT flags, POINT point);
  virtual BOOL OnMouseLeave();
  virtual BOOL OnSetCursor(POINT point);
  virtual BOOL OnKeyDown(UINT key);
  // Notifies the grid's page: `code` picks the notification name; the
  // record (code, row, column) rides in lParam.
  virtual void SendMessageToParent(int row, int col, int code);

  LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

  // Look
  void SetTextBkColor(COLORREF color);
  COLORREF GetTextBkColor() const { return m_crTextBk; }
  void SetFixedBkColor(COLORREF color);
  COLORREF GetFixedBkColor() const { return m_crFixedBk; }
  void SetTextColor(COLORREF color) { m_crText = color; Invalidate(); }
  void SetBmpArray();  // reloads the skin pictures (none yet); repaints
  void SetCellFont(CFont* font);
  void SetSortArrowFont(CFont* font);

  void SetPos(RECT rc, bool needInvalidate = true) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

  // Colour members the lists assign directly.
  COLORREF m_crHeaderBkPress = RGB(210, 210, 210);
  COLORREF m_crItemBk = RGB(255, 255, 255);
  COLORREF m_crItemBk2 = RGB(255, 255, 255);
  COLORREF m_crFrameLine = RGB(220, 220, 220);
  COLORREF m_crHeaderBorder = RGB(200, 200, 200);
  COLORREF m_crSelLineBk = RGB(204, 228, 247);
  COLORREF m_crSelLineBk2 = RGB(204, 228, 247);
  COLORREF m_crSortArrow = RGB(80, 80, 80);
  COLORREF m_crHoverLineBk = RGB(235, 243, 251);

 protected:
  // Fills the record of one cell through the callback or the stored texts;
  // false when nothing is to be drawn.
  virtual bool GetCellDispInfo(int row, int col, tagDGV_DISPINFO* info);
  virtual void DrawCell(HDC hDC, const RECT& rc, tagDGV_DISPINFO& info);
  void DrawSortArrow(HDC hDC, const RECT& rc);
  // The column whose right border is within a few pixels of x in the header, else -1.
  int ColumnBorderAt(POINT point) const;
  int RowOffset(int row) const;  // summed heights of the rows above `row`
  int RowTop(int row) const;   // grid y of a data row at the current scroll
  int ColLeft(int col) const;  // grid x of a column at the current scroll
  void ClampState();

  BOOL m_bVirtual = FALSE;
  BOOL m_bListMode = FALSE;
  int m_nGridLines = 0;
  GRIDCALLBACK m_pfnCallback = nullptr;
  LPARAM m_lCallbackParam = 0;
  GRIDSORTCALLBACK m_pfnSort = nullptr;
  LPARAM m_lSortParam = 0;

  std::vector<int> m_rowHeights;
  std::vector<int> m_colWidths;
  mutable std::vector<int> m_rowOffsets;
  mutable bool m_rowOffsetsValid = false;
  int m_nFixedRows = 0;
  int m_nFixedCols = 0;
  int m_nDefRowHeight = 23;
  int m_nDefColWidth = 80;
  std::map<std::pair<int, int>, CDuiString> m_texts;  // list mode without the callback

  int m_nSortColumn = -1;
  BOOL m_bAscending = TRUE;
  int m_nSelectedRow = -1;
  DCellID m_focus;
  int m_nHoverRow = -1;
  int m_nPressedHeader = -1;
  int m_nSizingCol = -1;
  int m_nSizingStartX = 0;
  int m_nSizingStartWidth = 0;

  RECT m_rcCreate{};
  UINT m_nID = 0;
  DWORD m_dwStyle = 0;

  COLORREF m_crTextBk = RGB(255, 255, 255);
  COLORREF m_crFixedBk = RGB(240, 240, 240);
  COLORREF m_crText = RGB(0, 0, 0);
  HFONT m_hCellFont = nullptr;
  HFONT m_hArrowFont = nullptr;
};

}  // namespace DuiLib
