// The two financial tables of the quote-list columns: the main table of 349-byte records and the
// second table of 137-byte records whose values are moved into the same per-instrument record. Each is
// shipped beside the program, kept as a working copy under the configuration root, merged from the info
// server's answers and rewritten after each merge. UI thread only; no lock.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

struct FinancialFileHeader {
  int32_t updateDate = 0;
  int32_t updateTime = 0;
  int32_t reserved = 0;
  int32_t recordCount = 0;
};

// The records travel and are stored as they stand; the fields read here are at fixed offsets.
struct FinancailDataHS {
  static constexpr size_t kSize = 349;
  std::array<unsigned char, kSize> bytes{};
  int32_t UpdateDate() const;
  int32_t UpdateTime() const;
  std::string Code() const;  // bytes 8-23 up to the first zero
  uint8_t Market() const { return bytes[24]; }
};

struct FinancailDataSB {
  static constexpr size_t kSize = 137;
  std::array<unsigned char, kSize> bytes{};
  int32_t UpdateDate() const;
  int32_t UpdateTime() const;
  std::string Code() const;  // bytes 0-15
  uint8_t Market() const { return bytes[16]; }
};

template <class Record>
class FinancialTable {
 public:
  void GetUpdateDataTime(int32_t& date, int32_t& time) const {
    date = m_header.updateDate;
    time = m_header.updateTime;
  }
  uint32_t CalcChecksumFinancial() const;
  int GetValidDataCount() const { return static_cast<int>(m_records.size()); }
  void ClearAllData();
  const std::vector<Record>& Records() const { return m_records; }
  const FinancialFileHeader& Header() const { return m_header; }

  static std::string Encode(const FinancialFileHeader& header, const std::vector<Record>& records);
  static bool DoLoadBankuaiData(const std::string& path, FinancialFileHeader& header, std::vector<Record>& records);

 protected:
  // Merges and saves; the received records that found no stored code are appended in arrival order.
  void Merge(const std::vector<Record>& received);
  bool DoSaveBankuaiData() const;
  void StartUp(const wchar_t* name, const wchar_t* file);

  FinancialFileHeader m_header;
  std::vector<Record> m_records;
  std::string m_working;
};

class CFinancialData : public FinancialTable<FinancailDataHS> {
 public:
  static CFinancialData* GetInstance();
  static void ReleaseInstance();
  bool ProcessFinancialHSBufferData(const std::vector<FinancailDataHS>& records);

 private:
  CFinancialData();
};

class CFinancialSBData : public FinancialTable<FinancailDataSB> {
 public:
  static CFinancialSBData* GetInstance();
  static void ReleaseInstance();
  bool ProcessFinancialSBBufferData(const std::vector<FinancailDataSB>& records);

 private:
  CFinancialSBData();
};

// Moves the values of a second-table record into an instrument's main record.
void TransferFinancialSB(const FinancailDataSB& from, unsigned char* hs);
