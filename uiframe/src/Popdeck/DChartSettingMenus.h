// Two drop-downs a chart opens at a tool button: the K-line price adjustment (dialog 48) and the display
// of the call-auction period (dialog 47). Made hidden once by the factory, shown by each SetParam under
// the button (right edges aligned), hidden again by a choice or by losing the focus. UI thread only.
#pragma once

#include "DuiDialogBase.h"

struct tagFuquanMenu {
  int32_t refreshTarget = 0;  // gets 1380: reload and redraw the K-lines
  int32_t closeTarget = 0;    // gets 12607: the menu closed
  int32_t x = 0;
  int32_t y = 0;
};
struct tagJhjjMenu {
  int32_t target = 0;  // gets 1380
  int32_t x = 0;
  int32_t y = 0;
};

inline constexpr UINT WM_CHART_RELOAD_KLINE = 1380;
inline constexpr UINT WM_REGION_MENU_CLOSED = 12607;

// A hidden pop-up owned by the main frame, hidden again when it loses the focus.
class DChartDropDown : public DuiDialogBase {
 public:
  DChartDropDown() = default;
  // Makes the hidden window (once) for the factory.
  bool MakeWindow();

 protected:
  LRESULT OnKillFocus(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  // The DPI scale of the service as a factor (1 at 100 % or less).
  double Scale() const;
  void Post(int32_t target, UINT message);
  void ShowTicks(std::initializer_list<const wchar_t*> names, int shown);
};

class DFuquanMenu : public DChartDropDown {
 public:
  BOOL SetParam(IUnknown* param) override;

 protected:
  LPCTSTR GetWindowClassName() const override { return L"DFuquanMenu"; }
  DuiLib::CDuiString GetSkinFile() override { return L"DFuquanMenu.xml"; }
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  tagFuquanMenu m_param;
};

class DJhjjMenu : public DChartDropDown {
 public:
  BOOL SetParam(IUnknown* param) override;

 protected:
  LPCTSTR GetWindowClassName() const override { return L"DJhjjMenu"; }
  DuiLib::CDuiString GetSkinFile() override { return L"DJhjjMenu.xml"; }
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  tagJhjjMenu m_param;
};
