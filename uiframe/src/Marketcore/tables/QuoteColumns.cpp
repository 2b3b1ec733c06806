#include "Marketcore/QuoteColumns.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace QuoteColumns {

namespace {

struct Source {
  const char16_t* caption;
  int32_t width;
};

// Row number = column id.
constexpr Source kSource[kColumnCount] = {
    {u"序号", 51},      {u"名称", 136},     {u"代码", 108},     {u"最新", 85},         {u"涨跌", 70},
    {u"5日涨幅", 100},  {u"20日涨幅", 100}, {u"今年涨幅", 100}, {u"涨跌幅", 100},      {u"买价", 83},
    {u"卖价", 83},      {u"买量", 68},      {u"卖量", 68},      {u"成交量", 85},       {u"现量", 88},
    {u"持仓量", 85},    {u"日增仓", 78},    {u"昨结", 78},      {u"成交额", 88},       {u"开盘", 78},
    {u"最高", 78},      {u"最低", 78},      {u"结算", 78},      {u"涨幅%", 68},        {u"总量", 68},
    {u"隐含波动%", 83}, {u"折溢价率%", 78}, {u"涨速", 78},      {u"内在价值", 83},     {u"理论价格", 83},
    {u"时间价值", 83},  {u"杠杆比率", 83},  {u"实际杠杆", 83},  {u"Delta", 83},        {u"Gamma", 83},
    {u"Vega", 83},      {u"Theta", 83},     {u"Rho", 83},       {u"昨结算", 78},       {u"标的名称", 130},
    {u"行权价", 83},    {u"到期日", 90},    {u"买入价", 78},    {u"卖出价", 78},       {u"反向汇率", 78},
    {u"昨收", 78},      {u"振幅", 78},      {u"名称", 170},     {u"代码", 130},        {u"名称", 136},
    {u"仓差", 120},     {u"涨停", 120},     {u"跌停", 120},     {u"外盘", 80},         {u"内盘", 80},
    {u"均价", 70},      {u"量比", 70},      {u"沉淀资金", 85},  {u"资金流向", 95},     {u"保证金/手", 110},
    {u"投机度", 70},    {u"换手", 70},      {u"市盈率(静)", 100}, {u"市盈率(动)", 100}, {u"市盈率(动)", 100},
    {u"市盈率(TTM)", 110}, {u"所属行业", 90}, {u"委比", 70},      {u"委差", 70},         {u"内外比", 70},
    {u"买一量", 68},    {u"卖一量", 68},    {u"市净率", 70},    {u"总股本", 70},       {u"总市值", 70},
    {u"流通股本", 70},  {u"流通市值", 70},  {u"3日涨幅", 70},   {u"6日涨幅", 70},      {u"3日换手", 70},
    {u"6日换手", 70},   {u"连涨天数", 70},  {u"本月涨幅", 70},  {u"今年涨幅", 70},     {u"近一月涨幅", 90},
    {u"近一年涨幅", 90}, {u"总手", 88},     {u"现手", 88},      {u"金额", 88},         {u"溢价", 78},
    {u"溢价率", 78},    {u"份额", 88},      {u"实时净值", 78},  {u"净资产", 78},       {u"收益", 78},
    {u"ROE", 78},       {u"盘后量", 88},    {u"盘后额", 88},    {u"代码", 150},
};

constexpr int kLeftRows[] = {1, 2, 47, 48, 49, 98};
constexpr int kTextRows[] = {0, 1, 2, 39, 47, 48, 49, 66, 98};
constexpr int kLargeRows[] = {13, 15, 18, 24, 57, 58, 59, 60, 68, 73, 74, 75, 76, 86, 88, 91, 96, 97};

template <size_t N>
constexpr bool In(const int (&rows)[N], int row) {
  return std::find(std::begin(rows), std::end(rows), row) != std::end(rows);
}

constexpr size_t Length(const char16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

constexpr bool CaptionsFit() {
  for (const Source& s : kSource)
    if (Length(s.caption) >= 24) return false;
  return true;
}
static_assert(CaptionsFit(), "a caption with its terminator must fit 24 units");

std::array<QUOTE_LIST_INFO, kColumnCount> Build() {
  std::array<QUOTE_LIST_INFO, kColumnCount> rows{};
  for (int i = 0; i < kColumnCount; ++i) {
    QUOTE_LIST_INFO& row = rows[i];
    row.id = static_cast<StockItemType>(i);
    std::copy_n(kSource[i].caption, Length(kSource[i].caption), row.szColName);
    row.nWidth = kSource[i].width;
    row.nFormat = i == 0 ? 1 : In(kLeftRows, i) ? 0 : 2;
    row.eSortType = In(kTextRows, i)    ? SORT_TYPE_TEXT
                    : In(kLargeRows, i) ? SORT_TYPE_UNIT_NUMBER
                                        : SORT_TYPE_NUMBER;
  }
  return rows;
}

const std::array<QUOTE_LIST_INFO, kColumnCount> g_table = Build();

}  // namespace

QUOTE_LIST_INFO GetQuoteListInfo(StockItemType id) {
  if (id < 0 || id >= kColumnCount) {
    QUOTE_LIST_INFO empty;
    empty.id = id;
    return empty;
  }
  return g_table[id];
}

TRADE_LIST_COL_ITEM ToColItem(const QUOTE_LIST_INFO& row) {
  TRADE_LIST_COL_ITEM item;
  std::memcpy(item.szColName, row.szColName, sizeof(item.szColName));
  item.nWidth = row.nWidth;
  item.nFormat = row.nFormat;
  item.eSortType = row.eSortType;
  return item;
}

const QUOTE_LIST_INFO* Table() { return g_table.data(); }

}  // namespace QuoteColumns
