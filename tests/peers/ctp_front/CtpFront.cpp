#include "CtpFront.h"

#include <arpa/inet.h>
#include <iconv.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sstream>

namespace ctpfront {

namespace {

using ctpwire::Kind;

int32_t Today() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

int32_t NowHhmmss() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

CThostFtdcRspInfoField Info(int id, const std::string& utf8) {
  CThostFtdcRspInfoField i{};
  i.ErrorID = id;
  CtpSetText(i.ErrorMsg, ToGbk(utf8));
  return i;
}

template <class R>
void Add(std::vector<uint8_t>& out, Kind kind, int requestId, bool last, const CThostFtdcRspInfoField* info,
         const R* record) {
  const std::vector<uint8_t> f = ctpwire::Encode(kind, requestId, last, info, record);
  out.insert(out.end(), f.begin(), f.end());
}

// An answer without records: the error record says success.
template <class R>
void AddEmpty(std::vector<uint8_t>& out, Kind kind, int requestId) {
  const CThostFtdcRspInfoField ok = Info(0, "");
  Add<R>(out, kind, requestId, true, &ok, nullptr);
}

template <class R>
bool ReadRecord(const ctpwire::Frame& f, R& r) {
  return f.hasRecord && ctpwire::DecodeRecord(f.record.data(), f.record.size(), r);
}

std::string DateText(int32_t d) { return std::to_string(d); }

std::string TimeText(int32_t hhmmss) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", hhmmss / 10000 % 100, hhmmss / 100 % 100, hhmmss % 100);
  return b;
}

// Delivery year and month of a demo code ("cu2505", "SR505").
void DeliveryOf(const std::string& code, int32_t tradeDate, int& year, int& month) {
  size_t i = 0;
  while (i < code.size() && !std::isdigit(static_cast<unsigned char>(code[i]))) ++i;
  const std::string digits = code.substr(i);
  const int n = digits.empty() ? 0 : std::atoi(digits.c_str());
  month = n % 100;
  if (digits.size() >= 4) year = 2000 + n / 100;
  else {
    const int decade = tradeDate / 10000 / 10 * 10;
    year = decade + n / 100;
    if (year < tradeDate / 10000) year += 10;
  }
}

}  // namespace

std::string ToGbk(const std::string& utf8) {
  if (utf8.empty()) return {};
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "?";
  std::string in = utf8;
  std::string out(in.size() * 2 + 4, '\0');
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return "?";
  out.resize(out.size() - dstLeft);
  return out;
}

std::vector<Front> ReadFrontList(const std::string& xml) {
  std::vector<Front> out;
  for (const auto& [tag, md] : {std::pair<std::string, bool>{"ctp_trade_host", false}, {"ctp_quote_host", true}}) {
    const size_t open = xml.find("<" + tag + ">");
    const size_t close = xml.find("</" + tag + ">");
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    const std::string block = xml.substr(open, close - open);
    const auto attribute = [](const std::string& element, const std::string& name) {
      const size_t at = element.find(" " + name + "=\"");
      if (at == std::string::npos) return std::string();
      const size_t from = at + name.size() + 3;
      const size_t to = element.find('"', from);
      return to == std::string::npos ? std::string() : element.substr(from, to - from);
    };
    for (size_t at = block.find("<host "); at != std::string::npos; at = block.find("<host ", at + 1)) {
      const size_t end = block.find('>', at);
      if (end == std::string::npos) break;
      const std::string element = block.substr(at, end - at);
      if (attribute(element, "ip") != "127.0.0.1") continue;
      const int port = std::atoi(attribute(element, "port").c_str());
      if (port > 0 && port < 65536) out.push_back({attribute(element, "name"), static_cast<uint16_t>(port), md});
    }
  }
  return out;
}

Investors ReadInvestors(const std::string& ini) {
  Investors out;
  std::stringstream in(ini);
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    if (section == "broker" && key == "id") out.brokerId = value;
    else if (section == "auth") out.auth[key] = value;
    else if (section == "investors") out.passwords[key] = value;
    else if (section == "names") out.names[key] = value;
  }
  return out;
}

