// The varieties of each market as the quote server announces them (list extra information of kind 8): a
// type number, a second number, a short code and a display name per variety. The futures option data
// builds a market's option-type list from it. Kept in "\quote\marketvariety.dat" in the MD5-tagged data
// file format with the server's digest, which goes back with the next request.
//
// Thread affinity: UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define REFDATA_API __attribute__((visibility("default")))

struct MarketVarietyItem {
  uint16_t type = 0;
  uint16_t second = 0;
  char code[32] = {};  // at most 31 bytes, zero-terminated
  char name[64] = {};  // code page 936, at most 63 bytes, zero-terminated
};
static_assert(sizeof(MarketVarietyItem) == 100);

struct MarketVarietyInfo {
  uint16_t market = 0;
  uint16_t varietyCount = 0;  // as received
  std::vector<MarketVarietyItem> varieties;
};

class REFDATA_API MarketVarietyData {
 public:
  static MarketVarietyData* GetInstance();
  static void ReleaseInstance();

  const std::string& GetDataMd5() const { return m_strMd5; }
  bool ParseData(const std::string& digest, int count, const char* data, int length);
  void DoSaveData(const std::string& digest, int count, const char* data, int length);
  static bool DoLoadData(const std::wstring& path, int32_t& count, std::string& digest, std::string& data);
  static std::wstring GetStoreFileName(bool programFolder);

  // The first entry of the market; a shared empty entry (market 0) when there is none.
  const MarketVarietyInfo& GetVarietyList(uint16_t market) const;
  // Copies of the entries of the given markets, in their order; markets without an entry are skipped.
  std::vector<MarketVarietyInfo> GetMarketVarietyList(const std::vector<uint16_t>& markets) const;
  void SetMarketVarietyInfo(const std::string& digest, std::vector<MarketVarietyInfo>& markets);

 private:
  MarketVarietyData();
  bool LoadFrom(const std::wstring& path);

  std::string m_strMd5;
  std::vector<MarketVarietyInfo> m_vecMarkets;
  static MarketVarietyData* sm_pInstance;
};
