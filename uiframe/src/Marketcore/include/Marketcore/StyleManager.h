// The main frame's page style: switching between page styles by name with a parameter text, the short
// history of visited pages for going back, the notices to the caption bar and the left tool bar around
// a switch, the tests of which kind of page is shown, the user's last choice per kind of page (kept in
// "\trade\config\defaultStyle.ini" under the configuration root) and a few frame flags.
//
// Thread affinity: UI thread, except the four frame notices (SyncPostEvent*) and
// GetMarketCodeFromWebSwitchVariety, which any thread may call: they only post a message and copy the
// web switch code under its mutex.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <set>
#include <string>

#include "Marketcore/MarketCode.h"
#include "Marketcore/QuoteReqInfo.h"
#include "win/types.h"

struct _ELEMENT_EVENT_INFO;

constexpr UINT WM_SWITCH_PAGE_STYLE = 1229;
constexpr UINT WM_STYLE_ROLLBACK = 1392;
constexpr UINT WM_STYLE_INVOKE = 1393;

enum StockKLineStyleType : int32_t {};
enum QuoteListStyleType : int32_t {};
enum OwnListStyleType : int32_t {};
enum EPage_Type : int32_t {};

// What the manager takes from subsystems built elsewhere; an empty function is logged once and answered
// with the failure value given at each member.
struct StyleManagerNeighbours {
  std::function<void()> hideReplayChart;   // CTradeCoperation::HideReplayChart; nothing
  std::function<void()> saveKLineSetInfo;  // SQLiteDataManager::SaveKLineSetInfo; nothing
  std::function<void(unsigned command, long value)> sendBroadcastCommand;  // CTradeCoperation; nothing
  std::function<bool()> isCurrentGuestUser;  // PassUserMgr::IsCurrentGuestUser; false
  std::function<bool()> isTradeUserOnline;   // TradeModule::IsUserOnLine(any account); false
  std::function<int(const _ELEMENT_EVENT_INFO&)> showQuickTradeByLastStatus;  // QuickTradeDlgManager; 0
  // The panel widths of the K-line pages (their own Part); nothing.
  std::function<void()> changeStylePanelMaxWidth;
  std::function<void()> loadLeftRightMaxWidth;
};
StyleManagerNeighbours& GetStyleManagerNeighbours();

class StyleManager {
 public:
  struct RollBackItem {
    std::wstring style;  // node form when a switch records it
    std::wstring param;
  };

  static StyleManager* GetInstance();
  static void ReleaseInstance();
  static StyleManager* m_spInstance;

  // ---- current page, history and parameters ----
  static std::wstring GetCurrentStyleNodeName();
  static std::wstring GetCurrentStyle() { return GetCurrentStyleNodeName(); }
  std::wstring GetCurStyle() const;
  std::wstring GetCurStyleParam() const;
  std::wstring GetCurNav() const;
  static std::wstring AddStyleParam(const std::wstring& param, const std::wstring& key, const std::wstring& value);
  void AddCurStyleParam(const std::wstring& key, const std::wstring& value);
  // The text at a path such as "params/nav" of an XML parameter text; empty when any element is missing.
  static std::wstring GetParamPath(const std::wstring& param, const std::wstring& path);
  RollBackItem GetMainStyle();
  const std::list<RollBackItem>& History() const { return m_history; }
  static bool IsMainKlineStyle(const std::wstring& name);
  static bool IsSamePageStyle(const std::wstring& a, const std::wstring& b);
  void CheckUniqueStyleNav();
  void CheckMaxRollStep();

  // ---- switching ----
  int InvokeToStyle(const std::wstring& style, const std::wstring& param, bool rollback, bool requestQuoteList);
  int SyncInvokeToStyle(const std::wstring& style, bool flag);
  static int SwitchToStyle(const std::wstring& nodeName, int flag);
  static int InvokeToCommand(const std::wstring& command, const std::wstring& param, const std::wstring& element);
  static int PostEvent(const std::wstring& event, const std::wstring& param, const std::wstring& element);
  void InvokeToMainStyle();
  int RollbackStyle();
  int SwitchStyle2KLineByMarketCode(const MarketCode& code, bool flag, int number, const std::wstring& text);

