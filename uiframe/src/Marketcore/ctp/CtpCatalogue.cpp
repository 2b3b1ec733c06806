// The instrument catalogue and the option chains built from the instrument answer: collected on the API
// thread, processed on a worker into local tables, then each table swapped in under its own lock.
#include <cstdlib>
#include <thread>

#include "Marketcore/CtpTradeInterface.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"

namespace {

bool IsDoubleZero(double v) { return v > -0.00001 && v < 0.00001; }
bool IsOptionClass(char c) { return c == '2' || c == '6'; }

bool Digit(char c) { return c >= '0' && c <= '9'; }

// The whole code against letters(A-z), digits, up to two of M/S, -?[CPcp]+-?, digits. Every group is
// delimited by a character class the next one excludes, so one forward pass decides the match.
struct OptionMatch {
  std::string letters, month, monthLetters, token, strike;
};
bool MatchOptionCode(const std::string& code, OptionMatch& m) {
  size_t i = 0;
  const size_t n = code.size();
  auto run = [&](auto pred, size_t max) {
    const size_t start = i;
    while (i < n && i - start < max && pred(code[i])) ++i;
    return code.substr(start, i - start);
  };
  m.letters = run([](char c) { return c >= 'A' && c <= 'z'; }, n);
  m.month = run(Digit, n);
  m.monthLetters = run([](char c) { return c == 'M' || c == 'S'; }, 2);
  const size_t tokenStart = i;
  if (i < n && code[i] == '-') ++i;
  const std::string cp = run([](char c) { return c == 'C' || c == 'P' || c == 'c' || c == 'p'; }, n);
  if (i < n && code[i] == '-') ++i;
  m.token = code.substr(tokenStart, i - tokenStart);
  m.strike = run(Digit, n);
  return !m.letters.empty() && !m.month.empty() && !cp.empty() && !m.strike.empty() && i == n;
}

template <class T>
void Publish(std::mutex& m, T& store, T& local) {
  std::lock_guard g(m);
  store.swap(local);
}

}  // namespace

int CtpTradeInterface::CtpMarketNumber(const std::string& exchangeId, bool option) {
  static const std::map<std::string, std::pair<int, int>> markets = {
      {"SHFE", {113, 151}}, {"DCE", {114, 140}},   {"CZCE", {115, 141}},
      {"INE", {142, 163}},  {"CFFEX", {220, 221}}, {"GFEX", {225, 226}}};
  const auto it = markets.find(exchangeId);
  if (it == markets.end()) return 0;
  return option ? it->second.second : it->second.first;
}

bool CtpTradeInterface::ParseOptionCode(const std::string& code, CtpOptionCodeParts& out) {
  OptionMatch m;
  if (!MatchOptionCode(code, m)) return false;
  out.underlying = m.letters + m.month;
  out.strike = std::strtod(m.strike.c_str(), nullptr);
  out.monthLetters = !m.monthLetters.empty();
  const std::string& token = m.token;
  out.kind = token == "C" || token == "c" || token == "-c-" || token == "-C-" ? '1' : '2';
  return true;
}

bool CtpTradeInterface::IsCallCode(const std::string& code) {
  size_t i = 0;
  while (i < code.size() && (code[i] < '0' || code[i] > '9')) ++i;
  if (i == code.size()) return false;
  while (i < code.size() && code[i] >= '0' && code[i] <= '9') ++i;
  if (i < 1) return false;
  for (; i + 1 < code.size(); ++i) {
    if (code[i] >= '0' && code[i] <= '9') return false;
    if (code[i] == 'c' || code[i] == 'C') return true;
  }
  return false;
}

bool CtpTradeInterface::IsMSOption(const MarketCode& code) {
  CtpOptionCodeParts parts;
  return ParseOptionCode(code.code, parts) && parts.monthLetters;
}

void CtpTradeInterface::PushInstrumentDataInfo(const CThostFtdcInstrumentField* record, bool isLast) {
  if (!record) return;
  std::unique_ptr<std::map<std::string, CThostFtdcInstrumentField>> done;
  {
    std::lock_guard g(pendingMutex_);
    if (!pending_) pending_ = std::make_unique<std::map<std::string, CThostFtdcInstrumentField>>();
    const char c = record->ProductClass;
    if (c == '1' || c == '2' || c == '3' || c == '6') pending_->emplace(CtpFieldText(record->InstrumentID), *record);
    if (isLast) done = std::exchange(pending_, std::make_unique<std::map<std::string, CThostFtdcInstrumentField>>());
  }
  if (!done) return;
  // Joined rather than detached, so that releasing the store never races a running worker.
  std::lock_guard g(pendingMutex_);
  if (catalogueWorker_.joinable()) catalogueWorker_.join();
  catalogueWorker_ = std::thread([this, set = std::move(done)]() mutable { ProcessInstrument(std::move(set)); });
}

