// The plate table (groups of instruments): shipped "\data\bankuai.dat" beside the program, a working
// copy under the configuration root, merged from the info server's plate answers and rewritten after
// each; a lookup from instrument to plate, and plate records attached to the quote center's entries.
// UI thread only; no lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Marketcore/BufferReader.h"
#include "Marketcore/MarketCode.h"

struct BankuaiFileHeader {
  int32_t updateDate = 0;
  int32_t updateTime = 0;
  int32_t plateCount = 0;
};

struct BankuaiMember {
  char code[16] = {};
  uint8_t market = 0;
};
constexpr size_t kBankuaiMemberSize = 17;

struct BankuaiInfo {
  int32_t reserved0 = 0;
  int32_t plateId = 0;
  uint8_t plateType = 0;
  char plateName[17] = {};
  int32_t updateDate = 0;
  int32_t updateTime = 0;
  int32_t reserved1 = 0;
  uint8_t valid = 0;
  int32_t memberCount = 0;
  std::vector<BankuaiMember> members;  // in memory only
};
constexpr size_t kBankuaiInfoSize = 43;

class CBankuaiData {
 public:
  static CBankuaiData* GetInstance();
  static void ReleaseInstance();

  void GetUpdateDataTime(int32_t& date, int32_t& time) const;
  bool ProcessBankuaiBufferData(BufferReader reader);
  const BankuaiInfo& GetBankuaiInfo(const MarketCode& code) const;
  const BankuaiInfo& GetBankuaiInfo(int32_t plateId) const;
  const std::map<int32_t, BankuaiInfo>& Plates() const { return m_plates; }

  // The file's frame over a header and plates (ascending id), and its reader; plates read before a
  // failure stay in `plates`.
  static std::string Encode(const BankuaiFileHeader& header, const std::map<int32_t, BankuaiInfo>& plates);
  static bool DoLoadBankuaiData(const std::string& path, BankuaiFileHeader& header, std::map<int32_t, BankuaiInfo>& plates);

 private:
  CBankuaiData();
  bool DoSaveBankuaiData() const;
  static std::string GetBankuaiFileName(bool installed);
  void BuildMarketCode2BankuaiIDMap();

  BankuaiFileHeader m_header;
  std::map<int32_t, BankuaiInfo> m_plates;
  std::map<MarketCode, int32_t> m_lookup;
};

