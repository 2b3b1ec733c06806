// The quote record of one instrument (StockInfo) with its owned sub-records, the raw record kinds that
// the quote answers hand to the quote center, and the common tick-detail record.
//
// The raw kinds are byte images of fixed size (one-byte packed, sizes checked below): the answer parsers
// fill them field by field from the answer bytes, the decoders hand them out. StockInfo and its
// snapshot are in-memory records only and keep natural alignment.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Marketcore/MarketCode.h"

// ---- raw record kinds of the quote answers ----

#pragma pack(push, 1)

// Answer 737: a snapshot with the code inline.
struct QuoteRecord {
  uint8_t market;
  int32_t quoteTime;  // seconds since 1970
  char code[16];      // zero-terminated when shorter
  float preClose, open, high, low, last;
  struct Level {
    float price;
    int32_t volume;
  } bid[5], ask[5];
  int64_t volume;
  double amount;
  float amplitude;
  float turnover;
  float volumeRatio;
  int32_t currentVolume;
  int64_t outerVolume;
  int64_t innerVolume;
  uint8_t reserved[41];
};
static_assert(sizeof(QuoteRecord) == 210);
static_assert(offsetof(QuoteRecord, code) == 5);

// One book level of the index-futures and option snapshots.
struct QuoteBookLevel {
  float askPrice;
  int32_t askVolume;
  float bidPrice;
  int32_t bidVolume;
};

// Answer 812: a stock-index futures snapshot; the first field is the numeric code id.
struct QuoteRecord_VZ {
  int32_t codeId;
  float last, preClose, open, high, low, volumeRatio, preSettlement, settlement;
  int32_t currentVolume;
  int32_t openInterestChange;
  int64_t volume;
  double amount;
  int32_t openInterest;
  int32_t prevOpenInterest;
  int64_t innerVolume;
  int64_t outerVolume;
  QuoteBookLevel levels[5];
  uint8_t reserved[14];
};
static_assert(sizeof(QuoteRecord_VZ) == 178);

// Answer 725: an option snapshot; the first field is the numeric code id.
struct _QUOTEREC_OPTION {
  int32_t codeId;
  int32_t quoteTime;  // seconds since 1970
  int32_t decimals;
  float last, preClose, open, high, low, volumeRatio, preSettlement, settlement;
  int32_t currentVolume;
  int64_t volume;
  double amount;
  int64_t innerVolume;
  int64_t outerVolume;
  QuoteBookLevel levels[5];
  uint8_t reserved[66];
};
static_assert(sizeof(_QUOTEREC_OPTION) == 226);

// Answer 791: a field-masked snapshot copied into its fixed places. Prices are unsigned integers scaled by
// 10^exponent; "packed" fields are 32-bit numbers with a 3-bit exponent e over a signed 29-bit mantissa m
// (m * 16^e).
struct QUOTERECBIT {
  uint8_t market;          // 0
  int32_t quoteTime;       // 1, seconds since 1970
  char code[16];           // 5
  int8_t decimals;         // 21
  uint32_t volumeRatio;    // 22, scaled price
  int8_t exponent;         // 26
  uint32_t preClose;       // 27
  uint32_t open;           // 31
  uint32_t high;           // 35
  uint32_t low;            // 39
  uint32_t last;           // 43
  uint32_t reserved47;     // 47
  struct Level {           // 51, twenty blocks of 26 bytes; the first five are the five levels
    uint32_t bidPrice;
    uint32_t bidVolume;    // packed
    uint32_t askPrice;
    uint32_t askVolume;    // packed
    uint8_t orders[10];
  } book[20];
  uint32_t amount;         // 571, packed
  uint32_t currentVolume;  // 575, packed
  uint32_t reserved579[3];
  uint8_t bitFlag;         // 591
  int32_t fundShares;      // 592
  int32_t fundFigure1;     // 596
  int32_t fundFigure2;     // 600
  uint32_t bitTotal;       // 604, packed
  uint8_t reserved608[44];
  int64_t volume;          // 652
  int64_t outerVolume;     // 660
  int64_t innerVolume;     // 668
  uint8_t reserved676[111];
};
static_assert(sizeof(QUOTERECBIT) == 787);
static_assert(offsetof(QUOTERECBIT, book) == 51 && offsetof(QUOTERECBIT, amount) == 571 &&
              offsetof(QUOTERECBIT, bitFlag) == 591 && offsetof(QUOTERECBIT, volume) == 652);

