#include "QuoteListSort.h"

#include <algorithm>
#include <cwchar>

#include "ContainerListBase.h"
#include "Marketcore/refdata/QuoteVariety.h"

QuoteSortKey MakeQuoteSortKey(const CString& text, int kind) {
  QuoteSortKey key;
  CString t = text;
  t.Trim();
  if (t.IsEmpty() || t == L"--") return key;
  if (kind == 0) {
    key.absent = false;
    key.text = t;
    return key;
  }
  const wchar_t* s = t;
  wchar_t* end = nullptr;
  std::wcstod(s, &end);
  if (end == s) return key;  // not a number: counts as absent
  key.absent = false;
  key.number = kind == 2 ? ParseUnitNumber(t) : std::wcstod(s, nullptr);
  return key;
}

void SortRowsByKey(std::vector<int>& rows, int kind, bool ascending,
                   const std::function<QuoteSortKey(int row)>& keyOf) {
  // Small items sorted, texts kept aside: moving a text on every swap would cost more than the compare.
  struct Item {
    bool absent;
    double number;
    int row;
    int text;
  };
  std::vector<Item> items;
  std::vector<CString> texts;
  items.reserve(rows.size());
  if (kind == 0) texts.reserve(rows.size());
  for (int r : rows) {
    QuoteSortKey key = keyOf(r);
    int text = -1;
    if (kind == 0) {
      text = static_cast<int>(texts.size());
      texts.push_back(std::move(key.text));
    }
    items.push_back({key.absent, key.number, r, text});
  }
  std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.absent != b.absent) return b.absent;  // present first
    if (a.absent) return false;
    if (kind == 0) {
      const int c = texts[a.text].CollateNoCase(texts[b.text]);
      return ascending ? c < 0 : c > 0;
    }
    return ascending ? a.number < b.number : a.number > b.number;
  });
  for (size_t i = 0; i < items.size(); ++i) rows[i] = items[i].row;
}

namespace {
bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }
}  // namespace

int GetPlateSortKeyKind(int type, int code) {
  if (type >= 2 && type <= 4) return 0;
  if (type == 0) {
    if (In(code, {101, 102, 103, 104, 108, 109, 110, 111, 112, 130, 131, 132, 134})) return 1;
    if (In(code, {118, 122, 123})) return 2;
    if (In(code, {119, 120, 121, 133})) return 3;
    if (In(code, {139, 140, 141, 151, 163, 221, 226})) return 4;
    if (code == 100) return 5;
    return 0;
  }
  if (type == 1) {
    if (code == 80) return 4;
    if (code == 262207) return 5;
    if (In(code, {2, 13, 70, 114, 133})) return 6;
    if (In(code, {4, 15, 540735, 557119, 573503, 589887})) return 8;
    return 0;
  }
  if (type == 5 || type == 6) return 5;
  if (type == 7) return 1;
  if (type == 11) return 3;
  return 0;
}

int ECQuoteListSort::KindOf(const QuoteListReqItem& item) {
  const int type = item.reqType;
  return GetPlateSortKeyKind(type, type == 1 ? item.plate : type == 0 ? item.market : 0);
}

void ECQuoteListSort::StoreSortKey(const QuoteListReqItem& item, int field, bool ascending) {
  m_mapSortKeys[KindOf(item)] = {field, ascending};
}

bool ECQuoteListSort::HasSortKey(const QuoteListReqItem& item, QuoteListSortKey* out) const {
  const auto it = m_mapSortKeys.find(KindOf(item));
  if (it == m_mapSortKeys.end()) return false;
  if (out) *out = it->second;
  return true;
}

void ECQuoteListSort::EraseSortKey(const QuoteListReqItem& item) { m_mapSortKeys.erase(KindOf(item)); }

bool ECQuoteListSort::IsVarietyPlateType() {
  const int type = GetCurrentListItem()->reqType;
  return type >= 2 && type <= 4;
}

bool ECQuoteListSort::IsVarietyDataPlate() {
  const QuoteListReqItem& item = *GetCurrentListItem();
  const int type = item.reqType;
  return QuoteVariety::GetInstance().IsQuoteVarietyData(type >= 2 && type <= 4 ? type : item.market);
}

int ECQuoteListSort::GetPlateSortField() {
  const QuoteListReqItem& item = *GetCurrentListItem();
  if (IsVarietyDataPlate()) return -1;
  if (QuoteReqInfo::IsProductListType(item)) return 8;
  if (QuoteReqInfo::IsExchangeListType(item) || QuoteReqInfo::IsStockListType(item)) return 0;
  if (QuoteReqInfo::IsQiQuanListType(item)) return 12;
  return 6;
}
