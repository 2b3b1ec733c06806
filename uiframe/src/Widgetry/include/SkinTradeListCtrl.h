// The record lists of the trading dialogs: the skinned trade list (owner-drawn rows from per-cell style
// records, row and cell check boxes, header sorting, button cells with a hand cursor), its header with the
// check-all box and the sort arrow, and the two skinned scroll bars that stand beside it in the parent.
// The frame library shows the same classes; where its look differs the list is built with
// TradeListBuild::Frame. UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ListViewShell.h"
#include "TradeListColItem.h"
#include "mfc/ctrls.h"

#ifndef SS_NOTIFY
#define SS_NOTIFY 0x00000100L
#endif

// 0x030201: "no colour of its own" in a cell record.
constexpr COLORREF kTradeCellNoColor = 0x00030201;

struct TRADE_LIST_ITEM_DATA_EX {
  COLORREF clrBk = kTradeCellNoColor;
  COLORREF clrText = kTradeCellNoColor;
  CBitmap* pBitmap = nullptr;  // drawn instead of the text; not owned
  int32_t bButton = 0;
  int32_t bUnderline = 0;
};

struct SCbColFlag {
  int32_t nCol = -1;    // -1: no box
  int32_t nAlign = 0;   // 0 left, 1 centre, 2 right
  int32_t nCheck = 0;   // 0, 1; the header also 2 (partly)
};
static_assert(sizeof(SCbColFlag) == 12);

// Which library's look: the control library's, or the frame library's lighter one.
enum class TradeListBuild { Controls, Frame };

class CSkinTradeListCtrlEx;

class CTradeHeaderCtrl : public CHeaderCtrl {
  DECLARE_DYNAMIC(CTradeHeaderCtrl)

 public:
  explicit CTradeHeaderCtrl(TradeListBuild build = TradeListBuild::Controls);

  void SetSortColumn(int col, BOOL ascending);
  int GetColumnState(int col) const;
  void SetCheckBtnCheck(int state);
  void SetCheckBtnCheck(int col, int state);
  int GetCheckBtnCheck() const { return m_nCheckAll; }
  void GetCheckBtnCheck(int col, int& out) const;
  void InitCheckboxCols(const std::vector<SCbColFlag>& flags) { m_cbCols = flags; }
  const std::vector<SCbColFlag>& GetCheckboxCols() const { return m_cbCols; }
  SCbColFlag& GetCheckBoxFlag(int col);
  BOOL IsContainCheckBox(int col) const;

  void SetHaveCheckBtn(BOOL on) { m_bHaveCheckBtn = on; }
  BOOL GetHaveCheckBtn() const { return m_bHaveCheckBtn; }
  BOOL IsCheckBtnBeHited() const { return m_bCheckAllHit; }
  BOOL IsOtherColumnCbHited() const { return m_bColumnBoxHit; }
  void EnableSortList(BOOL on) { m_bSort = on; }
  void SetHeaderHeight(int h) { m_nHeight = h; }
  void SetListFont(CFont* font) { m_pFont = font; }
  void SetBgColor(COLORREF c) { m_crBk = c; }
  void SetTextColor(COLORREF c) { m_crText = c; }
  void SetGridLineColor(COLORREF c) { m_crGrid = c; }
  void SetCheckboxSize(int n) { m_nCheckSize = n; }
  void SetUseBitmapCheckbox(BOOL on) { m_bBitmapCheck = on; }
  int SetCheckboxBitmap(CBitmap* checked, CBitmap* unchecked, CBitmap* partly);