// Overseas multi-field records of the older decode-only decoder (server type 5): the domestic fields with
// a full five-level book, without counters, fund figures and extension block. Book rows: ask 5 down to
// ask 1, then bid 1 up to bid 5.
#define VZ_RAW_WP_FIELDS                                      \
  int32_t tradeDate;                                          \
  int32_t date;                                               \
  int32_t time;                                               \
  char text[32];                                              \
  char code[16];                                              \
  uint8_t market;                                             \
  uint16_t info1;                                             \
  uint8_t info2;                                              \
  uint32_t preClose, open, high, low, last;                   \
  int64_t volume;                                             \
  uint64_t amount;                                            \
  uint32_t bookPrice[10];                                     \
  int64_t bookVolume[10];                                     \
  int64_t outerVolume;                                        \
  int32_t currentVolume;                                      \
  uint32_t average;                                           \
  int32_t openInterest;                                       \
  uint32_t settlement;                                        \
  int32_t prevOpenInterest;                                   \
  uint32_t preSettlement;                                     \
  uint32_t limitUp, limitDown;                                \
  uint16_t tradingFlags;

struct CRawMultiQt {
  VZ_RAW_WP_FIELDS
  uint8_t reserved[50];
};
static_assert(sizeof(CRawMultiQt) == 312);

struct CRawMultiQtS {
  VZ_RAW_WP_FIELDS
  uint8_t reserved[314];
};
static_assert(sizeof(CRawMultiQtS) == 576);
#undef VZ_RAW_WP_FIELDS

// The common tick-detail record (33 bytes).
struct QuoteDealDetail {
  int32_t date;   // yyyymmdd; 0 for domestic details
  int32_t time;   // hhmmss
  int32_t price;  // raw integer price
  int64_t volume;
  int32_t valueA;  // open interest for futures ticks
  int32_t valueB;
  int16_t flag;
  int16_t spare;
  uint8_t last;  // 0 for overseas details
};
static_assert(sizeof(QuoteDealDetail) == 33);

// A domestic tick as its answer carries it (14 bytes).
struct DetailRecord {
  int8_t hour, minute, second;
  int8_t flag;
  int32_t price;
  int32_t volume;
  int16_t valueA;
};
static_assert(sizeof(DetailRecord) == 14);

// An overseas tick: the first 32 bytes of the common record.
struct QuoteDealDetailWp {
  uint8_t bytes[33];
};
static_assert(sizeof(QuoteDealDetailWp) == 33);

#pragma pack(pop)

void ConvertNpDetail2QuoteDealDetail(const DetailRecord& in, QuoteDealDetail& out);
void ConvertWpDetail2QuoteDealDetail(const QuoteDealDetailWp& in, QuoteDealDetail& out);

// ---- the quote record ----

// Values of the field-list answers (8545, 8546) that have no other place in the quote record; each is
// named by its field id. Prices are in display units.
struct QuoteFieldValues {
  double field51 = 0, field52 = 0, field53 = 0, field54 = 0, field55 = 0;
  double field63 = 0, field65 = 0, field67 = 0, field68 = 0, field69 = 0;
  double field70 = 0, field71 = 0;
  int64_t field56 = 0;  // also field 60
  int64_t field59 = 0;
  int32_t field62 = 0;
  double field150 = 0;
  int64_t field178 = 0;
  uint64_t field179 = 0, field180 = 0, field181 = 0;  // the 8 bytes as sent
};

// The extended quote record the field-list answers fill (owned by the StockInfo); 8-byte values are kept
// as sent (a double or a 64-bit integer).
struct ExtendedQuoteRecord {
  uint8_t field151[40] = {};
  uint64_t field152 = 0, field153 = 0, field154 = 0, field156 = 0, field157 = 0, field158 = 0;
  uint64_t field159 = 0, field160 = 0, field161 = 0, field162 = 0, field168 = 0;
  uint64_t field182 = 0, field183 = 0, field184 = 0, field185 = 0, field186 = 0, field187 = 0;
  uint64_t field195 = 0, field196 = 0, field197 = 0, field198 = 0;
  int32_t field155 = 0, field163 = 0, field164 = 0, field166 = 0, field169 = 0;
  char field165[16] = {};  // also field 170
  char field174[16] = {};
  char field167[32] = {};  // also field 171
  uint8_t field172 = 0, field173 = 0, field190 = 0;
  int16_t field192 = 0, field193 = 0, field194 = 0;
};

