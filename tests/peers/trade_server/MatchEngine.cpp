#include "MatchEngine.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace tpeer {

int RefusalCode(Refusal r) {
  switch (r) {
    case Refusal::None: return 0;
    case Refusal::UnknownInstrument: return 16;
    case Refusal::BadVolume: return 17;
    case Refusal::BadPrice: return 18;
    case Refusal::PriceOutsideLimits: return 19;
    case Refusal::MarketClosed: return 22;
    case Refusal::InsufficientFunds: return 31;
    case Refusal::CloseExceedsPosition: return 30;
    case Refusal::UnknownOrder: return 25;
    case Refusal::OrderFinished: return 26;
    case Refusal::WrongPassword: return 3;
    case Refusal::InsufficientBankBalance: return 33;
    case Refusal::NotAnOption: return 34;
  }
  return -1;
}

const char* RefusalText(Refusal r) {
  switch (r) {
    case Refusal::None: return "";
    case Refusal::UnknownInstrument: return "合约不存在";
    case Refusal::BadVolume: return "报单数量不正确";
    case Refusal::BadPrice: return "报单价格不是最小变动价位的整数倍";
    case Refusal::PriceOutsideLimits: return "报单价格超出涨跌停板";
    case Refusal::MarketClosed: return "非交易时间，不能报单";
    case Refusal::InsufficientFunds: return "资金不足";
    case Refusal::CloseExceedsPosition: return "平仓量超过持仓量";
    case Refusal::UnknownOrder: return "报单不存在";
    case Refusal::OrderFinished: return "报单已全部成交或已撤销";
    case Refusal::WrongPassword: return "资金密码错误";
    case Refusal::InsufficientBankBalance: return "银行余额不足";
    case Refusal::NotAnOption: return "不是期权合约";
  }
  return "";
}

namespace {
int64_t Pow10(int n) {
  int64_t v = 1;
  for (int i = 0; i < n; ++i) v *= 10;
  return v;
}
bool SplitsToday(const std::string& exchange) { return exchange == "SHFE" || exchange == "INE"; }
}  // namespace

MatchEngine::MatchEngine(std::string tradingDay) : tradingDay_(std::move(tradingDay)) {}

void MatchEngine::AddInstrument(const MatchInstrument& instrument) { instruments_[instrument.code] = instrument; }

const MatchInstrument* MatchEngine::Instrument(const std::string& code) const {
  auto it = instruments_.find(code);
  return it == instruments_.end() ? nullptr : &it->second;
}

std::vector<MatchInstrument> MatchEngine::Instruments() const {
  std::vector<MatchInstrument> out;
  for (const auto& [code, i] : instruments_) out.push_back(i);
  return out;
}

std::optional<MatchQuote> MatchEngine::Quote(const std::string& code) const {
  auto it = quotes_.find(code);
  if (it == quotes_.end()) return std::nullopt;
  return it->second;
}

Money MatchEngine::Value(const MatchInstrument& i, int64_t price, int volume) const {
  return price * Pow10(4 - i.decimals) * i.multiplier * volume;
}

std::string MatchEngine::Now() const {
  if (!clock_.empty()) return clock_;
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
  return buf;
}

void MatchEngine::OpenAccount(const std::string& account, Money balance, Money bankBalance, std::string fundPassword) {
  Account& a = accounts_[account];
  a.funds.preBalance = balance;
  a.funds.bankBalance = bankBalance;
  a.fundPassword = std::move(fundPassword);
}

MatchEngine::Account* MatchEngine::FindAccount(const std::string& account) {
  auto it = accounts_.find(account);
  return it == accounts_.end() ? nullptr : &it->second;
}

MatchPosition& MatchEngine::PositionOf(Account& a, const std::string& instrument, char direction) {
  MatchPosition& p = a.positions[{instrument, direction}];
  p.instrument = instrument;
  p.direction = direction;
  return p;
}

void MatchEngine::SeedYesterdayPosition(const std::string& account, const std::string& instrument, char direction,
                                        int volume) {
  Account* a = FindAccount(account);
  const MatchInstrument* i = Instrument(instrument);
  auto q = quotes_.find(instrument);
  if (a == nullptr || i == nullptr || q == quotes_.end() || volume <= 0) return;
  MatchPosition& p = PositionOf(*a, instrument, direction);
  p.lots.push_back({q->second.preSettle, q->second.preSettle, volume, false});
  Revalue(*a);
}

