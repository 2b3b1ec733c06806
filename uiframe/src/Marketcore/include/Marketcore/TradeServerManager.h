// The trade side's server addresses, read from the server skeleton "skeleton.xml" (the user copy under the
// trade folder, first copied there from the program's "trade" folder): TCP server lists and HTTP service
// lists per server type, the checks of a downloaded candidate, the proxy choice and the login choices.
//
// Thread affinity: UI thread only; no lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mfc/cstring.h"
#include "netfetch/ProxyInfo.h"

#define MARKETCORE_API __attribute__((visibility("default")))

struct SERVER_HOST_INFO {
  std::wstring name;
  std::wstring ip;  // host name or dotted address
  int32_t port = 0;
  bool valid = false;  // set by the reader
};

// One green-channel proxy server of the skeleton; the credentials stay enciphered until used.
struct PROXY_SERVER_HOST_INFO {
  CString name;
  CString ip;
  CString uname;
  CString pwd;
  int32_t port = 0;
  int32_t proto_type = 0;
  int32_t hs_server_index = 0;  // into the futures trade server list
  int32_t hk_server_index = 0;
  int32_t spare = -1;
  bool valid = true;
};

class CTradeServerManager;
class DownloadToFile;

// The steps the manager leaves to other subsystems: the notices of the navigation data and the protection
// of stored passwords. An empty function is logged once as missing.
struct TradeServerManagerHooks {
  // LoadNoticeInfo: the skeleton's notices for the navigation-bar data.
  std::function<void(CTradeServerManager&)> loadNoticeInfo;
  // The system's protection of stored passwords for the current user (Base64 text out); false when the
  // secret cannot be protected or unprotected. Without a protection service no password is stored.
  std::function<bool(const std::wstring& plain, std::wstring& stored)> protectSecret;
  std::function<bool(const std::wstring& stored, std::wstring& plain)> unprotectSecret;
};
MARKETCORE_API TradeServerManagerHooks& GetTradeServerManagerHooks();

// Settings of the proxy side. The green channel's credentials are deciphered with this key.
struct TradeProxySettings {
  std::wstring credentialsKey = L"4&mwQ8zpd";
  // The server configuration's defaults and the configuration service the skeleton comes from.
  std::string defaultHotline = "400-888-5700";
  std::wstring defaultQsLinkUrl = L"https://qs.vzterminal.cn";
  std::wstring skeletonHost = L"https://cfg.vzterminal.cn";
  std::wstring skeletonBackupHost = L"https://cfg2.vzterminal.cn";
};
MARKETCORE_API TradeProxySettings& GetTradeProxySettings();

class MARKETCORE_API CTradeServerManager {
 public:
  enum TCP_SERVER_TYPE : int {
    DERURIR_TRADE_HOST = 0,
    CTP_TRADE_HOST = 1,
    CTP_QUOTE_HOST = 2,
    CTP_SIM_TRADE_HOST = 3,
    CTP_SIM_QUOTE_HOST = 4,
  };
  static constexpr int kTcpTypeCount = 5;
  static constexpr int kHttpTypeCount = 66;

  struct HTTP_SERVER_INFO {
    CString name;
    CString root;
    CString locate;
    int32_t power = 0;
  };

  static CTradeServerManager* GetInstance();
  static void ReleaseInstance();
  static bool IsInstanced();
  virtual ~CTradeServerManager();

  // Element names under `server` per type; "" for a type without one.
  static const wchar_t* TcpElementName(int type);
  static const wchar_t* HttpElementName(int type);
  void GetHttpServerLists(std::map<int, CString>& out) const;

  // Paths: the trade folder (ends with a separator), the user copy, the install copy, the candidate.
  static std::wstring TradePath();
  static std::wstring UserSkeletonPath();
  static std::wstring InstallSkeletonPath();
  static std::wstring CandidateSkeletonPath();

  int GetTcpServerList(int type, std::vector<SERVER_HOST_INFO>& out);
  int GetHttpServerList(int type, std::vector<HTTP_SERVER_INFO>& out);
  const SERVER_HOST_INFO* GetCurrentTcpServer(int type);
  const HTTP_SERVER_INFO* GetCurrentHttpServer(int type);
  const HTTP_SERVER_INFO* GetHttpServerByIdx(int type, int index);
  int SetHttpServerIdx(int type, int index);
  int GetDerurirServer(const std::string& account, int index, std::wstring& ip, int& port);
  void GetDerurirServerList(std::vector<HTTP_SERVER_INFO>& out);

