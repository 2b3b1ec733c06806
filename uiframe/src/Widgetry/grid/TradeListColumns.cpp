#include "TradeListColumns.h"

#include <cwchar>
#include <cwctype>

namespace {

constexpr int32_t L = 0, R = 2;
constexpr SORT_TYPE T = SORT_TYPE_TEXT, N = SORT_TYPE_NUMBER;

struct Row {
  const char16_t* title;
  int32_t width, format;
  SORT_TYPE sort;
};
struct IdRow {
  int32_t id;
  const char16_t* title;
  int32_t width, format;
  SORT_TYPE sort;
};

void CopyTitle(char16_t (&out)[24], const char16_t* title) {
  size_t i = 0;
  for (; title[i] && i < 23; ++i) out[i] = title[i];
  for (; i < 24; ++i) out[i] = 0;
}

TradeListColumns Make(std::initializer_list<Row> rows) {
  TradeListColumns out;
  out.reserve(rows.size());
  for (const Row& r : rows) {
    TRADE_LIST_COL_ITEM item{};
    CopyTitle(item.szColName, r.title);
    item.nWidth = r.width, item.nFormat = r.format, item.eSortType = r.sort;
    out.push_back(item);
  }
  return out;
}

TradePositionListColumns Make(std::initializer_list<IdRow> rows) {
  TradePositionListColumns out;
  out.reserve(rows.size());
  for (const IdRow& r : rows) {
    TRADE_POSTION_LIST_COL_ITEM item{};
    item.nColID = r.id;
    CopyTitle(item.szColName, r.title);
    item.nWidth = r.width, item.nFormat = r.format, item.eSortType = r.sort;
    out.push_back(item);
  }
  return out;
}

std::wstring Lower(const std::wstring& s) {
  std::wstring out(s);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(c));
  return out;
}

double ReadNumber(std::wstring s) {
  std::erase(s, L',');
  wchar_t* end = nullptr;
  const double v = std::wcstod(s.c_str(), &end);
  return end == s.c_str() ? 0.0 : v;
}

double ReadUnitNumber(std::wstring s) {
  static const struct {
    const wchar_t* unit;
    double scale;
  } kUnits[] = {{L"万亿", 1e12}, {L"亿", 1e8}, {L"万", 1e4}};
  for (const auto& u : kUnits) {
    const size_t at = s.find(u.unit);
    if (at != std::wstring::npos) {
      s.erase(at, std::wcslen(u.unit));
      return ReadNumber(s) * u.scale;
    }
  }
  return ReadNumber(s);
}

}  // namespace

bool SortTypeLess(const std::wstring& a, const std::wstring& b, SORT_TYPE type) {
  switch (type) {
    case SORT_TYPE_TEXT: return Lower(a) < Lower(b);
    case SORT_TYPE_NUMBER: return ReadNumber(a) < ReadNumber(b);
    case SORT_TYPE_UNIT_NUMBER: return ReadUnitNumber(a) < ReadUnitNumber(b);
  }
  return false;
}

std::wstring ColumnTitle(const char16_t (&name)[24]) {
  std::wstring out;
  for (size_t i = 0; i < 24 && name[i]; ++i) out.push_back(static_cast<wchar_t>(name[i]));
  return out;
}

const TradeListColumns& G_HEADER_YHZZLS() {
  static const TradeListColumns t =
      Make({{u"转账日期", 96, L, T}, {u"转账时间", 96, L, T}, {u"转账金额", 96, L, T}, {u"方向", 96, L, T}, {u"状态", 200, R, N}});
  return t;
}

const TradeListColumns& G_LIST_HEADER_VZ_CANCEL_ORDER() {
  static const TradeListColumns t = Make({{u"合约名称", 175, L, T}, {u"合约代码", 115, L, T}, {u"买卖", 50, R, T},
                                          {u"开平", 50, R, T}, {u"委托价", 80, R, N}, {u"委托量", 65, R, N},
                                          {u"可撤", 50, R, T}, {u"委托时间", 80, R, T}, {u"", 80, R, T}});
  return t;
}

