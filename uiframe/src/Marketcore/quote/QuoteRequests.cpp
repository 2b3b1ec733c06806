#include "Marketcore/QuoteRequests.h"

#include <zlib.h>

#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "Marketcore/BufferReader.h"
#include "Marketcore/HqModule.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TradeCalendar.h"
#include "Marketcore/TradeLog.h"
#include "win/codepage.h"

namespace {

CRequestMarketPeriod* g_period = nullptr;

uint32_t NextId() {
  return CallNeighbour(GetQuoteNeighbourHooks().genReqID, "quote center (QuoteCenter::GenReqID)", 0u);
}

uint32_t CenterWindow() {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(
      CallNeighbour(GetQuoteNeighbourHooks().quoteCenterWindow, "quote center (QuoteCenter::GetHWnd)", HWND{})));
}

bool Send(const std::vector<uint8_t>& packet, int packetType, int tag, int serverType) {
  if (packet.size() > 0xFFFF || !HqModule::IsInstanced()) return false;
  tagSendQuoteRequest2 r{packet.data(), static_cast<uint16_t>(packet.size()), packetType, tag, serverType};
  return HqModule::GetInstance()->RequestQuote(&r);
}

void NoteDropped(int serverType, int packetType) { NoteDroppedAnswer(serverType, packetType); }

BufferReader Reader(const QuoteRecvPacket* p) { return BufferReader(p->body, p->body ? static_cast<size_t>(p->bodyLength) : 0); }

}  // namespace

int doGeneralUncompress(uint8_t* dest, unsigned long* destLength, const uint8_t* source, unsigned long sourceLength) {
  if (!dest || !destLength || !source) return -1;
  uLongf out = *destLength;
  const int rc = uncompress(dest, &out, source, sourceLength);
  *destLength = out;
  return rc == Z_OK ? 0 : rc;
}

int doStaticUncompressHeader(uint8_t* dest, unsigned long destLength, const uint8_t* source, unsigned long sourceLength) {
  unsigned long produced = destLength;
  const int rc = doGeneralUncompress(dest, &produced, source, sourceLength);
  return rc == 0 && produced == destLength ? 0 : (rc ? rc : -1);
}

// ---- Level-2 logon and decoder version ----

CRequestFutLevel2* CRequestFutLevel2::GetInstance() {
  static CRequestFutLevel2 instance;
  return &instance;
}

std::vector<uint8_t> CRequestFutLevel2::Build8534(uint32_t window, long hRequester, const std::string& s1,
                                                  const std::string& s2, const std::string& s3) {
  QuotePacketWriter w;
  w.CountedText(s1);
  w.U16(513);
  w.CountedText(s2);
  w.CountedText(s3);
  return w.Finish(8534, window, static_cast<int32_t>(hRequester));
}

std::vector<uint8_t> CRequestFutLevel2::Build8535(uint32_t window, long hRequester, const std::string& s1,
                                                  const std::string& s2, const std::string& s3) {
  QuotePacketWriter w;
  for (uint8_t b : {2, 5, 1, 0, 0}) w.U8(b);
  w.U16(513);
  w.U16(0);
  w.I32(-5);
  w.FixedText("0", 32, 32);
  w.I32(0);
  w.FixedText("0", 32, 32);
  w.I32(0);
  w.CountedText(s1);
  w.CountedText(s2);
  w.CountedText(s3);
  return w.Finish(8535, window, static_cast<int32_t>(hRequester));
}

std::vector<uint8_t> CRequestFutLevel2::BuildGuestLogon(long hRequester, int type) {
  QuotePacketWriter w;
  w.U16(24585);
  w.U8(0);
  w.U8(0);
  w.U8(91);
  w.U16(type == 5 ? 167 : (type == 8 || type == 11) ? 513 : 0);
  w.U16(0);
  w.I32(-5);
  w.Zeros(72);
  return w.Finish(8001, static_cast<uint32_t>(hRequester), 0);
}

uint16_t CRequestFutLevel2::RequestQuote8534(long hRequester, const std::string& s1, const std::string& s2,
                                             const std::string& s3, QUOTE_TRANS_SERVER_TYPE type) {
  const uint32_t id = NextId();
  Send(Build8534(CenterWindow(), hRequester, s1, s2, s3), 8534, static_cast<int>(hRequester), type);
  return static_cast<uint16_t>(id);
}

