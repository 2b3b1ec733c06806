// The quote navigation table: for each main navigation type the ordered sub-menu entries (caption, the
// quote list the entry opens, icon key), the lookups from a market, an instrument, a plate or a list
// request to its entry, the market-to-plate numbers of the frame's navigation bars, and the three page
// switches that open an instrument's K-line page.
//
// Thread affinity: UI thread only; nothing is locked (the one-time construction is thread-safe).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/QuoteReqInfo.h"

enum ECQuoteNaviMainType : int32_t {
  QUOTE_NAVI_DOMESTIC_FUTURES = 0,
  QUOTE_NAVI_INTERNATIONAL_FUTURES = 1,
  QUOTE_NAVI_GOLD_SPOT = 2,
  QUOTE_NAVI_FOREIGN_EXCHANGE = 3,
  QUOTE_NAVI_OPTIONS = 4,
  QUOTE_NAVI_GLOBAL_INDEXES = 5,
  QUOTE_NAVI_STOCKS_FUNDS = 6,
  QUOTE_NAVI_NEWS = 7,
  QUOTE_NAVI_CUSTOM = 8,
};

struct SubMenuNavigation {
  std::wstring mainTypeName;
  std::wstring name;
  int32_t reqType = 0;   // a QuoteListReqType
  int32_t reqValue = 0;  // market for type 0, plate for type 1, else 0
  std::wstring iconKey;
};

// What the table takes from subsystems built elsewhere; set at start-up on the UI thread. An empty
// function stands for "not available": unsupported, nothing done, no tabs.
struct QuoteNavigationNeighbours {
  std::function<bool(int market)> isSupportExchange;  // CTradeServerManager::IsSupportExchange
  std::function<bool()> isSupportGfexOption;          // CTradeServerManager::IsSupportGfexOption
  std::function<void(int plate)> setMultiChartPlate;  // EMultiStockDataMgr::SetCurrentPlate
  std::function<void(const MarketCode&)> addRecentlyView;  // DERURIR::OwnChoiceInterface::AddRecentlyView
  std::function<int()> choiceTabCount;                     // DERURIR::OwnChoiceInterface::GetChoiceTabCount
};
QuoteNavigationNeighbours& GetQuoteNavigationNeighbours();

// The main type whose caption is `caption` (the captions of ECQuoteNaviMainType); -1 for any other text.
int NaviMainTypeOfCaption(const std::wstring& caption);

class QuoteMarketInfo {
 public:
  static QuoteMarketInfo& GetInstance();

  void LoadNavigationDomestic();
  void LoadNavigationOption();
  // Rebuilds the domestic or the option table when an exchange's support changed; true when it did.
  bool ReloadNavigation();

  // Types outside 0 to 6 share one empty table.
  std::vector<SubMenuNavigation>& GetSubMenuNavigation(ECQuoteNaviMainType type);
  // Lookups: the first match is copied into `out`; on false `out` is left as it was.
  bool GetSubMenuInfo(ECQuoteNaviMainType type, const std::wstring& name, SubMenuNavigation& out);
  bool GetSubMenuInfoByMarket(const MarketCode& code, SubMenuNavigation& out);
  bool GetSubMenuInfoByMarketCode(const MarketCode& code, SubMenuNavigation& out);
  bool GetSubMenuInfoByPlateAndMarket(const int& market, SubMenuNavigation& out);
  bool GetSubMenuInfoByReqInfo(const QuoteListReqItem& request, SubMenuNavigation& out);
  static int GetMarket2BankuaiID(int market, int type);

  void SetSwitchMarketPlateCallback(std::function<void(const std::wstring&, bool)> callback);
  void SwitchMarketPlateCallback(const std::wstring& plate, bool fromMenu);

  bool SwitchStyle2KLineByMarketCode(const MarketCode& code, bool fromList, int period, const std::wstring& activeBy);
  bool SwitchStyle2KLineByReqInfo(const QuoteListReqItem& request, const MarketCode& code,
                                  const std::wstring& activeBy);
  bool SwitchStyle2SameVarietyByMarketCode(const MarketCode& code);

  // Back to the tables as construction leaves them, without callback (tests).
  void ResetForTest();

 protected:
  QuoteMarketInfo();

 private:
  void Build();
  void JumpToRecentList(const MarketCode& code, const std::wstring& activeBy);
  bool OpenOptionPage(const MarketCode& code, const std::wstring& activeBy);

  std::vector<SubMenuNavigation> tables_[7];
  std::function<void(const std::wstring&, bool)> callback_;
};
