// Keys of the environment's named context values and the records this frame publishes under them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <string>
#include <mutex>
#include <vector>

#include "mfc/cstring.h"

#include "GlobalEnv.h"

inline constexpr wchar_t CONTEXT_CLIENT_TYPE[] = L"CONTEXT_CLIENT_TYPE";
inline constexpr wchar_t CONTEXT_MAINFRAME_INFO[] = L"CONTEXT_MAINFRAME_INFO";
inline constexpr wchar_t CONTEXT_QUICK_TRADE_INFO[] = L"CONTEXT_QUICK_TRADE_INFO";
inline constexpr wchar_t CONTEXT_SIMULATE_TRADE_INFO[] = L"CONTEXT_SIMULATE_TRADE_INFO";
inline constexpr wchar_t CONTEXT_FIRM_BARGAIN_INFO[] = L"CONTEXT_FIRM_BARGAIN_INFO";
inline constexpr wchar_t CONTEXT_LOGON_PAGE_TYPE[] = L"CONTEXT_LOGON_PAGE_TYPE";
inline constexpr wchar_t CONTEXT_LAUNCH_TIME[] = L"CONTEXT_LAUNCH_TIME";
inline constexpr wchar_t CONTEXT_DPI_INFO[] = L"CONTEXT_DPI_INFO";
inline constexpr wchar_t CONTEXT_DIY_MULTI_DLG_HWND[] = L"CONTEXT_DIY_MULTI_DLG_HWND";
inline constexpr wchar_t CONTEXT_FRAME_RELEASE_FLAG[] = L"CONTEXT_FRAME_RELEASE_FLAG";
inline constexpr wchar_t CONTEXT_REBOOT_FLAG[] = L"CONTEXT_REBOOT_FLAG";
inline constexpr wchar_t CONTEXT_COMMAND_REG_HOTKEY_INFO[] = L"CONTEXT_COMMAND_REG_HOTKEY_INFO";
inline constexpr wchar_t CONTEXT_OWN_CHOICE_SETTING[] = L"CONTEXT_OWN_CHOICE_SETTING";
inline constexpr wchar_t CONTEXT_QUOTE_MENU[] = L"CONTEXT_QUOTE_MENU";
inline constexpr wchar_t CONTEXT_QUOTE_SORT_SET_NOTIFY[] = L"CONTEXT_QUOTE_SORT_SET_NOTIFY";
inline constexpr wchar_t CONTEXT_MAINPAGE_CODE_SWITCH[] = L"CONTEXT_MAINPAGE_CODE_SWITCH";
inline constexpr wchar_t CONTEXT_WEB_NEWS_POP_INFO[] = L"CONTEXT_WEB_NEWS_POP_INFO";
inline constexpr wchar_t CONTEXT_WIDGET_REGISTER[] = L"CONTEXT_WIDGET_REGISTER";
inline constexpr wchar_t CONTEXT_MULTISCREEN_MANAGER[] = L"CONTEXT_MULTISCREEN_MANAGER";
inline constexpr wchar_t CONTEXT_MENU_PREFIX[] = L"CONTEXT_MENU_";

// Value of CONTEXT_DPI_INFO.
struct ContextDPIInfo {
  int m_bDpiUse = 0;  // the user's settings allow scaling
  int m_nDpi = 96;    // the DPI the process draws for
};

// Value of CONTEXT_LAUNCH_TIME: how far the start-up has come and how long its phases took. Other
// threads may wait on m_cvDpiReady until the DPI information is published.
struct ContextLaunchTime {
  double m_dTimes[5] = {};  // [1]: paths to palettes, [2]: modules to stock dictionary, in seconds
  std::atomic<int> m_nStage{1};
  bool m_bDpiReady = false;
  std::mutex m_mtxDpiReady;
  std::condition_variable m_cvDpiReady;
};
static_assert(sizeof(double) == 8);

// The launch-time record in the environment's context map, made there on first use; null when the
// stored value is of another type.
inline ContextLaunchTime* FetchContextLaunchTime(CGlobalEnv* env) {
  if (!env) return nullptr;
  // Looked for and made under the context lock (it is recursive): two first callers must not each
  // store a record and free the other's.
  env->LockContextMap();
  CComPtr<IUnknown> value = env->AccessContext(CONTEXT_LAUNCH_TIME, CONTEXT_LAUNCH_TIME, nullptr, 0, nullptr);
  if (!value) {
    value = new CPackager<ContextLaunchTime>;
    env->AccessContext(CONTEXT_LAUNCH_TIME, CONTEXT_LAUNCH_TIME, __FILE__, __LINE__, value);
  }
  env->UnlockContextMap();
  auto* package = dynamic_cast<CPackager<ContextLaunchTime>*>(value.p);
  // The map keeps its own reference, so the record outlives this holder.
  return package ? &package->m_data : nullptr;
}

// Value of CONTEXT_CLIENT_TYPE: 1 the CTP-only client, 2 the CTP simulated-trading client, else the
// normal client.
struct ContextClientType {
  int m_nClientType = 0;
};

