// One replay day of one contract as the replay service sends it: a 153-byte header followed by the
// compressed record stream, decoded into quote snapshots (`BaseQt`) that carry only the fields that
// changed and the order-book changes against the standing book.
//
// Thread affinity: none; the reader touches only what it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#define MARKETCORE_API __attribute__((visibility("default")))

struct ReplayFilePeriod {
  int32_t startDate = 0;  // yyyymmdd
  int32_t startTime = 0;  // hhmm
  int32_t endDate = 0;
  int32_t endTime = 0;
  bool operator==(const ReplayFilePeriod&) const = default;
};

struct ReplayFileHeader {
  static constexpr size_t kSize = 153;
  static constexpr int kMaxPeriods = 8;

  uint8_t lead[2] = {};          // not interpreted, carried
  uint64_t dataTime = 0;         // 48 bits, yyyymmddHHMMSS: how far the data reaches
  uint8_t completeDay = 0;       // nonzero: the whole trading day
  uint32_t unpackedSize = 0;     // of the record stream
  uint32_t packedSize = 0;       // must equal the body length - kSize
  uint8_t priceDecimals = 0;
  uint8_t spare = 0;             // not interpreted, carried
  ReplayFilePeriod periods[kMaxPeriods] = {};
  uint8_t tail[6] = {};          // not interpreted, carried

  // The periods in use: up to the first whose start date is below 20,000,000 (read as unsigned).
  std::vector<ReplayFilePeriod> UsedPeriods() const;
  bool operator==(const ReplayFileHeader&) const = default;
};

// One quote snapshot. Prices are scaled by 10^decimals of the file; the average and pre-settlement
// prices by one decimal more.
struct BaseQt {
  int32_t date = 0;            // yyyymmdd
  int32_t time = 0;            // HHMMSS
  uint8_t closingFlag = 0;     // tag 1
  uint32_t preClose = 0;       // tag 2
  uint32_t open = 0;           // tag 3
  uint32_t high = 0;           // tag 4, day high
  uint32_t low = 0;            // tag 5, day low
  uint32_t last = 0;           // tag 6, 0: no trade yet
  int64_t volume = 0;          // tag 7, cumulative of the day
  double amount = 0;           // tag 8, cumulative of the day
  int64_t quantity9 = 0;       // tag 9, carried
  int64_t quantity10 = 0;      // tag 10, carried
  int32_t count11 = 0;         // tag 11, carried
  uint8_t direction = 0;       // tag 12: 2 buy, 1 sell
  int32_t openInterestChange = 0;  // tag 13
  uint32_t average = 0;        // tag 14, one extra decimal
  int64_t openInterest = 0;    // tag 15
  uint32_t value16 = 0;        // tag 16, carried
  int64_t preOpenInterest = 0;  // tag 17
  uint32_t preSettlement = 0;  // tag 18, one extra decimal
  uint32_t limitUp = 0;        // tag 19
  uint32_t limitDown = 0;      // tag 20
  uint8_t openClose = 0;       // tag 21
  // Index 0-4 ask levels 5..1 (best ask at 4), 5-9 bid levels 1..5 (best bid at 5); 0 where no level.
  uint32_t bookPrice[10] = {};
  int64_t bookVolume[10] = {};

  uint64_t DateTime() const {
    return static_cast<uint64_t>(static_cast<int64_t>(date) * 1000000 + time);
  }
  bool operator==(const BaseQt&) const = default;
};

// Limits on what a downloaded file may make us allocate, and where the files come from.
struct ReplaySettings {
  // A header that announces a larger record stream is refused before anything is allocated.
  uint32_t maxUnpackedBytes = 64u << 20;
  // Downloads in flight or idle at once; a request beyond it is refused.
  size_t maxDownloaders = 8;
  // Used when the server table has no replay service entry; the date follows it directly.
  std::wstring defaultBaseAddress = L"https://replay.vzterminal.cn/free/book_detail/1/";
};
MARKETCORE_API ReplaySettings& GetReplaySettings();

class MARKETCORE_API MarketReplayFile {
 public:
  enum class Result {
    kOk,
    kNoData,            // no body
    kShortBody,         // under 153 bytes
    kBadSizes,          // compressed size does not match, or nothing to decompress into
    kTooLarge,          // over ReplaySettings::maxUnpackedBytes
    kUncompressFailed,
    kTruncated,         // a read ran past the stream; the records before it are kept
    kBadBookChange,     // a removal of a level that the side does not hold; records before it kept
  };

  // Decodes a whole answer body into `header` and appends the records to `records`.
  static Result ReadFileContent(const uint8_t* data, size_t length, ReplayFileHeader& header,
                                std::vector<BaseQt>& records);
  // The header alone; false under 153 bytes.
  static bool ReadHeader(const uint8_t* data, size_t length, ReplayFileHeader& header);
  // The decompressed record stream alone.
  static Result ReadRecordStream(const uint8_t* data, size_t length, std::vector<BaseQt>& records);
};
