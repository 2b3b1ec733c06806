// Ex-rights and ex-dividend adjustment of the K-lines of markets 0 and 1: the per-instrument event
// lists (cached for the process, one file each), the user's mode and volume flag, and the forward and
// backward passes over a bar list. UI thread only; no lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Marketcore/QuoteKLine.h"
#include "Marketcore/MarketCode.h"

enum FuquanCalcType : int32_t { kFuquanNone = 0, kFuquanForward = 1, kFuquanBackward = 2 };

struct CQCXDataStock {
  unsigned char head[25] = {};  // kept as received
  uint64_t eventKey = 0;
  uint8_t valid = 0;
  int32_t exDate = 0;
  int32_t eventType = 0;
  float rightsPer10 = 0;
  float rightsPrice = 0;
  unsigned char middle[12] = {};
  float cashPer10 = 0;
  float bonusPer10 = 0;
};
constexpr size_t kCQCXDataStockSize = 25 + 8 + 1 + 4 + 4 + 4 + 4 + 12 + 4 + 4;
static_assert(kCQCXDataStockSize == 70);

struct CQCXDataFund {
  unsigned char head[25] = {};
  uint64_t eventKey = 0;
  uint8_t valid = 0;
  int32_t fundEventType = 0;
  int32_t sortDate = 0;
  int32_t exDate = 0;
  float cashPer10 = 0;
  double splitRatio = 0;
  unsigned char tail[50] = {};
};
constexpr size_t kCQCXDataFundSize = 25 + 8 + 1 + 4 + 4 + 4 + 4 + 8 + 50;
static_assert(kCQCXDataFundSize == 108);

class CStockAdjust {
 public:
  static CStockAdjust* GetInstance();
  static void ReleaseInstance();

  void Init();
  void CheckFilePath();
  FuquanCalcType GetFuquanCalType() const { return m_type; }
  void SetFuquanCalType(FuquanCalcType type);
  bool GetFuquanVol() const { return m_vol; }
  void SetFuquanVol(bool on);
  std::wstring GetFuquanString() const;

  void StockAdjustCQCX_H(const MarketCode& code, std::vector<tagQuoteKLine>& bars);
  // The price as quoted on the first bar's date, in the current mode's scale up to the last bar.
  double ConvertOriginPriceToFuquan(const MarketCode& code, const std::vector<tagQuoteKLine>& bars, double price);

  void UpdateCodeCQCXData(const MarketCode& code, const std::vector<CQCXDataStock>& records);
  void UpdateCodeCQCXDataFund(const MarketCode& code, const std::vector<CQCXDataFund>& records);
  std::vector<CQCXDataStock>& ReadCQCXData(const MarketCode& code);
  std::vector<CQCXDataFund>& ReadCQCXDataFund(const MarketCode& code);

  // The event file path of an instrument (native).
  static std::string GetMarketCodeFileName(const MarketCode& code);
  // Empties the process-wide event caches (tests and a reload after the files changed).
  static void ClearCaches();

 private:
  CStockAdjust();
  void forward_all(const MarketCode& code, std::vector<tagQuoteKLine>& bars, bool vol);
  void backward_all(const MarketCode& code, std::vector<tagQuoteKLine>& bars, bool vol);
  std::vector<CQCXDataStock> BuildEvents(const MarketCode& code);

  FuquanCalcType m_type = kFuquanForward;
  bool m_vol = true;
};

namespace cqcx {
std::string EncodeFile(const MarketCode& code, const std::vector<CQCXDataStock>& records);
std::string EncodeFile(const MarketCode& code, const std::vector<CQCXDataFund>& records);
bool DecodeFile(const unsigned char* data, uint64_t size, std::vector<CQCXDataStock>& records);
bool DecodeFile(const unsigned char* data, uint64_t size, std::vector<CQCXDataFund>& records);
// One record as it travels (70 or 108 bytes).
void EncodeRecord(const CQCXDataStock& record, unsigned char* out);
void EncodeRecord(const CQCXDataFund& record, unsigned char* out);
void DecodeRecord(const unsigned char* in, CQCXDataStock& record);
void DecodeRecord(const unsigned char* in, CQCXDataFund& record);
}  // namespace cqcx
