// Contract aliases per market: second display names and typing abbreviations for instrument codes,
// delivered in increments by the quote server's alias service and kept one file per market
// ("\Data\Alias\<market>.dat" under the configuration folder).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Marketcore/KeyboardItemInfo.h"

namespace InternalDetails {

// One entry; 143 bytes on disk and on the wire, little-endian. Texts are NUL-terminated code page 936.
struct AliasInfo {
  uint64_t id = 0;
  uint64_t seqID = 0;
  uint64_t extra = 0;
  uint8_t valid = 0;
  uint16_t market = 0;
  char code[32] = {};
  char name[64] = {};
  char spell[20] = {};
};
constexpr size_t kAliasInfoSize = 8 + 8 + 8 + 1 + 2 + 32 + 64 + 20;
static_assert(kAliasInfoSize == 143);

}  // namespace InternalDetails

// The state of one market's list; 22 bytes on disk.
struct AliasFileHeader {
  uint16_t market = 0;
  uint64_t seqID = 0;
  uint32_t count = 0;  // entries in force
  uint64_t sum = 0;    // of the ids of the entries in force, modulo 2^64
};
constexpr size_t kAliasFileHeaderSize = 2 + 8 + 4 + 8;
static_assert(kAliasFileHeaderSize == 22);

struct MarketAliasCheckInfo {
  uint16_t market = 0;
  uint64_t seqID = 0;
  uint32_t count = 0;
  uint64_t sum = 0;
};

namespace InternalDetails {

void EncodeAliasInfo(const AliasInfo& item, unsigned char* out);
AliasInfo DecodeAliasInfo(const unsigned char* in);

class CAliasList {
 public:
  explicit CAliasList(uint16_t market);

  bool Load();
  void Reset();
  // Removes the entries newer than `seqID`; the largest sequence number left (0 when none).
  uint64_t DelErrorMarketSeqID(uint64_t seqID);
  void Replace(uint64_t seqID, const std::vector<AliasInfo>& items);
  void Merge(uint64_t seqID, const std::vector<AliasInfo>& items);
  void GetItems(std::vector<AliasInfo>& items) const;
  AliasFileHeader GetHeader() const { return m_header; }
  uint16_t GetMarket() const { return m_market; }

  // Native path of the market's file under the user's folder (false) or the program folder (true).
  std::string GetFilePath(bool programFolder) const;
  static bool ReadFile(const std::string& path, AliasFileHeader& header, std::vector<AliasInfo>& items);
  static bool WriteFile(const std::string& path, const AliasFileHeader& header, const std::vector<AliasInfo>& items);
  bool Save(const AliasFileHeader& header, const std::vector<AliasInfo>& items) const;

 private:
  struct Key {
    uint16_t market;
    uint64_t id;
    std::string code;
    bool operator==(const Key& o) const { return market == o.market && id == o.id && code == o.code; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  static Key KeyOf(const AliasInfo& item);
  void ResetIndex();
  AliasFileHeader MakeHeader(uint64_t seqID, const std::vector<AliasInfo>& items) const;

  uint16_t m_market;
  AliasFileHeader m_header;
  mutable std::mutex m_mutex;
  std::vector<AliasInfo> m_items;  // guarded by m_mutex
  std::unordered_map<Key, size_t, KeyHash> m_index;
};

}  // namespace InternalDetails

class CContractAlias {
 public:
  static CContractAlias* GetInstance();
  static void ReleaseInstance();

  CContractAlias(const CContractAlias&) = delete;
  CContractAlias& operator=(const CContractAlias&) = delete;

  bool LoadFromFile();

  // For the code dictionary's alias request.
  InternalDetails::CAliasList* GetMarketAliasList(uint16_t market);
  void GetMarketAliasCheckInfo(std::vector<MarketAliasCheckInfo>& infos);
  void UpdateAliasItemAndIndex(uint64_t seqID, uint16_t market, const std::vector<InternalDetails::AliasInfo>& items);
  // Appends a keyboard wizard item for every alias in force, markets in ascending order, market 90 left
  // out; the items already in the list stay in front.
  void GenHotkeyItem(std::vector<KeyboardItemInfo>& items);

 private:
  CContractAlias();
  ~CContractAlias() = default;

  std::map<uint16_t, std::unique_ptr<InternalDetails::CAliasList>> m_mapAliasList;
  static CContractAlias* sm_pInstance;
};