std::string CtpFront::ExchangeOf(uint16_t market) {
  switch (market) {
    case 113: return "SHFE";
    case 114: return "DCE";
    case 115: return "CZCE";
    case 142: return "INE";
    case 220: return "CFFEX";
    case 225: return "GFEX";
    default: return "";
  }
}

CtpFront::CtpFront(FrontOptions options) : options_(std::move(options)) {
  const std::string path = options_.varietiesPath.empty() ? qpeer::DefaultVarietiesPath() : options_.varietiesPath;
  market_ = std::make_unique<qpeer::DemoMarket>(qpeer::ParseDemoVarieties(qpeer::ReadTextFile(path)), options_.seed,
                                                options_.tradeDate ? options_.tradeDate : Today());
  down_.assign(options_.fronts.size(), false);
  for (size_t i = 0; i < options_.fronts.size(); ++i) {
    const int l = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(l, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(options_.fronts[i].port);
    uint16_t port = 0;
    if (l >= 0 && bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(l, 16) == 0) {
      socklen_t len = sizeof a;
      getsockname(l, reinterpret_cast<sockaddr*>(&a), &len);
      port = ntohs(a.sin_port);
    } else {
      std::fprintf(stderr, "ctp front: cannot listen on 127.0.0.1:%u\n", options_.fronts[i].port);
    }
    listeners_.push_back(port ? l : -1);
    if (!port && l >= 0) close(l);
    ports_.push_back(port);
  }
  for (size_t i = 0; i < listeners_.size(); ++i)
    if (listeners_[i] >= 0) acceptors_.emplace_back([this, i] { Accept(i, listeners_[i]); });
  pusher_ = std::thread([this] { PushLoop(); });
}

CtpFront::~CtpFront() {
  {
    std::lock_guard lock(stopMutex_);
    stop_ = true;
  }
  stopCv_.notify_all();
  pusher_.join();
  for (int l : listeners_)
    if (l >= 0) shutdown(l, SHUT_RDWR);
  for (auto& t : acceptors_) t.join();
  for (int l : listeners_)
    if (l >= 0) close(l);
  DropConnections();
  std::vector<std::thread> readers;
  {
    std::lock_guard lock(m_);
    readers.swap(readers_);
  }
  for (auto& t : readers) t.join();
}

std::vector<uint16_t> CtpFront::Ports() const { return ports_; }

std::vector<std::string> CtpFront::Seen() {
  std::lock_guard lock(m_);
  return seen_;
}

size_t CtpFront::Subscribers(const std::string& instrument) {
  std::lock_guard lock(m_);
  size_t n = 0;
  for (const auto& s : sessions_) n += s->subscribed.count(instrument);
  return n;
}

void CtpFront::DropConnections() {
  std::lock_guard lock(m_);
  for (const auto& s : sessions_)
    if (s->socket >= 0) shutdown(s->socket, SHUT_RDWR);
}

void CtpFront::SetFrontDown(size_t index, bool down) {
  std::lock_guard lock(m_);
  if (index >= down_.size()) return;
  down_[index] = down;
  if (!down) return;
  for (const auto& s : sessions_)
    if (s->front == index && s->socket >= 0) shutdown(s->socket, SHUT_RDWR);
}

void CtpFront::Accept(size_t front, int listener) {
  for (;;) {
    const int c = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      if (errno == EINTR) continue;
      return;
    }
    const int one = 1;
    setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard lock(m_);
    if (down_[front]) {
      close(c);
      continue;
    }
    auto s = std::make_shared<Session>();
    s->socket = c;
    s->front = front;
    s->md = options_.fronts[front].md;
    sessions_.push_back(s);
    readers_.emplace_back([this, s] { Read(s); });
  }
}

