#include "QuoteListSort.h"

#include <algorithm>
#include <cwchar>

#include "ContainerListBase.h"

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
  struct Item {
    QuoteSortKey key;
    int row;
  };
  std::vector<Item> items;
  items.reserve(rows.size());
  for (int r : rows) items.push_back({keyOf(r), r});
  std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.key.absent != b.key.absent) return b.key.absent;  // present first
    if (a.key.absent) return false;
    if (kind == 0) {
      const int c = a.key.text.CollateNoCase(b.key.text);
      return ascending ? c < 0 : c > 0;
    }
    return ascending ? a.key.number < b.key.number : a.key.number > b.key.number;
  });
  for (size_t i = 0; i < items.size(); ++i) rows[i] = items[i].row;
}
