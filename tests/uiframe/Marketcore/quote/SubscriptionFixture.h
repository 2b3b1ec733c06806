// The quote center with its subscription request classes, the quote module replaced by a spy that records
// every request packet, and the view manager replaced by a recorder of the 1341 notices to containers.
// Answers are scripted packets handed to the quote center's dispatch, encoded with our own codecs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestCodeDetail.h"
#include "Marketcore/RequestCodeRecord.h"
#include "MultiCompress.h"
#include "OutputBuffer.h"
#include "quote/SubscriptionSend.h"

namespace subtest {

using Bytes = std::vector<uint8_t>;

struct Sent {
  Bytes packet;
  int packetType;
  int tag;
  int serverType;
  int32_t I32(size_t at) const {
    int32_t v;
    std::memcpy(&v, packet.data() + at, 4);
    return v;
  }
  uint8_t U8(size_t at) const { return packet.at(at); }
  std::string Code(size_t at, size_t width) const {
    const char* p = reinterpret_cast<const char*>(packet.data() + at);
    return std::string(p, strnlen(p, width));
  }
};

struct Notice {
  long id;
  unsigned wParam;
  long lParam;
  bool operator==(const Notice&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Notice& n) {
  return o << "{" << n.id << ", " << n.wParam << ", " << n.lParam << "}";
}

struct KLineNotice {
  CodePeriod key;
  int kind;
};

constexpr uint16_t kZdxVersion = 513;

class SubscriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Release();
    QuoteCenter* center = QuoteCenter::GetInstance();
    center->SetZdxVersionFromConnect(QUOTE_SERVER_DERURIR, kZdxVersion);
    center->SetZdxVersionFromConnect(QUOTE_SERVER_MDS, kZdxVersion);
    QuoteCenterNeighbours& n = GetQuoteCenterNeighbours();
    n.mainViewWindow = [] { return QuoteCenter::GetInstance()->GetHWnd(); };
    n.postExDataMessage = [this](HWND, long id, int message, unsigned wParam, long lParam) {
      if (message == WM_QUOTE_NOTIFY) notices.push_back({id, wParam, lParam});
      return 1;
    };
    subscription::SetSendSpy([this](const Bytes& p, int type, int tag, int server) {
      sent.push_back({p, type, tag, server});
      return true;
    });
    GetQuoteSubscriptionNeighbours().klineQuoteReceived = [this](const CodePeriod& key, int kind, long) {
      klines.push_back({key, kind});
    };
  }
  void TearDown() override { Release(); }

  static void Release() {
    subscription::SetSendSpy(nullptr);
    if (QuoteCenter::IsInstanced()) QuoteCenter::ReleaseInstance();
    CRequestCodeRecord::ReleaseInstance();
    CRequestCodeDetailNew::ReleaseInstance();
    CRequestCodeDetail::ReleaseInstance();
    GetQuoteCenterNeighbours() = {};
    GetQuoteSubscriptionNeighbours() = {};
  }

  // Hands one answer to the quote center's dispatch.
  void Answer(int serverType, int packetType, int32_t requestId, const Bytes& body) {
    QuoteRecvPacket p{};
    p.serverType = static_cast<uint8_t>(serverType);
    p.packetType = static_cast<uint16_t>(packetType);
    p.requestId = requestId;
    p.count = 1;
    p.body = body.empty() ? nullptr : reinterpret_cast<const char*>(body.data());
    p.bodyLength = static_cast<int32_t>(body.size());
    QuoteCenter::GetInstance()->Dispatch(p);
  }

  std::vector<Sent> TakeSent() { return std::exchange(sent, {}); }
  std::vector<Notice> TakeNotices() { return std::exchange(notices, {}); }

  std::vector<Sent> sent;
  std::vector<Notice> notices;
  std::vector<KLineNotice> klines;
};

// ---- answer bodies, built with our own encoders ----