  // ---- frame notices (any thread) ----
  static BOOL SyncPostEventShowFirmTradeBrief(bool show);
  static BOOL SyncPostEventShowSimTradeBrief(bool show);
  static BOOL SyncPostEventShowYappo(bool show);
  static BOOL SyncPostEventSwitchCodeByWeb(const MarketCode& code);
  static MarketCode GetMarketCodeFromWebSwitchVariety();
  void SetMainframeWnd(HWND window) { m_hMainframeWnd = window; }
  HWND GetMainframeWnd() const { return m_hMainframeWnd; }

  // ---- navigation bar ----
  void InitShowNaviBar();
  void SetShowNaviBar(bool show);
  bool IsShowNaviBar() const { return m_bShowNaviBar; }

  // ---- plain accessors ----
  void SetBack2MainPage(bool flag);
  bool GetBack2MainPage() const { return m_bBack2MainPage; }
  void SetBack2SimTradePage(bool flag);
  bool GetBack2SimTradePage() const { return m_bBack2SimTradePage; }
  void SetBack2FirmTradePage(bool flag);
  bool GetBack2FirmTradePage() const { return m_bBack2FirmTradePage; }
  int GetSimTradePlateID() const { return 10; }
  void SetLastPlateID(int id) { m_nLastPlateID = id; }
  int GetLastPlateID() const { return m_nLastPlateID; }
  void SetLastIDBefore2SimTrade(int id) { m_nLastIDBefore2SimTrade = id; }
  int GetLastIDBefore2SimTrade() const { return m_nLastIDBefore2SimTrade; }
  void SetLastBackFromSimTradePage(const std::wstring& text) { m_strLastBackFromSimTrade = text; }
  std::wstring GetLastBackFromSimTradePage() const { return m_strLastBackFromSimTrade; }
  void SetTradeOrderToolBarShow(bool flag) { m_bTradeOrderToolBarShow = flag; }
  bool IsTradeOrderToolBarShow() const { return m_bTradeOrderToolBarShow; }
  void SetTradePositionHangOrderWndShow(bool flag) { m_bPositionHangOrderWndShow = flag; }
  bool IsTradePositionHangOrderWndShow() const { return m_bPositionHangOrderWndShow; }
  void ShowCodeHideBriefList(bool hidden, bool hiddenFromQuoteBrief) {
    m_bShowCodeHideBriefList = hidden;
    m_bCodeHideFromQuoteBrief = hiddenFromQuoteBrief;
  }
  bool IsShowCodeHideBriefList() const { return m_bShowCodeHideBriefList; }
  bool IsCodeHideFromQuoteBrief() const { return m_bCodeHideFromQuoteBrief; }
  void SetStockInfoPageType(EPage_Type kind) { m_eStockInfoPageType = kind; }
  EPage_Type GetStockInfoPageType() const { return m_eStockInfoPageType; }
  void SetStockInfoPageTypeBeforeDetailsPage(EPage_Type kind) { m_eStockInfoPageTypeBeforeDetails = kind; }
  EPage_Type GetStockInfoPageBeforeDetailsPage() const { return m_eStockInfoPageTypeBeforeDetails; }
  void SetStockInfoPageInDetailsMode(bool flag) { m_bStockInfoPageInDetailsMode = flag; }
  bool IsStockInfoPageInDetailsMode() const { return m_bStockInfoPageInDetailsMode; }
  void SetCurrentStyle(const std::wstring& text) { m_strCurrentStyle = text; }
  void SetCurrentTradeStyleCommand(const std::wstring& text) { m_strCurrentTradeStyleCommand = text; }
  std::wstring GetCurrentTradeStyleCommand() const { return L"交易.账户.K线.列表"; }
  void SetCurrentQuoteStyleCommand(const std::wstring& text) { m_strCurrentQuoteStyleCommand = text; }
  std::wstring GetCurrentQuoteStyleCommand() const { return m_strCurrentQuoteStyleCommand; }
  void SetCurrentOwnChoiceStyleCommand(const std::wstring& text) { m_strCurrentOwnChoiceStyleCommand = text; }
  std::wstring GetCurrentOwnChoiceStyleCommand() const { return m_strCurrentOwnChoiceStyleCommand; }
  void SetQuoteListReqItem(QuoteListReqType type, uint8_t flag, int value) {
    m_reqItem = {type, flag, value};
    m_bReqItemSet = true;
  }
  void SwitchMultiMode() {}
  bool IsStyleShowExpandButtonInStatusBar() const { return true; }

