// Sorting of a quote list's rows: one key per row is computed first into a local vector, then the row
// order is stably sorted by it, so rows with equal keys keep their order and the quote records are never
// written. Numbers compare as numbers; an absent value ("--" or empty) sorts last in either direction.
// UI thread only.
#pragma once

#include <functional>
#include <vector>

#include "ModuleProtocol.h"
#include "mfc/cstring.h"

struct QuoteSortKey {
  bool absent = true;
  double number = 0;
  CString text;
};

// The key of a cell text: kind 0 compares the text, 1 a number, 2 a number with a 万/亿/万亿 unit.
FRAME_EXPORT QuoteSortKey MakeQuoteSortKey(const CString& text, int kind);

// Stably reorders `rows` by the key each gets from `keyOf` (called once per row).
FRAME_EXPORT void SortRowsByKey(std::vector<int>& rows, int kind, bool ascending,
                                const std::function<QuoteSortKey(int row)>& keyOf);

class FRAME_EXPORT ECQuoteListSort {
 public:
  ECQuoteListSort(std::vector<int>* rows, int) : m_pRows(rows) {}
  virtual ~ECQuoteListSort() = default;

  virtual bool SortByColumn(int column, bool ascending) = 0;
  virtual void RefreshRows() = 0;
  virtual void ResetSort() {
    m_nSortColumn = -1;
    m_bAscending = false;
  }
  int GetSortColumn() const { return m_nSortColumn; }
  bool IsAscending() const { return m_bAscending; }

 protected:
  std::vector<int>* m_pRows;
  int m_nSortColumn = -1;
  bool m_bAscending = false;
};