// What every reader uses: prices in display units.
struct StockSnapshot {
  int32_t market = 0;
  char code[32] = {};
  uint8_t block96[96] = {};  // set and read by other parts
  double preClose = 0, limitUp = 0, limitDown = 0, open = 0, high = 0, low = 0, last = 0;
  double askPrice[5] = {};
  int32_t askVolume[5] = {};
  double bidPrice[5] = {};
  int32_t bidVolume[5] = {};
  double average = 0;
  double change = 0;
  double changePercent = 0;
  double amplitude = 0;
  double turnover = 0;  // a fraction
  int64_t volume = 0;
  double amount = 0;
  int64_t outerVolume = 0;
  int64_t innerVolume = 0;
  int32_t spare1 = 0;
  int32_t decimals = 0;
  int32_t openInterest = 0;
  int32_t openInterestChange = 0;
  int32_t prevOpenInterest = 0;
  double preSettlement = 0;
  double settlement = 0;
  double volumeRatio = 0;
  int32_t currentVolume = 0;
  uint8_t spare2[8] = {};
  double change3Day = 0, change6Day = 0, turnover3Day = 0, turnover6Day = 0;
  int32_t spare3 = 0;
  double stockFigures[5] = {};
  int32_t futuresCounter1 = 0, futuresCounter2 = 0;
  double settledFunds = 0, fundFlow = 0, speculationDegree = 0;
  uint8_t bitRecordFlag = 0;
  uint8_t stockFlag = 0;
  int32_t fundShares = 0;
  int32_t fundFigure1 = 0, fundFigure2 = 0;
  int64_t bitRecordTotal = 0;
  uint8_t spare4[6] = {};
  uint16_t tradingFlags = 0;
  QuoteFieldValues fieldList;
};

// Derived figures of options and varieties, filled from the extension block of the domestic records.
struct StockAnalytics {
  int32_t marker = -1;
  uint16_t markerWord = 0xFFFF;
  uint32_t values32[6] = {};
  int64_t values64[3] = {};
  double scaledValue = 0;  // divided by the price scale
  int64_t rest[6] = {};
  uint16_t lastWord = 0;
};

// The stock kinds' extension (568 bytes): the tail block of the stock list record, the option type, and
// room that other parts write.
struct StockExtension {
  uint8_t tail[104] = {};
  int32_t optionType = 0;  // C 1, V 2, P 3, B 4, E 5, S 6, T 7, U 9, other 0
  uint8_t more[444] = {};
  double value734A = 0;  // the two values of answer 734
  double value734B = 0;
};
static_assert(sizeof(StockExtension) == 568);

// The raw multi-field quote of futures kinds in its received integer form.
struct MultiFieldImage {
  int32_t tradeDate = 0, date = 0, time = 0;
  char code[16] = {};
  uint8_t market = 0;
  uint16_t info1 = 0;
  uint8_t info2 = 0;
  uint32_t preClose = 0, open = 0, high = 0, low = 0, last = 0;
  int64_t volume = 0;
  uint64_t amount = 0;
  uint32_t bookPrice[10] = {};
  int64_t bookVolume[10] = {};
  int64_t outerVolume = 0;
  int32_t currentVolume = 0;
  uint32_t average = 0;
  int32_t openInterest = 0;
  uint32_t settlement = 0;
  int32_t prevOpenInterest = 0;
  uint32_t preSettlement = 0;
  uint32_t limitUp = 0, limitDown = 0;
  uint16_t tradingFlags = 0;
};

struct StockInfo {
  char name[64] = {};    // code page 936
  char pinyin[24] = {};
  char code[32] = {};
  uint16_t market = 0;
  int32_t index = 0;     // position in its list
  int16_t subType = 0;
  int16_t variety = -999;
  int16_t kind = 0;      // the dictionary's kind number
  uint8_t flag734 = 0;   // the 734 flag
  int32_t marketType = 0;
  int32_t value73 = 0;   // field id 73
  int32_t decimals = 2;
  int32_t floatBase = 0;
  float priceDivisor = 1.0f;
  int32_t tradingDateFlag = 0;
  int32_t dictValue = 99;
  int32_t dictState = 0;  // 0 filled from the dictionary; -1 refresh on next lookup
  int32_t quoteDate = 0;  // yyyymmdd of the last dated snapshot
  // The unit figures as last looked up, valid while the market units are those of `unitGeneration` and
  // the record is filled from the dictionary (0: not looked up).
  uint32_t unitGeneration = 0;
  int32_t unitFloatBase = 2;
  int32_t unitDecimals = 2;

  std::unique_ptr<StockSnapshot> snapshot;
  std::unique_ptr<StockAnalytics> analytics;
  std::unique_ptr<StockExtension> extension;
  std::unique_ptr<MultiFieldImage> multiImage;
  std::unique_ptr<QuoteRecord_VZ> vzImage;          // the first index-futures record received
  std::unique_ptr<_QUOTEREC_OPTION> optionImage;    // the first option record received
  // Records created and filled by other parts; all are freed with the record.
  std::unique_ptr<std::array<uint8_t, 77>> commonData745;
  std::unique_ptr<ExtendedQuoteRecord> extendedQuote;
  std::unique_ptr<std::array<uint8_t, 349>> financial;
  std::unique_ptr<std::array<uint8_t, 22>> plate;
  std::unique_ptr<std::vector<uint8_t>> spare;
  // Twelve bytes of the last domestic history answer (1046) of the code.
  std::unique_ptr<std::array<uint8_t, 12>> historyItem;

  MarketCode Code() const;
};