uint16_t CRequestFutLevel2::RequestQuote8535(long hRequester, const std::string& s1, const std::string& s2,
                                             const std::string& s3, QUOTE_TRANS_SERVER_TYPE type) {
  const uint32_t id = NextId();
  Send(Build8535(CenterWindow(), hRequester, s1, s2, s3), 8535, static_cast<int>(hRequester), type);
  return static_cast<uint16_t>(id);
}

uint32_t CRequestFutLevel2::RequestGuestLogonMds(long hRequester, QUOTE_TRANS_SERVER_TYPE type) {
  const uint32_t id = NextId();
  // Sent as what it is: an 8001 logon on the link it was built for.
  Send(BuildGuestLogon(hRequester, type), 8001, static_cast<int>(hRequester), type);
  return id;
}

bool CRequestFutLevel2::OnAnswer8533(const QuoteRecvPacket* p) { return p != nullptr; }

bool CRequestFutLevel2::OnAnswer8534(const QuoteRecvPacket* p) {
  if (!p || !HqModule::IsInstanced()) return false;
  HqModule* hq = HqModule::GetInstance();
  if (!p->body || p->bodyLength < 6) {
    hq->ResetFutLevel2Permission();
    return false;
  }
  BufferReader r = Reader(p);
  uint16_t count = 0;
  r.Skip(4);
  r.ReadUInt16(count);
  std::vector<DerurirLevel2Permission> perms;
  for (uint32_t i = 0; i < count && !r.Failed(); ++i) {
    DerurirLevel2Permission e;
    r.ReadString(e.name);
    r.ReadUInt16(e.market);
    r.ReadInt32(e.value1);
    r.ReadInt32(e.value2);
    if (!r.Failed()) perms.push_back(std::move(e));
  }
  if (r.Failed()) {
    NoteDropped(p->serverType, 8534);
    return false;
  }
  hq->ResetFutLevel2Permission();
  for (const auto& e : perms) hq->SetFutLevel2Permission(e);
  return true;
}

bool CRequestFutLevel2::OnAnswer8535(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength < 4) return false;
  BufferReader r = Reader(p);
  uint16_t version = 0;
  r.Skip(3);
  if (!r.ReadUInt16(version)) {
    NoteDropped(p->serverType, 8535);
    return false;
  }
  if (p->bodyLength >= 41) {
    BufferReader entries = Reader(p);
    uint16_t count = 0;
    entries.Skip(39);
    entries.ReadUInt16(count);
    std::string text;
    for (uint32_t i = 0; i < count && !entries.Failed(); ++i) {
      entries.ReadString(text);
      entries.Skip(10);
    }
    if (entries.Failed()) {
      NoteDropped(p->serverType, 8535);
      return false;
    }
  }
  if (p->serverType == QUOTE_SERVER_DERURIR || p->serverType == QUOTE_SERVER_DERURIR_LEVEL2)
    CallNeighbourVoid(GetQuoteNeighbourHooks().setZdxVersion, "quote center (decoder versions)",
                      static_cast<int>(p->serverType), version);
  return true;
}

// ---- trading periods and market units ----

CRequestMarketPeriod* CRequestMarketPeriod::GetInstance() {
  if (!g_period) g_period = new CRequestMarketPeriod();
  return g_period;
}

void CRequestMarketPeriod::ReleaseInstance() {
  delete g_period;
  g_period = nullptr;
}

std::vector<uint8_t> CRequestMarketPeriod::Build8108(uint8_t cFlag) {
  QuotePacketWriter w;
  w.U8(cFlag);
  w.I32(1);
  w.U8(100);
  return w.Finish(8108, 0, cFlag == 1 ? 1 : 0);
}

std::vector<uint8_t> CRequestMarketPeriod::Build8109(uint32_t window, uint16_t requestId, const char* md5,
                                                     uint8_t cFlag) {
  QuotePacketWriter w;
  w.U8(cFlag);
  w.I32(1);
  w.U16(1);
  w.FixedText(md5 ? md5 : "", 33, 32);
  return w.Finish(8109, window, requestId);
}

