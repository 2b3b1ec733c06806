// The brokerage's list of trade notices (ids of notice pages), kept in "TradeNoticeConfig.dat" across
// restarts, and which of them the user has read.
//
// Thread affinity: UI thread only.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "mfc/cstring.h"

#define MARKETCORE_API __attribute__((visibility("default")))

class MARKETCORE_API TradeNoticeDataMgr {
 public:
  static constexpr uint32_t kMagic = 0x0134B3C4;

  static TradeNoticeDataMgr* GetInstance();
  static void ReleaseInstance();
  virtual ~TradeNoticeDataMgr();

  std::string GetTradeNoticeMd5() const { return md5_; }
  // The common-data answer's "tradeNoticeConfigs" member: {"status", "msg", "data": list object}.
  void ParseData(const rapidjson::Value& answer);
  bool IsAllRead() const;
  void ReadAll();
  const std::vector<std::wstring>& Ids() const { return ids_; }

  bool DoLoadTradeNoticeConfigData();
  void DoSaveTradeNoticeConfigData(const std::string& json);
  // Takes a list object {"expire", "md5", "entity"}; false (nothing changed) unless "expire" is 1.
  bool ParseTradeNoticeConfigData(const rapidjson::Value& list);
  static std::wstring GetTradeNoticeConfigDir();

 private:
  TradeNoticeDataMgr();
  std::string md5_ = "tradeNoticeMd5";
  std::vector<std::wstring> ids_;
  std::vector<CStringW> read_;
};
