// The quote connection module: one link per quote server type, connected through the quote transport to a
// server picked from the server lists, watched by a one-second timer, logged on as soon as it connects,
// and the one door through which quote requests leave (RequestQuote).
//
// Thread affinity: UI thread only (the thread that called GetInstance). The transport's threads reach it
// only through posted messages 1278/1296/1297/1298 to its hidden window and objects fetched by id.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Marketcore/QuoteLink.h"
#include "win/types.h"

class CQuoteOperGetterImpl;
class QuoteServerMgr;
class DownloadToString;
class HqModuleWindow;

// The passport user handed over by the login dialogs: seven narrow strings.
struct _USER_PASSPORT_INFO_ {
  std::string uid;          // 1 passport user id
  std::string field2;
  std::string field3;
  std::string level2Acct2;  // 4 second Level-2 account string
  std::string level2Acct3;  // 5 third Level-2 account string
  std::string token;        // 6 passport token (never logged)
  std::string field7;       // 7 account text of the server-list request
};

struct DerurirLevel2Permission {
  std::string name;
  uint16_t market = 0;
  int32_t value1 = 0;
  int32_t value2 = 0;
  bool operator==(const DerurirLevel2Permission&) const = default;
};

// Settings shared with the quote servers. Our defaults; never logged.
struct QuoteLogonSettings {
  std::string guestPassword = "pelmo";
  std::string blowfishKey = "QUILLFEN_2486";  // 13 characters
};
QuoteLogonSettings& GetQuoteLogonSettings();

class HqModule {
 public:
  static constexpr int32_t kConnected = 0x7FFFFFFF;
  static constexpr UINT_PTR kTimerId = 100;
  static constexpr DWORD kCheckMs = 1000;
  static constexpr DWORD kHangMs = 3000;

  struct LinkInfo {
    int32_t serverType = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    std::wstring lastError;
    int32_t state = 0;  // 0 idle; n connecting to list index n - 1; kConnected
    uint32_t stateTime = 0;
    int32_t index = 0;
    bool loggedOn = false;
    // The logon that completes this connection went out (4: 321 or 778; 11: 8535): one per connection.
    bool logonSent = false;
    int32_t serial = -1;  // -1 also once logged off: nothing of the old connection is taken
    std::string host;
    int32_t port = 0;
  };

  static HqModule* GetInstance();
  static void ReleaseInstance();
  static bool IsInstanced();
  ~HqModule();  // through ReleaseInstance only

