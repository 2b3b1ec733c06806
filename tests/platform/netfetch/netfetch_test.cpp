#include "netfetch/Netfetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <thread>
#include <chrono>
#include <unistd.h>

#include "HttpPeer.h"
#include "ProxyPeer.h"
#include "TestCa.h"
#include "win/message.h"
#include "win/thread.h"

namespace {

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Runs the calling thread's loop until `done` holds.
template <class Pred>
void PumpUntil(Pred done) {
  MSG msg;
  while (!done() && GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
}

// Runs everything already queued for this thread: a marker posted now runs after it.
void Drain() {
  bool marker = false;
  ASSERT_TRUE(netfetch::PostToCurrentThread([&] { marker = true; }));
  PumpUntil([&] { return marker; });
}

struct Probe {
  IHttpAsyncTransfer* transfer = nullptr;
  std::atomic<int> ends{0};
  std::atomic<int> failed{-1};
  std::atomic<DWORD> endThread{0};
  std::string bodyAtEnd;
  int completions = 0;
  int completionId = 0;
  DWORD completionThread = 0;
  unsigned endReturn = 7;

  static unsigned OnEnd(void* user, int failedFlag, int /*requestId*/) {
    auto* p = static_cast<Probe*>(user);
    p->failed = failedFlag;
    p->endThread = GetCurrentThreadId();
    p->bodyAtEnd.assign(p->transfer->GetAnswerData(), p->transfer->GetAnswerLength());
    ++p->ends;
    return p->endReturn;
  }
  static void OnDone(void* user, int, int requestId) {
    auto* p = static_cast<Probe*>(user);
    ++p->completions;
    p->completionId = requestId;
    p->completionThread = GetCurrentThreadId();
  }

  explicit Probe(int id = 5) {
    transfer = CreateHttpAsyncTransfer(1);
    transfer->SetCallbacks(&OnDone, this, id, &OnEnd);
  }
  ~Probe() { delete transfer; }
  void Await() {
    PumpUntil([&] { return completions > 0; });
  }
};

class NetfetchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    peer = new peers::HttpPeer();
    ASSERT_TRUE(peer->Start(true));
    caFile = "/tmp/netfetch_test_ca_" + std::to_string(getpid()) + ".pem";
    ASSERT_TRUE(peer->Ca()->WriteCaPem(caFile));
  }
  static void TearDownTestSuite() {
    delete peer;
    peer = nullptr;
    std::remove(caFile.c_str());
  }
  void TearDown() override { netfetch::SetSettings(netfetch::Settings{}); }

  static std::wstring Url(const std::string& path) { return Wide(peer->Url(path)); }

  static peers::HttpPeer* peer;
  static std::string caFile;
};

peers::HttpPeer* NetfetchTest::peer = nullptr;
std::string NetfetchTest::caFile;

TEST(NetfetchFactory, OnlyKindOneExists) {
  EXPECT_EQ(CreateHttpAsyncTransfer(0), nullptr);
  EXPECT_EQ(CreateHttpAsyncTransfer(2), nullptr);
  delete CreateHttpAsyncTransfer(1);
}

TEST_F(NetfetchTest, GetEndsOnWorkerThenCompletesOnceOnStartingThread) {
  Probe p(42);
  ASSERT_NE(p.transfer->StartGet(Url("/plain").c_str()), 0);
  EXPECT_EQ(p.completions, 0);  // never inside the start
  p.Await();
  Drain();
  EXPECT_EQ(p.completions, 1);
  EXPECT_EQ(p.ends, 1);
  EXPECT_EQ(p.completionId, 42);
  EXPECT_EQ(p.completionThread, GetCurrentThreadId());
  EXPECT_NE(p.endThread.load(), GetCurrentThreadId());
  EXPECT_EQ(p.failed, 0);
  EXPECT_EQ(p.bodyAtEnd, "hello, loopback");
  EXPECT_EQ(p.transfer->GetStatus(), 200);
  EXPECT_EQ(p.transfer->GetEndReason(), kNetfetchEndNormal);
  EXPECT_EQ(p.transfer->GetEndResult(), 7u);
  const std::string header(p.transfer->GetHeaderData(), p.transfer->GetHeaderLength());
  EXPECT_EQ(header.rfind("HTTP/1.1 200", 0), 0u) << header;
  EXPECT_NE(header.find("Content-Type: text/plain"), std::string::npos);
  EXPECT_EQ(p.transfer->Wait(0), kNetfetchWaitEnded);
  EXPECT_EQ(p.transfer->StartGet(Url("/plain").c_str()), 0);  // one start per object
}

