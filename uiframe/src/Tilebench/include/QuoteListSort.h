// Sorting of a quote list's rows: one key per row is computed first into a local vector, then the row
// order is stably sorted by it, so rows with equal keys keep their order and the quote records are never
// written. Numbers compare as numbers; an absent value ("--" or empty) sorts last in either direction.
// UI thread only.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <string>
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

// The six home variety keys that name main-contract plates ("f_zhuli", "f_cizhuli", "f_zhulian", "f_yepan",
// "f_zhishu", "f_lianxu"), without regard to case.
FRAME_EXPORT bool IsMainContractPlateKey(const std::wstring& key);

// Places `rows` (indices into `contracts`) by the user's variety order of the variety plates; rows without a
// place keep their order after the placed ones, a later row at a taken place replaces the earlier one. False
// (rows unchanged) when a row lies outside the list.
FRAME_EXPORT bool SortRowsByUserVarietyOrder(std::vector<int>& rows, const std::vector<MarketCode>& contracts);

// What the sort asks of pieces built elsewhere: the trade side's continuous-contract tests and main-contract
// conversion, and the risk-warning configuration. An empty hook answers "no" (logged once as missing).
struct QuoteListSortNeighbours {
  std::function<bool(const MarketCode&)> isMainContinuous, isSubMainContinuous, isMainOrSubMainContinuous;
  std::function<bool(const MarketCode&, MarketCode&)> convertMainContinuousToMainContract;
  // RiskWarning::RiskWarningData::IsCode2Hide / IsCode2Bottom (code, the plate is of type 4).
  std::function<bool(const MarketCode&, bool)> isCode2Hide, isCode2Bottom;
};
FRAME_EXPORT QuoteListSortNeighbours& GetQuoteListSortNeighbours();

struct QuoteListSortKey {
  int32_t field = 0;
  bool ascending = false;
};

class FRAME_EXPORT ECQuoteListSort {
 public:
  ECQuoteListSort(std::vector<int>* rows, int useOwnVarietyKey) : m_bUseOwnVarietyKey(useOwnVarietyKey != 0), m_pRows(rows) {}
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

  // Variety grouping and filters, and the risk lists.
  void SetVarietyText(const std::wstring& text) { m_strVarietyText = text; }
  virtual std::wstring GetHomeVarietyKey();
  virtual void SaveTempCodeList(const std::list<MarketCode>& contracts);
  // Rows 0 .. n-1 over the current item's contracts.
  void ResetRows();
  // A column sort (negative: nothing) followed by FinishSort.
  void SetSort(int column, bool ascending);
  // Main-contract plates: the plate filter, then the column (or the default descending name order).
  bool ApplySort(int column, bool ascending);
  // One variety (key text) or every variety in its order, then the column.
  bool ApplySortByName(const QuoteListReqItem& item, const std::wstring& key, int column, bool ascending);
  // Option varieties: the rows of one variety id, then the column.
  bool ApplySortByVarietyId(const QuoteListReqItem& item, const std::wstring& id, int column, bool ascending);
  // Risk lists of the variety plates, then the displayed contracts handed on and the rows redrawn.
  void FinishSort();
  bool SortRowsByVariety(std::vector<int>& rows, const QuoteListReqItem& item);
  bool SortRowsByVarietyText(std::vector<int>& rows, const QuoteListReqItem& item, const std::wstring& key);
  bool FilterRowsByVarietyId(std::vector<int>& rows, const QuoteListReqItem& item, const std::wstring& id);
  bool FilterRowsByPlateKey(std::vector<int>& rows, const QuoteListReqItem& item);
  // Contracts were left out of the rows by the risk configuration: the list offers the row that shows them.
  bool HasHiddenRiskRows() const { return m_bHiddenRiskRows; }

 protected:
  // The variety rules of SortRowsByVariety and SortRowsByVarietyText; `key` null keeps every row.
  bool PlaceRowsByVariety(std::vector<int>& rows, const QuoteListReqItem& item, const std::wstring* key);
  bool m_bUseOwnVarietyKey = false;
  std::wstring m_strVarietyText;
  bool m_bHiddenRiskRows = false;
  std::vector<int>* m_pRows;
  int m_nSortColumn = -1;
  bool m_bAscending = false;
  std::map<int, QuoteListSortKey> m_mapSortKeys;

 private:
  std::list<MarketCode> m_listHanded;  // the contracts FinishSort last handed on, in row order
};
