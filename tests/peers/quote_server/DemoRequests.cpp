#include "DemoRequests.h"

#include <algorithm>

namespace qpeer {

namespace {

// Bounded little-endian reads; any read past the end leaves `ok` false for good.
struct Reader {
  const std::string& b;
  size_t at = 0;
  bool ok = true;
  bool Has(size_t n) {
    ok = ok && n <= b.size() - std::min(at, b.size());
    return ok;
  }
  uint8_t U8() {
    if (!Has(1)) return 0;
    return static_cast<uint8_t>(b[at++]);
  }
  uint16_t U16() {
    if (!Has(2)) return 0;
    const uint16_t v = static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
    at += 2;
    return v;
  }
  uint32_t U32() {
    if (!Has(4)) return 0;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    at += 4;
    return v;
  }
  int64_t I64() {
    const uint64_t lo = U32(), hi = U32();
    return static_cast<int64_t>(hi << 32 | lo);
  }
  std::string Code16() {
    if (!Has(16)) return {};
    const char* p = b.data() + at;
    at += 16;
    size_t n = 0;
    while (n < 16 && p[n]) ++n;
    return std::string(p, n);
  }
  std::string Text(size_t limit) {
    const uint16_t n = U16();
    if (ok && (n > limit || !Has(n))) ok = false;
    if (!ok) return {};
    std::string t = b.substr(at, n);
    at += n;
    return t;
  }
  // A count whose records cannot all follow is refused before anything is reserved.
  uint32_t Count(size_t recordSize) {
    const uint32_t n = U32();
    if (ok && (n > kDemoMaxCodes || n * recordSize > b.size() - at)) ok = false;
    return ok ? n : 0;
  }
};

bool NightTrading(const DemoVariety& v) {
  for (const DemoPeriod& p : v.periods)
    if (p.startDayOffset < 0) return true;
  return false;
}

}  // namespace

std::optional<ListRequest> ParseListRequest(const std::string& body) {
  Reader rd{body};
  ListRequest r;
  r.push = rd.U8();
  rd.U32();
  r.id = static_cast<int32_t>(rd.U32());
  r.kind = rd.U8();
  if (!rd.ok) return std::nullopt;
  r.payload = body.substr(rd.at);
  return r;
}

std::optional<ListContracts> ContractsOfList(const DemoMarket& m, uint8_t kind, const std::string& payload) {
  const auto& all = m.Instruments();
  ListContracts out;
  Reader rd{payload};
  auto mainOf = [&](uint16_t market, bool nightOnly) {
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].market == market && all[i].main && (!nightOnly || NightTrading(m.VarietyOf(all[i]))))
        out.members.push_back(static_cast<int>(i));
  };
  switch (kind) {
    case 0:
      out.market = rd.U8();
      for (size_t i = 0; i < all.size() && rd.ok; ++i)
        if (all[i].market == out.market) out.members.push_back(static_cast<int>(i));
      break;
    case 1: {
      const uint32_t n = rd.Count(17);
      for (uint32_t k = 0; k < n; ++k) {
        const uint8_t market = rd.U8();
        const int at = m.Find(market, rd.Code16());
        if (at >= 0) out.members.push_back(at);
      }
      break;
    }
    case 2:
      out.block = rd.Code16();
      for (uint16_t market : m.Markets()) mainOf(market, false);
      break;
    case 4: {
      const uint32_t n = rd.Count(4);
      for (uint32_t k = 0; k < n; ++k) {
        const uint16_t market = rd.U16(), type = rd.U16();
        if (k == 0) out.market = static_cast<uint8_t>(market);
        for (size_t i = 0; i < all.size(); ++i)
          if (all[i].market == market && m.VarietyOf(all[i]).kind == type) out.members.push_back(static_cast<int>(i));
      }
      break;
    }
    case 10:
    case 13: {
      const uint32_t n = rd.Count(4);
      for (uint32_t k = 0; k < n; ++k) {
        const uint16_t market = rd.U16(), value = rd.U16();
        if (k == 0) out.market = static_cast<uint8_t>(value);
        mainOf(market, kind == 13);
      }
      break;
    }
    default:
      return std::nullopt;
  }
  if (!rd.ok) return std::nullopt;
  std::sort(out.members.begin(), out.members.end());
  out.members.erase(std::unique(out.members.begin(), out.members.end()), out.members.end());
  return out;
}

std::optional<CodeRequest> ParseCodeRequest(const std::string& body) {
  Reader rd{body};
  CodeRequest r;
  r.flag = rd.U8();
  rd.U32();
  const uint32_t n = rd.Count(25);
  for (uint32_t k = 0; k < n; ++k) {
    CodeRecord c;
    c.id = static_cast<int32_t>(rd.U32());
    rd.U32();
    c.market = rd.U8();
    c.code = rd.Code16();
    r.codes.push_back(std::move(c));
  }
  if (!rd.ok) return std::nullopt;
  return r;
}

