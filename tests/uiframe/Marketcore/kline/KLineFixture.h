// The quote center with a fresh K-line request class behind it, the quote module replaced by a spy that
// keeps every request packet, the chart notices recorded, and quote records with a snapshot on demand.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "CenterFixture.h"
#include "KLineAnswers.h"
#include "Marketcore/KLineData.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestKLineData.h"
#include "quote/SubscriptionSend.h"
#include "win/message.h"
#include "win/window.h"

namespace klinetest {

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
};

// A message-only window of a test class; Posted() collects what it was posted.
inline HWND MakeChartWindow() {
  static const ATOM atom = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"KLineChartTest";
    return RegisterClass(&wc);
  }();
  (void)atom;
  return CreateWindowEx(0, L"KLineChartTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}
inline std::vector<std::tuple<UINT, WPARAM, LPARAM>> Posted(HWND window) {
  std::vector<std::tuple<UINT, WPARAM, LPARAM>> out;
  MSG m;
  while (PeekMessage(&m, window, 0, 0, PM_REMOVE)) out.emplace_back(m.message, m.wParam, m.lParam);
  return out;
}

class KLineTest : public ctest::CenterTest {
 protected:
  KLineTest() {
    CRequestKLineData::ResetForTest();
    CKLineData::ClearAllForTest();
    GetRequestKLineNeighbours() = {};
    GetRequestKLineNeighbours().supportHistoryContinue = [] { return false; };
    GetRequestKLineNeighbours().isMainOrSubMainContinuous = [this](const MarketCode& c) {
      return continuous_.count(c) != 0;
    };
    GetRequestKLineNeighbours().nowSeconds = [this] { return now_; };
    GetQuoteSubscriptionNeighbours().klineQuoteReceived = [this](const CodePeriod& k, int kind, long l) {
      notices_.emplace_back(k, kind, l);
    };
    subscription::SetSendSpy([this](const std::vector<uint8_t>& p, int type, int tag, int server) {
      sent_.push_back({p, type, tag, server});
      return true;
    });
    InstallKLineRequestHooks();
  }
  ~KLineTest() override {
    subscription::SetSendSpy(nullptr);
    GetQuoteSubscriptionNeighbours() = {};
    GetRequestKLineNeighbours() = {};
    UninstallKLineRequestHooks();
    CKLineData::ClearAllForTest();
    CKLineData::ReleaseInstance();
    CRequestKLineData::ResetForTest();
  }

  static CRequestKLineData* K() { return CRequestKLineData::GetInstance(); }

  // A quote record with a snapshot (prices in display units).
  StockSnapshot& Quote(uint16_t market, const std::string& code, int16_t type = 5) {
    AddCode(market, code, type);
    StockInfo* s = QuoteCenter::GetInstance()->GetStock(MarketCode(market, code));
    EXPECT_NE(s, nullptr);
    if (!s->snapshot) s->snapshot = std::make_unique<StockSnapshot>();
    return *s->snapshot;
  }

  // The received record of `body` (which must outlive it).
  static QuoteRecvPacket Packet(int type, const Bytes& body, int requestId, int serverType) {
    QuoteRecvPacket p{};
    p.serverType = static_cast<uint8_t>(serverType);
    p.packetType = static_cast<uint16_t>(type);
    p.requestId = requestId;
    p.count = 1;
    p.body = body.empty() ? nullptr : reinterpret_cast<const char*>(body.data());
    p.bodyLength = static_cast<int32_t>(body.size());
    return p;
  }
  bool Answer(int type, const Bytes& body, int requestId, int serverType = 6) {
    const QuoteRecvPacket p = Packet(type, body, requestId, serverType);
    return type == 1065 ? K()->ResolvePacket1065(&p) : K()->ResolvePacket1072(&p);
  }

  std::set<MarketCode> continuous_;
  int64_t now_ = 1000;
  std::vector<Sent> sent_;
  std::vector<std::tuple<CodePeriod, int, long>> notices_;
};

// The chart windows' answer registry kept by the test: what was registered, and what was posted (requester,
// packet type, lParam) as each registration was answered and forgotten.
class RegistryKLineTest : public KLineTest {
 protected:
  RegistryKLineTest() {
    RequestKLineNeighbours& n = GetRequestKLineNeighbours();
    n.registerAnswer = [this](long requester, int type, uint16_t id) { registered_[id] = {requester, type}; };
    n.isAnswerRegistered = [this](uint16_t id) { return registered_.count(id) != 0; };
    n.notifyAndForget = [this](uint16_t id, long lParam) {
      const auto it = registered_.find(id);
      if (it == registered_.end()) return;
      posted_.push_back({it->second.first, it->second.second, lParam});
      registered_.erase(it);
    };
    n.innerVersion = [] { return 7; };
  }
  std::map<uint16_t, std::pair<long, int>> registered_;
  std::vector<std::tuple<long, int, long>> posted_;
};

}  // namespace klinetest