CtpTradeInterface::~CtpTradeInterface() {
  std::lock_guard g(pendingMutex_);
  if (catalogueWorker_.joinable()) catalogueWorker_.join();
}

void CtpTradeInterface::SetMarginRate(std::string id, const CThostFtdcInstrumentMarginRateField* rate) {
  if (!rate) return;
  {
    std::lock_guard g(figuresMutex_);
    marginRates_[id] = *rate;
  }
  AddTradeInfoVersion();
}

bool CtpTradeInterface::GetMarginRate(std::string id, double& out) {
  std::lock_guard g(figuresMutex_);
  const auto it = marginRates_.find(id);
  if (it == marginRates_.end()) return false;
  out = it->second.LongMarginRatioByMoney;
  return true;
}

bool CtpTradeInterface::HasMarginRage(std::string id) {
  std::lock_guard g(figuresMutex_);
  return marginRates_.count(id) > 0;
}

void CtpTradeInterface::SetMaxOrderVolume(std::string id, int volume) {
  {
    std::lock_guard g(figuresMutex_);
    maxOrderVolumes_[id] = volume;
  }
  AddTradeInfoVersion();
}

int CtpTradeInterface::GetMaxOrderVolume(std::string id) {
  std::lock_guard g(figuresMutex_);
  const auto it = maxOrderVolumes_.find(id);
  return it == maxOrderVolumes_.end() ? 0 : it->second;
}

void CtpTradeInterface::SetOptionInstrTradeCost(const CThostFtdcOptionInstrTradeCostField* cost) {
  if (!cost) return;
  {
    std::lock_guard g(figuresMutex_);
    tradeCosts_[CtpFieldText(cost->InstrumentID)] = *cost;
  }
  AddTradeInfoVersion();
}

bool CtpTradeInterface::GetOptionTradeCost(std::string id, CThostFtdcOptionInstrTradeCostField& out) {
  std::lock_guard g(figuresMutex_);
  const auto it = tradeCosts_.find(id);
  if (it == tradeCosts_.end()) return false;
  out = it->second;
  return true;
}

bool CtpTradeInterface::HasOptionInstrTradeCost(std::string id) {
  std::lock_guard g(figuresMutex_);
  return tradeCosts_.count(id) > 0;
}

