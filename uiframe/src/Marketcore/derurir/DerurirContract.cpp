#include "Marketcore/derurir/DerurirContract.h"

#include <cwctype>

#include "Marketcore/ConfigRoot.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/derurir/DerurirNeighbours.h"
#include "markup/Markup.h"

using DERURIR::tagDerurirContractItem;

namespace {

CDerurirContract* g_contract = nullptr;
FutProductInfo* g_products = nullptr;

const tagDerurirContractItem& EmptyItem() {
  static const tagDerurirContractItem empty;
  return empty;
}

const std::pair<const wchar_t*, const wchar_t*> kExchangeNames[] = {
    {L"CFFEX", L"中金所"}, {L"CZCE", L"郑商所"}, {L"DCE", L"大商所"},   {L"INE", L"上期能源"},
    {L"SHFE", L"上期所"},  {L"GFEX", L"广期所"}, {L"", L""},
};

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

template <class Map>
void Index(Map& m, const std::wstring& key, const tagDerurirContractItem& item) {
  m.emplace(key, item);  // the first record of a key stays
}

}  // namespace

CDerurirContract* CDerurirContract::GetInstance() {
  if (g_contract == nullptr) g_contract = new CDerurirContract();
  return g_contract;
}

void CDerurirContract::ReleaseInstance() {
  delete g_contract;
  g_contract = nullptr;
}

bool CDerurirContract::SetContract(std::vector<tagDerurirContractItem>& items, bool append) {
  if (!append) {
    futures_.clear();
    if (futures_.capacity() < items.size()) futures_.reserve(items.size());
    futuresTree_.clear();
    optionTree_.clear();
    {
      std::lock_guard lock(contractLock_);
      futuresIndex_.clear();
      optionIndex_.clear();
    }
    dceTradeToQuote_.clear();
    dceQuoteToTrade_.clear();
  }
  const bool convert = DERURIR::ConvertDceOptionCode();
  for (tagDerurirContractItem& item : items) {
    if (item.ProductClass == '1') {
      futuresTree_[item.ExchangeID][item.ProductID].push_back(item);
      {
        std::lock_guard lock(contractLock_);
        Index(futuresIndex_, item.InstrumentID, item);
      }
      Index(qvIndex_, item.QVInstumentID, item);
      futures_.push_back(item);
    } else if (item.ProductClass == '2' || item.ProductClass == '6') {
      if (convert && item.ExchangeID == L"DCE") {
        std::wstring quote;
        for (wchar_t c : item.InstrumentID)
          if (c != L'-') quote.push_back(static_cast<wchar_t>(std::towlower(c)));
        dceQuoteToTrade_[quote] = item.InstrumentID;
        dceTradeToQuote_[item.InstrumentID] = quote;
        item.InstrumentID = quote;
      }
      if (item.ExchangeID == L"CZCE" && !item.ProductID.empty() &&
          (item.ProductID.back() == L'C' || item.ProductID.back() == L'P'))
        item.ProductID.pop_back();
      {
        std::lock_guard lock(contractLock_);
        Index(optionIndex_, item.InstrumentID, item);
      }
      optionTree_[item.ExchangeID][item.ProductID].push_back(item);
    }
  }
  return true;
}

tagDerurirContractItem CDerurirContract::SearchContractByCode(const std::wstring& id) {
  if (id.empty()) return tagDerurirContractItem();
  std::lock_guard lock(contractLock_);
  auto it = futuresIndex_.find(id);
  return it == futuresIndex_.end() ? tagDerurirContractItem() : it->second;
}

tagDerurirContractItem CDerurirContract::SearchContractWithOptionByCode(const std::wstring& id) {
  if (id.empty()) return tagDerurirContractItem();
  std::lock_guard lock(contractLock_);
  auto it = futuresIndex_.find(id);
  if (it != futuresIndex_.end()) return it->second;
  auto o = optionIndex_.find(id);
  return o == optionIndex_.end() ? tagDerurirContractItem() : o->second;
}

