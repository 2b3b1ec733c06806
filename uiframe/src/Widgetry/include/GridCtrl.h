// The windowless grid element: rows and columns with fixed header rows and leading columns, stored or
// virtual cells, one selected row, a hover row, sortable and draggable headers, draggable rows. It
// reports to its owner element with packaged notifications (element message 1137).
// UI thread only; nothing here is shared between grids.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ElementContainer.h"
#include "GridCell.h"

class CPaintDC;
class CVScrollbar;
class CHScrollbar;
class CPopUpWnd;
class CTradeTipWnd;
class TButton;
class TButtonP;
enum CLIENT_SKIN_COLOR : int;

struct _GV_ITEM {
  int row = 0;
  int col = 0;
  UINT mask = 0;
  UINT nState = 0;
  UINT nFormat = 0;
  COLORREF crBkClr = 0;
  COLORREF crFgClr = 0;
  COLORREF crBorderClr = 0;
  RECT rcMargin{};
  CString strText;
  int nSpeState = 0;
  int nSpeIndex = 0;
  int nGapLeft = 0;
  int nGapRight = 0;
  CFont* pFont = nullptr;
  int nImageMouseStatus[3] = {0, 0, 0};
  CString strImageTip[3];
  CString strTip;
  Gdiplus::Image* pImages[9] = {};
  int nGapImage = 0;
  CBitmap* pBitmap = nullptr;
  CBitmap* pSelBitmap = nullptr;
  TGridElement* pGridElement = nullptr;
};

enum : UINT { GVIF_TEXT = 0x0001, GVIF_STATE = 0x0008, GVIF_BKCLR = 0x0010, GVIF_FGCLR = 0x0020,
              GVIF_FORMAT = 0x0040, GVIF_MARGIN = 0x0100 };

// Window-notification header: source window, source id, code.
struct GRIDNMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};

struct tagTGV_DISPINFO {
  GRIDNMHDR hdr{};
  _GV_ITEM item;
};

struct tagNM_TGRIDVIEW {
  GRIDNMHDR hdr{};
  int iRow = 0;
  int iColumn = 0;
  int bKeyCode = 0;
};

struct THeadHideInfo {
  int row = 0;
  int col = 0;
  BYTE bCombine = 0;
  int nRowSpan = 0;
  int nColSpan = 0;
  int nOriginRow = 0;
  int nOriginCol = 0;
  wchar_t szText[20] = {};
  wchar_t szText2[20] = {};
};

struct TREFLESH_DATA {
  BYTE bChanged[8] = {};
};

enum TScrollBarType { TSB_NONE = 0, TSB_VERT = 1, TSB_HORZ = 2, TSB_BOTH = 3 };
enum eSpecialModels { SPECIAL_NONE = 0, SPECIAL_TEXT_BUTTON = 1, SPECIAL_IMAGE_BUTTON = 2 };

// Element messages and notification codes the grid uses.
enum : UINT {
  GRID_MSG_KEYUP = 1134,
  GRID_MSG_NOTIFY = 1137,
  GRID_MSG_ROW_DRAGGED = 1141,
  GRID_MSG_ROW_DRAG_REFUSED = 1142,
  GRID_MSG_VSCROLL = 1344,
  GRID_MSG_HSCROLL = 1345,
};
enum : int {
  GRID_NM_CLICK = -2,
  GRID_NM_DBLCLICK = -3,
  GRID_NM_RCLICK = -5,
  GRID_NM_SCROLL_LEFTMOST = 6,
  GRID_NM_CHECK_IMAGE = 1135,
  GRID_NM_CELL_IMAGE = 1136,
  GRID_NM_COLUMNS_CHANGED = 1139,
  GRID_NM_MOUSE_LEFT = 1140,
  GRID_NM_FOCUS_ROW = 1143,
  GRID_NM_COLUMN_RESIZED = 1144,
  GRID_NM_MULTI_OUTSIDE = 1145,
  GRID_NM_SPECIAL_BUTTON = 1226,
  GRID_NM_SPRITE_CLICK = 1227,
  GRID_NM_ADD_CHOICE = 1228,
};

using GRIDCALLBACK = int (*)(tagTGV_DISPINFO*, LPARAM);
using GRIDVIRTUALCOMPARE = bool (*)(LPARAM);
using GRIDFINISHCALLBACK = int (*)(LPARAM);
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

class CTGridCtrl : public CElementContainer {
 public:
  CTGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CTGridCtrl() override;
  CTGridCtrl(const CTGridCtrl&) = delete;
  CTGridCtrl& operator=(const CTGridCtrl&) = delete;

