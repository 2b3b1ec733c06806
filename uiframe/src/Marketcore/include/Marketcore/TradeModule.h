// The trading connection manager: one TradeUserInfo per trading account, a hidden window that receives the
// trade transport's messages, the logon of an account from "connecting" through the verify answer and the
// follow-up queries to "on line", automatic re-logon after a lost link, and the logon notices.
//
// Thread affinity: UI thread only; no lock. The transport's threads reach it only through posted messages.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Marketcore/RspInfo.h"
#include "netfetch/ProxyInfo.h"
#include "win/types.h"

#define MARKETCORE_API __attribute__((visibility("default")))

class CUnknown;
class IStkTransOper;
class CTradeServerManager;
class TradeModuleWindow;
struct TRANS_SPEED_RESULT;

// A notice for the trade receiving window (commands 9 and 15 of message 1124) and the logon windows.
struct tagTradeMsgPushInfo {
  int32_t kind = 0;
  const wchar_t* account = nullptr;  // the account id in logon notices, else null
  const wchar_t* title = nullptr;
  const wchar_t* content = nullptr;
  const wchar_t* lead = nullptr;
};

// Window messages of the logon road.
constexpr UINT WM_TRADE_LOGON_OK = 1617;
constexpr UINT WM_TRADE_LOGON_FAILED = 1618;
constexpr UINT WM_TRADE_LOGON_CODE3 = 1619;
constexpr UINT WM_TRADE_REQUEST_TIMEOUT = 1534;
constexpr UINT WM_TRADE_MSGCENTER_PUSH = 1536;
constexpr UINT WM_SHELL_NOTIFY = 1124;
constexpr UINT WM_TRADE_THUNDER_STATE = 1320;

constexpr int32_t kTradeUserOnLine = 2147483647;

struct MARKETCORE_API TradeUserInfo {
  explicit TradeUserInfo(const std::wstring& account);
  TradeUserInfo(const TradeUserInfo& other);
  TradeUserInfo(TradeUserInfo&& other) noexcept;
  TradeUserInfo& operator=(const TradeUserInfo&) = delete;
  void Reset();

  const wchar_t* accountId = nullptr;  // the characters of `account`
  int32_t nextLogonStep = 10000;
  HWND logonWindow = nullptr;
  int32_t frontId = 0;
  int32_t sessionId = 0;
  int32_t maxOrderRef = 0;
  std::string brokerId;
  std::shared_ptr<const std::wstring> account;
  std::wstring password;
  std::wstring serverHost;
  int32_t serverPort = 0;
  TRANS_PROXY_INFO proxy{};
  int32_t logonState = 0;
  bool autoRelogon = false;
  int32_t relogonCount = 0;
  int32_t relogonTimer = 0;
  int32_t timeoutTimer = 0;
  int32_t stepTimer = 0;
  std::string settlementConfirmDate;
  std::string settlementConfirmTime;
  std::string customerName;

 private:
  void Clear(TRANS_PROXY_INFO& p);
};

// What the logon answer of the futures protocol left in its stores.
struct DerurirLogonAnswer {
  int32_t frontId = 0;
  int32_t sessionId = 0;
  std::string maxOrderRef;
  std::string tradingDay;  // "YYYYMMDD"
  std::string loginTime;   // "HH:MM:SS"
};

// The futures trading protocol's services that the session core calls; the protocol library fills them
// at load. An empty function is the protocol not being there: logged once, the step does not run.
struct TradeProtocolHooks {
  // Request_FT10001(window, account, password, automatic re-logon): request id, 0 when not sent.
  std::function<int(HWND, const std::wstring&, const std::wstring&, bool)> requestFT10001;
  std::function<int(HWND, const std::wstring&)> requestFT30003;
  std::function<int(HWND, const std::wstring&, int)> requestFT30013;
  std::function<int(HWND, const std::wstring&, int)> requestFT30025;
  // Request_FT30008(window, account, the zeroed 41-byte query record).
  std::function<int(HWND, const std::wstring&, const char*)> requestFT30008;
  std::function<int()> getTradeServerType;
  std::function<bool(const std::wstring& account, DerurirLogonAnswer&)> logonAnswer;
  std::function<std::string(const std::wstring& account)> investorName;  // code page 936
  std::function<bool(const std::wstring& account, std::string& date, std::string& time)> settlementConfirm;
  std::function<void()> resetData;
  std::function<void()> resetMarginRatio;
};
MARKETCORE_API TradeProtocolHooks& GetTradeProtocolHooks();

