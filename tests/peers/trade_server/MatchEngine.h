// The demo market's matching engine: accounts with funds and positions, limit orders queued by price and
// time, fills against the market's best prices, cancels, bank transfers and option exercise instructions.
// No transport and no message format: the demo trade server and the simulated CTP front both drive it.
//
// Prices are integers scaled by 10^decimals of the instrument; money is integer ten-thousandths of a yuan,
// so every sum is exact.
//
// Thread affinity: none; the owner serialises all calls (the demo servers hold one lock around it).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tpeer {

using Money = int64_t;  // 1/10000 yuan
constexpr Money kYuan = 10000;

struct MatchInstrument {
  std::string code;      // trade form
  std::string exchange;  // "SHFE", "DCE", "CZCE", "CFFEX"
  std::string product;
  std::string name;      // UTF-8
  int decimals = 0;      // price scale, at most 4
  int64_t tick = 1;      // scaled
  int multiplier = 1;
  int marginPermyriad = 1000;  // margin rate by money, 1/10000
  Money commissionPerLot = 3 * kYuan;
  bool option = false;
  char optionType = 0;     // '1' call, '2' put
  std::string underlying;  // option's underlying code
  int64_t strike = 0;      // scaled like the underlying
};

struct MatchQuote {
  int64_t last = 0, bid = 0, ask = 0, upper = 0, lower = 0, preSettle = 0;
};

// Why an instruction was refused; the code and text go to the gateway's error fields.
enum class Refusal {
  None = 0,
  UnknownInstrument,
  BadVolume,
  BadPrice,
  PriceOutsideLimits,
  MarketClosed,
  InsufficientFunds,
  CloseExceedsPosition,
  UnknownOrder,
  OrderFinished,
  WrongPassword,
  InsufficientBankBalance,
  NotAnOption,
};
int RefusalCode(Refusal r);
const char* RefusalText(Refusal r);  // UTF-8

struct OrderInput {
  std::string account;
  std::string orderRef;
  int frontId = 0, sessionId = 0;
  std::string instrument;
  char direction = '0';     // '0' buy, '1' sell
  char offset = '0';        // '0' open, '1' close, '3' close today, '4' close yesterday
  char priceType = '2';     // '1' any price, '2' limit
  int64_t limitPrice = 0;   // scaled
  int volume = 0;
  char timeCondition = '3'; // '1' immediate or cancel, '3' good for the day
  char hedge = '1';
};

struct MatchOrder {
  OrderInput in;
  std::string orderSysId;
  std::string localId;
  char status = 'a';      // '0' all traded, '1' part traded queueing, '3' queueing, '5' cancelled, 'a' unknown
  char submitStatus = '0';
  int traded = 0;
  int64_t sequence = 0;   // time priority
  std::string insertTime, cancelTime, statusMsg;  // statusMsg UTF-8
  Money frozenMargin = 0, frozenCommission = 0;   // of the untraded volume (opening orders)
  int closeYesterday = 0, closeToday = 0;         // lots a closing order holds, yesterday's first
  bool Live() const { return status == '3' || status == '1'; }
  int Remaining() const { return in.volume - traded; }
};

struct MatchTrade {
  std::string account, tradeId, orderSysId, orderRef, instrument, time;
  char direction = '0', offset = '0';
  int64_t price = 0;
  int volume = 0;
};

// One opening fill still held: its price and, for yesterday's lots, the pre-settlement price it is
// carried at.
struct MatchLot {
  int64_t openPrice = 0;
  int64_t costPrice = 0;
  int volume = 0;
  bool today = true;
};

struct MatchPosition {
  std::string instrument;
  char direction = '2';  // '2' long, '3' short
  int today = 0, yesterday = 0;
  int todayFrozen = 0, yesterdayFrozen = 0;  // held by pending closing orders
  Money openCost = 0;      // at the open prices
  Money positionCost = 0;  // yesterday's lots at the pre-settlement price, today's at their open prices
  Money margin = 0;
  std::vector<MatchLot> lots;  // oldest first
  int Total() const { return today + yesterday; }
};

struct MatchFunds {
  Money preBalance = 0, deposit = 0, withdraw = 0, closeProfit = 0, commission = 0;
  Money currMargin = 0, frozenMargin = 0, frozenCommission = 0, positionProfit = 0;
  Money bankBalance = 0;
  Money Balance() const { return preBalance + deposit - withdraw + closeProfit + positionProfit - commission; }
  Money Available() const { return Balance() - currMargin - frozenMargin - frozenCommission; }
};

