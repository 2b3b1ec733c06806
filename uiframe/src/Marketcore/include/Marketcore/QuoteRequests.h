// Request classes of the quote links that hold no state: the futures Level-2 logon and decoder-version
// requests, and the trading-period and market-unit requests. Each builds its packet, sends it through
// HqModule::RequestQuote and parses its answers through one bounded reader; an answer that does not fit
// its announced sizes is dropped (false) without touching anything past its body.
//
// Thread affinity: UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/QuoteLink.h"
#include "Marketcore/QuoteNeighbours.h"

class CRequestFutLevel2 {
 public:
  static CRequestFutLevel2* GetInstance();

  uint16_t RequestQuote8534(long hRequester, const std::string& s1, const std::string& s2, const std::string& s3,
                            QUOTE_TRANS_SERVER_TYPE type);
  uint16_t RequestQuote8535(long hRequester, const std::string& s1, const std::string& s2, const std::string& s3,
                            QUOTE_TRANS_SERVER_TYPE type);
  uint32_t RequestGuestLogonMds(long hRequester, QUOTE_TRANS_SERVER_TYPE type);
  bool OnAnswer8533(const QuoteRecvPacket* p);
  bool OnAnswer8534(const QuoteRecvPacket* p);
  bool OnAnswer8535(const QuoteRecvPacket* p);

  // Packet builders (tables of expected bytes test them).
  static std::vector<uint8_t> Build8534(uint32_t window, long hRequester, const std::string& s1, const std::string& s2,
                                        const std::string& s3);
  static std::vector<uint8_t> Build8535(uint32_t window, long hRequester, const std::string& s1, const std::string& s2,
                                        const std::string& s3);
  static std::vector<uint8_t> BuildGuestLogon(long hRequester, int type);

 private:
  CRequestFutLevel2() = default;
};

class CRequestMarketPeriod {
 public:
  static CRequestMarketPeriod* GetInstance();
  static void ReleaseInstance();

  uint16_t RequestQuote8108(uint8_t cFlag);
  uint32_t RequestQuote8109(QUOTE_TRANS_SERVER_TYPE type, const char* szMd5, uint8_t cFlag);
  uint16_t RequestGssMarketInfo(QUOTE_TRANS_SERVER_TYPE type, const std::vector<uint8_t>& markets, char cFlag);
  bool OnAnswer8108(const QuoteRecvPacket* p);
  bool OnAnswer8109(const QuoteRecvPacket* p);
  bool OnAnswer8130(const QuoteRecvPacket* p);

  static std::vector<uint8_t> Build8108(uint8_t cFlag);
  static std::vector<uint8_t> Build8109(uint32_t window, uint16_t requestId, const char* md5, uint8_t cFlag);
  static std::vector<uint8_t> Build8130(const std::vector<uint8_t>& markets, char cFlag);

 private:
  CRequestMarketPeriod() = default;
};

// The zlib wrapper the quote answers are unpacked with. 0 on success; `destLength` in: the room, out: the
// bytes produced. Never writes past the room.
int doGeneralUncompress(uint8_t* dest, unsigned long* destLength, const uint8_t* source, unsigned long sourceLength);
int doStaticUncompressHeader(uint8_t* dest, unsigned long destLength, const uint8_t* source, unsigned long sourceLength);

// Largest announced unpacked size of a market unit or server list (answers from the network).
constexpr unsigned long kMaxUnpackedQuoteFile = 16u << 20;
