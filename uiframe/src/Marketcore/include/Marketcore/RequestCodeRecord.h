// The registry of real-time quote subscriptions: quote-record requests (a container's list of codes, merged
// into six code sets that are sent only when they change) and snapshots (one subscription per code, shared
// by every container that holds it), the per-code decoders of the snapshot pushes, and the handlers of the
// answers 725, 737, 791, 812 and 8111, which store the records in the quote center and tell the containers;
// and the common data of single codes (734, 745, 786).
//
// Thread affinity: UI thread only (callers, the quote center's dispatch); no locks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/QuoteLink.h"

namespace domestic_derurir {
class CMultiCompressIf;
}

class CRequestCodeRecord {
 public:
  static CRequestCodeRecord* GetInstance();
  static void ReleaseInstance();
  ~CRequestCodeRecord();

  // ---- quote-record requests ----
  uint32_t RequestCodeRecord(int32_t container, const std::vector<MarketCode>& codes);
  uint32_t RequestCodeRecord(int32_t container, const char* code, uint8_t market);
  // An id of 0 cancels only by container.
  void CancelRequestQuoteRecord(uint32_t requestId, int32_t container);
  void UpdateCodeRecordSets(bool force);
  void RefreshCodeRecordWhenQuoteConnnected(int32_t serverType);

  // ---- snapshots ----
  int32_t RequestSnapshot(int32_t container, const MarketCode& code);
  int32_t StopRequestSnapshot(int32_t container);
  void ClearAllSnapShotRequest();
  void ForceRequestAllSnapShot();
  bool SendSnapshotRequest(int32_t snapshotId, const MarketCode& code, uint8_t subscribe);

  // ---- decoders ----
  // Server type 5, 8 or 11: frees that type's decoders (the logon of that type starts a new base).
  void ReleaseDecoders(int32_t serverType);
  // The server-type-5 decoder of a code (null when the overseas codec is not available).
  domestic_derurir::CMultiCompressIf* GetWpDecoder(const MarketCode& code);

  // ---- answers ----
  bool ResolvePacket725(const QuoteRecvPacket* p);
  bool ResolvePacket737(const QuoteRecvPacket* p);
  bool ResolvePacket791(const QuoteRecvPacket* p);
  bool ResolvePacket812(const QuoteRecvPacket* p);
  bool ResolvePacket8111(const QuoteRecvPacket* p);

  // ---- common data of one code: request and answer 745, push 786, request and answer 734 ----
  // The container id when sent, else 0.
  int32_t RequestCodeCommonData745(int32_t container, const MarketCode& code, int32_t value, signed char flag);
  // The request id (the send record's tag), 0 when nothing was sent.
  uint16_t RequestQuote734(int32_t container, const char* code, uint8_t market);
  bool ResolvePacket745(const QuoteRecvPacket* p);
  bool ResolvePacket786(const QuoteRecvPacket* p);
  bool ResolvePacket734(const QuoteRecvPacket* p);

  void CollectRecordContainers(std::set<int32_t>& out, int32_t kind, const MarketCode& code) const;
  // The same as marks in `seen`, one per distinct container (RecordContainerId turns a mark into its id).
  void MarkRecordContainers(std::vector<uint8_t>& seen, int32_t kind, const MarketCode& code) const;
  size_t RecordContainerCount() const { return recordContainers_.size(); }
  int32_t RecordContainerId(size_t mark) const { return recordContainers_[mark]; }
  void CollectSnapshotContainers(std::set<int32_t>& out, const MarketCode& code) const;

  // ---- state (tests and diagnostics) ----
  enum SetIndex { kSet725, kSet791, kSet812, kSet8111Mds, kSet8111Fut, kSet8111Level2, kSetCount };
  const std::set<MarketCode>& CurrentSet(SetIndex i) const { return sets_[i]; }
  size_t RecordRequestCount() const { return requests_.size(); }
  size_t SnapshotCodeCount() const { return snapshotIds_.size(); }
  int32_t SnapshotId(const MarketCode& code) const;
  size_t DecoderCount(int32_t serverType) const;

 private:
  CRequestCodeRecord() = default;
  struct RecordRequest {
    int32_t container = 0;
    std::vector<MarketCode> codes;
  };
  struct DecoderFree {
    void operator()(domestic_derurir::CMultiCompressIf* d) const;
  };
  using Decoder = std::unique_ptr<domestic_derurir::CMultiCompressIf, DecoderFree>;
  // Looked up once per pushed record: hashed, not ordered.
  struct CodeHash {
    size_t operator()(const MarketCode& c) const { return std::hash<std::string>()(c.code) * 31 + c.market; }
  };
  using DecoderMap = std::unordered_map<MarketCode, Decoder, CodeHash>;

  void SendSet(SetIndex i);
  DecoderMap* DecodersOf(int32_t serverType);
  void PostToContainers(const std::set<int32_t>& containers, unsigned kind, bool windowsAndContainersOnly) const;
  bool Resolve8111Futures(const QuoteRecvPacket* p);
  bool Resolve8111Overseas(const QuoteRecvPacket* p);

  std::map<int32_t, RecordRequest> requests_;
  // Who holds each code, kept with requests_ and snapshotHolders_ so a push finds its containers by code.
  // Holders by their position in recordContainers_, so a push marks them without sorting ids.
  std::unordered_map<MarketCode, std::vector<uint32_t>, CodeHash> recordHolders_;
  std::vector<int32_t> recordContainers_;
  std::unordered_map<MarketCode, std::set<int32_t>, CodeHash> snapshotHoldersByCode_;
  std::set<MarketCode> sets_[kSetCount];
  DecoderMap decoders8_, decoders11_, decoders5_;
  std::map<MarketCode, int32_t> snapshotIds_;
  std::map<int32_t, std::set<MarketCode>> snapshotHolders_;
};