TEST_F(NetfetchTest, PostSendsHeaderLinesAndBody) {
  Probe p;
  const std::string body = "a=1&b=\xE4\xB8\xAD";
  ASSERT_NE(p.transfer->StartPost(Url("/echo?x=1").c_str(), L"X-One: first\r\nX-Two: 第二\r\n", body.data(),
                                  static_cast<unsigned>(body.size())),
            0);
  p.Await();
  const auto rec = peer->Recorded("/echo");
  ASSERT_FALSE(rec.empty());
  const peers::RecordedRequest& r = rec.back();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.query, "x=1");
  EXPECT_EQ(r.body, body);
  EXPECT_EQ(r.Header("x-one"), "first");
  EXPECT_EQ(r.Header("x-two"), "\xE7\xAC\xAC\xE4\xBA\x8C");
}

TEST_F(NetfetchTest, HttpErrorStatusIsANormalEnd) {
  for (const int code : {404, 500}) {
    Probe p;
    ASSERT_NE(p.transfer->StartGetWithHeaders(Url("/status/" + std::to_string(code)).c_str(), L""), 0);
    p.Await();
    EXPECT_EQ(p.failed, 0);
    EXPECT_EQ(p.transfer->GetStatus(), code);
    EXPECT_EQ(p.bodyAtEnd, "status " + std::to_string(code));
  }
}

TEST_F(NetfetchTest, TimeOutFailsTheTransfer) {
  Probe p;
  p.transfer->SetTimeout(150);
  ASSERT_NE(p.transfer->StartGet(Url("/slow?ms=20000").c_str()), 0);
  p.Await();
  EXPECT_EQ(p.failed, 1);
  EXPECT_EQ(p.transfer->GetEndReason(), kNetfetchEndFailed);
  EXPECT_EQ(p.transfer->Wait(0), kNetfetchWaitTransferFailed);
  EXPECT_FALSE(p.transfer->GetFailureText().empty());
}

TEST_F(NetfetchTest, StopEndsADrippingAnswer) {
  Probe p;
  ASSERT_NE(p.transfer->StartGet(Url("/drip?ms=20").c_str()), 0);
  EXPECT_EQ(p.transfer->Wait(60), kNetfetchWaitTimeout);
  EXPECT_NE(p.transfer->Stop(), 0);
  EXPECT_EQ(p.transfer->Wait(0xFFFFFFFFu), kNetfetchWaitStopped);
  EXPECT_EQ(p.failed, 1);
  EXPECT_EQ(p.transfer->GetEndReason(), kNetfetchEndStopped);
  p.Await();
  EXPECT_EQ(p.completions, 1);
}

TEST_F(NetfetchTest, NoCompletionAfterTheObjectIsDeleted) {
  // Deleted while running: the worker lets go before the delete returns, and nothing is delivered.
  auto running = std::make_unique<Probe>();
  ASSERT_NE(running->transfer->StartGet(Url("/drip?ms=20").c_str()), 0);
  // Ended (completion queued) and then deleted before the loop ran.
  auto ended = std::make_unique<Probe>();
  ASSERT_NE(ended->transfer->StartGet(Url("/plain").c_str()), 0);
  ASSERT_EQ(ended->transfer->Wait(0xFFFFFFFFu), kNetfetchWaitEnded);

  int completions = 0;
  auto count = [&](std::unique_ptr<Probe>& p) {
    delete p->transfer;
    p->transfer = nullptr;
    completions += p->completions;
  };
  count(running);
  count(ended);
  Drain();
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(running->completions + ended->completions, 0);
}

