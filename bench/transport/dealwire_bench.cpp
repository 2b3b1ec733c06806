// Trade transport on loopback: 10,000 business packs of 1 KiB JSON round-tripped through an engine
// and the demo trade server (zlib and DES both ways), next to the same bytes echoed plain over one
// socket; and the key exchange with a 2048-bit server key, next to its RSA operations alone.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "TradePack.h"
#include "TradeServer.h"
#include "dealwire/StkTransOper.h"
#include "win/message.h"
#include "win/window.h"

namespace {

constexpr int kPacks = 10000;

class Counter : public CMessageTarget {
 public:
  explicit Counter(IStkTransOper* t) : trans_(t) { pf::CreateTargetWindow(this); }
  ~Counter() override { DestroyWindow(m_hWnd); }
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg != WM_TRADE_TRANS_DATA && msg != WM_TRADE_TRANS_CONNECTED && msg != WM_TRADE_TRANS_ERROR)
      return DefWindowProc(m_hWnd, msg, w, l);
    if (CUnknown* obj = trans_->GetMsgData(static_cast<int32_t>(l))) obj->Release();
    if (msg == WM_TRADE_TRANS_DATA) ++data;
    if (msg == WM_TRADE_TRANS_CONNECTED) ++connected;
    if (msg == WM_TRADE_TRANS_ERROR) ++errors;
    return 0;
  }
  size_t data = 0, connected = 0, errors = 0;

 private:
  IStkTransOper* trans_;
};

template <class Pred>
void Pump(Pred pred) {
  MSG msg;
  while (!pred() && GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
}

// A 1 KiB order-query answer's worth of JSON.
std::string Json1k(int i) {
  std::string s = R"({"MessageID":"30001","BrokerID":"9999","UserID":"800001","InvestorID":"800001","Orders":[)";
  for (int k = 0; s.size() < 1000; ++k)
    s += R"({"InstrumentID":"rb2510","OrderRef":")" + std::to_string(i * 100 + k) + R"(","LimitPrice":3)" +
         std::to_string(500 + k) + R"(,"VolumeTotalOriginal":)" + std::to_string(k % 9 + 1) + "},";
  s.back() = ']';
  s += "}";
  s.resize(1024, ' ');
  return s;
}

void BM_DealwireRoundTrip(benchmark::State& state) {
  tpeer::TradeServer server;
  std::unique_ptr<IStkTransOper> trans(CreateStkTransOper());
  Counter counter(trans.get());
  trans->SetNotifyWnd(counter.m_hWnd);
  trans->ConnectTradeServer("800001", counter.m_hWnd, L"127.0.0.1", server.Port(), nullptr, 1);
  Pump([&] { return counter.connected == 1 || counter.errors != 0; });
  std::vector<std::string> bodies;
  for (int i = 0; i < kPacks; ++i) bodies.push_back(Json1k(i));
  unsigned id = 0;
  for (auto _ : state) {
    const size_t target = counter.data + kPacks;
    for (const std::string& b : bodies)
      trans->RequestTradeServer(counter.m_hWnd, "800001", b.data(), static_cast<unsigned>(b.size()), 30001, 2, ++id);
    Pump([&] { return counter.data >= target || counter.errors != 0; });
    if (counter.errors != 0) state.SkipWithError("link failed");
  }
  state.SetBytesProcessed(state.iterations() * kPacks * 1024 * 2);
}
BENCHMARK(BM_DealwireRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same bodies with a 54-byte frame each, echoed back plain over one loopback socket.
void BM_PlainSocketRoundTrip(benchmark::State& state) {
  int lfd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(lfd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(lfd, 1);
  socklen_t len = sizeof a;
  getsockname(lfd, reinterpret_cast<sockaddr*>(&a), &len);
  std::thread echo([lfd] {
    const int fd = accept(lfd, nullptr, nullptr);
    char buf[65536];
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;)
      for (ssize_t done = 0; done < n;) done += send(fd, buf + done, static_cast<size_t>(n - done), 0);
    close(fd);
  });
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  std::string all;
  for (int i = 0; i < kPacks; ++i) all += dealwire::BuildPlainPack(dealwire::kPackHeartbeat, i) + Json1k(i);
  for (auto _ : state) {
    std::thread writer([&] {
      for (size_t done = 0; done < all.size();) done += static_cast<size_t>(send(fd, all.data() + done, all.size() - done, 0));
    });
    char buf[65536];
    for (size_t got = 0; got < all.size();) got += static_cast<size_t>(recv(fd, buf, sizeof buf, 0));
    writer.join();
  }
  shutdown(fd, SHUT_RDWR);
  close(fd);
  echo.join();
  close(lfd);
  state.SetBytesProcessed(state.iterations() * kPacks * 1024 * 2);
}
BENCHMARK(BM_PlainSocketRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Handshake2048(benchmark::State& state) {
  tpeer::TradeServerOptions options;
  options.rsaBits = 2048;
  tpeer::TradeServer server(options);
  std::unique_ptr<IStkTransOper> trans(CreateStkTransOper());
  Counter counter(trans.get());
  trans->SetNotifyWnd(counter.m_hWnd);
  int context = 0;
  for (auto _ : state) {
    const size_t target = counter.connected + 1;
    trans->ConnectTradeServer("800001", counter.m_hWnd, L"127.0.0.1", server.Port(), nullptr, ++context);
    Pump([&] { return counter.connected >= target || counter.errors != 0; });
    if (counter.errors != 0) state.SkipWithError("handshake failed");
  }
}
BENCHMARK(BM_Handshake2048)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the key exchange's RSA operations alone (the client's encryption, the server's decryption).
void BM_RsaOperations2048(benchmark::State& state) {
  tpeer::RsaKeyPair rsa(2048);
  const std::string pub = rsa.PublicBase64();
  for (auto _ : state) {
    dealwire::SessionKey key{};
    std::string cipher, plain;
    dealwire::MakeSessionKey(pub, &key, &cipher);
    rsa.Decrypt(cipher, &plain);
    benchmark::DoNotOptimize(plain);
  }
}
BENCHMARK(BM_RsaOperations2048)->Unit(benchmark::kMillisecond);

}  // namespace