void CtpTradeInterface::ProcessInstrument(std::unique_ptr<std::map<std::string, CThostFtdcInstrumentField>> records) {
  if (!records) return;
  NoteMissingNeighbourOnce(L"CtpTradeInterface",
                           "quote records, quote-record index, combination legs and keyboard items of the catalogue");
  std::map<std::string, int> instrumentMarket;
  std::map<std::string, std::set<MarketCode>> productContracts;
  std::map<std::string, std::set<std::string>> productCodes;
  std::map<std::string, std::string> instrumentProduct;
  std::map<int, std::set<std::string>> marketProducts;
  std::map<MarketCode, MarketCode> optionUnderlying;
  std::map<MarketCode, std::vector<MarketCode>> underlyingOptions;
  OptionChain chain;
  std::map<std::string, std::string> optionToUnderlying, underlyingToOption;

  for (const auto& [id, r] : *records) {
    const std::string exchange = CtpFieldText(r.ExchangeID);
    const std::string product = CtpFieldText(r.ProductID);
    const bool option = IsOptionClass(r.ProductClass);
    const int market = CtpMarketNumber(exchange, option);
    if (market != 0) instrumentMarket[id] = market;
    productContracts[product].insert(MarketCode(static_cast<uint16_t>(market), id));
    productCodes[product].insert(id);
    instrumentProduct[id] = product;
    marketProducts[market].insert(product);
    if (!option) continue;
    // Option step: underlying in the exchange's futures market; index options name their futures product.
    std::string underlyingId = CtpFieldText(r.UnderlyingInstrID);
    if (r.ProductClass == '6') {
      static const std::pair<const char*, const char*> kIndex[] = {{"HO", "IH"}, {"IO", "IF"}, {"CO", "IC"}, {"MO", "IM"}};
      for (const auto& [from, to] : kIndex) {
        if (product != from) continue;
        for (size_t p = underlyingId.find(from); p != std::string::npos; p = underlyingId.find(from, p + 2))
          underlyingId.replace(p, 2, to);
      }
    }
    const MarketCode self(static_cast<uint16_t>(market), id);
    const MarketCode underlying(static_cast<uint16_t>(CtpMarketNumber(exchange, false)), underlyingId);
    optionUnderlying[self] = underlying;
    underlyingOptions[underlying].push_back(self);
    const unsigned expiry = static_cast<unsigned>(std::strtoul(CtpFieldText(r.ExpireDate).c_str(), nullptr, 10));
    CallAndPutOption& entry = chain[underlying][expiry][r.StrikePrice];
    if (r.OptionsType == '1' || r.OptionsType == '2') {
      (r.OptionsType == '1' ? entry.call : entry.put) = self;
      entry.expireDate = static_cast<int32_t>(expiry);
    }
  }

  // Product pairing and strike indexes.
  for (auto& [underlying, expiries] : chain) {
    int counter = 0;
    bool paired = false;
    for (auto& [expiry, strikes] : expiries) {
      for (auto& [strike, entry] : strikes) {
        if (!paired) {
          const auto u = instrumentProduct.find(underlying.code);
          const auto o = instrumentProduct.find(entry.call.code);
          if (u != instrumentProduct.end() && o != instrumentProduct.end()) {
            optionToUnderlying.emplace(o->second, u->second);
            underlyingToOption.emplace(u->second, o->second);
            paired = true;
          }
        }
        entry.index = counter++;
      }
    }
  }

  std::map<std::string, CThostFtdcInstrumentField> instruments(std::move(*records));
  Publish(instrumentMutex_, instruments_, instruments);
  Publish(instrumentMarketMutex_, instrumentMarket_, instrumentMarket);
  Publish(productContractsMutex_, productContracts_, productContracts);
  Publish(productCodesMutex_, productCodes_, productCodes);
  Publish(instrumentProductMutex_, instrumentProduct_, instrumentProduct);
  Publish(marketProductsMutex_, marketProducts_, marketProducts);
  Publish(optionUnderlyingMutex_, optionUnderlying_, optionUnderlying);
  Publish(underlyingOptionsMutex_, underlyingOptions_, underlyingOptions);
  Publish(chainMutex_, chain_, chain);
  {
    std::lock_guard g(productPairMutex_);
    optionToUnderlyingProduct_.swap(optionToUnderlying);
    underlyingToOptionProduct_.swap(underlyingToOption);
  }
  SetHasInstrumentData();
}

bool CtpTradeInterface::HasInstrumentData() {
  std::lock_guard g(arrivedMutex_);
  return instrumentArrived_;
}

void CtpTradeInterface::SetHasInstrumentData() {
  std::lock_guard g(arrivedMutex_);
  instrumentArrived_ = true;
}

bool CtpTradeInterface::GetInstrumentDataInfo(std::string code, CThostFtdcInstrumentField& out) {
  std::lock_guard g(instrumentMutex_);
  const auto it = instruments_.find(code);
  if (it == instruments_.end()) return false;
  out = it->second;
  return true;
}

std::string CtpTradeInterface::GetCodeNameByCode(std::string id) {
  CThostFtdcInstrumentField r;
  return GetInstrumentDataInfo(std::move(id), r) ? CtpFieldText(r.InstrumentName) : std::string();
}

std::string CtpTradeInterface::GetProductIDByMarketCode(const MarketCode& code) {
  std::lock_guard g(instrumentProductMutex_);
  const auto it = instrumentProduct_.find(code.code);
  return it == instrumentProduct_.end() ? std::string() : it->second;
}

MarketCode CtpTradeInterface::GetMarketCodeFromInstrumentID(const std::string& id) {
  // The instrument-market table stands in for the quote-record index, which is not built.
  std::lock_guard g(instrumentMarketMutex_);
  const auto it = instrumentMarket_.find(id);
  return it == instrumentMarket_.end() ? MarketCode() : MarketCode(static_cast<uint16_t>(it->second), id);
}

std::set<std::string> CtpTradeInterface::GetCodeListByProductID(std::string productId) {
  std::lock_guard g(productCodesMutex_);
  const auto it = productCodes_.find(productId);
  return it == productCodes_.end() ? std::set<std::string>() : it->second;
}

