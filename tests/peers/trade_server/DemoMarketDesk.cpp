#include "DemoMarketDesk.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <sstream>

namespace tpeer {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

const char* ExchangeOfMarket(uint16_t market) {
  switch (market) {
    case 113: return "SHFE";
    case 114: return "DCE";
    case 115: return "CZCE";
    case 220: return "CFFEX";
    default: return "";
  }
}

int64_t Pow10(int n) {
  int64_t v = 1;
  for (int i = 0; i < n; ++i) v *= 10;
  return v;
}

// A scaled integer as decimal text ("780.5"), trailing zeros dropped.
std::string Decimal(int64_t scaled, int decimals) {
  const bool neg = scaled < 0;
  const uint64_t a = neg ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  const uint64_t p = static_cast<uint64_t>(Pow10(decimals));
  std::string out = (neg ? "-" : "") + std::to_string(a / p);
  if (decimals > 0) {
    std::string frac = std::to_string(a % p);
    frac.insert(0, static_cast<size_t>(decimals) - frac.size(), '0');
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) out += "." + frac;
  }
  return out;
}

// Decimal text (a JSON number kept as text, or a string) to a scaled integer, exactly; false when it has
// more decimals than the scale or is not a plain decimal.
bool Scaled(const std::string& text, int decimals, int64_t& out) {
  size_t i = 0;
  bool neg = false;
  if (i < text.size() && text[i] == '-') neg = true, ++i;
  int64_t whole = 0;
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    if (whole > 100000000000LL) return false;
    whole = whole * 10 + (text[i++] - '0');
    ++digits;
  }
  if (digits == 0) return false;
  int64_t frac = 0;
  int fracDigits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      const int d = text[i++] - '0';
      if (fracDigits < decimals) {
        frac = frac * 10 + d;
        ++fracDigits;
      } else if (d != 0) {
        return false;
      }
    }
  }
  if (i != text.size()) return false;
  frac *= Pow10(decimals - fracDigits);
  out = whole * Pow10(decimals) + frac;
  if (neg) out = -out;
  return true;
}

std::string Str(const rapidjson::Value& d, const char* key) {
  auto it = d.FindMember(key);
  return it != d.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                     : std::string();
}

int Int(const rapidjson::Value& d, const char* key, int fallback = 0) {
  const std::string t = Str(d, key);  // numbers are kept as text
  if (t.empty()) return fallback;
  int64_t v = 0;
  if (!Scaled(t, 0, v) || v < INT32_MIN || v > INT32_MAX) return fallback;
  return static_cast<int>(v);
}

std::string Today(const char* format) {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

template <class F>
std::string Envelope(int messageId, int resultCode, const char* message, F&& data) {
  rapidjson::StringBuffer sb;
  Writer w(sb);
  w.StartObject();
  w.Key("messageID");
  w.Int(messageId);
  w.Key("resultCode");
  w.Int(resultCode);
  w.Key("Message");
  w.String(message);
  w.Key("ServerVersion");
  w.String("demo-1");
  w.Key("data");
  w.StartArray();
  data(w);
  w.EndArray();
  w.EndObject();
  return sb.GetString();
}

void S(Writer& w, const char* key, const std::string& v) {
  w.Key(key);
  w.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
}
void I(Writer& w, const char* key, int64_t v) {
  w.Key(key);
  w.Int64(v);
}
void N(Writer& w, const char* key, int64_t scaled, int decimals) {
  w.Key(key);
  const std::string t = Decimal(scaled, decimals);
  w.RawValue(t.c_str(), t.size(), rapidjson::kNumberType);
}
void M(Writer& w, const char* key, Money m) { N(w, key, m, 4); }

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

}  // namespace