  HWND GetSafeHwnd() const { return hwnd_; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  void RegisterMessageWnd(HWND wnd) { messageWnd_ = wnd; }

  // Connection control.
  void StartQuoteConnect(bool keepUser);
  void DisConnectAll(bool keepUser);
  void ReConnectServer(int type);
  void StopConnectServer(int type);
  int GetConnectedStatus() const;
  bool IsOnline(QUOTE_TRANS_SERVER_TYPE type) const;
  bool IsLogin(QUOTE_TRANS_SERVER_TYPE type) const;
  void RequestServerListPC(HWND requester);

  // Send path.
  bool RequestQuote(const tagSendQuoteRequest2* request);
  uint16_t GenerateRequestID();

  // Logons and rights.
  void RequestLogonNp(long window, const char* user, const char* password);
  void RequestLogonWP(long window, QUOTE_TRANS_SERVER_TYPE type, bool);
  void Request2501(LinkInfo* link, HWND window, bool gray);
  void Request8148WP(long window);
  void RequestFutLevel2Permission(long window, QUOTE_TRANS_SERVER_TYPE type);
  void TryConnectedFutLevel2(uint16_t market);
  void SetFutLevel2Permission(const DerurirLevel2Permission& p);
  void ResetFutLevel2Permission() { level2Perms_.clear(); }
  const std::map<uint16_t, DerurirLevel2Permission>& Level2Permissions() const { return level2Perms_; }
  int IsHaveFutLevel2Permission() const;
  int IsHaveFutLevel2PermissionInMarket(uint16_t market, bool checkKicked) const;
  int IsKickedOutLevel2Rights() const { return level2Kicked_; }
  bool IsHaveTOCOMRealTimeRight() const { return tocomRealTime_; }
  bool IsKickoutTOCOMRealTimeRight() const { return tocomKicked_; }
  bool IsHkMarketQuoteDelay() const { return hkDelay_; }
  bool IsDelayServer() const { return delayServer_; }
  int GetUserISPType() const { return ispType_; }
  void ResetAndRequestTOCOMRealTimeRight(bool announce);
  void ResetKickoutTOCOMRealTimeRight() { tocomKicked_ = false; }
  void ResetRealTimeRight() { tocomRealTime_ = false; }
  void SetNeededRequestLevel2Permission(int v) { level2Wanted_ = v; }
  void SetRequestLevel2Url(std::string url) { level2Url_ = std::move(url); }
  void SetUserPassInfo(const _USER_PASSPORT_INFO_& info) { user_ = info; }
  void ResetUserPassInfo() { user_ = {}; }
  std::string GetPassUserUID() const { return user_.uid; }
  void SetLoginApp(int v) { loginApp_ = v; }
  void SetLogonDialogHWnd(HWND w) { logonDialog_ = w; }
  void SetConnByLogonCloseButton(int v) { closeButton_ = v; }
  int ConnByLogonCloseButton() const { return closeButton_; }
  void WriteTradeUserFlag(bool v) { tradeUser_ = v; }
  void LoadTradeUserFlag();
  int GrayUser() const { return grayUser_; }
  uint32_t ReceivedRightsWord() const { return receivedRights_; }
  uint32_t RightsWordInForce() const { return rightsInForce_; }

  // Server list over HTTP.
  bool RequestHttpFile(int which);
  void CancelRequestHttpFile();
  void OnHttpFileEnd(int result);
  void OnRecvIpSkeletonFile(const std::string& text, bool gray);
  static bool ListChanged();

  // Links, in creation order (tests and diagnostics).
  std::vector<LinkInfo> Links() const;

 private:
  friend class HqModuleWindow;
  HqModule();

  void OnInitDialog();
  void OnDestroy();
  void OnTimer(UINT_PTR id);
  LRESULT OnRecvData(WPARAM, LPARAM);
  LRESULT OnTransError(WPARAM, LPARAM);
  LRESULT OnConnectSuccess(WPARAM, LPARAM);
  LRESULT OnUpdateNewMineServer(WPARAM, LPARAM);
  void RestartForServerList();
  void OnRestartForServerList();

  void Connect();
  void Connect(LinkInfo* link, int index, bool first);
  void ConnectServerList(LinkInfo* link, int index);
  bool ChangeServer(LinkInfo* link);
  void Close(LinkInfo* link);
  void LogOff(LinkInfo* link);
  LinkInfo* Find(int type, bool create);
  const LinkInfo* Find(int type) const;
  void ClearForConnect(LinkInfo* link, int index);
  void UpdateMineServer(bool level2);
  bool Level2Usable() const;
  void SendMarketUnitCheck(int type);
  void SendLevel2Logon(long window, int type);
  void SendSecondLinkLogon(LinkInfo* link);
  static void ClearListChanged();
  void NoteDropped(int type, int packetType);

  // Logons (QuoteLogons.cpp).
  void RequestLogonGuest(long window, const char* user, const char* password);
  void RequestLogonPassNp(long window, const char* user, const char* password);
  void RequestLogonHistory(long window);
  void RequestLogonPassNewMine(long window, const char* user, const char* password);
  void RequestRoleRightPush(long window, bool);
  bool SendOwn(const std::vector<uint8_t>& packet, int packetType, int tag, int serverType);
  void HandleOwnAnswer(const QuoteRecvPacket& p, LinkInfo* link);
  void ConnectedTail(int type, LinkInfo* link);
  void NotifyTradeWindows();
  void OnRightsAnswer(const QuoteRecvPacket& p);
  void OnTokenLogonAnswer(const QuoteRecvPacket& p, LinkInfo* link);
  void OnLevel2OnFutures();
  void OnLevel2LinkAnswer(const QuoteRecvPacket& p, LinkInfo* link);
  void On8533(const QuoteRecvPacket& p);
  void Process8533Msg(int code);
  void On2501(const QuoteRecvPacket& p);
  void LoadGrayUserInfo();
  void LoadQuoteDelayFlag();
  void WriteQuoteDelayFlag(bool v);

  HWND hwnd_ = nullptr;
  std::unique_ptr<HqModuleWindow> window_;
  HWND messageWnd_ = nullptr;
  CQuoteOperGetterImpl* trans_ = nullptr;
  std::unique_ptr<DownloadToString> http_;
  std::vector<std::unique_ptr<LinkInfo>> links_;
  QuoteServerMgr* servers_ = nullptr;
  UINT_PTR timer_ = 0;
  uint16_t requestCounter_ = 0;
  HWND listRequester_ = nullptr;
  HWND logonDialog_ = nullptr;
  int loginApp_ = 0;
  int closeButton_ = 0;

  // User and rights.
  _USER_PASSPORT_INFO_ user_;
  std::string guestUser_, guestPassword_;
  uint32_t receivedRights_ = 0;
  uint32_t rightsInForce_ = 0;
  bool tocomRealTime_ = false;
  bool tocomKicked_ = false;
  bool announce_ = false;
  bool hkDelay_ = false;
  std::map<uint16_t, DerurirLevel2Permission> level2Perms_;
  int level2Kicked_ = 0;
  int level2Wanted_ = 1;
  uint16_t level2Market_ = 0;
  int level2Requested_ = 0;
  std::string level2Url_;
  int grayUser_ = -1;
  bool delayServer_ = false;
  bool tradeUser_ = false;
  int ispType_ = 0;

  // Rate limits of the server-list and info-server requests (GetTickCount stamps; 0 = never).
  bool switchAsked_ = false, errorAsked_ = false, mineAsked_[2] = {false, false};
  uint32_t switchAskTime_ = 0, errorAskTime_ = 0, mineAskTime_[2] = {0, 0};
  uint32_t restartTime_ = 0;
  bool restartedOnce_ = false;
  bool restartPending_ = false;
  bool mds8109Sent_ = false;
};

// The last logon window shared by all logons.
long& HqLastLogonWindow();