  // The reload sequence (run at construction and after an accepted skeleton) and the candidate checks.
  void LoadConfigInfo();
  bool PreLoadConfigInfo();
  int LoadTcpServerLists();
  int LoadHttpServerLists();
  bool PreLoadTcpServerLists();
  bool PreLoadHttpServerLists();

  // ---- proxies and login choices ----
  void GetProxyInfo(TRANS_PROXY_INFO& out, bool forTrade);
  void LoadProxyInfo(TRANS_PROXY_INFO& out);
  void LoadHqProxyInfo(TRANS_PROXY_INFO& out);
  void GetIEProxyInfo(TRANS_PROXY_INFO& out);
  void GetUserProxyInfo(TRANS_PROXY_INFO& out);
  void GetHqUserProxyInfo(TRANS_PROXY_INFO& out);
  bool IsHqUseUserProxy();
  bool IsHqUseUserProxyIE();
  bool IsUseUserProxy() const { return userProxy_ == 1; }
  bool IsUseUserProxyIE() const { return loadedSystemProxy_ == 1; }
  void SaveUserProxyInfo(const TRANS_PROXY_INFO& info, bool useProxy);
  void SaveHqUserProxyInfo(const TRANS_PROXY_INFO& info, bool useProxy);

  void LoadProxyServerListCfg();
  std::vector<PROXY_SERVER_HOST_INFO>& GetGreenChannelServerList() { return greenChannel_; }
  void GetGreenChannelProxyInfo(TRANS_PROXY_INFO& out);
  int GetGreenChannelTargetIndex();
  void GetOriginInfo(const CString& in, CString& out) const;

  void LoadLoginInfo();
  int SaveLoginInfo();
  void ResetLoginInfo();
  void GetDefaultLoginInfo(const CString& account, bool& green, int& index);
  int GetLogonType() const { return logonType_; }
  void SetLogonType(int type) { logonType_ = type; }
  bool IsLoginByGreenChannel() const { return logonType_ == 1; }
  int GetSelectServerIndex() const { return selectIndex_; }
  void SetSelectServerIndex(int index) { selectIndex_ = index; }

  // ---- server configuration (element `config` of the skeleton) ----
  int LoadConfigSecInfo();
  bool PreLoadConfigSecInfo();
  int GetNetfetchType() const { return netfetchType_; }
  void GetDerurirMaintainInfo(CString& flag, CString& message) const {
    flag = maintainFlag_;
    message = maintainMsg_;
  }
  const std::string& GetBrokerID() const { return brokerId_; }
  void SetBrokerID(const std::string& id) { brokerId_ = id; }
  bool IsWebServerFromMain() const { return webServerFromMain_; }
  bool IsSupportExchange(int exchange) const;
  bool IsExchangeIndexSupport(int exchange) const;
  void SetExchangeIndexSupport(int exchange, int value, bool quiet);
  bool IsSupportGfexOption() const { return IsSupportExchange(225) && exchangeOptionType_ != 1; }
  bool IsGfexOptionSupportCancelAutoExec() const { return gfexCancelFlag_ == 0; }
  bool HistoryContinueFlag() const { return historyContinue_; }
  bool IsOptionPostOpen() const { return optionPostOpen_; }
  bool IsNeedConvertDCEOptionCode() const { return dceOptionConvert_; }
  int GetReloginStockTableInvalidTime() const { return reloginStockTableInvalidTime_; }
  void SetReloginStockTableInvalidTime(int seconds) { reloginStockTableInvalidTime_ = seconds; }
  int GetOptionDepthVirtualValue() const { return optionDepthVirtual_ > 0 ? optionDepthVirtual_ : 20; }
  bool GetOptionPriceRisk(int& buyTick, int& buyPercent, int& sellTick, int& sellPercent) const;
  const std::vector<std::string>& GetServiceHotline() const { return hotlines_; }
  const std::string& GetTradeLogonTime() const { return tradeLogonTime_; }
  const std::string& GetCashInTime() const { return cashInTime_; }
  const std::string& GetCashOutTime() const { return cashOutTime_; }
  int IsUseNewStockDick() const { return useNewStockDict_; }
  int IsUseSoftAgreement() const { return softAgreement_; }
  int IsUseDownLoadNaviConfig() const { return autoUpdateNavi_; }
  int GetProbeHttpSlowTimeMs() const { return probeHttpSlowTime_; }
  int GetProbeAutoUploadTime() const { return probeAutoUploadTime_; }
  bool IsProbeOpen() const { return probeOpen_ != 0; }
  bool IsTradeProbeOpen() const { return tradeProbeOpen_ != 0; }
  CString m_strQsLinkUrl;  // the web link base address

