#include "Marketcore/QuoteReqInfo.h"

#include <algorithm>

#include "Marketcore/QuoteNeighbours.h"

QuoteReqInfo* QuoteReqInfo::m_spInstance = nullptr;

QuoteReqInfoHooks& GetQuoteReqInfoHooks() {
  static QuoteReqInfoHooks hooks;
  return hooks;
}

QuoteReqInfo* QuoteReqInfo::GetInstance() {
  if (!m_spInstance) m_spInstance = new QuoteReqInfo();
  return m_spInstance;
}

void QuoteReqInfo::ReleaseInstance() {
  delete m_spInstance;
  m_spInstance = nullptr;
}

ListTypeKey QuoteReqInfo::GetListType(const QuoteListReqItem& item) {
  ListTypeKey k;
  k.type = item.reqType;
  k.value = item.reqType == QUOTE_LIST_PLATE ? item.plate : item.reqType == QUOTE_LIST_MARKET ? item.market : 0;
  return k;
}

void QuoteReqInfo::SetCurrentReqQuoteListInfo(QuoteListReqType type, uint8_t market, int plate) {
  if (type != m_curReqItem.reqType && market != m_curReqItem.market && plate != m_curReqItem.plate)
    CallNeighbourVoid(GetQuoteReqInfoHooks().cancelListRequest, "quote-list subscriptions (CDlgQuoteRequest)");
  if (type == 0 && market == 0 && plate == 0) return;
  m_curReqItem = {type, market, plate};
  m_curListKey = GetListType(m_curReqItem);
}

namespace {
bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }
}  // namespace

bool QuoteReqInfo::IsExchangeListType(const QuoteListReqItem& i) {
  return (i.reqType == 0 && In(i.market, {119, 120, 121, 133})) || i.reqType == 11;
}
bool QuoteReqInfo::IsGoldSpotListType(const QuoteListReqItem& i) { return i.reqType == 0 && In(i.market, {118, 122, 123}); }
bool QuoteReqInfo::IsProductListType(const QuoteListReqItem& i) { return i.reqType == 0 && i.market == 159; }
bool QuoteReqInfo::IsQQZSListType(const QuoteListReqItem& i) {
  return (i.reqType == 0 && i.market == 100) || (i.reqType == 1 && i.plate == 262207) || i.reqType == 5 ||
         i.reqType == 6;
}
bool QuoteReqInfo::IsQiQuanListType(const QuoteListReqItem& i) {
  return (i.reqType == 0 && In(i.market, {151, 140, 141, 221, 226, 163, 139})) ||
         (i.reqType == 1 && In(i.plate, {80, 111}));
}
bool QuoteReqInfo::IsStockListType(const QuoteListReqItem& i) {
  return i.reqType == 1 && In(i.plate, {25, 2, 13, 38, 70, 4, 15, 540735, 557119, 573503, 589887, 114, 133});
}

void QuoteReqInfo::SetSelectedRow(const ListTypeKey& key, const MarketCode& code) {
  m_curListKey = key;
  m_selectedRows[key] = code;
}

MarketCode QuoteReqInfo::GetLastSelectedRow(const ListTypeKey& key) { return m_selectedRows[key]; }

MarketCode QuoteReqInfo::GetCurQuoteDetailCode() { return GetLastSelectedRow(m_curListKey); }

void QuoteReqInfo::SaveCurQuoteDetailCode(const MarketCode& code) {
  QuoteReqInfo* self = GetInstance();
  self->SetSelectedRow(GetListType(self->m_curReqItem), code);
}

std::wstring QuoteReqInfo::GetNaviCommand() const {
  if (m_naviCommand.empty()) return L"<params><type>2</type><market>0</market><name>主力</name></params>";
  return m_naviCommand;
}

void QuoteReqInfo::SaveOwnNaviAndUpdateCfg(int tab) {
  m_ownNavi = tab;
  CallNeighbour(GetQuoteReqInfoHooks().saveOwnChoiceTab, "watch-list groups (OwnChoiceInterface)", false, tab);
}

MarketCode QuoteReqInfo::GetAdjacentTempCode(const MarketCode& code, int step) const {
  const int n = static_cast<int>(m_tempCodeList.size());
  int i = 0;
  for (const MarketCode& c : m_tempCodeList) {
    if (c.market == code.market && c.code == code.code) {
      int at = (i + step) % n;
      if (at < 0) at += n;
      return *std::next(m_tempCodeList.begin(), at);
    }
    ++i;
  }
  return CallNeighbour(GetQuoteReqInfoHooks().nearStockByMarket, "market code lists (GetNearStockByMarket)",
                       MarketCode(), code, static_cast<uint8_t>(code.market), step < 0);
}

std::wstring QuoteReqInfo::GetHomeDerurirVariety(const ListTypeKey& key) const {
  const auto it = m_homeDerurirVarieties.find(key);
  if (it == m_homeDerurirVarieties.end() || it->second.empty()) return {};
  const int market = (key.type == 2 || key.type == 3 || key.type == 4) ? key.type : key.value;
  const QuoteReqInfoHooks& h = GetQuoteReqInfoHooks();
  if (CallNeighbour(h.isVarietyOfMarket, "variety lookups (QuoteVariety)", false, it->second, market) ||
      CallNeighbour(h.isOptionVarietyMarket, "variety lookups (QuoteVariety)", false, market, it->second))
    return it->second;
  return {};
}

void QuoteReqInfo::SetListSortCol(const ListTypeKey& key, QuoteListSortType sortType, int column, bool flag,
                                  const std::wstring& name) {
  m_listSortCols[key] = {column, flag, sortType, name};
}

bool QuoteReqInfo::GetListSortCol(const ListTypeKey& key, ListSortInfo& out) const {
  const auto it = m_listSortCols.find(key);
  if (it == m_listSortCols.end()) return false;
  out = it->second;
  return true;
}

void QuoteReqInfo::SetSortIndex(int key, const std::vector<int>& list) {
  m_sortIndex2Key = key;
  m_sortIndex2 = list;
}

std::vector<int> QuoteReqInfo::GetSortIndex(int key) const { return key == m_sortIndex2Key ? m_sortIndex2 : std::vector<int>{}; }

void QuoteReqInfo::SetSortIndex(const std::wstring& name, const ListTypeKey& key, const std::vector<int>& list) {
  m_sortIndexName = name;
  m_sortIndexKey = key;
  m_sortIndex = list;
}

const std::vector<int> QuoteReqInfo::GetSortIndex(const std::wstring& name, const ListTypeKey& key) const {
  return name == m_sortIndexName && key == m_sortIndexKey ? m_sortIndex : std::vector<int>{};
}
