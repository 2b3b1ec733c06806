#include <algorithm>
#include <climits>
#include <cstring>

#include "QuoteEngines.h"
#include "win/codepage.h"

namespace {

constexpr int kHeaderSize = 17;

int32_t ReadI32(const char* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(p[0])) |
                              static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8 |
                              static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 16 |
                              static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24);
}
uint16_t ReadU16(const char* p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}

const wchar_t kPushLine[] = L"recv push pack packid=%d buf length=%d packSize=%d";
const wchar_t kBussLine[] = L"recv buss pack packid=%d buf length=%d packSize=%d";
const wchar_t kHeartLine[] = L"recv heart pack packid=%d buf length=%d packSize=%d";
const wchar_t kMissed[] = L"timeout in sending heartpack.";

// Fields in the order of PacketKind.
const PacketKind kPc = {"CQuotePcEngine", 10000, true, true, kMissed, true, kPushLine, true, false, true, true, false, false, false, false, false, false, false, false, 10248};
const PacketKind kExtend = {"CQuoteExtendEngine", 10000, true, true, L"extend timeout in sending heartpack.", true, kPushLine, true, false, false, true, false, false, false, false, false, false, false, false, 10248};
const PacketKind kMdsWp = {"CQuoteMdsWpEngine", 3000, true, true, kMissed, false, kBussLine, true, true, true, true, false, false, false, false, false, false, true, false, 1048584};
const PacketKind kMine = {"CQuoteMineEngine", 3000, true, true, kMissed, false, kBussLine, true, true, true, true, true, true, false, false, false, true, false, false, 1048584};
const PacketKind kPcHistory = {"CQuotePCHistoryEngine", 3000, true, true, kMissed, false, kPushLine, false, false, true, true, false, false, false, true, false, false, false, false, 10248};
const PacketKind kServerList = {"CQuoteServerListEngine", 3000, false, false, kMissed, false, kPushLine, false, false, false, true, false, false, true, true, true, false, false, false, 10248};
const PacketKind kStockDict = {"CQuoteStockDictEngine", 3000, true, false, kMissed, false, kBussLine, true, false, false, false, false, false, false, false, false, false, false, true, 1048584};

const PacketChannel kChannels[] = {
    {4, L"[INNER]", 753, 0, 10000, 753},
    {5, L"[OUTER]", 8002, 0, 10000, 8002},
    {6, L"[Hist]", 1050, 0, 60000, 1050},
    {7, L"[SLIST]", 0, 0, 0, 0},
    {8, L"[FUT]", 8002, 0, 10000, 8002},
    {9, L"[MINE]", 4005, 4005, 60000, 4005},
    {10, L"[StockDict]", 103, 103, 60000, 103},
    {11, L"[FUT2]", 8002, 0, 10000, 8002},
    {12, L"[Hist]", 0, 0, 60000, 1050},
    {13, L"[EXTEND]", 5302, 0, 10000, 5302},
    {14, L"[MINENEW]", 4101, 4101, 60000, 4101},
};

const PacketChannel kNoChannel = {0, L"", 0, 0, 60000, 0};

}  // namespace

CQuotePacketEngine::CQuotePacketEngine(const PacketKind& kind, int channel)
    : CQuoteEngineBase(channel), kind_(kind) {
  inbox_.reserve(kind.packetBufSize);
}

CQuotePcEngine::CQuotePcEngine() : CQuotePacketEngine(kPc, 4) {}
CQuoteExtendEngine::CQuoteExtendEngine() : CQuotePacketEngine(kExtend, 13) {}
CQuoteMdsWpEngine::CQuoteMdsWpEngine() : CQuotePacketEngine(kMdsWp, 5) {}
CQuoteMineEngine::CQuoteMineEngine() : CQuotePacketEngine(kMine, 9) {}
CQuotePCHistoryEngine::CQuotePCHistoryEngine() : CQuotePacketEngine(kPcHistory, 6) {}
CQuoteServerListEngine::CQuoteServerListEngine() : CQuotePacketEngine(kServerList, 7) {}
CQuoteStockDictEngine::CQuoteStockDictEngine() : CQuotePacketEngine(kStockDict, 10) {}

const PacketChannel& CQuotePacketEngine::Chan() const {
  const int ch = channel_;
  for (const auto& c : kChannels)
    if (c.channel == ch) return c;
  return kNoChannel;
}

const wchar_t* CQuotePacketEngine::LogTag() const { return Chan().tag; }

DWORD CQuotePacketEngine::HeartIntervalMs() const { return Chan().heartMs ? Chan().heartMs : 60000; }

