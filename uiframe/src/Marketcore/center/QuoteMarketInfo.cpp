// The quote navigation table: its rows, the rebuilds that follow the exchanges the trade servers support,
// and the lookups from markets, instruments, plates and list requests to rows.
#include "Marketcore/QuoteMarketInfo.h"

#include <algorithm>
#include <initializer_list>

#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"

namespace {

constexpr const wchar_t* kCaptions[] = {L"国内期货", L"国际期货", L"黄金现货", L"外汇市场", L"期权市场",
                                        L"全球指数", L"股票基金", L"资讯中心", L"自定义"};

struct Row {
  const wchar_t* name;
  int32_t reqType;
  int32_t reqValue;
  const wchar_t* iconKey;
};

// Table 0: the fixed rows around the exchanges, which come in this order when supported.
constexpr Row kDomesticHead[] = {
    {L"主力", 2, 0, L"Navigation.VZ.MainNormal"},
    {L"夜盘", 3, 0, L"Navigation.VZ.NightPlateNormal"},
    {L"主连", 4, 0, L"Navigation.VZ.MainContinueNormal"},
    {L"指数", 0, 159, L"Navigation.VZ.GoodsIndex"},
};
constexpr Row kDomesticExchanges[] = {
    {L"上期所", 0, 113, L"Navigation.VZ.ShanghaiDerurirNormal"},
    {L"大商所", 0, 114, L"Navigation.VZ.DECNormal"},
    {L"郑商所", 0, 115, L"Navigation.VZ.ZECNormal"},
    {L"广期所", 0, 225, L"Navigation.VZ.GFEXNormal"},
    {L"上期能源", 0, 142, L"Navigation.VZ.ShanghaiEnergyNormal"},
    {L"中金所", 0, 220, L"Navigation.VZ.ChinaFinancialDerurirNormal"},
};
constexpr Row kDomesticTail = {L"热力图", 10, 0, L"Navigation.VZ.HotChartNormal"};

constexpr Row kInternational[] = {
    {L"外盘连续", 7, 0, L"Navigation.VZ.OuterDiscContinuityNormal"},
    {L"纽约COMEX", 0, 101, L"Navigation.VZ.NewyorkComexNormal"},
    {L"纽约NYMEX", 0, 102, L"Navigation.VZ.NewyorkNymexNormal"},
    {L"芝加哥CBOT", 0, 103, L"Navigation.VZ.ChicagoCbotNormal"},
    {L"伦敦LME", 0, 109, L"Navigation.VZ.LondonLmeNormal"},
    {L"纽约NYBOT", 0, 108, L"Navigation.VZ.NewyorkNybotNormal"},
    {L"洲际ICE", 0, 112, L"Navigation.VZ.IntercontinentalIceNormal"},
    {L"新加坡SGX", 0, 104, L"Navigation.VZ.SingaporeSgxNormal"},
    {L"东京TOCOM", 0, 111, L"Navigation.VZ.TokyoTocomNormal"},
    {L"马来西亚BMD", 0, 110, L"Navigation.VZ.MalaysiaBmdNormal"},
    {L"HKEX指数期货", 0, 134, L"Navigation.VZ.HkexIndexNormal"},
    {L"HKEX股票期货", 0, 130, L"Navigation.VZ.HkexStockNormal"},
    {L"HKEX商品期货", 0, 132, L"Navigation.VZ.HkexGoodsNormal"},
    {L"HKEX外汇期货", 0, 131, L"Navigation.VZ.HkexForeignExchangeNormal"},
};
constexpr Row kGoldSpot[] = {
    {L"上金所", 0, 118, L"Navigation.VZ.ShanghaiGoldNormal"},
    {L"国际现货", 0, 122, L"Navigation.VZ.InternationGoodsNormal"},
    {L"香港贵金属", 0, 123, L"Navigation.VZ.HongkongNobleMetalNormal"},
};
constexpr Row kForeignExchange[] = {
    {L"国际汇率", 0, 119, L"Navigation.VZ.InternationRateNormal"},
    {L"人民币中间价", 11, 0, L"Navigation.VZ.RMBMiddlePriceNormal"},
    {L"离岸人民币", 0, 133, L"Navigation.VZ.CNYOffShore"},
};
constexpr int kGfexOptionMarket = 226;
constexpr Row kOptions[] = {
    {L"上期所期权", 0, 151, L"Navigation.VZ.ShanghaiDerurirNormal"},
    {L"大商所期权", 0, 140, L"Navigation.VZ.DECNormal"},
    {L"郑商所期权", 0, 141, L"Navigation.VZ.ZECNormal"},
    {L"广期所期权", 0, kGfexOptionMarket, L"Navigation.VZ.GFEXNormal"},
    {L"上期能源期权", 0, 163, L"Navigation.VZ.RMBOptionNormal"},
    {L"中金所期权", 0, 221, L"Navigation.VZ.RMBOptionNormal"},
    {L"上证期权", 1, 80, L"Navigation.VZ.ShanghaiOptionNormal"},
    {L"人民币期权", 0, 139, L"Navigation.VZ.RMBOptionNormal"},
};
constexpr Row kGlobalIndexes[] = {
    {L"全球指数", 0, 100, L"Navigation.VZ.InternationIndexNormal"},
    {L"欧美指数", 6, 0, L"Navigation.VZ.EAIndexNormal"},
    {L"亚太指数", 5, 0, L"Navigation.VZ.APIndexNormal"},
    {L"沪深指数", 1, 0x4003F, L"Navigation.VZ.ShanghaiShenzhenNormal"},
};
constexpr Row kStocksFunds[] = {
    {L"沪深京A股", 1, 133, L"Navigation.VZ.HsAstockNormal"},
    {L"上证A股", 1, 2, L"Navigation.VZ.ShanghaiAstockNormal"},
    {L"深证A股", 1, 13, L"Navigation.VZ.ShenzhenAstockNormal"},
    {L"北证A股", 1, 114, L"Navigation.VZ.ShenzhenAstockNormal"},
    {L"创业板", 1, 70, L"Navigation.VZ.SecondBoardNormal"},
    {L"上证基金", 1, 4, L"Navigation.VZ.ShanghaiFundNormal"},
    {L"深证基金", 1, 15, L"Navigation.VZ.ShenzhenFundNormal"},
    {L"沪深指数ETF", 1, 0x8403F, L"Navigation.VZ.ShanghaiShenzhenETFNormal"},
    {L"货币ETF", 1, 0x8803F, L"Navigation.VZ.CurrencyETFNormal"},
    {L"外盘指数ETF", 1, 0x8C03F, L"Navigation.VZ.OuterDiscETFNormal"},
    {L"黄金ETF", 1, 0x9003F, L"Navigation.VZ.GoldETFNormal"},
};

SubMenuNavigation Entry(int mainType, const Row& r) {
  return {kCaptions[mainType], r.name, r.reqType, r.reqValue, r.iconKey};
}

template <size_t N>
void Fill(std::vector<SubMenuNavigation>& table, int mainType, const Row (&rows)[N]) {
  table.clear();
  for (const Row& r : rows) table.push_back(Entry(mainType, r));
}

void NoteMissing(const char* what) { NoteMissingNeighbourOnce(L"QuoteMarketInfo", what); }

bool IsSupportExchange(int market) {
  const auto& f = GetQuoteNavigationNeighbours().isSupportExchange;
  if (!f) NoteMissing("exchange support of the trade servers (CTradeServerManager::IsSupportExchange)");
  return f && f(market);
}

bool IsSupportGfexOption() {
  const auto& f = GetQuoteNavigationNeighbours().isSupportGfexOption;
  if (!f) NoteMissing("option support of the trade servers (CTradeServerManager::IsSupportGfexOption)");
  return f && f();
}

bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

}  // namespace

