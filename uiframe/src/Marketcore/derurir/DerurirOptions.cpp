// Option exercise and self-close: the instructions, their cancels, the queries, the pushes and the merged
// option order lists; the option trade cost and commission rate.
#include <cmath>
#include <cstring>

#include "DerurirQueue.h"
#include "DerurirTables.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "Marketcore/derurir/PacedSender.h"

namespace DERURIR {

namespace {

std::string Converted(const std::string& id, const std::string& exchange) {
  return exchange == "DCE" && ConvertDceOptionCode() ? TradeFromQuote(id) : id;
}

std::wstring StatusText(char execResult, char submit) {
  switch (execResult) {
    case 'n': return L"未执行";
    case 'c': return submit == '4' ? L"废单" : L"撤单";
    case '0': return L"执行成功";
    default: return L"废单";
  }
}

}  // namespace

int DerurirInterface::RequestOptionSelfCloseInsert(const std::string& instrument, int volume,
                                                   const std::string& exchange, const std::string&, char flag) {
  DerurirUser user;
  if (!CurrentUser(user)) return 0;
  const int requestId = RequestIDGen();
  ++s_nMaxRefOrder;
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  AddCommonFields(&user, w);
  w.Key("MessageID"); w.String("20005");
  w.Key("InstrumentID"); w.String(Converted(instrument, exchange).c_str());
  w.Key("ExchangeID"); w.String(exchange.c_str());
  w.Key("Volume"); w.Int(volume);
  w.Key("HedgeFlag"); w.Int(49);
  w.Key("CurrencyID"); w.String("CNY");
  w.Key("OptSelfCloseFlag"); w.Int(static_cast<unsigned char>(flag));
  w.Key("OptionSelfCloseRef"); w.String(std::to_string(s_nMaxRefOrder).c_str());
  w.Key("RequestID"); w.Int(requestId);
  w.EndObject();
  SendDerurirMessage(static_cast<uintptr_t>(requestId), &user, sb.GetString(), 20005, requestId);
  return requestId;
}

int DerurirInterface::RequestOptionSelfCloseAction(const std::string& instrument, const std::string& exchange,
                                                   const std::string& sysId, const std::string& ref, int frontId,
                                                   int sessionId) {
  DerurirUser user;
  if (!CurrentUser(user)) return 0;
  const int requestId = RequestIDGen();
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  AddCommonFields(&user, w);
  w.Key("MessageID"); w.String("20006");
  w.Key("InstrumentID"); w.String(Converted(instrument, exchange).c_str());
  w.Key("ExchangeID"); w.String(exchange.c_str());
  w.Key("OptionSelfCloseSysID"); w.String(sysId.c_str());
  w.Key("ActionFlag"); w.Int(48);
  w.Key("RequestID"); w.Int(requestId);
  w.Key("FrontID"); w.Int(frontId);
  w.Key("SessionID"); w.Int(sessionId);
  w.Key("OptionSelfCloseRef"); w.String(ref.c_str());
  w.EndObject();
  SendDerurirMessage(static_cast<uintptr_t>(requestId), &user, sb.GetString(), 20006, requestId);
  return requestId;
}

int DerurirInterface::RequestExecOrderInsert(const std::string& instrument, int volume, const std::string& exchange,
                                             char posiDirection, char actionType, char closeFlag, char offsetFlag) {
  DerurirUser user;
  if (!CurrentUser(user)) return 0;
  const int requestId = RequestIDGen();
  ++s_nMaxRefOrder;
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  AddCommonFields(&user, w);
  w.Key("MessageID"); w.String("20007");
  w.Key("InstrumentID"); w.String(Converted(instrument, exchange).c_str());
  w.Key("Volume"); w.Int(volume);
  w.Key("OffsetFlag"); w.Int(static_cast<unsigned char>(offsetFlag));
  w.Key("HedgeFlag"); w.Int(49);
  w.Key("ActionType"); w.Int(static_cast<unsigned char>(actionType));
  w.Key("PosiDirection"); w.Int(static_cast<unsigned char>(posiDirection));
  w.Key("ReservePositionFlag"); w.Int(48);
  w.Key("CloseFlag"); w.Int(static_cast<unsigned char>(closeFlag));
  w.Key("RequestID"); w.Int(requestId);
  w.Key("ExchangeID"); w.String(exchange.c_str());
  w.Key("ExecOrderRef"); w.String(std::to_string(s_nMaxRefOrder).c_str());
  w.Key("CurrencyID"); w.String("CNY");
  w.EndObject();
  SendDerurirMessage(static_cast<uintptr_t>(requestId), &user, sb.GetString(), 20007, requestId);
  return requestId;
}

int DerurirInterface::RequestExecOrderAction(const std::string& instrument, const std::string& exchange,
                                             const std::string& ref, const std::string& sysId, int actionRef,
                                             int frontId, int sessionId) {
  DerurirUser user;
  if (!CurrentUser(user)) return 0;
  const int requestId = RequestIDGen();
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  AddCommonFields(&user, w);
  w.Key("MessageID"); w.String("20008");
  w.Key("ExchangeID"); w.String(exchange.c_str());
  w.Key("ExecOrderSysID"); w.String(sysId.c_str());
  w.Key("ExecOrderActionRef"); w.Int(actionRef);
  w.Key("ExecOrderRef"); w.String(ref.c_str());
  w.Key("FrontID"); w.Int(frontId);
  w.Key("SessionID"); w.Int(sessionId);
  w.Key("InstrumentID"); w.String(Converted(instrument, exchange).c_str());
  w.Key("ActionFlag"); w.Int(48);
  w.Key("RequestID"); w.Int(requestId);
  w.EndObject();
  SendDerurirMessage(static_cast<uintptr_t>(requestId), &user, sb.GetString(), 20008, requestId);
  return requestId;
}

namespace {
int SendCommonFirst(DerurirInterface& e, uint16_t id, const std::function<void(JsonWriter&)>& body) {
  DerurirUser user;
  if (!CurrentUser(user)) return 0;
  const int requestId = DerurirInterface::RequestIDGen();
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  e.AddCommonFields(&user, w);
  w.Key("MessageID");
  w.String(std::to_string(id).c_str());
  if (body) body(w);
  w.EndObject();
  e.SendDerurirMessage(static_cast<uintptr_t>(requestId), &user, sb.GetString(), id, requestId);
  return requestId;
}
}  // namespace

int DerurirInterface::RequestQryOptionSelfClose() { return SendCommonFirst(*this, 30021, nullptr); }
int DerurirInterface::RequestQryExecOrder() { return SendCommonFirst(*this, 30024, nullptr); }

int DerurirInterface::RequestQryOptionSelfClose_30021(uint32_t window) {
  return QueueQuery(window, std::make_unique<RequestFT30021>(window));
}

int DerurirInterface::RequestQryExecOrder_30024(uint32_t window) {
  return QueueQuery(window, std::make_unique<RequestFT30024>(window));
}

int DerurirInterface::RequestQryOptionInstrTradeCost(const std::string& instrument, double price) {
  return SendCommonFirst(*this, 30022, [&](JsonWriter& w) {
    w.Key("InstrumentID"); w.String(instrument.c_str());
    w.Key("HedgeFlag"); w.Int(49);
    w.Key("InputPrice"); w.Double(std::isfinite(price) ? price : 0.0);
    w.Key("UnderlyingPrice"); w.Double(0.0);
  });
}

int DerurirInterface::RequestQryOptionInstrTradeCost(uint32_t window, const std::string& instrument,
                                                     const std::string& exchange, double price) {
  return QueueQuery(window, std::make_unique<RequestFT30022>(window, instrument, exchange, price));
}

int DerurirInterface::RequestQryOptionInstrCommRate(const std::string& instrument) {
  return SendCommonFirst(*this, 30023, [&](JsonWriter& w) {
    w.Key("InstrumentID"); w.String(instrument.c_str());
  });
}

void DerurirInterface::Merge30021And30024(const std::vector<CThostFtdcOptionSelfCloseField_30021>& selfClose,
                                          const std::vector<CThostFtdcExecOrderField_30024>& exec,
                                          std::vector<OptionOrder>& rows) {
  CDerurirContract* table = CDerurirContract::GetInstance();
  for (const auto& s : selfClose) {
    OptionOrder o;
    o.kind = 1;
    o.insertTime = GbkToWString(s.InsertTime);
    o.instrument = GbkToWString(s.InstrumentID);
    o.instrumentName = GbkToWString(s.InsName);
    switch (s.OptSelfCloseFlag) {
      case '1': o.kindText = L"期权自对冲"; break;
      case '3': o.kindText = L"期货自对冲"; break;
      case '2': o.kindText = L"保留期权仓位"; break;
      case '4': o.kindText = L"保留卖方履约后的期货仓位"; break;
      default: break;
    }
    o.statusText = StatusText(s.ExecResult, s.OrderSubmitStatus);
    o.statusMessage = GbkToWString(s.StatusMsg);
    o.closeFlagText = L"--";
    o.marketName = table->GetMarketName(GbkToWString(s.ExchangeID));
    o.exchange = s.ExchangeID;
    if (s.OptSelfCloseFlag) o.selfCloseFlag = std::string(1, s.OptSelfCloseFlag);
    o.selfCloseSysId = s.OptionSelfCloseSysID;
    o.selfCloseRef = s.OptionSelfCloseRef;
    o.submitStatus = s.OrderSubmitStatus;
    o.execResult = s.ExecResult;
    o.frontId = s.FrontID;
    o.sessionId = s.SessionID;
    o.volume = s.Volume;
    rows.push_back(std::move(o));
  }
  for (const auto& x : exec) {
    OptionOrder o;
    o.kind = 0;
    o.insertTime = GbkToWString(x.InsertTime);
    o.instrument = GbkToWString(x.InstrumentID);
    o.instrumentName = GbkToWString(x.InsName);
    o.kindText = x.ActionType == '1' ? L"行权" : x.ActionType == '2' ? L"放弃" : L"";
    o.statusText = StatusText(x.ExecResult, x.OrderSubmitStatus);
    o.statusMessage = GbkToWString(x.StatusMsg);
    o.closeFlagText = x.CloseFlag == '0' ? L"是" : L"否";
    o.marketName = table->GetMarketName(GbkToWString(x.ExchangeID));
    o.exchange = x.ExchangeID;
    o.execSysId = x.ExecOrderSysID;
    o.execRef = x.ExecOrderRef;
    o.submitStatus = x.OrderSubmitStatus;
    o.execResult = x.ExecResult;
    o.actionType = x.ActionType;
    o.closeFlag = x.CloseFlag;
    o.offsetFlag = x.OffsetFlag;
    o.frontId = x.FrontID;
    o.sessionId = x.SessionID;
    o.volume = x.Volume;
    rows.push_back(std::move(o));
  }
}

void DerurirInterface::RebuildOptionOrders() {
  optionOrders_.clear();
  m_pendingOptionOrders.clear();
  Merge30021And30024(m_selfClose, m_execOrders, optionOrders_);
  Merge30021And30024(m_pendingSelfClose, m_pendingExecOrders, m_pendingOptionOrders);
}

int DerurirInterface::ParseQryOptionSelfClose(const rapidjson::Value& data, const std::wstring&) {
  m_selfClose.clear();
  m_pendingSelfClose.clear();
  if (data.IsArray()) {
    for (const auto& e : data.GetArray()) {
      CThostFtdcOptionSelfCloseField_30021 r{};
      if (!SelfCloseTable().Read(e, &r)) continue;
      DceToQuoteForm(r.InstrumentID, r.ExchangeID);
      if (r.ExecResult == 'n') m_pendingSelfClose.push_back(r);
      m_selfClose.push_back(r);
    }
  }
  RebuildOptionOrders();
  return 1;
}

int DerurirInterface::ParseQryExecOrder(const rapidjson::Value& data, const std::wstring&) {
  m_execOrders.clear();
  m_pendingExecOrders.clear();
  if (data.IsArray()) {
    for (const auto& e : data.GetArray()) {
      CThostFtdcExecOrderField_30024 r{};
      if (!ExecOrderTable().Read(e, &r)) continue;
      DceToQuoteForm(r.InstrumentID, r.ExchangeID);
      if (r.ExecResult == 'n') m_pendingExecOrders.push_back(r);
      m_execOrders.push_back(r);
    }
  }
  RebuildOptionOrders();
  return 1;
}

namespace {
// The "data" of the single-record messages: its first record (an array's first element, or the object).
const rapidjson::Value* SingleRecord(const rapidjson::Value& data) {
  if (data.IsArray()) return data.Empty() ? nullptr : &data[0];
  return data.IsObject() && data.MemberCount() > 0 ? &data : nullptr;
}
}  // namespace

int DerurirInterface::ParseOptionInstruction(int slot, const rapidjson::Value& data) {
  OptionInstructionAnswer& last = m_lastOptionAnswer[slot - 20005];
  std::memset(&last, 0, sizeof last);
  const rapidjson::Value* rec = SingleRecord(data);
  if (rec == nullptr) return 0;
  OptionInstructionAnswer r{};
  if (!OptionAnswerTable(slot).Read(*rec, &r)) return 0;
  DceToQuoteForm(r.InstrumentID, r.ExchangeID);
  last = r;
  return 1;
}

int DerurirInterface::ParseOptionSelfCloseInsert(const rapidjson::Value& d, const std::wstring&) {
  return ParseOptionInstruction(20005, d);
}
int DerurirInterface::ParseOptionSelfCloseAction(const rapidjson::Value& d, const std::wstring&) {
  return ParseOptionInstruction(20006, d);
}
int DerurirInterface::ParseExecOrderInsert(const rapidjson::Value& d, const std::wstring&) {
  return ParseOptionInstruction(20007, d);
}
int DerurirInterface::ParseExecOrderAction(const rapidjson::Value& d, const std::wstring&) {
  return ParseOptionInstruction(20008, d);
}

namespace {
// One pushed record into `last` (cleared first); false when there is none or it is unsound.
template <class T>
bool ReadPushed(const rapidjson::Value& data, const FieldTable& table, T& last) {
  std::memset(static_cast<void*>(&last), 0, sizeof last);
  const rapidjson::Value* rec = SingleRecord(data);
  T r{};
  if (rec == nullptr || !table.Read(*rec, &r)) return false;
  DceToQuoteForm(r.InstrumentID, r.ExchangeID);
  last = r;
  return true;
}
}  // namespace

int DerurirInterface::ParseRtnOptionSelfClose(const rapidjson::Value& data, const std::wstring&) {
  return ReadPushed(data, SelfCloseTable(), m_lastSelfClosePush) ? 1 : 0;
}

int DerurirInterface::ParseRtnExecOrder(const rapidjson::Value& data, const std::wstring&) {
  return ReadPushed(data, ExecOrderTable(), m_lastExecPush) ? 1 : 0;
}

int DerurirInterface::ParseQryOptionInstrTradeCost(const rapidjson::Value& data, const std::wstring&) {
  const rapidjson::Value* rec = SingleRecord(data);
  if (rec == nullptr) return 0;
  CThostFtdcOptionInstrTradeCostField r{};
  if (!TradeCostTable().Read(*rec, &r)) return 0;
  DceToQuoteForm(r.InstrumentID, r.ExchangeID);
  tradeCosts_[r.InstrumentID] = r;
  return 1;
}

int DerurirInterface::ParseQryOptionInstrCommRate(const rapidjson::Value& data, const std::wstring&) {
  const rapidjson::Value* rec = SingleRecord(data);
  if (rec == nullptr) return 0;
  // Read to validate; nothing of this answer is kept.
  std::vector<char> scratch(512, 0);
  return CommRateTable().Read(*rec, scratch.data()) ? 1 : 0;
}

}  // namespace DERURIR