std::vector<uint8_t> CRequestMarketPeriod::Build8130(const std::vector<uint8_t>& markets, char cFlag) {
  QuotePacketWriter w;
  w.U8(static_cast<uint8_t>(cFlag));
  w.I32(static_cast<int32_t>(markets.size()));
  w.Bytes(markets.data(), markets.size());
  return w.Finish(8130, 0, cFlag == 1 ? 1 : 0);
}

uint16_t CRequestMarketPeriod::RequestQuote8108(uint8_t cFlag) {
  const uint16_t id = static_cast<uint16_t>(NextId());
  Send(Build8108(cFlag), 8108, id, QUOTE_SERVER_MDS);
  return id;
}

uint32_t CRequestMarketPeriod::RequestQuote8109(QUOTE_TRANS_SERVER_TYPE type, const char* szMd5, uint8_t cFlag) {
  const uint16_t id = static_cast<uint16_t>(NextId());
  Send(Build8109(CenterWindow(), id, szMd5, cFlag), 8109, id, type);
  return id;
}

uint16_t CRequestMarketPeriod::RequestGssMarketInfo(QUOTE_TRANS_SERVER_TYPE type, const std::vector<uint8_t>& markets,
                                                    char cFlag) {
  if (markets.empty()) return 0;
  const uint16_t id = static_cast<uint16_t>(NextId());
  Send(Build8130(markets, cFlag), 8130, id, type);
  return id;
}

bool CRequestMarketPeriod::OnAnswer8109(const QuoteRecvPacket* p) {
  if (!p || !p->body) return false;
  BufferReader r = Reader(p);
  uint32_t count = 0;
  if (!r.ReadUInt32(count)) {
    NoteDropped(p->serverType, 8109);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t number = 0;
    uint8_t flag = 0;
    r.ReadUInt16(number);
    r.ReadUInt8(flag);
    if (r.Failed()) break;
    if (flag != 1) continue;
    char md5[34] = {};
    uint32_t unpacked = 0, packed = 0;
    r.ReadBytes(md5, 33);
    r.ReadUInt32(unpacked);
    r.ReadUInt32(packed);
    const uint8_t* src = r.Current();
    if (r.Failed() || !r.Skip(packed) || unpacked > kMaxUnpackedQuoteFile) {
      NoteDropped(p->serverType, 8109);
      return false;
    }
    std::vector<uint8_t> out(unpacked ? unpacked : 1);
    unsigned long produced = unpacked;
    if (doGeneralUncompress(out.data(), &produced, src, packed) != 0) return false;
    CallNeighbourVoid(GetQuoteNeighbourHooks().saveMarketUnit, "market information (MarketInfoV2::SaveMarketUnit)",
                      static_cast<int>(p->serverType), reinterpret_cast<const char*>(out.data()), produced,
                      static_cast<const char*>(md5));
  }
  if (r.Failed()) {
    NoteDropped(p->serverType, 8109);
    return false;
  }
  return true;
}

bool CRequestMarketPeriod::OnAnswer8108(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength < 4) return false;
  struct Variety {
    int market;
    std::wstring name;
    std::vector<MarketPeriod> periods;
  };
  std::vector<Variety> varieties;
  BufferReader r = Reader(p);
  uint32_t groups = 0;
  r.ReadUInt32(groups);
  for (uint32_t g = 0; g < groups && !r.Failed(); ++g) {
    uint8_t market = 0;
    uint16_t count = 0;
    r.ReadUInt8(market);
    r.ReadUInt16(count);
    for (uint32_t v = 0; v < count && !r.Failed(); ++v) {
      uint8_t n = 0, k = 0;
      char name[256] = {};
      uint32_t date = 0;
      r.ReadUInt8(n);
      r.ReadBytes(name, n);
      r.ReadUInt32(date);
      r.ReadUInt8(k);
      Variety var{market, win::MultiByteToWide(std::string_view(name, n), 936), {}};
      for (uint32_t i = 0; i < k && !r.Failed(); ++i) {
        int8_t so = 0, eo = 0;
        uint16_t st = 0, et = 0;
        r.ReadInt8(so);
        r.ReadInt8(eo);
        r.ReadUInt16(st);
        r.ReadUInt16(et);
        MarketPeriod mp;
        mp.startDate = static_cast<int32_t>(GetOffsetDay(date, so));
        mp.endDate = static_cast<int32_t>(GetOffsetDay(date, eo));
        mp.startDayOffset = so;
        mp.endDayOffset = eo;
        mp.startTime = st;
        mp.endTime = et;
        var.periods.push_back(mp);
      }
      if (k > 0) varieties.push_back(std::move(var));
    }
  }
  if (r.Failed()) {
    NoteDropped(p->serverType, 8108);
    return false;
  }
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  for (const auto& v : varieties) {
    std::vector<MarketPeriod> stored;
    const bool found =
        CallNeighbour(h.getMarketPeriod, "market information (MarketInfoV2::GetMarketPeriod)", false, v.market, v.name,
                      stored);
    if (found && stored == v.periods) continue;
    CallNeighbourVoid(h.updatePeriodInfo, "market information (MarketInfoV2::UpdatePeriodInfo)", v.market, v.name,
                      v.periods);
  }
  return true;
}

