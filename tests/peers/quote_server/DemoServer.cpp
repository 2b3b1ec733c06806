#include "DemoServer.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "DemoPackets.h"
#include "DemoRequests.h"
#include "VrqEncoders.h"
#include "WireBytes.h"

namespace qpeer {

namespace {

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

std::string HexDigest(const std::string& text) {
  // A 32-character tag of the unit's text: four CRC-32 runs with different seeds.
  std::string out;
  for (uLong seed = 0; seed < 4; ++seed) {
    const uLong c = crc32(seed * 0x9E3779B1ul, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    char b[9];
    std::snprintf(b, sizeof b, "%08lx", c & 0xFFFFFFFFul);
    out += b;
  }
  return out;
}

// 40 bytes with the address at offset 34, inverted, in network byte order.
std::string LogonAnswerWithInnerAddress(uint32_t address) {
  std::string b(34, '\0');
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>(~(address >> shift) & 0xFF));
  b.resize(40, '\0');
  return b;
}

// Big bodies go out zlib-compressed, as the servers send them.
std::string Answer(int packId, const std::string& body, int32_t word6, int32_t answerId) {
  return Packet(packId, body, {word6, answerId, body.size() >= 512, 1});
}

}  // namespace

Script DemoMarketScript(const DemoMarket& m) {
  Script s = HeartbeatRules();
  for (int id : {321, 778, 3, 188}) s.push_back({id, {Reply(id, std::string(40, '\0'))}});
  // The history and info logon answers name the server's inner address (loopback) as 8001 does.
  for (int id : {1006, 4100}) s.push_back({id, {Reply(id, LogonAnswerWithInnerAddress(0x7F000001))}});
  s.push_back({8001, {Reply(8001, Body8001WithAddress(kDemoZdxVersion, 0x7F000001))}});
  s.push_back({8130, {Reply(8130, Body8130(DemoPeriods8130(m)))}});
  s.push_back({8108, {Reply(8108, Body8108(DemoVarieties8108(m)))}});
  const std::string unit = DemoUnitXml(m, "");
  const std::string md5 = HexDigest(unit);
  s.push_back({8109, {Reply(8109, Body8109(md5, DemoUnitXml(m, md5)))}});
  s.push_back({2501, {Reply(2501, Body2501(0, false, 1, ""))}});
  return s;
}

DemoServer::DemoServer(DemoOptions options) : pushMs_(std::max(20, options.pushMs)) {
  const std::string path = options.varietiesPath.empty() ? DefaultVarietiesPath() : options.varietiesPath;
  market_ = std::make_unique<DemoMarket>(ParseDemoVarieties(ReadTextFile(path)), options.seed,
                                         options.tradeDate ? options.tradeDate : Today());
  instruments_ = market_->Instruments().size();
  scripted_ = std::make_unique<ScriptedServer>(DemoMarketScript(*market_), Framing::Header17, options.port);
  script_ = scripted_.get();
  scripted_->Server().OnRequest([this](Session& s, const Request& r) { Handle(s, r); });
  pusher_ = std::thread([this] { PushLoop(); });
}

DemoServer::~DemoServer() {
  {
    std::lock_guard lock(stopMutex_);
    stop_ = true;
  }
  stopCv_.notify_all();
  pusher_.join();
  scripted_.reset();  // joins the readers before the state they use goes
}

void DemoServer::Handle(Session& s, const Request& r) {
  Outgoing out;
  {
    std::lock_guard lock(m_);
    Client& c = clients_[&s];
    c.session = &s;
    switch (r.packId) {
      case 8001:
        // The terminal frees its decoders on the logon answer and subscribes again.
        c = Client();
        c.session = &s;
        break;
      case 8110:
        Request8110(c, r, out);
        break;
      case 8111:
        Request8111(c, r, out);
        break;
      case 8544:
        Request8544(c, r, out);
        break;
      case 720:
      case 724:
      case 793:
        RequestCodeSet(c, r, out);
        break;
      case 1065:
      case 1072:
        RequestHistory(c, r, out);
        break;
      case 1061:
        RequestTrend(c, r, out);
        break;
      case 8542:
        Request8542(c, r, out);
        break;
      case 8103:
        Request8103(c, r, out);
        break;
      case 8104:
        Request8104(c, r, out);
        break;
      default:
        break;
    }
  }
  switch (r.packId) {
    case 8110:
    case 8111:
    case 8544:
    case 720:
    case 724:
    case 793:
    case 1061:
    case 1065:
    case 1072:
    case 8103:
    case 8104:
    case 8542:
      for (auto& [session, bytes] : out) session->Send(bytes);
      return;
    case 8002: {
      // The futures link's heartbeat answer carries the server's date and time; byte 8 is the switch bit.
      std::string body;
      wire::Put32(body, static_cast<uint32_t>(Today()));
      wire::Put32(body, static_cast<uint32_t>(NowHhmmss()));
      body.append(4, '\0');
      s.Send(Packet(8002, body, {0, r.wordB, false, 1}));
      return;
    }
    default:
      script_->Answer(s, r);
  }
}

void DemoServer::Request8110(Client& c, const Request& r, Outgoing& out) {
  const auto req = ParseListRequest(r.body);
  if (!req) return;
  // A request id names one list; a new request or a cancel replaces what it named.
  std::erase_if(c.lists, [&](const ListStream& l) { return l.answerId == req->id && l.kind == req->kind; });
  if (!req->push) return;
  const auto contracts = ContractsOfList(*market_, req->kind, req->payload);
  if (!contracts) return;
  ListStream l;
  l.answerId = req->id;
  l.window = r.wordA;
  l.kind = req->kind;
  l.market = contracts->market;
  l.block = contracts->block;
  l.members = contracts->members;
  for (int i : l.members) l.sent.push_back(DemoRecord(*market_, i));
  const std::string packed = PackQuoteList(l.sent);
  if (packed.empty()) return;
  const std::string body = l.kind == 2 ? Body8110Block(1, l.block, packed) : Body8110(1, l.kind, l.market, packed);
  out.push_back({c.session, Answer(8110, body, l.window, l.answerId)});
  c.lists.push_back(std::move(l));
}

void DemoServer::Request8111(Client& c, const Request& r, Outgoing& out) {
  const auto req = ParseCodeRequest(r.body);
  if (!req) return;
  std::vector<int> codes;
  for (const CodeRecord& k : req->codes) {
    const int at = market_->Find(k.market, k.code);
    if (at >= 0) codes.push_back(at);
  }
  // Request id 1 marks a snapshot, whose id rides in the window field; 0 a code set.
  const bool snapshot = r.wordB == 1;
  std::vector<Quote8111> quotes;
  for (int at : codes) {
    if (snapshot && !req->flag) {
      c.snapshots.erase(at);
      continue;
    }
    if (snapshot) c.snapshots[at] = r.wordA;
    const DemoInstrument& in = market_->Instruments()[static_cast<size_t>(at)];
    quotes.push_back({static_cast<uint8_t>(in.market), in.code, PackSnapshot(DemoSnapshot(*market_, at))});
  }
  if (!snapshot) {
    // The set replaces the last one; an empty set ends the pushes.
    c.codeSet = codes;
    c.codeSetWindow = r.wordA;
  }
  if (!quotes.empty()) out.push_back({c.session, Answer(8111, Body8111(quotes), r.wordA, snapshot ? 1 : 0)});
}

void DemoServer::Request8544(Client& c, const Request& r, Outgoing& out) {
  const auto req = ParseTickRequest(r.body);
  if (!req) return;
  std::vector<Ticks8544> runs;
  for (const TickCode& k : req->codes) {
    const int at = market_->Find(k.market, k.code);
    if (at < 0) continue;
    std::erase_if(c.ticks, [&](const TickStream& t) { return t.index == at; });
    if (!req->flag) continue;
    const DemoInstrument& in = market_->Instruments()[static_cast<size_t>(at)];
    // From the tick after the given stamp, or the last `count` ticks.
    size_t from = 0;
    if (k.startFlag) {
      while (from < in.ticks.size() && int64_t{in.ticks[from].date} * 1000000 + in.ticks[from].time <= k.startOrCount)
        ++from;
    } else if (k.startOrCount > 0 && static_cast<uint64_t>(k.startOrCount) < in.ticks.size()) {
      from = in.ticks.size() - static_cast<size_t>(k.startOrCount);
    }
    runs.push_back({static_cast<uint8_t>(in.market), in.code, market_->TradeDate(),
                    static_cast<uint32_t>(in.firstTickIndex + from), PackTicks(in, from)});
    c.ticks.push_back({r.wordB, at, uint64_t{in.firstTickIndex} + in.ticks.size()});
  }
  if (!runs.empty()) out.push_back({c.session, Answer(8544, Body8544(runs), r.wordA, r.wordB)});
}

void DemoServer::RequestCodeSet(Client& c, const Request& r, Outgoing& out) {
  const auto codes = ParseCodeSetRequest(r.body);
  if (!codes) return;
  const auto old = c.codeSets.find(r.packId);
  if (codes->empty()) {
    // Free the stream the client holds.
    if (old != c.codeSets.end()) {
      out.push_back({c.session, Answer(r.packId, Body720(old->second.key, 2, {}), r.wordA, r.wordB)});
      c.codeSets.erase(old);
    }
    return;
  }
  CodeSetStream st;
  st.key = r.wordB;
  st.window = r.wordA;
  st.codes = *codes;
  std::vector<uint8_t> packet;
  if (r.packId == 720) {
    for (uint32_t code : st.codes) st.stocks.push_back(DemoStockItem(code, codeSetStep_));
    packet = vrq_enc::Frame(vrq_enc::StockQtFull(st.stocks), false);
  } else {
    for (uint32_t code : st.codes) st.blocks.push_back(DemoBlockItem(code, codeSetStep_));
    packet = vrq_enc::Frame(vrq_enc::BlockQtFull(st.blocks), false);
  }
  out.push_back({c.session, Answer(r.packId, Body720(st.key, 1, packet), r.wordA, r.wordB)});
  c.codeSets[r.packId] = std::move(st);
}

void DemoServer::RequestHistory(Client& c, const Request& r, Outgoing& out) {
  const auto req = ParseKLineRequest(r.body);
  if (!req) return;
  HistoryAnswer a;
  a.packetType = r.packId;
  a.period = req->period;
  a.market = static_cast<uint8_t>(req->market);
  a.code = req->code;
  const int at = market_->Find(req->market, req->code);
  if (at >= 0 && req->count > 0) {
    const DemoInstrument& in = market_->Instruments()[static_cast<size_t>(at)];
    a.precision = static_cast<uint8_t>(market_->VarietyOf(in).floatBase);
    // Kind 2 asks for the newest bars; 5 and 8 for those up to a date or a minute.
    a.bars = DemoHistory(*market_, at, req->period, req->endKind == 2 ? 0 : req->end, static_cast<uint32_t>(req->count));
    if (!a.bars.empty()) {
      a.prevClose = a.bars.front().open;
      a.prevSettle = a.bars.front().settle ? a.bars.front().settle : a.bars.front().open;
    }
  }
  out.push_back({c.session, Answer(r.packId, Body106x(a), r.wordA, r.wordB)});
}

void DemoServer::RequestTrend(Client& c, const Request& r, Outgoing& out) {
  const auto req = ParseTrendRequest(r.body);
  if (!req) return;
  int at = market_->Find(req->market, req->code);
  // Market 115's codes come without the decade digit of the month.
  if (at < 0 && req->market == 115 && req->code.size() >= 4) {
    std::string full = req->code;
    full.insert(full.size() - 3, 1, static_cast<char>('0' + market_->TradeDate() / 10 % 10));
    at = market_->Find(req->market, full);
  }
  int32_t prevClose = 0, prevSettle = 0;
  std::vector<DemoBar> bars;
  uint8_t decimals = 0;
  if (at >= 0) {
    bars = DemoTrendBars(*market_, at, static_cast<int32_t>(req->date), prevClose, prevSettle);
    decimals = static_cast<uint8_t>(market_->VarietyOf(market_->Instruments()[static_cast<size_t>(at)]).floatBase);
  }
  out.push_back({c.session, Answer(1061, Body1061(req->date, decimals, prevClose, prevSettle,
                                                  static_cast<uint8_t>(req->market), req->code, bars),
                                   r.wordA, r.wordB)});
}

void DemoServer::Request8542(Client& c, const Request& r, Outgoing& out) {
  const auto req = ParseTodayBarsRequest(r.body);
  if (!req) return;
  std::vector<BarsItem> items;
  for (const TodayBarsKey& k : req->keys) {
    const int at = market_->Find(k.market, k.code);
    if (at < 0) continue;
    std::erase_if(c.today, [&](const TodayStream& t) { return !t.overseas && t.index == at && t.period == k.period; });
    if (!req->flag) continue;
    const DemoInstrument& in = market_->Instruments()[static_cast<size_t>(at)];
    std::vector<DemoBar> bars = DemoTodayBars(*market_, at, k.period);
    BarsItem item{k.market, k.code, market_->TradeDate(), k.period, 1, 0, {}};
    if (k.hasReference) {
      // From the bar at the reference time on (yyMMddHHmmss); the client merges by full time.
      std::erase_if(bars, [&](const DemoBar& b) { return uint64_t{b.time} * 100 < k.reference; });
      item.replace = 0;
    } else if (k.reference > 0 && k.reference < bars.size()) {
      // Otherwise the time field carries the bars wanted.
      bars.erase(bars.begin(), bars.end() - static_cast<std::ptrdiff_t>(k.reference));
    }
    item.packed = PackBars(bars, in.quote.preClose);
    if (item.packed.empty()) continue;
    items.push_back(std::move(item));
    c.today.push_back({at, k.period, r.wordB, r.wordA, bars.empty() ? 0u : bars.back().time});
  }
  if (!items.empty()) out.push_back({c.session, Answer(8542, Body8542(items), r.wordA, r.wordB)});
}

void DemoServer::Request8103(Client& c, const Request& r, Outgoing& out) {
  const auto req = ParseMinuteLineRequest(r.body);
  if (!req) return;
  std::vector<BarsItem> items;
  for (const MinuteLineCode& k : req->codes) {
    const int at = market_->Find(k.market, k.code);
    if (at < 0) continue;
    // Mode 5 asks for the line once and leaves any subscription of the code as it is.
    const bool once = req->flag == 5;
    if (!once) std::erase_if(c.minuteLines, [&](const MinuteStream& m) { return m.index == at; });
    if (!req->flag) continue;
    const DemoInstrument& in = market_->Instruments()[static_cast<size_t>(at)];
    // A client that holds this day's line gets it from its newest bar on.
    const bool resume = k.series == market_->TradeDate() && k.index > 0 &&
                        static_cast<size_t>(k.index) < in.minutes.size();
    const size_t from = resume ? static_cast<size_t>(k.index) : 0;
    const std::vector<DemoBar> bars(in.minutes.begin() + static_cast<std::ptrdiff_t>(from), in.minutes.end());
    BarsItem item{k.market, k.code, market_->TradeDate(), 0, 0, static_cast<int32_t>(from), PackBars(bars, in.quote.preClose)};
    if (item.packed.empty()) continue;
    items.push_back(std::move(item));
    if (!once) c.minuteLines.push_back({at, r.wordB, r.wordA, in.minutes.size()});
  }
  if (!items.empty()) out.push_back({c.session, Answer(8103, Body8103(items), r.wordA, r.wordB)});
}

void DemoServer::Request8104(Client& c, const Request& r, Outgoing& out) {
  const auto req = ParseOverseasTodayRequest(r.body);
  if (!req) return;
  std::vector<BarsItem> items;
  for (const OverseasTodayKey& k : req->keys) {
    const int at = market_->Find(k.market, k.code);
    if (at < 0 || k.period > 255) continue;
    const uint8_t period = static_cast<uint8_t>(k.period);
    std::erase_if(c.today, [&](const TodayStream& t) { return t.overseas && t.index == at && t.period == period; });
    if (!req->flag) continue;
    const DemoInstrument& in = market_->Instruments()[static_cast<size_t>(at)];
    const std::vector<DemoBar> all = DemoTodayBars(*market_, at, period);
    // A client that holds this day's bars gets them from its newest one on.
    const bool resume = k.series == market_->TradeDate() && k.index > 0 && static_cast<size_t>(k.index) < all.size();
    const size_t from = resume ? static_cast<size_t>(k.index) : 0;
    const std::vector<DemoBar> bars(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    // 8104 answers share the 8542 item layout; the replace byte is not read.
    BarsItem item{k.market, k.code, market_->TradeDate(), period, 0, static_cast<int32_t>(from),
                  PackBars(bars, in.quote.preClose)};
    if (item.packed.empty()) continue;
    items.push_back(std::move(item));
    TodayStream t{at, period, r.wordB, r.wordA, all.empty() ? 0u : all.back().time};
    t.overseas = true;
    t.sent = all.size();
    c.today.push_back(t);
  }
  if (!items.empty()) out.push_back({c.session, Answer(8104, Body8542(items), r.wordA, r.wordB)});
}

void DemoServer::PushBars(Client& c, const std::vector<bool>& moved, Outgoing& out) {
  for (TodayStream& t : c.today) {
    if (!moved[static_cast<size_t>(t.index)]) continue;
    const DemoInstrument& in = market_->Instruments()[static_cast<size_t>(t.index)];
    std::vector<DemoBar> bars = DemoTodayBars(*market_, t.index, t.period);
    if (t.overseas) {
      // From the newest bar the client holds (it may have changed) on.
      const size_t from = t.sent > 0 ? t.sent - 1 : 0;
      if (from >= bars.size()) continue;
      BarsItem item{static_cast<uint8_t>(in.market), in.code, market_->TradeDate(), t.period, 0,
                    static_cast<int32_t>(from),
                    PackBars(std::vector<DemoBar>(bars.begin() + static_cast<std::ptrdiff_t>(from), bars.end()),
                             in.quote.preClose)};
      if (item.packed.empty()) continue;
      t.sent = bars.size();
      out.push_back({c.session, Answer(8104, Body8542({item}), t.window, t.answerId)});
      continue;
    }
    // The newest bar sent (it may have changed) and every bar after it.
    std::erase_if(bars, [&](const DemoBar& b) { return b.time < t.newest; });
    if (bars.empty()) continue;
    BarsItem item{static_cast<uint8_t>(in.market), in.code, market_->TradeDate(), t.period, 0, 0,
                  PackBars(bars, in.quote.preClose)};
    if (item.packed.empty()) continue;
    t.newest = bars.back().time;
    out.push_back({c.session, Answer(8542, Body8542({item}), t.window, t.answerId)});
  }
  // One packet per subscription answer id: the client checks a push against its newest subscription.
  std::map<std::pair<int32_t, int32_t>, std::vector<BarsItem>> lines;
  for (MinuteStream& m : c.minuteLines) {
    if (!moved[static_cast<size_t>(m.index)]) continue;
    const DemoInstrument& in = market_->Instruments()[static_cast<size_t>(m.index)];
    const size_t from = m.sent > 0 ? m.sent - 1 : 0;
    if (from >= in.minutes.size()) continue;
    const std::vector<DemoBar> bars(in.minutes.begin() + static_cast<std::ptrdiff_t>(from), in.minutes.end());
    BarsItem item{static_cast<uint8_t>(in.market), in.code, market_->TradeDate(), 0, 0, static_cast<int32_t>(from),
                  PackBars(bars, in.quote.preClose)};
    if (item.packed.empty()) continue;
    m.sent = in.minutes.size();
    lines[{m.answerId, m.window}].push_back(std::move(item));
  }
  for (const auto& [ids, items] : lines)
    out.push_back({c.session, Answer(8103, Body8103(items), ids.second, ids.first)});
}

void DemoServer::PushLoop() {
  auto next = std::chrono::steady_clock::now();
  for (;;) {
    next += std::chrono::milliseconds(pushMs_);
    {
      std::unique_lock lock(stopMutex_);
      if (stopCv_.wait_until(lock, next, [&] { return stop_; })) return;
    }
    PushNow();
  }
}

void DemoServer::PushNow() {
  std::lock_guard serial(pushMutex_);  // rounds are sent in the order they were built
  Outgoing out;
  {
    std::lock_guard lock(m_);
    PushRound(out);
  }
  for (auto& [session, bytes] : out) session->Send(bytes);
  ++rounds_;
}

void DemoServer::PushRound(Outgoing& out) {
  std::erase_if(clients_, [](const auto& kv) { return kv.first->Closed(); });
  const std::vector<int> changed = market_->Step(NowHhmmss());
  ++codeSetStep_;
  std::vector<bool> moved(market_->Instruments().size(), false);
  for (int i : changed) moved[static_cast<size_t>(i)] = true;
  for (auto& [session, c] : clients_) {
    for (ListStream& l : c.lists) {
      std::vector<domestic_derurir::CStdCacheQt> now = l.sent;
      std::vector<int> index;
      for (size_t k = 0; k < l.members.size(); ++k) {
        if (!moved[static_cast<size_t>(l.members[k])]) continue;
        now[k] = DemoRecord(*market_, l.members[k]);
        index.push_back(static_cast<int>(k));
      }
      if (index.empty()) continue;
      const std::string packed = PackQuoteChanges(now, l.sent, index);
      if (packed.empty()) continue;
      l.sent = std::move(now);
      const std::string body = l.kind == 2 ? Body8110Block(0, l.block, packed) : Body8110(0, l.kind, l.market, packed);
      out.push_back({session, Answer(8110, body, l.window, l.answerId)});
    }
    std::vector<Quote8111> set, snaps;
    for (int at : c.codeSet)
      if (moved[static_cast<size_t>(at)]) {
        const DemoInstrument& in = market_->Instruments()[static_cast<size_t>(at)];
        set.push_back({static_cast<uint8_t>(in.market), in.code, PackSnapshot(DemoSnapshot(*market_, at))});
      }
    int32_t snapWindow = 0;
    for (auto [at, id] : c.snapshots)
      if (moved[static_cast<size_t>(at)]) {
        const DemoInstrument& in = market_->Instruments()[static_cast<size_t>(at)];
        snaps.push_back({static_cast<uint8_t>(in.market), in.code, PackSnapshot(DemoSnapshot(*market_, at))});
        snapWindow = id;
      }
    if (!set.empty()) out.push_back({session, Answer(8111, Body8111(set), c.codeSetWindow, 0)});
    if (!snaps.empty()) out.push_back({session, Answer(8111, Body8111(snaps), snapWindow, 1)});
    std::vector<Ticks8544> runs;
    int32_t tickAnswer = 0;
    for (TickStream& t : c.ticks) {
      const DemoInstrument& in = market_->Instruments()[static_cast<size_t>(t.index)];
      const uint64_t end = uint64_t{in.firstTickIndex} + in.ticks.size();
      if (t.next >= end) continue;
      const size_t from = t.next > in.firstTickIndex ? static_cast<size_t>(t.next - in.firstTickIndex) : 0;
      runs.push_back({static_cast<uint8_t>(in.market), in.code, market_->TradeDate(),
                      static_cast<uint32_t>(in.firstTickIndex + from), PackTicks(in, from)});
      t.next = end;
      tickAnswer = t.answerId;
    }
    if (!runs.empty()) out.push_back({session, Answer(8544, Body8544(runs), 0, tickAnswer)});
    PushBars(c, moved, out);
    for (auto& [packId, st] : c.codeSets) {
      std::vector<uint8_t> packet;
      if (packId == 720) {
        std::vector<std::pair<vrq::StockQtItem, vrq::StockQtItem>> changes;
        for (size_t k = 0; k < st.codes.size(); ++k) {
          const vrq::StockQtItem now = DemoStockItem(st.codes[k], codeSetStep_);
          changes.push_back({st.stocks[k], now});
          st.stocks[k] = now;
        }
        packet = vrq_enc::Frame(vrq_enc::StockQtChanges(changes), false);
      } else {
        std::vector<std::pair<vrq::BlockQtItem, vrq::BlockQtItem>> changes;
        for (size_t k = 0; k < st.codes.size(); ++k) {
          const vrq::BlockQtItem now = DemoBlockItem(st.codes[k], codeSetStep_);
          changes.push_back({st.blocks[k], now});
          st.blocks[k] = now;
        }
        packet = vrq_enc::Frame(vrq_enc::BlockQtChanges(changes), false);
      }
      out.push_back({session, Answer(packId, Body720(st.key, 0, packet), st.window, st.key)});
    }
  }
}

}  // namespace qpeer