void CtpFront::Send(Session& s, const std::vector<uint8_t>& bytes) {
  std::lock_guard g(s.sendMutex);
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = send(s.socket, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

void CtpFront::Read(std::shared_ptr<Session> s) {
  ctpwire::FrameReader reader;
  uint8_t buffer[16384];
  for (;;) {
    const ssize_t n = recv(s->socket, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    reader.Feed(buffer, static_cast<size_t>(n));
    ctpwire::Frame f;
    ctpwire::FrameReader::Result r;
    while ((r = reader.Next(f)) == ctpwire::FrameReader::Result::Frame) {
      Outgoing out;
      {
        std::lock_guard lock(m_);
        Handle(*s, f, s, out);
      }
      for (auto& [session, bytes] : out) Send(*session, bytes);
    }
    if (r == ctpwire::FrameReader::Result::Broken) break;
  }
  std::lock_guard lock(m_);
  std::erase(sessions_, s);
  shutdown(s->socket, SHUT_RDWR);
  std::lock_guard g(s->sendMutex);
  close(s->socket);
  s->socket = -1;
}

void CtpFront::Handle(Session& s, const ctpwire::Frame& f, const std::shared_ptr<Session>& self, Outgoing& out) {
  seen_.push_back(ctpwire::KindName(f.kind));
  std::vector<uint8_t> reply;
  if (s.md) HandleMd(s, f, reply);
  else HandleTrade(s, f, reply);
  if (!reply.empty()) out.emplace_back(self, std::move(reply));
}

void CtpFront::HandleTrade(Session& s, const ctpwire::Frame& f, std::vector<uint8_t>& reply) {
  const Investors& inv = options_.investors;
  const int id = f.requestId;
  const bool in = !s.investor.empty();
  const std::string day = DateText(market_->TradeDate());
  const auto notLoggedIn = [&] {
    const CThostFtdcRspInfoField e = Info(9, "CTP:尚未登录");
    Add<CThostFtdcRspInfoField>(reply, Kind::RspError, id, true, &e, nullptr);
  };
  switch (f.kind) {
    case Kind::ReqAuthenticate: {
      CThostFtdcReqAuthenticateField r;
      const bool read = ReadRecord(f, r);
      const auto it = read ? inv.auth.find(CtpFieldText(r.AppID)) : inv.auth.end();
      const bool ok = it != inv.auth.end() && it->second == CtpFieldText(r.AuthCode) &&
                      CtpFieldText(r.BrokerID) == inv.brokerId;
      s.authenticated = ok;
      CThostFtdcRspAuthenticateField a{};
      if (read) {
        CtpSetText(a.BrokerID, CtpFieldText(r.BrokerID));
        CtpSetText(a.UserID, CtpFieldText(r.UserID));
        CtpSetText(a.AppID, CtpFieldText(r.AppID));
      }
      a.AppType = '1';
      const CThostFtdcRspInfoField e = ok ? Info(0, "") : Info(63, "CTP:客户端认证失败");
      Add(reply, Kind::RspAuthenticate, id, true, &e, &a);
      return;
    }
    case Kind::ReqUserLogin: {
      CThostFtdcReqUserLoginField r;
      if (!ReadRecord(f, r)) return;
      const std::string user = CtpFieldText(r.UserID);
      const auto it = inv.passwords.find(user);
      CThostFtdcRspInfoField e = Info(0, "");
      if (!s.authenticated) e = Info(63, "CTP:客户端未认证");
      else if (CtpFieldText(r.BrokerID) != inv.brokerId || it == inv.passwords.end() ||
               it->second != CtpFieldText(r.Password))
        e = Info(3, "CTP:不合法的登录");
      CThostFtdcRspUserLoginField a{};
      if (e.ErrorID == 0) {
        s.investor = user;
        CtpSetText(a.TradingDay, day);
        CtpSetText(a.LoginTime, TimeText(NowHhmmss()));
        CtpSetText(a.BrokerID, inv.brokerId);
        CtpSetText(a.UserID, user);
        CtpSetText(a.SystemName, "demo front");
        a.FrontID = static_cast<int>(s.front) + 1;
        a.SessionID = nextSession_++;
        CtpSetText(a.MaxOrderRef, "1");
      }
      Add(reply, Kind::RspUserLogin, id, true, &e, e.ErrorID == 0 ? &a : nullptr);
      return;
    }
    case Kind::ReqUserLogout: {
      CThostFtdcUserLogoutField r{};
      ReadRecord(f, r);
      s.investor.clear();
      const CThostFtdcRspInfoField e = Info(0, "");
      Add(reply, Kind::RspUserLogout, id, true, &e, &r);
      return;
    }
    default:
      break;
  }
  if (!in) return notLoggedIn();
  switch (f.kind) {
    case Kind::ReqQrySettlementInfoConfirm: {
      const CThostFtdcRspInfoField e = Info(0, "");
      if (confirmed_[s.investor]) {
        CThostFtdcSettlementInfoConfirmField c{};
        CtpSetText(c.BrokerID, inv.brokerId);
        CtpSetText(c.InvestorID, s.investor);
        CtpSetText(c.ConfirmDate, day);
        CtpSetText(c.ConfirmTime, "08:30:00");
        CtpSetText(c.CurrencyID, "CNY");
        Add(reply, Kind::RspQrySettlementInfoConfirm, id, true, &e, &c);
      } else {
        Add<CThostFtdcSettlementInfoConfirmField>(reply, Kind::RspQrySettlementInfoConfirm, id, true, &e, nullptr);
      }
      return;
    }
    case Kind::ReqQrySettlementInfo: {
      // The statement in records of at most 500 bytes, in code page 936.
      std::string text = ToGbk("演示结算单\n投资者: " + s.investor + "\n交易日: " + day + "\n");
      for (const auto& i : market_->Instruments())
        if (i.main) text += i.code + " " + std::to_string(i.quote.preClose) + "\n";
      const CThostFtdcRspInfoField e = Info(0, "");
      int seq = 1;
      for (size_t at = 0; at < text.size(); at += 500, ++seq) {
        CThostFtdcSettlementInfoField r{};
        CtpSetText(r.TradingDay, day);
        CtpSetText(r.BrokerID, inv.brokerId);
        CtpSetText(r.InvestorID, s.investor);
        r.SequenceNo = seq;
        CtpSetText(r.Content, text.substr(at, 500));
        Add(reply, Kind::RspQrySettlementInfo, id, at + 500 >= text.size(), &e, &r);
      }
      return;
    }
    case Kind::ReqSettlementInfoConfirm: {
      confirmed_[s.investor] = true;
      CThostFtdcSettlementInfoConfirmField c{};
      CtpSetText(c.BrokerID, inv.brokerId);
      CtpSetText(c.InvestorID, s.investor);
      CtpSetText(c.ConfirmDate, day);
      CtpSetText(c.ConfirmTime, TimeText(NowHhmmss()));
      CtpSetText(c.CurrencyID, "CNY");
      const CThostFtdcRspInfoField e = Info(0, "");
      Add(reply, Kind::RspSettlementInfoConfirm, id, true, &e, &c);
      return;
    }
    case Kind::ReqQryInstrument: {
      CThostFtdcQryInstrumentField q{};
      ReadRecord(f, q);
      const std::string only = CtpFieldText(q.InstrumentID);
      std::vector<CThostFtdcInstrumentField> all;
      for (const auto& i : market_->Instruments()) {
        const std::string exchange = ExchangeOf(i.market);
        if (exchange.empty() || (!only.empty() && only != i.code)) continue;
        const qpeer::DemoVariety& v = market_->VarietyOf(i);
        CThostFtdcInstrumentField r{};
        CtpSetText(r.InstrumentID, i.code);
        CtpSetText(r.ExchangeID, exchange);
        CtpSetText(r.InstrumentName, ToGbk(i.name));
        CtpSetText(r.ProductID, v.prefix);
        r.ProductClass = '1';
        DeliveryOf(i.code, market_->TradeDate(), r.DeliveryYear, r.DeliveryMonth);
        r.MaxMarketOrderVolume = r.MaxLimitOrderVolume = 500;
        r.MinMarketOrderVolume = r.MinLimitOrderVolume = 1;
        r.VolumeMultiple = v.lot;
        r.PriceTick = v.tick / std::pow(10.0, v.floatBase);
        char expire[16];
        std::snprintf(expire, sizeof expire, "%04d%02d15", r.DeliveryYear, r.DeliveryMonth);
        CtpSetText(r.ExpireDate, expire);
        CtpSetText(r.OpenDate, DateText(market_->TradeDate() / 10000 * 10000 + 101));
        r.InstLifePhase = '1';
        r.IsTrading = 1;
        r.PositionType = '2';
        r.PositionDateType = '1';
        r.LongMarginRatio = r.ShortMarginRatio = 0.1;
        r.MaxMarginSideAlgorithm = '1';
        r.StrikePrice = 0;
        r.UnderlyingMultiple = 1;
        all.push_back(r);
      }
      const CThostFtdcRspInfoField e = Info(0, "");
      if (all.empty()) Add<CThostFtdcInstrumentField>(reply, Kind::RspQryInstrument, id, true, &e, nullptr);
      for (size_t k = 0; k < all.size(); ++k)
        Add(reply, Kind::RspQryInstrument, id, k + 1 == all.size(), &e, &all[k]);
      return;
    }
    case Kind::ReqQryInstrumentMarginRate: {
      CThostFtdcQryInstrumentMarginRateField q{};
      ReadRecord(f, q);
      CThostFtdcInstrumentMarginRateField r{};
      CtpSetText(r.InstrumentID, CtpFieldText(q.InstrumentID));
      r.InvestorRange = '1';
      CtpSetText(r.BrokerID, inv.brokerId);
      CtpSetText(r.InvestorID, s.investor);
      r.HedgeFlag = '1';
      r.LongMarginRatioByMoney = r.ShortMarginRatioByMoney = 0.12;
      const CThostFtdcRspInfoField e = Info(0, "");
      Add(reply, Kind::RspQryInstrumentMarginRate, id, true, &e, &r);
      return;
    }
    case Kind::ReqQryOptionInstrTradeCost: {
      CThostFtdcQryOptionInstrTradeCostField q{};
      ReadRecord(f, q);
      CThostFtdcOptionInstrTradeCostField r{};
      CtpSetText(r.BrokerID, inv.brokerId);
      CtpSetText(r.InvestorID, s.investor);
      CtpSetText(r.InstrumentID, CtpFieldText(q.InstrumentID));
      r.HedgeFlag = '1';
      r.FixedMargin = r.ExchFixedMargin = q.InputPrice * 10;
      r.MiniMargin = r.ExchMiniMargin = q.InputPrice * 5;
      r.Royalty = q.InputPrice * 10;
      const CThostFtdcRspInfoField e = Info(0, "");
      Add(reply, Kind::RspQryOptionInstrTradeCost, id, true, &e, &r);
      return;
    }
    case Kind::ReqQryInvestor: {
      CThostFtdcInvestorField r{};
      CtpSetText(r.InvestorID, s.investor);
      CtpSetText(r.BrokerID, inv.brokerId);
      const auto name = inv.names.find(s.investor);
      CtpSetText(r.InvestorName, ToGbk(name == inv.names.end() ? s.investor : name->second));
      r.IsActive = 1;
      CtpSetText(r.OpenDate, "20200101");
      const CThostFtdcRspInfoField e = Info(0, "");
      Add(reply, Kind::RspQryInvestor, id, true, &e, &r);
      return;
    }
    case Kind::ReqQryTradingAccount: {
      CThostFtdcTradingAccountField r{};
      CtpSetText(r.BrokerID, inv.brokerId);
      CtpSetText(r.AccountID, s.investor);
      r.PreBalance = r.Balance = r.Available = r.WithdrawQuota = 1000000.0;
      CtpSetText(r.TradingDay, day);
      CtpSetText(r.CurrencyID, "CNY");
      const CThostFtdcRspInfoField e = Info(0, "");
      Add(reply, Kind::RspQryTradingAccount, id, true, &e, &r);
      return;
    }
    case Kind::ReqQryMaxOrderVolume: {
      CThostFtdcQryMaxOrderVolumeField r{};
      ReadRecord(f, r);
      r.MaxVolume = 500;
      const CThostFtdcRspInfoField e = Info(0, "");
      Add(reply, Kind::RspQryMaxOrderVolume, id, true, &e, &r);
      return;
    }
    // No orders are matched yet, so the investor's records are empty.
    case Kind::ReqQryInvestorPosition: return AddEmpty<CThostFtdcInvestorPositionField>(reply, Kind::RspQryInvestorPosition, id);
    case Kind::ReqQryOrder: return AddEmpty<CThostFtdcOrderField>(reply, Kind::RspQryOrder, id);
    case Kind::ReqQryTrade: return AddEmpty<CThostFtdcTradeField>(reply, Kind::RspQryTrade, id);
    case Kind::ReqQryInvestorPositionDetail:
      return AddEmpty<CThostFtdcInvestorPositionDetailField>(reply, Kind::RspQryInvestorPositionDetail, id);
    case Kind::ReqQryInvestorPositionCombineDetail:
      return AddEmpty<CThostFtdcInvestorPositionCombineDetailField>(reply, Kind::RspQryInvestorPositionCombineDetail, id);
    case Kind::ReqQryExecOrder: return AddEmpty<CThostFtdcExecOrderField>(reply, Kind::RspQryExecOrder, id);
    case Kind::ReqQryOptionSelfClose: return AddEmpty<CThostFtdcOptionSelfCloseField>(reply, Kind::RspQryOptionSelfClose, id);
    case Kind::ReqOrderInsert: {
      CThostFtdcInputOrderField r{};
      ReadRecord(f, r);
      static bool noted = false;
      if (!noted) {
        noted = true;
        std::fprintf(stderr, "ctp front: orders are refused, the matching engine is not built in yet\n");
      }
      const CThostFtdcRspInfoField e = Info(9001, "CTP:撮合服务未开放");
      Add(reply, Kind::RspOrderInsert, id, true, &e, &r);
      Add(reply, Kind::ErrRtnOrderInsert, id, true, &e, &r);
      return;
    }
    default: {
      const CThostFtdcRspInfoField e = Info(9000, "CTP:演示前置不支持此请求");
      Add<CThostFtdcRspInfoField>(reply, Kind::RspError, id, true, &e, nullptr);
      return;
    }
  }
}

CThostFtdcDepthMarketDataField CtpFront::Depth(int index) const {
  const qpeer::DemoInstrument& i = market_->Instruments()[static_cast<size_t>(index)];
  const qpeer::DemoVariety& v = market_->VarietyOf(i);
  const double scale = std::pow(10.0, v.floatBase);
  const qpeer::DemoQuote& q = i.quote;
  CThostFtdcDepthMarketDataField d{};
  CtpSetText(d.TradingDay, DateText(market_->TradeDate()));
  CtpSetText(d.InstrumentID, i.code);
  CtpSetText(d.ExchangeID, ExchangeOf(i.market));
  d.LastPrice = q.last / scale;
  d.PreSettlementPrice = q.preSettle / scale / 10;
  d.PreClosePrice = q.preClose / scale;
  d.PreOpenInterest = q.preOpenInterest;
  d.OpenPrice = q.open / scale;
  d.HighestPrice = q.high / scale;
  d.LowestPrice = q.low / scale;
  d.Volume = static_cast<int>(q.volume);
  d.Turnover = static_cast<double>(q.amount);
  d.OpenInterest = q.openInterest;
  // No close or settlement during the day: the largest double stands for "no value".
  d.ClosePrice = d.SettlementPrice = 1.7976931348623157e308;
  d.UpperLimitPrice = q.upperLimit / scale;
  d.LowerLimitPrice = q.lowerLimit / scale;
  CtpSetText(d.UpdateTime, TimeText(q.time));
  double* bids[] = {&d.BidPrice1, &d.BidPrice2, &d.BidPrice3, &d.BidPrice4, &d.BidPrice5};
  double* asks[] = {&d.AskPrice1, &d.AskPrice2, &d.AskPrice3, &d.AskPrice4, &d.AskPrice5};
  int* bidVolumes[] = {&d.BidVolume1, &d.BidVolume2, &d.BidVolume3, &d.BidVolume4, &d.BidVolume5};
  int* askVolumes[] = {&d.AskVolume1, &d.AskVolume2, &d.AskVolume3, &d.AskVolume4, &d.AskVolume5};
  for (int k = 0; k < 5; ++k) {
    *bids[k] = q.bid[k] / scale;
    *asks[k] = q.ask[k] / scale;
    *bidVolumes[k] = q.bidVolume[k];
    *askVolumes[k] = q.askVolume[k];
  }
  d.AveragePrice = q.average / scale / 10 * v.lot;
  CtpSetText(d.ActionDay, DateText(market_->TradeDate()));
  return d;
}

void CtpFront::HandleMd(Session& s, const ctpwire::Frame& f, std::vector<uint8_t>& reply) {
  const int id = f.requestId;
  switch (f.kind) {
    case Kind::MdReqUserLogin: {
      CThostFtdcReqUserLoginField r{};
      ReadRecord(f, r);
      s.investor = CtpFieldText(r.UserID);
      CThostFtdcRspUserLoginField a{};
      CtpSetText(a.TradingDay, DateText(market_->TradeDate()));
      CtpSetText(a.LoginTime, TimeText(NowHhmmss()));
      CtpSetText(a.BrokerID, CtpFieldText(r.BrokerID));
      CtpSetText(a.UserID, s.investor);
      const CThostFtdcRspInfoField e = Info(0, "");
      Add(reply, Kind::MdRspUserLogin, id, true, &e, &a);
      return;
    }
    case Kind::MdSubscribe:
    case Kind::MdUnSubscribe: {
      CThostFtdcSpecificInstrumentField r{};
      if (!ReadRecord(f, r)) return;
      const std::string code = CtpFieldText(r.InstrumentID);
      int at = -1;
      for (size_t k = 0; k < market_->Instruments().size() && at < 0; ++k)
        if (market_->Instruments()[k].code == code) at = static_cast<int>(k);
      const bool subscribe = f.kind == Kind::MdSubscribe;
      const CThostFtdcRspInfoField e = at < 0 ? Info(16, "CTP:找不到合约") : Info(0, "");
      if (at >= 0) {
        if (subscribe) s.subscribed.insert(code);
        else s.subscribed.erase(code);
      }
      Add(reply, subscribe ? Kind::MdRspSubscribe : Kind::MdRspUnSubscribe, id, f.last, &e, &r);
      if (subscribe && at >= 0) {
        const CThostFtdcDepthMarketDataField d = Depth(at);
        Add(reply, Kind::MdRtnDepthMarketData, 0, true, nullptr, &d);
      }
      return;
    }
    default: {
      const CThostFtdcRspInfoField e = Info(9000, "CTP:演示前置不支持此请求");
      Add<CThostFtdcRspInfoField>(reply, Kind::RspError, id, true, &e, nullptr);
      return;
    }
  }
}

void CtpFront::PushNow() {
  std::lock_guard serial(pushMutex_);
  Outgoing out;
  {
    std::lock_guard lock(m_);
    const std::vector<int> changed = market_->Step(NowHhmmss());
    for (int index : changed) {
      const std::string& code = market_->Instruments()[static_cast<size_t>(index)].code;
      std::vector<uint8_t> bytes;
      for (const auto& s : sessions_) {
        if (!s->md || !s->subscribed.count(code)) continue;
        if (bytes.empty()) {
          const CThostFtdcDepthMarketDataField d = Depth(index);
          bytes = ctpwire::Encode(Kind::MdRtnDepthMarketData, 0, true, nullptr, &d);
        }
        out.emplace_back(s, bytes);
      }
    }
  }
  for (auto& [session, bytes] : out) Send(*session, bytes);
  ++rounds_;
}

void CtpFront::PushLoop() {
  auto next = std::chrono::steady_clock::now();
  for (;;) {
    next += std::chrono::milliseconds(std::max(10, options_.pushMs));
    {
      std::unique_lock lock(stopMutex_);
      if (stopCv_.wait_until(lock, next, [&] { return stop_; })) return;
    }
    PushNow();
  }
}

}  // namespace ctpfront
