// The quote-list requests: the registry through which view containers share one server request per list,
// the code lists the answers deliver, the 8110 list requests of the futures and overseas servers, the
// plate and code-set subscriptions of the domestic server (718, 720, 721, 724, 731, 793), and the parsers
// of their answers with one decoder per answer stream.
//
// Thread affinity: UI thread only (the quote center's window thread calls every operation and every
// answer handler); no lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/QuoteLink.h"
#include "Marketcore/QuoteReqInfo.h"
#include "Marketcore/refdata/QuoteVarietyData.h"  // MarketType

namespace domestic_derurir {
class CMultiCompressIf;
}
class CListCompressIf;
class BufferReader;
struct ContainerInfo8545;

// Two items name the same list when neither is less: type 0 by market, type 1 by plate, any other type by
// the type alone.
struct QuoteListReqItemLess {
  bool operator()(const QuoteListReqItem& a, const QuoteListReqItem& b) const;
};
inline bool SameQuoteList(const QuoteListReqItem& a, const QuoteListReqItem& b) {
  return !QuoteListReqItemLess{}(a, b) && !QuoteListReqItemLess{}(b, a);
}

// The key of one 8110 answer stream: answer id, kind, and the market (stream tables) or the server type
// (code-list tables).
struct ListStreamKey {
  int32_t answerId = 0;
  uint8_t kind = 0;
  uint8_t third = 0;
  bool operator<(const ListStreamKey& o) const;
};

// Requester ids that stand for frame functions rather than a window or container.
bool IsReservedListId(int32_t id);

// Packet bodies and whole packets, laid out field by field (tables of bytes test them).
namespace quotelist {
using Bytes = std::vector<uint8_t>;
// The six futures markets of the market-group lists.
extern const uint8_t kFuturesGroup[6];
Bytes Build8110(uint32_t window, int32_t id, uint8_t push, int32_t constant, uint8_t kind, const Bytes& payload);
Bytes Payload8110Market(uint8_t market);
Bytes Payload8110Codes(const std::vector<MarketCode>& codes);  // kinds 1 and 15 with codes
Bytes Payload8110Block(const std::string& block);
Bytes Payload8110Pairs(const std::vector<std::pair<int16_t, int16_t>>& pairs);  // kinds 4, 10, 13
Bytes Build718(uint32_t window, int32_t id, uint8_t push, const std::vector<int32_t>& codes);
Bytes BuildCodeSet(uint16_t packetType, uint32_t window, int32_t id, const std::vector<int32_t>& codes);
Bytes Build721(uint32_t window, int32_t id, uint8_t push, int32_t first, int32_t second);
Bytes Build731(uint32_t window, int32_t id, int32_t value, uint8_t push, int32_t plate);
// Largest number of codes one 718 packet carries (its count is one byte).
constexpr size_t kMax718Codes = 255;
}  // namespace quotelist

class CRequestQuoteList {
 public:
  static CRequestQuoteList* GetInstance();
  static void ReleaseInstance();
  ~CRequestQuoteList();

  // ---- registry
  int32_t RequestQuoteList(int32_t container, const QuoteListReqItem& item);
  int32_t StopQuoteList(int32_t container, const QuoteListReqItem& item);
  void ClearQuoteListQueue();
  std::vector<MarketCode>& GetMarketCodeList(QuoteListReqItem item);
  std::vector<MarketCode>& GetRelatedMarketCodeList(const MarketType& type);
  void ClearPlateCodeList(QuoteListReqItem item);
  // Containers registered for the answer's item; empty when `answerId` is no list request id.
  std::set<int32_t> FindListContainers(const QuoteListReqItem& item, int32_t answerId) const;