TEST_F(NetfetchTest, CompletionMayDeleteTheTransfer) {
  struct SelfDeleting {
    IHttpAsyncTransfer* t = CreateHttpAsyncTransfer(1);
    bool done = false;
    static unsigned End(void*, int, int) { return 0; }
    static void Done(void* user, int, int) {
      auto* self = static_cast<SelfDeleting*>(user);
      delete self->t;
      self->t = nullptr;
      self->done = true;
    }
  } s;
  s.t->SetCallbacks(&SelfDeleting::Done, &s, 1, &SelfDeleting::End);
  ASSERT_NE(s.t->StartGet(Url("/plain").c_str()), 0);
  PumpUntil([&] { return s.done; });
  EXPECT_EQ(s.t, nullptr);
}

// Deleted on another thread while its completion runs on the starting thread: the delete returns
// only after the completion has, never in the middle of it.
TEST_F(NetfetchTest, DeleteOnAnotherThreadWaitsForARunningCompletion) {
  struct Slow {
    IHttpAsyncTransfer* t = CreateHttpAsyncTransfer(1);
    std::atomic<bool> started{false}, finished{false};
    static unsigned End(void*, int, int) { return 0; }
    static void Done(void* user, int, int) {
      auto* self = static_cast<Slow*>(user);
      self->started = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      self->finished = true;
    }
  } s;
  s.t->SetCallbacks(&Slow::Done, &s, 1, &Slow::End);
  ASSERT_NE(s.t->StartGet(Url("/plain").c_str()), 0);
  std::atomic<bool> finishedAtDelete{false};
  std::thread deleter([&] {
    while (!s.started) std::this_thread::yield();
    delete s.t;
    finishedAtDelete = s.finished.load();
  });
  PumpUntil([&] { return s.finished.load(); });
  deleter.join();
  EXPECT_TRUE(finishedAtDelete);
}

TEST_F(NetfetchTest, ManyTransfersCompleteOnceEach) {
  constexpr int kCount = 24;
  std::vector<std::unique_ptr<Probe>> probes;
  for (int i = 0; i < kCount; ++i) {
    probes.push_back(std::make_unique<Probe>(i + 1));
    ASSERT_NE(probes.back()->transfer->StartGet(Url("/json?i=" + std::to_string(i)).c_str()), 0);
  }
  PumpUntil([&] {
    for (auto& p : probes) {
      if (p->completions == 0) return false;
    }
    return true;
  });
  Drain();
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(probes[i]->completions, 1);
    EXPECT_EQ(probes[i]->completionId, i + 1);
    EXPECT_NE(probes[i]->bodyAtEnd.find("\"i\":" + std::to_string(i) + "}"), std::string::npos);
  }
}

TEST_F(NetfetchTest, CookiesAreSentAndCollected) {
  Probe p;
  p.transfer->SetCollectCookies(true);
  ASSERT_NE(p.transfer->StartGet(Url("/cookie").c_str()), 0);
  p.Await();
  std::string cookies(p.transfer->GetCookieLength(), '\0');
  p.transfer->CopyCookies(cookies.data(), static_cast<unsigned>(cookies.size()));
  EXPECT_EQ(cookies, "session=abc123; theme=dark");

  Probe q;
  const std::string sent = "session=abc123";
  q.transfer->SetCookies(sent.data(), static_cast<unsigned>(sent.size()));
  ASSERT_NE(q.transfer->StartGet(Url("/echo").c_str()), 0);
  q.Await();
  EXPECT_EQ(peer->Recorded("/echo").back().Header("cookie"), sent);
  EXPECT_EQ(q.transfer->GetCookieLength(), 0u);  // not collected unless asked
}

TEST_F(NetfetchTest, BodyLargerThanTheLimitFails) {
  netfetch::Settings s;
  s.maxBodyBytes = 4096;
  netfetch::SetSettings(s);
  Probe big;
  ASSERT_NE(big.transfer->StartGet(Url("/bytes?n=100000").c_str()), 0);
  big.Await();
  EXPECT_EQ(big.failed, 1);
  Probe small;
  ASSERT_NE(small.transfer->StartGet(Url("/bytes?n=4096").c_str()), 0);
  small.Await();
  EXPECT_EQ(small.failed, 0);
  EXPECT_EQ(small.bodyAtEnd, peers::HttpPeer::PatternBytes(4096));
}

