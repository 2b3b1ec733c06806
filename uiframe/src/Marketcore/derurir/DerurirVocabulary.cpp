#include "Marketcore/derurir/DerurirVocabulary.h"

#include <cmath>
#include <cwctype>
#include <map>

#include "Marketcore/TextConv.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirNeighbours.h"
#include "Marketcore/dict/ValueFormat.h"

namespace DERURIR {

namespace {

struct ExchangeRow {
  const char* futuresId;
  unsigned futuresMarket;
  const char* optionId;
  unsigned optionMarket;
  const wchar_t* longName;
  const wchar_t* name;
  const wchar_t* shortName;
};

const ExchangeRow kExchanges[] = {
    {"CFFEX", 220, "CFFEXOPTION", 221, L"中国金融期货交易所", L"中金所", L"中"},
    {"SHFE", 113, "SHFEOPTION", 151, L"上海期货交易所", L"上期所", L"上"},
    {"DCE", 114, "DCEOPTION", 140, L"大连商品交易所", L"大商所", L"大"},
    {"CZCE", 115, "CZCEOPTION", 141, L"郑州商品交易所", L"郑商所", L"郑"},
    {"INE", 142, "INEOPTION", 163, L"上海国际能源交易中心", L"上期能源", L"能"},
    {"GFEX", 225, "GFEXOPTION", 226, L"广州期货交易所", L"广期所", L"广"},
};

const ExchangeRow* RowOf(unsigned market, bool futures, bool options) {
  for (const auto& r : kExchanges) {
    if (futures && (r.futuresMarket == market || (market == 8 && r.futuresMarket == 220))) return &r;
    if (options && r.optionMarket == market) return &r;
  }
  return nullptr;
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

std::wstring Lookup(const std::map<char, std::wstring>& m, char c) {
  auto it = m.find(c);
  return it == m.end() ? std::wstring() : it->second;
}

bool CurrentAccountNarrow(std::string& account) {
  DerurirUser user;
  if (!CurrentUser(user)) return false;
  account = WStringToGbk(user.account);
  return true;
}

int IsExchange(const std::wstring& id, const wchar_t* exchange) {
  return CDerurirContract::GetInstance()->SearchContractWithOptionByCode(id).ExchangeID == exchange ? 1 : 0;
}

}  // namespace

std::string GetExchangeIdByMarket(unsigned market) {
  if (market == 8) return "SF";
  if (const ExchangeRow* r = RowOf(market, true, false)) return r->futuresId;
  if (const ExchangeRow* r = RowOf(market, false, true)) return r->optionId;
  return std::string();
}

std::string GetOptionExchangeIdByMarket(unsigned market) {
  const ExchangeRow* r = RowOf(market, false, true);
  return r ? r->futuresId : std::string();
}

int GetTradeMarketFromExchangeID(const std::wstring& exchangeId, char productClass) {
  for (const auto& r : kExchanges) {
    if (exchangeId == GbkToWString(r.futuresId))
      return static_cast<int>(productClass == '2' || productClass == '6' ? r.optionMarket : r.futuresMarket);
  }
  return -1;
}

int GetTradeMarketFromExchangeID(const std::string& id) {
  static const std::pair<const char*, int> kOrder[] = {
      {"CFFEX", 220},      {"CZCE", 115},       {"DCE", 114},        {"INE", 142},        {"SHFE", 113},
      {"GFEX", 225},       {"EFI", 159},        {"SHFEOPTION", 151}, {"DCEOPTION", 140},  {"CZCEOPTION", 141},
      {"GFEXOPTION", 226}, {"INEOPTION", 163},  {"CFFEXOPTION", 221}};
  for (const auto& [name, market] : kOrder)
    if (id == name) return market;
  return -1;
}

std::wstring GetMarketLongNameByMarketID(unsigned market) {
  const ExchangeRow* r = RowOf(market, true, true);
  return r ? r->longName : std::wstring();
}

std::wstring GetMarketNameByMarketID(unsigned market) {
  const ExchangeRow* r = RowOf(market, true, false);
  return r ? r->name : std::wstring();
}

std::wstring GetOptionMarketNameByMarketID(unsigned market) {
  const ExchangeRow* r = RowOf(market, false, true);
  return r ? r->name : std::wstring();
}

std::wstring GetMarketShortNameByMarketID(unsigned market) {
  const ExchangeRow* r = RowOf(market, true, true);
  return r ? r->shortName : std::wstring();
}

int IsCFFEX(const std::wstring& id) { return IsExchange(id, L"CFFEX"); }
int IsCZCE(const std::wstring& id) { return IsExchange(id, L"CZCE"); }
int IsDCE(const std::wstring& id) { return IsExchange(id, L"DCE"); }
int IsGFEX(const std::wstring& id) { return IsExchange(id, L"GFEX"); }
int IsINE(const std::wstring& id) { return IsExchange(id, L"INE"); }
int IsSHFE(const std::wstring& id) { return IsExchange(id, L"SHFE"); }

tagDerurirContractItem GetDerurirContractItem(const std::wstring& id) {
  tagDerurirContractItem item = CDerurirContract::GetInstance()->SearchContractWithOptionByCode(id);
  return item.ExchangeID.empty() ? tagDerurirContractItem() : item;
}

MarketCode GetMarketCodeFromInstrumentID(const std::wstring& id) {
  const tagDerurirContractItem item = GetDerurirContractItem(id);
  if (item.InstrumentID.empty() || item.ExchangeID.empty()) return MarketCode();
  const int market = GetTradeMarketFromExchangeID(item.ExchangeID, static_cast<char>(item.ProductClass));
  return MarketCode(static_cast<uint16_t>(market), WStringToGbk(item.InstrumentID));
}

std::wstring GetCodeFromInstrumentID(const std::wstring& id) { return GetDerurirContractItem(id).InstrumentID; }
std::wstring GetCodeNameFromInstrumentID(const std::wstring& id) { return GetDerurirContractItem(id).InstrumentName; }
double GetPriceTick(const std::wstring& id) { return GetDerurirContractItem(id).PriceTick; }

int GetDicimalNumber(const std::wstring& id, int market) {
  const tagDerurirContractItem item = GetDerurirContractItem(id);
  if (!item.InstrumentID.empty()) return item.Precision;
  auto& h = GetDerurirHooks();
  int decimals = 2;
  if (h.stockDecimals && h.stockDecimals(MarketCode(static_cast<uint16_t>(market), WStringToGbk(id)), decimals))
    return decimals;
  return 2;
}

bool IsPriceValidWithPriceTick(const std::wstring& id, double price) {
  const tagDerurirContractItem c = CDerurirContract::GetInstance()->SearchContractByCode(id);
  if (c.InstrumentID.empty()) return false;
  long long scale = 1;
  for (int i = 0; i < c.Precision && i < 18; ++i) scale *= 10;
  const double st = static_cast<double>(scale) * c.PriceTick;
  const double sp = static_cast<double>(scale) * price;
  if (!(std::fabs(st) < 9e18) || !(std::fabs(sp) < 9e18)) return false;
  const long long tick = static_cast<long long>(st);
  const long long scaled = static_cast<long long>(sp);
  return tick > 0 && scaled % tick == 0;
}

std::wstring GetBuySellDirection(char d) { return d == '0' ? L"买入" : d == '1' ? L"卖出" : L""; }
std::wstring GetBuySellDirectionType(char d) { return d == '0' ? L"买" : d == '1' ? L"卖" : L""; }
char GetDirectionFlagByName(std::wstring name) { return name == L"多" ? '0' : name == L"空" ? '1' : 0; }
std::wstring GetPosiDirectionType(char d) { return d == '1' ? L"净" : d == '2' ? L"多" : d == '3' ? L"空" : L""; }
int IsLong(char d) { return d == '2' ? 1 : 0; }

std::wstring GetCombOffsetName(char f) {
  static const std::map<char, std::wstring> m = {{'0', L"开仓"}, {'1', L"平仓"}, {'2', L"强平"},   {'3', L"平今"},
                                                  {'4', L"平昨"}, {'5', L"强减"}, {'6', L"本地强平"}};
  return Lookup(m, f);
}

std::wstring GetCombHedegName(char f) {
  static const std::map<char, std::wstring> m = {{'1', L"投机"}, {'2', L"套利"}, {'3', L"套保"}, {'5', L"做市商"}};
  return Lookup(m, f);
}

char GetCombHedegFlagByName(std::wstring name) {
  for (char c : {'1', '2', '3', '5'})
    if (EqualNoCase(GetCombHedegName(c), name)) return c;
  return 0;
}

std::wstring GetOrderStatusName(char status, char submit) {
  switch (status) {
    case '0': return L"全成";
    case '1': case '2': return L"部分成交";
    case '3': case '4': return L"未成交";
    case '5': return submit == '4' ? L"废单" : L"撤单";
    case 'a': return L"未知";
    case 'b': return L"未触发";
    case 'c': return L"已触发";
    case 0: return submit == 0 ? L"废单" : L"";
    default: return L"";
  }
}

bool IsOrderStatusCanCanceledByName(const std::wstring& name) {
  for (const wchar_t* done : {L"全成", L"未知", L"已触发", L"撤单", L"废单"})
    if (EqualNoCase(name, done)) return false;
  return true;
}

bool IsCanCancelOrder(char status, char submit) { return IsOrderStatusCanCanceledByName(GetOrderStatusName(status, submit)); }

std::wstring GetOrderPriceTypeName(char code) {
  static const std::map<char, std::wstring> m = {
      {'1', L"任意价"}, {'2', L"限价"}, {'3', L"最优价"}, {'4', L"最新价"}, {'5', L"最新价浮动上浮1个ticks"},
      {'6', L"最新价浮动上浮2个ticks"}, {'7', L"最新价浮动上浮3个ticks"}, {'8', L"卖一价"},
      {'9', L"卖一价浮动上浮1个ticks"}, {'A', L"卖一价浮动上浮2个ticks"}, {'B', L"卖一价浮动上浮3个ticks"},
      {'C', L"买一价"}, {'D', L"买一价浮动上浮1个ticks"}, {'E', L"买一价浮动上浮2个ticks"},
      {'F', L"买一价浮动上浮3个ticks"}, {'G', L"五档价"}};
  return Lookup(m, code);
}

std::wstring GetContingentConditionByType(char code) {
  static const std::map<char, std::wstring> m = {
      {'1', L"立即"}, {'2', L"止损"}, {'3', L"止赢"}, {'4', L"预埋单"}, {'5', L"最新价大于条件价"},
      {'6', L"最新价大于等于条件价"}, {'7', L"最新价小于条件价"}, {'8', L"最新价小于等于条件价"},
      {'9', L"卖一价大于条件价"}, {'A', L"卖一价大于等于条件价"}, {'B', L"卖一价小于条件价"},
      {'C', L"卖一价小于等于条件价"}, {'D', L"买一价大于条件价"}, {'E', L"买一价大于等于条件价"},
      {'F', L"买一价小于条件价"}, {'H', L"买一价小于等于条件价"}};
  return Lookup(m, code);
}

bool IsImmediatelyOrder(char c) { return c == '1'; }
bool IsStopLossOrder(char c) { return c == '2' || c == '3'; }
bool IsParkedOrder(char c) { return c == '4'; }
bool IsConditionOrder(char c) { return (c >= '5' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'H'; }

namespace {
std::vector<std::pair<std::wstring, int>>& SettingsList() {
  static std::vector<std::pair<std::wstring, int>> list;
  return list;
}
}  // namespace

std::vector<std::pair<std::wstring, int>>& GetSettingOrderPriceTypeItemText() {
  auto& list = SettingsList();
  if (list.empty()) list = {{L"最新价", 3}, {L"对手价", 1}, {L"排队价", 0}, {L"市价", 2}, {L"超价", 5}};
  return list;
}

int GetSettingOrderPriceTypeIndexByText(const std::wstring& text) {
  for (const auto& [t, i] : SettingsList())
    if (EqualNoCase(t, text)) return i;
  return -1;
}

std::wstring GetSettingOrderPriceTypeTextByIndex(int index) {
  for (const auto& [t, i] : SettingsList())
    if (i == index) return t;
  return std::wstring();
}

std::wstring GetPriceFormatStr(int decimals, double price) {
  if (std::fabs(price) < 0.00001) return L"0.0";
  if (decimals < 0) decimals = 0;
  if (decimals > 10) decimals = 10;
  wchar_t buf[64];
  swprintf(buf, 64, L"%.*f", decimals, price);
  return buf;
}

namespace {
std::wstring QuoteCode(const QuoteData& q) { return q.market == 8 ? q.code2 : q.code; }
int QuoteDecimals(const QuoteData& q) {
  const tagDerurirContractItem c = CDerurirContract::GetInstance()->SearchContractWithOptionByCode(QuoteCode(q));
  return c.InstrumentID.empty() ? q.decimals : c.Precision;
}
}  // namespace

std::wstring FormatPrice(const QuoteData& quote, double price) { return GetPriceFormatStr(QuoteDecimals(quote), price); }

double GetPrice(const QuoteData& q, char side, int setting) {
  if (side != '2' && side != '3') return 0;
  const bool buy = side == '2';
  double p = 0;
  switch (setting) {
    case 0: p = buy ? q.bidPrice : q.askPrice; break;
    case 1: p = buy ? q.askPrice : q.bidPrice; break;
    case 2: p = buy ? q.limitUp : q.limitDown; break;
    case 3: case 4: p = q.lastPrice; break;
    case 5: p = GetAddOnPrice(q, side); break;
    default: return 0;
  }
  return SiSheWuRuFloatValue(p, QuoteDecimals(q));
}

double GetAddOnPrice(const QuoteData& q, char side) {
  int kind = 0;
  if (!GetCjBasePrice(kind)) kind = 0;
  double base = 0;
  if (side == '2') base = kind == 0 ? q.bidPrice : kind == 1 ? q.askPrice : kind == 2 ? q.lastPrice : NAN;
  else if (side == '3') base = kind == 0 ? q.askPrice : kind == 1 ? q.bidPrice : kind == 2 ? q.lastPrice : NAN;
  else return 0;
  if (std::isnan(base)) return 0;
  const tagDerurirContractItem c = GetDerurirContractItem(QuoteCode(q));
  int buy = 1, sell = -1;
  GetCjMinUnit(buy, sell, c);
  return base + (side == '2' ? buy : sell) * c.PriceTick;
}

double GetReverseOrderPrice(const QuoteData& q, char side, int type) {
  if (side != '2' && side != '3') return 0;
  const bool buy = side == '2';
  switch (type) {
    case 0: return buy ? q.askPrice : q.bidPrice;
    case 1: return buy ? q.bidPrice : q.askPrice;
    case 2: return buy ? q.limitUp : q.limitDown;
    case 3: return GetAddOnPrice(q, side);
    case 4: return q.lastPrice;
    default: return 0;
  }
}

int IsCodeDeal(const QuoteData& q) {
  return q.lastPrice > 0.000001 && q.limitUp > 0.000001 && q.limitDown > 0.000001 ? 1 : 0;
}

int GetCjBasePrice(int& kind) {
  std::string account;
  auto& h = GetDerurirHooks();
  if (!CurrentAccountNarrow(account)) return 0;
  if (!h.cjBasePrice) {
    NoteMissingDerurirNeighbour("CPreferSetting::GetCjBasePrice");
    return 1;
  }
  h.cjBasePrice(account, kind);
  return 1;
}

int GetCjBasePrice(std::wstring& text) {
  int kind = 0;
  if (!GetCjBasePrice(kind)) kind = 0;
  switch (kind) {
    case 0: text = L"排队价"; return 1;
    case 1: text = L"对手价"; return 1;
    case 2: text = L"最新价"; return 1;
    default: text = L"最新价"; return 0;
  }
}

int GetCjMinUnit(int& buyTicks, int& sellTicks, const tagDerurirContractItem& contract) {
  std::string account;
  if (!CurrentAccountNarrow(account)) return 0;
  auto& h = GetDerurirHooks();
  if (h.cjMinUnit)
    h.cjMinUnit(account, buyTicks, sellTicks, contract);
  else
    NoteMissingDerurirNeighbour("CPreferSetting::GetCjMinUnit");
  if (buyTicks <= 0) buyTicks = 1;
  if (sellTicks >= 0) sellTicks = -1;
  return 1;
}

int GetDefaultOrderNum(int& volume, const tagDerurirContractItem& contract) {
  std::string account;
  if (!CurrentAccountNarrow(account)) return 0;
  auto& h = GetDerurirHooks();
  if (h.defaultOrderNum)
    h.defaultOrderNum(account, volume, contract);
  else
    NoteMissingDerurirNeighbour("CPreferSetting::GetDefaultOrderNum");
  return 1;
}

int GetTradeOrderType(bool option) {
  std::string account;
  if (!CurrentAccountNarrow(account)) return 1;
  auto& h = GetDerurirHooks();
  int type = 1;
  if (h.tradeOrderPrice) h.tradeOrderPrice(account, option, type);
  else NoteMissingDerurirNeighbour("CPreferSetting::GetTradeOrderPrice");
  return type;
}

int GetTradedClearDataType(unsigned& type) {
  std::string account;
  if (!CurrentAccountNarrow(account)) return 0;
  auto& h = GetDerurirHooks();
  if (h.tradedClearDataType) h.tradedClearDataType(account, type);
  else NoteMissingDerurirNeighbour("CPreferSetting::GetTradedClearDataType");
  return 1;
}

int IsNeedConfirmOrder() {
  std::string account;
  if (!CurrentAccountNarrow(account)) return 0;
  auto& h = GetDerurirHooks();
  int flag = 0;
  if (h.orderConfirm) h.orderConfirm(account, flag);
  else NoteMissingDerurirNeighbour("CPreferSetting::GetOrderConfirm");
  return flag;
}

bool IsNightCodes(const MarketCode& code) {
  if (code.code.empty()) return false;
  auto& h = GetDerurirHooks();
  if (!h.marketPeriods) {
    NoteMissingDerurirNeighbour("MarketInfoV2::GetMarketPeriod");
    return false;
  }
  std::vector<int> starts;
  if (!h.marketPeriods(code, starts)) return false;
  for (int s : starts)
    if (s >= 2100) return true;
  return false;
}

bool IsNightCodes(const std::wstring& id) { return IsNightCodes(GetMarketCodeFromInstrumentID(id)); }

bool IsNeedCalcDingshi(const MarketCode& code) {
  if (code.code.empty()) return false;
  auto& h = GetDerurirHooks();
  if (!h.stockMarket || !h.serverTime) {
    NoteMissingDerurirNeighbour("QuoteCenter::GetStock/GetServerTime");
    return false;
  }
  const int market = h.stockMarket(code);
  if (market < 0) return false;
  const int t = h.serverTime();
  if (market == 220) return t >= 93001 && t <= 179999;
  if (IsNightCodes(code)) return (t >= 1 && t <= 179999) || (t >= 210001 && t <= 235958);
  return t >= 90001 && t <= 179999;
}

bool IsNeedCalcDingshi(const std::wstring& id) { return IsNeedCalcDingshi(GetMarketCodeFromInstrumentID(id)); }

namespace {
std::wstring FromHook(const std::function<std::wstring()>& f, const char* what) {
  if (f) return f();
  NoteMissingDerurirNeighbour(what);
  return std::wstring();
}
std::wstring Version() {
  auto& h = GetDerurirHooks();
  return h.tradeVersion ? h.tradeVersion(true) : std::wstring();
}
}  // namespace

std::wstring GetHttpCommmonHeader() {
  static std::wstring cache;
  if (cache.empty()) {
    auto& h = GetDerurirHooks();
    const std::wstring device = FromHook(h.deviceId, "CTradeCoperation::GetDeviceID");
    cache = L"content-type: application/json\r\nplatForm: pc\r\nplatFormVersion: " +
            FromHook(h.platformName, "MONITOR_PC::PlatFormCheck") + L"\r\nchannelId: 1\r\ndeviceId: " + device +
            L"\r\ndevice: pc\r\neuid: " + device + L"\r\nappVersion: " + Version() + L"\r\nversionCode: " +
            GetInnerVersionString() + L"\r\nproducts: vz\r\n";
  }
  return cache;
}

std::wstring GetCommmonHeader_urlencoded() {
  static std::wstring cache;
  if (cache.empty()) {
    auto& h = GetDerurirHooks();
    const std::wstring install = FromHook(h.installId, "MONITOR_PC::GetInstallID");
    cache = L"content-type:application/x-www-form-urlencoded\r\nplatForm: pc\r\nplatFormVersion: " +
            FromHook(h.platformName, "MONITOR_PC::PlatFormCheck") + L"\r\nchannelId: 1\r\ndeviceId: " + install +
            L"\r\ndevice: pc\r\neuid: " + install + L"\r\nappVersion: " + Version() + L"\r\nversionCode: " +
            GetInnerVersionString() + L"\r\nproducts: vz\r\n";
  }
  return cache;
}

}  // namespace DERURIR