  // ---- skeleton update cycle ----
  struct SkeletonServerEntry {
    CString url;
    CString fileName;
    bool valid = true;
  };
  void InitSkeletonServerAddr();
  void InitSkeletonMD5ServerAddr();
  void ResetSkeletonServerAddrParam();
  void ResetSkeletonMD5ServerAddrParam();
  void CheckSkeletonMD5UpdateInfo();
  void CheckSkeletonServerUpdateInfo();
  void StartDownLoadHttpFile(const CString& url, const CString& localPath);
  void GenLocalSkeletonMD5(std::wstring& out);
  static void ReadMD5InFile(const CString& path, std::wstring& out);
  static std::wstring SkeletonMD5Path();
  static std::wstring DepartmentPath();
  const std::vector<SkeletonServerEntry>& SkeletonServers() const { return skeletonServers_; }
  const std::vector<SkeletonServerEntry>& SkeletonMD5Servers() const { return md5Servers_; }
  size_t PendingDownloads() const { return downloads_.size(); }

  static std::wstring LoginInfoPath();
  static std::wstring HqLoginInfoPath();

 private:
  CTradeServerManager();
  template <class Entry>
  struct List {
    std::vector<Entry> entries;
    int current = -1;
  };
  bool PreLoadServerLists(const wchar_t* check, const std::vector<int>& types, bool tcp);
  void CorrectGreenChannelIndex();

  std::map<int, List<SERVER_HOST_INFO>> tcp_;
  std::map<int, List<HTTP_SERVER_INFO>> http_;
  std::vector<PROXY_SERVER_HOST_INFO> greenChannel_;
  int logonType_ = 0;
  int selectIndex_ = 0;
  int userProxy_ = 0;
  int systemProxy_ = 0;
  int loadedSystemProxy_ = 0;
  // server configuration
  int netfetchType_ = 0;
  CString maintainFlag_ = L"0";
  CString maintainMsg_;
  std::string brokerId_;
  bool webServerFromMain_ = false;
  std::map<int, int> supportExchange_;
  std::map<int, int> indexSupport_;
  int exchangeOptionType_ = 0;
  int gfexCancelFlag_ = 0;
  bool historyContinue_ = false;
  bool optionPostOpen_ = true;
  bool customSecondPeriod_ = false;
  bool tickPeriod_ = false;
  bool dceOptionConvert_ = true;
  bool tradeCtp_ = false;
  int reloginStockTableInvalidTime_ = 3600;
  int optionDepthVirtual_ = 20;
  bool optionPriceRiskPresent_ = false;
  int optionPriceRisk_[4] = {0, 0, 0, 0};
  std::vector<std::string> hotlines_;
  std::string tradeLogonTime_;
  std::string cashInTime_;
  std::string cashOutTime_;
  int useNewStockDict_ = 0;
  int softAgreement_ = 0;
  int autoUpdateNavi_ = 0;
  int probeHttpSlowTime_ = 3000;
  int probeAutoUploadTime_ = 60;
  int probeOpen_ = 0;
  int tradeProbeOpen_ = 0;

  // skeleton update cycle
  // One download of the cycle; the transfer is owned (deleted when it ends or with the manager).
  struct SkeletonDownload {
    bool done = false;
    bool succeeded = false;
    DownloadToFile* transfer = nullptr;
    CString tempPath;
    CString finalPath;
  };
  void DownLoadNetFile(const CString& url, const CString& fileName);
  void OnWorkEnd(int number);
  void EndOneDownLoadHttpFile(int number);
  void EndDownLoadHttpFile();
  void CheckSkeletonMD5File(bool& retryDigest, bool& needSkeleton);
  void CheckSkeletonFile(bool& retrySkeleton);
  std::vector<SkeletonServerEntry> skeletonServers_;
  std::vector<SkeletonServerEntry> md5Servers_;
  int skeletonPos_ = -1;
  int md5Pos_ = -1;
  std::map<int, std::unique_ptr<SkeletonDownload>> downloads_;
};

// The web services' base addresses: the first entry of a server type's list ("" when it has none).
MARKETCORE_API CString GetTradeServerAddr(int type);         // root followed directly by locate
MARKETCORE_API CString GetTradeServerLocateAddr(int type);
MARKETCORE_API CString GetTradeServerRootAddr(int type);
