// The code-dictionary side of the quote link: builds the registrations and check requests, sends them
// through the quote module, and applies the dictionary, alias, MD5-check and main-contract answers to
// StockDictCenter and CContractAlias. UI thread only (the quote center's dispatch).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/dict/DictPackets.h"
#include "Marketcore/dict/StockDictCenter.h"

// What a handler reads of a received packet.
struct DictRecvPacket {
  uint16_t packetType = 0;
  int32_t requestId = 0;
  uint32_t count = 0;
  const unsigned char* data = nullptr;
  size_t length = 0;
};

class CRequestStockDict {
 public:
  static CRequestStockDict* GetInstance();

  uint32_t RequestQuote101(int32_t requestId);
  uint32_t RequestQuote102(int32_t requestId, const std::string& token, uint8_t flag);
  uint32_t RequestQuote188(int32_t requestId, const std::string& token, const std::string& user,
                           const std::string& second, uint8_t flag);
  uint32_t RequestQuote104_106(int32_t requestId, const std::vector<MarketDictCheckInfo>& checks,
                               const std::vector<uint32_t>& fields, uint8_t flag);
  uint32_t RequestStoredDict(int32_t requestId, bool clearFlag);
  uint32_t RequestResetDict(int32_t requestId, bool clearFlag);
  uint32_t RequestQuote110(int32_t requestId, const std::vector<MarketDictCheckInfo>& checks,
                           const std::vector<uint32_t>& fields, uint8_t flag);
  uint32_t RequestStoredAlias(int32_t requestId, bool clearFlag);
  uint32_t RequestQuote719(int32_t requestId, const std::vector<dictpkt::Md5Item719>& items);

  bool OnRecv104_106(const DictRecvPacket& packet);
  bool OnRecv105_107(const DictRecvPacket& packet);
  bool OnRecv110(const DictRecvPacket& packet);
  bool OnRecv719(const DictRecvPacket& packet);
  bool OnRecv8132(const DictRecvPacket& packet);
  bool OnRegisterAnswer(const DictRecvPacket& packet);

  // A new id from the shared counter: at least 1024, low 16 bits, never one of the fixed ids below 1024.
  static uint32_t NewRequestId();

 private:
  CRequestStockDict();
  bool Send(std::vector<unsigned char> packet, uint32_t packetType, uint32_t requestId, uint32_t serverType);
  void AnnounceDictionary();

};
