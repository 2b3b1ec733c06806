// The requests of the info-server data (plates, ex-rights, financial tables, futures information, news
// and reports) to the financial server (type 9) and the info server (type 14), and the parsers of their
// answers 4170, 4180, 4190 and 4200, which fill the code dictionary's stores, the quote records'
// financial blocks and the news store.
//
// Thread affinity: UI thread only (callers and the quote center's dispatch).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/MinePackets.h"
#include "Marketcore/QuoteLink.h"

struct MarketType;

// One futures-information record of answer 4190, moved whole.
struct MSG_RET_INFO_ITEM_DERURIR {
  std::array<uint8_t, mine::kDerurirInfoRecordSize> bytes{};
};

// The news store of another subsystem (CMineData). The news records are handed over as the bytes from the
// first record to the end of the answer, so the store reads them within bounds. Empty until it exists:
// the answer is then refused and the missing store is logged once.
struct MineDataHooks {
  std::function<bool(int32_t value, const uint8_t* records, size_t bytes, int32_t count)> addZixunData;
  std::function<bool(int32_t value, const uint8_t* records, size_t bytes, int32_t count)> addZixunDigestData;
  std::function<bool(const MarketType& type, std::vector<MSG_RET_INFO_ITEM_DERURIR>& records)> saveDerurirZixunData;
};
MineDataHooks& GetMineDataHooks();

class CRequestMine {
 public:
  static CRequestMine* GetInstance();
  static void ReleaseInstance();

  // Builders: the requester first, then the payload values. They return the request id (the send
  // record's tag), 0 when nothing was sent.
  uint32_t RequestBankuaiData(long id, int32_t date, int32_t time);
  uint32_t RequestCQCXData(long id, int32_t value1, int32_t value2, const std::string& queue);
  // Markets 0 and 1 only. `fund` picks the fund-data form (sub-type 87).
  uint32_t RequestCQCXDataCode(long id, const MarketCode& code, int32_t value1, int32_t value2, int32_t value3,
                               const std::vector<uint8_t>& fields, bool fund = false);
  uint32_t RequestFinancial(long id, int32_t value1, int32_t value2, int32_t value3, int32_t value4,
                            const std::vector<uint8_t>& fields);
  // Markets 0 and 1 only.
  uint32_t RequestFinancialByCode(long id, const MarketCode& code, int32_t value, const std::vector<uint8_t>& fields);
  // Refreshes from the stores' date, time, record count and checksum, so only newer data comes.
  uint32_t RequestFinancialHS(long id);
  uint32_t RequestFinancialSB(long id);
  uint32_t RequestDerurirInfoData(long id, uint64_t value1, uint64_t value2, uint8_t value3, uint16_t value4,
                                  uint16_t value5, uint8_t value6, uint8_t value7, const std::string& queue);
  uint32_t RequestHomeNewsSortDate(long id, const std::array<int32_t, 5>& values, uint16_t value6, uint8_t subType,
                                   const std::string& queue);
  uint32_t RequestMsgNewsData(long id, const std::array<int32_t, 5>& values, uint16_t value6, uint8_t subType,
                              const std::string& queue);
  uint32_t RequestReportHome2Data(long id, uint8_t subType, const std::string& queue);
  uint32_t RequestReportHomeData(long id, int32_t value1, int32_t value2, uint8_t subType, const std::string& queue);
  uint32_t RequestReportStk(long id, uint8_t value1, const std::string& code, int32_t value2, int32_t value3,
                            uint16_t value4, uint8_t subType, const std::string& queue);

  // Answers 4170, 4180 and 4200; `out` is the news answers' value (their count for 4200).
  bool ResolveMQPacket(const QuoteRecvPacket* p, int& out);
  // Answer 4190.
  bool ResolveDerurirInfoPacket(const QuoteRecvPacket* p);

  // The requesters of the last futures-information (4190) and home-news (4200) requests.
  long DerurirInfoRequester() const { return derurirInfoRequester_; }
  long HomeNewsRequester() const { return homeNewsRequester_; }

  // A financial refresh whose answers keep saying "more follows" asks again at most this many times in a
  // row before it stops (a server that never ends the chain would otherwise be asked forever).
  static constexpr int kMaxFinancialChain = 256;

 private:
  CRequestMine() = default;
  uint32_t Send(uint16_t packetType, long id, int32_t kind, const std::string& queue, int32_t subType,
                const mine::Payload& payload, int serverType);
  uint32_t SendFinancialRefresh(long id, bool hs);
  bool ResolveBankuaiHSPacket(const mine::Answer& a);
  bool ResolveCQCXTotalPacket(const mine::Answer& a);
  bool ResolveCQCXPacket(const mine::Answer& a, bool fund);
  bool ResolveFinancialGGPacket(const mine::Answer& a);
  // 91 (HS) and 93 (SB).
  bool ResolveFinancialTables(const mine::Answer& a, bool hs);
  bool ResolveZixunPacket(const mine::Answer& a, bool digest, int& out);

  long derurirInfoRequester_ = 0;
  long homeNewsRequester_ = 0;
  int chainHS_ = 0;
  int chainSB_ = 0;
};
