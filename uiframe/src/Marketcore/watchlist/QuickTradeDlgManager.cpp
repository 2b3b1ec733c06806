#include "Marketcore/watchlist/QuickTradeDlgManager.h"

#include "ElementEvents.h"
#include "MissingPiece.h"

QuickTradeHooks& GetQuickTradeHooks() {
  static QuickTradeHooks hooks;
  return hooks;
}

namespace {

const wchar_t kLog[] = L"Marketcore";

// The hook, or a note that the piece is missing; callers stop when it is empty.
template <class F>
const F& Need(const F& hook, const wchar_t* what) {
  if (!hook) NoteMissingPiece(kLog, what);
  return hook;
}

bool Record(QuickTradeState& state) {
  const auto& hook = Need(GetQuickTradeHooks().record, L"quick-trade record (CONTEXT_QUICK_TRADE_INFO)");
  return hook && hook(state);
}

void Post(HWND panel, UINT message, LPARAM lParam) {
  const auto& post = Need(GetQuickTradeHooks().post, L"quick-trade panel window");
  if (post) post(panel, message, 0, lParam);
}

bool SimPageCurrent() {
  const auto& hook = Need(GetQuickTradeHooks().isCurrentStyleSimTrade, L"page styles (StyleManager)");
  return hook && hook();
}

}  // namespace

QuickTradeDlgManager& QuickTradeDlgManager::GetInstance() {
  static QuickTradeDlgManager manager;
  return manager;
}

void QuickTradeDlgManager::ShowOrToggle(bool showOnly) {
  if (SimPageCurrent()) {
    SwitchToStockPageFromSimulate();
    ShowQuickTradeDlg();
  } else if (showOnly) {
    ShowQuickTradeDlg();
  } else {
    SwitchQuickTradeDlg();
  }
}

void QuickTradeDlgManager::ShowQuickDlg(bool showOnly, const bool& keepLogonPage, HWND owner) {
  QuickTradeState state;
  if (!Record(state)) return;
  auto& hooks = GetQuickTradeHooks();
  auto create = [&] {
    if (Need(hooks.createPanel, L"quick-trade panel (CreateQuickTradeDlg)")) hooks.createPanel();
  };
  const bool online = Need(hooks.userOnLine, L"trade session (TradeModule::IsUserOnLine)") && hooks.userOnLine();
  if (online) {
    create();
    ShowOrToggle(showOnly);
    return;
  }
  if (state.offlinePanel) {
    if (!keepLogonPage && hooks.resetLogonPageType) hooks.resetLogonPageType();
    create();
    const int open = Need(hooks.logonDialogOpen, L"dialog factory") ? hooks.logonDialogOpen() : -1;
    if (open == 0) ShowOrToggle(showOnly);
    return;
  }
  if (!Need(hooks.callLogonUser, L"trading-account logon dialog (CallLogonUser)")) return;
  if (!hooks.callLogonUser(owner, m_tradeMode == 1 ? false : keepLogonPage)) return;
  create();
  if (SimPageCurrent()) SwitchToStockPageFromSimulate();
  ShowQuickTradeDlg();
}

void QuickTradeDlgManager::ShowQuickTradeDlg() {
  QuickTradeState state;
  if (!Record(state) || state.panel == nullptr) return;
  if (state.popStyle) {
    if (!SimPageCurrent()) Post(state.panel, WM_QUICKTRADE_FLOAT, 1);
  } else {
    Post(state.panel, WM_QUICKTRADE_DOCK, 1);
  }
}

void QuickTradeDlgManager::ShowQuickTradeDlg(const MarketCode&, HWND) { ShowQuickDlg(true, false, nullptr); }

void QuickTradeDlgManager::SwitchQuickTradeDlg() {
  QuickTradeState state;
  if (!Record(state) || state.panel == nullptr) return;
  auto& hooks = GetQuickTradeHooks();
  if (state.popStyle) {
    const bool visible = Need(hooks.isWindowVisible, L"quick-trade panel window") && hooks.isWindowVisible(state.panel);
    if (visible) {
      if (hooks.hideWindow) hooks.hideWindow(state.panel);
      Post(state.panel, WM_QUICKTRADE_TOGGLE_FOLD, 1);
    } else {
      Post(state.panel, WM_QUICKTRADE_FLOAT, 1);
    }
  } else if (state.folded) {
    Post(state.panel, WM_QUICKTRADE_DOCK, 1);
  } else {
    Post(state.panel, WM_QUICKTRADE_FOLD, 0);
  }
}

int QuickTradeDlgManager::ShowQuickTradeByLastStatus(const _ELEMENT_EVENT_INFO& event) {
  return ShowQuickTradeByLastStatus(event.m_strTargetStyle.GetString(), event.m_strSourceStyle.GetString());
}

int QuickTradeDlgManager::ShowQuickTradeByLastStatus(const std::wstring& firmStyle, const std::wstring& simStyle) {
  auto& hooks = GetQuickTradeHooks();
  auto allowed = [&](QuickTradeState& state) {
    if (!Record(state)) return false;
    const bool online = hooks.userOnLine && hooks.userOnLine();
    return state.offlinePanel || online;
  };
  QuickTradeState state;
  if (Need(hooks.isStyleFirmTrade, L"page styles (StyleManager)") && hooks.isStyleFirmTrade(firmStyle)) {
    if (!allowed(state)) return 0;
    if (state.popStyle) {
      Post(state.panel, WM_QUICKTRADE_FLOAT, 0);
    } else {
      Post(state.panel, WM_QUICKTRADE_DOCK, 1);
    }
    return 1;
  }
  if (hooks.isStyleSimTrade && hooks.isStyleSimTrade(simStyle)) {
    if (!allowed(state)) return 0;
    if (state.lastLayout == 2) {
      Post(state.panel, state.restore ? WM_QUICKTRADE_TOGGLE_FOLD : WM_QUICKTRADE_FLOAT, 0);
    } else if (state.lastLayout == 1) {
      if (state.folded) {
        Post(state.panel, WM_QUICKTRADE_TOGGLE_FOLD, 0);
      } else {
        Post(state.panel, WM_QUICKTRADE_DOCK, 1);
      }
    }
    return 1;
  }
  return 1;
}

void QuickTradeDlgManager::HideTradeDlgByUserOffline() {
  QuickTradeState state;
  if (!Record(state) || state.offlinePanel || state.panel == nullptr) return;
  auto& hooks = GetQuickTradeHooks();
  if (Need(hooks.hideWindow, L"quick-trade panel window")) hooks.hideWindow(state.panel);
}

void QuickTradeDlgManager::OnTradeCTP() {
  auto& hooks = GetQuickTradeHooks();
  if (Need(hooks.openTradeCtp, L"CTP trading program (OpenTradeCTP)")) hooks.openTradeCtp(nullptr);
}

void QuickTradeDlgManager::SwitchToStockPageFromSimulate() {
  auto& hooks = GetQuickTradeHooks();
  if (Need(hooks.leaveSimulatedPage, L"page switch out of simulated trading")) hooks.leaveSimulatedPage();
}