bool CDerurirContract::HasOption(const std::wstring& id) {
  std::lock_guard lock(contractLock_);
  auto o = optionIndex_.find(id);
  return o != optionIndex_.end() && (o->second.ProductClass == '2' || o->second.ProductClass == '6');
}

const tagDerurirContractItem& CDerurirContract::SearchOptionContractByCode(const std::wstring& id) const {
  auto o = optionIndex_.find(id);
  return id.empty() || o == optionIndex_.end() ? EmptyItem() : o->second;
}

const tagDerurirContractItem& CDerurirContract::SearchContractByQvCode(const std::wstring& qv) const {
  auto o = qvIndex_.find(qv);
  return o == qvIndex_.end() ? EmptyItem() : o->second;
}

const tagDerurirContractItem& CDerurirContract::SearchVarietyByCode(const std::wstring& product) const {
  for (const auto& f : futures_)
    if (f.ProductID == product) return f;
  return EmptyItem();
}

std::wstring CDerurirContract::GetVarietyCode(const std::wstring& name, bool shortName) const {
  for (const auto& f : futures_)
    if (EqualNoCase(shortName ? f.VarietyShortName : f.Variety, name)) return f.ProductID;
  return std::wstring();
}

std::wstring CDerurirContract::GetVarietyName(const std::wstring& product, bool shortName) const {
  for (const auto& f : futures_)
    if (f.ProductID == product) return shortName ? f.VarietyShortName : f.Variety;
  return std::wstring();
}

std::wstring CDerurirContract::GetMarketName(const std::wstring& exchangeId) const {
  for (const auto& [id, name] : kExchangeNames)
    if (exchangeId == id) return name;
  return std::wstring();
}

std::wstring CDerurirContract::GetMarketCode(const std::wstring& shortName) const {
  for (const auto& [id, name] : kExchangeNames)
    if (shortName == name) return id;
  return std::wstring();
}

std::wstring CDerurirContract::ConvertDCEOptionTradeCode2QuoteCode(const std::wstring& code) const {
  auto it = dceTradeToQuote_.find(code);
  return it == dceTradeToQuote_.end() ? code : it->second;
}

std::wstring CDerurirContract::ConvertDCEOptionQuoteCode2TradeCode(const std::wstring& code) const {
  auto it = dceQuoteToTrade_.find(code);
  return it == dceQuoteToTrade_.end() ? code : it->second;
}

void CDerurirContract::SetMkCode2DerurirOptionName(const MarketCode& code, const std::string& name) {
  std::lock_guard lock(optionNameLock_);
  optionNames_[code] = name;
}

std::string CDerurirContract::GetDerurirOptionName(const MarketCode& code) {
  std::lock_guard lock(optionNameLock_);
  return optionNames_[code];
}

