// One market's dictionary: its entries in arrival order, the header (sequence number, valid count,
// checksum), a hash index by (market, interID, code) and one by code, and the market's ".dat" file
// with its program copy and its SQLite copy. Used on the UI thread only, through StockDictCenter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Marketcore/dict/CodeIndex.h"
#include "Marketcore/dict/DictTypes.h"

namespace InternalDetails {

struct StockDictKey {
  uint16_t market = 0;
  uint64_t interID = 0;
  std::string code;
  bool operator==(const StockDictKey& o) const {
    return market == o.market && interID == o.interID && code == o.code;
  }
};

struct StockDictKeyHash {
  size_t operator()(const StockDictKey& k) const;
};



class CStockDictList {
 public:
  explicit CStockDictList(uint16_t market);

  // Replaces the content with the market's file; true when that file was valid. An invalid file is
  // replaced by the program's copy once (unless `restored`), which is then loaded.
  bool LoadFromFile(bool restored);
  bool SaveToFile(const StockDictFileHeader& header, const std::vector<StockDictFileItem>& items) const;
  bool SaveToDatabase() const;
  void MergeItems(uint64_t seqID, const std::vector<StockDictFileItem>& items);
  void ReplaceItems(uint64_t seqID, const std::vector<StockDictFileItem>& items);
  void Clear();
  uint64_t DelErrorMarketSeqID(uint64_t seqID);
  void UpdateQuoteListInfo() const;

  const std::vector<StockDictFileItem>& GetItems() const { return m_items; }
  const StockDictFileHeader& GetHeader() const { return m_header; }
  uint16_t GetMarket() const { return m_market; }

  // Lookups through the indexes; null when absent. By code, a live entry is preferred over a withdrawn
  // one of the same code, else the first in list order.
  const StockDictFileItem* Find(uint64_t interID, std::string_view code) const;
  const StockDictFileItem* FindByCode(std::string_view code) const;

  // Paths of the market's files (native): the user's ".dat", the program's ".dat", the user's ".db".
  std::string UserFilePath() const;
  std::string ProgramFilePath() const;
  std::string DatabasePath() const;

  // The file's frame over a header and entries; false when the bytes are not a valid file.
  static std::string EncodeFile(const StockDictFileHeader& header, const std::vector<StockDictFileItem>& items);
  static bool DecodeFile(const unsigned char* data, uint64_t size, StockDictFileHeader& header,
                         std::vector<StockDictFileItem>& items);

 private:
  bool ReadFile(const std::string& path);
  bool RestoreFromProgramCopy();
  void RebuildIndex();
  void IndexCode(size_t position);
  StockDictFileHeader MakeHeader(uint64_t seqID) const;

  uint16_t m_market;
  StockDictFileHeader m_header;
  std::vector<StockDictFileItem> m_items;
  std::unordered_map<StockDictKey, size_t, StockDictKeyHash> m_index;
  CodeIndex m_codeIndex;
};

// Writes an entry's name, pinyin, type, flag and trading status into its quote record; false when the
// quote center is not there.
bool RefreshQuoteRecord(const StockDictFileItem& item);

// The valid-entry header of a market over entries.
StockDictFileHeader ComputeHeader(uint16_t market, uint64_t seqID, const std::vector<StockDictFileItem>& items);

}  // namespace InternalDetails
