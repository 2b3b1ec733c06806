// Reference series drawn beside a code's bars: assist K-lines (1081) and assist minute lines (5312 for the
// decimal places, 5315 for the values), and the cross-period list of a continuous futures contract (8537).
#include <cmath>

#include "Marketcore/BufferReader.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestKLineData.h"
#include "quote/SubscriptionSend.h"

namespace {

int32_t InnerVersion() {
  const auto& f = GetRequestKLineNeighbours().innerVersion;
  if (!f) NoteMissingNeighbourOnce(L"RequestKLineData", "client inner version (DERURIR::GetInnerVersion)");
  return f ? f() : 0;
}

// "market.code" or "market|code".
std::string CodeText(const MarketCode& code, char separator) {
  return std::to_string(static_cast<uint16_t>(code.market)) + separator + code.code;
}

bool ReadCode(BufferReader& r, char separator, MarketCode& out) {
  std::string text;
  if (!r.ReadString(text)) return false;
  out = CRequestKLineData::ParseMarketCodeText(text, separator);
  return true;
}

}  // namespace

uint16_t CRequestKLineData::SendRequest1081(const std::vector<MarketCode>& codes) {
  const uint16_t id = NextRequestId();
  QuotePacketWriter w;
  w.U16(1);
  w.U8(1);
  w.I32(InnerVersion());
  w.U32(20);
  w.U16(static_cast<uint16_t>(codes.size()));
  for (const MarketCode& c : codes) {
    w.U32(c.market);
    w.CountedText(c.code);
  }
  subscription::Send(w.Finish(1081, subscription::CenterWindow(), id), 1081, id, QUOTE_SERVER_HISTORY);
  return id;
}

uint16_t CRequestKLineData::SendRequest5312(uint16_t first, const std::vector<MarketCode>& codes) {
  if (codes.empty()) return 0;
  const uint16_t id = NextRequestId();
  QuotePacketWriter w;
  w.U16(first);
  w.U8(2);
  w.U8(1);
  w.U16(static_cast<uint16_t>(codes.size()));
  for (const MarketCode& c : codes) w.CountedText(CodeText(c, '.'));
  w.U16(0);
  w.U16(static_cast<uint16_t>(codes.size()));
  for (uint8_t v : {2, 1, 3, 0, 0}) w.U8(v);
  subscription::Send(w.Finish(5312, subscription::CenterWindow(), id), 5312, id, QUOTE_SERVER_EXTEND);
  return id;
}

uint16_t CRequestKLineData::SendRequest5315(uint16_t first, const std::vector<MarketCode>& codes, uint8_t kind) {
  if (codes.empty()) return 0;
  const uint16_t id = NextRequestId();
  QuotePacketWriter w;
  w.U16(first);
  w.U8(kind);
  w.U16(static_cast<uint16_t>(codes.size()));
  for (const MarketCode& c : codes) w.CountedText(CodeText(c, '.'));
  w.U8(1);
  w.U8(1);
  subscription::Send(w.Finish(5315, subscription::CenterWindow(), id), 5315, id, QUOTE_SERVER_EXTEND);
  return id;
}

uint16_t CRequestKLineData::SendRequest8537(long, const MarketCode& code, uint32_t value1, uint32_t value2) {
  if (code.code.empty() || !IsFutureTradeMarket(code.market)) return 0;
  const auto& continuous = GetRequestKLineNeighbours().isMainOrSubMainContinuous;
  if (!continuous) {
    NoteMissingNeighbourOnce(L"RequestKLineData", "continuous-contract check (TradeCom::IsCodeMainOrSubMainContinuous)");
    return 0;
  }
  if (!continuous(code)) return 0;
  const uint16_t id = NextRequestId();
  QuotePacketWriter w;
  w.CountedText(CodeText(code, '|'));
  w.U32(value1);
  w.U32(value2);
  subscription::Send(w.Finish(8537, subscription::CenterWindow(), id), 8537, id, QUOTE_SERVER_DERURIR);
  return id;
}