QuoteNavigationNeighbours& GetQuoteNavigationNeighbours() {
  static QuoteNavigationNeighbours hooks;
  return hooks;
}

int NaviMainTypeOfCaption(const std::wstring& caption) {
  for (int i = 0; i < static_cast<int>(std::size(kCaptions)); ++i)
    if (caption == kCaptions[i]) return i;
  return -1;
}

QuoteMarketInfo& QuoteMarketInfo::GetInstance() {
  // Protected constructor: a local subclass lets the static make it.
  struct Instance : QuoteMarketInfo {};
  static Instance instance;
  return instance;
}

QuoteMarketInfo::QuoteMarketInfo() { Build(); }

void QuoteMarketInfo::Build() {
  for (auto& t : tables_) t.clear();
  LoadNavigationDomestic();
  Fill(tables_[2], 2, kGoldSpot);
  Fill(tables_[3], 3, kForeignExchange);
  LoadNavigationOption();
  Fill(tables_[1], 1, kInternational);
  Fill(tables_[5], 5, kGlobalIndexes);
  Fill(tables_[6], 6, kStocksFunds);
}

void QuoteMarketInfo::ResetForTest() {
  callback_ = nullptr;
  Build();
}

void QuoteMarketInfo::LoadNavigationDomestic() {
  std::vector<SubMenuNavigation>& t = tables_[0];
  Fill(t, 0, kDomesticHead);
  for (const Row& r : kDomesticExchanges)
    if (IsSupportExchange(r.reqValue)) t.push_back(Entry(0, r));
  t.push_back(Entry(0, kDomesticTail));
}