  // ---- 8110 requests: the send tag, 0 when nothing was built
  int32_t SendQuoteListRequest(int32_t requestId, const QuoteListReqItem& item, uint8_t push);
  int32_t RequestQuote8110(int32_t id, int8_t push, uint8_t market, int32_t reserved);
  int32_t RequestQuote8110_BanKuai(int32_t id, int8_t push, const std::string& code, int32_t reserved);
  int32_t RequestQuote8110_Favor(int32_t id, int8_t push, const std::vector<MarketCode>& codes, int32_t reserved);
  int32_t RequestQuote8110_IndustryIndex(int32_t id, int8_t push, int32_t value);
  int32_t RequestQuote8110_IndustryIndex_Component(int32_t id, int8_t push, const MarketCode& code, int32_t reserved);
  int32_t RequestQuote8110_IndustryIndex_Component(int32_t id, int8_t push, const std::vector<MarketCode>& codes,
                                                   int32_t reserved);
  int32_t RequestQuote8110_MainContract(int32_t id, int8_t push, const std::vector<uint8_t>& markets, int32_t value,
                                        int32_t reserved);
  int32_t RequestQuote8110_NightCode(int32_t id, int8_t push, const std::vector<uint8_t>& markets, int32_t value,
                                     int32_t reserved);
  int32_t RequestQuote8110_RelatedContract(int32_t id, int8_t push, const std::vector<MarketType>& types,
                                           int32_t reserved);
  int32_t SendCodeListRequest8110(int32_t server, const std::vector<MarketCode>& codes, int32_t id, uint8_t push);

  // ---- plate and code-set subscriptions of server 4: low 16 bits of the last tag, 0 when nothing was sent
  uint16_t RequestQuote718(int32_t id, uint8_t push, const std::vector<int32_t>& codes);
  uint16_t RequestQuote718(int32_t id, uint8_t push, const std::vector<MarketCode>& codes);
  uint16_t RequestQuote720(int32_t id, uint8_t ignored, const std::vector<int32_t>& codes);
  uint16_t RequestQuote720(int32_t id, uint8_t mode, const std::vector<MarketCode>& codes);
  uint16_t RequestQuote724(int32_t id, uint8_t mode, const std::vector<MarketCode>& codes);
  uint16_t RequestQuote793(int32_t id, uint8_t mode, const std::vector<MarketCode>& codes);
  uint16_t RequestQuote721(int32_t id, uint8_t mode, int32_t first, int32_t second);
  uint16_t RequestQuote723(int32_t id, uint8_t mode, int32_t plate);
  uint16_t RequestQuote731New(int32_t id, uint8_t push, int32_t plate);
  uint16_t SendRequest721(int32_t id, uint8_t push, int32_t first, int32_t second);
  uint16_t SendRequest731(int32_t id, int32_t value, uint8_t push, int32_t plate);

  // ---- option, field-list and extra-information requests of server 8: the send tag, 0 when nothing was
  // built. 8510 and 8543 name the caller in the window field; 8545 and 8546 carry the quote center's window.
  int32_t RequestQuote8110_Option(int32_t id, int8_t push, uint16_t number, const std::string& first,
                                  const std::string& second, int32_t reserved);
  int32_t RequestQuote8110_OptionVariety(int32_t id, uint16_t number, int32_t reserved);
  int32_t RequestQuote8510_OptionWithMS(int32_t id, int8_t push, uint16_t number, const std::string& first,
                                        const std::string& second, int32_t reserved);
  int32_t RequestQuote8543_Option(int32_t id, int32_t a, uint16_t b, uint16_t c);
  int32_t RequestQuote8543_OptionMS(int32_t id, int32_t a, uint16_t b, uint16_t c);
  int32_t RequestQuote8545(uint8_t mode, const std::vector<ContainerInfo8545>& containers, int32_t reserved);
  int32_t RequestQuote8546(uint8_t mode, int32_t id, uint8_t option, const std::vector<MarketCode>& codes,
                           const std::vector<uint16_t>& fields, int32_t reserved);
  int32_t RequestQuote8546(uint8_t mode, int32_t id, uint8_t option, const std::vector<std::string>& codes,
                           const std::vector<uint16_t>& fields, int32_t reserved);
  uint32_t RequestQuoteListExtraInfo(uint8_t type, int32_t first, const std::string& name, int32_t second);