const TradeListColumns& G_LIST_HEADER_VZ_CONTRACT_CHOICE() {
  static const TradeListColumns t =
      Make({{u"合约名称", 90, L, T}, {u"合约代码", 90, L, T}, {u"最新价", 75, R, N}, {u"涨跌", 60, R, N},
            {u"涨跌幅", 60, R, N}, {u"买价", 75, R, N}, {u"卖价", 75, R, N}, {u"买量", 60, R, N}, {u"卖量", 60, R, N},
            {u"成交量", 70, R, N}, {u"持仓量", 70, R, N}, {u"日增仓", 70, R, N}, {u"交易所", 90, R, T}});
  return t;
}

const TradeListColumns& G_LIST_HEADER_VZ_CXZJCC() {
  static const TradeListColumns t =
      Make({{u"品种", 100, L, T},     {u"合约号", 120, L, T},   {u"多空", 150, L, T},     {u"总仓", 80, R, N},
            {u"可用", 80, R, N},      {u"今仓", 65, R, N},      {u"今可用", 120, R, N},   {u"开仓均价", 100, R, N},
            {u"总盈亏", 120, R, N},   {u"浮盈比例", 65, R, N},  {u"损盈", 80, R, N},      {u"价值", 120, R, N},
            {u"保证金", 100, R, N},   {u"资金占比", 65, R, N},  {u"持仓均价", 80, R, N},  {u"盯市浮盈", 120, R, N},
            {u"投保", 100, L, T}});
  return t;
}

const TradeListColumns& G_LIST_HEADER_VZ_LIMIT_ORDER() {
  static const TradeListColumns t =
      Make({{u"状态", 40, L, T},      {u"合约名称", 140, L, T}, {u"合约代码", 80, L, T},  {u"类型", 80, R, T},
            {u"条件", 155, R, T},     {u"开平", 80, R, T},      {u"手数", 80, R, N},      {u"委托价", 80, R, T},
            {u"止损方式", 130, R, T}, {u"止损价", 100, R, N},   {u"止盈价", 100, R, N},   {u"创建时间", 150, R, T},
            {u"有效时间", 150, R, T}});
  return t;
}

const TradeListColumns& G_LIST_HEADER_VZ_LIMIT_ORDER_FINISH() {
  static const TradeListColumns t =
      Make({{u"触发时间", 150, L, T}, {u"合约名称", 140, L, T}, {u"合约代码", 90, L, T},  {u"类型", 80, R, T},
            {u"条件", 155, R, T},     {u"开平", 80, R, T},      {u"手数", 80, R, N},      {u"委托价", 80, R, T},
            {u"止损方式", 130, R, T}, {u"止损价", 100, R, N},   {u"止盈价", 100, R, N},   {u"创建时间", 150, R, T}});
  return t;
}

const TradeListColumns& G_LIST_HEADER_VZ_STOPLOSS_ORDER() {
  static const TradeListColumns t =
      Make({{u"状态", 80, L, T},   {u"合约名称", 140, L, T}, {u"合约代码", 90, L, T},  {u"多空", 40, R, T},
            {u"类型", 130, R, T},  {u"触发价", 160, R, T},   {u"手数", 80, R, N},      {u"委托价", 120, R, T},
            {u"创建时间", 150, R, T}, {u"有效时间", 150, R, T}});
  return t;
}

const TradeListColumns& G_LIST_HEADER_VZ_STOPLOSS_ORDER_TRIGGER() {
  static const TradeListColumns t =
      Make({{u"触发时间", 150, L, T}, {u"合约名称", 140, L, T}, {u"合约代码", 90, L, T}, {u"多空", 40, R, T},
            {u"类型", 130, R, T},     {u"触发价", 100, R, T},   {u"手数", 80, R, N},     {u"委托价", 80, R, T},
            {u"创建时间", 150, R, T}});
  return t;
}

const TradeListColumns& VZ_G_LIST_CC() {
  static const TradeListColumns t =
      Make({{u"合约名称", 90, L, T},   {u"合约代码", 80, L, T},  {u"多空", 30, L, T},      {u"总仓", 40, R, N},
            {u"可用", 40, R, N},       {u"昨仓", 40, R, N},      {u"今仓", 40, R, N},      {u"今可用", 40, R, N},
            {u"开仓均价", 100, R, N},  {u"持仓均价", 100, R, N}, {u"总盈亏", 100, R, N},   {u"盯市浮盈", 100, R, N},
            {u"占用保证金", 100, R, N}, {u"投保", 40, L, T},      {u"交易所", 70, L, T}});
  return t;
}

