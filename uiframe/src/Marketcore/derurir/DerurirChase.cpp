// Chase orders (cancel a pending order and send it again at a keener price, as its reports arrive),
// reverse orders (close, then open the same volume on the other side) and the quotes of positions and
// pending orders.
#include <algorithm>
#include <cstring>
#include <set>

#include "Marketcore/MarketRecordRules.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "Marketcore/derurir/DerurirVocabulary.h"
#include "Marketcore/derurir/PacedSender.h"

namespace DERURIR {

OrderKey DerurirInterface::KeyOf(const char* orderRef) const {
  OrderKey k;
  int64_t ref = 0;
  k.orderRef = ParseStrictInt(orderRef, ref) && ref >= INT32_MIN && ref <= INT32_MAX ? static_cast<int>(ref) : 0;
  DerurirUser user;
  if (CurrentUser(user)) {
    k.sessionId = user.sessionId;
    k.frontId = user.frontId;
  }
  return k;
}

int DerurirInterface::PushChaseOrder(uintptr_t window, const COrderField_FT30001& order) {
  const OrderKey key = KeyOf(order.OrderRef);
  for (const auto& r : m_chaseOrders)
    if (r.key == key) return 0;
  ChaseOrderRecord rec;
  rec.window = static_cast<uint32_t>(window);
  rec.chased = order;
  rec.key = key;
  DerurirUser user;
  auto& h = GetDerurirHooks();
  if (CurrentUser(user)) {
    const std::string account = WStringToGbk(user.account);
    if (h.autoTracing) h.autoTracing(account, rec.delay, rec.priceMode, rec.stopCount);
    else NoteMissingDerurirNeighbour("CPreferSetting::GetAutoTracing");
    const tagDerurirContractItem c = GetDerurirContractItem(GbkToWString(order.InstrumentID));
    int buy = 1, sell = -1;
    if (h.cjMinUnit) h.cjMinUnit(account, buy, sell, c);
    rec.buyTicks = buy;
    rec.sellTicks = sell;
  }
  m_chaseOrders.push_back(rec);
  ActiveChaseOrder(key);
  return 1;
}

void DerurirInterface::ActiveChaseOrder(OrderKey key) {
  for (auto& r : m_chaseOrders) {
    if (!(r.key == key)) continue;
    r.state = 1;
    VZBdReq_FT20002 a;
    a.OrderRef = r.chased.OrderRef;
    a.FrontID = std::to_string(r.chased.FrontID);
    a.SessionID = std::to_string(r.chased.SessionID);
    a.ActionFlag = '0';
    a.InstrumentID = r.chased.InstrumentID;
    a.ExchangeID = r.chased.ExchangeID;
    a.OrderSysID = r.chased.OrderSysID;
    a.BrokerID = r.chased.BrokerID;
    a.UserID = r.chased.UserID;
    a.InvestorID = r.chased.InvestorID;
    r.lastCancelRequestId = Request_FT20002(r.window, a);
    r.lastCancel = a;
  }
}

void DerurirInterface::DealWithChaseOrder(COrderField_FT30001 order) {
  const OrderKey key = KeyOf(order.OrderRef);
  for (size_t i = 0; i < m_chaseOrders.size(); ++i) {
    ChaseOrderRecord& r = m_chaseOrders[i];
    if (!(r.key == key)) continue;
    if (r.state == 1 && order.OrderStatus == '5' && r.chased.ClientOrderSysID[0] != 0) {
      r.state = 2;
      double price = 0;
      const bool buy = r.chased.Direction == '0';
      if (r.priceMode == 0) {
        const int n = std::min(r.chaseCount + 1, 3);
        const int ticks = buy ? r.buyTicks : r.sellTicks;
        price = r.chased.LimitPrice + ticks * n * GetPriceTick(GbkToWString(r.chased.InstrumentID));
        r.tickSum += n;
      } else {
        auto q = m_hangQuotes.find(GbkToWString(r.chased.InstrumentID));
        if (q == m_hangQuotes.end()) continue;  // no snapshot: stays in state 2
        price = buy ? q->second.limitUp : q->second.limitDown;
      }
      VZWtxdReq_FT20001 o;
      o.InstrumentID = r.chased.InstrumentID;
      o.ExchangeID = r.chased.ExchangeID;
      o.Direction = r.chased.Direction;
      o.CombOffsetFlag = r.chased.CombOffsetFlag;
      o.CombHedgeFlag = r.chased.CombHedgeFlag;
      o.OrderPriceType = '2';
      o.LimitPrice = price;
      o.VolumeTotalOriginal = r.chased.VolumeTotalOriginal;
      o.TimeCondition = '3';
      o.VolumeCondition = '1';
      o.ContingentCondition = '1';
      o.ForceCloseReason = '0';
      std::memset(&r.chased, 0, sizeof r.chased);
      const uint32_t window = r.window;
      const int requestId = Request_FT20001(window, o);
      ChaseOrderRecord& again = m_chaseOrders[i];  // Request_FT20001 does not touch the list
      again.resendRequestId = requestId;
      o.OrderRef = std::to_string(s_nMaxRefOrder);
      again.lastResend = o;
      again.key.orderRef = s_nMaxRefOrder;
      ++again.chaseCount;
      continue;
    }
    const bool accepted =
        (order.OrderStatus == 'a' && order.OrderSubmitStatus == '0' && order.OrderSysID[0] != 0) ||
        (order.OrderStatus == '3' && order.OrderSubmitStatus == '3' && order.ActiveUserID[0] == 0);
    if (r.state == 2 && accepted) {
      r.state = 3;
      r.chased = order;
    }
    if (r.state == 3) {
      r.state = 4;
      StartChaseDelay(r.resendRequestId, r.delay);
    }
  }
}

void DerurirInterface::StartChaseDelay(int resendRequestId, int seconds) {
  auto& h = GetDerurirHooks();
  if (!h.postToUiThread) {
    NoteMissingDerurirNeighbour("UI-thread hand-over of the chase delay");
    return;
  }
  std::function<void(std::function<void()>)> post = h.postToUiThread;
  const unsigned ms = static_cast<unsigned>(std::max(0, seconds)) * 1000u;
  std::lock_guard lock(chaseTimerLock_);
  chaseTimers_.push_back(std::make_unique<PacedTimer>(ms, false, [post, resendRequestId] {
    post([resendRequestId] { GetInstance()->OnChaseTimer(resendRequestId); });
  }));
}

void DerurirInterface::OnChaseTimer(int resendRequestId) {
  auto it = std::find_if(m_chaseOrders.begin(), m_chaseOrders.end(),
                         [&](const ChaseOrderRecord& r) { return r.resendRequestId == resendRequestId; });
  if (it == m_chaseOrders.end()) return;
  bool again = false;
  if (IsInHangOrderList(it->chased)) {
    if (it->priceMode == 0) again = it->stopCount > 0 && it->chaseCount < it->stopCount;
    else again = it->priceMode == 1;
  }
  if (again) {
    it->spareFlag = 0;
    ActiveChaseOrder(it->key);
  } else {
    m_chaseOrders.erase(it);
  }
}

// ---- reverse orders ----

int DerurirInterface::ReverseOrder(uintptr_t window, const VZWtxdReq_FT20001& closeOrder, OrderKey& key) {
  const int requestId = Request_FT20001(window, closeOrder);
  if (requestId == 0) return 0;
  key.orderRef = s_nMaxRefOrder;
  DerurirUser user;
  key.sessionId = key.frontId = 0;
  if (CurrentUser(user)) {
    key.sessionId = user.sessionId;
    key.frontId = user.frontId;
  }
  m_reverseOrders.emplace(key, closeOrder);
  return requestId;
}

void DerurirInterface::MakeRelatedOrder4Reverse(const OrderKey& k1, int v1, const OrderKey& k2, int v2) {
  RelateOrderInReverse r;
  r.first = k1;
  r.second = k2;
  r.firstVolume = v1;
  r.secondVolume = v2;
  m_reverseRelations.push_back(r);
}

bool DerurirInterface::IsNeededWaitAnotherOrder(const OrderKey& key, RelateOrderInReverse& relation) {
  for (auto it = m_reverseRelations.begin(); it != m_reverseRelations.end(); ++it) {
    if (it->first == key) it->firstDone = true;
    else if (it->second == key) it->secondDone = true;
    else continue;
    if (!(it->firstDone && it->secondDone)) return true;
    relation = *it;
    m_reverseRelations.erase(it);
    return false;
  }
  return false;
}

int DerurirInterface::ActiveReverseOrder(const COrderField_FT30001& order) {
  const OrderKey key = KeyOf(order.OrderRef);
  auto it = m_reverseOrders.find(key);
  if (it == m_reverseOrders.end() || order.OrderStatus != '0') return 0;
  RelateOrderInReverse relation;
  if (IsNeededWaitAnotherOrder(key, relation)) return 0;
  const int volume = relation.firstDone && relation.secondDone ? relation.firstVolume + relation.secondVolume
                                                               : it->second.VolumeTotalOriginal;
  if (volume == 0) return 0;
  const VZWtxdReq_FT20001& c = it->second;
  VZWtxdReq_FT20001 open;
  open.InstrumentID = c.InstrumentID;
  open.ExchangeID = c.ExchangeID;
  open.OrderPriceType = c.OrderPriceType;
  open.Direction = c.Direction;
  open.LimitPrice = c.LimitPrice;
  open.TimeCondition = c.TimeCondition;
  open.VolumeCondition = c.VolumeCondition;
  open.ContingentCondition = c.ContingentCondition;
  open.ForceCloseReason = c.ForceCloseReason;
  open.CombOffsetFlag = "0";
  open.CombHedgeFlag = "1";
  open.VolumeTotalOriginal = volume;
  m_reverseOrders.erase(it);
  Request_FT20001(0, open);
  return 1;
}

// ---- quotes ----

std::vector<MarketCode> DerurirInterface::CollectCodes(const std::vector<std::wstring>& ids) const {
  std::vector<MarketCode> codes;
  std::set<MarketCode> seen;
  for (const auto& id : ids) {
    const tagDerurirContractItem c = CDerurirContract::GetInstance()->SearchContractWithOptionByCode(id);
    const int market = GetTradeMarketFromExchangeID(c.ExchangeID, static_cast<char>(c.ProductClass));
    if (market < 0) continue;
    MarketCode code(static_cast<uint16_t>(market), WStringToGbk(c.InstrumentID));
    if (seen.insert(code).second) codes.push_back(code);
  }
  return codes;
}

unsigned long DerurirInterface::RequestHangQuoteData() {
  if (m_hangOrders.empty()) return 0;
  std::vector<std::wstring> ids;
  for (const auto& o : m_hangOrders) ids.push_back(GbkToWString(o.InstrumentID));
  auto& h = GetDerurirHooks();
  if (!h.requestQuote8110) {
    NoteMissingDerurirNeighbour("QuoteCenter::RequestQuote8110_Favor");
    return 0;
  }
  const unsigned result = h.requestQuote8110(513, 5, CollectCodes(ids), 1);
  m_hangQuoteRequestId = static_cast<int>(result);
  return result;
}

int DerurirInterface::RequestPositionQuoteData(long) {
  if (m_positions.empty()) return 0;
  std::vector<std::wstring> ids;
  for (const auto& p : m_positions) ids.push_back(p.InstrumentID);
  auto& h = GetDerurirHooks();
  if (h.requestQuote8110) h.requestQuote8110(512, 1, CollectCodes(ids), 1);
  else NoteMissingDerurirNeighbour("QuoteCenter::RequestQuote8110_Favor");
  return 0;
}

int DerurirInterface::RequestPositionQuoteDataWithOptionUnderlying(long) {
  if (m_positions.empty()) return 0;
  std::vector<std::wstring> ids;
  for (const auto& p : m_positions) ids.push_back(p.InstrumentID);
  std::vector<MarketCode> domestic, other;
  std::set<MarketCode> seen;
  for (const MarketCode& code : CollectCodes(ids)) {
    if (!IsDerurirOptionMarket(code.market)) continue;
    const MarketCode u = GetOptionUnderlyingMarketCode(code);
    if (u.code.empty() || !seen.insert(u).second) continue;
    (IsNeipanVariety(u.market) ? domestic : other).push_back(u);
  }
  auto& h = GetDerurirHooks();
  if (!domestic.empty() && h.requestQuote720) h.requestQuote720(513, 1, domestic);
  if (!other.empty() && h.requestQuote8110) h.requestQuote8110(513, 1, other, 1);
  return 0;
}

void DerurirInterface::UpdatePositionData() {
  auto& h = GetDerurirHooks();
  if (!h.quote) {
    NoteMissingDerurirNeighbour("QuoteCenter::GetStock");
    return;
  }
  for (auto* list : {&m_positions, &m_optionPositions}) {
    for (auto& p : *list) {
      QuoteData q;
      if (!h.quote(GetMarketCodeFromInstrumentID(p.InstrumentID), q)) continue;
      if (q.lastPrice > 0) p.CurrentPrice = q.lastPrice;
      else if (q.preSettlement > 0) p.CurrentPrice = q.preSettlement;
      p.Zbfy = CalPositionZbfy(p);
      p.Dsyk = CalPositionDsyk(p);
      p.MarketValue = CalPositionMarketValue(p);
      p.Quote = q;
    }
  }
}

void DerurirInterface::UpdateAccountData() {
  CTradingAccountField_FT30009* f = GetFT30009DataByCurrUser();
  if (f == nullptr) return;
  f->TotalPositionValue = CalTotalPositionValue();
  f->PreEquity = CalPreEquity(*f);
  f->StaticEquity = CalStaticEquity(*f);
  f->DynamicEquity = CalDynamicEquity(*f);
  f->OptionLongValue = CalTotalPositionValueOptionLong();
  f->OptionShortValue = CalTotalPositionValueOptionShort();
  f->LeverageRatio = CalLeverageRatio();
  f->FundUtilizationRate = CalFundUtilizationRate(*f);
}

void DerurirInterface::UpdateHangOrderByHq(const std::vector<COrderField_FT30001>& orders,
                                           const std::vector<QuoteData>& quotes) {
  std::map<std::wstring, const QuoteData*> byCode;
  for (const auto& q : quotes) byCode.emplace(q.code, &q);
  m_hangQuotes.clear();
  for (const auto& o : orders) {
    const std::wstring id = GbkToWString(o.InstrumentID);
    const tagDerurirContractItem c = CDerurirContract::GetInstance()->SearchContractByCode(id);
    auto it = byCode.find(c.QVInstumentID);
    if (c.InstrumentID.empty() || it == byCode.end()) continue;
    m_hangQuotes.emplace(id, *it->second);
  }
}

void DerurirInterface::OnHangQuotesArrived() {
  std::vector<COrderField_FT30001> orders;
  Read30001HangDataInLock(orders);
  auto& h = GetDerurirHooks();
  if (!h.quote) return;
  std::vector<QuoteData> quotes;
  for (const auto& o : orders) {
    QuoteData q;
    if (h.quote(GetMarketCodeFromInstrumentID(GbkToWString(o.InstrumentID)), q)) quotes.push_back(q);
  }
  UpdateHangOrderByHq(orders, quotes);
}

}  // namespace DERURIR
