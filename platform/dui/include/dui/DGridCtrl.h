// The virtual grid: a container that paints its own cells. In virtual mode
// it keeps only counts, widths and heights and asks its display callback for
// each visible cell; in list mode a click selects the whole row. Row 0 (and
// any further fixed rows) is the header; header clicks sort through the sort
// callback, a drag on a header border resizes the column.
// Points and cell rectangles of the public operations are in the grid's own
// coordinates (0,0 = the grid's top-left corner), as a child window's would be.
// Beyond the cells: cell icons ("gridiconclick"), full texts of cut cells of
// chosen columns shown on hover ("gridhovertextclick"), a special button row
// at the end ("gridspecialclick"), and header drag to reorder columns.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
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
  // A picture in the cell (kit image string: a name or "file='..' source='..'");
  // a press on it gives "gridiconclick" instead of a row click.
  CDuiString image;
  int imageLeft = -1;   // x from the cell's left; -1: right after the text
  int imageWidth = 0;   // 0: the picture's own size
  int imageHeight = 0;
  int tipIconWidth = 0; // header cells: width of the hover-tip icon at the right end
};
using DGV_DISPINFO = tagDGV_DISPINFO;

// The record a grid notification carries in lParam (valid during the
// synchronous delivery only).
struct DGridNotify {
  int code = 0;
  int row = -1;
  int col = -1;
  int toCol = -1;  // header drag: where the column went
  int value = 0;   // key code, icon kind, drop row or sort direction, by code
};

// What the grid keeps of a header cell after painting it (state bits,
// format, text and the hover-tip icon width of its display record).
class DTGridCellBase {
 public:
  UINT GetState() const { return m_nState; }
  void SetState(UINT state) { m_nState = state; }
  UINT GetFormat() const { return m_nFormat; }
  CDuiString GetText() const { return m_sText; }
  int GetTipIconWidth() const { return m_nTipIconWidth; }

 private:
  friend class DGridCtrl;
  UINT m_nState = 0;
  UINT m_nFormat = 0;
  CDuiString m_sText;
  int m_nTipIconWidth = 0;
};

// Codes of the grid's notifications and parent messages.
constexpr int GVN_CLICK = -2;
constexpr int GVN_RCLICK = -5;
constexpr int GVN_ICONCLICK = 1136;
constexpr int GVN_HOVERTEXTCLICK = 1142;
constexpr int GVN_COLSIZECHANGE = 1150;
constexpr int GVN_HEADERSWAP = 1151;
constexpr int GVN_HEADERSORT = 1152;
constexpr int GVN_SYSKEYDOWN = 1153;
constexpr int GVN_USERMSG = 1154;
constexpr int GVN_DRAG = 1155;
constexpr int GVN_DRAGDISABLE = 1156;
constexpr int GVN_ADDCHOICE = 1157;
constexpr int GVN_SPECIALCLICK = 1526;
constexpr int GVN_DBLCLK = 1528;

#define DUI_MSGTYPE_GRIDITEMCLICK L"griditemclick"
#define DUI_MSGTYPE_GRIDITEMRCLICK L"griditemrclick"
#define DUI_MSGTYPE_GRIDITEMDBCLICK L"griditemdbclick"
#define DUI_MSGTYPE_GRIDICONCLICK L"gridiconclick"
#define DUI_MSGTYPE_GRIDHOVERTEXTCLICK L"gridhovertextclick"
#define DUI_MSGTYPE_GRIDCOLSIZECHANGE L"gridcolsizechange"
#define DUI_MSGTYPE_GRIDSPECIALCLICK L"gridspecialclick"
#define DUI_MSGTYPE_GRIDHEADERSORT L"gridheaderSort"
#define DUI_MSGTYPE_GRIDHEADEREXCHANGE L"gridheaderexchange"
#define DUI_MSGTYPE_GRIDITEMSYSTEMKEYDOWN L"griditemsystemkeydown"
#define DUI_MSGTYPE_GRIDITEMUSERMSG L"griditemusermsg"
#define DUI_MSGTYPE_GRIDDRAG L"drag"
#define DUI_MSGTYPE_GRIDDRAGDISABLE L"dragdisable"

