// Trading parameters per futures product and option product, from the "codeConfigs" part of the
// common configuration bundle, cached in "\data\codeconfig.json" under the configuration folder.
// Read and replaced on the UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "mfc/cstring.h"

struct MarketCode;

// Texts in code page 936.
struct CCOptionCode {
  int32_t market = 0;
  std::string tradeTime;
  std::string isHaveNight;
  int32_t type = 0;
  std::string name;
  std::string code;
  std::string codeC;
  std::string codeP;
  std::string exchangeId;
  std::string fullName;
  std::string quoteUnit;
  std::string measurementUnit;
  std::string volumeMultiplier;
  std::string minPriceChange;
  std::string listingDate;
  int32_t precision = 0;
  double priceTick = 0;
  int32_t volumeMultiple = 0;
};

struct CCFutureCode {
  std::string code;
  std::string codeCtp;
  std::string name;
  std::string fullName;
  std::string exchangeId;
  int32_t market = 0;
  int32_t type = 0;
  std::string isHaveNight;
  std::string volumeMultiplier;
  std::string measurementUnit;
  std::string quoteUnit;
  std::string minPriceChange;
  std::string listingDate;
  double priceTick = 0;
  int32_t precision = 0;
  int32_t volumeMultiple = 0;
};

// Case-sensitive ordinal order of wide text.
struct CStringLess {
  bool operator()(const CString& a, const CString& b) const { return a.str() < b.str(); }
};

class CodeConfigDataMgr {
 public:
  static CodeConfigDataMgr* GetInstance();
  static void ReleaseInstance();

  CodeConfigDataMgr(const CodeConfigDataMgr&) = default;
  CodeConfigDataMgr& operator=(const CodeConfigDataMgr&) = default;
  virtual ~CodeConfigDataMgr() = default;

  bool LoadCodeConfig();
  // `value` is the bundle's "codeConfigs" envelope.
  void ParseData(const rapidjson::Value& value);
  std::string GetCodeConfigMd5() const { return m_strCodeMd5; }

  int GetDecimal(int market, int type) const;
  double GetPriceTick(int market, int type) const;
  CString GetPriceTickString(int market, int type) const;
  int GetVolumeMultiple(int market, int type) const;
  std::string GetProductCode(int market, int type) const;
  std::string GetFutureListingDate(int market, int type) const;
  void GetFutureProductID(std::string& code, int market, int type) const;
  std::string GetOptionListingDate(int market, int type) const;
  CCOptionCode GetOptionMarketType(int market, int type) const;
  void GetOptionProductID(std::string& code, std::string& codeC, std::string& codeP, int market, int type) const;

  bool GetDecimal(int market, const std::string& code, int& decimals) const;
  bool GetPriceTick(int market, const std::string& code, double& tick) const;

  CString GetFutureProductNameByID(const CString& id) const;
  CString GetOptionProductNameByID(const CString& id) const;
  CString GetOptionCodeCByCode(const CString& code) const;
  CString GetOptionCodePByCode(const CString& code) const;

  CString GetQuoteUnit(const CString& code) const;
  CString GetMeasurementUnit(const CString& code) const;
  CString GetNameByCode(const CString& code, const CString& productId, const CString& exchangeId, bool compose) const;

  CString GetOptionCodeByTypeO(const int& market, const int& type) const;
  // One shared map, emptied and refilled by every call.
  const std::map<std::string, CCOptionCode>& GetMarketOptionCodesByCode(const int& market);
  std::vector<int32_t> GetOptionTradeTime(const MarketCode& marketCode);
  std::vector<CCOptionCode>& GetOptionVarietyCodes() { return m_vecOptionCodes; }

 private:
  CodeConfigDataMgr();
  static int32_t GenerateUniqueID();
  bool analyseJson(const rapidjson::Value& doc);
  std::wstring CachePath() const;
  const CCFutureCode* FindFuture(int market, int type) const;
  const CCOptionCode* FindOption(int market, int type) const;
  bool FindByCode(int market, const std::string& code, int32_t& precision, double& tick) const;
  const CCOptionCode* OptionByCode(const CString& code) const;

  std::string m_strCodeMd5 = "codeMd5";
  std::vector<CCOptionCode> m_vecOptionCodes;
  std::vector<CCFutureCode> m_vecFutureCodes;
  std::map<CString, CString, CStringLess> m_mapCodeName;
  std::map<CString, CCOptionCode, CStringLess> m_mapOptionCode;
  std::map<CString, CCFutureCode, CStringLess> m_mapFutureCode;
  std::map<std::string, CCOptionCode> m_mapMarketOptionCodes;

  static CodeConfigDataMgr* m_pInstance;
};
