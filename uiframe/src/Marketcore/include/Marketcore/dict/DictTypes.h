// Records of the unified code dictionary: the 143-byte entry shared by the market files and the
// dictionary answers, the 22-byte market header, the per-market check record of the requests and the
// trade side's 109-byte name record. Disk and wire forms are written field by field, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct StockDictFileItem {
  uint64_t interID = 0;
  uint64_t seqID = 0;
  uint8_t valid = 0;
  uint16_t market = 0;
  char code[32] = {};
  char name[64] = {};  // code page 936
  char pinyin[16] = {};
  int16_t type = 0;
  int16_t flag = 0;
  int32_t stockID = 0;
  uint16_t status = 0;
  uint16_t exttype = 0;

  std::string_view Code() const;
};
constexpr size_t kStockDictFileItemSize = 8 + 8 + 1 + 2 + 32 + 64 + 16 + 2 + 2 + 4 + 2 + 2;
static_assert(kStockDictFileItemSize == 143);

struct StockDictFileHeader {
  uint16_t market = 0;
  uint64_t seqID = 0;
  uint32_t validCount = 0;
  uint64_t checkSum = 0;  // sum of the interIDs of the valid entries, modulo 2^64
};
constexpr size_t kStockDictFileHeaderSize = 2 + 8 + 4 + 8;
static_assert(kStockDictFileHeaderSize == 22);

struct MarketDictCheckInfo {
  uint16_t market = 0;
  uint64_t seqID = 0;
  uint32_t count = 0;
  uint64_t sum = 0;
};

// Handed to the trading side and copied there as raw memory, so its layout is fixed.
#pragma pack(push, 1)
struct tagTradeStockName {
  int16_t market;
  char code[32];
  char name[32];
  char pinyin[32];
  uint8_t status;
  uint8_t classByte;
  uint8_t flag;
  int32_t shortType;
  int32_t bigType;
};
#pragma pack(pop)
static_assert(sizeof(tagTradeStockName) == 109);

namespace dictwire {

void EncodeItem(const StockDictFileItem& item, unsigned char* out);
StockDictFileItem DecodeItem(const unsigned char* in);
void DecodeItemInto(const unsigned char* in, StockDictFileItem& item);
void EncodeHeader(const StockDictFileHeader& header, unsigned char* out);
StockDictFileHeader DecodeHeader(const unsigned char* in);

// Copies at most `size - 1` bytes of `text` and terminates; the rest of the field is zero.
void CopyText(char* field, size_t size, std::string_view text);

}  // namespace dictwire
