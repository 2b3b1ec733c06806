// Checks that a stream the client ended is pushed no more, without a quiet time window: what was in
// flight is read away up to a marker, then whole push rounds built afterwards must carry nothing of it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DemoClient.h"
#include "DemoServer.h"

namespace demotest {

// Waits (generously) until the push thread finished `n` more rounds.
inline bool WaitRounds(qpeer::DemoServer& server, uint64_t n) {
  const uint64_t until = server.Rounds() + n;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (server.Rounds() < until) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// After the requests sent so far: no answer of `packId` any more. The round being built while they were
// handled may still arrive and is read away; then two whole rounds built after them push none.
inline void ExpectNoMorePushes(DemoClient& c, qpeer::DemoServer& server, int packId) {
  ASSERT_TRUE(c.ReadToMarker());       // the requests are handled
  ASSERT_TRUE(WaitRounds(server, 1));  // and the round in flight then is sent
  ASSERT_TRUE(c.ReadToMarker());
  ASSERT_TRUE(WaitRounds(server, 2));
  auto after = c.ReadToMarker();
  ASSERT_TRUE(after);
  for (const auto& a : *after) EXPECT_NE(a.packId, packId) << "answer id " << a.answerId;
}

}  // namespace demotest
