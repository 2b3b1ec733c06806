// The process-wide watch-list manager: the five watch lists, the current user's choice of list, the local
// files, the recently viewed contracts, the category filter and the sync with the watch-list web service.
// UI thread only; server answers reach it through the HTTP base's completion on the UI thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Marketcore/Delegate.h"
#include "Marketcore/MarketCode.h"
#include "Marketcore/watchlist/PassUserMgr.h"
#include "Marketcore/watchlist/SelfSelectData.h"
#include "mfc/cstring.h"
#include "win/types.h"

class ReqHttpToJson;

enum OWNCHOICE_REQ_TYPE {
  OWNCHOICE_REQ_GROUP_INFO = 2001,
  OWNCHOICE_REQ_UPDATE_ALL = 2003,
  OWNCHOICE_REQ_CHECK_GROUP_NAME = 2005,
  OWNCHOICE_REQ_UPLOAD_ADD = 2006,
  OWNCHOICE_REQ_UPLOAD_DELETE = 2007,
  OWNCHOICE_REQ_SORT_GROUP = 2008,
};

enum WatchListBroadcast {
  BC_WATCHLIST_GROUPS_LOADED = 37,
  BC_RECENTLY_VIEWED_CLEARED = 64,
  BC_RECENTLY_VIEWED_ADDED = 82,
  BC_RECENTLY_VIEWED_DELETED = 91,
};

// What the manager takes from other subsystems. An empty function is a piece not built yet: the
// operation takes its failure path and says so once in the log.
struct WatchListHooks {
  // The common message box run as the business function "MessageBox.Dialog"; does not wait.
  std::function<void(HWND owner, const std::wstring& text)> messageBox;
  // DlgMessageBox (modal): the button the user chose (1 for yes).
  std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption)> dlgMessageBox;
  // Code dictionary test of the guest file and the guest offer: known, status 1, supported, not hidden.
  std::function<bool(const MarketCode& code, bool requireSupportedMarket)> isLiveInstrument;
  // Watch-list mark of a code's dictionary entry.
  std::function<void(const MarketCode& code, bool mark)> markInstrument;
  // CViewManager::PostBroadcastCommand(command, 0) on the main view.
  std::function<void(int command)> postBroadcast;
  // WM_FRAME_COMMAND (1376) to the quote-assistant (0) and quote-abnormality (1) windows when they exist;
  // `onlyVisible` asks for the visibility test of the recently-viewed notices.
  std::function<void(int window, int command, LPARAM lParam, bool onlyVisible)> postFrameCommand;
  // Message 37 to the contract picker dialog when the dialog factory holds it; false without a factory.
  std::function<bool()> notifyContractPicker;
  // Message 1334 to the main frame (wParam 66 query, 67 update).
  std::function<void(WPARAM which)> postIntervalChanged;
  // Message 10001 to the window that asked for a group-name check.
  std::function<void(HWND window, LPARAM refused)> postCheckNameResult;
  // The quote server's date (yyyymmdd); 0 when unknown, then the local clock is used.
  std::function<int()> serverDate;
  // DERURIR::QuoteVarietyData::GetMarket220CodeNameByMarket8.
  std::function<std::string(const std::string& code)> market220CodeOf;
  // The watch-list service's server-table entry (type 23): root address and locate part.
  std::function<std::wstring()> serviceRoot;
  std::function<std::wstring()> serviceLocate;
  // MONITOR_PC::GetInstallID; empty when unknown.
  std::function<std::wstring()> installId;
  // QuoteCenter::RequestOwnChoiceQuote(key, codes, true).
  std::function<void(int key, const std::vector<MarketCode>& codes)> requestQuote;
  // The dictionary status of an instrument (1 live); empty: every entry the quote center holds is live.
  std::function<int(const MarketCode& code, const StockInfo& entry)> instrumentStatus;
  // DERURIR::QuoteVarietyData::IsMarketCodeNeed2Hide.
  std::function<bool(const MarketCode& code)> needToHide;
  // The instrument ids of the futures protocol's position records (FT30014), and the code of an id
  // (DERURIR::GetMarketCodeFromInstrumentID).
  std::function<std::vector<std::string>()> positionInstruments;
  std::function<MarketCode(const std::string& instrumentId)> codeOfInstrument;
  // The draw of the service domain (0-99); empty: the C random generator.
  std::function<int()> randomPercent;
};
WatchListHooks& GetWatchListHooks();