  // What the option, field-list and extra-information answers find their request by (send tag keys).
  struct OptionRequest {
    int32_t container = 0;
    uint16_t number = 0;
    int32_t market = 0;  // the first text as a number, low 8 bits
    std::string code;    // the second text
    bool operator==(const OptionRequest&) const = default;
  };
  const std::map<int32_t, OptionRequest>& OptionRequests() const { return optionRequests_; }
  const std::map<int32_t, uint16_t>& OptionVarieties() const { return optionVarieties_; }
  const std::set<int32_t>& PendingUnderlyingRequests() const { return pendingUnderlyings_; }
  const std::map<int32_t, std::vector<int32_t>>& FieldListContainers() const { return fieldListContainers_; }

  // ---- answers
  // 8510 (option chains and types) and 8543 (option underlyings) of server 8; `*full` gets the decoder's
  // full flag for the decoded kinds.
  bool ResolvePacket8510(const QuoteRecvPacket* answer, uint8_t* full);
  bool ResolvePacket8543(const QuoteRecvPacket* answer);
  // 8539: 1 when the body was used.
  uint8_t ResolvePacket8539(const QuoteRecvPacket* answer);
  // 8545 and 8546: field values written into the instruments' quote records.
  bool ResolvePacket8545(const QuoteRecvPacket* answer);
  bool ResolvePacket8546(const QuoteRecvPacket* answer);
  // 8110 of server types 8 and 5; `*full` gets the decoder's full flag.
  bool ResolvePacket8110(const QuoteRecvPacket* answer, uint8_t* full);
  bool ResolvePacket718(const QuoteRecvPacket* answer);
  bool ResolvePacket720(const QuoteRecvPacket* answer);
  bool ResolvePacket721(const QuoteRecvPacket* answer);
  bool ResolvePacket723(const QuoteRecvPacket* answer);  // 723 and 731
  bool ResolvePacket724(const QuoteRecvPacket* answer);  // 724 and 793

  // Logon resets of the 8110 decoders (futures: 8001 of type 8, 8534 of 8 or 11; overseas: 8001 of type 5).
  void ClearBlockDecoders();
  void ClearStreamDecoders();
  void ClearCodeListDecoders();
  void ClearWpBlockDecoders();
  void ClearWpStreamDecoders();
  void ClearWpCodeListDecoders();
  // After a logon of `serverType`: sends the registered lists and subscriptions of that server again, so
  // that a request refused while the link was down is not lost.
  void ResendAfterLogon(int serverType);

  // Test seam: where packets go (HqModule::RequestQuote when empty).
  using Sender = std::function<bool(const tagSendQuoteRequest2&)>;
  void SetSender(Sender sender) { sender_ = std::move(sender); }
  // Test seam: sees every decoded record array just before it is handed to the quote center.
  using RecordTap = std::function<void(uint16_t packetType, const void* records, int count)>;
  void SetRecordTap(RecordTap tap) { tap_ = std::move(tap); }
  // Diagnostics for tests.
  size_t RegisteredListCount() const { return listRequests_.size(); }
  size_t DecoderCount(int serverType) const;
  size_t CodeSetRequesterCount(uint16_t packetType) const;
  size_t CodeSetCodecCount(uint16_t packetType) const;

  struct ZdxDeleter {
    int serverType;
    void operator()(void* p) const;
  };
  using ZdxDecoder = std::unique_ptr<void, ZdxDeleter>;
  struct VrqDeleter {
    void operator()(CListCompressIf* p) const;
  };
  using VrqCodec = std::unique_ptr<CListCompressIf, VrqDeleter>;

 private:
  CRequestQuoteList() = default;

  using ItemPtr = std::shared_ptr<const QuoteListReqItem>;
  struct ItemPtrLess {
    bool operator()(const ItemPtr& a, const ItemPtr& b) const { return QuoteListReqItemLess{}(*a, *b); }
  };
  struct ListRequest {
    int32_t id = 0;
    bool sent = false;  // the last subscribe reached the send path
  };
  struct DecoderTables {
    std::map<std::string, ZdxDecoder> blocks;
    std::map<ListStreamKey, ZdxDecoder> streams;
    std::map<ListStreamKey, ZdxDecoder> codeLists;
  };

