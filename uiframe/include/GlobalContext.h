// Keys of the environment's named context values and the records this frame publishes under them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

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