DemoMarketDesk::DemoMarketDesk(DemoDeskOptions o)
    : engine_(std::to_string(o.tradeDate ? o.tradeDate : std::stoi(Today("%Y%m%d")))),
      openingBalance_(o.openingBalance),
      bankBalance_(o.bankBalance) {
  const int32_t date = o.tradeDate ? o.tradeDate : std::stoi(Today("%Y%m%d"));
  const std::string path = o.varietiesPath.empty() ? qpeer::DefaultVarietiesPath() : o.varietiesPath;
  market_ = std::make_unique<qpeer::DemoMarket>(qpeer::ParseDemoVarieties(qpeer::ReadTextFile(path)), o.seed, date);
  LoadTable(o.tablePath.empty() ? std::string(VZ_DEMO_TRADE_TABLE) : o.tablePath);
  for (const qpeer::DemoInstrument& in : market_->Instruments()) {
    const qpeer::DemoVariety& v = market_->VarietyOf(in);
    MatchInstrument mi;
    mi.code = in.code;
    mi.exchange = ExchangeOfMarket(in.market);
    mi.product = v.prefix;
    mi.name = in.name;
    mi.decimals = v.floatBase;
    mi.tick = v.tick;
    mi.multiplier = v.lot;
    auto row = table_.count(v.prefix) ? table_[v.prefix] : table_["*"];
    mi.marginPermyriad = row.marginPermyriad;
    mi.commissionPerLot = row.commission;
    engine_.AddInstrument(mi);
    // Options on the main month of soybean meal: a call and a put at the money, in the exchange's trade form.
    if (in.main && v.prefix == "m") {
      const int64_t strike = in.quote.preSettle / 10 / 50 * 50;
      for (char type : {'C', 'P'}) {
        MatchInstrument op;
        op.code = in.code + "-" + type + "-" + std::to_string(strike);
        op.exchange = "DCE";
        op.product = "m_o";
        op.name = in.name + (type == 'C' ? "购" : "沽") + std::to_string(strike);
        op.decimals = 1;
        op.tick = 5;
        op.multiplier = v.lot;
        op.marginPermyriad = 1000;
        op.commissionPerLot = 2 * kYuan;
        op.option = true;
        op.optionType = type == 'C' ? '1' : '2';
        op.underlying = in.code;
        op.strike = strike;
        engine_.AddInstrument(op);
        optionsOf_[in.code].push_back(op.code);
      }
    }
  }
  std::vector<int> all(market_->Instruments().size());
  for (size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
  MatchEvents ignored;
  SyncQuotes(all, ignored);
}

void DemoMarketDesk::LoadTable(const std::string& path) {
  table_["*"] = TableRow{};
  std::stringstream in(qpeer::ReadTextFile(path));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::stringstream f(line);
    std::string prefix, margin, commission;
    if (!std::getline(f, prefix, ',') || !std::getline(f, margin, ',') || !std::getline(f, commission, ',')) continue;
    int64_t m = 0, c = 0;
    if (!Scaled(margin, 0, m) || !Scaled(commission, 4, c) || m < 0 || c < 0) continue;
    table_[prefix] = TableRow{static_cast<int>(m), c};
  }
}

std::string DemoMarketDesk::MainContract(const std::string& prefix) const {
  for (const qpeer::DemoInstrument& in : market_->Instruments())
    if (in.main && market_->VarietyOf(in).prefix == prefix) return in.code;
  return std::string();
}

void DemoMarketDesk::SyncQuotes(const std::vector<int>& changed, MatchEvents& events) {
  for (int k : changed) {
    const qpeer::DemoInstrument& in = market_->Instruments()[static_cast<size_t>(k)];
    const qpeer::DemoQuote& q = in.quote;
    MatchQuote mq;
    mq.last = q.last;
    mq.bid = q.bid[0];
    mq.ask = q.ask[0];
    mq.upper = q.upperLimit;
    mq.lower = q.lowerLimit;
    mq.preSettle = q.preSettle / 10;
    engine_.SetQuote(in.code, mq, events);
    auto opts = optionsOf_.find(in.code);
    if (opts == optionsOf_.end()) continue;
    for (const std::string& code : opts->second) {
      const MatchInstrument* op = engine_.Instrument(code);
      // Intrinsic value plus a fixed time value, in the option's scale (one decimal).
      const int64_t intrinsic = std::max<int64_t>(0, op->optionType == '1' ? q.last - op->strike : op->strike - q.last);
      MatchQuote oq;
      oq.last = intrinsic * 10 + 400;
      oq.bid = oq.last - op->tick;
      oq.ask = oq.last + op->tick;
      oq.upper = oq.last * 3;
      oq.lower = op->tick;
      oq.preSettle = oq.last;
      engine_.SetQuote(code, oq, events);
    }
  }
}

void DemoMarketDesk::Step(int32_t time) {
  std::vector<std::string> pushes;
  std::vector<std::string> accounts;
  Pusher pusher;
  {
    std::lock_guard lock(m_);
    MatchEvents events;
    SyncQuotes(market_->Step(time), events);
    for (const auto& o : events.orders) accounts.push_back(o.in.account);
    for (const auto& t : events.trades) accounts.push_back(t.account);
    pushes = PushesOf(events);
    pusher = pusher_;
  }
  // PushesOf keeps the order of the events: trades first, then their order reports.
  if (!pusher) return;
  for (size_t k = 0; k < pushes.size() && k < accounts.size(); ++k) pusher(accounts[k], pushes[k]);
}