inline void PutI32(Bytes& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
inline void PutCode(Bytes& b, const std::string& code, size_t width) {
  for (size_t i = 0; i < width; ++i) b.push_back(i < code.size() ? static_cast<uint8_t>(code[i]) : 0);
}
inline Bytes Take(multicommon::OutputBuffer& out) { return Bytes(out.At(0), out.At(0) + out.Length()); }

// A futures snapshot of one code, prices as integers with `decimals` places (the server's form).
inline domestic_derurir::CStdCacheQtS Snapshot(uint16_t market, const std::string& code, int32_t last,
                                               int32_t date = 20240605, int32_t time = 93000) {
  domestic_derurir::CStdCacheQtS r{};
  r.nDate = date;
  r.nTime = time;
  std::strncpy(r.szCode, code.c_str(), sizeof r.szCode - 1);
  r.wMarket = market;
  r.nRefPrice = last - 20;
  r.nOpen = last - 10;
  r.nHigh = last + 30;
  r.nLow = last - 40;
  r.nLast = last;
  r.llNum1 = 1200;
  return r;
}

inline Bytes Pack(const domestic_derurir::CStdCacheQtS& r, const domestic_derurir::CStdCacheQtS* base = nullptr) {
  multicommon::StackOutputBuffer<4096> out;
  EXPECT_TRUE(domestic_derurir::CMultiCompress::Compress(r, base, out, kZdxVersion));
  return Take(out);
}

// Body of answer 8111: {market; code[16]; int32 L; L bytes} per record.
inline Bytes Body8111(const std::vector<std::tuple<uint16_t, std::string, Bytes>>& records) {
  Bytes b;
  PutI32(b, static_cast<int32_t>(records.size()));
  for (const auto& [market, code, data] : records) {
    b.push_back(static_cast<uint8_t>(market));
    PutCode(b, code, 16);
    PutI32(b, static_cast<int32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
  }
  return b;
}

// hhmmss `seconds` after hhmmss `from`.
inline int32_t HhMmSsAfter(int32_t from, int seconds) {
  const int total = from / 10000 * 3600 + from / 100 % 100 * 60 + from % 100 + seconds;
  return total / 3600 * 10000 + total / 60 % 60 * 100 + total % 60;
}

inline std::vector<domestic_derurir::CStdCacheMx> Ticks(int32_t date, int32_t fromTime, int n, int32_t price,
                                                       int64_t volumeStep = 1) {
  std::vector<domestic_derurir::CStdCacheMx> v;
  for (int i = 0; i < n; ++i) {
    domestic_derurir::CStdCacheMx t{};
    t.nDate = date;
    t.nTime = HhMmSsAfter(fromTime, i);
    t.nPrice = price + i;
    t.llVolume = (i + 1) * volumeStep;
    t.nNum1 = 1000 + i;
    v.push_back(t);
  }
  return v;
}

inline Bytes PackTicks(const std::vector<domestic_derurir::CStdCacheMx>& ticks) {
  multicommon::StackOutputBuffer<4096> out;
  EXPECT_TRUE(domestic_derurir::CMultiCompress::Compress(ticks.data(), static_cast<int32_t>(ticks.size()), out,
                                                         (uint32_t(kZdxVersion) << 16) | 2));
  return Take(out);
}

// Body of answers 8544 (with its unread byte) and 8115.
struct TickRecord {
  uint16_t market;
  std::string code;
  int32_t tradeDate;
  int32_t firstIndex;
  Bytes data;
};
inline Bytes BodyTicks(const std::vector<TickRecord>& records, bool is8544) {
  Bytes b;
  PutI32(b, static_cast<int32_t>(records.size()));
  for (const TickRecord& r : records) {
    b.push_back(static_cast<uint8_t>(r.market));
    PutCode(b, r.code, 16);
    PutI32(b, r.tradeDate);
    if (is8544) b.push_back(0);
    PutI32(b, r.firstIndex);
    PutI32(b, static_cast<int32_t>(r.data.size()));
    b.insert(b.end(), r.data.begin(), r.data.end());
  }
  return b;
}

}  // namespace subtest