void MatchEngine::Revalue(Account& a) {
  a.funds.currMargin = 0;
  a.funds.positionProfit = 0;
  for (auto& [key, p] : a.positions) {
    const MatchInstrument* i = Instrument(p.instrument);
    if (i == nullptr) continue;
    const auto q = quotes_.find(p.instrument);
    const int64_t last = q == quotes_.end() ? 0 : q->second.last;
    const int sign = p.direction == '2' ? 1 : -1;
    p.today = p.yesterday = 0;
    p.openCost = p.positionCost = p.margin = 0;
    for (const MatchLot& lot : p.lots) {
      (lot.today ? p.today : p.yesterday) += lot.volume;
      p.openCost += Value(*i, lot.openPrice, lot.volume);
      const Money cost = Value(*i, lot.costPrice, lot.volume);
      p.positionCost += cost;
      p.margin += cost * i->marginPermyriad / 10000;
      if (last > 0) a.funds.positionProfit += sign * (Value(*i, last, lot.volume) - cost);
    }
    a.funds.currMargin += p.margin;
  }
}

Refusal MatchEngine::Insert(const OrderInput& in, MatchEvents& events, MatchOrder* accepted) {
  Account* a = FindAccount(in.account);
  const MatchInstrument* i = Instrument(in.instrument);
  if (a == nullptr || i == nullptr) return Refusal::UnknownInstrument;
  if (in.volume <= 0) return Refusal::BadVolume;
  auto qi = quotes_.find(in.instrument);
  if (!open_ || qi == quotes_.end()) return Refusal::MarketClosed;
  const MatchQuote& q = qi->second;
  const bool buy = in.direction == '0';
  int64_t price = in.limitPrice;
  if (in.priceType == '1') price = buy ? q.upper : q.lower;
  if (price <= 0 || price % i->tick != 0) return Refusal::BadPrice;
  if (price > q.upper || price < q.lower) return Refusal::PriceOutsideLimits;
  Revalue(*a);
  MatchOrder o;
  o.in = in;
  o.in.limitPrice = price;
  if (in.offset == '0') {
    o.frozenMargin = Value(*i, price, in.volume) * i->marginPermyriad / 10000;
    o.frozenCommission = i->commissionPerLot * in.volume;
    if (o.frozenMargin + o.frozenCommission > a->funds.Available()) return Refusal::InsufficientFunds;
  } else {
    MatchPosition& p = PositionOf(*a, in.instrument, buy ? '3' : '2');
    const int ydFree = p.yesterday - p.yesterdayFrozen, todayFree = p.today - p.todayFrozen;
    int yd = 0, td = 0;
    if (in.offset == '3') td = in.volume;
    else if (in.offset == '4' || SplitsToday(i->exchange)) yd = in.volume;
    else {
      yd = std::min(in.volume, ydFree);
      td = in.volume - yd;
    }
    if (yd > ydFree || td > todayFree) return Refusal::CloseExceedsPosition;
    o.closeYesterday = yd;
    o.closeToday = td;
    p.yesterdayFrozen += yd;
    p.todayFrozen += td;
  }
  a->funds.frozenMargin += o.frozenMargin;
  a->funds.frozenCommission += o.frozenCommission;
  char sys[24];
  std::snprintf(sys, sizeof sys, "%12lld", static_cast<long long>(nextSysId_));
  o.orderSysId = sys;
  std::snprintf(sys, sizeof sys, "%lld", static_cast<long long>(nextSysId_++));
  o.localId = sys;
  o.status = '3';
  o.submitStatus = '3';
  o.sequence = ++sequence_;
  o.insertTime = Now();
  o.statusMsg = "未成交";
  orders_.push_back(o);
  events.orders.push_back(o);
  MatchOrder& stored = orders_.back();
  // Marketable at once: fills at the best opposite price.
  const int64_t opposite = buy ? q.ask : q.bid;
  if (opposite > 0 && (buy ? price >= opposite : price <= opposite)) Fill(stored, opposite, stored.Remaining(), events);
  MatchOrder& now = orders_.back();
  if (now.Live() && in.timeCondition == '1') {
    Cancel(in.account, in.orderRef, in.frontId, in.sessionId, now.orderSysId, events);
  }
  if (accepted) *accepted = orders_.back();
  return Refusal::None;
}

