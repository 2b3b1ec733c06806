// Quote transport throughput and latency on loopback: compressed packets pushed by the test server
// through a channel engine to the owner window, next to a plain blocking recv loop over the same bytes;
// and the request-to-answer round trip.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <thread>

#include "QuoteServer.h"
#include "tickwire/QuoteTransOper.h"
#include "win/message.h"
#include "win/window.h"

namespace {

class Counter : public CMessageTarget {
 public:
  explicit Counter(IQuoteTransOper* t) : trans_(t) { pf::CreateTargetWindow(this); }
  ~Counter() override { DestroyWindow(m_hWnd); }
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg != WM_QUOTE_TRANS_DATA && msg != WM_QUOTE_TRANS_CONNECTED && msg != WM_QUOTE_TRANS_ERROR)
      return DefWindowProc(m_hWnd, msg, w, l);
    CUnknown* obj = nullptr;
    trans_->GetAnswer(&obj, static_cast<int>(l));
    if (obj) obj->Release();
    if (msg == WM_QUOTE_TRANS_DATA) ++data;
    if (msg == WM_QUOTE_TRANS_CONNECTED) ++connected;
    if (msg == WM_QUOTE_TRANS_ERROR) ++errors;
    return 0;
  }
  size_t data = 0, connected = 0, errors = 0;

 private:
  IQuoteTransOper* trans_;
};

// CPU time of the whole process (every thread: server, reactor, engine, owner) in nanoseconds: on a
// loaded machine the work per packet is steadier than the rate.
double ProcessCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

