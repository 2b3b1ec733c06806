// The shared helpers of the grid lists and the row sort: colours by change, sort-text comparison, cell
// fonts by field, and the stable sort over precomputed keys.
#include <gtest/gtest.h>

#include <random>

#include "ContainerListBase.h"
#include "Marketcore/GlobalConfig.h"
#include "QuoteListSort.h"

namespace {

TEST(ListHelpers, QuoteTextColourByChangeThenSecondChange) {
  using namespace GlobalConfig;
  g_ClrQuoteHighlightTextRed = RGB(250, 0, 0), g_ClrQuoteHighlightTextGreen = RGB(0, 250, 0);
  g_ClrQuoteRedPress = RGB(200, 0, 0), g_ClrQuoteGreenPress = RGB(0, 200, 0);
  g_ClrGridItemTextNormal = RGB(1, 1, 1), g_ClrGridItemTextPress = RGB(2, 2, 2);
  const struct {
    double change, second;
    bool selected;
    COLORREF want;
  } cases[] = {
      {1, -1, true, RGB(250, 0, 0)},      {-1, 1, false, RGB(0, 250, 0)},
      {1e-5, 0, false, RGB(1, 1, 1)},     // exactly the threshold counts as no change
      {0, 2, false, RGB(250, 0, 0)},      {0, 2, true, RGB(200, 0, 0)},
      {0, -2, false, RGB(0, 250, 0)},     {0, -2, true, RGB(0, 200, 0)},
      {0, 0, true, RGB(2, 2, 2)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetQuoteTextColor(c.change, c.second, c.selected), c.want) << c.change << " " << c.second;
}

TEST(ListHelpers, CompareSortTextByKind) {
  const struct {
    const wchar_t *a, *b;
    int kind;
    bool want;
  } cases[] = {
      {L"abc", L"ABD", 0, true}, {L"b", L"a", 0, false},
      {L"9", L"10", 1, true},     // numbers, not texts
      {L"x", L"y", 1, false},     // no numbers: 0 against 0
      {L"9000", L"1万", 2, true}, {L"2亿", L"3万", 2, false}, {L"1亿", L"1万亿", 2, true},
      {L"1", L"2", 7, false},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareSortText(c.a, c.b, c.kind), c.want) << c.a << " " << c.b;
}

TEST(RowSort, NumbersAsNumbersAbsentLastEitherWay) {
  const std::vector<CString> texts = {L"10", L"--", L"9", L"", L"100", L"-3"};
  for (bool ascending : {true, false}) {
    std::vector<int> rows = {0, 1, 2, 3, 4, 5};
    SortRowsByKey(rows, 1, ascending, [&](int r) { return MakeQuoteSortKey(texts[r], 1); });
    const std::vector<int> want = ascending ? std::vector<int>{5, 2, 0, 4, 1, 3} : std::vector<int>{4, 0, 2, 5, 1, 3};
    EXPECT_EQ(rows, want) << ascending;
  }
  std::vector<int> rows = {0, 1, 2};
  const std::vector<CString> units = {L"2亿", L"5000万", L"3万亿"};
  SortRowsByKey(rows, 2, true, [&](int r) { return MakeQuoteSortKey(units[r], 2); });
  EXPECT_EQ(rows, (std::vector<int>{1, 0, 2}));
}

TEST(RowSort, EqualKeysKeepTheirOrderAcrossManyPushes) {
  // Three values shared by many rows; every push changes other rows' values, the tied rows keep order.
  std::mt19937 random(7);
  std::vector<int> values(60);
  std::vector<int> rows(60);
  for (int i = 0; i < 60; ++i) rows[i] = i, values[i] = i % 3;
  for (int push = 0; push < 100; ++push) {
    for (int k = 0; k < 5; ++k) values[random() % 60] = static_cast<int>(random() % 3);
    std::vector<int> before(60);
    for (int i = 0; i < 60; ++i) before[rows[i]] = i;
    SortRowsByKey(rows, 1, push % 2 == 0, [&](int r) {
      QuoteSortKey key;
      key.absent = false, key.number = values[r];
      return key;
    });
    for (size_t i = 1; i < rows.size(); ++i)
      if (values[rows[i]] == values[rows[i - 1]]) {
        ASSERT_LT(before[rows[i - 1]], before[rows[i]]) << "push " << push;
      }
  }
}

}  // namespace
