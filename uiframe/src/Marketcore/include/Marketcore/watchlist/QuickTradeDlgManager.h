// How the quick-trade panel is brought up: logs on first when needed, leaves the simulated-trading page,
// and posts the panel one of its four layout commands by its last recorded state. UI thread only.
#pragma once

#include <functional>
#include <string>

#include "Marketcore/MarketCode.h"
#include "win/types.h"

struct _ELEMENT_EVENT_INFO;

#define MARKETCORE_QUICKTRADE_API __attribute__((visibility("default")))

enum QuickTradeCommand : UINT {
  WM_QUICKTRADE_FLOAT = 1026,
  WM_QUICKTRADE_DOCK = 1027,
  WM_QUICKTRADE_FOLD = 1028,
  WM_QUICKTRADE_TOGGLE_FOLD = 1029,
};

// The fields of the quick-trade record the manager reads.
struct QuickTradeState {
  HWND panel = nullptr;
  int lastLayout = 0;  // 1 docked, 2 floating
  bool folded = false;
  bool restore = false;
  bool popStyle = false;
  bool offlinePanel = false;
};

// What the manager takes from the trade session, the page styles and the panel. An empty function is a
// piece not built yet: the operation does nothing and says so once.
struct QuickTradeHooks {
  std::function<bool(QuickTradeState&)> record;  // false: no quick-trade record
  std::function<bool()> userOnLine;
  std::function<void()> createPanel;
  std::function<bool()> isCurrentStyleSimTrade;
  std::function<bool(const std::wstring& style)> isStyleFirmTrade;
  std::function<bool(const std::wstring& style)> isStyleSimTrade;
  std::function<void()> resetLogonPageType;
  // The dialog factory: -1 without one, 1 when the trading-account logon dialog (id 35) is open, else 0.
  std::function<int()> logonDialogOpen;
  // CTradeCoperation::CallLogonUser (modal); true when an account is logged on afterwards.
  std::function<bool(HWND owner, bool keepLogonPage)> callLogonUser;
  std::function<bool(HWND window)> isWindowVisible;
  std::function<void(HWND window)> hideWindow;
  std::function<void(HWND window, UINT message, WPARAM, LPARAM)> post;
  // Leaving the simulated-trading page: the K-line page of the last simulated code, else the default
  // quote list (with broadcast 28).
  std::function<void()> leaveSimulatedPage;
  std::function<void(HWND owner)> openTradeCtp;
};
MARKETCORE_QUICKTRADE_API QuickTradeHooks& GetQuickTradeHooks();

class MARKETCORE_QUICKTRADE_API QuickTradeDlgManager {
 public:
  static QuickTradeDlgManager& GetInstance();

  int GetTradeMode() const { return m_tradeMode; }
  void SetTradeMode(int mode) { m_tradeMode = mode; }
  void ShowQuickDlg(bool showOnly, const bool& keepLogonPage, HWND owner);
  void ShowQuickTradeDlg();
  void ShowQuickTradeDlg(const MarketCode& code, HWND window);
  int ShowQuickTradeByLastStatus(const _ELEMENT_EVENT_INFO& event);
  // `firmStyle` and `simStyle`: the sixth and fifth texts of the page's event record.
  int ShowQuickTradeByLastStatus(const std::wstring& firmStyle, const std::wstring& simStyle);
  void HideTradeDlgByUserOffline();
  void OnTradeCTP();

 private:
  QuickTradeDlgManager() = default;
  void SwitchQuickTradeDlg();
  void SwitchToStockPageFromSimulate();
  void ShowOrToggle(bool showOnly);

  int m_tradeMode = 0;
};