  int LayoutHeight() const override { return m_nHeight; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(CDC* dc);
  bool OnPress(POINT pt);  // false: consumed, no default processing
  RECT ColumnBoxRect(int col, const RECT& cell, int align) const;
  void InvalidateColumn(int col);

  std::map<int, int> m_sortStates;
  int m_nHeight = 22;
  CFont* m_pFont = nullptr;
  COLORREF m_crBk;
  COLORREF m_crText = RGB(80, 80, 80);
  COLORREF m_crGrid = RGB(207, 207, 207);
  BOOL m_bHaveCheckBtn = FALSE;
  int m_nCheckAll = 0;
  BOOL m_bCheckAllHit = FALSE;
  BOOL m_bColumnBoxHit = FALSE;
  BOOL m_bSort = TRUE;
  std::vector<SCbColFlag> m_cbCols;
  BOOL m_bBitmapCheck = FALSE;
  int m_nCheckSize = 12;
  CBitmap* m_pChecked = nullptr;
  CBitmap* m_pUnchecked = nullptr;
  CBitmap* m_pPartly = nullptr;
};

// A skinned bar beside the list: flat track, two triangle arrows, a thumb; scrolls the list with the
// ordinary scroll messages.
class CSkinScrollbarBase : public CStatic {
 public:
  explicit CSkinScrollbarBase(bool vertical) : m_bVertical(vertical) {}
  void SetList(CSkinTradeListCtrlEx* list) { m_pList = list; }
  void UpdateThumbPosition();
  int ThumbPos() const { return m_nThumbPos; }
  int ThumbLength() const { return m_nThumbLen; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Draw(CDC* dc);
  void LineScroll(bool towardsEnd);
  void PageScroll(bool towardsEnd);
  int Track() const;  // the length between the arrows
  int Along(POINT pt) const { return m_bVertical ? pt.y : pt.x; }
  bool HorizontalShown() const;

  bool m_bVertical;
  CSkinTradeListCtrlEx* m_pList = nullptr;
  bool m_bCaptured = false;
  bool m_bFirstArrow = false;
  bool m_bSecondArrow = false;
  bool m_bDragging = false;
  int m_nThumbPos = 0;
  int m_nThumbLen = 0;
  int m_nDragOffset = 0;
};

class CSkinHorizontalScrollbar : public CSkinScrollbarBase {
 public:
  CSkinHorizontalScrollbar() : CSkinScrollbarBase(false) {}
};

class CSkinVerticleScrollbar : public CSkinScrollbarBase {
 public:
  CSkinVerticleScrollbar() : CSkinScrollbarBase(true) {}
  void ScrollPageUp() { PageScroll(false); }
  void ScrollPageDown() { PageScroll(true); }
};

class CSkinTradeListCtrlEx : public CListCtrl {
  DECLARE_DYNAMIC(CSkinTradeListCtrlEx)

 public:
  explicit CSkinTradeListCtrlEx(TradeListBuild build = TradeListBuild::Controls);
  ~CSkinTradeListCtrlEx() override;

  // Rows, cells, columns.
  int InsertColumnEx(int col, const std::wstring& heading, int format, int width, int subItem, SORT_TYPE sortType);
  int InsertItem(int item, const std::wstring& text);
  int SetItemTextEx(int row, int col, const std::wstring& text, const TRADE_LIST_ITEM_DATA_EX* data = nullptr);
  TRADE_LIST_ITEM_DATA_EX* GetItemDataEx(int row, int col);
  BOOL DeleteAllItems() override;
  void InitBaseData(int count);
  int GetSelectRow() const;
  int GetTrueShowRow(int displayRow) const;
  int GetSelectedShowRow() const { return m_nLastClickRow; }

  // Check boxes.
  void SetBeHaveCheckBox(BOOL on);
  void SetItemCheck(int row);
  void SetAllCheck(BOOL check);
  void InitCheckboxCols(const std::vector<SCbColFlag>& flags) { m_cbTemplate = flags; }
  void InitHeaderCheckboxCols(const std::vector<SCbColFlag>& flags) { m_header.InitCheckboxCols(flags); }
  const std::vector<SCbColFlag>& GetCheckboxCols() const { return m_cbTemplate; }
  SCbColFlag& GetCheckBoxFlag(int rowPosition, int col);
  BOOL IsContainCheckBox(int col) const;
  void SetOtherColumnCbCheck(int col, int check);
  void AdjustHeadCtrlCheckState();
  void AdjustHeadCtrlCheckState(int col);
  void UpdateHeaderCheckboxStatus();
  int SetCheckboxBitmap(CBitmap* checked, CBitmap* unchecked, CBitmap* partly);
  void SetCheckboxSize(int n) {
    m_nCheckSize = n;
    m_header.SetCheckboxSize(n);
  }
  void SetUseBitmapCheckbox(BOOL on) {
    m_bBitmapCheck = on;
    m_header.SetUseBitmapCheckbox(on);
  }

  // Sorting.
  void EnableSortList(BOOL on) {
    m_bSort = on;
    m_header.EnableSortList(on);
  }
  void SetSortColumn(int col, BOOL ascending);
  int SortList(BOOL ascending);
  virtual void Sort(int column, int ascending);
  virtual int OnCompareItems(LPARAM item1, LPARAM item2, int column);
  static int CompareProc(LPARAM item1, LPARAM item2, LPARAM list);
  void SetUseComboSort(BOOL on) { m_bComboSort = on; }
  void SetDateColumn(int col) { m_nDateCol = col; }
  void SetTimeColumn(int col) { m_nTimeCol = col; }
  int GetSortColumn() const { return m_nSortCol; }
  BOOL IsSortEnabled() const { return m_bSort; }
  BOOL IsAscending() const { return m_bAscending; }

  // Looks.
  void SetItemHeight(int h);
  void SetTextColor(COLORREF c) { m_crText = c; }
  void SetCellColor(COLORREF c) { m_crCell = c; }
  void SetGridLineColor(COLORREF c) { m_crGrid = c; }
  void SetBackGroundColor(COLORREF c) { m_crBack = c; }
  void SetHightlightBGColor(COLORREF c) { m_crHighlightBk = c; }
  void SetHightlightTextColor(COLORREF c) { m_crHighlightText = c; }
  void SetListFont(CFont* font);
  void SetBtnCol(const std::vector<unsigned>& cols) { m_btnCols = cols; }
  int JudgeColIsBtnCol(int displayRow, int col);
  CTradeHeaderCtrl& Header() { return m_header; }

