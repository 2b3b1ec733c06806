// The about box (dialog 19): the trading and internal versions, the list of libraries in use, and the
// debug log switched on by a click on the logo. Modal; every way out closes with 0.
#pragma once

#include <functional>
#include <string>

#include "DuiDialogBase.h"

// What the box asks of the trade cooperation, built elsewhere; an empty function is noted once.
struct DAboutNeighbours {
  std::function<std::wstring()> tradeVersion;  // CTradeCoperation::GetTradeVersion
  std::function<std::wstring()> innerVersion;  // CTradeCoperation::GetInnerVersion
  std::function<void()> openDebugLog;          // DebugDetails::SetDebugLogOpen(true)
};
DAboutNeighbours& GetDAboutNeighbours();

// Trade windows on top: the quick-trade record under CONTEXT_QUICK_TRADE_INFO asks for it.
bool TradeWindowsOnTop();

class DAbout : public DuiDialogBase {
 protected:
  LPCTSTR GetWindowClassName() const override { return L"About"; }
  DuiLib::CDuiString GetSkinFile() override { return L"About.xml"; }
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
};
