// The data behind the home page and its hot-contract, related-contract, hot-chart and ranking widgets: the
// hot contract list, the user's stored hot and chosen lists ("\trade\config\hotContract.ini", defaults in
// "\trade\config\defaultHotContract.ini"), the selected code with its related and similar contracts, and
// the index lists of the futures variety data. Quote records come from the quote center.
//
// A copyable value class with one process-wide instance; page elements may hold their own copies.
// Thread affinity: UI thread only.
#pragma once

#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

#define REFDATA_API __attribute__((visibility("default")))

struct StockInfo;

class REFDATA_API MainPageData {
 public:
  MainPageData() = default;
  MainPageData(const MainPageData&) = default;
  MainPageData& operator=(const MainPageData&) = default;

  static MainPageData* GetInstance();
  static void ReleaseInstance();

  void SetHotContractList(const std::vector<MarketCode>& list) { m_vecHotContract = list; }
  const std::vector<MarketCode>& GetHotContractList() const { return m_vecHotContract; }
  std::vector<StockInfo*> GetHotContractStockList() const;

  bool ReadLocalHotContractList(std::vector<MarketCode>& out);
  bool ReadLocalSelectingContractList(std::vector<MarketCode>& out);
  // Both texts in the stored entry format ("code#market;...").
  void SaveLocalHotContractList(const std::wstring& hotText, const std::wstring& chosenText);
  void RecoverLocalHotContractList();

  void SetSelectedCode(const MarketCode& code);
  const MarketCode& GetSelectedCode() const { return m_selectedCode; }
  std::vector<MarketCode>& GetSelectedCodeRelatedContractList() { return m_vecRelatedContract; }
  std::vector<StockInfo*> GetSelectedCodeRelatedContractStockList();
  std::vector<MarketCode>& GetSelectedCodeSimilarContractList();
  std::vector<StockInfo*> GetSelectedCodeSimilarContractStockList();

  const std::vector<MarketCode>& GetHotChartIndustryIndexList() const;
  const std::vector<MarketCode>& GetHotChartVarietyIndexList() const;
  const std::vector<MarketCode>& GetPriceChangeRankIndustryIndexList() const;
  const std::vector<MarketCode>& GetPriceChangeRankVarietyIndexList() const;
  std::vector<StockInfo*> GetHotChartIndustryIndexStockList() const;
  std::vector<StockInfo*> GetHotChartVarietyIndexStockList() const;
  std::vector<StockInfo*> GetPriceChangeRankIndustryIndexStockList() const;
  std::vector<StockInfo*> GetPriceChangeRankVarietyIndexStockList() const;

  const std::vector<MarketCode>& GetDerurirIndustryIndexList();
  const std::vector<StockInfo*>& GetDerurirIndustryIndexStockList();
  // One process-wide list, overwritten by the next call.
  std::vector<MarketCode>& GetDerurirIndustryIndexComponentList(int indexId);
  std::vector<StockInfo*> GetDerurirIndustryIndexComponentStockList(int indexId);

  // "code#market" entries separated by ";" as stored: empty pieces skipped, a missing or non-numeric
  // market gives 0.
  static std::vector<MarketCode> ParseContractList(const std::wstring& value);

 private:
  static std::vector<StockInfo*> Records(const std::vector<MarketCode>& codes);
  bool ReadStored(const wchar_t* key, std::vector<MarketCode>& stored, std::vector<MarketCode>& out);

  std::vector<MarketCode> m_vecHotContract;
  std::vector<MarketCode> m_vecSimilarContract;
  std::vector<MarketCode> m_vecRelatedContract;
  std::vector<MarketCode> m_vecDerurirIndustryIndex;
  std::vector<StockInfo*> m_vecDerurirIndustryIndexStock;
  MarketCode m_selectedCode;
  std::vector<MarketCode> m_vecLocalHotContract;
  std::vector<MarketCode> m_vecLocalSelectingContract;

  static MainPageData* m_pInstance;
};
