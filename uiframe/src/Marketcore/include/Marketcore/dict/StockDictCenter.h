// The unified code dictionary: one CStockDictList per market, built from the market files on first use
// and kept current by the dictionary answers (CRequestStockDict); the supported-market lists, the check
// information of the requests, the main-contract tables, the trade side's name list and the keyboard
// items. UI thread only; the mutex guards only the keyboard registration.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/MarketRules.h"  // IsFutureTradeMarket, IsUseNewUniStockDict
#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/dict/DictTypes.h"
#include "Marketcore/dict/StockDictList.h"

const std::vector<unsigned short>& GetAllSupportMarket();
bool IsSupportMarketInStockDict(unsigned short market);

enum MainContractTypeFlag : uint8_t { kMainNone = 0, kMainT1F = 1, kMainT2F = 2, kMainT1S = 3, kMainT2S = 4 };

class StockDictCenter {
 public:
  static StockDictCenter* GetInstance();
  static void ReleaseInstance();

  StockDictCenter(const StockDictCenter&) = delete;
  StockDictCenter& operator=(const StockDictCenter&) = delete;

  const std::vector<unsigned short>& GetFutServerMarket() const;
  const std::vector<unsigned short>& GetMdsServerMarket() const;
  const std::vector<unsigned short>& GetNeiPanMarket() const;
  const std::vector<unsigned short>& GetSupportNonTradeMarket() const;
  const std::vector<unsigned short>& GetSupportTradeMarket() const;
  const std::vector<unsigned short>& GetMainMarket() const;

  bool LoadDictFromFileNew();
  bool SaveDict2Database();
  void GetStockDictCheckInfo(std::vector<MarketDictCheckInfo>& out) const;
  // Owned by the caller.
  std::vector<tagTradeStockName>* Convert2OldStockDict() const;
  void Regiest2SmartKeyborad();
  // The keyboard items of every entry that is offered for typing; pinyin initials are made from the name
  // where an entry carries none.
  void BuildKeyboardItems(std::vector<DictKeyboardItem>& out) const;
  void UpdateQuoteListInfo();

  // Lookups through the lists' indexes; null when absent.
  const StockDictFileItem* FindItem(uint16_t market, std::string_view code) const;
  const StockDictFileItem* FindItem(uint16_t market, uint64_t interID, std::string_view code) const;

  bool FindInitMainContract(MarketCode& out, const MarketCode& code) const;
  bool FindRealMainContract(MarketCode& out, const MarketCode& code) const;
  MainContractTypeFlag GetMainContractTypeFlag(const MarketCode& code) const;
  bool IsMainContinous(const MarketCode& code) const;
  bool IsMainContract(const MarketCode& code) const;

 private:
  friend class CRequestStockDict;
  friend class StockDictCenterTestAccess;

  StockDictCenter();
  ~StockDictCenter() = default;

  InternalDetails::CStockDictList* GetMarketStockDictList(unsigned short market);
  void UpdateDictList(uint64_t seqID, unsigned short market, const std::vector<StockDictFileItem>& items);
  void UpdateStockDictItemAndIndex(uint64_t seqID, unsigned short market, const std::vector<StockDictFileItem>& items);
  void UpdateStockDictItemAndIndexFullMarket(uint64_t seqID, unsigned short market,
                                             const std::vector<StockDictFileItem>& items);
  void UpdateMainContract(int kind, const std::vector<MarketCode>& first, const std::vector<MarketCode>& second);

  // The slot of a market, made when missing; keeps the direct table in step.
  std::unique_ptr<InternalDetails::CStockDictList>& Slot(unsigned short market);
  void Publish(unsigned short market);

  std::map<unsigned short, std::unique_ptr<InternalDetails::CStockDictList>> m_lists;
  // Every market's list by number, for lookups without a tree walk.
  std::vector<InternalDetails::CStockDictList*> m_byMarket = std::vector<InternalDetails::CStockDictList*>(65536);
  std::mutex m_mutex;
  static StockDictCenter* m_spInstance;
};