std::set<MarketCode> CtpTradeInterface::GetMarketCodeListByOptionProductID(const std::string& productId) {
  std::lock_guard g(productContractsMutex_);
  const auto it = productContracts_.find(productId);
  return it == productContracts_.end() ? std::set<MarketCode>() : it->second;
}

std::set<std::string> CtpTradeInterface::GetMarketProductIDSet(int market) {
  std::lock_guard g(marketProductsMutex_);
  const auto it = marketProducts_.find(market);
  return it == marketProducts_.end() ? std::set<std::string>() : it->second;
}

// ---- option chains ----

MarketCode CtpTradeInterface::GetUnderlyingByOption(const MarketCode& option) {
  {
    std::lock_guard g(optionUnderlyingMutex_);
    const auto it = optionUnderlying_.find(option);
    if (it != optionUnderlying_.end()) return it->second;
  }
  CtpOptionCodeParts parts;
  if (!ParseOptionCode(option.code, parts)) return MarketCode();
  std::lock_guard g(instrumentMarketMutex_);
  const auto it = instrumentMarket_.find(parts.underlying);
  return it == instrumentMarket_.end() ? MarketCode() : MarketCode(static_cast<uint16_t>(it->second), parts.underlying);
}

std::vector<MarketCode> CtpTradeInterface::GetOptionByUnderlying(const MarketCode& underlying) {
  std::lock_guard g(underlyingOptionsMutex_);
  const auto it = underlyingOptions_.find(underlying);
  return it == underlyingOptions_.end() ? std::vector<MarketCode>() : it->second;
}

unsigned CtpTradeInterface::GetOptionExpireDate(const MarketCode& option) {
  CThostFtdcInstrumentField r;
  if (!GetInstrumentDataInfo(option.code, r)) return 0;
  return static_cast<unsigned>(std::strtoul(CtpFieldText(r.ExpireDate).c_str(), nullptr, 10));
}

std::vector<unsigned> CtpTradeInterface::GetOptionExpireDateByUnderlying(const MarketCode& underlying) {
  std::vector<unsigned> out;
  std::lock_guard g(chainMutex_);
  const auto it = chain_.find(underlying);
  if (it != chain_.end())
    for (const auto& e : it->second) out.push_back(e.first);
  return out;
}

const std::vector<CallAndPutOption>& CtpTradeInterface::GetUnderlyingCallAndPutOptionList(const MarketCode& underlying,
                                                                                        int expiry) {
  pairsBuffer_.clear();
  std::lock_guard g(chainMutex_);
  const auto it = chain_.find(underlying);
  if (it == chain_.end()) return pairsBuffer_;
  const auto& expiries = it->second;
  const auto e = expiries.size() == 1 ? expiries.begin() : expiries.find(static_cast<unsigned>(expiry));
  if (e == expiries.end()) return pairsBuffer_;
  for (const auto& s : e->second) pairsBuffer_.push_back(s.second);
  return pairsBuffer_;
}

std::vector<MarketCode> CtpTradeInterface::GetUnderlyingOptionList(const MarketCode& underlying, int expiry) {
  std::vector<MarketCode> out;
  for (const CallAndPutOption& p : GetUnderlyingCallAndPutOptionList(underlying, expiry)) {
    out.push_back(p.call);
    out.push_back(p.put);
  }
  return out;
}

std::vector<std::string> CtpTradeInterface::GetUnderlyingOptionListInCode(const MarketCode& underlying, int expiry) {
  std::vector<std::string> out;
  for (const MarketCode& c : GetUnderlyingOptionList(underlying, expiry)) out.push_back(c.code);
  return out;
}

std::vector<MarketCode> CtpTradeInterface::GetFutureOptionListInDifferentExpireDate(const MarketCode& underlying) {
  std::vector<MarketCode> out;
  std::lock_guard g(chainMutex_);
  const auto it = chain_.find(underlying);
  if (it == chain_.end()) return out;
  for (const auto& [expiry, strikes] : it->second)
    if (!strikes.empty() && !strikes.begin()->second.call.code.empty()) out.push_back(strikes.begin()->second.call);
  return out;
}

std::set<MarketCode> CtpTradeInterface::GetMarketCodeListByUnderlyingProductIDOwnsOption(std::string productId) {
  std::set<MarketCode> contracts = GetMarketCodeListByOptionProductID(productId);
  std::set<MarketCode> out;
  std::lock_guard g(chainMutex_);
  for (const MarketCode& c : contracts) {
    const auto it = chain_.find(c);
    if (it != chain_.end() && !it->second.empty()) out.insert(c);
  }
  return out;
}

