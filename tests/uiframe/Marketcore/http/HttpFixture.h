// One loopback peer per test program, and the message loop the completions arrive through.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "HttpPeer.h"
#include "netfetch/Netfetch.h"
#include "win/message.h"

namespace mctest {

inline std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

template <class Pred>
void PumpUntil(Pred done) {
  MSG msg;
  while (!done() && GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
}

// Runs everything already queued for this thread.
inline void Drain() {
  bool marker = false;
  ASSERT_TRUE(netfetch::PostToCurrentThread([&] { marker = true; }));
  PumpUntil([&] { return marker; });
}

// One loopback peer for the whole suite, on top of any fixture.
template <class Fixture = ::testing::Test>
class HttpPeerSuite : public Fixture {
 protected:
  static void SetUpTestSuite() {
    Fixture::SetUpTestSuite();
    peer = new peers::HttpPeer();
    ASSERT_TRUE(peer->Start());
  }
  static void TearDownTestSuite() {
    delete peer;
    peer = nullptr;
    Fixture::TearDownTestSuite();
  }
  static std::wstring Url(const std::string& path) { return Wide(peer->Url(path)); }
  static std::wstring Base() { return Wide(peer->Url("")); }

  static inline peers::HttpPeer* peer = nullptr;
};
using HttpPeerTest = HttpPeerSuite<>;

// Counts the completions of one request object and remembers the last id.
struct EndCounter {
  int calls = 0;
  int lastId = -1;
  void OnEnd(int id) {
    ++calls;
    lastId = id;
  }
};

// Runs the loop until the counter has seen one more completion.
inline void AwaitEnd(EndCounter& counter) {
  const int before = counter.calls;
  PumpUntil([&] { return counter.calls > before; });
}

}  // namespace mctest