const TradeListColumns& VZ_G_LIST_KCD() {
  static const TradeListColumns t =
      Make({{u"时间", 110, R, T}, {u"合约", 90, R, T},   {u"状态", 110, R, T},  {u"买卖", 90, R, T},
            {u"开平", 90, R, T},  {u"委托价", 65, R, N}, {u"委托量", 65, R, N}, {u"可撤", 80, R, T},
            {u"已成交", 65, R, N}, {u"投保", 65, R, N}});
  return t;
}

const TradePositionListColumns& G_LIST_HEADER_HANG_ORDER() {
  static const TradePositionListColumns t =
      Make({{0, u"合约名称", 175, L, T}, {1, u"合约代码", 110, L, T}, {2, u"开平", 100, R, T}, {3, u"委托价", 80, R, N},
            {4, u"委托量", 55, R, N},    {5, u"可撤", 50, R, T},      {6, u"委托时间", 75, R, T}});
  return t;
}

const TradePositionListColumns& G_SIMULATE_LIST_HEADER_HANG_ORDER() {
  static const TradePositionListColumns t = G_LIST_HEADER_HANG_ORDER();
  return t;
}

const TradePositionListColumns& G_LIST_HEADER_VZ_CLOUD_RECORD() {
  static const TradePositionListColumns t = Make({{29, u"时间", 160, L, T}, {30, u"方式", 140, L, T},
                                                  {2, u"开平", 92, L, T},   {19, u"手数", 85, L, T},
                                                  {25, u"详情", 305, L, T}});
  return t;
}

const TradePositionListColumns& G_LIST_HEADER_VZ_CXDRCJ() {
  static const TradePositionListColumns t =
      Make({{13, u"成交时间", 140, L, T}, {0, u"合约名称", 175, L, T}, {1, u"合约代码", 110, L, T},
            {2, u"开平", 80, R, T},       {14, u"成交价", 80, R, N},   {8, u"成交量", 65, R, N},
            {10, u"投保", 50, R, T},      {11, u"交易所", 70, R, T}});
  return t;
}

const TradePositionListColumns& G_LIST_HEADER_VZ_CXDRWT() {
  static const TradePositionListColumns t =
      Make({{6, u"委托时间", 80, L, T},  {0, u"合约名称", 175, L, T}, {1, u"合约代码", 110, L, T},
            {7, u"状态", 70, R, T},      {2, u"开平", 100, R, T},     {3, u"委托价", 85, R, N},
            {4, u"委托量", 65, R, N},    {5, u"可撤", 50, R, T},      {8, u"已成交量", 75, R, N},
            {9, u"已撤", 50, R, T},      {10, u"投保", 50, R, T},     {11, u"交易所", 70, R, T},
            {12, u"详细状态", 350, L, T}});
  return t;
}

namespace {
// Built during load, before any caller can reach them, as the importers expect.
[[maybe_unused]] const bool kBuiltAtLoad = [] {
  G_HEADER_YHZZLS(), G_LIST_HEADER_VZ_CANCEL_ORDER(), G_LIST_HEADER_VZ_CONTRACT_CHOICE(), G_LIST_HEADER_VZ_CXZJCC();
  G_LIST_HEADER_VZ_LIMIT_ORDER(), G_LIST_HEADER_VZ_LIMIT_ORDER_FINISH(), G_LIST_HEADER_VZ_STOPLOSS_ORDER();
  G_LIST_HEADER_VZ_STOPLOSS_ORDER_TRIGGER(), VZ_G_LIST_CC(), VZ_G_LIST_KCD(), G_LIST_HEADER_HANG_ORDER();
  G_SIMULATE_LIST_HEADER_HANG_ORDER(), G_LIST_HEADER_VZ_CLOUD_RECORD(), G_LIST_HEADER_VZ_CXDRCJ();
  G_LIST_HEADER_VZ_CXDRWT();
  return true;
}();
}  // namespace
