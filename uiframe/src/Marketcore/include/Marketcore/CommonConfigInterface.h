// The remote feature switches and the client of the common configuration bundle
// ("/api/appconfig/commonData"): three requests (bundle, switches, trade notices), one object each; the
// switch part of an answer is applied here and written to "configcommonswitch.xml", the other parts
// go to their owners.
#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

class CMarkup;
class ReqHttpToJson;

struct ConfigCommonSwitch {
  int32_t hq_mjkx_zdyzhq = 1;
  int32_t hq_l2mm = 0;
  int32_t shouYe_rlt = 0;
  int32_t xiangQing_rlt = 0;
  int32_t shouYe_rlt_fs = 0;
  int32_t xiangQing_rlt_fs = 0;
  int32_t hq_glqq = 0;
  int32_t qiQuan_l2 = 0;
  int32_t hq_ddsx = 1;
  int32_t hx_show_appLine = 0;
  int32_t ctp_is_open = 0;
  int32_t ctp_is_open_independent = 1;
  int32_t seriesOptionsOpen = 0;
  int32_t zixun_newServer = 1;
  int32_t toolbox_open = 1;
  int32_t diyPageStatus = 1;  // no key: toolbox_open as taken for this run
  int32_t exportdata_open = 1;
  int32_t simCloudOrder_open = 1;
  int32_t codeTable_open = 1;
  int32_t tjxq_menu_open = 0;
  int32_t tjxq_top_open = 0;
  int32_t arbitrageOpen = 0;
  int32_t probeOpen = 0;
  int32_t tradeProbeOpen = 0;
};
static_assert(sizeof(ConfigCommonSwitch) == 24 * 4, "the getters are compiled into other libraries");

class CommonConfigInterface {
 public:
  static CommonConfigInterface* GetInstance();
  static void ReleaseInstance();

  // Each starts its request and returns 0 at once; a request of the same kind that still runs is
  // not doubled.
  int RequestCommonConfig();
  int RequestSwitchConfig();
  int RequestTradeNotice();
  bool HasRequestSwitchConfig() const { return m_bHasRequestSwitchConfig; }

  bool IsSupportCustomAndSecondPeriod() const { return m_stSwitch.hq_mjkx_zdyzhq != 0; }
  bool IsShowL2TotalBuySell() const { return m_stSwitch.hq_l2mm != 0; }
  bool IsShowHomeHotChart() const { return m_stSwitch.shouYe_rlt != 0; }
  bool IsShowHomeHotChartFenshi() const { return m_stSwitch.shouYe_rlt_fs != 0; }
  bool IsShowDetailsHotChartFenshi() const { return m_stSwitch.xiangQing_rlt_fs != 0; }
  bool IsSupportStockRelatedOption() const { return m_stSwitch.hq_glqq != 0; }
  bool IsShowOptionL2() const { return m_stSwitch.qiQuan_l2 != 0; }
  bool IsShowLargeOrderSift() const { return m_stSwitch.hq_ddsx != 0; }
  bool IsShowAPPLine() const { return m_stSwitch.hx_show_appLine != 0; }
  bool IsOpenTradeCTP() const { return m_stSwitch.ctp_is_open > 0; }
  bool IsOpenIndependentTradeCTP() const { return m_stSwitch.ctp_is_open_independent > 0; }
  bool IsSeriesOptionsOpen() const { return m_stSwitch.seriesOptionsOpen > 0; }
  bool IsUseNewMineServer() const { return m_stSwitch.zixun_newServer != 0; }
  bool IsSupportDIYPage() const { return m_stSwitch.toolbox_open != 0; }
  bool IsSupportDIYPageStatus() const { return m_stSwitch.diyPageStatus != 0; }
  bool IsExportDataOpen() const { return m_stSwitch.exportdata_open > 0; }
  bool IsSimCloudOrderOpen() const { return m_stSwitch.simCloudOrder_open > 0; }
  bool IsUseNewUniStockDict() const { return m_stSwitch.codeTable_open > 0; }
  bool IsTjxqMenuOpen() const { return m_stSwitch.tjxq_menu_open > 0; }
  bool IsTjxqTopOpen() const { return m_stSwitch.tjxq_top_open > 0; }
  bool IsArbitrageOpen() const { return m_stSwitch.arbitrageOpen > 0; }
  bool IsProbeOpen() const { return m_stSwitch.probeOpen > 0; }
  bool IsTradeProbeOpen() const { return m_stSwitch.tradeProbeOpen > 0; }

  void SetSuppotDIYPageStatus() { m_stSwitch.diyPageStatus = m_stSwitch.toolbox_open; }

  CommonConfigInterface(const CommonConfigInterface&) = delete;
  CommonConfigInterface& operator=(const CommonConfigInterface&) = delete;
  ~CommonConfigInterface();

 private:
  CommonConfigInterface();

  std::wstring GetCommonSwitchInfoDir(bool programFolder) const;
  int ParseCommonSwitchInfoFile(CMarkup& xml, ConfigCommonSwitch& switches);
  int SaveCommonSwitchInfoToFile();
  void ParseSwitchConfig(const rapidjson::Value* value);
  void ParseOverseasMarketConfig(const rapidjson::Value*) {}
  void OnHttpWorkEndCommonConfig(int);
  void OnHttpWorkEndSwitchConfig(int);
  void OnHttpWorkEndTradeNotice(int);
  std::wstring GetServerAddr() const;

  enum class Kind { kBundle, kSwitch, kTradeNotice };
  ReqHttpToJson*& Slot(Kind kind);
  int StartRequest(Kind kind, const std::string& query);
  // Common steps of the three handlers; null when there is nothing to apply.
  rapidjson::Document* TakeAnswer(Kind kind, const wchar_t* logName);
  void Release(Kind kind);

  ReqHttpToJson* m_pCommonConfigReq = nullptr;
  ReqHttpToJson* m_pSwitchConfigReq = nullptr;
  ReqHttpToJson* m_pTradeNoticeReq = nullptr;
  std::string m_strReserved;
  std::string m_strSwitchMd5 = "switchMd5";
  bool m_bHasRequestSwitchConfig = false;
  int32_t m_nReserved = 0;
  ConfigCommonSwitch m_stSwitch;

  static CommonConfigInterface* m_pInstance;
};