// Settlement-confirmation and password dialogs and the message boxes, owned by the dialog libraries.
struct TradeDialogHooks {
  // Modal message box over the host's main window; returns the chosen button (1 = the second of two).
  std::function<int(const std::wstring& text, const std::wstring& title, int buttons, int icon, int size,
                    const wchar_t* buttonText)>
      messageBox;
  // Dialog 43 run modally for the account; 1 when the user confirmed. `held` receives its window while open.
  std::function<int(HWND moduleWindow, const std::wstring& account, HWND& held)> settlementConfirmDialog;
  // Dialog 45 (first-logon password change); -1 when the dialog cannot be made, 1 when changed.
  std::function<int(HWND moduleWindow, const std::wstring& account, const std::wstring& password)> passwordDialog;
  // The pending-order and trade tool-bar hiding of a user-started logon (quick-trade record rules).
  std::function<void()> hideQuickTradeWindows;
  std::function<HWND()> thunderDialog;  // the lightning-order dialog, if open
};
MARKETCORE_API TradeDialogHooks& GetTradeDialogHooks();

// Machine identity, push registration and the message center (monitoring and message-center subsystems).
struct TradeMachineHooks {
  // The machine record: first adapter IP and MAC (empty without adapters), disk serial, drive letters.
  std::function<bool(std::wstring& ip, std::wstring& mac, std::wstring& diskSerial, std::wstring& drives)> machine;
  std::function<std::string()> installId;
  // Registers the account for pushes and connects the push client; 1 when the push connection started.
  std::function<int(const std::wstring& account)> registPushMsg;
  std::function<int()> takeMsgCenterPush;  // 1 when a queued push was handed on
};
MARKETCORE_API TradeMachineHooks& GetTradeMachineHooks();

class MARKETCORE_API TradeModule {
 public:
  static TradeModule* GetInstance();
  static TradeModule* Existing();
  static void ReleaseInstance();

  TradeUserInfo* Logon(HWND window, const wchar_t* account, const wchar_t* password);
  void Logoff(const wchar_t* account);
  void LogoffAll();
  void Close(const wchar_t* account);
  void CloseAll();
  TradeUserInfo* User(const wchar_t* account);
  int IsUserOnLine(const wchar_t* account);
  bool IsInLogonProcess() const { return logonInProgress_; }
  void RegisterLogonCallback(bool on) { logonInProgress_ = on; }
  TradeUserInfo* SelectUser(const wchar_t* account, int* changed);
  int GetAllUser(std::vector<TradeUserInfo*>& out);
  bool IsAutoRelogon(TradeUserInfo* user, int* count);
  void SetAutoRelogon(TradeUserInfo* user, bool on, int count);
  int SendTradeRequest(TradeUserInfo* user, HWND reply, const char* data, unsigned length, int funcNo,
                       unsigned requestId, int mode);
  int SendTradeRequestDerurir(HWND reply, const char* data, unsigned length, int funcNo, unsigned requestId,
                              int mode);
  void SendLogonNotifyMsg(int code, const wchar_t* account, const wchar_t* text);
  void TestServerSpeed(HWND window, const wchar_t* host, int port, const TRANS_PROXY_INFO* proxy, int32_t context);
  void OnTestSpeedProc(TRANS_SPEED_RESULT* result, int32_t answerTime);
  std::string GetPCInfo();
  bool PreRequest(TradeUserInfo* user, HWND window, int funcNo, int requestId, int flag);
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  int OnTransError(WPARAM wParam, LPARAM lParam, const wchar_t* dialogName);

