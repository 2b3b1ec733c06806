// Engines coming and going while other threads use the transport: requests handed over during a
// Disconnect, answers nobody can take, and the test pump's own deadline.
#include <atomic>
#include <chrono>
#include <thread>

#include "TickwireFixture.h"

using qpeer::Framing;
using qpeer::QuoteServer;

namespace {

// Send on one thread while another connects and disconnects the channel: every request Send accepts
// is handed to an engine that frees it (the leak checker sees any that is not), and engines made and
// destroyed meanwhile are never called by the reactor half-built or half-destroyed.
TEST_F(TickwireTest, SendRacingDisconnectLosesNothing) {
  QuoteServer server(Framing::Header17);
  std::atomic<bool> stop{false};
  std::atomic<int> accepted{0};
  std::thread sender([&] {
    while (!stop) {
      for (int channel : {4, 6}) {
        if (trans->Send("ping", 4, 1, 1, channel) != nullptr) ++accepted;
      }
    }
  });
  for (int round = 0; round < 30; ++round) {
    trans->Connect(L"127.0.0.1", server.Port(), nullptr, 4);
    trans->Connect(L"127.0.0.1", server.Port(), nullptr, 6);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    trans->Disconnect(4);
    trans->Disconnect(6);
  }
  stop = true;
  sender.join();
  EXPECT_GT(accepted.load(), 0);
  EXPECT_EQ(trans->Send("late", 4, 1, 1, 4), nullptr);  // no engine any more: refused, not queued
}

// Answers published while no live window is registered are dropped at once, not kept in the store.
TEST_F(TickwireTest, AnswersWithoutAWindowAreNotKept) {
  QuoteServer server(Framing::Header17);
  ConnectAndWait(L"127.0.0.1", server.Port(), 4);
  auto session = server.LastSession();
  auto* marker = new RET_QUOTE_CONNECT_INFO;
  const int before = trans->PutAnswer(marker);
  trans->GetAnswer(nullptr, before);

  HWND gone = nullptr;
  {
    OwnerWindow vanished(trans);
    gone = vanished.m_hWnd;
    trans->RegisterWindow(gone);
  }  // destroyed while still registered
  EXPECT_FALSE(IsWindow(gone));
  // The store numbers every answer it takes: a probe's id tells how many the engine published since the
  // last probe (probes are taken back at once). Nothing reaches this thread meanwhile, so it polls.
  int mark = before;
  int published = 0;
  const auto publishedAtLeast = [&](int n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      const int id = trans->PutAnswer(new RET_QUOTE_CONNECT_INFO);
      trans->GetAnswer(nullptr, id);
      published += id - mark - 1;
      mark = id;
      if (published >= n) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  session->Send(qpeer::Packet(1, "one") + qpeer::Packet(2, "two") + qpeer::Packet(3, "three"));
  ASSERT_TRUE(publishedAtLeast(3));
  trans->RegisterWindow(nullptr);
  session->Send(qpeer::Packet(4, "four"));
  ASSERT_TRUE(publishedAtLeast(4));
  trans->RegisterWindow(owner->m_hWnd);
  session->Send(qpeer::Packet(5, "five"));
  ASSERT_TRUE(WaitData(1));
  EXPECT_EQ(owner->Data()[0].packId, 5);  // answers are in order: 1-4 were published before

  auto* after = new RET_QUOTE_CONNECT_INFO;
  const int last = trans->PutAnswer(after);
  trans->GetAnswer(nullptr, last);
  int kept = 0;
  for (int id = before + 1; id < last; ++id) {
    CUnknown* left = nullptr;
    trans->GetAnswer(&left, id);
    if (left != nullptr) {
      ++kept;
      left->Release();
    }
  }
  EXPECT_EQ(kept, 0);
}

// The pump gives up at its deadline even when nothing arrives and its watchdog fires first.
TEST(TickwirePump, GivesUpAtItsDeadline) {
  MSG m;
  PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(PumpUntil([] { return false; }, 1));
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace
