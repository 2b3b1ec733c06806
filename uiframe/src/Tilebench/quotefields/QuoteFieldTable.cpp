// The 99 column definitions, row number = field id.

#include "QuoteFieldDef.h"

namespace {

constexpr int L = 0, C = 1, R = 2;

struct Source {
  int32_t id;
  const char16_t* title;
  int32_t width, alignment, kind;
};

constexpr Source kRows[QuoteFieldDefMap::kFieldCount] = {
    {0, u"序号", 51, C, 0},          {1, u"名称", 136, L, 0},        {2, u"代码", 116, L, 0},
    {3, u"最新", 85, R, 1},          {4, u"涨跌", 70, R, 1},         {5, u"5日涨幅", 100, R, 1},
    {6, u"20日涨幅", 100, R, 1},     {7, u"今年涨幅", 100, R, 1},    {8, u"涨跌幅", 100, R, 1},
    {9, u"买价", 83, R, 1},          {10, u"卖价", 83, R, 1},        {11, u"买量", 68, R, 1},
    {12, u"卖量", 68, R, 1},         {13, u"成交量", 85, R, 2},      {14, u"现量", 88, R, 1},
    {15, u"持仓量", 85, R, 2},       {16, u"日增仓", 78, R, 1},      {17, u"昨结", 78, R, 1},
    {18, u"成交额", 88, R, 2},       {19, u"开盘", 78, R, 1},        {20, u"最高", 78, R, 1},
    {21, u"最低", 78, R, 1},         {22, u"结算", 78, R, 1},        {23, u"涨幅%", 68, R, 1},
    {24, u"总量", 68, R, 2},         {25, u"隐含波动%", 83, R, 1},   {26, u"折溢价率%", 78, R, 1},
    {27, u"涨速", 78, R, 1},         {28, u"内在价值", 83, R, 1},    {29, u"理论价格", 83, R, 1},
    {30, u"时间价值", 83, R, 1},     {31, u"杠杆比率", 83, R, 1},    {32, u"实际杠杆", 83, R, 1},
    {33, u"Delta", 83, R, 1},        {34, u"Gamma", 83, R, 1},       {35, u"Vega", 83, R, 1},
    {36, u"Theta", 83, R, 1},        {37, u"Rho", 83, R, 1},         {38, u"昨结算", 78, R, 1},
    {39, u"标的名称", 130, R, 0},    {40, u"行权价", 83, R, 1},      {41, u"到期日", 90, R, 1},
    {42, u"买入价", 78, R, 1},       {43, u"卖出价", 78, R, 1},      {44, u"反向汇率", 78, R, 1},
    {45, u"昨收", 78, R, 1},         {46, u"振幅", 78, R, 1},        {47, u"名称", 170, L, 0},
    {48, u"代码", 120, L, 0},        {49, u"名称", 136, L, 0},       {50, u"仓差", 120, R, 1},
    {51, u"涨停", 120, R, 1},        {52, u"跌停", 120, R, 1},       {53, u"外盘", 80, R, 1},
    {54, u"内盘", 80, R, 1},         {55, u"均价", 70, R, 1},        {56, u"量比", 70, R, 1},
    {57, u"沉淀资金", 85, R, 2},     {58, u"资金流向", 95, R, 2},    {59, u"保证金/手", 110, R, 2},
    {60, u"投机度", 70, R, 2},       {61, u"换手", 70, R, 1},        {62, u"市盈率(静)", 100, R, 1},
    {63, u"市盈率(动)", 100, R, 1},  {64, u"市盈率(动)", 100, R, 1}, {65, u"市盈率(TTM)", 110, R, 1},
    {66, u"所属行业", 90, R, 0},     {67, u"委比", 70, R, 1},        {68, u"委差", 70, R, 2},
    {69, u"内外比", 70, R, 1},       {70, u"买一量", 68, R, 1},      {71, u"卖一量", 68, R, 1},
    {72, u"市净率", 70, R, 1},       {73, u"总股本", 70, R, 2},      {74, u"总市值", 70, R, 2},
    {75, u"流通股本", 70, R, 2},     {76, u"流通市值", 70, R, 2},    {77, u"3日涨幅", 70, R, 1},
    {78, u"6日涨幅", 70, R, 1},      {79, u"3日换手", 70, R, 1},     {80, u"6日换手", 70, R, 1},
    {81, u"连涨天数", 70, R, 1},     {82, u"本月涨幅", 70, R, 1},    {83, u"今年涨幅", 70, R, 1},
    {84, u"近一月涨幅", 90, R, 1},   {85, u"近一年涨幅", 90, R, 1},  {86, u"总手", 88, R, 2},
    {87, u"现手", 88, R, 1},         {88, u"金额", 88, R, 2},        {89, u"溢价", 78, R, 1},
    {90, u"溢价率", 78, R, 1},       {91, u"份额", 88, R, 2},        {92, u"实时净值", 78, R, 1},
    {93, u"净资产", 78, R, 1},       {94, u"收益", 78, R, 1},        {95, u"ROE", 78, R, 1},
    {96, u"盘后量", 88, R, 2},       {97, u"盘后额", 88, R, 2},      {98, u"代码", 150, L, 0},
};

constexpr bool IdsArePositions() {
  for (int i = 0; i < QuoteFieldDefMap::kFieldCount; ++i)
    if (kRows[i].id != i) return false;
  return true;
}
static_assert(IdsArePositions());

constexpr bool TitlesFit() {
  for (const Source& s : kRows) {
    int n = 0;
    while (s.title[n]) ++n;
    if (n >= 24) return false;
  }
  return true;
}
static_assert(TitlesFit(), "a title with its terminator must fit 24 units");

}  // namespace

QuoteFieldDefMap::QuoteFieldDefMap() {
  for (const Source& s : kRows) rows_[s.id] = {s.title, s.width, s.alignment, s.kind};
}

QuoteFieldDef QuoteFieldDefMap::GetQuoteFieldDef(int id) const {
  QuoteFieldDef d;
  d.id = id;
  const auto it = rows_.find(id);
  if (it == rows_.end()) return d;  // callers pass 0-98; anything else gets an empty row
  for (int n = 0; it->second.title[n] && n < 23; ++n) d.title[n] = it->second.title[n];
  d.width = it->second.width;
  d.alignment = it->second.alignment;
  d.kind = it->second.kind;
  return d;
}

QuoteFieldDefMap* GetQuoteFieldDefMap() {
  // Built on first use, once even under concurrent first calls; gone at library unload.
  static QuoteFieldDefMap map;
  return &map;
}