void DemoMarketDesk::SetPusher(Pusher p) {
  std::lock_guard lock(m_);
  pusher_ = std::move(p);
}

void DemoMarketDesk::SetMarketOpen(bool open) {
  std::lock_guard lock(m_);
  engine_.SetMarketOpen(open);
}

void DemoMarketDesk::EnsureAccount(const std::string& user, const std::string& password) {
  if (!engine_.HasAccount(user)) engine_.OpenAccount(user, openingBalance_, bankBalance_, password);
}

namespace {

void WriteOrder(Writer& w, const MatchOrder& o, const MatchInstrument* i, const std::string& day) {
  const int dec = i ? i->decimals : 0;
  w.StartObject();
  S(w, "BrokerID", "7070");
  S(w, "InvestorID", o.in.account);
  S(w, "OrderRef", o.in.orderRef);
  S(w, "UserID", o.in.account);
  I(w, "OrderPriceType", o.in.priceType);
  I(w, "Direction", o.in.direction);
  S(w, "CombOffsetFlag", std::string(1, o.in.offset));
  S(w, "CombHedgeFlag", std::string(1, o.in.hedge));
  N(w, "LimitPrice", o.in.limitPrice, dec);
  I(w, "VolumeTotalOriginal", o.in.volume);
  I(w, "TimeCondition", o.in.timeCondition);
  I(w, "VolumeCondition", '1');
  I(w, "MinVolume", 1);
  I(w, "ContingentCondition", '1');
  N(w, "StopPrice", 0, 0);
  I(w, "ForceCloseReason", '0');
  S(w, "OrderLocalID", o.localId);
  S(w, "ExchangeID", i ? i->exchange : "");
  S(w, "TraderID", "demo");
  I(w, "OrderSubmitStatus", o.submitStatus);
  S(w, "TradingDay", day);
  S(w, "OrderSysID", o.orderSysId);
  I(w, "OrderSource", '0');
  I(w, "OrderStatus", o.status);
  I(w, "OrderType", '0');
  I(w, "VolumeTraded", o.traded);
  I(w, "VolumeTotal", o.Remaining());
  S(w, "InsertDate", day);
  S(w, "InsertTime", o.insertTime);
  S(w, "CancelTime", o.cancelTime);
  I(w, "SequenceNo", o.sequence);
  I(w, "FrontID", o.in.frontId);
  I(w, "SessionID", o.in.sessionId);
  S(w, "StatusMsg", o.statusMsg);
  S(w, "InstrumentID", o.in.instrument);
  S(w, "ExchangeInstID", o.in.instrument);
  S(w, "ClientOrderSysID", Trim(o.orderSysId));
  S(w, "InsName", i ? i->name : "");
  w.EndObject();
}

void WriteTrade(Writer& w, const MatchTrade& t, const MatchInstrument* i, const std::string& day) {
  w.StartObject();
  S(w, "BrokerID", "7070");
  S(w, "InvestorID", t.account);
  S(w, "OrderRef", t.orderRef);
  S(w, "UserID", t.account);
  S(w, "ExchangeID", i ? i->exchange : "");
  S(w, "TradeID", t.tradeId);
  I(w, "Direction", t.direction);
  S(w, "OrderSysID", t.orderSysId);
  I(w, "OffsetFlag", t.offset);
  I(w, "HedgeFlag", '1');
  N(w, "Price", t.price, i ? i->decimals : 0);
  I(w, "Volume", t.volume);
  S(w, "TradeDate", day);
  S(w, "TradeTime", t.time);
  I(w, "TradeType", '0');
  I(w, "PriceSource", '0');
  S(w, "TradingDay", day);
  S(w, "InstrumentID", t.instrument);
  S(w, "ExchangeInstID", t.instrument);
  S(w, "ClientOrderSysID", Trim(t.orderSysId));
  S(w, "InsName", i ? i->name : "");
  w.EndObject();
}

void WriteExec(Writer& w, const ExecInstruction& x, const MatchInstrument* i, const std::string& day) {
  w.StartObject();
  S(w, "BrokerID", "7070");
  S(w, "InvestorID", x.account);
  S(w, "UserID", x.account);
  I(w, "Volume", x.volume);
  I(w, "HedgeFlag", '1');
  if (x.selfClose) {
    S(w, "OptionSelfCloseRef", x.ref);
    I(w, "OptSelfCloseFlag", x.action);
    S(w, "OptionSelfCloseSysID", x.sysId);
  } else {
    S(w, "ExecOrderRef", x.ref);
    I(w, "ActionType", x.action);
    I(w, "PosiDirection", '2');
    I(w, "CloseFlag", '1');
    I(w, "OffsetFlag", '1');
    S(w, "ExecOrderSysID", x.sysId);
  }
  S(w, "ExchangeID", i ? i->exchange : "");
  I(w, "OrderSubmitStatus", '3');
  S(w, "TradingDay", day);
  S(w, "InsertDate", day);
  S(w, "InsertTime", x.insertTime);
  I(w, "ExecResult", x.result);
  I(w, "FrontID", x.frontId);
  I(w, "SessionID", x.sessionId);
  S(w, "StatusMsg", x.result == 'c' ? "已撤单" : "未执行");
  S(w, "InstrumentID", x.instrument);
  S(w, "InsName", i ? i->name : "");
  w.EndObject();
}

}  // namespace