void MatchEngine::Fill(MatchOrder& o, int64_t price, int volume, MatchEvents& events) {
  Account* a = FindAccount(o.in.account);
  const MatchInstrument* i = Instrument(o.in.instrument);
  if (a == nullptr || i == nullptr || volume <= 0) return;
  const bool buy = o.in.direction == '0';
  const int remaining = o.Remaining();
  // Release the frozen share of the filled lots; the last fill releases the rest exactly.
  const Money releaseMargin = volume == remaining ? o.frozenMargin : o.frozenMargin * volume / remaining;
  const Money releaseCommission = volume == remaining ? o.frozenCommission : o.frozenCommission * volume / remaining;
  o.frozenMargin -= releaseMargin;
  o.frozenCommission -= releaseCommission;
  a->funds.frozenMargin -= releaseMargin;
  a->funds.frozenCommission -= releaseCommission;
  a->funds.commission += i->commissionPerLot * volume;
  if (o.in.offset == '0') {
    MatchPosition& p = PositionOf(*a, o.in.instrument, buy ? '2' : '3');
    p.lots.push_back({price, price, volume, true});
  } else {
    MatchPosition& p = PositionOf(*a, o.in.instrument, buy ? '3' : '2');
    const int sign = p.direction == '2' ? 1 : -1;
    int ydLeft = std::min(volume, o.closeYesterday);
    int tdLeft = volume - ydLeft;
    o.closeYesterday -= ydLeft;
    o.closeToday -= tdLeft;
    p.yesterdayFrozen -= ydLeft;
    p.todayFrozen -= tdLeft;
    for (auto it = p.lots.begin(); it != p.lots.end() && (ydLeft > 0 || tdLeft > 0);) {
      int& left = it->today ? tdLeft : ydLeft;
      const int take = std::min(left, it->volume);
      if (take > 0) {
        a->funds.closeProfit += sign * (Value(*i, price, take) - Value(*i, it->costPrice, take));
        it->volume -= take;
        left -= take;
      }
      it = it->volume == 0 ? p.lots.erase(it) : it + 1;
    }
  }
  o.traded += volume;
  o.status = o.Remaining() == 0 ? '0' : '1';
  o.statusMsg = o.status == '0' ? "全部成交" : "部分成交";
  MatchTrade t;
  t.account = o.in.account;
  char id[24];
  std::snprintf(id, sizeof id, "%12lld", static_cast<long long>(nextTradeId_++));
  t.tradeId = id;
  t.orderSysId = o.orderSysId;
  t.orderRef = o.in.orderRef;
  t.instrument = o.in.instrument;
  t.time = Now();
  t.direction = o.in.direction;
  t.offset = o.in.offset;
  t.price = price;
  t.volume = volume;
  trades_.push_back(t);
  Revalue(*a);
  events.trades.push_back(t);
  events.orders.push_back(o);
}

void MatchEngine::MatchResting(const std::string& code, MatchEvents& events) {
  const MatchQuote& q = quotes_[code];
  std::vector<size_t> live;
  for (size_t k = 0; k < orders_.size(); ++k)
    if (orders_[k].Live() && orders_[k].in.instrument == code) live.push_back(k);
  // Price first (best for the market), then time.
  std::sort(live.begin(), live.end(), [&](size_t x, size_t y) {
    const MatchOrder& a = orders_[x];
    const MatchOrder& b = orders_[y];
    if (a.in.direction != b.in.direction) return a.in.direction < b.in.direction;
    if (a.in.limitPrice != b.in.limitPrice)
      return a.in.direction == '0' ? a.in.limitPrice > b.in.limitPrice : a.in.limitPrice < b.in.limitPrice;
    return a.sequence < b.sequence;
  });
  for (size_t k : live) {
    MatchOrder& o = orders_[k];
    const bool buy = o.in.direction == '0';
    const int64_t opposite = buy ? q.ask : q.bid;
    if (opposite > 0 && (buy ? o.in.limitPrice >= opposite : o.in.limitPrice <= opposite))
      Fill(o, o.in.limitPrice, o.Remaining(), events);
  }
}

void MatchEngine::SetQuote(const std::string& code, const MatchQuote& quote, MatchEvents& events) {
  if (Instrument(code) == nullptr) return;
  quotes_[code] = quote;
  MatchResting(code, events);
  for (auto& [name, a] : accounts_) Revalue(a);
}

Refusal MatchEngine::Cancel(const std::string& account, const std::string& orderRef, int frontId, int sessionId,
                            const std::string& orderSysId, MatchEvents& events) {
  for (MatchOrder& o : orders_) {
    if (o.in.account != account) continue;
    const bool byRef = !orderRef.empty() && o.in.orderRef == orderRef && o.in.frontId == frontId &&
                       o.in.sessionId == sessionId;
    const bool bySys = !orderSysId.empty() && o.orderSysId == orderSysId;
    if (!byRef && !bySys) continue;
    if (!o.Live()) return Refusal::OrderFinished;
    Account* a = FindAccount(account);
    a->funds.frozenMargin -= o.frozenMargin;
    a->funds.frozenCommission -= o.frozenCommission;
    o.frozenMargin = o.frozenCommission = 0;
    if (o.in.offset != '0') {
      MatchPosition& p = PositionOf(*a, o.in.instrument, o.in.direction == '0' ? '3' : '2');
      p.yesterdayFrozen -= o.closeYesterday;
      p.todayFrozen -= o.closeToday;
      o.closeYesterday = o.closeToday = 0;
    }
    o.status = '5';
    o.cancelTime = Now();
    o.statusMsg = "已撤单";
    events.orders.push_back(o);
    return Refusal::None;
  }
  return Refusal::UnknownOrder;
}