void QuoteMarketInfo::LoadNavigationOption() {
  std::vector<SubMenuNavigation>& t = tables_[4];
  t.clear();
  const bool gfex = IsSupportGfexOption();
  for (const Row& r : kOptions)
    if (r.reqValue != kGfexOptionMarket || gfex) t.push_back(Entry(4, r));
}

bool QuoteMarketInfo::ReloadNavigation() {
  bool rebuilt = false;
  const std::vector<SubMenuNavigation>& domestic = tables_[0];
  for (const Row& r : kDomesticExchanges) {
    const bool present = std::any_of(domestic.begin() + std::min<size_t>(domestic.size(), std::size(kDomesticHead)),
                                     domestic.end(), [&](const SubMenuNavigation& e) { return e.reqValue == r.reqValue; });
    if (present != IsSupportExchange(r.reqValue)) {
      LoadNavigationDomestic();
      rebuilt = true;
      break;
    }
  }
  const std::vector<SubMenuNavigation>& options = tables_[4];
  const bool gfex = std::any_of(options.begin(), options.end(),
                                [](const SubMenuNavigation& e) { return e.reqValue == kGfexOptionMarket; });
  if (gfex != IsSupportGfexOption()) {
    LoadNavigationOption();
    return true;
  }
  return rebuilt;
}

std::vector<SubMenuNavigation>& QuoteMarketInfo::GetSubMenuNavigation(ECQuoteNaviMainType type) {
  if (type >= 0 && type <= 6) return tables_[type];
  static std::vector<SubMenuNavigation> none;
  return none;
}

bool QuoteMarketInfo::GetSubMenuInfo(ECQuoteNaviMainType type, const std::wstring& name, SubMenuNavigation& out) {
  if (type < 0 || type > 6) return false;
  for (const SubMenuNavigation& e : tables_[type])
    if (e.name == name) {
      out = e;
      return true;
    }
  return false;
}

bool QuoteMarketInfo::GetSubMenuInfoByMarket(const MarketCode& code, SubMenuNavigation& out) {
  for (const SubMenuNavigation& e : tables_[0])
    if (e.reqValue == code.market) {
      out = e;
      return true;
    }
  return false;
}