std::vector<std::string> DemoMarketDesk::PushesOf(const MatchEvents& events) {
  // One push per event: trades and orders in the engine's order (each fill reports its trade, then its
  // order); the account of each is collected by the callers in the same order.
  std::vector<std::string> out;
  const std::string& day = engine_.TradingDay();
  for (const MatchOrder& o : events.orders)
    out.push_back(Envelope(40001, 0, "", [&](Writer& w) { WriteOrder(w, o, engine_.Instrument(o.in.instrument), day); }));
  for (const MatchTrade& t : events.trades)
    out.push_back(Envelope(40002, 0, "", [&](Writer& w) { WriteTrade(w, t, engine_.Instrument(t.instrument), day); }));
  return out;
}

std::string DemoMarketDesk::Answer(int id, const std::string& user, const std::string& password,
                                   const std::string& body, std::vector<std::string>& pushes) {
  rapidjson::Document d;
  d.Parse<rapidjson::kParseNumbersAsStringsFlag>(body.c_str(), body.size());
  if (d.HasParseError() || !d.IsObject()) return std::string();
  std::lock_guard lock(m_);
  EnsureAccount(user, password);
  const std::string& day = engine_.TradingDay();
  const auto session = sessionOf_.count(user) ? sessionOf_[user] : std::make_pair(1, 0);
  auto refuse = [&](int msg, Refusal r, const std::function<void(Writer&)>& echo) {
    return Envelope(msg, RefusalCode(r), RefusalText(r), [&](Writer& w) {
      w.StartObject();
      if (echo) echo(w);
      I(w, "ErrorID", RefusalCode(r));
      S(w, "ErrorMsg", RefusalText(r));
      w.EndObject();
    });
  };
  switch (id) {
    case 10001: {
      // The log-on road tells the desk the session it opened.
      return std::string();
    }
    case 20001: {
      OrderInput in;
      in.account = user;
      in.orderRef = Str(d, "OrderRef");
      in.frontId = session.first;
      in.sessionId = session.second;
      in.instrument = Str(d, "InstrumentID");
      in.direction = static_cast<char>(Int(d, "Direction", '0'));
      const std::string offset = Str(d, "CombOffsetFlag");
      in.offset = offset.empty() ? '0' : offset[0];
      in.priceType = static_cast<char>(Int(d, "OrderPriceType", '2'));
      in.volume = Int(d, "VolumeTotalOriginal");
      in.timeCondition = static_cast<char>(Int(d, "TimeCondition", '3'));
      const MatchInstrument* i = engine_.Instrument(in.instrument);
      Refusal r = Refusal::None;
      if (i == nullptr) r = Refusal::UnknownInstrument;
      else if (!Scaled(Str(d, "LimitPrice"), i->decimals, in.limitPrice) && in.priceType == '2') r = Refusal::BadPrice;
      MatchEvents events;
      if (r == Refusal::None) r = engine_.Insert(in, events, nullptr);
      auto echo = [&](Writer& w) {
        S(w, "BrokerID", "7070");
        S(w, "InvestorID", user);
        S(w, "UserID", user);
        S(w, "InstrumentID", in.instrument);
        S(w, "OrderRef", in.orderRef);
        I(w, "OrderPriceType", in.priceType);
        I(w, "Direction", in.direction);
        S(w, "CombOffsetFlag", std::string(1, in.offset));
        S(w, "CombHedgeFlag", "1");
        w.Key("LimitPrice");
        const std::string lp = Str(d, "LimitPrice");
        w.RawValue(lp.empty() ? "0" : lp.c_str(), lp.empty() ? 1 : lp.size(), rapidjson::kNumberType);
        I(w, "VolumeTotalOriginal", in.volume);
        I(w, "TimeCondition", in.timeCondition);
        S(w, "ExchangeID", i ? i->exchange : "");
      };
      if (r != Refusal::None) return refuse(20001, r, echo);
      pushes = PushesOf(events);
      // An accepted order is told by its pushes; the answer's records are those of a refusal only.
      return Envelope(20001, 0, "", [](Writer&) {});
    }
    case 20002: {
      MatchEvents events;
      int64_t front = 0, sess = 0;
      Scaled(Str(d, "FrontID"), 0, front);
      Scaled(Str(d, "SessionID"), 0, sess);
      const Refusal r = engine_.Cancel(user, Str(d, "OrderRef"), static_cast<int>(front), static_cast<int>(sess),
                                       Str(d, "OrderSysID"), events);
      auto echo = [&](Writer& w) {
        S(w, "BrokerID", "7070");
        S(w, "OrderRef", Str(d, "OrderRef"));
        S(w, "OrderSysID", Str(d, "OrderSysID"));
        I(w, "ActionFlag", '0');
        I(w, "FrontID", front);
        I(w, "SessionID", sess);
      };
      if (r != Refusal::None) return refuse(20002, r, echo);
      pushes = PushesOf(events);
      return Envelope(20002, 0, "", [&](Writer& w) {
        w.StartObject();
        echo(w);
        w.EndObject();
      });
    }
    case 30001:
      return Envelope(id, 0, "", [&](Writer& w) {
        for (const MatchOrder& o : engine_.Orders(user)) WriteOrder(w, o, engine_.Instrument(o.in.instrument), day);
      });
    case 30002:
      return Envelope(id, 0, "", [&](Writer& w) {
        for (const MatchTrade& t : engine_.Trades(user)) WriteTrade(w, t, engine_.Instrument(t.instrument), day);
      });
    case 30009: {
      const MatchFunds f = engine_.Funds(user);
      return Envelope(id, 0, "", [&](Writer& w) {
        w.StartObject();
        S(w, "BrokerID", "7070");
        M(w, "PreBalance", f.preBalance);
        M(w, "Deposit", f.deposit);
        M(w, "Withdraw", f.withdraw);
        M(w, "FrozenMargin", f.frozenMargin);
        M(w, "FrozenCommission", f.frozenCommission);
        M(w, "CurrMargin", f.currMargin);
        M(w, "Commission", f.commission);
        M(w, "CloseProfit", f.closeProfit);
        M(w, "PositionProfit", f.positionProfit);
        M(w, "Balance", f.Balance());
        M(w, "Available", f.Available());
        M(w, "WithdrawQuota", std::max<Money>(0, f.Available()));
        S(w, "TradingDay", day);
        S(w, "CurrencyID", "CNY");
        w.EndObject();
      });
    }
    case 30014:
    case 30006:
      return Envelope(id, 0, "", [&](Writer& w) {
        for (const MatchPosition& p : engine_.Positions(user)) {
          const MatchInstrument* i = engine_.Instrument(p.instrument);
          if (i == nullptr) continue;
          const auto q = engine_.Quote(p.instrument);
          if (id == 30006) {
            for (const MatchLot& lot : p.lots) {
              w.StartObject();
              S(w, "BrokerID", "7070");
              I(w, "HedgeFlag", '1');
              I(w, "Direction", p.direction == '2' ? '0' : '1');
              S(w, "OpenDate", lot.today ? day : "");
              I(w, "Volume", lot.volume);
              N(w, "OpenPrice", lot.openPrice, i->decimals);
              S(w, "TradingDay", day);
              S(w, "ExchangeID", i->exchange);
              M(w, "Margin", engine_.Value(*i, lot.costPrice, lot.volume) * i->marginPermyriad / 10000);
              N(w, "LastSettlementPrice", q ? q->preSettle : 0, i->decimals);
              S(w, "InstrumentID", p.instrument);
              w.EndObject();
            }
            continue;
          }
          // One row per position date where the exchange keeps them apart, else one row.
          const bool split = i->exchange == "SHFE" || i->exchange == "INE";
          for (int row = 0; row < (split ? 2 : 1); ++row) {
            const bool todayRow = row == 0;
            int volume = 0, today = 0;
            Money openCost = 0, positionCost = 0, margin = 0, profit = 0;
            for (const MatchLot& lot : p.lots) {
              if (split && lot.today != todayRow) continue;
              volume += lot.volume;
              if (lot.today) today += lot.volume;
              openCost += engine_.Value(*i, lot.openPrice, lot.volume);
              const Money cost = engine_.Value(*i, lot.costPrice, lot.volume);
              positionCost += cost;
              margin += cost * i->marginPermyriad / 10000;
              if (q) profit += (p.direction == '2' ? 1 : -1) * (engine_.Value(*i, q->last, lot.volume) - cost);
            }
            if (volume == 0) continue;
            const int frozen = split ? (todayRow ? p.todayFrozen : p.yesterdayFrozen) : p.todayFrozen + p.yesterdayFrozen;
            w.StartObject();
            S(w, "InstrumentID", p.instrument);
            S(w, "BrokerID", "7070");
            I(w, "PosiDirection", p.direction);
            I(w, "HedgeFlag", '1');
            I(w, "PositionDate", split ? (todayRow ? '1' : '2') : '1');
            I(w, "YdPosition", volume - today);
            I(w, "Position", volume);
            I(w, "LongFrozen", p.direction == '3' ? frozen : 0);
            I(w, "ShortFrozen", p.direction == '2' ? frozen : 0);
            I(w, "TodayPosition", today);
            M(w, "OpenCost", openCost);
            M(w, "PositionCost", positionCost);
            M(w, "UseMargin", margin);
            M(w, "PositionProfit", profit);
            N(w, "PreSettlementPrice", q ? q->preSettle : 0, i->decimals);
            N(w, "SettlementPrice", q ? q->last : 0, i->decimals);
            S(w, "TradingDay", day);
            S(w, "InsName", i->name);
            w.EndObject();
          }
        }
      });
    case 30013:
    case 30025:
      return Envelope(id, 0, "", [&](Writer& w) {
        for (const MatchInstrument& i : engine_.Instruments()) {
          if (i.option != (id == 30025)) continue;
          w.StartObject();
          S(w, "InstrumentID", i.code);
          S(w, "ExchangeID", i.exchange);
          S(w, "InstrumentName", i.name);
          S(w, "ProductID", i.product);
          I(w, "ProductClass", i.option ? '2' : '1');
          const std::string digits = i.code.substr(i.code.find_first_of("0123456789"), 4);
          const int yymm = std::atoi(digits.c_str());
          const bool threeDigit = i.exchange == "CZCE";
          I(w, "DeliveryYear", 2000 + (threeDigit ? 20 + yymm / 100 : yymm / 100));
          I(w, "DeliveryMonth", threeDigit ? (yymm % 100) : (yymm % 100));
          I(w, "MaxMarketOrderVolume", 100);
          I(w, "MinMarketOrderVolume", 1);
          I(w, "MaxLimitOrderVolume", 500);
          I(w, "MinLimitOrderVolume", 1);
          I(w, "VolumeMultiple", i.multiplier);
          N(w, "PriceTick", i.tick, i.decimals);
          I(w, "IsTrading", 1);
          N(w, "LongMarginRatio", i.marginPermyriad, 4);
          N(w, "ShortMarginRatio", i.marginPermyriad, 4);
          if (i.option) {
            S(w, "UnderlyingInstrID", i.underlying);
            N(w, "StrikePrice", i.strike, 0);
            I(w, "OptionsType", i.optionType);
            I(w, "UnderlyingMultiple", 1);
          }
          S(w, "Variety", i.product);
          S(w, "VarietyShortName", i.product);
          std::string qv;
          for (char c : i.code)
            if (c != '-') qv.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
          S(w, "QVInstumentID", i.option ? qv : i.code);
          S(w, "ClientInstrumentName", i.name);
          I(w, "Precision", i.decimals);
          w.EndObject();
        }
      });
    case 30017: {
      const std::string code = Str(d, "InstrumentID");
      const MatchInstrument* i = engine_.Instrument(code);
      const char direction = static_cast<char>(Int(d, "Direction", '0'));
      const char offset = static_cast<char>(Int(d, "OffsetFlag", '0'));
      int volume = 0;
      if (i != nullptr) {
        if (offset == '0') {
          const auto q = engine_.Quote(code);
          const Money perLot =
              (q ? engine_.Value(*i, q->upper, 1) * i->marginPermyriad / 10000 : 0) + i->commissionPerLot;
          volume = perLot > 0 ? static_cast<int>(std::max<Money>(0, engine_.Funds(user).Available()) / perLot) : 0;
        } else {
          for (const MatchPosition& p : engine_.Positions(user))
            if (p.instrument == code && p.direction == (direction == '0' ? '3' : '2'))
              volume = p.Total() - p.todayFrozen - p.yesterdayFrozen;
        }
      }
      return Envelope(id, 0, "", [&](Writer& w) {
        w.StartObject();
        S(w, "BrokerID", "7070");
        I(w, "Direction", direction);
        I(w, "OffsetFlag", offset);
        I(w, "HedgeFlag", '1');
        I(w, "MaxVolume", volume);
        S(w, "InstrumentID", code);
        w.EndObject();
      });
    }
    case 30020: {
      const std::string code = Str(d, "InstrumentID");
      const MatchInstrument* i = engine_.Instrument(code);
      if (i == nullptr) return refuse(id, Refusal::UnknownInstrument, nullptr);
      return Envelope(id, 0, "", [&](Writer& w) {
        w.StartObject();
        I(w, "InvestorRange", '1');
        S(w, "BrokerID", "7070");
        S(w, "InvestorID", user);
        I(w, "HedgeFlag", '1');
        N(w, "LongMarginRatioByMoney", i->marginPermyriad, 4);
        N(w, "ShortMarginRatioByMoney", i->marginPermyriad, 4);
        N(w, "LongMarginRatioByVolume", 0, 0);
        N(w, "ShortMarginRatioByVolume", 0, 0);
        S(w, "ExchangeID", i->exchange);
        S(w, "InstrumentID", code);
        w.EndObject();
      });
    }
    case 10004:
    case 10005: {
      int64_t amount = 0;
      Refusal r = Scaled(Str(d, "TradeAmount"), 4, amount) ? Refusal::None : Refusal::BadVolume;
      if (r == Refusal::None) r = engine_.Transfer(user, id == 10004, amount, Str(d, "Password"));
      auto record = [&](Writer& w) {
        w.StartObject();
        S(w, "TradeCode", id == 10004 ? "202001" : "202002");
        S(w, "BankID", Str(d, "BankID"));
        S(w, "BankBranchID", Str(d, "BankBranchID"));
        S(w, "TradeDate", day);
        S(w, "TradeTime", Today("%H:%M:%S"));
        S(w, "TradingDay", day);
        I(w, "SessionID", session.second);
        S(w, "BankAccount", Str(d, "BankAccount"));
        S(w, "AccountID", user);
        S(w, "CurrencyID", "CNY");
        M(w, "TradeAmount", amount);
        S(w, "Message", RefusalText(r));
        w.EndObject();
      };
      if (r != Refusal::None) return Envelope(id, RefusalCode(r), RefusalText(r), record);
      pushes.push_back(Envelope(id == 10004 ? 40004 : 40005, 0, "", record));
      return Envelope(id, 0, "", record);
    }
    case 30010:
      return Envelope(id, 0, "", [&](Writer& w) {
        for (const TransferRecord& t : engine_.Transfers(user)) {
          w.StartObject();
          I(w, "PlateSerial", t.serial);
          S(w, "TradeDate", day);
          S(w, "TradingDay", day);
          S(w, "TradeTime", t.time);
          S(w, "TradeCode", t.bankToFutures ? "202001" : "202002");
          S(w, "BankID", "1");
          S(w, "BrokerID", "7070");
          S(w, "AccountID", user);
          S(w, "CurrencyID", "CNY");
          M(w, "TradeAmount", t.amount);
          I(w, "ErrorID", 0);
          w.EndObject();
        }
      });
    case 10006: {
      const Refusal r = engine_.ChangeFundPassword(user, Str(d, "OldPassword"), Str(d, "NewPassword"));
      return Envelope(id, RefusalCode(r), RefusalText(r), [&](Writer& w) {
        w.StartObject();
        S(w, "BrokerID", "7070");
        I(w, "ErrorID", RefusalCode(r));
        S(w, "ErrorMsg", RefusalText(r));
        w.EndObject();
      });
    }
    case 30019:
      return Envelope(id, 0, "", [&](Writer& w) {
        w.StartObject();
        S(w, "BrokerID", "7070");
        S(w, "ParticipantID", "demo");
        S(w, "AccountID", user);
        I(w, "KeyID", 1);
        S(w, "Token", "demo-monitoring-key");
        w.EndObject();
      });
    case 30011:
    case 30016:
      return Envelope(id, 0, "", [&](Writer& w) {
        w.StartObject();
        S(w, "BankID", "1");
        if (id == 30011) {
          S(w, "BankBrchID", "0000");
          S(w, "BankName", "演示银行");
          I(w, "IsActive", 1);
        } else {
          S(w, "BankBranchID", "0000");
          S(w, "BrokerID", "7070");
          S(w, "AccountID", user);
          S(w, "CurrencyID", "CNY");
          S(w, "BankAccount", "6200000000000000");
        }
        w.EndObject();
      });
    case 30012: {
      const MatchFunds f = engine_.Funds(user);
      if (Str(d, "Password") != password) return refuse(id, Refusal::WrongPassword, nullptr);
      return Envelope(id, 0, "", [&](Writer& w) {
        w.StartObject();
        S(w, "BankID", Str(d, "BankID"));
        S(w, "CurrencyID", "CNY");
        M(w, "BankUseAmount", f.bankBalance);
        M(w, "BankFetchAmount", f.bankBalance);
        w.EndObject();
      });
    }
    case 20005:
    case 20007: {
      ExecInstruction x;
      x.account = user;
      x.instrument = Str(d, "InstrumentID");
      x.selfClose = id == 20005;
      x.ref = Str(d, id == 20005 ? "OptionSelfCloseRef" : "ExecOrderRef");
      x.action = static_cast<char>(Int(d, id == 20005 ? "OptSelfCloseFlag" : "ActionType", '1'));
      x.volume = Int(d, "Volume");
      x.frontId = session.first;
      x.sessionId = session.second;
      ExecInstruction accepted;
      const Refusal r = engine_.InsertExec(x, &accepted);
      if (r != Refusal::None) return refuse(id, r, [&](Writer& w) { S(w, "InstrumentID", x.instrument); });
      const MatchInstrument* i = engine_.Instrument(x.instrument);
      pushes.push_back(Envelope(id == 20005 ? 40006 : 40007, 0, "", [&](Writer& w) { WriteExec(w, accepted, i, day); }));
      return Envelope(id, 0, "", [&](Writer& w) { WriteExec(w, accepted, i, day); });
    }
    case 20006:
    case 20008: {
      ExecInstruction cancelled;
      const bool selfClose = id == 20006;
      const Refusal r = engine_.CancelExec(user, selfClose, Str(d, selfClose ? "OptionSelfCloseSysID" : "ExecOrderSysID"),
                                           Str(d, selfClose ? "OptionSelfCloseRef" : "ExecOrderRef"), &cancelled);
      if (r != Refusal::None) return refuse(id, r, nullptr);
      const MatchInstrument* i = engine_.Instrument(cancelled.instrument);
      pushes.push_back(Envelope(selfClose ? 40006 : 40007, 0, "", [&](Writer& w) { WriteExec(w, cancelled, i, day); }));
      return Envelope(id, 0, "", [&](Writer& w) { WriteExec(w, cancelled, i, day); });
    }
    case 30021:
    case 30024:
      return Envelope(id, 0, "", [&](Writer& w) {
        for (const ExecInstruction& x : engine_.ExecInstructions(user, id == 30021))
          WriteExec(w, x, engine_.Instrument(x.instrument), day);
      });
    case 30022:
    case 30023: {
      const std::string code = Str(d, "InstrumentID");
      const MatchInstrument* i = engine_.Instrument(code);
      if (i == nullptr || !i->option) return refuse(id, i ? Refusal::NotAnOption : Refusal::UnknownInstrument, nullptr);
      const auto q = engine_.Quote(code);
      return Envelope(id, 0, "", [&](Writer& w) {
        w.StartObject();
        if (id == 30022) {
          const Money royalty = q ? engine_.Value(*i, q->last, 1) : 0;
          M(w, "FixedMargin", royalty * 2);
          M(w, "MiniMargin", royalty);
          M(w, "Royalty", royalty);
          M(w, "ExchFixedMargin", royalty * 2);
          M(w, "ExchMiniMargin", royalty);
        } else {
          M(w, "OpenRatioByVolume", i->commissionPerLot);
          M(w, "CloseRatioByVolume", i->commissionPerLot);
          M(w, "StrikeRatioByVolume", i->commissionPerLot);
        }
        S(w, "ExchangeID", i->exchange);
        S(w, "InstrumentID", code);
        w.EndObject();
      });
    }
    default:
      return std::string();
  }
}

void DemoMarketDesk::LoggedOn(const std::string& user, const std::string& password, int frontId, int sessionId) {
  std::lock_guard lock(m_);
  EnsureAccount(user, password);
  sessionOf_[user] = {frontId, sessionId};
}

}  // namespace tpeer
