// Decoding one replay day of 30,000 snapshots (target 50 ms) against its floors in the same run: the
// plain decompression of the same body, and a copy of the decoded records' bytes. Playing the decoded day
// to its end (its minute bars) is measured beside them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Marketcore/MarketReplayFile.h"
#include "Marketcore/MarketReplayMgr.h"
#include "Marketcore/QuoteRequests.h"
#include "ReplayEncoder.h"

namespace {

constexpr int kSnapshots = 30000;

const std::string& Body() {
  static const std::string body = replaytest::EncodeBody(replaytest::SyntheticDay(kSnapshots));
  return body;
}
const uint8_t* BodyBytes() { return reinterpret_cast<const uint8_t*>(Body().data()); }

void BM_ReplayDecodeDay(benchmark::State& state) {
  for (auto _ : state) {
    ReplayFileHeader header;
    std::vector<BaseQt> records;
    if (MarketReplayFile::ReadFileContent(BodyBytes(), Body().size(), header, records) != MarketReplayFile::Result::kOk ||
        records.size() != kSnapshots)
      state.SkipWithError("decoding failed");
    benchmark::DoNotOptimize(records.data());
  }
  state.counters["body_bytes"] = static_cast<double>(Body().size());
}
BENCHMARK(BM_ReplayDecodeDay)->Unit(benchmark::kMillisecond);

// Baseline: only the decompression the decoding starts with.
void BM_ReplayInflateOnly(benchmark::State& state) {
  ReplayFileHeader header;
  MarketReplayFile::ReadHeader(BodyBytes(), Body().size(), header);
  for (auto _ : state) {
    std::vector<uint8_t> stream(header.unpackedSize);
    unsigned long produced = header.unpackedSize;
    if (doGeneralUncompress(stream.data(), &produced, BodyBytes() + ReplayFileHeader::kSize, header.packedSize) != 0)
      state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(stream.data());
  }
  state.counters["stream_bytes"] = header.unpackedSize;
}
BENCHMARK(BM_ReplayInflateOnly)->Unit(benchmark::kMillisecond);

// Baseline: copying the decoded day's records.
void BM_ReplayCopyRecords(benchmark::State& state) {
  ReplayFileHeader header;
  std::vector<BaseQt> records;
  MarketReplayFile::ReadFileContent(BodyBytes(), Body().size(), header, records);
  for (auto _ : state) {
    std::vector<BaseQt> copy(records.size());
    std::memcpy(copy.data(), records.data(), records.size() * sizeof(BaseQt));
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_ReplayCopyRecords)->Unit(benchmark::kMillisecond);

// The decoded day played to its end: every minute bar of the day built.
void BM_ReplayPlayDayToEnd(benchmark::State& state) {
  ReplayFileHeader header;
  std::vector<BaseQt> records;
  MarketReplayFile::ReadFileContent(BodyBytes(), Body().size(), header, records);
  MarketReplayMgr* player = MarketReplayMgr::GetInstance();
  const MarketCode code(113, "rb2405");
  player->SetCodeAndDateReplayQuoteData(code, 20240105, header, records);
  for (auto _ : state) {
    player->ResetQuoteData(113, "rb2405", 20240105, 0);
    player->ResetQuoteData(113, "rb2405", 20240105, 3);
    benchmark::DoNotOptimize(player->GetCodeAndDate2ReplayKLine(code, 20240105).data());
  }
  state.counters["bars"] = static_cast<double>(player->GetCodeAndDate2ReplayKLine(code, 20240105).size());
  MarketReplayMgr::ReleaseInstance();
}
BENCHMARK(BM_ReplayPlayDayToEnd)->Unit(benchmark::kMillisecond);

}  // namespace
