// The code-dictionary packets of the quote protocol as pure functions over bytes: the request builders
// (registrations 101/102/188, dictionary and alias requests 104/110, the MD5 check 719, main contracts
// 8132) and the answer parsers (104/106, 105/107, 110, 719, 8132). A parser reads the whole answer
// before anything is stored, so a refused answer changes nothing; every count is checked against the
// bytes that remain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/ContractAlias.h"
#include "Marketcore/MarketCode.h"
#include "Marketcore/dict/DictTypes.h"

namespace dictpkt {

constexpr size_t kHeaderSize = 14;
// Request ids the dictionary uses for its own purposes; new ids skip them.
constexpr uint32_t kRequestIdFloor = 1024;

struct ClientVersion {
  int part[4] = {0, 0, 0, 0};
};

// The 14-byte header: body length, packet type, asking window, request id.
void PutHeader(std::vector<unsigned char>& packet, uint16_t packetType, uint32_t window, int32_t requestId);

std::vector<unsigned char> Build101(const ClientVersion& v, uint32_t window, int32_t requestId);
std::vector<unsigned char> Build102(const ClientVersion& v, uint32_t diskId, const std::string& token,
                                    uint32_t window, int32_t requestId);
std::vector<unsigned char> Build188(const ClientVersion& v, uint32_t diskId, const std::string& user,
                                    const std::string& second, const std::string& clientText,
                                    const std::string& token, uint32_t window, int32_t requestId);
// 104 and 110 share their layout. Fields are sent one byte each.
std::vector<unsigned char> BuildCheckRequest(uint16_t packetType, uint8_t flag,
                                             const std::vector<MarketDictCheckInfo>& checks,
                                             const std::vector<uint32_t>& fields, uint32_t window,
                                             int32_t requestId);

struct Md5Item719 {
  int32_t kind = 0;
  char md5[33] = {};
};
constexpr size_t kMd5Item719Size = 37;
std::vector<unsigned char> Build719(const std::vector<Md5Item719>& items, uint32_t window, int32_t requestId);
// Request 8132 for kind 2 over the six futures markets.
std::vector<unsigned char> Build8132(int32_t requestId);

// The ids request 104 asks for.
const std::vector<uint32_t>& DictFieldIds();
const std::vector<uint32_t>& AliasFieldIds();

template <class Entry>
struct MarketBlock {
  uint16_t market = 0;
  uint8_t resultFlag = 0;
  uint64_t seqID = 0;
  uint32_t count = 0;
  std::vector<Entry> entries;
};

template <class Entry>
struct CheckAnswer {
  uint8_t resultType = 0;
  std::vector<uint8_t> fields;
  std::vector<MarketBlock<Entry>> blocks;
};

using DictAnswer = CheckAnswer<StockDictFileItem>;
using AliasAnswer = CheckAnswer<InternalDetails::AliasInfo>;

// False when the answer is refused: too short, resultType 2, no field list, or counts beyond the data.
bool ParseDictAnswer(const unsigned char* data, size_t size, DictAnswer& out);
bool ParseAliasAnswer(const unsigned char* data, size_t size, AliasAnswer& out);
bool Parse105_107(const unsigned char* data, size_t size, uint64_t& seqID, std::vector<StockDictFileItem>& entries);

struct Item719 {
  int32_t kind = 0;
  std::string md5;
  uint32_t unpackedLength = 0;
  std::vector<unsigned char> packed;
};
bool Parse719(const unsigned char* data, size_t size, std::vector<Item719>& items);

bool Parse8132(const unsigned char* data, size_t size, uint8_t& kind, std::vector<MarketCode>& first,
               std::vector<MarketCode>& second);

// Test encoders of the answers, the inverse of the parsers (also the fuzz seeds and the scripted server).
std::vector<unsigned char> EncodeDictAnswer(const DictAnswer& answer);
std::vector<unsigned char> EncodeAliasAnswer(const AliasAnswer& answer);
std::vector<unsigned char> Encode8132(uint8_t kind, const std::vector<MarketCode>& first,
                                      const std::vector<MarketCode>& second);
std::vector<unsigned char> Encode719(const std::vector<Item719>& items);

}  // namespace dictpkt