Refusal MatchEngine::Transfer(const std::string& account, bool bankToFutures, Money amount,
                              const std::string& fundPassword) {
  Account* a = FindAccount(account);
  if (a == nullptr) return Refusal::UnknownOrder;
  if (fundPassword != a->fundPassword) return Refusal::WrongPassword;
  if (amount <= 0) return Refusal::BadVolume;
  Revalue(*a);
  if (bankToFutures) {
    if (a->funds.bankBalance < amount) return Refusal::InsufficientBankBalance;
    a->funds.bankBalance -= amount;
    a->funds.deposit += amount;
  } else {
    if (a->funds.Available() < amount) return Refusal::InsufficientFunds;
    a->funds.withdraw += amount;
    a->funds.bankBalance += amount;
  }
  TransferRecord t;
  t.account = account;
  t.time = Now();
  t.bankToFutures = bankToFutures;
  t.amount = amount;
  t.serial = static_cast<int>(transfers_.size()) + 1;
  transfers_.push_back(t);
  return Refusal::None;
}

Refusal MatchEngine::ChangeFundPassword(const std::string& account, const std::string& oldPassword,
                                        const std::string& newPassword) {
  Account* a = FindAccount(account);
  if (a == nullptr) return Refusal::UnknownOrder;
  if (a->fundPassword != oldPassword) return Refusal::WrongPassword;
  a->fundPassword = newPassword;
  return Refusal::None;
}

std::vector<TransferRecord> MatchEngine::Transfers(const std::string& account) const {
  std::vector<TransferRecord> out;
  for (const auto& t : transfers_)
    if (t.account == account) out.push_back(t);
  return out;
}

Refusal MatchEngine::InsertExec(ExecInstruction x, ExecInstruction* accepted) {
  Account* a = FindAccount(x.account);
  const MatchInstrument* i = Instrument(x.instrument);
  if (a == nullptr || i == nullptr) return Refusal::UnknownInstrument;
  if (!i->option) return Refusal::NotAnOption;
  if (x.volume <= 0) return Refusal::BadVolume;
  if (!x.selfClose) {
    auto it = a->positions.find({x.instrument, '2'});
    int held = 0;
    if (it != a->positions.end()) held = it->second.Total();
    if (held < x.volume) return Refusal::CloseExceedsPosition;
  }
  char id[24];
  std::snprintf(id, sizeof id, "%12lld", static_cast<long long>(nextExecId_++));
  x.sysId = id;
  x.result = 'n';
  x.insertTime = Now();
  execs_.push_back(x);
  if (accepted) *accepted = x;
  return Refusal::None;
}

Refusal MatchEngine::CancelExec(const std::string& account, bool selfClose, const std::string& sysId,
                                const std::string& ref, ExecInstruction* cancelled) {
  for (ExecInstruction& x : execs_) {
    if (x.account != account || x.selfClose != selfClose) continue;
    if (!(x.sysId == sysId && !sysId.empty()) && !(x.ref == ref && !ref.empty())) continue;
    if (x.result != 'n') return Refusal::OrderFinished;
    x.result = 'c';
    if (cancelled) *cancelled = x;
    return Refusal::None;
  }
  return Refusal::UnknownOrder;
}

std::vector<MatchOrder> MatchEngine::Orders(const std::string& account) const {
  std::vector<MatchOrder> out;
  for (const auto& o : orders_)
    if (o.in.account == account) out.push_back(o);
  return out;
}

std::vector<MatchTrade> MatchEngine::Trades(const std::string& account) const {
  std::vector<MatchTrade> out;
  for (const auto& t : trades_)
    if (t.account == account) out.push_back(t);
  return out;
}

std::vector<MatchPosition> MatchEngine::Positions(const std::string& account) const {
  std::vector<MatchPosition> out;
  auto it = accounts_.find(account);
  if (it == accounts_.end()) return out;
  for (const auto& [key, p] : it->second.positions)
    if (p.Total() > 0) out.push_back(p);
  return out;
}

MatchFunds MatchEngine::Funds(const std::string& account) const {
  auto it = accounts_.find(account);
  return it == accounts_.end() ? MatchFunds() : it->second.funds;
}

std::vector<ExecInstruction> MatchEngine::ExecInstructions(const std::string& account, bool selfClose) const {
  std::vector<ExecInstruction> out;
  for (const auto& x : execs_)
    if (x.account == account && x.selfClose == selfClose) out.push_back(x);
  return out;
}

}  // namespace tpeer