bool CDerurirContract::CheckContractRisk(const DERURIR::VZCCHZCXRes_FT30014& position, std::wstring& message) {
  message.clear();
  tagDerurirContractItem rec;
  {
    std::lock_guard lock(contractLock_);
    auto it = futuresIndex_.find(position.InstrumentID);
    if (it == futuresIndex_.end()) return false;
    rec = it->second;
  }
  if (rec.InstrumentID.empty()) return false;
  const std::wstring& name = rec.ClientInstrumentName;
  const int day = DERURIR::LeadingInt(position.TradingDay);
  const int Y = day / 10000, M = day / 100 % 100, D = day % 100;
  auto format = [](const wchar_t* f, const std::wstring& a, const std::wstring* b) {
    wchar_t buf[512];
    if (b)
      swprintf(buf, 512, f, a.c_str(), b->c_str());
    else
      swprintf(buf, 512, f, a.c_str());
    return std::wstring(buf);
  };
  const bool nextIsDelivery = (Y == rec.DeliveryYear && rec.DeliveryMonth == M + 1) ||
                              (rec.DeliveryYear == Y + 1 && M == 12 && rec.DeliveryMonth == 1);
  const std::wstring shortName = GetMarketName(rec.ExchangeID);
  if (nextIsDelivery) {
    int days = 31;
    if (M == 4 || M == 6 || M == 9 || M == 11) days = 30;
    else if (M == 2) days = ((Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0) ? 29 : 28;
    else if (M < 1 || M > 12) days = 30;
    const bool dz = shortName == L"郑商所" || shortName == L"大商所";
    if (days - D < 7) {
      if (dz)
        message = format(L"尊敬的客户您好，您持有的%ls合约临近交割月，由于大连交易所、郑州交易所禁止自然人持仓进入交割月，请最晚于本月最后一个交易日下午收盘前平仓。否则公司将根据交易所规则对您大连郑州的%ls合约进行强平。", name, &name);
      else if (shortName == L"上期所")
        message = format(L"尊敬的客户您好，您持有的%ls合约临近交割月，由于上海交易所对自然人持仓进入交割月需调成整数倍，请最晚于本月最后一个交易日下午收盘前调整成整数倍。否则公司将根据交易所规则对您上海的%ls合约进行强平。", name, &name);
      else if (shortName == L"上期能源")
        message = format(L"尊敬的客户您好，您持有的%ls合约临近交割月，由于上期能源交易所对自然人持仓进入交割月需调成整数倍，请最晚于本月最后一个交易日下午收盘前调整成整数倍。否则公司将根据交易所规则对您上海的%ls合约进行强平。", name, &name);
    } else {
      if (dz)
        message = format(L"尊敬的客户您好，您持有的%ls合约临近交割月，由于大连交易所、郑州交易所禁止自然人持仓进入交割月，请及时调整临近交割月持仓。", name, nullptr);
      else if (shortName == L"上期所")
        message = format(L"尊敬的客户您好，您持有的%ls合约临近交割月，由于上海交易所对自然人持仓进入交割月需调成整数倍，请及时调整持仓手数。详情请见上期所官网或公司官网。", name, nullptr);
      else if (shortName == L"上期能源")
        message = format(L"尊敬的客户您好，您持有的%ls合约临近交割月，由于上期能源交易所对自然人持仓进入交割月需调成整数倍，请及时调整持仓手数。详情请见上期能源交易所官网或公司官网。", name, nullptr);
    }
  } else if (Y == rec.DeliveryYear && M == rec.DeliveryMonth && shortName != L"中金所") {
    const int expire = DERURIR::LeadingInt(rec.ExpireDate);
    wchar_t buf[512];
    swprintf(buf, 512, L"尊敬的客户您好，您持有的%ls合约已经进入交割月，%d月%d日为该合约最后交易日，请最晚于最后交易日前第三个交易日下午收盘前平仓。",
             name.c_str(), expire / 100 % 100, expire % 100);
    message = buf;
  }
  return !message.empty();
}

namespace DERURIR {

bool IsOption(const std::wstring& id) { return CDerurirContract::GetInstance()->HasOption(id); }

std::wstring GetQuoteInstrumentFromTradeInstrument(const std::wstring& id) {
  return ConvertDceOptionCode() ? CDerurirContract::GetInstance()->ConvertDCEOptionTradeCode2QuoteCode(id) : id;
}

std::wstring GetTradeInstrumentFromQuoteInstrument(const std::wstring& id) {
  return ConvertDceOptionCode() ? CDerurirContract::GetInstance()->ConvertDCEOptionQuoteCode2TradeCode(id) : id;
}

std::string QuoteFromTrade(const std::string& id) {
  return WStringToGbk(GetQuoteInstrumentFromTradeInstrument(GbkToWString(id.c_str())));
}

std::string TradeFromQuote(const std::string& id) {
  return WStringToGbk(GetTradeInstrumentFromQuoteInstrument(GbkToWString(id.c_str())));
}

MarketCode GetQuoteMarketFromTradeCode(const MarketCode& code) {
  MarketCode out = code;
  if (ConvertDceOptionCode() && code.market == 140) out.code = QuoteFromTrade(code.code);
  return out;
}

MarketCode GetTradeMarketFromQuoteCode(const MarketCode& code) {
  MarketCode out = code;
  if (ConvertDceOptionCode() && code.market == 140) out.code = TradeFromQuote(code.code);
  return out;
}

}  // namespace DERURIR

// ---- products ----

FutProductInfo* FutProductInfo::GetInstance() {
  if (g_products == nullptr) g_products = new FutProductInfo();
  return g_products;
}

void FutProductInfo::ReleaseInstance() {
  delete g_products;
  g_products = nullptr;
}

namespace {

// Leading decimal integer as a signed 64-bit value; 0 when the text does not start with a number.
long long LeadingInt64(const CString& text) {
  const std::wstring t(static_cast<const wchar_t*>(text));
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == L'-' || t[i] == L'+')) neg = t[i++] == L'-';
  long long v = 0;
  while (i < t.size() && t[i] >= L'0' && t[i] <= L'9' && v < 100000000000000LL) v = v * 10 + (t[i++] - L'0');
  return neg ? -v : v;
}