std::set<std::string> CtpTradeInterface::GetCodeListByProductIDOwnsOption(std::string productId) {
  std::set<std::string> out;
  for (const MarketCode& c : GetMarketCodeListByUnderlyingProductIDOwnsOption(std::move(productId))) out.insert(c.code);
  return out;
}

std::set<MarketCode> CtpTradeInterface::GetMarketCodeListByOptionProductIDOwnsOption(std::string optionProductId) {
  const std::set<MarketCode> options = GetMarketCodeListByOptionProductID(optionProductId);
  if (options.empty()) return {};
  const MarketCode underlying = GetUnderlyingByOption(*options.begin());
  return GetMarketCodeListByUnderlyingProductIDOwnsOption(GetProductIDByMarketCode(underlying));
}

std::string CtpTradeInterface::GetOptionProductFromUnderlyingProduct(const std::string& underlyingProduct) {
  std::lock_guard g(productPairMutex_);
  const auto it = underlyingToOptionProduct_.find(underlyingProduct);
  return it == underlyingToOptionProduct_.end() ? std::string() : it->second;
}

std::string CtpTradeInterface::GetUnderlyingProductFromOptionProduct(const std::string& optionProduct) {
  std::lock_guard g(productPairMutex_);
  const auto it = optionToUnderlyingProduct_.find(optionProduct);
  return it == optionToUnderlyingProduct_.end() ? std::string() : it->second;
}

double CtpTradeInterface::GetOptionStrikePrice(const MarketCode& option) {
  CThostFtdcInstrumentField r;
  if (GetInstrumentDataInfo(option.code, r)) return r.StrikePrice;
  CtpOptionCodeParts parts;
  return ParseOptionCode(option.code, parts) ? parts.strike : 0;
}

int CtpTradeInterface::CalcOptionValueTypeCTP(const MarketCode& option) {
  CThostFtdcInstrumentField r;
  if (option.code.empty() || !GetInstrumentDataInfo(option.code, r) || !IsOptionClass(r.ProductClass)) return -1;
  const MarketCode underlying = GetUnderlyingByOption(option);
  QuoteCenter* center = QuoteCenter::GetInstance();
  const StockInfo* o = center->GetStock(option);
  const StockInfo* u = center->GetStock(underlying);
  if (!o || !u || !o->snapshot || !u->snapshot) return -1;
  double p = u->snapshot->last;
  if (IsDoubleZero(p)) p = u->snapshot->preSettlement;
  if (IsDoubleZero(p)) return -1;
  const double d = p - GetOptionStrikePrice(option);
  if (r.OptionsType == '1') return IsDoubleZero(d) ? 0 : d > 0 ? 1 : 2;
  if (r.OptionsType == '2') return IsDoubleZero(d) ? 0 : d > 0 ? 2 : 1;
  return 0;
}

void CtpTradeInterface::GenOptionDataInfo() {
  {
    std::lock_guard g(chainMutex_);
    chain_.clear();
  }
  {
    std::lock_guard g(optionUnderlyingMutex_);
    optionUnderlying_.clear();
  }
  std::map<MarketCode, DictionaryOption> entries;
  {
    std::lock_guard g(dictionaryMutex_);
    entries = dictionaryOptions_;
  }
  if (entries.empty()) NoteMissingNeighbourOnce(L"CtpTradeInterface", "dictionary path of the instrument catalogue");
  for (const auto& [option, e] : entries) {
    int market = 0;
    {
      std::lock_guard g(instrumentMarketMutex_);
      const auto it = instrumentMarket_.find(e.underlying);
      if (it == instrumentMarket_.end()) continue;
      market = it->second;
    }
    const MarketCode underlying(static_cast<uint16_t>(market), e.underlying);
    {
      std::lock_guard g(optionUnderlyingMutex_);
      optionUnderlying_[option] = underlying;
    }
    const unsigned k = e.monthLetters ? 0 : 1;
    std::lock_guard g(chainMutex_);
    CallAndPutOption& entry = chain_[underlying][k][e.strike];
    if (e.kind == '1' || e.kind == '2') {
      (e.kind == '1' ? entry.call : entry.put) = option;
      entry.expireDate = static_cast<int32_t>(k);
    }
  }
}
