// Delayed overseas markets with their notice texts, and per overseas market the instrument kinds with
// product code, exchange and F10 flag. Both arrive with the common configuration answer (download with
// MD5: the stored "data" object under "%s\Data\...json", restored at first use).
//
// Thread affinity: written by the common configuration's work-end delegate and read by views, all on the
// UI thread; each holder's tables are also guarded by its mutex.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Marketcore/MarketCode.h"

#define REFDATA_API __attribute__((visibility("default")))

struct OverseasMarketConfigItem {
  int32_t market = 0;
  std::string content;
  std::string link;
  std::string logEvent;
};

struct WaipanCodeConfigItem {
  std::string code;
  std::string exchangeId;
  std::string exchangeName;
  int32_t exchangeSort = 0;
  bool hasF10 = false;
  uint8_t market = 0;
  std::string name;
  uint8_t type = 0;
  std::string variety;
  std::string varietyName;
};

class REFDATA_API OverseasMarketConfigMgr {
 public:
  static OverseasMarketConfigMgr* GetInstance();
  static void ReleaseInstance();
  virtual ~OverseasMarketConfigMgr() = default;

  bool LoadCodeConfig();
  void ParseData(const rapidjson::Value& member);
  std::string GetCodeConfigMd5() const;
  bool IsDelayMarket(int market) const;
  std::string GetDelayContent(int market) const;
  std::string GetDelayLink(int market) const;

 private:
  OverseasMarketConfigMgr();
  bool Apply(const rapidjson::Value& data);

  mutable std::mutex mutex_;
  std::string md5_ = "overseasMarketMd5";
  std::vector<OverseasMarketConfigItem> items_;
};

class REFDATA_API WaipanMarketConfigMgr {
 public:
  static WaipanMarketConfigMgr* GetInstance();
  virtual ~WaipanMarketConfigMgr() = default;

  void ParseData(const rapidjson::Value& member);
  std::string GetWaipanConfigMd5() const;
  std::string GetProductCode(uint8_t market, int type) const;
  bool IsWaipanMarketSupport(uint8_t market) const;
  bool IsWaipanCodeF10Support(const MarketCode& code) const;
  // Restores from the file again (the constructor does it; tests after changing the root).
  bool LoadCodeConfig();
  void ResetForTest();

 private:
  WaipanMarketConfigMgr();
  bool Apply(const rapidjson::Value& data);

  mutable std::mutex mutex_;
  std::string md5_ = "waipanCodeMd5";
  std::map<uint8_t, std::vector<WaipanCodeConfigItem>> items_;
};

// Hands the three configuration holders' MD5 texts and parsers to the common configuration request.
REFDATA_API void InstallRefDataConfigHooks();