std::optional<TickRequest> ParseTickRequest(const std::string& body) {
  Reader rd{body};
  TickRequest r;
  r.flag = rd.U8();
  rd.U32();
  const uint32_t n = rd.Count(38);
  for (uint32_t k = 0; k < n; ++k) {
    TickCode c;
    rd.U32();
    rd.U32();
    c.market = rd.U8();
    c.code = rd.Code16();
    c.startFlag = rd.U8();
    c.startOrCount = rd.I64();
    rd.U32();
    r.codes.push_back(std::move(c));
  }
  if (!rd.ok) return std::nullopt;
  return r;
}

std::optional<std::vector<uint32_t>> ParseCodeSetRequest(const std::string& body) {
  Reader rd{body};
  rd.U8();
  const uint32_t n = rd.Count(4);
  std::vector<uint32_t> codes;
  for (uint32_t k = 0; k < n; ++k) codes.push_back(rd.U32());
  if (!rd.ok) return std::nullopt;
  return codes;
}

std::optional<KLineRequest> ParseKLineRequest(const std::string& body) {
  Reader rd{body};
  KLineRequest r;
  r.recordKind = rd.U16();
  rd.U8();
  rd.U32();
  rd.U8();
  r.period = rd.U8();
  r.endKind = rd.U8();
  r.start = rd.U32();
  r.end = rd.U32();
  r.count = static_cast<int32_t>(rd.U32());
  r.market = static_cast<uint16_t>(rd.U32());
  rd.U16();
  r.code = rd.Code16();
  if (!rd.ok) return std::nullopt;
  return r;
}

std::optional<TodayBarsRequest> ParseTodayBarsRequest(const std::string& body) {
  Reader rd{body};
  TodayBarsRequest r;
  r.flag = rd.U8();
  rd.U32();
  rd.U32();
  r.subscriber = rd.U32();
  const uint32_t n = rd.Count(31);
  for (uint32_t k = 0; k < n; ++k) {
    TodayBarsKey key;
    key.market = rd.U8();
    key.code = rd.Code16();
    key.period = rd.U8();
    key.hasReference = rd.U8();
    key.reference = static_cast<uint64_t>(rd.I64());
    key.number = rd.U32();
    r.keys.push_back(std::move(key));
  }
  if (!rd.ok) return std::nullopt;
  return r;
}

std::optional<OverseasTodayRequest> ParseOverseasTodayRequest(const std::string& body) {
  Reader rd{body};
  OverseasTodayRequest r;
  r.flag = rd.U8();
  rd.U32();
  rd.U32();
  r.subscriber = rd.U32();
  const uint32_t named = rd.U32();
  if (!rd.ok) return std::nullopt;
  const size_t fit = (body.size() - rd.at) / 27;
  const uint32_t n = static_cast<uint32_t>(std::min<size_t>({named, fit, kDemoMaxCodes}));
  for (uint32_t k = 0; k < n; ++k) {
    OverseasTodayKey key;
    key.market = rd.U8();
    key.code = rd.Code16();
    key.series = static_cast<int32_t>(rd.U32());
    key.period = rd.U16();
    key.index = static_cast<int32_t>(rd.U32());
    r.keys.push_back(std::move(key));
  }
  if (!rd.ok) return std::nullopt;
  return r;
}

std::optional<MinuteLineRequest> ParseMinuteLineRequest(const std::string& body) {
  Reader rd{body};
  MinuteLineRequest r;
  r.flag = rd.U8();
  rd.U32();
  rd.U32();
  r.subscriber = rd.U32();
  const uint32_t named = rd.U32();
  if (!rd.ok) return std::nullopt;
  const size_t fit = (body.size() - rd.at) / 25;
  const uint32_t n = static_cast<uint32_t>(std::min<size_t>({named, fit, kDemoMaxCodes}));
  for (uint32_t k = 0; k < n; ++k) {
    MinuteLineCode c;
    c.market = rd.U8();
    c.code = rd.Code16();
    c.series = static_cast<int32_t>(rd.U32());
    c.index = static_cast<int32_t>(rd.U32());
    r.codes.push_back(std::move(c));
  }
  if (!rd.ok) return std::nullopt;
  return r;
}

std::optional<TrendRequest> ParseTrendRequest(const std::string& body) {
  Reader rd{body};
  TrendRequest r;
  r.kind = rd.U16();
  r.flag = rd.U8();
  rd.U32();
  rd.U8();
  r.date = rd.U32();
  r.day = rd.U32();
  r.market = static_cast<uint16_t>(rd.U32());
  r.code = rd.Text(64);
  if (!rd.ok || r.code.empty()) return std::nullopt;
  return r;
}

}  // namespace qpeer