  // Skin bars: metrics and colours they read from the list.
  int m_nBarThickness = 14;
  int m_nThumbThickness = 10;
  int m_nArrowLength = 14;
  COLORREF m_crBarArrow = RGB(70, 70, 70);
  COLORREF m_crBarBk = RGB(20, 20, 20);
  void SetSkinBarColors(COLORREF background, COLORREF arrowsAndThumb) {
    m_crBarBk = background;
    m_crBarArrow = arrowsAndThumb;
  }

  void Init();
  void PositionScrollBars(BOOL showHorizontal, BOOL showVertical);
  CSkinHorizontalScrollbar& HorizontalBar() { return m_hBar; }
  CSkinVerticleScrollbar& VerticalBar() { return m_vBar; }

  int ExportListData() { return 1; }
  int RedrawPreAndNowItems(int, int) { return 1; }

  // Subclass-time set-up: owner-drawn rows, the check-box style, the row height asked again.
  void PreSubclassWindow() override;
  TradeListBuild Build() const { return m_build; }

 protected:
  CHeaderCtrl* HeaderObject() const override { return const_cast<CTradeHeaderCtrl*>(&m_header); }
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  BOOL OnColumnClick(int col) override;
  BOOL OnDividerDblClick(int col) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool DrawBox(CDC* dc, const RECT& box, bool checked);  // false: a needed bitmap is missing
  bool OnPress(POINT pt);                                // false: consumed
  RECT BoxHitRect(const RECT& cell, int align) const;

  TradeListBuild m_build;
  CTradeHeaderCtrl m_header;
  CSkinHorizontalScrollbar m_hBar;
  CSkinVerticleScrollbar m_vBar;
  std::vector<std::vector<TRADE_LIST_ITEM_DATA_EX>> m_rows;
  std::vector<int> m_displayMap;
  std::vector<SORT_TYPE> m_sortTypes;
  std::vector<SCbColFlag> m_cbTemplate;
  std::map<int, std::vector<SCbColFlag>> m_cbFlags;
  std::vector<unsigned> m_btnCols;
  COLORREF m_crHighlightBk = RGB(0, 121, 213);
  COLORREF m_crHighlightText = RGB(255, 255, 255);
  COLORREF m_crText = RGB(80, 80, 80);
  COLORREF m_crCell = RGB(255, 255, 255);
  COLORREF m_crGrid = RGB(207, 207, 207);
  COLORREF m_crBack = RGB(255, 255, 255);
  int m_nItemHeight = 22;
  int m_nCheckSize = 12;
  CFont* m_pDrawFont = nullptr;
  CFont m_underline;
  HGDIOBJ m_underlineOf = nullptr;
  BOOL m_bRowCheck = FALSE;
  BOOL m_bBitmapCheck = FALSE;
  CBitmap* m_pChecked = nullptr;
  CBitmap* m_pUnchecked = nullptr;
  CBitmap* m_pPartly = nullptr;
  std::vector<std::shared_ptr<CBitmap>> m_keptBitmaps;  // the palette's, held while the list may draw them
  BOOL m_bSort = TRUE;
  int m_nSortCol = -1;
  BOOL m_bAscending = FALSE;
  BOOL m_bComboSort = FALSE;
  int m_nDateCol = -1;
  int m_nTimeCol = -1;
  int m_nLastClickRow = -1;
  int m_nHoverRow = -1;
  int m_nHoverCol = -1;
  bool m_bTracking = false;
  friend void SetListStyleBlackColor(CSkinTradeListCtrlEx& list);
  friend void SetListStyleWhiteColor(CSkinTradeListCtrlEx& list);
};

// The dark and the light skin from the palette; nothing without the palette font "Trade.GridCtrl.Item".
void SetListStyleBlackColor(CSkinTradeListCtrlEx& list);
void SetListStyleWhiteColor(CSkinTradeListCtrlEx& list);

// The plain trade list: the same rows, sorting and row check boxes in fixed light colours, without cell
// boxes or skinned bars, with a context menu whose summary choices go to the parent window.
class CTradeListCtrl : public CSkinTradeListCtrlEx {
  DECLARE_DYNAMIC(CTradeListCtrl)

 public:
  static constexpr UINT kExport = 11;
  CTradeListCtrl();
  void SetListName(const std::wstring& name) { m_strListName = name; }
  void SetSortIndex(int choice) { m_nSortIndex = choice; }
  // The context menu for the current name and choice (the caller destroys it).
  HMENU BuildContextMenu() const;

 protected:
  BOOL OnColumnClick(int col) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::wstring m_strListName;
  int m_nSortIndex = 0;
};
