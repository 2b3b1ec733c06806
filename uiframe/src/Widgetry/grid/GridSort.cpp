// Header-click sorting: the stable stored-mode sort, the owner's virtual sort, the compare functions.
#include <algorithm>
#include <cwctype>
#include <limits>
#include <numeric>

#include "GridCtrl.h"

namespace {

// Reads a decimal integer as the grid's numeric sort does: leading white space, an optional sign,
// digits; the rest is ignored. Values beyond the range saturate instead of overflowing.
long long ReadInteger(const CString& text) {
  const wchar_t* p = text.GetString();
  while (*p && std::iswspace(*p)) ++p;
  bool negative = false;
  if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
  constexpr long long kMax = std::numeric_limits<long long>::max();
  long long v = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    const int d = *p - L'0';
    if (v > (kMax - d) / 10) {
      v = kMax;
      while (*p >= L'0' && *p <= L'9') ++p;
      break;
    }
    v = v * 10 + d;
  }
  return negative ? -v : v;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Sorting

void CTGridCtrl::SetSortColumn(int col) {
  if (m_nSortColumn >= 0 && IsCellVisible(0, m_nSortColumn)) InvalidateCellRect(0, m_nSortColumn);
  m_nSortColumn = col;
  if (col >= 0 && IsCellVisible(0, col)) InvalidateCellRect(0, col);
}

void CTGridCtrl::OnFixedRowClick(CTCellID& cell) {
  if (m_bColDragging || cell.col == m_nSortCancelCol || !IsValid(cell)) return;
  if (m_bHeaderSort) {
    int col = cell.col;
    bool ascending;
    if (col != m_nSortColumn) {
      ascending = false;
    } else if (!m_bAscending) {
      ascending = true;
    } else {
      col = -1;
      ascending = false;
    }
    SortItems(col, ascending, 0);
    InvalidateAll();
  }
  m_nMouseMode = cell.col < m_nFixedCols ? 1 : 2;
}

void CTGridCtrl::OnFixedColumnClick(CTCellID& cell) {
  if (!IsValid(cell)) return;
  if (cell.row < m_nFixedRows) {
    m_nMouseMode = 1;
    return;
  }
  m_nMouseMode = 3;
  SelectRows(cell, 1, 1, 1);
}

BOOL CTGridCtrl::SortItems(int col, BOOL bAscending, LPARAM data) {
  SetSortColumn(col);
  m_bAscending = bAscending != 0;
  return SortItems(pfnCellTextCompare, col, bAscending, data, m_nFixedRows, -1);
}

BOOL CTGridCtrl::SortItems(PFNLVCOMPARE fn, int col, BOOL bAscending, LPARAM data, int low, int high) {
  if (col >= m_nCols) return FALSE;
  if (high == -1) high = GetRowCount() - 1;
  if (high < low) return FALSE;
  if (m_bVirtualMode) {
    if (!m_pfnVirtualCompare) return FALSE;
    m_nSortColInOrder = col >= 0 ? m_arColOrder[col] : -1;
    m_This = this;
    m_bAscending = bAscending != 0;
    m_pfnVirtualCompare(m_lParam);
    m_This = nullptr;
    return TRUE;
  }
  // A cancelled sort (no column) keeps the rows as they are.
  if (col < 0 || !fn || low < 0) return TRUE;
  const int logical = m_arColOrder[col];
  const int n = high - low + 1;
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), low);
  auto cellOf = [&](int row) { return reinterpret_cast<LPARAM>(m_rows[row]->cells[logical]); };
  // Stable: rows that compare equal keep their order, so a repeated sort on live data never shuffles them.
  if (fn == pfnCellTextCompare) {
    // The header-click comparison, on the texts read once instead of copied at every comparison.
    std::vector<CString> keys(n);
    std::vector<char> present(n);
    for (int i = 0; i < n; ++i) {
      CTGridCellBase* cell = m_rows[low + i]->cells[logical];
      present[i] = cell != nullptr;
      if (cell) keys[i] = cell->GetText();
    }
    auto cmp = [&](int a, int b) {
      const int x = a - low, y = b - low;
      return present[x] && present[y] ? keys[x].Compare(keys[y]) : 0;
    };
    if (bAscending) std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cmp(a, b) < 0; });
    else std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cmp(a, b) > 0; });
  } else if (bAscending) {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return fn(cellOf(a), cellOf(b), data) < 0; });
  } else {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return fn(cellOf(a), cellOf(b), data) > 0; });
  }
  std::vector<std::unique_ptr<Row>> rows(n);
  std::vector<UINT> heights(n);
  for (int i = 0; i < n; ++i) {
    rows[i] = std::move(m_rows[order[i]]);
    heights[i] = m_arRowHeights[order[i]];
  }
  for (int i = 0; i < n; ++i) {
    m_rows[low + i] = std::move(rows[i]);
    m_arRowHeights[low + i] = heights[i];
  }
  DropHeights();
  return TRUE;
}

int CTGridCtrl::pfnCellTextCompare(LPARAM c1, LPARAM c2, LPARAM) {
  auto* a = reinterpret_cast<CTGridCellBase*>(c1);
  auto* b = reinterpret_cast<CTGridCellBase*>(c2);
  if (!a || !b) return 0;
  return a->GetText().Compare(b->GetText());
}

int CTGridCtrl::pfnCellNumericCompare(LPARAM c1, LPARAM c2, LPARAM) {
  auto* a = reinterpret_cast<CTGridCellBase*>(c1);
  auto* b = reinterpret_cast<CTGridCellBase*>(c2);
  if (!a || !b) return 0;
  const long long x = ReadInteger(a->GetText()), y = ReadInteger(b->GetText());
  return x < y ? -1 : x > y ? 1 : 0;
}

void CTGridCtrl::SetRelativeSortColumn(int logicalCol) {
  const auto it = std::find(m_arColOrder.begin(), m_arColOrder.end(), logicalCol);
  SetSortColumn(it == m_arColOrder.end() ? -1 : static_cast<int>(it - m_arColOrder.begin()));
}

int CTGridCtrl::GetRelativeSortColumn() const {
  return m_nSortColumn >= 0 && m_nSortColumn < static_cast<int>(m_arColOrder.size()) ? m_arColOrder[m_nSortColumn] : -1;
}