void CQuotePacketEngine::Report(int kind, const std::wstring& text, int packId, int reserveVal, int errorId) {
  // The two-value form puts the server's error number where the tag would be.
  if (kind_.twoValueReports && kind == kQuoteServerError)
    PostTransError(kind, text, packId, errorId, 0);
  else
    PostTransError(kind, text, packId, reserveVal, errorId);
}

void CQuotePacketEngine::DisableConnection() {
  if (!kind_.disableKeepsHeart) {
    CQuoteEngineBase::DisableConnection();
    return;
  }
  Log(L"disable connection");
  KillTimers(false);
  Close();
  ResetLink();
}

// A packet still incomplete a whole heartbeat interval after the last tick saw it incomplete, with no packet
// taken in between, means a stream that can no longer be framed (an answer cut short, a wrong length): what
// arrives is swallowed as the rest of that packet. Kinds that count missed heartbeats close such a link
// by the count; the others would wait on it for good.
bool CQuotePacketEngine::StreamStalled() {
  const bool partial = !carry_.empty() || inboxHead_ < inbox_.size();
  const bool stalled = partial && stallArmed_ && stallMark_ == packetsTaken_;
  stallArmed_ = partial;
  stallMark_ = packetsTaken_;
  return stalled;
}

void CQuotePacketEngine::OnHeartTick() {
  const PacketChannel& c = Chan();
  if (!(kind_.countsHeartbeats && c.heartPackId != 0) && StreamStalled()) {
    LogError(L"no packet completed in a heartbeat interval: the stream cannot be framed");
    ForceClose();
    return;
  }
  if (c.heartPackId == 0) return;
  if (kind_.countsHeartbeats && ++missedHeartbeats_ > 4) {
    LogError(L"%s", kind_.missedLine);
    ForceClose();
    return;
  }
  char req[14];
  auto put32 = [&](int at, int32_t v) {
    for (int i = 0; i < 4; ++i) req[at + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  };
  put32(0, 0);
  req[4] = static_cast<char>(c.heartPackId & 0xFF);
  req[5] = static_cast<char>((c.heartPackId >> 8) & 0xFF);
  put32(6, c.heartWord);
  put32(10, c.heartWord);
  if (CQuoteTransOper* facade = TheQuoteTransOper()) facade->Send(req, 14, c.heartPackId, 0, channel_);
}

int CQuotePacketEngine::CheckPacket(const char* buf, int* len) {
  if (*len < kHeaderSize) return kPacketNeedMore;
  const int32_t n = ReadI32(buf);
  // A length no packet can have is taken at once, so the reader rejects it instead of waiting for it.
  if (n < 0 || static_cast<uint32_t>(n) > GetTransportLimits().maxPacket) return kPacketComplete;
  if (static_cast<int64_t>(*len) < static_cast<int64_t>(n) + kHeaderSize) return kPacketIncomplete;
  if (kind_.parseLines)
    Log(L"Parse, MsgID=%d, nBufLen=%d, nPackSize=%d", static_cast<int16_t>(ReadU16(buf + 4)), *len,
        n + kHeaderSize);
  return kPacketComplete;
}

void CQuotePacketEngine::TakeReceived() {
  {
    Locker<CriticalSection> lock(&recvLock_);
    RecvTakeAll(taken_);
  }
  if (taken_.empty()) return;
  if (carry_.empty()) {
    if (inboxHead_ == inbox_.size()) {  // nothing left over: the new bytes are the inbox
      inbox_.swap(taken_);
      inboxHead_ = 0;
      taken_.clear();
      return;
    }
    carry_.assign(inbox_, inboxHead_);  // less than a packet
    inboxHead_ = inbox_.size();
  }
  // The carried packet gets the bytes it lacks (its header first, then its body); the rest of the new
  // bytes are the inbox.
  size_t used = 0;
  auto give = [&](size_t want) {
    const size_t n = std::min(want, taken_.size() - used);
    carry_.append(taken_, used, n);
    used += n;
  };
  if (carry_.size() < kHeaderSize) give(kHeaderSize - carry_.size());
  if (carry_.size() >= kHeaderSize) {
    const int32_t n = ReadI32(carry_.data());
    if (n >= 0 && static_cast<uint32_t>(n) <= GetTransportLimits().maxPacket &&
        carry_.size() < static_cast<size_t>(n) + kHeaderSize)
      give(static_cast<size_t>(n) + kHeaderSize - carry_.size());
  }
  inbox_.swap(taken_);
  inboxHead_ = used;
  taken_.clear();
}

void CQuotePacketEngine::OnRecvPack() {
  const PacketChannel& chan = Chan();
  bool took = false;
  for (;;) {
    // Packets already taken over are read first; the socket's buffer is taken once per notice.
    const bool carried = !carry_.empty();
    const char* hdr = carried ? carry_.data() : inbox_.data() + inboxHead_;
    const size_t waiting = carried ? carry_.size() : inbox_.size() - inboxHead_;
    const int bufLen = waiting > INT_MAX ? INT_MAX : static_cast<int>(waiting);
    int len = bufLen;
    if (bufLen == 0 || !(CheckPacket(hdr, &len) & kPacketTake)) {
      if (took) return;
      TakeReceived();
      took = true;
      continue;
    }
    // A carried packet is all of carry_; an inbox packet stays where it is until the next take. Either
    // way hdr and body remain valid below.
    std::string packet;
    if (carried) {
      packet.swap(carry_);
      hdr = packet.data();
    }
    auto consume = [&](size_t n) {
      if (!carried) inboxHead_ += n;
    };
    const int32_t n = ReadI32(hdr);
    const int packId = kind_.unsignedPackId ? ReadU16(hdr + 4) : static_cast<int16_t>(ReadU16(hdr + 4));
    const int packSize = static_cast<int>(static_cast<int64_t>(n) + kHeaderSize);
    if (kind_.parseLines) Log(L"recv header packid=%d buf length=%d packSize=%d", packId, bufLen, packSize);
    if (n < 0 || static_cast<uint32_t>(n) > GetTransportLimits().maxPacket) {
      if (kind_.logNegativeBody) LogError(L"recv error pack packid=%d buf bodySize=%d", packId, n);
      consume(kHeaderSize);
      ForceClose();
      return;
    }
    if (waiting < static_cast<size_t>(n) + kHeaderSize) {  // a kind whose check took less than a packet
      consume(waiting);
      ForceClose();
      return;
    }
    consume(static_cast<size_t>(n) + kHeaderSize);
    ++packetsTaken_;
    const char* body = hdr + kHeaderSize;
    const int32_t word6 = ReadI32(hdr + 6);
    const int32_t word13 = ReadI32(hdr + 13);
    if (hdr[10] == 0) {  // error packet
      const int errorId = n >= 2 ? static_cast<int16_t>(ReadU16(body)) : 0;
      std::wstring text;
      if (n > 2) {
        const char* t = body + 2;
        const size_t tl = strnlen(t, static_cast<size_t>(n) - 2);
        text = win::MultiByteToWide(std::string_view(t, tl), kind_.utf8Errors ? CP_UTF8 : CP_GBK);
      }
      LogError(L"recv error pack packid=%d buf length=%d packSize=%d, error id:%d, error msg:%s", packId, bufLen,
               packSize, errorId, text.c_str());
      Report(kQuoteServerError, text, packId, word13, errorId);
      continue;  // packets behind it are not left waiting for more bytes
    }
    const bool heart = chan.answerPackId != 0 && packId == chan.answerPackId;
    Log(heart && kind_.heartLine ? kHeartLine : kind_.normalLine, packId, bufLen, packSize);
    if (heart && kind_.countAtLog && kind_.countsHeartbeats) --missedHeartbeats_;
    std::vector<char> data;
    if (hdr[12] != 0) {
      const int32_t c = n >= 8 ? ReadI32(body + 4) : -1;
      const int32_t raw = n >= 8 ? ReadI32(body) : 0;  // the size the server says it inflates to
      if (c < 0 || c > n - 8 || !InflateToVector(body + 8, c, data, 0, raw > 0 ? static_cast<size_t>(raw) : 0)) {
        LogError(L"Uncompress recv data error! packid=%d length=%d", packId, packSize);
        ForceClose();
        return;
      }
    } else {
      data.assign(body, body + n);
    }
    if (data.empty()) continue;
    if (heart) {
      if (!kind_.countAtLog && kind_.countsHeartbeats) --missedHeartbeats_;
      if (kind_.switchTest && data.size() >= 9 && (data[8] & 1)) {
        LogError(L"error for switch server from heartpack");
        Report(kQuoteSwitchServer, L"error for switch server from heartpack", packId, word13, 0);
        continue;
      }
      if (!kind_.publishHeart) continue;
    }
    PublishData(std::move(data), packId, kind_.reserveFromWord6 ? word6 : word13, 0, kind_.mdsWp ? word6 : 0,
                kind_.mdsWp ? linkSerial_ : 0);
  }
}
