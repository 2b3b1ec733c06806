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
#include "SubscriptionBodies.h"
#include "quote/SubscriptionSend.h"

namespace subtest {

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

// Over `Base` (plain, or the quote center's fixture with its configuration root and market units).
template <class Base = ::testing::Test>
class SubscriptionTestOn : public Base {
 protected:
  void SetUp() override {
    ReleaseClasses();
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
  void TearDown() override {
    ReleaseClasses();
    GetQuoteCenterNeighbours().mainViewWindow = nullptr;
    GetQuoteCenterNeighbours().postExDataMessage = nullptr;
    GetQuoteSubscriptionNeighbours() = {};
  }

  static void ReleaseClasses() {
    subscription::SetSendSpy(nullptr);
    if (QuoteCenter::IsInstanced()) QuoteCenter::ReleaseInstance();
    CRequestCodeRecord::ReleaseInstance();
    CRequestCodeDetailNew::ReleaseInstance();
    CRequestCodeDetail::ReleaseInstance();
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
using SubscriptionTest = SubscriptionTestOn<>;

}  // namespace subtest