int LoadMarketUnit(CMarkup& xml, std::map<std::wstring, FutProductItem>& items) {
  xml.ResetPos();
  if (!xml.FindElem(L"InstrumentList")) return 0;
  xml.IntoElem();
  while (xml.FindElem(L"Instrument")) {
    xml.IntoElem();
    FutProductItem item;
    auto text = [&](const wchar_t* name, std::wstring& out) {
      if (xml.FindElem(name)) out = static_cast<const wchar_t*>(xml.GetData());
    };
    auto number = [&](const wchar_t* name) -> long long {
      return xml.FindElem(name) ? LeadingInt64(xml.GetData()) : 0;
    };
    text(L"ProductID", item.ProductID);
    text(L"ExchangeID", item.ExchangeID);
    text(L"Variety", item.Variety);
    text(L"VarietyShortName", item.VarietyShortName);
    item.VolumeMultiplier = static_cast<int>(static_cast<uint32_t>(number(L"VolumeMultiplier")));
    text(L"MeasurementUnit", item.MeasurementUnit);
    text(L"QuoteUnit", item.QuoteUnit);
    item.MinPriceChange = static_cast<float>(static_cast<double>(number(L"MinPriceChange")));
    item.Precision = static_cast<int>(static_cast<uint32_t>(number(L"Precision")));
    items.emplace(item.ProductID, item);
    xml.OutOfElem();
  }
  return 1;
}

}  // namespace

FutProductInfo::FutProductInfo() {
  CMarkup xml;
  const std::wstring path = GetExeDirectory() + L"/config/VolumeMultiplier.xml";
  if (xml.Load(path.c_str())) LoadMarketUnit(xml, items_);
}

int FutProductInfo::LoadFromText(const std::string& text) {
  CMarkup xml;
  items_.clear();
  if (!xml.SetDoc(Utf8ToWString(text.c_str()).c_str())) return 0;
  return LoadMarketUnit(xml, items_);
}

int FutProductInfo::GetProductInfo(FutProductItem& out, int, const std::wstring& productId) const {
  auto it = items_.find(productId);
  if (it == items_.end()) return 0;
  out = it->second;
  return 1;
}

int FutProductInfo::GetProductInfo(FutProductItem& out, std::string code, bool) const {
  if (code.empty()) return 0;
  const char last = code.back();
  if (last == 'm' || last == 'M' || last == 's' || last == 'S') code.pop_back();
  const size_t digit = code.find_first_of("0123456789");
  if (digit != std::string::npos) code.resize(digit);
  return GetProductInfo(out, 0, GbkToWString(code.c_str()));
}