// Settings of the watch-list service's common header, with the values delivered with the terminal.
struct WatchListServiceSettings {
  std::wstring referer = L"https://www.vzterminal.cn";
  std::wstring appKey = L"a51d7e09c3b84f26d1e07a9c5b3f8e42";
  std::wstring package = L"cn.vzterminal.derurir";
  std::wstring appVersion = L"5.12.0";
  unsigned timeoutMs = 15000;
};
WatchListServiceSettings& GetWatchListServiceSettings();

namespace DERURIR {

struct ReqInfo {
  int reqType = 0;
  int operType = 0;
  HWND hWnd = nullptr;
  int selectType = 0;
  std::string groupName;
  std::string oldGroupName;
  int reqId = 0;
};

// The supported markets of the watch lists.
const std::set<int>& GetSupportMarket();

class MARKETCORE_WATCH_API OwnChoiceInterface {
 public:
  static OwnChoiceInterface* GetInstance();
  static void ReleaseInstance();
  static bool IsInstanced() { return m_pInstance != nullptr; }
  // The common message box of the store's notices (logged once when the box is not built).
  static void ShowNotice(HWND owner, const std::wstring& text);
  // Public for the delegates' owner handling only; the manager is destroyed by ReleaseInstance.
  ~OwnChoiceInterface();

  SelfSelectData* GetLocal();
  SelfSelectData* GetGuest();
  SelfSelectData* GetRemote();
  SelfSelectData* GetTemp();
  SelfSelectData* GetOld();
  void RefreshCurrentUser();
  void RefreshOwnChoice();
  bool IsCurrentGuest() const;
  const LOGON_USER_PROFILE& CurrentUser() const { return m_curUser; }
  bool CheckSyncLocalChoice(HWND owner);
  void RegistDataReceiveCallback(vex::delegate<void(int)> callback);
  int GetTimerQuery() const { return m_nQueryInterval * 1000; }
  int GetTimerUpdate() const { return m_nUpdateInterval * 1000; }
  int GetTimerUpdateInstant() const { return 30000; }
  int CheckGroupNameValid(std::string) const { return 1; }

  void CopyTempGroupInfo();
  bool CheckChoiceOperationChange();
  void ConfirmTempOperation();
  void SaveTempCodelist(std::vector<MarketCode>& codes);
  MarketCode GetAdjacentTempCode(const MarketCode& code, int offset) const;

  void GetChoiceNameList(std::vector<CString>& names);
  int GetChoiceTabCount();
  bool GetChoiceNameGroup(const int& tab, CString& text, bool& system);
  int GetChoiceTabIndex(const CString& text, const bool& system);

  bool CheckInOwnList(const MarketCode& code);
  void MarkChoice(const MarketCode& code, bool mark);
  void ClearMarkChoice();
  int GetPositionCount() const;
  void RequestOwnChoiceQuote(int index);
  void RequestRecentlyQuote();
  static bool IsChinaDerurirMarket(int market);
  MarketCode ConvertOldMarket8Code(const MarketCode& code) const;

  // Local files.
  bool LoadGroupInfo();
  bool DoSaveGroupInfo(bool notUploaded);
  void ClearGuestChoice();
  std::wstring UserFilePath(const std::string& uid) const;
  std::wstring GuestFilePath() const;

  // Recently viewed contracts.
  void AddRecentlyView(MarketCode code);
  void DeleteRecentlyView(MarketCode code);
  void DeleteRecentlyView(std::vector<MarketCode> codes);
  void ClearRecentlyView();
  void ReadRecentlyView();
  const std::vector<MarketCode>& GetRecentlyView() const { return m_vecRecentlyView; }

  // Category filter.
  void LoadFilterType();
  void SetFilterType(std::vector<int>& flags);
  std::vector<int> GetFilterType() const { return m_vecFilterType; }
  int CurrentFilterStatus(std::string uid);
  CString GetFilterTip() const;

