// The quote center over a private configuration root and a table of known codes, with the quote module
// replaced by a spy that keeps every request packet and the view manager by a recorder of the 1341
// notices. Answers are scripted bodies handed to the quote center's dispatch.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CenterFixture.h"
#include "CommonDataBodies.h"
#include "Marketcore/MarketChangeEventData.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestCodeRecord.h"
#include "Marketcore/RequestMarketEvent.h"
#include "quote/SubscriptionSend.h"

namespace cdtest {

struct Sent {
  Bytes packet;
  int packetType;
  int tag;
  int serverType;
  uint32_t U32(size_t at) const {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(packet.at(at + i)) << (8 * i);
    return v;
  }
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(packet.at(at) | packet.at(at + 1) << 8); }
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

class CommonDataTest : public ctest::CenterTest {
 protected:
  CommonDataTest() {
    Release();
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
  }
  ~CommonDataTest() override {
    Release();
    GetMarketEventNeighbours() = {};
  }
  static void Release() {
    subscription::SetSendSpy(nullptr);
    if (QuoteCenter::IsInstanced()) QuoteCenter::ReleaseInstance();
    CRequestCodeRecord::ReleaseInstance();
    CRequestMarketEvent::ResetForTest();
    MarketChangeEventData::ReleaseInstance();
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
};

}  // namespace cdtest
