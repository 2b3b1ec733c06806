// Header and report-view list windows of our own over the window layer: what the trade lists use of the
// class library's header and list-view controls (columns with order, resize and drag; rows with texts,
// item parameters, check and selection states; owner-drawn fixed-height rows; scrolling; sorting; hit
// tests). The list creates its header as child 0 from the header object it names (`HeaderObject`), so a
// derived list embeds a derived header without subclassing a window twice. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "mfc/wnd.h"

#ifndef LVS_REPORT
#define LVS_REPORT 0x0001
#define LVS_SINGLESEL 0x0004
#define LVS_OWNERDRAWFIXED 0x0400
#define LVS_OWNERDATA 0x1000
#endif
#ifndef LVS_EX_CHECKBOXES
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_FULLROWSELECT 0x00000020
#endif
#ifndef LVSCW_AUTOSIZE
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)
#endif
#ifndef LVN_COLUMNCLICK
#define LVN_FIRST (0U - 100U)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define HDN_FIRST (0U - 300U)
#define HDN_ITEMCLICK (HDN_FIRST - 2)
#define HDN_DIVIDERDBLCLICK (HDN_FIRST - 5)
#define HDN_ENDTRACK (HDN_FIRST - 1)
#define HDN_TRACK (HDN_FIRST - 8)
#define HDN_ENDDRAG (HDN_FIRST - 11)
#endif
#ifndef LVHT_ONITEM
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEM 0x000E
#endif
#ifndef ODT_LISTVIEW
#define ODT_LISTVIEW 102
#endif
#ifndef SB_LINEUP
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#endif

struct NMHEADERW {
  NMHDR hdr;
  int iItem;    // logical column
  int iButton;  // 0 left
};

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
};

struct LVHITTESTINFO {
  POINT pt{0, 0};
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = -1;
};

using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetItemCount() const { return static_cast<int>(m_cols.size()); }
  // Inserts before logical column `col` (appends past the end); returns its index or -1.
  int InsertItem(int col, const std::wstring& text, int width, int format);
  BOOL DeleteItem(int col);
  std::wstring GetItemText(int col) const;
  int GetItemWidth(int col) const;
  BOOL SetItemWidth(int col, int width);
  int GetItemFormat(int col) const;
  // Rectangle of logical column `col` in header client coordinates (display order, scrolled).
  BOOL GetItemRect(int col, RECT* rc) const;
  // Display position -> logical column.
  std::vector<int> GetOrderArray() const { return m_order; }
  const std::vector<int>& Order() const { return m_order; }
  BOOL SetOrderArray(const std::vector<int>& order);
  // Logical column under client x, -1 beyond the last.
  int ColumnFromX(int x) const;
  int TotalWidth() const;
  // The rows start this far below the list's top.
  virtual int LayoutHeight() const { return m_nDefaultHeight; }
  void SetScrollOffset(int x);
  int GetScrollOffset() const { return m_nOffset; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The header's own plain drawing; derived headers replace WM_PAINT.
  void PaintDefault(CDC* dc);
  LRESULT Notify(UINT code, int col);
  int DividerAt(int x) const;  // column whose right edge is within 3 px of x, else -1

  struct Column {
    std::wstring text;
    int width = 0;
    int format = 0;
  };
  std::vector<Column> m_cols;
  std::vector<int> m_order;
  int m_nOffset = 0;
  int m_nDefaultHeight = 22;

 private:
  enum class Track { None, Press, Resize, Drag };
  Track m_track = Track::None;
  int m_nTrackCol = -1;
  int m_nTrackStart = 0;
  int m_nTrackWidth = 0;
};

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  CListCtrl() = default;
  ~CListCtrl() override;

  // Creates the list and its header window (child id 0).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  CHeaderCtrl* GetHeaderCtrl() const { return HeaderObject(); }

  DWORD GetExtendedStyle() const { return m_exStyle; }
  void SetExtendedStyle(DWORD ex) {
    m_exStyle = ex;
    if (m_hWnd) Invalidate(FALSE);
  }

  int InsertColumn(int col, const std::wstring& heading, int format, int width);
  BOOL GetColumn(int col, int* format, int* width) const;
  BOOL SetColumnWidth(int col, int width);
  int GetColumnWidth(int col) const;

  int GetItemCount() const { return m_nOwnerCount >= 0 ? m_nOwnerCount : static_cast<int>(m_items.size()); }
  // Owner-data lists: only a count.
  void SetItemCount(int n);
  int InsertItem(int item, const std::wstring& text);
  BOOL SetItemText(int item, int sub, const std::wstring& text);
  std::wstring GetItemText(int item, int sub) const;
  // The stored text without a copy; an empty text out of range.
  const std::wstring& TextRef(int item, int sub) const;
  BOOL SetItemData(int item, LPARAM data);
  LPARAM GetItemData(int item) const;
  BOOL GetCheck(int item) const;
  BOOL SetCheck(int item, BOOL check = TRUE);
  BOOL IsSelected(int item) const;
  BOOL SetItemSelected(int item, BOOL selected);
  int GetNextSelected(int after) const;  // first selected row after `after` (-1 from the start)
  virtual BOOL DeleteAllItems();
  BOOL SortItems(PFNLVCOMPARE compare, LPARAM context);

  int SubItemHitTest(LVHITTESTINFO* info) const;
  BOOL GetItemRect(int item, RECT* rc) const;      // whole row, client coordinates
  BOOL GetSubItemRect(int item, int sub, RECT* rc) const;

  int GetTopIndex() const { return m_nTop; }
  int GetCountPerPage() const;
  BOOL EnsureVisible(int item);
  // Scroll limits and positions: vertical in rows, horizontal in pixels.
  int GetScrollLimitV() const;
  int GetScrollLimitH() const;
  int GetScrollPosV() const { return m_nTop; }
  int GetScrollPosH() const { return m_nScrollX; }
  // dy in pixels (whole rows), dx in pixels.
  BOOL Scroll(SIZE size);
  int GetRowHeight() const { return m_nRowHeight; }

  // Paints the rows into `dc` (the list's own client coordinates).
  void PaintRows(CDC* dc);

 protected:
  virtual CHeaderCtrl* HeaderObject() const { return const_cast<CHeaderCtrl*>(&m_defaultHeader); }
  virtual void DrawItem(LPDRAWITEMSTRUCT dis);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);
  // The list's parent would see LVN_COLUMNCLICK; a derived list takes it first (the reflected notification).
  // Returns TRUE when it handled the click.
  virtual BOOL OnColumnClick(int /*col*/) { return FALSE; }
  virtual BOOL OnDividerDblClick(int /*col*/) { return FALSE; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT NotifyParent(UINT code, int item, int sub);
  void Relayout();
  RECT RowsArea() const;
  void SelectOnly(int item);
  void OnKey(UINT vk);
  void ScrollV(int code, int pos = 0);
  void ScrollH(int code, int pos = 0);
  HFONT Font() const;

  struct Item {
    std::vector<std::wstring> texts;
    LPARAM param = 0;
    bool selected = false;
    bool checked = false;
  };
  std::vector<Item> m_items;
  int m_nOwnerCount = -1;
  DWORD m_exStyle = 0;
  HFONT m_hFont = nullptr;
  int m_nRowHeight = 20;
  int m_nTop = 0;
  int m_nScrollX = 0;
  int m_nFocus = -1;
  COLORREF m_crListBk = RGB(255, 255, 255);
  CHeaderCtrl m_defaultHeader;
};
