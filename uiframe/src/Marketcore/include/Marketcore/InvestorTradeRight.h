// The trading rights the brokerage grants the logged-on investor beyond ordinary futures trading (open
// exchanges, option trading, special-authority varieties), fetched from the trade-center web service for
// one account at a time; and, per account on disk, the special-authority varieties the user confirmed.
//
// Thread affinity: UI thread only; no lock.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "mfc/cstring.h"

#define MARKETCORE_API __attribute__((visibility("default")))

class ReqHttpToJson;

// What the rights take from the trading protocol, the preferences and the developer settings. An empty
// function is a neighbour not there yet: logged once; exchange ids read empty, statuses as nothing stored.
struct TradeRightHooks {
  // DERURIR::GetExchangeIdByMarket / GetOptionExchangeIdByMarket.
  std::function<std::string(int market, bool option)> exchangeIdByMarket;
  // CPreferSetting::Get/SetOpenOptionTradeStatus; get leaves `status` alone when nothing is stored.
  std::function<void(const std::string& account, int& status)> getOpenOptionTradeStatus;
  std::function<void(const std::string& account, int status)> setOpenOptionTradeStatus;
  std::function<bool()> skipOptionVerify;  // TestPPManager::HasTestSkipOptionVerify
  std::function<bool(const MarketCode&)> knownInstrument;  // QuoteCenter::GetStock != null
};
MARKETCORE_API TradeRightHooks& GetTradeRightHooks();

struct TradeRightSettings {
  // The trade-center service used when the server skeleton names none.
  std::wstring defaultServer =
      L"https://tc.vzterminal.cn/tradeCenter/userPersonalization/investorSpecTradeRightUnifiedController/";
};
MARKETCORE_API TradeRightSettings& GetTradeRightSettings();

constexpr unsigned WM_TRADE_RIGHTS_UPDATED = 1319;
constexpr unsigned BC_TRADE_RIGHTS_UPDATED = 81;

class MARKETCORE_API InvestorTradeRight {
 public:
  struct OpenCondition {
    CString specialVarietyCode;
    CString hasOpenedSpecialRight;
  };
  struct ExchangeAuthority {
    CString exchange;
    std::vector<OpenCondition> conditions;
  };

  static InvestorTradeRight* GetInstance();
  static void ReleaseInstance();

  int RequestTradeRight(const std::string& investorId);
  bool IsOpenExchangeTradeRight(const std::string& account, int market);
  bool IsOpenExchangeTradeRight(const MarketCode& code);
  bool IsOpenOptionTradeRight();
  bool IsOpenSpecialAuthVarietyRight(const std::string& account, unsigned short market, const std::string& variety,
                                     bool isOption);
  bool IsSpecialAuthVarietyConfirm(const std::string& account, const MarketCode& code);
  void AddSpecialAuthVarietyConfirm(const std::string& account, const MarketCode& code);

  const CString& Account() const { return account_; }
  int OpenStatus() const { return openStatus_; }
  bool InFlight() const { return request_ != nullptr; }
  std::wstring GetTradeAuthorityDBFileName(const std::string& account) const;
  CString GetServerAddr() const;

  virtual ~InvestorTradeRight();

 private:
  InvestorTradeRight() = default;
  void OnHttpWorkEndTradeRight(int workId);
  void LoadConfirmations(const std::string& account);
  void Retire();
  static std::wstring CurrentAccount();

  CString account_;
  std::map<CString, ExchangeAuthority> options_;
  std::map<CString, ExchangeAuthority> futures_;
  std::map<CString, CString> exchanges_;
  int openStatus_ = -3;
  std::map<CString, int> optionStatus_;
  std::map<int, std::set<std::string>> confirmed_;
  ReqHttpToJson* request_ = nullptr;
  ReqHttpToJson* finished_ = nullptr;
};