struct ExecInstruction {
  std::string account, instrument, ref, sysId, insertTime;
  bool selfClose = false;
  char action = '1';      // exercise: '1' exercise, '2' abandon; self-close: the self-close flag
  char result = 'n';      // 'n' not yet executed, 'c' cancelled
  int volume = 0;
  int frontId = 0, sessionId = 0;
};

struct TransferRecord {
  std::string account, time;
  bool bankToFutures = true;
  Money amount = 0;
  int serial = 0;
};

// What one call changed, in order: order reports and trades to push.
struct MatchEvents {
  std::vector<MatchOrder> orders;
  std::vector<MatchTrade> trades;
};

class MatchEngine {
 public:
  explicit MatchEngine(std::string tradingDay = "20250101");

  void AddInstrument(const MatchInstrument& instrument);
  const MatchInstrument* Instrument(const std::string& code) const;
  std::vector<MatchInstrument> Instruments() const;
  // New prices of an instrument: resting orders they reach fill.
  void SetQuote(const std::string& code, const MatchQuote& quote, MatchEvents& events);
  std::optional<MatchQuote> Quote(const std::string& code) const;
  void SetMarketOpen(bool open) { open_ = open; }
  void SetClock(const std::string& hhmmss) { clock_ = hhmmss; }

  void OpenAccount(const std::string& account, Money balance, Money bankBalance, std::string fundPassword);
  bool HasAccount(const std::string& account) const { return accounts_.count(account) != 0; }
  // A position carried from yesterday, valued at the pre-settlement price.
  void SeedYesterdayPosition(const std::string& account, const std::string& instrument, char direction, int volume);

  // Order insert: the order, or a refusal (no order is kept then).
  Refusal Insert(const OrderInput& in, MatchEvents& events, MatchOrder* accepted);
  // Cancel by order reference, front and session, or by the exchange's order number.
  Refusal Cancel(const std::string& account, const std::string& orderRef, int frontId, int sessionId,
                 const std::string& orderSysId, MatchEvents& events);

  Refusal Transfer(const std::string& account, bool bankToFutures, Money amount, const std::string& fundPassword);
  Refusal ChangeFundPassword(const std::string& account, const std::string& oldPassword, const std::string& newPassword);
  std::vector<TransferRecord> Transfers(const std::string& account) const;
  Refusal InsertExec(ExecInstruction instruction, ExecInstruction* accepted);
  Refusal CancelExec(const std::string& account, bool selfClose, const std::string& sysId, const std::string& ref,
                     ExecInstruction* cancelled);

  std::vector<MatchOrder> Orders(const std::string& account) const;
  std::vector<MatchTrade> Trades(const std::string& account) const;
  std::vector<MatchPosition> Positions(const std::string& account) const;
  MatchFunds Funds(const std::string& account) const;
  std::vector<ExecInstruction> ExecInstructions(const std::string& account, bool selfClose) const;
  const std::string& TradingDay() const { return tradingDay_; }

  // Money of `volume` lots at `price` (scaled) of an instrument.
  Money Value(const MatchInstrument& i, int64_t price, int volume) const;

 private:
  struct Account {
    std::string fundPassword;
    MatchFunds funds;
    std::map<std::pair<std::string, char>, MatchPosition> positions;
  };

  Account* FindAccount(const std::string& account);
  MatchPosition& PositionOf(Account& a, const std::string& instrument, char direction);
  void Fill(MatchOrder& o, int64_t price, int volume, MatchEvents& events);
  void MatchResting(const std::string& code, MatchEvents& events);
  void Revalue(Account& a);
  std::string Now() const;

  std::string tradingDay_;
  std::map<std::string, MatchInstrument> instruments_;
  std::map<std::string, MatchQuote> quotes_;
  std::map<std::string, Account> accounts_;
  std::vector<MatchOrder> orders_;  // every order of the day, in arrival order
  std::vector<MatchTrade> trades_;
  std::vector<ExecInstruction> execs_;
  std::vector<TransferRecord> transfers_;
  bool open_ = true;
  std::string clock_;
  int64_t sequence_ = 0;
  int64_t nextSysId_ = 1, nextTradeId_ = 1, nextExecId_ = 1;
};

}  // namespace tpeer