  // Sync.
  void OnHttpWorkEnd(int id);
  void OnHttpWorkEndConfigFile(int id);
  int RequestFreqencyConfig_PC();
  int ParseFreqencyConfig_PC(std::string text);
  int RequestGroupInfo_PC();
  int RequestUpdateAll_PC(bool force);
  int RequestCheckGroupName_PC(HWND window, SelectType list, std::string groupName, std::string oldGroupName,
                               int operType);
  int RequestSortGroup(int index);
  int RequestSortGroup(std::string name);
  int RequestSortGroup(std::set<std::string> gids);
  int RequestUploadAll(std::string groupName);
  int RequestUploadAll(const std::vector<GroupItem>& items, bool add, const std::vector<GroupItem>& pendingDeletes);
  void arrangeAddData(std::string groupName, std::vector<GroupItem>& out, const std::vector<GroupItem>& local,
                      const std::vector<GroupItem>& server);
  void arrangeDeleteData(std::string groupName, std::vector<GroupItem>& out, const std::vector<GroupItem>& local,
                         const std::vector<GroupItem>& server);
  int ParseGroupInfo_PC(const rapidjson::Document& doc, const ReqInfo& info);
  int ParseUpdateAll_PC(const rapidjson::Document& doc, const ReqInfo& info);
  int ParseCheckGroupName_PC(const rapidjson::Document& doc, const ReqInfo& info);
  int ParseUploadAll_Add(const rapidjson::Document& doc, const ReqInfo& info);
  int ParseUploadAll_Delete(const rapidjson::Document& doc, const ReqInfo& info);
  int ParseSortGroup(const rapidjson::Document& doc, const ReqInfo& info);
  std::wstring GetOwnChoiceServerAddr() const;
  static const std::wstring& GetOwnChoiceCommonHeader();
  // Forgets the domain the frequency configuration chose (a new service configuration).
  static void ResetServiceDomain();
  // Requests sent and not yet answered (tests and shutdown wait on it).
  size_t PendingRequests() const { return m_vecBusyHttp.size(); }

  // Code lists on the wire: "market$code" items joined by ",".
  static std::string CodesToWire(const std::vector<MarketCode>& codes, bool reversed);
  static std::vector<MarketCode> CodesFromWire(const std::string& gbkText);

  CString m_strCheckNameError;

 private:
  OwnChoiceInterface();
  OwnChoiceInterface(const OwnChoiceInterface&) = delete;
  OwnChoiceInterface& operator=(const OwnChoiceInterface&) = delete;

  using Parser = int (OwnChoiceInterface::*)(const rapidjson::Document&, const ReqInfo&);
  ReqHttpToJson* GetHttpObj();
  void ReleaseHttpObj(ReqHttpToJson* http);
  bool RefreshAndIsGuest();
  int Send(int reqType, Parser parser, ReqInfo info, const std::string& body, bool wantHeaders);
  void TradeLog(const std::wstring& text) const;
  // The answer's array, after the handler's success line; null (with the error line) when refused.
  const rapidjson::Value* TakenAnswers(const rapidjson::Document& doc, const wchar_t* what, const char* array) const;
  void LogAnswerCode(const wchar_t* what, const std::string& ret, const std::map<std::string, std::wstring>& reasons) const;
  void NotifyListsChanged(bool toAbnormalWindow);
  void SaveRecentlyView() const;
  void NotifyRecently(int command, LPARAM lParam);
  std::wstring RecentlyFilePath() const;
  std::wstring FilterFilePath(bool guest, const std::string& uid) const;
  bool LoadUserFile(const std::wstring& path, std::vector<GroupItem>& groups, std::wstring& uploaded);
  bool WriteUserFile(const std::wstring& path, const std::vector<GroupItem>& groups, bool notUploaded);
  void BroadcastAfterUpload();

  std::vector<MarketCode> m_vecRecentlyView;
  bool m_bGuestChoiceChecked = false;
  std::vector<MarketCode> m_vecTempCodeList;
  int m_nQueryInterval = 600;
  int m_nUpdateInterval = 480;
  std::unique_ptr<ReqHttpToJson> m_configDownloader;
  std::unique_ptr<SelfSelectData> m_pLocal;
  std::unique_ptr<SelfSelectData> m_pRemote;
  std::unique_ptr<SelfSelectData> m_pGuest;
  std::unique_ptr<SelfSelectData> m_pTemp;
  std::unique_ptr<SelfSelectData> m_pOld;
  int m_nReqSeq = 0;
  LOGON_USER_PROFILE m_curUser;
  std::vector<ReqHttpToJson*> m_vecIdleHttp;
  std::vector<ReqHttpToJson*> m_vecBusyHttp;
  std::map<int, Parser> m_mapReqParser;
  std::map<int, ReqHttpToJson*> m_mapReqHttp;
  std::map<int, ReqInfo> m_mapReqInfo;
  std::vector<vex::delegate<void(int)>> m_vecDataCallback;
  std::map<int, std::vector<GroupItem>> m_mapPendingDelete;
  std::vector<int> m_vecFilterType{1, 1, 1, 1, 1};

  static OwnChoiceInterface* m_pInstance;
};

}  // namespace DERURIR
