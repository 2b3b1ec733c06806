// UI-thread time of one snapshot push (answer 8111) through the quote center's dispatch with 2,000 futures
// codes subscribed by 50 containers: decoding, storing and the 1341 notices. Baseline, same run: decoding
// the same records with the multi-field codec alone. At 20 pushes a second, the share of one core is
// 20 x the time per push.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestCodeRecord.h"
#include "MultiCompressIf.h"
#include "RawRecords.h"
#include "SubscriptionBodies.h"
#include "quote/SubscriptionSend.h"

namespace {

using namespace subtest;

constexpr int kCodes = 2000;
constexpr int kContainers = 50;
constexpr int kCodesPerContainer = 200;

std::string CodeName(int i) { return "c" + std::to_string(2400 + i); }
uint16_t MarketOf(int i) { return i % 2 ? 114 : 113; }

// Two pushes that take every code from its base to a changed record and back, so they can alternate for
// as long as the benchmark runs.
struct Pushes {
  Bytes full, forward, back;
  std::vector<std::tuple<uint16_t, std::string, Bytes>> fullRecords, forwardRecords, backRecords;
};

Pushes MakePushes(int codes) {
  Pushes p;
  for (int i = 0; i < codes; ++i) {
    const auto base = Snapshot(MarketOf(i), CodeName(i), 37000 + i);
    auto next = base;
    next.nLast += 3;
    next.nHigh += 3;
    next.llNum1 += 17;
    next.nTime += 1;
    p.fullRecords.emplace_back(MarketOf(i), CodeName(i), Pack(base));
    p.forwardRecords.emplace_back(MarketOf(i), CodeName(i), Pack(next, &base));
    p.backRecords.emplace_back(MarketOf(i), CodeName(i), Pack(base, &next));
  }
  p.full = Body8111(p.fullRecords);
  p.forward = Body8111(p.forwardRecords);
  p.back = Body8111(p.backRecords);
  return p;
}

long g_notices = 0;

void Subscribe() {
  QuoteCenter* center = QuoteCenter::GetInstance();
  center->SetZdxVersionFromConnect(QUOTE_SERVER_DERURIR, kZdxVersion);
  GetQuoteCenterNeighbours().mainViewWindow = [] { return QuoteCenter::GetInstance()->GetHWnd(); };
  GetQuoteCenterNeighbours().postExDataMessage = [](HWND, long, int, unsigned, long) { return ++g_notices, 1; };
  GetQuoteSubscriptionNeighbours().klineQuoteReceived = [](const CodePeriod&, int, long) {};
  subscription::SetSendSpy([](const Bytes&, int, int, int) { return true; });
  CRequestCodeRecord::ReleaseInstance();
  CRequestCodeRecord* r = CRequestCodeRecord::GetInstance();
  for (int c = 0; c < kContainers; ++c) {
    std::vector<MarketCode> codes;
    for (int k = 0; k < kCodesPerContainer; ++k) {
      const int i = (c * 41 + k * 10) % kCodes;
      codes.emplace_back(MarketOf(i), CodeName(i));
    }
    r->RequestCodeRecord((c + 1) * 256, codes);
  }
}

QuoteRecvPacket Packet(const Bytes& body) {
  QuoteRecvPacket p{};
  p.serverType = QUOTE_SERVER_DERURIR;
  p.packetType = 8111;
  p.count = 1;
  p.body = reinterpret_cast<const char*>(body.data());
  p.bodyLength = static_cast<int32_t>(body.size());
  return p;
}

void BM_SnapshotPushThroughDispatch(benchmark::State& state) {
  const int codes = static_cast<int>(state.range(0));
  const Pushes pushes = MakePushes(codes);
  Subscribe();
  QuoteCenter* center = QuoteCenter::GetInstance();
  center->Dispatch(Packet(pushes.full));
  bool forward = true;
  g_notices = 0;
  for (auto _ : state) {
    center->Dispatch(Packet(forward ? pushes.forward : pushes.back));
    forward = !forward;
  }
  state.counters["records"] = codes;
  state.counters["notices/push"] = static_cast<double>(g_notices) / static_cast<double>(state.iterations());
  state.counters["core_share_at_20_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 20.0, benchmark::Counter::kIsRate |
                                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_SnapshotPushThroughDispatch)->Arg(kCodes)->Arg(200)->Unit(benchmark::kMicrosecond);

// Baseline: one decoder per code, the same alternating records, nothing stored or told.
void BM_SnapshotDecodeOnly(benchmark::State& state) {
  const int codes = static_cast<int>(state.range(0));
  const Pushes pushes = MakePushes(codes);
  std::vector<domestic_derurir::CMultiCompressIf*> decoders;
  domestic_derurir::CRawMultiQtS out;
  for (int i = 0; i < codes; ++i) {
    decoders.push_back(domestic_derurir::CMultiCompressIf::CreateInstance(kZdxVersion));
    const Bytes& d = std::get<2>(pushes.fullRecords[size_t(i)]);
    decoders.back()->UncompressCRawMultiQtS(reinterpret_cast<const char*>(d.data()), int(d.size()), &out);
  }
  bool forward = true;
  for (auto _ : state) {
    const auto& recs = forward ? pushes.forwardRecords : pushes.backRecords;
    for (int i = 0; i < codes; ++i) {
      const Bytes& d = std::get<2>(recs[size_t(i)]);
      std::memset(static_cast<void*>(&out), 0, sizeof out);
      benchmark::DoNotOptimize(
          decoders[size_t(i)]->UncompressCRawMultiQtS(reinterpret_cast<const char*>(d.data()), int(d.size()), &out));
    }
    forward = !forward;
  }
  for (auto* d : decoders) domestic_derurir::CMultiCompressIf::FreeInstance(d);
  state.counters["records"] = codes;
}
BENCHMARK(BM_SnapshotDecodeOnly)->Arg(kCodes)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
