// The contracts the trade servers list for the logged-in account, and the product table of the shipped
// configuration.
//
// Thread affinity: the contract lock guards the futures and option indexes (lookups by copy take it); the
// option-name lock guards the option names; the rest is filled and read on the UI thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/derurir/DerurirFields.h"
#include "Marketcore/derurir/DerurirRecords.h"

class DERURIR_API CDerurirContract {
 public:
  using ProductMap = std::map<std::wstring, std::map<std::wstring, std::vector<DERURIR::tagDerurirContractItem>>>;

  static CDerurirContract* GetInstance();
  static void ReleaseInstance();

  bool SetContract(std::vector<DERURIR::tagDerurirContractItem>& items, bool append);
  std::vector<DERURIR::tagDerurirContractItem>& GetContract() { return futures_; }
  const ProductMap& GetContractMap() const { return futuresTree_; }
  const ProductMap& GetOptionContractMap() const { return optionTree_; }

  DERURIR::tagDerurirContractItem SearchContractByCode(const std::wstring& id);
  DERURIR::tagDerurirContractItem SearchContractWithOptionByCode(const std::wstring& id);
  const DERURIR::tagDerurirContractItem& SearchOptionContractByCode(const std::wstring& id) const;
  const DERURIR::tagDerurirContractItem& SearchContractByQvCode(const std::wstring& qv) const;
  const DERURIR::tagDerurirContractItem& SearchVarietyByCode(const std::wstring& product) const;
  std::wstring GetVarietyCode(const std::wstring& name, bool shortName) const;
  std::wstring GetVarietyName(const std::wstring& product, bool shortName) const;
  std::wstring GetMarketName(const std::wstring& exchangeId) const;
  std::wstring GetMarketCode(const std::wstring& shortName) const;
  std::wstring ConvertDCEOptionTradeCode2QuoteCode(const std::wstring& code) const;
  std::wstring ConvertDCEOptionQuoteCode2TradeCode(const std::wstring& code) const;
  void SetMkCode2DerurirOptionName(const MarketCode& code, const std::string& name);
  std::string GetDerurirOptionName(const MarketCode& code);
  bool CheckContractRisk(const DERURIR::VZCCHZCXRes_FT30014& position, std::wstring& message);

  bool HasOption(const std::wstring& id);

 private:
  CDerurirContract() = default;

  std::vector<DERURIR::tagDerurirContractItem> futures_;
  ProductMap futuresTree_;
  ProductMap optionTree_;
  std::map<std::wstring, std::wstring> dceTradeToQuote_;
  std::map<std::wstring, std::wstring> dceQuoteToTrade_;
  std::mutex contractLock_;
  std::map<std::wstring, DERURIR::tagDerurirContractItem> futuresIndex_;  // under contractLock_
  std::map<std::wstring, DERURIR::tagDerurirContractItem> qvIndex_;
  std::map<std::wstring, DERURIR::tagDerurirContractItem> optionIndex_;   // under contractLock_
  std::mutex optionNameLock_;
  std::map<MarketCode, std::string> optionNames_;  // under optionNameLock_
};

namespace DERURIR {
DERURIR_API bool IsOption(const std::wstring& id);
DERURIR_API std::wstring GetQuoteInstrumentFromTradeInstrument(const std::wstring& id);
DERURIR_API std::wstring GetTradeInstrumentFromQuoteInstrument(const std::wstring& id);
DERURIR_API MarketCode GetQuoteMarketFromTradeCode(const MarketCode& code);
DERURIR_API MarketCode GetTradeMarketFromQuoteCode(const MarketCode& code);
// Narrow (code page 936) forms of the two conversions.
DERURIR_API std::string QuoteFromTrade(const std::string& id);
DERURIR_API std::string TradeFromQuote(const std::string& id);
}  // namespace DERURIR

struct FutProductItem {
  std::wstring ProductID, ExchangeID, Variety, VarietyShortName;
  int VolumeMultiplier = 0;
  std::wstring MeasurementUnit, QuoteUnit;
  float MinPriceChange = 0;
  int Precision = 0;
};

class DERURIR_API FutProductInfo {
 public:
  static FutProductInfo* GetInstance();
  static void ReleaseInstance();
  int GetProductInfo(FutProductItem& out, int unused, const std::wstring& productId) const;
  int GetProductInfo(FutProductItem& out, std::string code, bool unused) const;
  // The table from an XML text (tests; the instance reads the shipped file).
  int LoadFromText(const std::string& xml);
  size_t Size() const { return items_.size(); }

 private:
  FutProductInfo();
  std::map<std::wstring, FutProductItem> items_;
};
