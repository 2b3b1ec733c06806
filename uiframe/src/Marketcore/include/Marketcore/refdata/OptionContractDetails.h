// Option contract and variety details from the option-details web service, cached per contract and per
// variety code; the asking window learns of new details by a posted message (1386 contract, 1387 varieties).
//
// Thread affinity: UI thread; the HTTP base delivers work ends through that thread's message loop.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Marketcore/MarketCode.h"
#include "Marketcore/ReqHttpToJson.h"
#include "mfc/cstring.h"

#define REFDATA_API __attribute__((visibility("default")))

struct ContractInfo {
  std::wstring contractMonth, endDate, exercisePrice, lastTradeDate, optionType, remainingPeriod;
};

struct OptionVarietyInfo {
  std::wstring marketId, minChangePrice, securityCode, tradeCode, tradeUnit;
};

// Used when the server lists have no option-details service (kind 51).
struct OptionDetailsSettings {
  std::wstring defaultAddress = L"https://optionsvc.vzterminal.cn/marketSvc/optionController/";
};
REFDATA_API OptionDetailsSettings& GetOptionDetailsSettings();

class REFDATA_API OptionContractDetails {
 public:
  static constexpr unsigned WM_OPTION_CONTRACT_INFO_READY = 1386;
  static constexpr unsigned WM_OPTION_VARIETY_INFO_READY = 1387;

  static OptionContractDetails* GetInstance();
  static void ReleaseInstance();
  // Stops and frees the running requests.
  ~OptionContractDetails();

  int GetOptionContractInfo(long target, const MarketCode& code);
  int GetOptionContractInfo(long target, const std::string& code, int market);
  int GetOptionVarietyInfo(long target);
  const ContractInfo& GetContractInfo(const MarketCode& code) const;
  const OptionVarietyInfo& GetOptionVarietyInfo(const CString& varietyCode) const;
  const OptionVarietyInfo& GetContractVarietyInfo(const MarketCode& code) const;
  size_t PendingContractRequests() const { return pending_.size(); }

 private:
  struct Pending {
    long target = 0;
    MarketCode code;
  };
  OptionContractDetails() = default;
  CString GetServerAddr() const;
  void OnHttpWorkEndContractInfo(int id);
  void OnHttpWorkEndVarietyInfo(int id);

  std::map<MarketCode, ContractInfo> contracts_;
  std::map<std::wstring, OptionVarietyInfo> varieties_;
  std::map<int, Pending> pending_;
  long varietyTarget_ = 0;
  std::unique_ptr<ReqHttpToJson> contractReq_;
  std::unique_ptr<ReqHttpToJson> varietyReq_;
};
