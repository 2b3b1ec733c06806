// The contracts that make up each index, as downloaded in a packed block with answer 8539, kept in memory
// and saved with its MD5 to "\quote\indexcomponent.dat" so that the next start has it at once. The table
// only grows while the process runs: a newer block for an index already held reaches memory at the next
// start, through the file.
//
// Thread affinity: UI thread only; no lock.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

class IndexComponentData {
 public:
  // One component as the block carries it (22 bytes): market word (low byte used), code[14], then a
  // 32-bit and a 16-bit value kept with the entry.
  static constexpr size_t kEntrySize = 22;
  static constexpr size_t kRecordHeadSize = 20;
  static constexpr int32_t kFileMagic = 0x01343C45;

  static IndexComponentData* GetInstance();
  static void ReleaseInstance();

  // Merges a component block; false at the first record that declares no components or runs past the
  // block (the records before it stay).
  bool ParseData(int count, const char* data, int length);
  // Merges a block and, when that succeeds and the MD5 text is not empty, writes it to the file.
  void DoSaveData(const std::string& md5, int count, const char* data, int length);
  std::vector<MarketCode> GetIndexComponentCodeList(const MarketCode& index) const;
  // The MD5 of the table loaded at start (a block saved since is in the file only).
  const std::string& GetDataMd5() const { return m_strMd5; }
  // The keyed-file reader shared with the other downloaded tables (magic, count, MD5, block, magic).
  static bool DoLoadData(const std::wstring& path, int& count, std::vector<char>& md5, std::vector<char>& data);
  static std::wstring GetFilePath();

 private:
  IndexComponentData();

  using Entry = std::array<uint8_t, kEntrySize>;
  std::string m_strMd5;
  std::map<MarketCode, std::vector<Entry>> m_mapComponents;
};
