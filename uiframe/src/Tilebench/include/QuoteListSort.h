// Sorting of a quote list's rows: one key per row is computed first into a local vector, then the row
// order is stably sorted by it, so rows with equal keys keep their order and the quote records are never
// written. Numbers compare as numbers; an absent value ("--" or empty) sorts last in either direction.
// UI thread only.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "Marketcore/QuoteReqInfo.h"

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

// The kind under which a plate's sort (and its column layout) is kept; code: the market for type 0, the
// plate id for type 1.
FRAME_EXPORT int GetPlateSortKeyKind(int type, int code);

struct QuoteListSortKey {
  int32_t field = 0;
  bool ascending = false;
};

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

  virtual QuoteListReqItem* GetCurrentListItem() { return &QuoteReqInfo::GetInstance()->GetCurrentReqQuoteListInfo(); }
  void StoreSortKey(const QuoteListReqItem& item, int field, bool ascending);
  bool HasSortKey(const QuoteListReqItem& item, QuoteListSortKey* out) const;
  bool IsSortKeyStored(const QuoteListReqItem& item) const { return HasSortKey(item, nullptr); }
  void EraseSortKey(const QuoteListReqItem& item);
  // The default sort column of the current item: -1 none, 8, 0, 12 or 6 by the kind of list.
  int GetPlateSortField();
  bool IsVarietyPlateType();
  bool IsVarietyDataPlate();
  static int KindOf(const QuoteListReqItem& item);

 protected:
  std::vector<int>* m_pRows;
  int m_nSortColumn = -1;
  bool m_bAscending = false;
  std::map<int, QuoteListSortKey> m_mapSortKeys;
};
