// Any bytes as a replay answer body (first byte 0), as a decompressed record stream (1), or as a body
// whose day is then stored and played to its end (2): refused or decoded, never read out of bounds, and
// playback always ends.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Marketcore/MarketReplayFile.h"
#include "Marketcore/MarketReplayMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0] % 3;
  ++data;
  --size;
  ReplayFileHeader header;
  std::vector<BaseQt> records;
  if (mode == 1) {
    MarketReplayFile::ReadRecordStream(data, size, records);
    if (records.size() > size / 10) std::abort();  // every record takes at least ten bytes
    return 0;
  }
  const MarketReplayFile::Result result = MarketReplayFile::ReadFileContent(data, size, header, records);
  if (result != MarketReplayFile::Result::kOk && result != MarketReplayFile::Result::kTruncated &&
      result != MarketReplayFile::Result::kBadBookChange && !records.empty())
    std::abort();
  // A complete day plays without the quote center's clock.
  if (mode == 2 && header.completeDay) {
    MarketReplayMgr* player = MarketReplayMgr::GetInstance();
    const MarketCode code(220, "IF2303");
    player->SetCodeAndDateReplayQuoteData(code, 20230301, header, records);
    player->ResetQuoteData(code.market, code.code, 20230301, 3);
    player->SkipToIndex(3);
    player->m_nSpeed = 600;
    for (int tick = 0; tick < 50 && player->UpdateReplayData() == 1; ++tick) {
    }
    player->GetCodeAndDate2ReplayDeal(code, 20230301, 2);
    MarketReplayMgr::ReleaseInstance();
  }
  return 0;
}
