// The hot chart's related instruments, "\trade\config\derurir_related_peizhi.txt" under the program
// folder: for each related name, the (market, type) pairs that belong to it, in file order.
//
// Thread affinity: UI thread only; no lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#define REFDATA_API __attribute__((visibility("default")))

namespace DERURIR {

struct VarietyType {
  uint8_t market = 0;
  uint8_t type = 0;
  bool operator==(const VarietyType&) const = default;
};

class REFDATA_API QuoteHotChartData {
 public:
  static QuoteHotChartData* GetInstance();
  static void ReleaseInstance();

  // Appends the file's entries; a second read appends them again.
  void ReadHotChartData();
  const std::map<std::wstring, std::vector<VarietyType>>& GetZhishuRelatedDatas() const { return m_mapZhishuRelatedDatas; }
  // Appends the entries of a document text (from its first "{"); used by ReadHotChartData and the fuzz target.
  void ReadText(const std::string& text);

 private:
  std::wstring GetFilePath() const;
  std::map<std::wstring, std::vector<VarietyType>> m_mapZhishuRelatedDatas;
};

}  // namespace DERURIR