template <class Pred>
void Pump(Pred pred) {
  MSG msg;
  while (!pred() && GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
}

template <class T>
void Put(std::string& s, T v) {
  char b[sizeof v];
  std::memcpy(b, &v, sizeof v);
  s.append(b, sizeof v);
}

// Quote-like bytes: a run of binary snapshot records (code, market, time, prices walking by a few
// ticks, cumulative volume and turnover, five bid and ask levels), cut to `size`.
std::string Body(size_t size) {
  static const char* const kCodes[] = {"IF2506", "IC2506", "IH2506", "IM2506", "rb2510", "hc2510", "i2509",
                                       "cu2507", "al2507", "zn2507", "au2508", "ag2508", "sc2507", "m2509",
                                       "y2509",  "p2509",  "c2509",  "SR509",  "CF509",  "TA509"};
  uint32_t x = 12345;
  auto rnd = [&] {
    x = x * 1103515245u + 12345u;
    return static_cast<int32_t>((x >> 16) & 0x7FFF);
  };
  std::string s;
  int32_t price = 38000;
  int64_t volume = 100000;
  uint32_t time = 93000000;
  for (size_t i = 0; s.size() < size; ++i) {
    char code[8] = {};
    std::strncpy(code, kCodes[i % 20], sizeof code - 1);
    s.append(code, sizeof code);
    Put<uint16_t>(s, static_cast<uint16_t>(i % 4));
    time += static_cast<uint32_t>(rnd() % 500);
    Put(s, time);
    price += rnd() % 11 - 5;
    Put(s, price);
    Put(s, price - rnd() % 20);
    Put(s, price + rnd() % 30);
    Put(s, price - rnd() % 30);
    volume += rnd() % 50;
    Put(s, volume);
    Put(s, static_cast<double>(volume) * price * 0.2);
    for (int level = 0; level < 5; ++level) {
      Put(s, price - level * 2);
      Put(s, rnd() % 200);
      Put(s, price + (level + 1) * 2);
      Put(s, rnd() % 200);
    }
  }
  s.resize(size);
  return s;
}

size_t BatchOf(size_t size) { return size <= 512 ? 20000 : 2000; }

std::string Batch(size_t size) {
  const std::string one = qpeer::Packet(100, Body(size), {0, 1, true, 1});
  std::string all;
  for (size_t i = 0; i < BatchOf(size); ++i) all += one;
  return all;
}

void BM_TickwirePush(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const size_t n = BatchOf(size);
  const std::string batch = Batch(size);
  qpeer::QuoteServer server(qpeer::Framing::Header17);
  IQuoteTransOper* trans = IQuoteTransOper::CreateQuoteTransOper();
  {
    Counter owner(trans);
    trans->RegisterWindow(owner.m_hWnd);
    trans->Connect(L"127.0.0.1", server.Port(), nullptr, 5);
    Pump([&] { return owner.connected + owner.errors > 0; });
    server.WaitConnections(1);
    auto session = server.LastSession();
    const double cpu0 = ProcessCpuNs();
    for (auto _ : state) {
      const size_t target = owner.data + n;
      std::thread pusher([&] { session->Send(batch); });
      Pump([&] { return owner.data >= target || owner.errors > 0; });
      pusher.join();
    }
    state.counters["cpu_ns/packet"] = (ProcessCpuNs() - cpu0) / static_cast<double>(n * state.iterations());
    state.counters["packets/s"] = benchmark::Counter(static_cast<double>(n * state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(n * size * state.iterations()));
    trans->RegisterWindow(nullptr);
  }
  IQuoteTransOper::DestroyQuoteTransOper(trans);
}

void BM_PlainRecvLoop(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const size_t n = BatchOf(size);
  const std::string batch = Batch(size);
  qpeer::QuoteServer server(qpeer::Framing::Header17);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(server.Port());
  connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  server.WaitConnections(1);
  auto session = server.LastSession();
  std::string buf(65536, '\0');
  for (auto _ : state) {
    std::thread pusher([&] { session->Send(batch); });
    size_t got = 0;
    while (got < batch.size()) {
      const ssize_t r = recv(fd, buf.data(), buf.size(), 0);
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    pusher.join();
  }
  close(fd);
  state.counters["packets/s"] = benchmark::Counter(static_cast<double>(n * state.iterations()), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(n * size * state.iterations()));
}

// The ceiling for compressed packets: the same bodies inflated in a loop, with nothing around it
// (0: Debian's zlib, 1: libdeflate).
void BM_InflateAlone(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const std::string z = qpeer::Compress(Body(size));
  std::vector<char> out(size);
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  for (auto _ : state) {
    if (state.range(1) == 0) {
      uLongf n = static_cast<uLongf>(out.size());
      uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(z.data()), z.size());
    } else {
      size_t n = 0;
      libdeflate_zlib_decompress(d, z.data(), z.size(), out.data(), out.size(), &n);
    }
    benchmark::DoNotOptimize(out.data());
  }
  libdeflate_free_decompressor(d);
  state.counters["packets/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(size * state.iterations()));
}

void BM_TickwireRoundTrip(benchmark::State& state) {
  qpeer::QuoteServer server(qpeer::Framing::Header17);
  IQuoteTransOper* trans = IQuoteTransOper::CreateQuoteTransOper();
  std::vector<double> us;
  {
    Counter owner(trans);
    trans->RegisterWindow(owner.m_hWnd);
    trans->Connect(L"127.0.0.1", server.Port(), nullptr, 4);
    Pump([&] { return owner.connected + owner.errors > 0; });
    const std::string req = qpeer::Request14(200, 0, 1, Body(40));
    for (auto _ : state) {
      const size_t target = owner.data + 1;
      const auto t0 = std::chrono::steady_clock::now();
      trans->Send(req.data(), static_cast<int>(req.size()), 200, 1, 4);
      Pump([&] { return owner.data >= target || owner.errors > 0; });
      us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    trans->RegisterWindow(nullptr);
  }
  IQuoteTransOper::DestroyQuoteTransOper(trans);
  if (!us.empty()) {
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  }
}

}  // namespace

BENCHMARK(BM_TickwirePush)->Arg(32)->Arg(512)->Arg(16384)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRecvLoop)->Arg(32)->Arg(512)->Arg(16384)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateAlone)->ArgsProduct({{512, 16384}, {0, 1}})->ArgNames({"size", "libdeflate"});
BENCHMARK(BM_TickwireRoundTrip)->Iterations(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);
