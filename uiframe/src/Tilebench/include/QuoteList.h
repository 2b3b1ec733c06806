// The main quote list element: the contracts of a market or plate in a grid, one column set per kind of
// list, sortable by any column, with the changed values flashing. Created by class id
// "{B3C03669-0BC5-1e10-CEF4-2D24793846AC}". UI thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Marketcore/QuoteReqInfo.h"
#include "MultipleChooseListBase.h"
#include "QuoteFieldDef.h"
#include "QuoteFlashCache.h"
#include "QuoteListSort.h"

class QuoteCenter;
struct StockInfo;
struct MarketCode;

// The column set of a list source (code: the market for type 0, the plate id for type 1).
FRAME_EXPORT int GetColumnSetKey(int type, int code);

class FRAME_EXPORT ECQuoteList : public CMultipleChooseListBase, public ECQuoteListSort {
 public:
  static constexpr const wchar_t* kClassId = L"{B3C03669-0BC5-1e10-CEF4-2D24793846AC}";

  ECQuoteList();
  ~ECQuoteList() override;

  int InitObject(const wchar_t* name, _CONTAINER_INFO* info) override;
  int OnSize(UINT type, int width, int height) override;
  int OnPaint(CPaintDC* dc) override;
  // The mouse passes on to the grid below: only the chart panel's splitter band would take it, and that
  // panel comes with the chart elements.
  int OnLButtonDown(POINT) override { return 1; }
  int OnLButtonUp(POINT) override { return 1; }
  int OnMouseMove(int, int, DWORD) override { return 1; }
  int OnTimer(DWORD id) override;
  int OnBroadcastCommand(UINT command, LPARAM parameter) override;
  int ReleaseObject() override;
  int GetCellInfo(tagTGV_DISPINFO* cell) override;
  int OnMessage1137(WPARAM wParam, LPARAM ticket, int* handled) override;
  // Control message 78: the variety bar's pick; 0 for a null record.
  int OnControlMessage(DWORD sender, UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnSetParamCommand(_ELEMENT_EVENT_INFO& event) override;
  int OnStyleBackCommand(_ELEMENT_EVENT_INFO& event) override;
  int OnStyleLeaveCommand(_ELEMENT_EVENT_INFO& event) override;
  int OnNextCode(_ELEMENT_EVENT_INFO& event);
  int OnChangeNavigate(_ELEMENT_EVENT_INFO& event);
  int OnMultiSpeciesSwitch(_ELEMENT_EVENT_INFO& event);
  // The quote variety's current message name becomes the home variety key of the plate's list type.
  void SyncHomeVariety();
  // The current sort over the plate's varieties (main-contract keys filter the rows); with `scroll` the
  // first row is selected and announced.
  void ApplyVarietySort(bool scroll);
  void ApplyOptionVarietySort(bool scroll);
  // The variety bar picked a variety: its order (or the option variety's rows) with the first row selected.
  void OnVarietyPicked();
  // The row "查看更多风险品种>": the plate's hidden contracts alone, the first one opened.
  int OpenHiddenRiskRows();
  // One grid notification: 1 handled, 0 not, E_FAIL without the environment or the record.
  int HandleGridNotify(tagNM_TGRIDVIEW& notify);
  // A click statistic (event 203) under its key.
  void RecordClickStatistic(const wchar_t* key);
  // The page of the contract of a row parameter text.
  void OpenContract(const MarketCode& contract, const CString& params);
  // The row menu at a screen point; false without the pop-up menu window.
  bool ShowRowMenu(int x, int y);
  // The row menu's answer: the chosen caption (a sub-menu row: parent caption, comma, caption).
  void OnListMenuSelect(const CString& text);
  // The selected contract's quote page; false for a contract without a quote record.
  bool ViewSelectedQuote();

  bool SortByColumn(int column, bool ascending) override;
  bool OnHeaderClick(int column, bool ascending) override;
  // The default sort of the current plate (its stored key forgotten elsewhere).
  void ResetSortToDefault();
  // The sort in force: the stored key of the plate's kind, else the default.
  void GetSortState(int* column, bool* ascending);
  bool IsStockOrExchangeList();
  void RefreshRows() override;
  void ResetSort() override;

  void ChangeListSource(int type, int value);
  // "params/type" and "params/market" of an event's parameter XML become the list's source.
  void ApplyListParams(_ELEMENT_EVENT_INFO& event);
  int OnChangeMarketOrPlate(_ELEMENT_EVENT_INFO& event);
  void SelectColumnSet(int key);
  // The list data of the current source has arrived (arrived 1: a new list, flashes start afresh) or
  // changed (0: a push): rows, flash caches, order. Nothing while the list is hidden.
  void OnQuoteListData(int packetType, int arrived);
  void OnQuoteListRound(int packetType, int arrived);
  void RefreshFlashCache(bool clear);
  // Selects the row of the list type's last selected contract (row 1 when there is none yet); `notify`
  // lets the grid announce it as a user selection.
  void SelectLastSelectedRow(bool scroll, bool notify);
  void RebuildHeader();
  bool IsDerurirColumnSet() const;

  // The list as CSV at `path`: code page 936, quoted fields, CRLF lines, written through a temporary file
  // renamed into place; false (and no file) when it cannot be written.
  bool WriteCsvFile(const std::wstring& path);
  // The menu's export: asks for the file, then WriteCsvFile.
  void ExportListData();

  // Column order and widths per list kind, kept in memory once applied and stored in the layout file.
  void ApplyColumnOrder();
  void ApplyColumnWidths();
  void SaveColumnOrder();
  void SaveColumnWidths();
  void ResetColumns();
  // The grid font size or the display scale changed: every held width is carried over to the new scale.
  void RescaleColumnWidths();
  // The user has moved (moved) or resized columns; runs once the drag is released.
  void OnColumnLayoutChanged(bool moved);
  // The layout file: the user configuration root's "\trade\config\defaultStyle.ini" (tests set their own).
  std::wstring GetLayoutFile() const;
  void SetLayoutFile(const std::wstring& file) { m_strLayoutFile = file; }

  int GetColumnSetKeyInUse() const { return m_nColumnSetKey; }
  const std::vector<QuoteFieldDef>& Columns() const { return m_vecColumns; }
  const std::vector<int>& RowIndex() const { return m_vecRowIndex; }
  QuoteListReqItem& ReqItem() { return *m_pReqItem; }
  QuoteListReqItem* GetCurrentListItem() override { return m_pReqItem; }
  // The display text of a data row's column (row counted from 0), as the cell shows it.
  CString CellText(int row, int column);

 private:
  void AddColumnSet(int key, std::initializer_list<int> ids);
  float ComputeDisplayScale() const;
  std::vector<MarketCode>& Contracts();
  StockInfo* StockOfRow(int entry);
  StockInfo* StockOfRow(const std::vector<MarketCode>& contracts, int entry);
  int FlashSlotOfField(int field) const;
  // The text of a data row's cell of `field` for its record.
  static CString TextOf(StockInfo* s, int row, int field);
  void ArmFlashTimer();

  std::vector<int> m_vecRowIndex;
  // The records of the contracts as the last data round found them, used while the quote center has
  // freed none since (m_nRecordGeneration) and the contract at a position is still the record's.
  std::vector<StockInfo*> m_vecRecords;
  uint64_t m_nRecordGeneration = 0;
  std::vector<uint32_t> m_vecRecordRound;  // per position, the round that last looked its record up
  uint32_t m_nRound = 0;
  // The contracts of the data round running, null outside one.
  std::vector<MarketCode>* m_pRoundContracts = nullptr;
  // Per contract position, the sort key of the last sort by a field whose text follows from one number.
  struct SortKeyMemo {
    int field = -1, kind = 0;
    double value = 0;
    QuoteSortKey key;
  };
  std::vector<SortKeyMemo> m_vecSortMemo;
  std::vector<QuoteFieldDef> m_vecColumns;
  std::map<int, std::vector<QuoteFieldDef>> m_mapColumnSets;
  int m_nColumnSetKey = 0;
  std::map<ListTypeKey, QuoteFlashCache> m_mapFlashCache;
  std::map<int, int> m_mapIniColWidth, m_mapColWidth;
  std::map<int, std::map<int, int>> m_mapKindColWidth;
  std::map<int, std::vector<int>> m_mapKindColOrder;
  bool m_bLayoutChanged = false;
  std::wstring m_strLayoutFile;
  std::shared_ptr<int> m_pMenuAlive = std::make_shared<int>(0);  // watched by the menu's answer
  QuoteCenter* m_pQuoteCenter = nullptr;
  QuoteReqInfo* m_pQuoteReqInfo = nullptr;
  QuoteListReqItem* m_pReqItem = nullptr;
  bool m_bChangePending = false;
  bool m_bFullFunctionStyle = false;
  uint32_t m_dwNextCodeTick = 0;  // GetTickCount() at the last "NextCode"
  int m_nRequestCallbackId = 0;  // the quote-request window's callback of this list, 0 none
  float m_fDisplayScale = 1.0f;
  int m_nChartPanelWidth = 480;  // the embedded chart beside the grid, when that chart exists
};

// A stored column order fitted to the grid's current one: the three fixed columns stay first, the stored
// order of the others follows. For kind 0 an order of the older 23-column futures set is migrated to the
// 27-column one when `layoutChanged` (which a differing order sets).
FRAME_EXPORT std::vector<int> FitStoredColumnOrder(std::vector<int> stored, const std::vector<int>& current, bool kind0,
                                                   bool* layoutChanged);

// The class-id factory's creator.
FRAME_EXPORT CUnknown* CreateQuoteListElement();
