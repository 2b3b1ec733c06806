#include <cstring>

#include "QuoteEngines.h"
#include "win/clock.h"
#include "win/timer.h"

namespace {

constexpr size_t kEnvelopeOverhead = 8;  // "{", packId, flags, 0, length, "}"
constexpr int kMaxContainerDepth = 8;

struct EnvelopeChannel {
  const wchar_t* tag;
  uint16_t containerPackId;
  uint16_t heartAnswerPackId;
};

const EnvelopeChannel& ChannelOf(int channel) {
  static const EnvelopeChannel kTable[] = {{L"quote", 5000, 5061}, {L"name", 5500, 5517}, {L"", 1050, 1050}};
  return kTable[channel >= 1 && channel <= 3 ? channel - 1 : 0];
}

uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

CQuoteTransEngine::CQuoteTransEngine() : CQuoteEngineBase(1) {}

const wchar_t* CQuoteTransEngine::LogTag() const { return ChannelOf(channel_).tag; }

int CQuoteTransEngine::CheckPacket(const char* buf, int* len) {
  if (*len < static_cast<int>(kEnvelopeOverhead) || buf[0] != '{') return kPacketNeedMore;
  const size_t l = ReadU16(reinterpret_cast<const unsigned char*>(buf + 5));
  if (static_cast<size_t>(*len) >= l + kEnvelopeOverhead && buf[7 + l] == '}') {
    *len = static_cast<int>(l + kEnvelopeOverhead);
    return kPacketComplete;
  }
  return kPacketIncomplete;
}

bool CQuoteTransEngine::InflateItem(const unsigned char* payload, size_t len, std::vector<char>& out) {
  if (len < 4) return false;
  const size_t compressed = ReadU16(payload + 2);
  if (compressed > len - 4) return false;
  return InflateToVector(payload + 4, static_cast<int>(compressed), out);
}

bool CQuoteTransEngine::ParseEnvelope(const unsigned char* data, size_t len, std::vector<EnvelopeItem>& items,
                                      int depth) {
  const EnvelopeChannel& chan = ChannelOf(channel_);
  while (len > 0) {
    if (len < kEnvelopeOverhead || data[0] != '{') return false;
    const uint16_t packId = ReadU16(data + 1);
    const uint8_t flags = data[3];
    const size_t l = ReadU16(data + 5);
    if (l + kEnvelopeOverhead > len || data[7 + l] != '}') return false;
    if (l == 0) {
      items.push_back({packId, false, {}});
      return true;
    }
    const unsigned char* payload = data + 7;
    std::vector<char> bytes;
    if (flags & 0x02) {
      if (!InflateItem(payload, l, bytes)) return false;
    } else {
      bytes.assign(payload, payload + l);
    }
    if (packId == chan.containerPackId) {
      if (depth >= kMaxContainerDepth) return false;
      return ParseEnvelope(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), items, depth + 1);
    }
    items.push_back({packId, (flags & 0x10) != 0, std::move(bytes)});
    data += l + kEnvelopeOverhead;
    len -= l + kEnvelopeOverhead;
  }
  return true;
}

void CQuoteTransEngine::HandOver() {
  if (pendingReqs_.empty()) return;
  QuoteReqPack* r = pendingReqs_.front();
  if (r->state != kReqQueued) return;  // one request in flight at a time
  Log(L"sent req unReserveVal=%d pack.packId=%d length=%d", r->reserveVal, r->packId,
      static_cast<int>(r->bytes.size()));
  r->state = kReqHandedOver;
  if (r->bytes.empty())
    r->state = kReqSent;  // nothing to write: it waits for its answer as if written
  else
    QueueSend(r->bytes.data(), r->bytes.size());
}

void CQuoteTransEngine::OnReqSent() {
  if (pendingReqs_.empty() || pendingReqs_.front()->state != kReqHandedOver) return;
  Log(L"has sent req pack.packId=%d", pendingReqs_.front()->packId);
  pendingReqs_.front()->state = kReqSent;
}

void CQuoteTransEngine::OnHeartTick() {
  if (!pendingReqs_.empty() || channel_ != 1) return;
  const char one[4] = {1, 0, 0, 0};
  if (CQuoteTransOper* facade = TheQuoteTransOper()) facade->Send(one, 4, 5061, 0, 1);
}

void CQuoteTransEngine::OnRecvPack() {
  const EnvelopeChannel& chan = ChannelOf(channel_);
  for (;;) {
    std::vector<unsigned char> envelope;
    {
      Locker<CriticalSection> lock(&recvLock_);
      if (RecvSize() == 0) return;
      int len = RecvSize() > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(RecvSize());
      const int check = CheckPacket(RecvData(), &len);
      if (!(check & kPacketTake)) {
        // Bytes that can never become an envelope would sit here for good: close the link instead.
        const bool broken = RecvData()[0] != '{' ||
                            (RecvSize() >= kEnvelopeOverhead &&
                             RecvSize() >= ReadU16(reinterpret_cast<const unsigned char*>(RecvData()) + 5) +
                                               kEnvelopeOverhead);
        if (!broken) return;
        lock.Unlock();
        LogError(L"recv broken envelope, close");
        ForceClose();
        return;
      }
      envelope.assign(RecvData(), RecvData() + len);
      RecvErase(static_cast<size_t>(len));
    }
    std::vector<EnvelopeItem> items;
    ParseEnvelope(envelope.data(), envelope.size(), items);
    for (EnvelopeItem& item : items) {
      bool answers = false;
      QuoteReqPack* f = nullptr;
      if (!item.push && !pendingReqs_.empty()) {
        if (channel_ == 1 && heartTimer_ != 0) {
          heartTimer_ = SetTimer(nullptr, heartTimer_, 60000, TransTimerProc);
          if (heartTimer_ == 0) LogError(L"reset heart timer failed.");
        }
        f = pendingReqs_.front();
        if (f->packId == item.packId)
          answers = f->state != kReqQueued;
        else
          Log(L"recv unknown comm pack packid=%d", item.packId);
      }
      if (item.packId == chan.heartAnswerPackId && !(channel_ == 3 && !item.data.empty())) {
        Log(L"recv heartbeat pack packid=%d", item.packId);
      } else if (item.push) {
        Log(L"recv push pack packid=%d length=%d", item.packId, static_cast<int>(item.data.size()));
        PublishData(std::move(item.data), item.packId, 0, 0);
      } else if (answers && f->state != kReqCancelled) {
        Log(L"recv comm pack packid=%d length=%d", item.packId, static_cast<int>(item.data.size()));
        PublishData(std::move(item.data), item.packId, f->reserveVal, static_cast<int>(GetTickCount() - f->created));
      }
      if (answers) {
        pendingReqs_.pop_front();
        FreeReq(f);
      }
    }
  }
}
