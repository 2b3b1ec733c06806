// The trade side's server addresses, read from the server skeleton "skeleton.xml" (the user copy under the
// trade folder, first copied there from the program's "trade" folder): TCP server lists and HTTP service
// lists per server type, the checks of a downloaded candidate, the proxy choice and the login choices.
//
// Thread affinity: UI thread only; no lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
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

// The steps of the server configuration and of the skeleton update cycle, owned by their own code; an
// empty function is logged once as missing.
struct TradeServerManagerHooks {
  std::function<void(CTradeServerManager&)> loadConfigSecInfo;
  std::function<void(CTradeServerManager&)> loadNoticeInfo;
  std::function<bool(CTradeServerManager&)> preLoadConfigSecInfo;
  std::function<void(CTradeServerManager&)> initSkeletonServerAddrs;  // digest and skeleton addresses
  std::function<void(CTradeServerManager&)> endDownLoadHttpFile;
  // The system's protection of stored passwords for the current user (Base64 text out); false when the
  // secret cannot be protected or unprotected. Without a protection service no password is stored.
  std::function<bool(const std::wstring& plain, std::wstring& stored)> protectSecret;
  std::function<bool(const std::wstring& stored, std::wstring& plain)> unprotectSecret;
};
MARKETCORE_API TradeServerManagerHooks& GetTradeServerManagerHooks();

// Settings of the proxy side. The green channel's credentials are deciphered with this key.
struct TradeProxySettings {
  std::wstring credentialsKey = L"4&mwQ8zpd";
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

  // ---- server configuration ----
  const std::string& GetBrokerID() const { return brokerId_; }
  void SetBrokerID(const std::string& id) { brokerId_ = id; }
  int GetReloginStockTableInvalidTime() const { return reloginStockTableInvalidTime_; }
  void SetReloginStockTableInvalidTime(int seconds) { reloginStockTableInvalidTime_ = seconds; }
  bool IsTradeProbeOpen() const { return tradeProbeOpen_ != 0; }
  void SetTradeProbeOpen(int on) { tradeProbeOpen_ = on; }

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
  std::string brokerId_;
  int reloginStockTableInvalidTime_ = 3600;
  int tradeProbeOpen_ = 0;
};

// The web services' base addresses: the first entry of a server type's list ("" when it has none).
MARKETCORE_API CString GetTradeServerAddr(int type);         // root followed directly by locate
MARKETCORE_API CString GetTradeServerLocateAddr(int type);
MARKETCORE_API CString GetTradeServerRootAddr(int type);