bool CRequestMarketPeriod::OnAnswer8130(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength <= 20) return false;
  struct Market {
    uint8_t market;
    uint32_t date;
    std::vector<std::pair<std::wstring, std::vector<MarketPeriod>>> varieties;
  };
  std::vector<Market> markets;
  BufferReader r = Reader(p);
  uint32_t count = 0;
  r.ReadUInt32(count);
  for (uint32_t m = 0; m < count && !r.Failed(); ++m) {
    Market mk{};
    uint16_t vcount = 0;
    r.ReadUInt8(mk.market);
    r.ReadUInt32(mk.date);
    r.ReadUInt16(vcount);
    for (uint32_t v = 0; v < vcount && !r.Failed(); ++v) {
      uint8_t number = 0, k = 0;
      r.ReadUInt8(number);
      r.ReadUInt8(k);
      std::vector<MarketPeriod> periods;
      for (uint32_t i = 0; i < k && !r.Failed(); ++i) {
        uint32_t start = 0, end = 0;
        r.ReadUInt32(start);
        r.ReadUInt32(end);
        MarketPeriod mp;
        mp.startDate = static_cast<int32_t>(20000000 + start / 10000);
        mp.endDate = static_cast<int32_t>(20000000 + end / 10000);
        // Days from the period's date to the trading date: a session opened the evening before counts 1.
        mp.startDayOffset = static_cast<int32_t>(GetSpanDays(static_cast<uint32_t>(mp.startDate), mk.date));
        mp.endDayOffset = static_cast<int32_t>(GetSpanDays(static_cast<uint32_t>(mp.endDate), mk.date));
        mp.startTime = static_cast<int32_t>(start % 10000);
        mp.endTime = static_cast<int32_t>(end % 10000);
        periods.push_back(mp);
      }
      if (k > 0) mk.varieties.emplace_back(std::to_wstring(number), std::move(periods));
    }
    markets.push_back(std::move(mk));
  }
  if (r.Failed()) {
    NoteDropped(p->serverType, 8130);
    return false;
  }
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  for (const auto& mk : markets) {
    CallNeighbourVoid(h.clearPeriodInfo, "market information (MarketInfoV2::ClearPeriodInfo)", mk.market);
    CallNeighbourVoid(h.setMarketTradeDate, "market information (MarketInfoV2::SetMarketTradeDate)",
                      static_cast<uint16_t>(mk.market), static_cast<unsigned>(mk.date));
    for (const auto& [name, periods] : mk.varieties)
      CallNeighbourVoid(h.updatePeriodInfo, "market information (MarketInfoV2::UpdatePeriodInfo)",
                        static_cast<int>(mk.market), name, periods);
  }
  const int t = p->serverType;
  CallNeighbourVoid(GetMarketcoreHooks().postBroadcastCommand, "broadcast (CTradeCoperation::PostBroadcastCommand)", 57,
                    t);
  CallNeighbourVoid(h.setTradeDayChange, "quote center (QuoteCenter::SetTradeDayChange)", t);
  CallNeighbourVoid(h.cancelAndReRequest, "K-line registry (QuoteCenterKline::CancelAndReRequest)", t, false);
  if (p->packetType == 8130 && t == QUOTE_SERVER_MDS) RequestQuote8108(1);
  return true;
}
