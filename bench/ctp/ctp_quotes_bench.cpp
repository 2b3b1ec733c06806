// 10,000 depth records a second from a loopback front through the market-data API's thread into the CTP
// quote store, each followed by a notice posted to the UI thread, which takes the time it arrived; next
// to the same records copied into a plain vector under one mutex (the baseline). Reported: the pushes per
// second achieved and the 50th and 99th percentile of send-to-notice latency.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "Marketcore/CtpTradeInterface.h"
#include "ctpapi/CtpApi.h"
#include "ctpapi/CtpWire.h"
#include "win/message.h"
#include "win/thread.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPushes = 10000;
constexpr UINT kNotice = WM_APP + 77;

std::vector<Clock::time_point> g_sent(kPushes);

// Sends kPushes depth records, one every 100 microseconds, to the first client.
class PushFront {
 public:
  PushFront() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 1);
    socklen_t len = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~PushFront() {
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }
  uint16_t Port() const { return port_; }
  void Run() {
    thread_ = std::thread([this] {
      const int c = accept(listener_, nullptr, nullptr);
      const int one = 1;
      setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      CThostFtdcDepthMarketDataField d{};
      CtpSetText(d.InstrumentID, "rb2605");
      d.LastPrice = 3500;
      auto next = Clock::now();
      for (int i = 0; i < kPushes; ++i) {
        d.Volume = i;
        const std::vector<uint8_t> f = ctpwire::Encode(ctpwire::Kind::MdRtnDepthMarketData, 0, true, nullptr, &d);
        std::this_thread::sleep_until(next);
        g_sent[static_cast<size_t>(i)] = Clock::now();
        send(c, f.data(), f.size(), MSG_NOSIGNAL);
        next += std::chrono::microseconds(100);
      }
      // Wait for the client to go before closing.
      char b;
      recv(c, &b, 1, 0);
      close(c);
    });
  }

 private:
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
};

struct Spi : CThostFtdcMdSpi {
  DWORD ui = 0;
  bool store = true;
  std::mutex m;
  std::vector<CThostFtdcDepthMarketDataField> plain;
  void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* d) override {
    if (store) {
      CtpTradeInterface::GetInstance()->SetQuoteData(*d);
    } else {
      std::lock_guard g(m);
      plain.push_back(*d);
    }
    PostThreadMessage(ui, kNotice, static_cast<WPARAM>(d->Volume), 0);
  }
};

void Run(benchmark::State& state, bool store) {
  for (auto _ : state) {
    PushFront front;
    Spi spi;
    spi.ui = GetCurrentThreadId();
    spi.store = store;
    spi.plain.reserve(kPushes);
    CThostFtdcMdApi* api = CThostFtdcMdApi::CreateFtdcMdApi("", false, false);
    api->RegisterSpi(&spi);
    std::string address = "tcp://127.0.0.1:" + std::to_string(front.Port());
    api->RegisterFront(address.data());
    const auto start = Clock::now();
    front.Run();
    api->Init();
    std::vector<double> latency;
    latency.reserve(kPushes);
    MSG msg;
    while (latency.size() < kPushes && GetMessage(&msg, nullptr, 0, 0) > 0) {
      if (msg.message != kNotice) continue;
      latency.push_back(std::chrono::duration<double, std::milli>(Clock::now() - g_sent[msg.wParam]).count());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    api->Release();
    std::sort(latency.begin(), latency.end());
    state.counters["pushes_per_s"] = kPushes / seconds;
    state.counters["p50_ms"] = latency[latency.size() / 2];
    state.counters["p99_ms"] = latency[latency.size() * 99 / 100];
  }
  CtpTradeInterface::ReleaseInstance();
}

void BM_DepthIntoTheCtpStore(benchmark::State& state) { Run(state, true); }
void BM_DepthIntoAPlainVector(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_DepthIntoAPlainVector)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DepthIntoTheCtpStore)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