  // Answers and logon steps.
  TradeUserInfo* OnRecvData(WPARAM wParam, LPARAM lParam);
  TradeUserInfo* OnTimer(UINT_PTR id);
  void ReceiveF10001(const RspInfo& info);
  void ReceiveF10003(const RspInfo& info);
  void ReceiveF20001(const RspInfo& info);
  void ReceiveF30003(const RspInfo& info);
  void ReceiveF30007(const RspInfo& info);
  void ReceiveF30008(const RspInfo& info);
  void ReceiveF30013(const RspInfo& info);
  void ReceiveF30015(const RspInfo& info);
  void ReceiveF30025(const RspInfo& info);
  int RegistPushMsg(TradeUserInfo* user);
  int OnMsgCenterPush(WPARAM wParam, LPARAM lParam);
  void CloseSettlementConfirmDlg();
  static std::string ReadKHMCInLocalFile(const wchar_t* account);
  static void WriteKHMCInLocalFile(const wchar_t* account, const std::wstring& name);

  HWND Window() const { return window_; }
  const std::string& ComputerInfo() const { return computerInfo_; }
  const std::string& AdapterAddress() const { return adapterAddress_; }
  // The computer information text from a machine record (exposed for its character rules).
  static std::string BuildComputerInfo(const std::wstring& ip, const std::wstring& mac, const std::wstring& disk,
                                       const std::wstring& drives, std::string* adapter);
  // Time of the last complete code-table load (seconds since the epoch, local clock; 0 before the first).
  void SetCodeTableLoadTime(time_t t) { codeTableLoadTime_ = t; }
  time_t CodeTableLoadTime() const { return codeTableLoadTime_; }

  // Public only for the member-callback holders; use ReleaseInstance.
  ~TradeModule();

 private:
  TradeModule();
  void Start();
  void Release();
  TradeUserInfo* Find(const wchar_t* account, bool create);
  TradeUserInfo* FindByNarrow(const std::string& account);
  void InternalLogon(TradeUserInfo* user);
  void InternalLogoff(TradeUserInfo* user);
  void LogoffFollowUp(TradeUserInfo* user);
  void CloseUser(TradeUserInfo* user);
  void OnLogon(TradeUserInfo* user);
  TradeUserInfo* OnConnectSuccess(LPARAM id);
  TradeUserInfo* OnTransErrorRecord(LPARAM id);
  CUnknown* GetMsgData(int32_t id);
  void SendNotice(int kind, const wchar_t* account, const wchar_t* content);
  void StartStep(TradeUserInfo* user, int step, UINT ms);
  void RunStep(TradeUserInfo* user, int step);
  void SettlementOrOnLine(TradeUserInfo* user, const DerurirLogonAnswer& answer);
  void FailAndClose(TradeUserInfo* user, const RspInfo& info, const wchar_t* title, bool notice9);
  void ShowMessageBox(const std::wstring& text, const wchar_t* title, int buttons, int icon, int size,
                      const wchar_t* buttonText = nullptr);
  void RunSettlementDialog(TradeUserInfo* user);
  void NightSchedule(const DerurirLogonAnswer& answer);

  std::unique_ptr<TradeModuleWindow> wnd_;
  HWND window_ = nullptr;
  std::string computerInfo_;
  std::string adapterAddress_;
  std::string pcInfo_;
  CTradeServerManager* servers_ = nullptr;
  IStkTransOper* trans_ = nullptr;
  int32_t lastMsgId_ = 0;
  CUnknown* lastMsg_ = nullptr;
  std::vector<TradeUserInfo*> users_;
  TradeUserInfo* current_ = nullptr;
  bool logonInProgress_ = false;
  std::map<std::wstring, std::string> confirmedDates_;
  time_t codeTableLoadTime_ = 0;
  int lastServerType_ = 1;
  HWND settlementDlg_ = nullptr;
};
