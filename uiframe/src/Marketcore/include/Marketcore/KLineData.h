// The process-wide cache of history K-lines per instrument and period, mirrored in one file per key under
// the user configuration root, so a chart opened after a restart starts from the bars already fetched.
//
// Thread affinity: the UI thread (the quote center and the history request run there); no locks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/QuoteKLine.h"

// What the cache asks of later subsystems. An empty function means the owner is not there yet: the cache
// logs that once and takes the failure answer (no continuation, no market precision, no periods or
// related codes to delete).
struct KLineCacheNeighbours {
  // The trade side of the continuation check: continuation supported by the trade servers and the code
  // is no main or sub-main continuous code (the period and market parts are checked here).
  std::function<bool(const MarketCode&)> historyContinuation;
  // The price precision of the market unit of a code; false when no unit is known.
  std::function<bool(const MarketCode&, uint8_t& precision)> marketUnitPrecision;
  // Every period of a market (low 8 bits), the minute-line period included.
  std::function<std::vector<int>(uint8_t market)> allPeriodsWithMinuteLine;
  // The contracts listed for the continuation of a code, the code itself excluded.
  std::function<std::vector<MarketCode>(const MarketCode&)> relatedContinuationCodes;
};
KLineCacheNeighbours& GetKLineCacheNeighbours();

class CKLineData {
 public:
  static CKLineData* GetInstance();
  static void ReleaseInstance();

  // The stored bars, loaded from the key's file on its first request; the reference stays valid until
  // the key is removed from memory.
  std::vector<tagQuoteKLine>& ReadKLineData(const CodePeriod& period);
  bool ReadKLineData(const CodePeriod& period, std::vector<tagQuoteKLine>& out);
  // Merges `bars` (stamp order) into the key, keeps the newest 6,000 for every period but the day, and
  // rewrites the file. `bars` may be emptied by the merge. Nothing happens for an empty vector.
  void SaveKLineData(const CodePeriod& period, std::vector<tagQuoteKLine>& bars, uint8_t precision,
                     uint32_t prevClose, uint32_t prevSettlement, uint32_t extra);

  int32_t GetStartDate(const CodePeriod& period);
  int32_t GetEndDate(const CodePeriod& period);
  uint8_t GetKLinePrecision(const CodePeriod& period);
  uint32_t GetKLinePrevClose(const CodePeriod& period);
  uint32_t GetKLinePrevSettlement(const CodePeriod& period);

  void DeleteKLineData(const MarketCode& code);
  void DeleteKLinePeriodDataInMenory(const CodePeriod& period);
  void DeleteKLineDataInFile(const MarketCode& code);
  void DeleteKLineDataInMemory(const MarketCode& code);

  // One file into `header` and `bars`: false for a missing, short, unmappable, wrongly tagged or wrongly
  // sized file (the header keeps what a tagged file held; the bars are untouched).
  bool DoLoadKLineData(const std::wstring& path, KLineFileHeader& header, std::vector<tagQuoteKLine>& bars);
  // Writes the key's file through a temporary file and a rename, so a failed write keeps the old file.
  void DoSaveKLineData(const CodePeriod& period, KLineFileHeader& header, std::vector<tagQuoteKLine>& bars);
  // Merges `incoming` into `stored`; an incoming bar wins a tie. A span that does not overlap replaces
  // `stored` entirely.
  void DoMergeKLineData(const CodePeriod& period, std::vector<tagQuoteKLine>& stored,
                        std::vector<tagQuoteKLine>& incoming);
  // Rule 0: by the continuation check; 1: the continuation file; 2: the plain file.
  std::wstring GetCodePeriodFileName(const CodePeriod& period, int rule);

  // True for day-and-longer K-lines of a single futures contract while continuation is on.
  static bool IsHistoryContinuePeriod(const CodePeriod& period);

  // Forgets every key (tests).
  static void ClearAllForTest();

 private:
  CKLineData() = default;
  ~CKLineData() = default;
};
