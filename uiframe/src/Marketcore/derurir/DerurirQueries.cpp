// The account queries (orders, trades, position details, funds, positions) and the reference queries
// (instruments, maximum order volume, margin rate).
#include <cstring>

#include "DerurirQueue.h"
#include "DerurirTables.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "Marketcore/derurir/DerurirVocabulary.h"
#include "Marketcore/derurir/PacedSender.h"

namespace DERURIR {

int QueueQuery(uint32_t owner, std::unique_ptr<RequestBase> record) {
  const int id = record->requestId;
  auto& h = GetDerurirHooks();
  if (h.pushRequestMsg) {
    h.pushRequestMsg(static_cast<int>(owner), record.release());
  } else {
    NoteMissingDerurirNeighbour("CTradeCoperation::PushRequestMsg");
  }
  return id;
}

// ---- requests ----

int DerurirInterface::Request_FT30001(uintptr_t window) {
  m_orders.clear();
  orderIndexValid_ = false;
  return QueueQuery(static_cast<uint32_t>(window), std::make_unique<RequestFT30001>(window, VZDrwtReqItem{}));
}

int DerurirInterface::Request_FT30002(uintptr_t window) {
  m_trades.clear();
  return QueueQuery(static_cast<uint32_t>(window), std::make_unique<RequestFT30002>(window, VZDrcjReqItem{}));
}

int DerurirInterface::Request_FT30006(uintptr_t window, const CThostFtdcQryInvestorPositionDetailField& query) {
  m_positionDetails.clear();
  DerurirUser user;
  const bool have = CurrentUser(user);
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  w.Key("MessageID");
  w.String("30006");
  w.Key("InstrumentID");
  w.String(query.InstrumentID.c_str());
  AddCommonFields(have ? &user : nullptr, w);
  w.EndObject();
  return SendDerurirMessage(window, have ? &user : nullptr, sb.GetString(), 30006, RequestIDGen());
}

int DerurirInterface::Request_FT30009(uintptr_t window) {
  DerurirUser user;
  if (!CurrentUser(user)) return 0;
  VZZHMXCXReq_FT30009 item;
  item.texts[3] = item.texts[4] = WStringToGbk(user.account);
  return QueueQuery(static_cast<uint32_t>(window), std::make_unique<RequestFT30009>(window, item));
}

int DerurirInterface::Request_FT30014(uintptr_t window) {
  return QueueQuery(static_cast<uint32_t>(window), std::make_unique<RequestFT30014>(window, VZCCHZCXReq_FT30014{}));
}

int DerurirInterface::Request_FT30013(uintptr_t window, const std::wstring& account, int) {
  DerurirUser user;
  if (!FindUser(account.c_str(), user)) return 0;
  return SendSimple(window, &user, 30013, nullptr);
}

int DerurirInterface::Request_FT30013(uintptr_t window, int) {
  return QueueQuery(static_cast<uint32_t>(window), std::make_unique<RequestFT30013>(window));
}

int DerurirInterface::Request_FT30025(uintptr_t window, const std::wstring& account, int) {
  DerurirUser user;
  if (!FindUser(account.c_str(), user)) return 0;
  return SendSimple(window, &user, 30025, nullptr);
}

int DerurirInterface::Request_FT30025(uintptr_t window, int) {
  return QueueQuery(static_cast<uint32_t>(window), std::make_unique<RequestFT30025>(window));
}

int DerurirInterface::Request_FT30017(uintptr_t window, const CThostFtdcQryMaxOrderVolumeField& q) {
  DerurirUser user;
  const bool have = CurrentUser(user);
  const std::string id = ConvertDceOptionCode() ? TradeFromQuote(q.InstrumentID) : std::string(q.InstrumentID);
  return SendSimple(window, have ? &user : nullptr, 30017, [&](JsonWriter& w) {
    w.Key("InstrumentID");
    w.String(id.c_str());
    w.Key("Direction");
    w.Int(static_cast<unsigned char>(q.Direction));
    w.Key("OffsetFlag");
    w.Int(static_cast<unsigned char>(q.OffsetFlag));
    w.Key("HedgeFlag");
    w.Int(static_cast<unsigned char>(q.HedgeFlag));
  });
}

int DerurirInterface::Request_FT30020(uintptr_t window, const std::string& instrument, int) {
  std::string id = instrument;
  const tagDerurirContractItem c =
      CDerurirContract::GetInstance()->SearchContractWithOptionByCode(GbkToWString(instrument.c_str()));
  if (!c.InstrumentID.empty() && c.ExchangeID == L"DCE" && ConvertDceOptionCode())
    id = TradeFromQuote(WStringToGbk(c.InstrumentID));
  return QueueQuery(static_cast<uint32_t>(window), std::make_unique<RequestFT30020>(window, id));
}

// ---- answers ----

int DerurirInterface::ParseItemData_FT30001(const rapidjson::Value& data, const std::wstring&) {
  m_orders.clear();
  orderIndexValid_ = false;
  m_conditionOrders.clear();
  {
    std::lock_guard lock(m_hangLock);
    m_hangOrders.clear();
  }
  if (data.IsArray()) {
    for (const auto& e : data.GetArray()) {
      COrderField_FT30001 o{};
      if (!OrderTable().Read(e, &o)) continue;
      DceToQuoteForm(o.InstrumentID, o.ExchangeID);
      if (IsConditionOrder(o.ContingentCondition)) m_conditionOrders.push_back(o);
      if (IsCanCancelOrder(o.OrderStatus, o.OrderSubmitStatus)) {
        std::lock_guard lock(m_hangLock);
        m_hangOrders.push_back(o);
      }
      m_orders.push_back(o);
    }
  }
  m_orders.insert(m_orders.begin(), m_rejectedOrders.begin(), m_rejectedOrders.end());
  RequestHangQuoteData();
  return 1;
}

int DerurirInterface::ParseItemData_FT30002(const rapidjson::Value& data, const std::wstring&) {
  m_trades.clear();
  if (data.IsArray()) {
    for (const auto& e : data.GetArray()) {
      CTradeField_FT30002 t{};
      if (!TradeTable().Read(e, &t)) continue;
      std::memset(t.ClientOrderSysID, 0, sizeof t.ClientOrderSysID);
      DceToQuoteForm(t.InstrumentID, t.ExchangeID);
      m_trades.push_back(t);
    }
  }
  for (auto& p : m_positions) p.Dsyk = CalPositionDsyk(p);
  return 1;
}

int DerurirInterface::ParseItemData_FT30006(const rapidjson::Value& data, const std::wstring&) {
  m_positionDetails.clear();
  if (data.IsArray()) {
    for (const auto& e : data.GetArray()) {
      CThostFtdcInvestorPositionDetailField d{};
      if (PositionDetailTable().Read(e, &d)) m_positionDetails.push_back(d);
    }
  }
  return 1;
}

void DerurirInterface::FillFundDerived(CTradingAccountField_FT30009& f, bool withEquity) {
  if (withEquity) {
    f.PreEquity = CalPreEquity(f);
    f.StaticEquity = CalStaticEquity(f);
  }
  f.DynamicEquity = CalDynamicEquity(f);
  f.TotalPositionValue = CalTotalPositionValue();
  f.OptionLongValue = CalTotalPositionValueOptionLong();
  f.OptionShortValue = CalTotalPositionValueOptionShort();
  f.LeverageRatio = Tiny0(f.TotalPositionValue) == 0 || Tiny0(f.CurrMargin) == 0 ? 0 : f.TotalPositionValue / f.CurrMargin;
  f.FundUtilizationRate = CalFundUtilizationRate(f);
}

int DerurirInterface::ParseItemData_FT30009(const rapidjson::Value& data, const std::wstring& account) {
  if (!data.IsArray() || data.Empty()) return 0;
  CTradingAccountField_FT30009 read{};
  if (!FundTable().Read(data[0], &read)) return 0;
  CTradingAccountField_FT30009* f = GetFT30009Data(account, true);
  if (f == nullptr) return 0;
  *f = read;
  auto& h = GetDerurirHooks();
  if (!fundFetched_ && positionFetched_ && h.postFundRefreshGuidance) h.postFundRefreshGuidance(0);
  fundFetched_ = true;
  if (!positionFetched_) return 1;
  FillFundDerived(*f, true);
  return 1;
}

void DerurirInterface::SetPositionFigures(VZCCHZCXRes_FT30014& p) const {
  p.Zbfy = CalPositionZbfy(p);
  p.Dsyk = CalPositionDsyk(p);
  p.MarketValue = CalPositionMarketValue(p);
}

int DerurirInterface::ParseItemData_FT30014(const rapidjson::Value& data, const std::wstring& account) {
  std::lock_guard lock(m_positionLock);
  m_positions.clear();
  m_optionPositions.clear();
  if (data.IsArray()) {
    int i = -1;
    for (const auto& e : data.GetArray()) {
      ++i;
      VZCCHZCXRes_FT30014 r;
      if (!PositionTable().Read(e, &r)) continue;
      const bool cost = !(r.OpenCost > -0.00001 && r.OpenCost < 0.00001) ||
                        !(r.PositionCost > -0.00001 && r.PositionCost < 0.00001);
      if (r.Position == 0 || !cost) continue;
      if (ConvertDceOptionCode()) r.InstrumentID = GetQuoteInstrumentFromTradeInstrument(r.InstrumentID);
      const tagDerurirContractItem c = CDerurirContract::GetInstance()->SearchContractWithOptionByCode(r.InstrumentID);
      if (c.InstrumentID.empty()) continue;  // no contract: no position of an unknown instrument
      r.ExchangeID = c.ExchangeID;
      const bool isLong = IsLong(r.PosiDirection);
      const int frozen = (isLong ? r.ShortFrozen : r.LongFrozen) + r.StrikeFrozen + r.AbandonFrozen;
      const int closable = r.Position - frozen;
      const int side = isLong ? 0 : 1;
      const bool split = c.ExchangeID == L"INE" || c.ExchangeID == L"SHFE";
      const int closableToday = side, closableHistory = 2 + side;
      const int frozenHistory = isLong ? 4 : 6, frozenToday = isLong ? 5 : 7;
      if (!split) {
        r.Counters[closableToday] = closable;
        r.Counters[frozenToday] = frozen;
        r.Counters[closableHistory] = 0;
        r.Counters[frozenHistory] = 0;
      } else if (r.PositionDate == '1') {
        r.Counters[closableToday] = closable;
        r.Counters[frozenToday] = frozen;
      } else if (r.PositionDate == '2') {
        r.Counters[closableHistory] = closable;
        r.Counters[frozenHistory] = frozen;
      }
      if (r.Position > 0 && c.VolumeMultiple > 0) r.AvgOpenPrice = r.OpenCost / r.Position / c.VolumeMultiple;
      r.CurrentPrice = r.SettlementPrice;
      VZCCHZCXRes_FT30014* same = nullptr;
      for (auto& p : m_positions)
        if (p.InstrumentID == r.InstrumentID && p.BrokerID == r.BrokerID && p.PosiDirection == r.PosiDirection &&
            p.HedgeFlag == r.HedgeFlag) {
          same = &p;
          break;
        }
      if (same != nullptr) {
        VZCCHZCXRes_FT30014& p = *same;
        p.YdPosition += r.YdPosition;
        p.Position += r.Position;
        p.LongFrozen += r.LongFrozen;
        p.ShortFrozen += r.ShortFrozen;
        p.OpenVolume += r.OpenVolume;
        p.CloseVolume += r.CloseVolume;
        p.CombPosition += r.CombPosition;
        p.CombLongFrozen += r.CombLongFrozen;
        p.CombShortFrozen += r.CombShortFrozen;
        p.TodayPosition += r.TodayPosition;
        p.StrikeFrozen += r.StrikeFrozen;
        p.AbandonFrozen += r.AbandonFrozen;
        for (double VZCCHZCXRes_FT30014::*m :
             {&VZCCHZCXRes_FT30014::LongFrozenAmount, &VZCCHZCXRes_FT30014::ShortFrozenAmount,
              &VZCCHZCXRes_FT30014::OpenAmount, &VZCCHZCXRes_FT30014::CloseAmount, &VZCCHZCXRes_FT30014::PositionCost,
              &VZCCHZCXRes_FT30014::PreMargin, &VZCCHZCXRes_FT30014::UseMargin, &VZCCHZCXRes_FT30014::FrozenMargin,
              &VZCCHZCXRes_FT30014::FrozenCash, &VZCCHZCXRes_FT30014::FrozenCommission, &VZCCHZCXRes_FT30014::CashIn,
              &VZCCHZCXRes_FT30014::Commission, &VZCCHZCXRes_FT30014::CloseProfit,
              &VZCCHZCXRes_FT30014::PositionProfit, &VZCCHZCXRes_FT30014::OpenCost,
              &VZCCHZCXRes_FT30014::ExchangeMargin, &VZCCHZCXRes_FT30014::CloseProfitByDate,
              &VZCCHZCXRes_FT30014::CloseProfitByTrade, &VZCCHZCXRes_FT30014::StrikeFrozenAmount,
              &VZCCHZCXRes_FT30014::PositionCostOffset})
          p.*m = MoneyAdd(p.*m, r.*m);
        for (int k = 0; k < 11; ++k) p.Counters[k] += r.Counters[k];
        if (p.Position != 0 && c.VolumeMultiple > 0) p.AvgOpenPrice = p.OpenCost / p.Position / c.VolumeMultiple;
        SetPositionFigures(p);
      } else {
        r.Zbfy = CalPositionZbfy(r);
        r.MarketValue = CalPositionMarketValue(r);
        r.RowKey = i + 1000;
        m_positions.push_back(std::move(r));
      }
    }
  }
  for (auto& p : m_positions) p.Dsyk = CalPositionDsyk(p);
  auto& h = GetDerurirHooks();
  if (fundFetched_ && !positionFetched_ && h.postFundRefreshGuidance) h.postFundRefreshGuidance(0);
  positionFetched_ = true;
  if (fundFetched_) {
    CTradingAccountField_FT30009* f = GetFT30009Data(account, true);
    if (f == nullptr) return 0;
    FillFundDerived(*f, false);
  }
  for (const auto& p : m_positions)
    if (IsOption(p.InstrumentID)) m_optionPositions.push_back(p);
  RequestPositionQuoteData(0);
  return 1;
}

int DerurirInterface::ParseInstruments(const rapidjson::Value& data, bool options) {
  std::vector<tagDerurirContractItem>& list = options ? m_optionInstruments : m_futuresInstruments;
  list.clear();
  if (data.IsArray()) {
    for (const auto& e : data.GetArray()) {
      tagDerurirContractItem item;
      if (ContractTable().Read(e, &item)) list.push_back(std::move(item));
    }
  }
  CDerurirContract::GetInstance()->SetContract(list, options);
  return 1;
}

int DerurirInterface::ParseItemData_FT30013(const rapidjson::Value& data, const std::wstring&) {
  return ParseInstruments(data, false);
}

int DerurirInterface::ParseItemData_FT30025(const rapidjson::Value& data, const std::wstring&) {
  return ParseInstruments(data, true);
}

int DerurirInterface::ParseItemData_FT30017(const rapidjson::Value& data, const std::wstring& account) {
  CThostFtdcQryMaxOrderVolumeField rec{};
  if (data.IsArray()) {
    for (const auto& e : data.GetArray()) {
      CThostFtdcQryMaxOrderVolumeField tmp = rec;
      if (MaxVolumeTable().Read(e, &tmp)) rec = tmp;
    }
  }
  CThostFtdcQryMaxOrderVolumeField* target = GetFT30017Data(account, rec.Direction, true);
  if (target == nullptr) return 0;
  *target = rec;
  return 1;
}

int DerurirInterface::ParseItemData_FT30020(const rapidjson::Value& data, const std::wstring&) {
  std::memset(&m_marginRate, 0, sizeof m_marginRate);
  if (!data.IsArray() || data.Empty()) return 0;
  CThostFtdcInstrumentMarginRateField r{};
  if (!MarginRateTable().Read(data[0], &r)) return 0;
  DceToQuoteForm(r.InstrumentID, r.ExchangeID);
  m_marginRate = r;
  marginRatios_[r.InstrumentID] = r.LongMarginRatioByMoney;
  return 1;
}

}  // namespace DERURIR
