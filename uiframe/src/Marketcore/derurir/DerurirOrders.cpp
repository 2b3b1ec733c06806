// Order insert and order action: the two requests, their answers and the order and trade pushes.
#include <cmath>
#include <cstring>
#include <ctime>

#include "DerurirQueue.h"
#include "DerurirTables.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "Marketcore/derurir/DerurirVocabulary.h"

namespace DERURIR {

namespace {

bool SameOrder(const COrderField_FT30001& a, const COrderField_FT30001& b) {
  return std::strcmp(a.TraderID, b.TraderID) == 0 && std::strcmp(a.OrderLocalID, b.OrderLocalID) == 0 &&
         std::strcmp(a.BrokerID, b.BrokerID) == 0 && a.Direction == b.Direction;
}

std::string TradeFormFor(const std::string& id, const std::string& exchange) {
  return exchange == "DCE" && ConvertDceOptionCode() ? TradeFromQuote(id) : id;
}

}  // namespace

int DerurirInterface::Request_FT20001(uintptr_t window, const VZWtxdReq_FT20001& r) {
  DerurirUser user;
  const bool have = CurrentUser(user);
  ++s_nMaxRefOrder;
  const std::string orderRef = std::to_string(s_nMaxRefOrder);
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  w.Key("MessageID");
  w.String("20001");
  w.Key("InstrumentID");
  w.String(TradeFormFor(r.InstrumentID, r.ExchangeID).c_str());
  w.Key("OrderPriceType");
  w.Int(static_cast<unsigned char>(r.OrderPriceType));
  w.Key("Direction");
  w.Int(static_cast<unsigned char>(r.Direction));
  w.Key("OrderRef");
  w.String(orderRef.c_str());
  if (!r.CombOffsetFlag.empty()) {
    w.Key("CombOffsetFlag");
    w.String(r.CombOffsetFlag.c_str());
  }
  w.Key("CombHedgeFlag");
  w.String(r.CombHedgeFlag.c_str());
  w.Key("LimitPrice");
  w.Double(std::isfinite(r.LimitPrice) ? r.LimitPrice : 0.0);
  w.Key("StopPrice");
  w.Double(std::isfinite(r.StopPrice) ? r.StopPrice : 0.0);
  w.Key("VolumeTotalOriginal");
  w.Int(r.VolumeTotalOriginal);
  w.Key("TimeCondition");
  w.Int(static_cast<unsigned char>(r.TimeCondition));
  w.Key("VolumeCondition");
  w.Int(static_cast<unsigned char>(r.VolumeCondition));
  w.Key("ContingentCondition");
  w.Int(static_cast<unsigned char>(r.ContingentCondition));
  w.Key("ForceCloseReason");
  w.Int(static_cast<unsigned char>(r.ForceCloseReason));
  w.Key("ExchangeID");
  w.String(r.ExchangeID.c_str());
  if (tradeSource_ >= 1 && tradeSource_ <= 29) {
    w.Key("TradeSource");
    w.Int(tradeSource_);
  } else {
    TradeLogF(L"TradeSource交易来源值非法，值为%d", tradeSource_);
  }
  tradeSource_ = -1;
  AddCommonFields(have ? &user : nullptr, w);
  w.EndObject();
  const int requestId = RequestIDGen();
  SendDerurirMessage(window, have ? &user : nullptr, sb.GetString(), 20001, requestId);
  return requestId;
}

int DerurirInterface::Request_FT20002(uintptr_t window, const VZBdReq_FT20002& r) {
  DerurirUser user;
  const bool have = CurrentUser(user);
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  w.Key("MessageID");
  w.String("20002");
  w.Key("OrderRef");
  w.String(r.OrderRef.c_str());
  w.Key("FrontID");
  w.String(r.FrontID.c_str());
  w.Key("SessionID");
  w.String(r.SessionID.c_str());
  w.Key("ActionFlag");
  w.Int(static_cast<unsigned char>(r.ActionFlag));
  w.Key("InstrumentID");
  w.String(TradeFormFor(r.InstrumentID, r.ExchangeID).c_str());
  w.Key("ExchangeID");
  w.String(r.ExchangeID.c_str());
  w.Key("OrderSysID");
  w.String(r.OrderSysID.c_str());
  AddCommonFields(have ? &user : nullptr, w);
  w.EndObject();
  const int requestId = RequestIDGen();
  SendDerurirMessage(window, have ? &user : nullptr, sb.GetString(), 20002, requestId);
  return requestId;
}

template <class T>
static T* GetOrMake(std::map<std::wstring, std::unique_ptr<T>>& m, const std::wstring& account, bool create) {
  auto it = m.find(account);
  if (it != m.end()) return it->second.get();
  if (!create) return nullptr;
  auto rec = std::make_unique<T>();
  std::memset(static_cast<void*>(rec.get()), 0, sizeof(T));
  T* raw = rec.get();
  m.emplace(account, std::move(rec));
  return raw;
}

CThostFtdcInputOrderField* DerurirInterface::GetFT20001Data(const std::wstring& account, bool create) {
  return GetOrMake(insertAnswers_, account, create);
}

CThostFtdcInputOrderField* DerurirInterface::GetFT20001DataByCurrUser() {
  DerurirUser user;
  return CurrentUser(user) ? GetFT20001Data(user.account, false) : nullptr;
}

CThostFtdcInputOrderActionField* DerurirInterface::GetFT20002Data(const std::wstring& account, bool create) {
  return GetOrMake(actionAnswers_, account, create);
}

CThostFtdcInputOrderActionField* DerurirInterface::GetFT20002DataByCurrUser() {
  DerurirUser user;
  return CurrentUser(user) ? GetFT20002Data(user.account, false) : nullptr;
}

int DerurirInterface::ParseItemData_FT20001(const rapidjson::Value& data, const std::wstring& account) {
  CThostFtdcInputOrderField* rec = GetFT20001Data(account, true);
  std::memset(rec, 0, sizeof *rec);
  if (!data.IsArray() || data.Empty()) return 1;
  std::string errorMsg;
  bool any = false;
  for (const auto& e : data.GetArray()) {
    CThostFtdcInputOrderField tmp = *rec;
    if (!InputOrderTable().Read(e, &tmp)) continue;
    *rec = tmp;
    any = true;
    auto it = e.FindMember("ErrorMsg");
    if (it != e.MemberEnd() && it->value.IsString()) errorMsg = Utf8ToGbk(it->value.GetString());
  }
  if (!any) return 1;
  COrderField_FT30001 o{};
  std::memcpy(o.BrokerID, rec->BrokerID, sizeof o.BrokerID);
  std::memcpy(o.InvestorID, rec->InvestorID, sizeof o.InvestorID);
  std::memcpy(o.InstrumentID, rec->InstrumentID, sizeof o.InstrumentID);
  std::memcpy(o.OrderRef, rec->OrderRef, sizeof o.OrderRef);
  std::memcpy(o.UserID, rec->UserID, sizeof o.UserID);
  o.OrderPriceType = rec->OrderPriceType;
  o.Direction = rec->Direction;
  std::memcpy(o.CombOffsetFlag, rec->CombOffsetFlag, sizeof o.CombOffsetFlag);
  std::memcpy(o.CombHedgeFlag, rec->CombHedgeFlag, sizeof o.CombHedgeFlag);
  o.LimitPrice = rec->LimitPrice;
  o.VolumeTotalOriginal = rec->VolumeTotalOriginal;
  o.TimeCondition = rec->TimeCondition;
  std::memcpy(o.GTDDate, rec->GTDDate, sizeof o.GTDDate);
  o.VolumeCondition = rec->VolumeCondition;
  o.MinVolume = rec->MinVolume;
  o.ContingentCondition = rec->ContingentCondition;
  o.StopPrice = rec->StopPrice;
  o.ForceCloseReason = rec->ForceCloseReason;
  o.IsAutoSuspend = rec->IsAutoSuspend;
  std::memcpy(o.BusinessUnit, rec->BusinessUnit, sizeof o.BusinessUnit);
  o.RequestID = rec->RequestID;
  o.UserForceClose = rec->UserForceClose;
  o.IsSwapOrder = rec->IsSwapOrder;
  std::memcpy(o.InvestUnitID, rec->InvestUnitID, sizeof o.InvestUnitID);
  std::memcpy(o.AccountID, rec->AccountID, sizeof o.AccountID);
  std::memcpy(o.CurrencyID, rec->CurrencyID, sizeof o.CurrencyID);
  std::memcpy(o.MacAddress, rec->MacAddress, sizeof o.MacAddress);
  std::memcpy(o.IPAddress, rec->IPAddress, sizeof o.IPAddress);
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(o.InsertTime, sizeof o.InsertTime, "%H:%M:%S", &tm);
  std::strncpy(o.StatusMsg, errorMsg.c_str(), 80);
  m_rejectedOrders.push_back(o);
  return 1;
}

int DerurirInterface::ParseItemData_FT20002(const rapidjson::Value& data, const std::wstring& account) {
  CThostFtdcInputOrderActionField* rec = GetFT20002Data(account, true);
  std::memset(rec, 0, sizeof *rec);
  if (!data.IsArray()) return 1;
  for (const auto& e : data.GetArray()) {
    CThostFtdcInputOrderActionField tmp = *rec;
    if (InputOrderActionTable().Read(e, &tmp)) *rec = tmp;
  }
  return 1;
}

int DerurirInterface::ParseItemData_FT40001(const rapidjson::Value& data, const std::wstring&) {
  std::memset(&m_lastOrder, 0, sizeof m_lastOrder);
  if (!data.IsArray() || data.Empty()) return 0;
  COrderField_FT30001 o{};
  if (!OrderTable().Read(data[0], &o)) return 0;
  DceToQuoteForm(o.InstrumentID, o.ExchangeID);
  m_lastOrder = o;
  UpdateOrderList(m_lastOrder);
  // Every order report of the account drives the chase and reverse engines.
  const COrderField_FT30001 report = m_lastOrder;
  DealWithChaseOrder(report);
  ActiveReverseOrder(report);
  return 1;
}

int DerurirInterface::ParseItemData_FT40002(const rapidjson::Value& data, const std::wstring&) {
  std::memset(&m_lastTrade, 0, sizeof m_lastTrade);
  if (!data.IsArray() || data.Empty()) return 0;
  CTradeField_FT30002 t{};
  if (!TradeTable().Read(data[0], &t)) return 0;
  DceToQuoteForm(t.InstrumentID, t.ExchangeID);
  m_lastTrade = t;
  UpdateTradeList(m_lastTrade);
  return 1;
}

namespace {
std::string KeyText(const COrderField_FT30001& o) {
  std::string k;
  k.reserve(64);
  k.append(o.TraderID).push_back('\x1f');
  k.append(o.OrderLocalID).push_back('\x1f');
  k.append(o.BrokerID).push_back('\x1f');
  k.push_back(o.Direction);
  return k;
}
}  // namespace

bool DerurirInterface::UpdateOrderList(const COrderField_FT30001& order) {
  // The first order of a key is the one replaced: the index keeps first places only.
  if (!orderIndexValid_) {
    orderIndex_.clear();
    for (size_t i = 0; i < m_orders.size(); ++i) orderIndex_.emplace(KeyText(m_orders[i]), i);
    orderIndexValid_ = true;
  }
  const std::string key = KeyText(order);
  auto found = orderIndex_.find(key);
  if (found != orderIndex_.end() && found->second < m_orders.size() && SameOrder(m_orders[found->second], order)) {
    m_orders[found->second] = order;
  } else {
    orderIndex_[key] = m_orders.size();
    m_orders.push_back(order);
  }
  std::lock_guard lock(m_hangLock);
  const bool cancellable = IsCanCancelOrder(order.OrderStatus, order.OrderSubmitStatus);
  for (auto it = m_hangOrders.begin(); it != m_hangOrders.end(); ++it) {
    if (!SameOrder(*it, order)) continue;
    if (cancellable)
      *it = order;
    else
      m_hangOrders.erase(it);
    return true;
  }
  if (cancellable) m_hangOrders.push_back(order);
  RequestHangQuoteData();
  return true;
}

bool DerurirInterface::UpdateTradeList(const CTradeField_FT30002& trade) {
  m_trades.push_back(trade);
  return true;
}

void DerurirInterface::Read30001HangDataInLock(std::vector<COrderField_FT30001>& out) {
  if (&out == &m_hangOrders) return;
  std::lock_guard lock(m_hangLock);
  out = m_hangOrders;
}

bool DerurirInterface::IsInHangOrderList(COrderField_FT30001 order) {
  std::lock_guard lock(m_hangLock);
  for (const auto& o : m_hangOrders)
    if (std::strcmp(o.ClientOrderSysID, order.ClientOrderSysID) == 0) return true;
  return false;
}

bool IsForceCloseOrder(const COrderField_FT30001& order) {
  return order.UserForceClose == 1 || std::strcmp(order.CombOffsetFlag, "2") == 0;
}

}  // namespace DERURIR