// The client type, creating the entry with 0 when it is missing; false when the entry holds another type.
inline bool GetContextClientType(int** type) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env || !type) return false;
  CComPtr<IUnknown> value = env->AccessContext(CONTEXT_CLIENT_TYPE, CONTEXT_CLIENT_TYPE, nullptr, 0, nullptr);
  if (!value) {
    CComPtr<CPackager<ContextClientType>> fresh(new CPackager<ContextClientType>);
    env->AccessContext(CONTEXT_CLIENT_TYPE, CONTEXT_CLIENT_TYPE, __FILE__, __LINE__, fresh);
    value = env->AccessContext(CONTEXT_CLIENT_TYPE, CONTEXT_CLIENT_TYPE, nullptr, 0, nullptr);
  }
  auto* package = dynamic_cast<CPackager<ContextClientType>*>(value.p);
  if (!package) return false;
  *type = &package->m_data.m_nClientType;
  return true;
}

// Value of CONTEXT_MAINFRAME_INFO: the main frame's windows, bar sizes and tool-bar switches.
struct MainFrameInfo {
  HWND m_hMainFrame = nullptr;
  HWND m_hWorkspace = nullptr;
  HWND m_hView = nullptr;
  int32_t m_nReserved[2] = {};
  int32_t m_nBarSize[4] = {};
  int32_t m_nShowToolBarTop = 0;
  int32_t m_nShowToolBarLeft = 0;
};

enum QuickTradeDlgShowType : int32_t {};

// Value of CONTEXT_QUICK_TRADE_INFO: the quick-trade window's layout.
struct QuickTradeDlgInfo {
  int32_t m_nFirst = 0;
  int32_t m_nShowType = 0;
  int32_t m_nLastShowType = 0;
  int32_t m_nEmbedType = 0;
  int32_t m_nPopShowType = 0;
  int32_t m_nPopType = 0;
  RECT m_rcPop{};
  int32_t m_nEmbedHeight = 0;
  float m_fPositionHeight = 0;  // share of the position list
  int32_t m_bOrderUnfold = 0;
  int32_t m_nLogonStatus = 0;
  int32_t m_bPopStyle = 0;
  int32_t m_nFurther[3] = {};
  int16_t m_nLast = 0;
};

// Values of CONTEXT_FIRM_BARGAIN_INFO and CONTEXT_SIMULATE_TRADE_INFO.
struct FirmBargainDlgInfo {
  int32_t m_nTradeLayoutHeight = 0;
  float m_fPositionHeight = 0;
  int32_t m_bOrderUnfold = 0;
  int32_t m_nFurther = 0;
};
struct SimulateTradeDlgInfo : FirmBargainDlgInfo {};

// Value of CONTEXT_LOGON_PAGE_TYPE: 0 nothing, 1 open the trade logon once the frame has loaded.
struct ContextLogonPageType {
  int32_t m_nType = 0;
};

// One row of a pop-up menu. Caption: "text", "text,>" (sub-menu), "text,√" (ticked) or "text,right text".
struct QuoteListMenuItem {
  CString m_strText;
  CString m_strKey;  // a sub-menu row answers "group,key" (the caption when empty)
  int32_t m_nId = 0;  // the tag handed to the selection callback
  int32_t m_nSpare = 0;
  int32_t m_nSubMenuWidth = 0;
  uint8_t m_bEnabled = 1;
  uint8_t m_bDimmed = 0;
  uint8_t m_bSeparator = 0;
  uint8_t m_bSpare = 0;
  uint8_t m_bTradeLinePanel = 0;
  uint8_t m_bPainted = 0;
  uint8_t m_bTicked = 0;
  CString m_strGroup;
  std::vector<QuoteListMenuItem> m_vecSubItems;
};

// A pop-up menu request, stored under a CONTEXT_MENU_ key (items and callback) and handed to the menu
// window (point, placement, skin); also the value of CONTEXT_QUOTE_MENU, whose second callback switches
// the quote list to a market plate.
struct tagMenuQuoteListParam {
  int32_t m_nCaller = 0;
  int32_t m_nX = 0;
  int32_t m_nY = 0;
  CString m_strContextKey;
  CString m_strSelectedRows;
  int32_t m_nWidth = 0;
  int32_t m_nPlacement = 1;  // 0: the menu's bottom edge at y
  int32_t m_nVisibleRows = -1;
  int32_t m_nSkin = -1;  // -1 the client skin, 1 light, 0 dark
  int32_t m_nAccent = 0;  // 0 orange, 1 blue
  int32_t m_nIndent = 9;
  int32_t m_nSpare = 0;
  std::function<void(const CString& userData, int tag)> m_fnFirst;  // the selection callback
  std::function<void(const std::wstring& plate, bool flag)> m_fnSwitchPlate;
  std::vector<QuoteListMenuItem> m_vecItems;
  std::vector<QuoteListMenuItem> m_vecSecond;
};