bool QuoteMarketInfo::GetSubMenuInfoByMarketCode(const MarketCode& code, SubMenuNavigation& out) {
  if (In(code.market, {0, 1, 10, 12})) {
    const StockInfo* s = QuoteCenter::GetInstance()->GetStock(code);
    if (!s) return false;
    const int type = static_cast<uint8_t>(s->kind);
    const int secondary = s->subType;
    struct Built {
      int market;
      bool (*matches)(int type, int secondary);
      int mainType;
      Row row;
    };
    static const Built kBuilt[] = {
        {10, [](int, int) { return true; }, 4, {L"上证期权", 1, 80, L"Navigation.VZ.ShanghaiOptionNormal"}},
        {1, [](int t, int) { return t == 2; }, 6, {L"上证A股", 1, 2, L"Navigation.VZ.ShanghaiAstockNormal"}},
        {1, [](int t, int) { return t == 9; }, 6, {L"上证基金", 1, 4, L"Navigation.VZ.ShanghaiFundNormal"}},
        {0, [](int t, int) { return t == 6 || t == 13 || t == 17; }, 6,
         {L"深证A股", 1, 13, L"Navigation.VZ.ShenzhenAstockNormal"}},
        {0, [](int t, int) { return t == 10; }, 6, {L"深证基金", 1, 15, L"Navigation.VZ.ShenzhenFundNormal"}},
        {0, [](int t, int) { return t == 80; }, 6, {L"创业板", 1, 70, L"Navigation.VZ.SecondBoardNormal"}},
        {0, [](int t, int s2) { return t == 81 && s2 == 48; }, 6,
         {L"北证A股", 1, 114, L"Navigation.VZ.ShanghaiShenzhenNormal"}},
    };
    for (const Built& b : kBuilt)
      if (s->market == b.market && b.matches(type, secondary)) {
        out = Entry(b.mainType, b.row);
        return true;
      }
    return false;
  }
  for (int t = 0; t <= 5; ++t)
    for (const SubMenuNavigation& e : tables_[t])
      if (e.reqType == 0 && e.reqValue == code.market) {
        out = e;
        return true;
      }
  return false;
}

bool QuoteMarketInfo::GetSubMenuInfoByPlateAndMarket(const int& market, SubMenuNavigation& out) {
  if (market != 120) return false;
  for (const auto& table : tables_)
    for (const SubMenuNavigation& e : table)
      if (e.reqType == QUOTE_LIST_RMB_PARITY) {
        out = e;
        return true;
      }
  return false;
}

bool QuoteMarketInfo::GetSubMenuInfoByReqInfo(const QuoteListReqItem& request, SubMenuNavigation& out) {
  for (const auto& table : tables_)
    for (const SubMenuNavigation& e : table) {
      const bool match = (e.reqType == 0 && request.reqType == 0 && e.reqValue == request.market) ||
                         (e.reqType == 1 && request.reqType == 1 && e.reqValue == request.plate) ||
                         (In(e.reqType, {2, 3, 4, 5, 6, 7, 9, 10, 11}) && e.reqType == request.reqType);
      if (match) {
        out = e;
        return true;
      }
    }
  return false;
}

int QuoteMarketInfo::GetMarket2BankuaiID(int market, int type) {
  if (In(market, {113, 142, 114, 115, 220, 225, 159})) return 2;
  if (In(market, {101, 102, 103, 109, 108, 112, 104, 246, 111, 110, 134, 130, 132, 131})) return 3;
  if (In(market, {118, 122, 123})) return 4;
  if (In(market, {119, 120, 121, 133})) return 5;
  if (In(market, {151, 140, 141, 221, 139, 10, 12, 226})) return 6;
  if (market == 100) return 7;
  if (!In(market, {0, 1, 2})) return 2;
  if (market == 1) return type == 1 ? 7 : 8;
  if (market == 0) return type == 5 ? 7 : 8;
  return 8;
}

void QuoteMarketInfo::SetSwitchMarketPlateCallback(std::function<void(const std::wstring&, bool)> callback) {
  callback_ = std::move(callback);
}

void QuoteMarketInfo::SwitchMarketPlateCallback(const std::wstring& plate, bool fromMenu) {
  if (callback_) callback_(plate, fromMenu);
}