  // ---- page tests ----
  static bool IsCurrentStyleHomePage();
  static bool IsHomeStyle(const std::wstring& name);
  static bool IsCurrentStyleDIYPage();
  static bool IsCurrentStyleWebZixun();
  static bool IsCurrentStyleSimTrade();
  static bool IsStyleSimTrade(const std::wstring& name);
  static bool IsCurrentStyleTradeStyle();
  static bool IsStyleFirmTrade(const std::wstring& name);
  static bool IsCurrentStyleOptionsPage();
  static bool IsCurrentStyleOptionFullList();
  static bool IsCurrentStyleOwnListStyle();
  static bool IsCurrentStyleOwnFullList();
  static bool IsStyleOwnFullList(const std::wstring& name);
  static bool IsCurrentStyleQuoteFullList();
  static bool IsCurrentStyleQuoteFullList(const std::wstring& name);
  bool IsStyleWithFullList() const;
  static bool IsCurrentStylePankouList();
  static bool IsCurrentStyleOwnBriefList();
  static bool IsStyleOwnBriefList(const std::wstring& name);
  static bool IsCurrentStyleQuoteBriefList();
  static bool IsStyleQuoteBriefList(const std::wstring& name);
  static bool IsCurrentStyleOptionBriefList();
  static bool IsStyleOptionBriefList(const std::wstring& name);
  static bool IsCurrentStyleOwnChoiceStyle();
  static bool IsCurrentStyleQuoteStyle();
  static bool IsFullKLineType(const std::wstring& name);
  static bool IsFullKLineType();
  static bool IsStyleWithNoPankou();
  bool IsStyleWithBriefList() const;
  static bool IsCurrentStyleStockInfoWithNoList();
  bool IsStyleQuoteOrOwnChoiceBriefWithNoList() const;
  bool IsStyleQuoteWithNoList() const;
  bool IsStyleOwnChoiceWithNoList() const;
  bool IsStyleOptionWithNoList() const;
  bool IsShowRuturnButtonInKLine() const;
  bool GetIsOwnListStyleInRecentList() const;
  void SetIsOwnListStyleInRecentList(bool flag) { m_bOwnListInRecentList = flag; }

  // ---- default list types ----
  std::wstring GetDefaultOwnListStyleCommand();
  std::wstring GetDefaultQuoteListStyleCommand();
  std::wstring GetDefaultKLineStyleCommand() const { return L"自选.无简表.K线.盘口"; }
  void SetDefaultOwnListStyleType(bool type);
  void SetDefaultQuoteListStyleType(bool type);
  void SetDefaultKLineStyleType(bool type);
  void SetOwnListStyleType(OwnListStyleType type);
  void SetQuoteListStyleType(QuoteListStyleType type);
  void SetKLineStyleType(StockKLineStyleType type);
  OwnListStyleType GetOwnListStyleType() const { return m_eOwnListStyleType; }
  QuoteListStyleType GetQuoteListStyleType() const { return m_eQuoteListStyleType; }
  StockKLineStyleType GetKLineStyleType() const { return m_eKLineStyleType; }
  void RecordOwnListStyleType();
  void RecordQuoteListStyleType();

