// Account state: the fund, position, margin and order-volume stores and the figures computed from them.
#include <cmath>
#include <cstring>

#include "Marketcore/TextConv.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "Marketcore/derurir/DerurirVocabulary.h"
#include "Marketcore/dict/ValueFormat.h"

namespace DERURIR {

namespace {
double Tiny(double v) { return v > -0.00001 && v < 0.00001 ? 0 : v; }
double Sign(char direction) { return direction == '2' ? 1.0 : -1.0; }

template <class T>
T* GetOrMakeRecord(std::map<std::wstring, std::unique_ptr<T>>& m, const std::wstring& account, bool create) {
  auto it = m.find(account);
  if (it != m.end()) return it->second.get();
  if (!create) return nullptr;
  auto rec = std::make_unique<T>();
  std::memset(static_cast<void*>(rec.get()), 0, sizeof(T));
  T* raw = rec.get();
  m.emplace(account, std::move(rec));
  return raw;
}
}  // namespace

CTradingAccountField_FT30009* DerurirInterface::GetFT30009Data(const std::wstring& account, bool create) {
  return GetOrMakeRecord(funds_, account, create);
}

CTradingAccountField_FT30009* DerurirInterface::GetFT30009DataByCurrUser() {
  DerurirUser user;
  return CurrentUser(user) ? GetFT30009Data(user.account, true) : nullptr;
}

CThostFtdcQryMaxOrderVolumeField* DerurirInterface::GetFT30017Data(const std::wstring& account, char direction,
                                                                    bool create) {
  return GetOrMakeRecord(direction == '0' ? maxVolumeBuy_ : maxVolumeOther_, account, create);
}

CThostFtdcQryMaxOrderVolumeField* DerurirInterface::GetFT30017DataByCurrUser(char direction) {
  DerurirUser user;
  return CurrentUser(user) ? GetFT30017Data(user.account, direction, false) : nullptr;
}

void DerurirInterface::ReadPositionDataInLock(std::vector<VZCCHZCXRes_FT30014>& out) {
  if (&out == &m_positions) return;
  std::lock_guard lock(m_positionLock);
  out = m_positions;
}

int DerurirInterface::FindMarginRatio(const std::string& code, double& out) const {
  auto it = marginRatios_.find(code);
  if (it == marginRatios_.end()) return 0;
  out = it->second;
  return 1;
}

int DerurirInterface::GetOptionTradeCost(const std::string& code, CThostFtdcOptionInstrTradeCostField& out) {
  auto it = tradeCosts_.find(code);
  if (it != tradeCosts_.end()) {
    out = it->second;
    return 1;
  }
  const tagDerurirContractItem c =
      CDerurirContract::GetInstance()->SearchContractWithOptionByCode(GbkToWString(code.c_str()));
  if (c.InstrumentID.empty() || c.ExchangeID != L"DCE") return 0;
  it = tradeCosts_.find(TradeFromQuote(code));
  if (it == tradeCosts_.end()) return 0;
  out = it->second;
  return 1;
}

VZCCHZCXRes_FT30014 DerurirInterface::GetPositionData(const std::wstring& instrument, char direction) const {
  for (const auto& p : m_positions)
    if (p.InstrumentID == instrument && p.PosiDirection == direction) return p;
  return VZCCHZCXRes_FT30014();
}

double DerurirInterface::GetPresettlementPriceFromPositon(const std::wstring& instrument) const {
  for (const auto& p : m_positions)
    if (p.InstrumentID == instrument) return p.PreSettlementPrice;
  return 0;
}

bool DerurirInterface::IsPositionCode(const MarketCode& code) const {
  const std::wstring id = GbkToWString(code.code.c_str());
  for (const auto& p : m_positions)
    if (p.InstrumentID == id) return true;
  return false;
}

namespace {
bool Matches(const VZCCHZCXRes_FT30014& p, const std::wstring& instrument) {
  return p.InstrumentID == instrument || GetDerurirContractItem(p.InstrumentID).InstrumentID == instrument;
}
}  // namespace

bool DerurirInterface::IsHasPositionBaseVzhy(const std::wstring& instrument) const {
  for (const auto& p : m_positions)
    if (Matches(p, instrument)) return true;
  return false;
}

int DerurirInterface::GetPostionEnouthEmptyState(const std::wstring& instrument, int& l, int& s) const {
  l = s = 0;
  for (const auto& p : m_positions) {
    if (!Matches(p, instrument)) continue;
    if (p.PosiDirection == '2') l += p.Position;
    else if (p.PosiDirection == '3') s += p.Position;
  }
  return 1;
}

int DerurirInterface::GetPostionEnouthEmptyStateToday(const std::wstring& instrument, int& l, int& s) const {
  l = s = 0;
  for (const auto& p : m_positions) {
    if (!Matches(p, instrument)) continue;
    if (p.PosiDirection == '2') l += p.TodayPosition;
    else if (p.PosiDirection == '3') s += p.TodayPosition;
  }
  return 1;
}

int DerurirInterface::GetPostionEnouthTradeState(const std::wstring& instrument, int& l, int& s) const {
  l = s = 0;
  for (const auto& p : m_positions) {
    if (!Matches(p, instrument)) continue;
    if (p.PosiDirection == '2') l += p.Position - p.ShortFrozen;
    else if (p.PosiDirection == '3') s += p.Position - p.LongFrozen;
  }
  return 1;
}

double DerurirInterface::PositionPrice(const VZCCHZCXRes_FT30014& p, const tagDerurirContractItem& c) const {
  return IsNeedCalcDingshi(c.InstrumentID) ? p.CurrentPrice : p.SettlementPrice;
}

double DerurirInterface::GetTransactionFloat(const std::wstring& instrument, char direction, char hedge) const {
  for (const auto& p : m_positions) {
    if (p.InstrumentID != instrument || p.PosiDirection != direction || p.HedgeFlag != hedge) continue;
    const tagDerurirContractItem c = CDerurirContract::GetInstance()->SearchContractByCode(p.InstrumentID);
    if (c.InstrumentID.empty()) continue;
    return Tiny((p.CurrentPrice - p.AvgOpenPrice) * (direction == '2' ? 1 : -1) * p.Position * c.VolumeMultiple);
  }
  return 0;
}

double DerurirInterface::CalPositionDsyk(const VZCCHZCXRes_FT30014& p) const {
  const tagDerurirContractItem c = CDerurirContract::GetInstance()->SearchContractByCode(p.InstrumentID);
  if (c.InstrumentID.empty()) return 0;
  const double price = PositionPrice(p, c);
  return Tiny((p.Position * price * c.VolumeMultiple - (p.PositionCost - p.PositionCostOffset)) * Sign(p.PosiDirection));
}

double DerurirInterface::CalPositionZbfy(const VZCCHZCXRes_FT30014& p) const {
  const tagDerurirContractItem c = CDerurirContract::GetInstance()->SearchContractWithOptionByCode(p.InstrumentID);
  if (c.InstrumentID.empty()) return 0;
  const double price = PositionPrice(p, c);
  return Tiny((p.Position * price * c.VolumeMultiple - p.OpenCost) * Sign(p.PosiDirection));
}

double DerurirInterface::CalPositionMarketValue(const VZCCHZCXRes_FT30014& p) const {
  const tagDerurirContractItem c = CDerurirContract::GetInstance()->SearchContractWithOptionByCode(p.InstrumentID);
  if (c.InstrumentID.empty()) return 0;
  const double price = PositionPrice(p, c);
  CString text;
  double rounded = 0;
  if (std::fabs(price) >= 0.00001 && c.Precision >= 0 && c.Precision <= 5) {
    TradeFormatValue(price, text, true, c.Precision);
    if (!ParseStrictDouble(WStringToGbk(static_cast<const wchar_t*>(text)), rounded)) rounded = 0;
  }
  return p.Position * rounded * c.VolumeMultiple;
}

double DerurirInterface::CalTotalPositionDsyk() const {
  double sum = 0;
  for (const auto& p : m_positions) sum = MoneyAdd(sum, CalPositionDsyk(p));
  return sum;
}

double DerurirInterface::CalTotalPositionValue() const {
  double sum = 0;
  for (const auto& p : m_positions)
    if (!IsOption(p.InstrumentID)) sum = MoneyAdd(sum, CalPositionValue(p));
  return sum;
}

double DerurirInterface::CalTotalPositionValueOptionLong() const {
  double sum = 0;
  for (const auto& p : m_positions)
    if (IsOption(p.InstrumentID) && p.PosiDirection == '2') sum = MoneyAdd(sum, CalPositionValue(p));
  return sum;
}

double DerurirInterface::CalTotalPositionValueOptionShort() const {
  double sum = 0;
  for (const auto& p : m_positions)
    if (IsOption(p.InstrumentID) && p.PosiDirection == '3') sum = MoneyAdd(sum, CalPositionValue(p));
  return sum;
}

double DerurirInterface::CalDynamicEquity(const CTradingAccountField_FT30009& f) const {
  return MoneyAdd(MoneyAdd(f.Balance, CalTotalPositionDsyk()), -f.PositionProfit);
}

double DerurirInterface::CalFundUtilizationRate(const CTradingAccountField_FT30009& f) const {
  const double divisor = CalDynamicEquity(f);
  if (divisor > -0.00001 && divisor < 0.00001) return 0;
  return MoneyAdd(f.CurrMargin, f.FrozenMargin) / divisor;
}

double DerurirInterface::CalLeverageRatio() {
  CTradingAccountField_FT30009* f = GetFT30009DataByCurrUser();
  if (f == nullptr) return 0;
  if (Tiny(f->TotalPositionValue) == 0 || Tiny(f->CurrMargin) == 0) return 0;
  return f->TotalPositionValue / f->CurrMargin;
}

double DerurirInterface::CalPreEquity(const CTradingAccountField_FT30009& f) {
  return MoneyAdd(MoneyAdd(MoneyAdd(f.PreBalance, -f.PreCredit), -f.PreMortgage), f.Mortgage);
}

double DerurirInterface::CalStaticEquity(const CTradingAccountField_FT30009& f) {
  return MoneyAdd(MoneyAdd(CalPreEquity(f), -f.Withdraw), f.Deposit);
}

// ---- the volume functions ----

int GetAvaiableNumber(int& today, int& history, const std::wstring& id, char direction, char hedge) {
  today = history = 0;
  for (const auto& p : DerurirInterface::GetInstance()->m_positions) {
    if (p.InstrumentID != id || p.PosiDirection != direction || p.HedgeFlag != hedge) continue;
    today = direction == '2' ? p.Counters[0] : p.Counters[1];
    history = direction == '2' ? p.Counters[2] : p.Counters[3];
    break;
  }
  return today + history;
}

int GetAvaiableNumber(const std::wstring& id, char direction, char hedge) {
  int t = 0, h = 0;
  return GetAvaiableNumber(t, h, id, direction, hedge);
}

int GetAvaiableNumber(const std::wstring& id, char hedge, int& longVolume, int& shortVolume) {
  longVolume = shortVolume = 0;
  for (const auto& p : DerurirInterface::GetInstance()->m_positions) {
    if (p.InstrumentID != id || p.HedgeFlag != hedge) continue;
    if (p.PosiDirection == '2')
      longVolume += p.Counters[0] + p.Counters[2];
    else
      shortVolume += p.Counters[1] + p.Counters[3];
  }
  return longVolume + shortVolume;
}

int GetPositionNumber(const std::wstring& id, char hedge, int& longClosable, int& shortClosable, int& longPosition,
                      int& shortPosition) {
  longPosition = shortPosition = 0;
  GetAvaiableNumber(id, hedge, longClosable, shortClosable);
  for (const auto& p : DerurirInterface::GetInstance()->m_positions) {
    if (p.InstrumentID != id || p.HedgeFlag != hedge) continue;
    if (p.PosiDirection == '2') longPosition = p.Position;
    else if (p.PosiDirection == '3') shortPosition = p.Position;
  }
  return 1;
}

int GetYestodayNumber(const VZCCHZCXRes_FT30014& p) {
  const int y = p.Position - p.TodayPosition;
  return y > 0 ? y : 0;
}

double GetOpenPrice(const VZCCHZCXRes_FT30014& p) {
  const tagDerurirContractItem c = GetDerurirContractItem(p.InstrumentID);
  if (c.VolumeMultiple < 1 || p.Position == 0) return 0;  // no lots: no price rather than a division by zero
  return p.OpenCost / (c.VolumeMultiple * static_cast<double>(p.Position));
}

}  // namespace DERURIR