  // Send path: the tag taken (0 when no packet was built); `*accepted` tells whether it went out.
  int32_t NextTag();
  bool Send(const std::vector<uint8_t>& packet, uint16_t packetType, int32_t tag, int serverType);
  int32_t Send8110(int serverType, int32_t id, uint8_t push, int32_t constant, uint8_t kind,
                   const std::vector<uint8_t>& payload, bool* accepted = nullptr);
  bool SendListItem(int32_t requestId, const QuoteListReqItem& item, uint8_t push);
  uint16_t SendCodeSet(uint16_t packetType, int32_t id, const std::vector<int32_t>& codes);
  uint16_t RequestCodeSet(uint16_t packetType, int32_t id, uint8_t mode, const std::vector<MarketCode>& codes);
  std::map<int32_t, std::vector<MarketCode>>& CodeSets(uint16_t packetType);
  std::vector<int32_t> CodeSetUnion(uint16_t packetType) const;
  void ForgetStreams(int32_t answerId, int serverType);

  // Answers.
  DecoderTables& Tables(int serverType) { return serverType == 8 ? futures_ : overseas_; }
  ZdxDecoder* FindOrRenew(std::map<ListStreamKey, ZdxDecoder>& table, const ListStreamKey& key, uint8_t reset,
                          int serverType);
  ZdxDecoder NewDecoder(int serverType);
  void StoreListOfAnswer(const QuoteListReqItem& item, bool relatedKind, int serverType,
                         std::vector<MarketCode>& list);
  void StoreCombinedMarketList(std::vector<MarketCode>& list, uint16_t market);
  void NotifyListAnswer(const QuoteListReqItem& item, int32_t answerId, uint8_t full, bool overseas246);
  void NotifyCodeSetRequesters(uint16_t setType, const std::vector<MarketCode>& list, uint8_t full);
  bool DecodeAndStore(uint16_t packetType, bool blocks, CListCompressIf& codec, const char* data, int32_t length,
                      std::vector<MarketCode>& list, uint8_t& full);
  bool ResolveCodeSetStream(const QuoteRecvPacket* p, std::map<int32_t, VrqCodec>& table, uint16_t setType,
                            bool blocks);
  VrqCodec* CodecForStream(std::map<int32_t, VrqCodec>& table, int32_t key, uint8_t reset, bool* forgotten);

  // Registry.
  std::map<ItemPtr, ListRequest, ItemPtrLess> listRequests_;
  std::map<int32_t, std::set<ItemPtr, ItemPtrLess>> containerItems_;
  std::multimap<int32_t, ItemPtr> requestItems_;
  int32_t listIdCounter_ = 0;
  int32_t tagCounter_ = 0;

  // Option, field-list and extra-information requests.
  int32_t Record8510(int32_t id, uint16_t number, const std::string& first, const std::string& second,
                     int32_t tag);
  bool ReadFieldRecords(BufferReader& r, int64_t count);
  std::map<int32_t, OptionRequest> optionRequests_;
  std::map<int32_t, uint16_t> optionVarieties_;
  std::set<int32_t> pendingUnderlyings_;
  std::map<int32_t, std::vector<int32_t>> fieldListContainers_;
  std::map<int32_t, ZdxDecoder> optionStreams_;  // sub-kind 2 of 8510, by answer id

  // Code sets of 720, 724 and 793; the one active 721 and plate subscription.
  std::map<int32_t, std::vector<MarketCode>> set720_, set724_, set793_;
  std::map<uint16_t, int32_t> lastCodeSetId_;  // the id the last union of each set type went out with
  struct Active721 {
    int32_t id = 0, first = 0, second = 0;
  } active721_;
  struct ActivePlate {
    int32_t id = 0, plate = 0;
  } activePlate_;

  // 8110 decoders of the futures (8) and overseas (5) servers.
  DecoderTables futures_, overseas_;
  // List codecs of the code-set streams; plates each keep their own.
  std::map<int32_t, VrqCodec> codecs718_, codecs720_, codecs721_, codecs724_, codecsPlate_;

  Sender sender_;
  RecordTap tap_;
};
