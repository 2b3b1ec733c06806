// What the user is looking at in the quote pages: the current quote-list request, the row last selected
// in each list, sort columns and orders, the variety chosen per list, remembered codes, the navigation
// command, the watch-list tab and a temporary code list for stepping through instruments.
//
// Thread affinity: UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

enum QuoteListReqType : int32_t {
  QUOTE_LIST_MARKET = 0,
  QUOTE_LIST_PLATE = 1,
  QUOTE_LIST_MAIN = 2,
  QUOTE_LIST_NIGHT = 3,
  QUOTE_LIST_MAIN_CONTINUOUS = 4,
  QUOTE_LIST_ASIA_INDEX = 5,
  QUOTE_LIST_EUROPE_INDEX = 6,
  QUOTE_LIST_OVERSEAS_CONTINUOUS = 7,
  QUOTE_LIST_HEAT_MAP = 10,
  QUOTE_LIST_RMB_PARITY = 11,
};
enum QuoteListSortType : int32_t { QUOTE_LIST_SORT_NONE = 0 };

struct QuoteListReqItem {
  QuoteListReqType reqType = QUOTE_LIST_MAIN;
  uint8_t market = 0;
  int32_t plate = 0;
};

struct ListTypeKey {
  int32_t type = 0;
  int32_t value = 0;
  bool operator<(const ListTypeKey& o) const { return type != o.type ? type < o.type : value < o.value; }
  bool operator==(const ListTypeKey& o) const { return type == o.type && value == o.value; }
};

struct ListSortInfo {
  int32_t column = -1;
  bool flag = false;
  QuoteListSortType sortType = QUOTE_LIST_SORT_NONE;
  std::wstring name;
};

// What the request state takes from later subsystems; empty means not there yet.
struct QuoteReqInfoHooks {
  std::function<void()> cancelListRequest;  // CDlgQuoteRequest::CancelRequest
  std::function<MarketCode(const MarketCode& code, uint8_t market, bool previous)> nearStockByMarket;
  std::function<bool(const std::wstring& variety, int market)> isVarietyOfMarket;        // QuoteVariety
  std::function<bool(int market, const std::wstring& variety)> isOptionVarietyMarket;  // QuoteVariety
  // Names the watch-list group of a tab and persists the choice; false when the tab names no group.
  std::function<bool(int tab)> saveOwnChoiceTab;
};
QuoteReqInfoHooks& GetQuoteReqInfoHooks();

class QuoteReqInfo {
 public:
  static QuoteReqInfo* GetInstance();
  static void ReleaseInstance();

  QuoteListReqItem& GetCurrentReqQuoteListInfo() { return m_curReqItem; }
  void SetCurrentReqQuoteListInfo(QuoteListReqType type, uint8_t market, int plate);
  static ListTypeKey GetListType(const QuoteListReqItem& item);
  static bool IsExchangeListType(const QuoteListReqItem& item);
  static bool IsGoldSpotListType(const QuoteListReqItem& item);
  static bool IsProductListType(const QuoteListReqItem& item);
  static bool IsQQZSListType(const QuoteListReqItem& item);
  static bool IsQiQuanListType(const QuoteListReqItem& item);
  static bool IsStockListType(const QuoteListReqItem& item);

  void SetSelectedRow(const ListTypeKey& key, const MarketCode& code);
  MarketCode GetLastSelectedRow(const ListTypeKey& key);
  MarketCode GetCurQuoteDetailCode();
  static void SaveCurQuoteDetailCode(const MarketCode& code);

  void SetLastSelectedMarketCode(const MarketCode& c) { m_lastSelectedCode = c; }
  const MarketCode& GetLastSelectedMarketCode() const { return m_lastSelectedCode; }
  void SetOwnSelectedMarketCode(const MarketCode& c) { m_ownSelectedCode = c; }
  const MarketCode& GetOwnSelectedMarketCode() const { return m_ownSelectedCode; }
  void SetOptionSelectedMarketCode(const MarketCode& c) { m_optionSelectedCode = c; }
  const MarketCode& GetOptionSelectedMarketCode() const { return m_optionSelectedCode; }
  void SetLastOptionSelectedMarketCode(const MarketCode& c) { m_lastOptionSelectedCode = c; }
  const MarketCode& GetLastOptionSelectedMarketCode() const { return m_lastOptionSelectedCode; }
  void SetLastFirmTradeSelectMarketCode(const MarketCode& c) { m_lastFirmTradeCode = c; }
  const MarketCode& GetLastFirmTradeSelectMarketCode() const { return m_lastFirmTradeCode; }
  void SetLastSimulateTradeSelectMarketCode(const MarketCode& c) { m_lastSimTradeCode = c; }
  const MarketCode& GetLastSimulateTradeSelectMarketCode() const { return m_lastSimTradeCode; }

  void SaveNaviCommand(const std::wstring& text) { m_naviCommand = text; }
  std::wstring GetNaviCommand() const;
  void SaveOwnNavi(int tab) { m_ownNavi = tab; }
  int GetOwnNavi() const { return m_ownNavi; }
  void SaveOwnNaviAndUpdateCfg(int tab);

  void SaveTempCodelist(const std::list<MarketCode>& list) { m_tempCodeList = list; }
  MarketCode GetAdjacentTempCode(const MarketCode& code, int step) const;

  void SetHomeDerurirVariety(const ListTypeKey& key, const std::wstring& text) { m_homeDerurirVarieties[key] = text; }
  std::wstring GetHomeDerurirVariety(const ListTypeKey& key) const;

  void SetListSortCol(const ListTypeKey& key, QuoteListSortType sortType, int column, bool flag, const std::wstring& name);
  bool GetListSortCol(const ListTypeKey& key, ListSortInfo& out) const;
  std::map<ListTypeKey, ListSortInfo>& GetListSort() { return m_listSortCols; }
  void ClearListSortCol(const ListTypeKey& key) { m_homeDerurirVarieties.erase(key); }

  void SetSortIndex(int key, const std::vector<int>& list);
  std::vector<int> GetSortIndex(int key) const;
  void SetSortIndex(const std::wstring& name, const ListTypeKey& key, const std::vector<int>& list);
  const std::vector<int> GetSortIndex(const std::wstring& name, const ListTypeKey& key) const;

  const ListTypeKey& CurrentListKey() const { return m_curListKey; }

 private:
  QuoteReqInfo() = default;

  QuoteListReqItem m_curReqItem;
  std::list<MarketCode> m_tempCodeList;
  std::map<ListTypeKey, ListSortInfo> m_listSortCols;
  std::map<ListTypeKey, std::wstring> m_homeDerurirVarieties;
  ListTypeKey m_curListKey;
  MarketCode m_lastSelectedCode, m_ownSelectedCode, m_optionSelectedCode, m_lastOptionSelectedCode,
      m_lastFirmTradeCode, m_lastSimTradeCode;
  std::wstring m_naviCommand;
  int32_t m_ownNavi = 0;
  std::map<ListTypeKey, MarketCode> m_selectedRows;
  ListTypeKey m_sortIndexKey;
  std::wstring m_sortIndexName;
  std::vector<int> m_sortIndex;
  int32_t m_sortIndex2Key = 0;
  std::vector<int> m_sortIndex2;

  static QuoteReqInfo* m_spInstance;
};
