// The quote-list requests against a real quote center: packets are captured at the send path, windows
// record the messages posted to them, and view-container notices are captured at the view manager.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestQuoteList.h"
#include "win/message.h"
#include "win/window.h"

namespace qltest {

using Bytes = std::vector<uint8_t>;

struct SentPacket {
  int packetType;
  int tag;
  int server;
  Bytes packet;
  Bytes Body() const { return Bytes(packet.begin() + 14, packet.end()); }
  int32_t HeaderId() const {
    int32_t v;
    std::memcpy(&v, packet.data() + 10, 4);
    return v;
  }
};

struct Notice {
  long target;  // window handle value or container id
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Notice&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Notice& n) {
  return o << "{" << n.target << ", " << n.message << ", " << n.wParam << ", " << n.lParam << "}";
}

inline std::vector<Notice>& Seen() {
  static std::vector<Notice> seen;
  return seen;
}

inline LRESULT RecordingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg >= WM_USER) Seen().push_back({static_cast<long>(reinterpret_cast<intptr_t>(h)), msg, wp, lp});
  return DefWindowProc(h, msg, wp, lp);
}

inline Bytes LE32(std::initializer_list<int32_t> values) {
  Bytes b;
  for (int32_t v : values)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  return b;
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

inline Bytes Cut(Bytes b, size_t n) {
  b.resize(std::min(n, b.size()));
  return b;
}

class QuoteListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc{};
      wc.lpfnWndProc = RecordingProc;
      wc.lpszClassName = L"VzQuoteListTestWindow";
      ASSERT_NE(RegisterClass(&wc), 0);
      registered = true;
    }
    Seen().clear();
    view_ = MakeWindow();
    QuoteCenterNeighbours& n = GetQuoteCenterNeighbours();
    n.mainViewWindow = [this] { return view_; };
    n.postExDataMessage = [](HWND, long id, int message, unsigned wParam, long lParam) {
      Seen().push_back({id, static_cast<UINT>(message), wParam, lParam});
      return 1;
    };
    n.postViewBroadcast = [this](HWND, unsigned command, long param) {
      broadcasts.emplace_back(command, param);
      return 1;
    };
    center = QuoteCenter::GetInstance();
    for (char type : {4, 5, 8}) center->SetServerLogonStatus(type, true);
    lists = CRequestQuoteList::GetInstance();
    lists->SetSender([this](const tagSendQuoteRequest2& r) {
      sent.push_back({r.packetType, r.tag, r.serverType, Bytes(r.packet, r.packet + r.length)});
      return accept;
    });
  }

  void TearDown() override {
    CRequestQuoteList::ReleaseInstance();
    QuoteCenter::ReleaseInstance();
    for (HWND w : windows_) DestroyWindow(w);
    GetQuoteCenterNeighbours() = {};
  }

  HWND MakeWindow() {
    HWND w = CreateWindowEx(0, L"VzQuoteListTestWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                            nullptr);
    windows_.push_back(w);
    return w;
  }
  static int32_t Id(HWND w) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(w)); }

  // Posted messages reach the windows here; returns what arrived since the last call.
  std::vector<Notice> Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    std::vector<Notice> out;
    out.swap(Seen());
    return out;
  }

  std::vector<SentPacket> TakeSent() {
    std::vector<SentPacket> out;
    out.swap(sent);
    return out;
  }

  QuoteCenter* center = nullptr;
  CRequestQuoteList* lists = nullptr;
  std::vector<SentPacket> sent;
  std::vector<std::pair<unsigned, long>> broadcasts;
  bool accept = true;

 private:
  HWND view_ = nullptr;
  std::vector<HWND> windows_;
};

inline QuoteListReqItem Item(int type, int market, int plate) {
  QuoteListReqItem i;
  i.reqType = static_cast<QuoteListReqType>(type);
  i.market = static_cast<uint8_t>(market);
  i.plate = plate;
  return i;
}

}  // namespace qltest
