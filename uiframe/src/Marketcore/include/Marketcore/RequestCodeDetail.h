// Tick-detail ("code detail") subscriptions. CRequestCodeDetail keeps, per code, the subscribers, one
// request id, a tick cache and a view filtered by volume; it sends subscribe and stop requests (901 for
// domestic codes, 8544 for futures, 8115 for the rest) and merges the answers 515/518/901, 8115 and 8544
// into the caches. CRequestCodeDetailNew serves the older single-code requests (518, 8115, 8544): one
// current code at a time; its answers land in CRequestCodeDetail's caches.
//
// Thread affinity: UI thread only (callers and the quote center's dispatch); no locks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/QuoteLink.h"
#include "Marketcore/QuoteRecords.h"

struct CodeDetailCache {
  int32_t owner = 0;
  MarketCode code;
  int32_t first = 0;  // server index of the first tick held
  int32_t last = 0;   // server index of the last tick held
  int32_t tradeDate = 0;
  bool received = false;
  int32_t wanted = -1;  // tick count of the last request (0: the whole day; -1: never asked)
  std::vector<QuoteDealDetail> ticks;
};

struct DetailVolumeView {
  int32_t first = -1;
  int32_t last = -1;
  int32_t threshold = 0;
  std::vector<QuoteDealDetail> ticks;
};

class CRequestCodeDetail {
 public:
  static CRequestCodeDetail* GetInstance();
  // Frees the registry (process end and tests).
  static void ReleaseInstance();

  int32_t RequestCodeDetails(int32_t subscriber, MarketCode code, int32_t count);
  void CancelRequestCodeDetails(int32_t subscriber);
  void ForceRefreshCodeDetails();
  // Server type 4, 5 or 8: drops the ticks of that class and asks for its codes again.
  void ResetCodeDetail(int32_t serverType);
  std::vector<QuoteDealDetail>& GetCurQuoteDetail(const MarketCode& code, int32_t threshold);
  bool GetQuoteDetailNum(int32_t& count, const MarketCode& code, int32_t threshold);
  CodeDetailCache& GetDetailCache(const MarketCode& code);
  void NotifyCodeContainers(const MarketCode& code, int32_t wparam);

  // Request builders; each returns the request id.
  int32_t RequestQuote901(int32_t requestId, const MarketCode& code, bool subscribe);
  int32_t RequestQuote8115(int32_t requestId, const std::vector<MarketCode>& codes, uint8_t subscribe, int32_t count);
  int32_t RequestQuote8544(int32_t requestId, const MarketCode& code, uint8_t subscribe, int32_t count);

  // Answers.
  bool ResolvePacket515(const QuoteRecvPacket* p);
  bool ResolvePacket8115(const QuoteRecvPacket* p);
  bool ResolvePacket8544(const QuoteRecvPacket* p);

  // State (tests and diagnostics).
  int32_t CodeRequestId(const MarketCode& code) const;
  const std::vector<int32_t>* Subscribers(const MarketCode& code) const;
  size_t CodeRequestIdCount() const { return codeIds_.size(); }

 private:
  CRequestCodeDetail() = default;
  int32_t TakeRequestId();
  void ReleaseRequestId(const MarketCode& code);
  void StopSweep();
  void SendByClass(const MarketCode& code, int32_t id, int32_t count);
  DetailVolumeView& View(const MarketCode& code);
  std::vector<QuoteDealDetail>& FilteredView(const MarketCode& code, int32_t threshold);
  void NotifyByAnswerId(int32_t answerId, int32_t wparam);
  bool ResolvePackedTicks(const QuoteRecvPacket* p, bool is8544);
  bool ResolveOverseasTicks(const QuoteRecvPacket* p);

  std::map<MarketCode, std::unique_ptr<CodeDetailCache>> caches_;
  std::map<MarketCode, std::unique_ptr<DetailVolumeView>> views_;
  std::map<int32_t, int32_t> idInUse_;
  std::map<MarketCode, std::vector<int32_t>> subscribers_;
  std::map<MarketCode, int32_t> codeIds_;
};

class CRequestCodeDetailNew {
 public:
  static CRequestCodeDetailNew* GetInstance();
  static void ReleaseInstance();

  std::vector<QuoteDealDetail>& GetCodeDetail(const MarketCode& code);
  int32_t RequestCodeDetails1(int32_t subscriber, const char* code, uint8_t market, int32_t more);
  int32_t RequestCodeDetailsNew(int32_t subscriber, uint8_t tagByte, const char* code, uint8_t market,
                                uint8_t startFlag, int64_t start, int32_t count);
  void SetCurrentCode(const MarketCode& code, int32_t subscriber);
  const MarketCode& CurrentCode() const { return current_; }

 private:
  CRequestCodeDetailNew() = default;
  CodeDetailCache& Cache(const MarketCode& code);
  void Send8115(int32_t requestId, const MarketCode& code, uint8_t subscribe, uint8_t incremental,
                int32_t startDate, int32_t startTime, int32_t count);

  MarketCode current_{113, "rbm"};
  std::map<MarketCode, std::unique_ptr<CodeDetailCache>> caches_;
};

// Shared by both classes: the server of a tick request (8115: 5 outside the futures markets) and the market
// number an 8115 record carries for a code.
namespace code_detail {
int ServerOf8115(uint16_t market);
uint16_t MarketFor8115(uint16_t market);
// The code's cache in `caches`, made when missing (or dropped by a refresh).
CodeDetailCache& CacheIn(std::map<MarketCode, std::unique_ptr<CodeDetailCache>>& caches, const MarketCode& code);
}  // namespace code_detail