  // ---- construction and binding ----
  int Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle, int nReserved, TScrollBarType type);
  int InitObject(const wchar_t* pName, _CONTAINER_INFO* pInfo) override;
  void SetContainerID(DWORD id) { m_dwOwnerID = id; }
  DWORD GetContainerID() const { return m_dwOwnerID; }

  // ---- element protocol ----
  int OnPaint(CPaintDC* pDC) override;
  int OnEraseBackground(CDC*) override { return 1; }
  int OnShow(BOOL bShow) override;
  int OnLButtonDown(POINT pt) override;
  int OnLButtonUp(POINT pt) override;
  int OnRButtonDown(POINT pt) override;
  int OnRButtonUp(POINT pt) override;
  int OnDBClick(BOOL bLeft, POINT pt) override;
  int OnMouseWheel(UINT flags, int delta, POINT pt) override;
  int OnSize(UINT type, int cx, int cy) override;
  int OnTimer(DWORD) override { return 1; }
  int OnKeyDown(UINT ch, UINT rep, UINT flags) override;
  int OnKeyUp(UINT ch, UINT rep, UINT flags) override;
  int OnMouseMove(int x, int y, DWORD flags) override;
  int OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  int OnBroadcastCommand(UINT cmd, LPARAM) override;
  int OnSetCursor(WPARAM, LPARAM) override;
  int OnMouseLeave() override;
  int OnSetFocus(BOOL) override { return 1; }
  int OnControlMessage(DWORD id, UINT msg, WPARAM wParam, LPARAM lParam) override;
  virtual void HoverRows(CTCellID cell, BOOL bRedraw);

  // ---- notifications ----
  LRESULT SendMessageToParent(int row, int col, int code, int keyFlag = 0);
  void ExcUserNotifyMsg();
  void MultipleOperationBarShortCutKeys(UINT key);
  void ExcKetDown(UINT key);
  void ExcKeyUp(UINT key);

  // ---- rows and columns ----
  int SetRowCount(int n);
  int SetColumnCount(int n);
  int SetFixedRowCount(int n);
  int SetFixedColumnCount(int n);
  int GetRowCount() const;
  int GetRowCountTotals() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetFixedRowCount() const { return m_nFixedRows; }
  int GetFixedColumnCount() const { return m_nFixedCols; }
  int InsertRow(const wchar_t* text, int pos = -1);
  int InsertColumn(const wchar_t* text, int width, UINT format, int pos = -1);
  int ChangeColumn(const wchar_t* text, int width, UINT format, int pos);
  int DeleteRow(int row);
  int DeleteColumn(int col, bool bFlag = false);
  int DeleteNonFixedRows();
  int DeleteAllItems();
  int SetRowHeight(int row, int height, bool bReset = false);
  int GetRowHeight(int row) const;
  int SetColumnWidth(int col, int width, bool bReset = false, float factor = 1.0f);
  int GetColumnWidth(int col) const;
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  void OnRowHeightChanged() { DropHeights(); }
  void BackToDefaultColumns(bool = false);
  void BackToDefaultRows(bool = false);
  void SetColOrder(std::vector<int>& order);
  void GetColOrder(std::vector<int>& out) const { out = m_arColOrder; }
  int GetColOrder(int pos) const;
  // Refused unless it is a permutation of the current rows (so every lookup through it stays inside).
  void SetRowOrder(std::vector<int>& order);
  void GetRowOrder(std::vector<int>& out) const { out = m_arRowOrder; }
  int GetRowOrder(int pos) const;
  void SwapHeaderVColumn(int from, int to);
  int SetColumnCantMoveCount(int n) { return m_nColCantMove = n, 1; }
  int GetColumnCantMoveCount() const { return m_nColCantMove; }
  void ResetVirtualOrder();
  void AddSubVirtualRow(int row, int delta);

  // ---- cells and items ----
  CTGridCellBase* GetCell(int row, int col);
  int SetCell(int row, int logicalCol, CTGridCellBase* cell);
  CTGridCellBase* CreateCell(int row, int col);
  void DestroyCell(int row, int col);
  CTGridCellBase* GetDefaultCell(bool bFixedRow, bool bFixedCol) const;
  int GetItem(_GV_ITEM* item);
  int SetItem(const _GV_ITEM* item);
  CString GetItemText(int row, int col);
  int SetItemText(int row, int col, const wchar_t* text);
  int SetItemBkColour(int row, int col, COLORREF c);
  int SetItemFgColour(int row, int col, COLORREF c);
  int SetItemFormat(int row, int col, UINT f);
  int SetItemState(int row, int col, UINT s);
  COLORREF GetItemBkColour(int row, int col);
  COLORREF GetItemFgColor(int row, int col);
  UINT GetItemFormat(int row, int col);
  UINT GetItemState(int row, int col);
  int SetItemData(int row, int col, LPARAM);
  int SetItemImage(int row, int col, int);
  LPARAM GetItemData(int, int) const { return 0; }
  int GetItemImage(int, int) const { return -1; }
  void SetModified(BOOL b = TRUE, int row = -1, int col = -1);
  BOOL GetModified(int row = -1, int col = -1);
  CSize GetTextExtent(int row, int col, const wchar_t* text);
  CSize GetCellTextExtent(int row, int col);
  BOOL IsValid(int row, int col) const { return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols; }
  BOOL IsValid(const CTCellID& c) const { return IsValid(c.row, c.col); }
  BOOL IsValid(const CCellRange& r) const;
  BOOL IsCellFixed(int row, int col) const { return row < m_nFixedRows || col < m_nFixedCols; }

  // ---- virtual mode ----
  void SetVirtualMode(BOOL b);
  BOOL GetVirtualMode() const { return m_bVirtualMode; }
  void SetCallbackFunc(GRIDCALLBACK fn, LPARAM lParam) { m_pfnCallback = fn, m_lParam = lParam; }
  GRIDCALLBACK GetCallbackFunc() const { return m_pfnCallback; }
  LPARAM GetCallbackLparam() const { return m_lParam; }
  void SetVirtualCompare(GRIDVIRTUALCOMPARE fn) { m_pfnVirtualCompare = fn; }
  void SetFinishCallbackFunc(GRIDFINISHCALLBACK fn) { m_pfnFinish = fn; }
  int GetSortColInOrder() const { return m_nSortColInOrder; }
  // The grid whose virtual compare callback is running.
  static CTGridCtrl* m_This;

  // ---- settings ----
  void SetListMode(int b);
  int GetListMode() const { return m_bListMode; }
  void SetHeaderSort(int b) { m_bHeaderSort = b != 0; }
  int GetHeaderSort() const { return m_bHeaderSort; }
  void EnableCtrlMode(bool b) { m_bCtrlMode = b; }
  void EnableDrawArrow(bool b) { m_bDrawArrow = b; }
  bool IsDrawArrow() const { return m_bDrawArrow; }
  void EnableShowRMenu(bool b) { m_bShowRMenu = b; }
  void EnableColumnHide(int b) { m_bColHide = b != 0; }
  int GetColumnHide() const { return m_bColHide; }
  void EnableRowHide(int b) { m_bRowHide = b != 0; }
  int GetRowHide() const { return m_bRowHide; }
  void SetColumnResize(int b) { m_bColResize = b != 0; }
  int GetColumnResize() const { return m_bColResize; }
  void SetRowResize(int b) { m_bRowResize = b != 0; }
  int GetRowResize() const { return m_bRowResize; }
  void SetRowDrag(bool enable, bool allow) { m_bRowDragEnable = enable, m_bRowDragAllow = allow; }
  bool IsRowDragging() const { return m_bRowDragEnable && m_bRowDragAllow && m_nDragSourceRow > 0; }
  void SetCanMoveCol(bool b) { m_bCanMoveCol = b; }
  bool IsColDragging() const { return m_bColDragging; }
  void SetKeyMsgBack(bool b) { m_bKeyMsgBack = b; }
  void SetCmdMsgBack(bool b) { m_bCmdMsgBack = b; }
  bool IsKeyDown() const { return m_bKeyDown; }
  int SetMouseMode(int m) {
    const int old = m_nMouseMode;
    m_nMouseMode = m;
    return old;
  }
  int GetMouseMode() const { return m_nMouseMode; }
  void ResetMouseStaus() { m_nMouseMode = 0, m_bLButtonDown = false; }
  void SetSupportMultipleChoose(bool b) { m_bSupportMulti = b; }
  bool IsSupportMultipleChoose() const { return m_bSupportMulti; }
  void SetMultipleChoose(bool b) { m_bMulti = b; }
  bool IsMultipleChoose() const { return m_bMulti; }
  void SetGridLines(int n) { m_nGridLines = n; }
  int GetGridLines() const { return m_nGridLines; }
  void SetFocusLineType(int n) { m_nFocusLineType = n; }
  int GetFocusLineType() const { return m_nFocusLineType; }
  void SetDoubleBuffering(BOOL b) { m_bDoubleBuffer = b; }
  BOOL GetDoubleBuffering() const { return m_bDoubleBuffer; }
  void SetBkColor(COLORREF c) { m_crGridBk = c; }
  COLORREF GetBkColor() const { return m_crGridBk; }
  void SetGridBkColor(COLORREF c) { m_crGridBk = c; }
  COLORREF GetGridBkColor() const { return m_crGridBk; }
  void SetGridLineColor(COLORREF c) { m_crGridLine = c; }
  COLORREF GetGridLineColor() const { return m_crGridLine; }
  void SetFixLineClr(COLORREF c) { m_crFixLine = c; }
  COLORREF GetFixLineClr() const { return m_crFixLine; }
  void SetFocusLineColor(COLORREF c) { m_crFocusLine = c; }
  COLORREF GetFocusLineColor() const { return m_crFocusLine; }
  void SetHoverLineColor(COLORREF c) { m_crHoverLine = c; }
  COLORREF GetHoverLineColor() const { return m_crHoverLine; }
  void SetArrowColor(COLORREF c) { m_crArrow = c; }
  COLORREF GetArrowColor() const { return m_crArrow; }
  void SetGridSortInsertLineColor(COLORREF c) { m_crInsertLine = c; }
  COLORREF GetGridSortInsertLineColor() const { return m_crInsertLine; }
  void SetGridHeaderSortBkColor(COLORREF c) { m_crHeaderSortBk = c; }
  COLORREF GetGridHeaderSortBkColor() const { return m_crHeaderSortBk; }
  void SetScrollBarBkColor(COLORREF c) { m_crScrollBarBk = c; }
  COLORREF GetScrollBarBkColor() const { return m_crScrollBarBk; }
  void SetTextColor(COLORREF c);
  COLORREF GetTextColor() const;
  void SetTextBkColor(COLORREF c);
  COLORREF GetTextBkColor() const;
  void SetFixedTextColor(COLORREF c);
  COLORREF GetFixedTextColor() const;
  void SetFixedBkColor(COLORREF c);
  COLORREF GetFixedBkColor() const;
  void SetDefCellWidth(int w);
  int GetDefCellWidth() const;
  void SetDefCellHeight(int h);
  int GetDefCellHeight() const;
  void SetDefCellMargin(int m);
  int GetDefCellMargin() const;
  void SetStaticFont(CFont* groupFont, CFont* arrowFont) { m_pGroupFont = groupFont, m_pArrowFont = arrowFont; }
  CFont* GetGroupFont() const { return m_pGroupFont; }
  CFont* GetArrowFont() const { return m_pArrowFont; }
  void SetSortAscending(int b) { m_bAscending = b != 0; }
  int GetSortAscending() const { return m_bAscending; }
  int GetSortColumn() const { return m_nSortColumn; }
  void SetSortColumn(int col);
  void SetColumnSortCancel(int col) { m_nSortCancelCol = col; }
  int GetRelativeSortColumn() const;
  void SetRelativeSortColumn(int logicalCol);
  int GetSelectRow() const { return m_nSelectedRow; }
  CTCellID GetFocusCell() const { return m_idFocus; }
  CTCellID SetFocusCell(int row, int col);
  CTCellID SetFocusCell(CTCellID cell) { return SetFocusCell(cell.row, cell.col); }
  int GetHoverRow() const { return m_nHoverRow; }
  int GetDragSourceRow() const { return m_nDragSourceRow; }
  CPoint GetLastMousePoint() const { return m_ptLastMouse; }
  bool IsLButtonHeld() const { return m_bLButtonDown; }
  int GetStartShowRow() const { return m_nStartShowRow; }
  int GetShowsRow() const { return m_nShowsRow; }
  void SetSCrollBarHeight(int h) { m_nBarThickness = h; }
  int GetSCrollBarHeight() const { return m_nBarThickness; }
  void SetScrollBarType(int) {}
  void SetDefaultInsertCol(int) {}
  void Refresh(bool) {}
  CBitmap* GetIconBitmap() const { return nullptr; }
  CBitmap* GetIconBmp(int i) const { return i >= 1 && i <= 4 ? m_pCheckBmp[i - 1] : nullptr; }
  CBitmap* GetCellBmp(int i) const { return i >= 1 && i <= 6 ? m_pCellBmp[i - 1] : nullptr; }
  void SetBmpArray();
  int GetSpecialModel() const { return m_nSpecialModel; }
  // ---- special button row ----
  void SetSpecialBtnModel(eSpecialModels m) { m_nSpecialModel = m; }
  BOOL IsSpecialBtnModel() const { return m_nSpecialModel != 0; }
  void SetSpecialBtnText(const CString& text, const DWORD& format);
  BOOL IsSpecialBtnText() const { return !m_strSpecialText.IsEmpty(); }
  void SetSpecialBtnFont(CFont* font) { m_pSpecialFont = font; }
  void SetSpecialBtnImage(Gdiplus::Image* image) { m_pSpecialImage = image; }
  void SetSpecialBtnPadding(const CRect& padding, const int& width) { m_rcSpecialPadding = padding, m_nSpecialWidth = width; }
  void SetSpecialBtnTextColor(const DWORD& normal, const DWORD& hover, const DWORD& pressed) {
    m_crSpecial[0] = normal, m_crSpecial[1] = hover, m_crSpecial[2] = pressed;
  }
  RECT GetSpecialBtnRect() const { return m_rcSpecialBtn; }
  int GetSpecialBtnState() const { return m_nSpecialState; }
  void SetSpecialChoiceBtnStyle(int style) { m_nChoiceStyle = style; }
  void SetSepcialBottomHeight(int height) { m_nSpecialBottom = height; }
  int GetChoiceButtonStyle() const { return m_nChoiceStyle; }
  int GetSpecialBottomHeight() const { return m_nSpecialBottom; }
  // The prompt overlay: 0 login label, 1 login, 2 register, 3 small add, 4 large add, 5 add label.
  TButton* GetPromptButton(int i) const;
  void ChangeSkinColor(const CLIENT_SKIN_COLOR&);

  // ---- header combine and group captions ----
  void SetHideList(std::vector<THeadHideInfo>& list, int nRows);
  void SetFixedCellCombine(int row, int col, int rowSpan, int colSpan, const wchar_t* text, const wchar_t* text2);
  bool CheckCellIsFix(int row, int col) const;
  bool CheckCellIsUpDownCombine(int row, int col) const;
  int GetActuallyCombine() const { return m_nCombineRows; }
  void SetGroupInfo(std::map<int, CString>& captions);
  BOOL IsRowInGroupInfo(int row) const;

  // ---- layout and scrolling ----
  CTCellID GetTopleftNonFixedCell(int = 0);
  int GetCellOrigin(int row, int col, POINT* p);
  int GetCellOrigin(const CTCellID& c, POINT* p) { return GetCellOrigin(c.row, c.col, p); }
  int GetCellRect(int row, int col, RECT* rc);
  int GetCellRect(const CTCellID& c, RECT* rc) { return GetCellRect(c.row, c.col, rc); }
  int GetCellRangeRect(const CCellRange& range, RECT* rc);
  int GetTextRect(int row, int col, RECT* rc);
  int GetTextRect(const CTCellID& c, RECT* rc) { return GetTextRect(c.row, c.col, rc); }
  CPoint GetPointClicked(int row, int col, const CPoint& pt);
  CTCellID GetCellFromPt(CPoint pt, BOOL bAllowFixed = TRUE);
  CCellRange GetVisibleNonFixedCellRange(RECT* pRect = nullptr, int = 0);
  CCellRange GetVisibleFixedCellRange(RECT* pRect = nullptr, int = 0);
  void CalcVisibleRange();
  CCellRange GetCellRange() const { return {0, 0, GetRowCount() - 1, m_nCols - 1}; }
  int IsCellVisible(int row, int col) const;
  int IsCellVisible(CTCellID c) const { return IsCellVisible(c.row, c.col); }
  long GetVirtualHeight() const;
  long GetVirtualWidth() const;
  int GetRowsShow();
  int GetColsShow();
  int GetRowsEndToEdge() { return m_nRows - m_nFixedRows - GetRowsShow(); }
  int GetColsEndToEdge();
  void ResetScrollBars(int bToTop = 0, int bHorzToo = 1);
  void RecalScrollBarState();
  int SetScrollPos32(int bar, int pos, int = 1);
  int GetScrollPos32(int bar, int = 0) const { return bar == 0 ? m_nHScrollPos : bar == 1 ? m_nVScrollPos : 0; }
  int GetScrollMax(int bar) const { return bar == 0 ? m_nHScrollMax : m_nVScrollMax; }
  int GetScrollRange(int bar) const { return bar == 0 ? m_nHRange : m_nVRange; }
  int GetScrollThumb(int bar) const { return bar == 0 ? m_nHThumb : m_nVThumb; }
  void OnVScroll(UINT code, UINT = 0, void* = nullptr);
  void OnHScroll(UINT code, bool bUpdateBar = true, void* = nullptr);
  void SetVScrollBarPos(UINT code);
  void SetHScrollBarPos(UINT code, bool bUpdate = true);
  int GetVScrollBarPos();
  void AdjustPageScrollPos(int& pos);
  void EnsureVisible(int row, int col);
  void EnsureVisible(CTCellID& c) { EnsureVisible(c.row, c.col); }
  void ScrollToline(int row);
  void ScrollToCol(int col);
  int GetHScrollBarHeight() const;
  int GetVScrollBarWidth() const;
  CVScrollbar* GetVScrollBar() const { return m_spVScroll; }
  CHScrollbar* GetHScrollBar() const { return m_spHScroll; }
  int IsCursorInActiveArea(CPoint& pt) const;
  void EnableScrollBars(int bar, int bEnable);
  int IsVisibleHScroll() const { return (m_nBarFlags & 0x1) != 0; }
  int IsVisibleVScroll() const { return (m_nBarFlags & 0x2) != 0; }
  void SetScrollBarType(TScrollBarType type, bool);

  // ---- drawing ----
  // What OnPaint does, on any DC: double-buffered over the clip box when double buffering is on.
  int PaintOn(CDC* pDC);
  void OnDraw(CDC* pDC);
  void EraseBkgnd(CDC* pDC);
  BOOL DrawFixedCell(CTGridCellBase* cell, CDC* pDC, int row, int col, CRect rect, BOOL bErase);
  void DrawSortArrow(CDC* pDC, bool bDraw, BOOL bAscending, CRect rect);
  BOOL DrawGroupInfo(CDC* pDC, int row, int top, int bottom, BOOL bErase);
  void SetDCRgn(CDC* pDC);
  BOOL InvalidateCellRect(int row, int col);
  BOOL InvalidateCellRect(const CTCellID& c) { return InvalidateCellRect(c.row, c.col); }
  BOOL InvalidateCellRect(const CCellRange& range);
  BOOL RedrawCell(int row, int col, CDC* = nullptr);
  BOOL RedrawCell(const CTCellID& c, CDC* pDC = nullptr) { return RedrawCell(c.row, c.col, pDC); }
  BOOL RedrawCell(const CPoint& pt1, const CPoint& pt2);
  BOOL RedrawRow(int row);
  BOOL RedrawColumn(int col);
  BOOL RedrawColumns(std::vector<int> cols, std::vector<TREFLESH_DATA>& changed, int n, bool bUseChanged);
  BOOL RedrawRows(std::vector<int>) { return 1; }
  BOOL RedrawIcon(int col, int);
  void SetHeaderHotCol(int row, int col);
  void SetHeaderPushedCol(int row, int col);
  // Whether the full-text tip is due for the cell under the pointer; showing it needs the shared tip
  // window of the skin layer.
  bool ShowTextAllTip(const CTCellID& cell, const CPoint& pt);
  void HideTextAllTip();
  CTradeTipWnd* GetTipWnd() const { return m_pTipWnd; }
  // The column-drag marker all grids share; made by the first Create, destroyed with the last grid.
  static CPopUpWnd* GetPopUpWnd() { return m_pPopUpWnd; }
  // Where invalidations go when the grid is not in a host (benchmarks and tests read them).
  void SetInvalidateSink(std::vector<RECT>* sink) { m_pInvalidSink = sink; }

  // ---- mouse, keyboard, selection, sorting ----
  BOOL OnLButtonDblClk(UINT, CPoint pt);
  BOOL MouseOverColumnResizeArea(CPoint& pt);
  BOOL MouseOverRowResizeArea(CPoint& pt);
  BOOL MouseOverListTitleArea(CPoint& pt);
  int CheckPtOverTip(CPoint pt);
  void OnSelecting(const CTCellID& cell, int bRedraw, int bRedrawOld);
  void SelectRows(CTCellID cell, int bRedraw, int, int bRedrawOld);
  void SelectRowsOnFocus(int row, int, int bRedraw);
  void ResetSelectedRange() { m_idFocus = {-1, -1}; }
  void OnFixedRowClick(CTCellID& cell);
  void OnFixedColumnClick(CTCellID& cell);
  BOOL SortItems(int col, BOOL bAscending, LPARAM data = 0);
  BOOL SortItems(PFNLVCOMPARE fn, int col, BOOL bAscending, LPARAM data, int low = 0, int high = -1);
  static int pfnCellTextCompare(LPARAM c1, LPARAM c2, LPARAM);
  static int pfnCellNumericCompare(LPARAM c1, LPARAM c2, LPARAM);
  static bool IsSendKeyDownToParent(UINT ch);
  CPoint GetCurrentMousePos();
  void SelectCells() {}
  BOOL IsCellSelected(int row, int col) const;
  BOOL IsCellHover(int row, int col) const;
  BOOL IsCellHeadSelected(int row, int col) const { return row == 0 && col == m_nSortColumn; }

 protected:
  // A cell about to be drawn, its view-state bits brought up to date.
  CTGridCellBase* CellToDraw(int row, int col);
  // What every drawing pass does at its end: the selection redraw is allowed again, the owner hears.
  void EndDrawingPass() {
    m_bSuppressSelRedraw = false;
    if (m_pfnFinish) m_pfnFinish(m_lParam);
  }
  void StoreShownRows(int first, int count) { m_nStartShowRow = first, m_nShowsRow = count; }
  bool IsHeaderCombineMode() const { return m_bCombineMode; }
  void SetHoverRow(int row) { m_nHoverRow = row; }
  // The line and page steps the grid asks of itself.
  void ScrollSelf(UINT msg, UINT code) { OnUserMessage(msg, code, 0); }
  void Invalidate(const RECT* rc);
  void InvalidateAll() { Invalidate(nullptr); }
  void InvalidateDataArea();

 private:
  struct Row {
    std::vector<CTGridCellBase*> cells;  // by logical column, owned
    ~Row();
  };
  void SetupDefaultCells();
  void DropHeights() const { m_bRowTopsDirty = true; }
  void DropWidths() const { m_bColLeftsDirty = true; }
  void BuildRowTops() const;
  void BuildColLefts() const;
  // Sum of the heights of rows [a, b) and widths of display columns [a, b); indices clamped.
  long long RowSpan(int a, int b) const;
  long long ColSpan(int a, int b) const;
  int RowAtOffset(long long y) const;  // first row whose bottom exceeds y
  int ColAtOffset(long long x) const;
  int ColWidthAt(int displayCol) const;
  CRect UsableRect(bool bottomBar, bool rightBar) const;
  void ClearCellState(CTGridCellBase* cell) const;
  void ResetFocus() { m_idFocus = {-1, -1}; }
  void InvertTrackBand(int y);
  void AfterWheelStep(UINT code);
  bool PointOnHandImage(const CTCellID& id, const CPoint& pt);
  void DrawSpecialButton(CDC* pDC);
  // Hover and press bits of the special button: 0x01 over it, 0x10 pressed.
  void SetSpecialState(int state);
  void CreateScrollBars(const wchar_t* pName, _CONTAINER_INFO* pInfo, int& ok);
  void CreatePromptButtons(const wchar_t* pName);
  void LayoutPromptButtons(int w, int h);
  bool OnPromptClick(DWORD from);
  void MoveDragMarker(const CPoint& pt);
  void HideDragMarker();
  void UpdateVThumb();
  void UpdateHThumb(bool recompute);
  bool OnSpecialButton(POINT pt) const { return ::PtInRect(&m_rcSpecialBtn, pt) != 0; }

  // Model.
  int m_nRows = 0, m_nFixedRows = 0, m_nCols = 0, m_nFixedCols = 0;
  std::vector<UINT> m_arRowHeights;
  std::vector<UINT> m_arColWidths;  // by logical column
  std::vector<int> m_arColOrder;
  std::vector<int> m_arRowOrder;
  std::vector<std::unique_ptr<Row>> m_rows;
  CRuntimeClass* m_pRtcCell;
  CGridDefaultCell m_cellDefault, m_cellFixedColDef, m_cellFixedRowDef, m_cellFixedRowColDef;
  BOOL m_bVirtualMode = FALSE;
  GRIDCALLBACK m_pfnCallback = nullptr;
  LPARAM m_lParam = 0;
  GRIDVIRTUALCOMPARE m_pfnVirtualCompare = nullptr;
  GRIDFINISHCALLBACK m_pfnFinish = nullptr;
  bool m_bListMode = true;
  bool m_bHeaderSort = true;
  BOOL m_bModified = TRUE;
  int m_nColCantMove = 0;
  std::vector<THeadHideInfo> m_arHideList;
  int m_nCombineRows = 0;
  bool m_bCombineMode = false;
  std::map<int, CString> m_mapGroups;
  bool m_bGroupMode = false;
  bool m_bDestroying = false;
  // The record and cell virtual mode fills: one per grid, so a cell from one grid is never
  // overwritten by another grid's lookup.
  tagTGV_DISPINFO m_dispInfo;
  CTGridCell m_virtualCell;

  // View state.
  CTCellID m_idFocus;
  int m_nSelectedRow = -1;
  int m_nHoverRow = -1;
  CTCellID m_idPressed;
  CPoint m_ptPress{0, 0};
  CPoint m_ptLastMouse{-1, -1};
  int m_nHotHeaderCol = -1, m_nPushedHeaderCol = -1;
  int m_nSortColumn = -1;
  bool m_bAscending = false;
  int m_nSortCancelCol = -1;
  int m_nSortColInOrder = 0;
  int m_nMouseMode = 0;
  bool m_bLButtonDown = false;
  bool m_bColDragging = false;
  int m_nDragSourceCol = -1;
  bool m_bRowDragEnable = false, m_bRowDragAllow = true;
  int m_nDragSourceRow = 0, m_nDropTargetRow = 0;
  bool m_bCanMoveCol = true;
  bool m_bCtrlMode = false;
  bool m_bDrawArrow = true;
  bool m_bShowRMenu = false;
  bool m_bKeyDown = false;
  bool m_bKeyMsgBack = false;
  bool m_bCmdMsgBack = false;
  bool m_bSupportMulti = false, m_bMulti = false;
  int m_nFocusLineType = 0;
  int m_nGridLines = 3;
  bool m_bRowResize = true, m_bColResize = true;
  bool m_bRowHide = true, m_bColHide = true;
  BOOL m_bDoubleBuffer = TRUE;
  bool m_bSuppressSelRedraw = false;
  int m_nResizeCol = -1, m_nResizeRow = -1;
  COLORREF m_crGridBk = 0, m_crGridLine = 0x00C0C0C0, m_crFixLine = 0, m_crFocusLine = 0, m_crHoverLine = 0,
           m_crArrow = 0, m_crInsertLine = 0, m_crHeaderSortBk = 0, m_crScrollBarBk = 0;
  CFont* m_pGroupFont = nullptr;
  CFont* m_pArrowFont = nullptr;
  DWORD m_dwOwnerID = 0;
  CBitmap* m_pCheckBmp[4] = {};
  CBitmap* m_pCellBmp[6] = {};
  int m_nSpecialModel = 0;
  CString m_strSpecialText;
  UINT m_nSpecialFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  CFont* m_pSpecialFont = nullptr;
  Gdiplus::Image* m_pSpecialImage = nullptr;
  CRect m_rcSpecialPadding;
  int m_nSpecialWidth = 0;
  COLORREF m_crSpecial[3] = {0, 0, 0};
  RECT m_rcSpecialBtn{};
  int m_nSpecialState = 0;
  int m_nChoiceStyle = 0;
  int m_nSpecialBottom = 0;

  // Scroll state.
  int m_nConfiguredBars = 0, m_nBarFlags = 0;
  int m_nBarThickness = 12;
  int m_nHScrollPos = 0, m_nVScrollPos = 0;
  int m_nHScrollMax = 0, m_nVScrollMax = 0;
  int m_nHRange = 0, m_nVRange = 0;
  int m_nHThumb = 0, m_nVThumb = 0;
  CCellRange m_rangeNonFixed, m_rangeFixedCol, m_rangeFixedRow, m_rangeCorner;
  int m_nStartShowRow = 0, m_nShowsRow = 0;
  bool m_bInSize = false;

  // Prefix sums: row tops by display row, column lefts by display column (size count + 1).
  mutable std::vector<long long> m_rowTops;
  mutable std::vector<long long> m_colLefts;
  mutable bool m_bRowTopsDirty = true;
  mutable bool m_bColLeftsDirty = true;

  std::vector<RECT>* m_pInvalidSink = nullptr;
  CDC* m_pVisibleDC = nullptr;  // the paint DC behind the double buffer, during OnPaint

  // Neighbours from the skin layer.
  CComPtr<CVScrollbar> m_spVScroll;
  CComPtr<CHScrollbar> m_spHScroll;
  CComPtr<TButton> m_spPrompt[6];
  _CONTAINER_INFO m_info{};
  CString m_strInfoName;
  CTradeTipWnd* m_pTipWnd = nullptr;  // process-wide, never freed here
  static CPopUpWnd* m_pPopUpWnd;
  static int m_nPopUpUsers;
  bool m_bPopUpUser = false;
};