TEST_F(NetfetchTest, TlsVerifiesTheServerAgainstTheConfiguredCa) {
  {
    Probe p;  // the test CA is not trusted by default
    ASSERT_NE(p.transfer->StartGet(Wide(peer->TlsUrl("/plain")).c_str()), 0);
    p.Await();
    EXPECT_EQ(p.failed, 1);
  }
  {
    peers::TestCa other;  // a different CA does not vouch for the server either
    const std::string otherFile = caFile + ".other";
    ASSERT_TRUE(other.WriteCaPem(otherFile));
    netfetch::Settings s;
    s.caFile = otherFile;
    netfetch::SetSettings(s);
    Probe p;
    ASSERT_NE(p.transfer->StartGet(Wide(peer->TlsUrl("/plain")).c_str()), 0);
    p.Await();
    EXPECT_EQ(p.failed, 1);
    std::remove(otherFile.c_str());
  }
  netfetch::Settings s;
  s.caFile = caFile;
  netfetch::SetSettings(s);
  Probe p;
  ASSERT_NE(p.transfer->StartGet(Wide(peer->TlsUrl("/plain")).c_str()), 0);
  p.Await();
  EXPECT_EQ(p.failed, 0) << p.transfer->GetFailureText();
  EXPECT_EQ(p.bodyAtEnd, "hello, loopback");
}

TRANS_PROXY_INFO Proxy(int type, int port, const wchar_t* user, const wchar_t* password) {
  TRANS_PROXY_INFO p;
  p.nProxyType = type;
  p.nPort = port;
  std::wcscpy(p.szHost, L"127.0.0.1");
  std::wcscpy(p.szUser, user);
  std::wcscpy(p.szPassword, password);
  return p;
}

TEST_F(NetfetchTest, ProxiesCarryTheTransferWithCredentials) {
  struct Case {
    int type;
    const char* kind;
    const wchar_t* password;
    bool ok;
  };
  const Case cases[] = {
      {1, "http", L"s3cret", true},   {2, "socks4", L"", true},      {3, "socks5", L"s3cret", true},
      {1, "http", L"wrong", false},   {3, "socks5", L"wrong", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.kind) + (k.ok ? "" : " refused"));
    peers::ProxyPeer proxy;
    ASSERT_TRUE(proxy.Start("quote", k.type == 2 ? "" : "s3cret"));
    Probe p;
    const TRANS_PROXY_INFO info = Proxy(k.type, proxy.Port(), L"quote", k.password);
    p.transfer->SetProxy(&info);
    ASSERT_NE(p.transfer->StartGet(Url("/plain").c_str()), 0);
    p.Await();
    EXPECT_EQ(p.failed, k.ok ? 0 : 1);
    if (k.ok) {
      EXPECT_EQ(p.bodyAtEnd, "hello, loopback");
    }
    // The proxy notes its visit after it answered, so a fast client may be done first.
    auto visits = proxy.Visits();
    for (int i = 0; i < 6000 && visits.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      visits = proxy.Visits();
    }
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].kind, k.kind);
    EXPECT_EQ(visits[0].accepted, k.ok);
    if (k.ok) {
      EXPECT_EQ(visits[0].user, "quote");
      EXPECT_EQ(visits[0].target, "127.0.0.1:" + std::to_string(peer->Port()));
    }
  }
}

TEST_F(NetfetchTest, ConnectionRefusedFails) {
  peers::HttpPeer closed;
  ASSERT_TRUE(closed.Start());
  const std::string url = closed.Url("/plain");
  closed.Stop();
  Probe p;
  ASSERT_NE(p.transfer->StartGet(Wide(url).c_str()), 0);
  p.Await();
  EXPECT_EQ(p.failed, 1);
  EXPECT_EQ(p.transfer->GetStatus(), 0);
}

}  // namespace