bool CRequestKLineData::ResolvePacket1081(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->count == 0 || p->bodyLength < 2) return false;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  uint16_t n = 0;
  if (!r.ReadUInt16(n)) return false;
  for (uint16_t i = 0; i < n; ++i) {
    uint8_t places = 0;
    uint16_t m = 0;
    uint32_t market = 0;
    std::string code;
    if (!r.ReadUInt8(places) || !r.ReadUInt16(m) || !r.ReadUInt32(market) || !r.ReadString(code)) return false;
    // The bars must all be there before any is kept.
    if (static_cast<uint64_t>(m) * 20u > r.Remaining()) return false;
    const double d = std::pow(10.0, places);
    std::vector<tagQuoteKLine> bars(m);
    for (tagQuoteKLine& b : bars) {
      uint32_t time = 0;
      int32_t open = 0, high = 0, low = 0, close = 0;
      r.ReadUInt32(time);
      r.ReadInt32(open);
      r.ReadInt32(high);
      r.ReadInt32(low);
      r.ReadInt32(close);
      b.date = static_cast<int32_t>(time);
      b.open = static_cast<float>(open / d);
      b.high = static_cast<float>(high / d);
      b.low = static_cast<float>(low / d);
      b.close = static_cast<float>(close / d);
    }
    if (bars.empty()) continue;
    const MarketCode key(static_cast<uint16_t>(market), code);
    m_mapAssistKLineStale[key] = false;
    m_mapAssistKLine[key] = std::move(bars);
  }
  return true;
}

bool CRequestKLineData::ResolvePacket5312(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->count == 0 || p->bodyLength <= 1) return false;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  uint16_t unused16 = 0, check = 0, rows = 0;
  uint8_t unused8 = 0, k = 0;
  if (!r.ReadUInt16(unused16) || !r.ReadUInt8(unused8) || !r.ReadUInt8(k) || k == 0) return false;
  std::vector<uint8_t> ids(k);
  if (!r.ReadBytes(ids.data(), k) || !r.ReadUInt16(check) || check == 0 || !r.ReadUInt16(rows) || rows == 0)
    return false;
  for (uint16_t row = 0; row < rows; ++row) {
    MarketCode code;
    uint8_t places = 0;
    for (uint8_t id : ids) {
      if (id == 1) {
        if (!ReadCode(r, '.', code) || code.code.empty()) return false;
      } else if (id == 3) {
        if (!r.ReadUInt8(places)) return false;
      }
    }
    // A row without the code field names nothing that could be stored.
    if (code.code.empty()) return false;
    m_mapAssistMLineDecimal[code] = places;
    BumpAssistMLineVersion(code);
  }
  return true;
}

bool CRequestKLineData::ResolvePacket5315(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->count == 0 || p->bodyLength <= 1) return false;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  uint16_t unused16 = 0, rows = 0;
  uint8_t k = 0;
  if (!r.ReadUInt16(unused16) || !r.ReadUInt8(k) || k == 0 || !r.Skip(k) || !r.ReadUInt16(rows) || rows == 0)
    return false;
  for (uint16_t row = 0; row < rows; ++row) {
    MarketCode code;
    uint16_t spare = 0, m = 0;
    uint32_t spare32 = 0;
    if (!ReadCode(r, '.', code) || code.code.empty() || !r.ReadUInt16(spare) || !r.ReadUInt16(m) ||
        !r.ReadUInt32(spare32))
      return false;
    if (static_cast<uint64_t>(m) * 4u > r.Remaining()) return false;
    std::vector<double> values(m);
    for (double& v : values) {
      int32_t raw = 0;
      r.ReadInt32(raw);
      v = raw;
    }
    std::vector<double>& held = m_mapAssistMLine[code];
    if (held == values) continue;
    held = std::move(values);
    BumpAssistMLineVersion(code);
  }
  return true;
}

bool CRequestKLineData::ResolvePacket8537(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->count == 0 || p->bodyLength <= 0) return false;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  MarketCode code;
  uint32_t c = 0;
  if (!ReadCode(r, '|', code) || !IsFutureTradeMarket(code.market) || !r.ReadUInt32(c)) return false;
  std::vector<ContractCoressPeriod> list;
  // Each record takes at least 8 bytes: a count the body cannot hold allocates nothing.
  list.reserve(std::min<size_t>(c, r.Remaining() / 8));
  for (uint32_t i = 0; i < c; ++i) {
    MarketCode contract;
    std::string second;
    uint32_t date = 0;
    if (!ReadCode(r, '|', contract) || !r.ReadString(second) || !r.ReadUInt32(date)) return false;
    ContractCoressPeriod item;
    item.market = contract.market;
    item.code = contract.code;
    item.switchDate = static_cast<int32_t>(date);
    list.push_back(std::move(item));
  }
  m_mapContractCrossPeriod[code] = std::move(list);
  NotifyKLineQuote(CodePeriod(code.market, 7, code.code), 8537, 0);
  return true;
}