using GRIDCALLBACK = BOOL (*)(tagDGV_DISPINFO* info, LPARAM param);
using GRIDSORTCALLBACK = bool (*)(LPARAM param);
// The key of a data row (false when the row has none); lets the selection
// follow its row when the rows change.
using GRIDROWKEYCALLBACK = bool (*)(int row, CDuiString* key, LPARAM param);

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
  void SetRowKeyCallbackFunc(GRIDROWKEYCALLBACK fn, LPARAM param);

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
  virtual BOOL SortItems(int col, BOOL ascending);

  // Selection
  int GetSelectedRow() const { return m_nSelectedRow; }
  void SetSelectedRow(int row);
  DCellID GetFocusCell() const { return m_focus; }
  void SetFocusCell(int row, int col);
  int GetHoverRow() const { return m_nHoverRow; }

  // Header cells (rows below the fixed row count), as last painted; null otherwise.
  DTGridCellBase* GetCell(int row, int col);
  // Data cells of these columns show their whole text over the cell while
  // hovered when it is cut; their header cells carry GVIS_HOVERTEXT.
  void SetColumnNeedShowHoverText(const std::vector<int>& cols);
  bool IsColumnNeedShowHoverText(int col) const;
  // Header drag: off by default; the first `count` columns never move.
  void SetSwapColumnByUser(bool on) { m_bSwapByUser = on; }
  bool GetSwapColumnByUser() const { return m_bSwapByUser; }
  void SetColumnCantMoveCount(int count) { m_nCantMoveCount = std::max(0, count); }
  int GetColumnCantMoveCount() const { return m_nCantMoveCount; }
  // Moves a column (its width and sort mark) from one index to another.
  virtual BOOL MoveColumn(int from, int to);

  // Special button row: with model 1 the last row is a text button, drawn
  // in a box `width` wide whose right edge is padding.right inside the grid
  // and whose top is padding.top below the row's top.
  void SetSpecialBtnModel(int model);
  int GetSpecialBtnModel() const { return m_nSpecialModel; }
  void SetSpecialBtnText(const CDuiString& text, const DWORD& format);
  CDuiString GetSpecialBtnText() const { return m_sSpecialText; }
  void SetSpecialBtnPadding(const RECT& padding, const int& width);
  void SetSpecialBtnTextColor(const DWORD& normal, const DWORD& hover, const DWORD& pressed);
  void SetSpecialBtnFont(CFont* font);
  virtual bool IsSpecialRow(int row) const;
  RECT GetSpecialBtnRect() const { return m_rcSpecialBtn; }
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
  // A page is what shows beside the fixed rows and columns.
  void PageUp() override;
  void PageDown() override;
  void PageLeft() override;
  void PageRight() override;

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
  // The same with the header-drag target and the code's value.
  void SendGridNotify(int code, int row, int col, int toCol, int value = 0);
  // The notification name of a code.
  virtual LPCTSTR NotifyName(int code) const;

  LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

  // Look
  void SetTextBkColor(COLORREF color);
  COLORREF GetTextBkColor() const { return m_crTextBk; }
  void SetFixedBkColor(COLORREF color);
  COLORREF GetFixedBkColor() const { return m_crFixedBk; }
  void SetTextColor(COLORREF color) { m_crText = color; Invalidate(); }
  // Drops the pictures the grid has drawn from the image cache, so the next
  // paint resolves them under the current skin; repaints.
  void SetBmpArray();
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
  COLORREF m_crHeaderText = RGB(60, 60, 60);
  COLORREF m_crInsertLine = RGB(30, 120, 220);   // where a dragged column would go
  COLORREF m_crHoverTextBk = RGB(255, 255, 225);
  COLORREF m_crHoverTextBorder = RGB(120, 120, 120);

 protected:
  // Fills the record of one cell through the callback or the stored texts;
  // false when nothing is to be drawn.
  virtual bool GetCellDispInfo(int row, int col, tagDGV_DISPINFO* info);
  virtual void DrawCell(HDC hDC, const RECT& rc, tagDGV_DISPINFO& info);
  // Paints one cell at `abs` (window coordinates); the header borders and
  // grid lines too.
  virtual void PaintCell(HDC hDC, int row, int col, const RECT& abs);
  virtual void PaintSpecialRow(HDC hDC, int row, const RECT& rowAbs);
  // Overlays drawn after the cells: the hover text, the drag insertion line.
  virtual void PaintOverlays(HDC hDC);
  HFONT CellFont(HFONT font) const;
  // Width of `text` in the font selected into hDC (`font`), remembered per
  // grid: repaints of the same values measure nothing.
  int TextWidth(HDC hDC, HFONT font, const CDuiString& text);
  // The format without its ellipsis flags when the text fits `width`, so
  // drawing need not measure it again.
  UINT FitFormat(HDC hDC, HFONT font, const CDuiString& text, UINT format, int width);
  void NoteImage(const CDuiString& image);
  int DropColumnAt(POINT point);
  void RememberSelectionKey();
  void RestoreSelectionByKey();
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

  GRIDROWKEYCALLBACK m_pfnRowKey = nullptr;
  LPARAM m_lRowKeyParam = 0;
  CDuiString m_sSelectedKey;  // key of the selected row; empty: none

  std::vector<DTGridCellBase> m_headerCells;  // per fixed row x column
  std::vector<int> m_hoverTextCols;
  struct CellArea {
    int row, col;
    RECT rc;  // grid coordinates
  };
  std::vector<CellArea> m_iconAreas;  // pictures drawn by the last paint
  struct CutText {
    int row, col, width;
    RECT rc;
    CDuiString text;
    HFONT font;
  };
  std::vector<CutText> m_cutTexts;  // cut texts of hover-text columns, last paint
  DCellID m_hoverTextCell;          // the cut cell whose text shows now
  RECT m_rcHoverText{};             // grid coordinates of the shown hover text
  std::vector<CDuiString> m_usedImages;
  std::map<HFONT, std::unordered_map<std::wstring, int>> m_textWidths;
  size_t m_nTextWidthCount = 0;

  bool m_bSwapByUser = false;
  int m_nCantMoveCount = 0;
  bool m_bColDragging = false;
  int m_nDragTarget = -1;
  POINT m_ptPress{};

  int m_nSpecialModel = 0;
  CDuiString m_sSpecialText;
  DWORD m_dwSpecialFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  RECT m_rcSpecialPadding{};
  int m_nSpecialWidth = 0;
  COLORREF m_crSpecialText[3] = {RGB(40, 100, 200), RGB(20, 80, 220), RGB(10, 50, 160)};
  HFONT m_hSpecialFont = nullptr;
  RECT m_rcSpecialBtn{};  // grid coordinates, last paint; empty when not drawn
  UINT m_nSpecialState = 0;  // 0x01 hover, 0x10 pressed
};

}  // namespace DuiLib