  // ---- remembered styles ----
  std::wstring GetLastQuoteListStyleCommand();
  std::wstring GetLastQuoteStyleCommand() { return GetLastQuoteListStyleCommand(); }
  void SetLastQuoteListCommand(const std::wstring& name);
  std::wstring GetLastToOwnListPageCommand();
  void SetLastToOwnListPageCommand(const std::wstring& name);
  std::wstring GetLastOwnBriefListCommand();
  void SetLastToOwnBriefListPageCommand(const std::wstring& name);
  std::wstring GetLastQuoteListBriefStyleCommand();
  void SetLastQuoteBriefListCommand(const std::wstring& name);
  std::wstring GetLastOptionBriefListStyleCommand();
  void SetLastOptionBriefListCommand(const std::wstring& name);
  std::wstring GetLastToStockKLinePageCommand() const { return m_strLastToStockKLinePage; }
  void SetLastToStockKLinePageCommand(const std::wstring& name);

  bool SwitchToLastToQuoteListPageStyle();
  bool SwitchToLastToOwnListPageStyle();
  bool SwitchToLastToOptionListPageStyle();
  bool SwitchToLastToOwnBriefListPageStyle(const std::wstring& param);
  bool SwitchToLastToOptionBriefListPageStyle(const std::wstring& param);
  // False when the page did not take the switch (no page of that name).
  bool SwitchToLastToQuoteBriefListPageStyle(std::wstring param);
  bool SwitchToLastToStockKLinePageCommand();
  void ChangeBriefStyle2RelateToSame();
  bool SwitchToPageBeforeDetailsMode();

  // The defaults file (full native-form path of "\trade\config\defaultStyle.ini" under the root).
  const std::wstring& DefaultsFile() const { return m_strDefaultsFile; }

  // Panel widths of the K-line pages: left and right maximum, their bounds and defaults.
  int32_t m_nPanelWidths[8] = {-1, -1, 232, 480, 344, 480, 296, 344};

 private:
  StyleManager();
  std::wstring ReadText(const wchar_t* key, const wchar_t* fallback) const;
  void WriteText(const wchar_t* key, const std::wstring& value) const;
  int ReadInt(const wchar_t* key, int fallback) const;
  bool SwitchAndNotify(const std::wstring& target, const std::wstring& param);
  void SendToBars(UINT message, WPARAM wParam, LPARAM lParam) const;

  StockKLineStyleType m_eKLineStyleType{1};
  std::wstring m_strDefaultKLineStyleCommand;
  QuoteListStyleType m_eQuoteListStyleType{};
  std::wstring m_strDefaultQuoteListStyleCommand;
  OwnListStyleType m_eOwnListStyleType{};
  std::wstring m_strDefaultOwnListStyleCommand;
  std::wstring m_briefRelations[4][3];
  std::wstring m_strCurrentStyle;
  std::wstring m_strCurrentTradeStyleCommand = L"交易.账户.K线.列表";
  std::wstring m_strCurrentQuoteStyleCommand = L"行情.列表.全功能";
  std::wstring m_strCurrentOwnChoiceStyleCommand = L"自选.简表.K线.无盘口";
  std::wstring m_strLastOwnListPage, m_strLastQuoteList, m_strLastOwnBriefList, m_strLastQuoteBriefList,
      m_strLastOptionBriefList;
  std::wstring m_strLastToStockKLinePage;
  std::wstring m_strLastBackFromSimTrade;
  bool m_bOwnListInRecentList = false;
  std::atomic<HWND> m_hMainframeWnd{nullptr};  // read by the frame notices of any thread
  bool m_bShowNaviBar = true;
  bool m_bShowCodeHideBriefList = false;
  bool m_bCodeHideFromQuoteBrief = false;
  bool m_bTradeOrderToolBarShow = false;
  bool m_bPositionHangOrderWndShow = false;
  EPage_Type m_eStockInfoPageType{};
  EPage_Type m_eStockInfoPageTypeBeforeDetails{};
  bool m_bBack2MainPage = false;
  bool m_bBack2SimTradePage = false;
  bool m_bBack2FirmTradePage = false;
  int32_t m_nLastPlateID = 0;
  int32_t m_nLastIDBefore2SimTrade = 0;
  bool m_bStockInfoPageInDetailsMode = false;
  std::list<RollBackItem> m_history;
  QuoteListReqItem m_reqItem;
  bool m_bReqItemSet = false;
  std::wstring m_strDefaultsFile;
};
