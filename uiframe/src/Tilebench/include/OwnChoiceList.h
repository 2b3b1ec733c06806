// The full-page watch-list element: a tab per watch-list group (and the futures of the default group,
// the positions and the recently viewed contracts) over one quote grid of 27 columns, live by the
// watch-list quote subscription (list kind 256, announced by broadcast 33), sortable by a header click
// and multi-selectable. Created by class id "{CE7FDA0E-D2F7-8bf5-2513-50913BF3CCEB}". UI thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "MultipleChooseListBase.h"
#include "QuoteFieldDef.h"
#include "QuoteFlashCache.h"

class QuoteCenter;
struct StockInfo;

// Current tab and tab count of a watch-list tab strip, in the tab order: default group, futures of the
// default group, positions, further groups, recently viewed. A strip of fewer than 4 tabs maps nothing.
class FRAME_EXPORT ECChoiceTabIndex {
 public:
  int GetTab() const { return m_nTab; }
  void SetTab(int tab) { m_nTab = tab; }
  void SetTabCount(int count) {
    m_nCount = count;
    if (m_nTab > count - 1) m_nTab = count - 1;
  }
  int GetTabCount() const { return m_nCount; }
  int GetLastTab() const { return m_nCount >= 4 ? m_nCount - 1 : -1; }
  bool IsSecondTab() const { return m_nTab == 1; }
  bool IsThirdTab() const { return m_nTab == 2; }
  bool IsLastTab() const { return m_nTab == GetLastTab(); }
  bool IsLeadingTab() const { return m_nCount >= 4 && (m_nTab == 0 || m_nTab == 1); }
  bool IsGroupTab() const { return m_nCount >= 4 && m_nTab != m_nCount - 1 && m_nTab != 2; }
  int GetGroupIndex() const {
    if (m_nCount <= 3 || m_nTab == m_nCount - 1 || m_nTab == 2) return -1;
    return m_nTab <= 1 ? 0 : m_nTab - 2;
  }
  int GetGroupCode() const {
    if (m_nCount <= 3 || m_nTab == m_nCount - 1 || m_nTab == 2) return -1;
    return m_nTab == 0 ? 2 : m_nTab == 1 ? 0 : m_nTab;
  }

 private:
  int m_nTab = 0;
  int m_nCount = 0;
};

class FRAME_EXPORT ECOwnChoiceList : public CMultipleChooseListBase {
 public:
  static constexpr const wchar_t* kClassId = L"{CE7FDA0E-D2F7-8bf5-2513-50913BF3CCEB}";
  static constexpr int kListKind = 256;
  static constexpr int kMaxTabs = 200;

  ECOwnChoiceList();
  ~ECOwnChoiceList() override;

  int InitObject(const wchar_t* name, _CONTAINER_INFO* info) override;
  int ReleaseObject() override;
  int OnShow(BOOL show) override;
  int OnSize(UINT type, int width, int height) override;
  int OnPaint(CPaintDC* dc) override;
  int OnLButtonDown(POINT) override { return 1; }
  int OnLButtonUp(POINT) override { return 1; }
  int OnMouseMove(int, int, DWORD) override { return 1; }
  int OnBroadcastCommand(UINT command, LPARAM parameter) override;
  int OnTimer(DWORD id) override;
  int OnMenuCommand(DWORD command) override;
  int OnMessage1137(WPARAM wParam, LPARAM ticket, int* handled) override;
  // 1141 a dragged row, 1354 a relative sort (field id or -1, direction).
  int OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  int GetCellInfo(tagTGV_DISPINFO* cell) override;
  bool SortByColumn(int column, bool ascending) override;

  void SelectTab(int index);
  void RebuildTabs();
  void LoadRows();
  void RefreshRowCount();
  // The grid below the tab strip, or the empty-history placeholder in its place.
  void LayoutGrid(bool resetRows);
  const CRect& HistoryPlaceholder() const { return m_rcHistoryPlaceholder; }
  // A push of the subscribed snapshots: flash changes, re-sort, repaint.
  void OnQuotePush();
  // The contract of a data row (from 0, in display order); market 0 and an empty code out of range.
  MarketCode GetRowCode(int displayRow) const;
  int FindSelectedCodeRow() const;
  std::string GetCurrentGroupName() const;
  // The multi-select bar's operations for the current tab and checked rows.
  std::vector<std::wstring> BuildBatchOperations() const;
  // The display text of a data row's column (row from 0), as the cell shows it.
  CString CellText(int row, int column);

  // Column order and widths in the layout file: the user configuration root's
  // "\\trade\\config\\defaultStyle.ini" (tests set their own).
  std::wstring GetLayoutFile() const;
  void SetLayoutFile(const std::wstring& file) { m_strLayoutFile = file; }
  void LoadColumnOrder();
  void SaveColumnOrder();
  void LoadColumnWidths();
  void SaveColumnWidths();
  void RewriteStoredWidths();
  void ResetColumns();
  // The user has moved (moved) or resized columns.
  void OnColumnsChanged(bool moved);
  // Moves the contract at display position `from` before the one at `to` inside its group.
  bool MoveRow(int from, int to);

  const ECChoiceTabIndex& TabIndex() const { return m_tabIndex; }
  const std::vector<CString>& TabTitles() const { return m_vecTabTitles; }
  const std::vector<MarketCode>& Rows() const { return m_vecRows; }
  const std::vector<int>& DisplayOrder() const { return m_vecDisplayOrder; }
  const std::vector<QuoteFieldDef>& Columns() const { return m_vecColumns; }
  int GetSortColumn() const { return m_nSortColumn; }
  bool IsSortAscending() const { return m_bSortAscending; }
  int GetSelectedRow() const { return m_nSelectedRow; }

 private:
  StockInfo* StockOf(int entry) const;
  void ResortKeepingSelection();
  void Subscribe(bool on);
  int Scaled(int length) const;
  void WriteWidths(const std::map<int, int>& widths, float divisor);
  static constexpr int kMarginColumn = 12;

  ECChoiceTabIndex m_tabIndex;
  QuoteCenter* m_pQuoteCenter = nullptr;
  std::vector<MarketCode> m_vecRows;
  std::vector<int> m_vecDisplayOrder;
  QuoteFlashCache m_flashCache;
  std::vector<QuoteFieldDef> m_vecColumns;
  int m_nSelectedRow = -1;
  float m_fDpiScale = 1.0f;
  std::vector<int> m_vecRememberedRows;
  int m_nSortColumn = 0;
  bool m_bSortAscending = false;
  std::vector<CString> m_vecTabTitles;
  bool m_bSubscribed = false;
  int m_nSpecialColumnWidth = 110;
  std::vector<int> m_vecSavedOrder;
  bool m_bOrderChanged = false;
  std::map<int, int> m_mapStoredWidths, m_mapLiveWidths;
  std::wstring m_strLayoutFile;
  CRect m_rcHistoryPlaceholder;
};

FRAME_EXPORT CUnknown* CreateOwnChoiceListElement();
