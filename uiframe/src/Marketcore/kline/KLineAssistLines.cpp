// Assist lines drawn beside a chart's own bars (day bars of other codes, 1081; minute values of other codes,
// 5312 and 5315) and the cross-period list of a continuous futures code (8537).
#include <cmath>

#include "Marketcore/BufferReader.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestKLineData.h"
#include "quote/SubscriptionSend.h"

namespace {

void NoteMissing(const char* what) { NoteMissingNeighbourOnce(L"RequestKLineData", what); }

// "market<sep>code", the market as an unsigned decimal number.
std::string CodeText(const MarketCode& code, char separator) {
  return std::to_string(static_cast<unsigned>(code.market)) + separator + code.code;
}

bool ReadCode(BufferReader& r, char separator, MarketCode& out) {
  std::string text;
  if (!r.ReadString(text)) return false;
  out = CRequestKLineData::ParseMarketCodeText(text, separator);
  return !out.code.empty();
}

}  // namespace

uint16_t CRequestKLineData::SendRequest1081(const std::vector<MarketCode>& codes) {
  const uint16_t id = NextRequestId();
  QuotePacketWriter w;
  w.U16(1);
  w.U8(1);
  w.I32(RequestKLineInnerVersion());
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
    NoteMissing("continuous-contract check (TradeCom::IsCodeMainOrSubMainContinuous)");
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
  r.ReadUInt16(n);
  for (uint16_t i = 0; i < n; ++i) {
    uint8_t places = 0;
    uint16_t m = 0;
    uint32_t market = 0;
    std::string code;
    if (!r.ReadUInt8(places) || !r.ReadUInt16(m) || !r.ReadUInt32(market) || !r.ReadString(code)) return false;
    if (static_cast<size_t>(m) * 20 > r.Remaining()) return false;
    const double scale = std::pow(10.0, places);
    std::vector<tagQuoteKLine> bars(m);
    for (tagQuoteKLine& b : bars) {
      uint32_t date = 0;
      int32_t open = 0, high = 0, low = 0, close = 0;
      r.ReadUInt32(date);
      r.ReadInt32(open);
      r.ReadInt32(high);
      r.ReadInt32(low);
      r.ReadInt32(close);
      b.date = static_cast<int32_t>(date);
      b.open = static_cast<float>(open / scale);
      b.high = static_cast<float>(high / scale);
      b.low = static_cast<float>(low / scale);
      b.close = static_cast<float>(close / scale);
    }
    if (bars.empty()) continue;
    const MarketCode key(static_cast<uint16_t>(market & 0xFFFF), code);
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
  if (!r.ReadBytes(ids.data(), ids.size()) || !r.ReadUInt16(check) || check == 0 || !r.ReadUInt16(rows) ||
      rows == 0)
    return false;
  for (uint16_t row = 0; row < rows; ++row) {
    MarketCode code;
    uint8_t places = 0;
    for (uint8_t id : ids) {
      if (id == 1 && !ReadCode(r, '.', code)) return false;
      if (id == 3 && !r.ReadUInt8(places)) return false;
    }
    // A row without the code field names nothing to store.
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
    uint16_t notUsed = 0, m = 0;
    uint32_t notUsed32 = 0;
    if (!ReadCode(r, '.', code) || !r.ReadUInt16(notUsed) || !r.ReadUInt16(m) || !r.ReadUInt32(notUsed32))
      return false;
    if (static_cast<size_t>(m) * 4 > r.Remaining()) return false;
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
  std::string text;
  if (!r.ReadString(text)) return false;
  const MarketCode code = ParseMarketCodeText(text, '|');
  if (!IsFutureTradeMarket(code.market)) return false;
  uint32_t c = 0;
  if (!r.ReadUInt32(c)) return false;
  // A record takes at least 8 bytes: a count the body cannot hold is refused before anything is allocated.
  if (static_cast<uint64_t>(c) * 8 > r.Remaining()) return false;
  std::vector<ContractCoressPeriod> list(c);
  for (ContractCoressPeriod& item : list) {
    uint32_t date = 0;
    if (!r.ReadString(item.contractText) || !r.ReadString(item.secondText) || !r.ReadUInt32(date)) return false;
    item.switchDate = static_cast<int32_t>(date);
    const MarketCode parsed = ParseMarketCodeText(item.contractText, '|');
    item.market = parsed.market;
    item.code = parsed.code;
  }
  StoreCrossPeriodList(code, std::move(list));
  NotifyKLineQuote(CodePeriod(code.market, 7, code.code), 8537, 0);
  return true;
}
