// The minute chart's days drop-down (dialog 21): half a day, today, two to five days; the chart's choice
// marked, the choice posted to the chart and a changed choice counted. Hidden by losing the focus.
#pragma once

#include <string>
#include <vector>

#include "dui/UIlib.h"
#include "mfc/cstring.h"

struct tagMenuMLineParam {
  int32_t currentDays = 0;  // -1 half day, 0 today, 1-4 two to five days
  int32_t messageValue = 0;  // lParam of the choice message
  int32_t spare = 0;
  uint32_t container = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t market = 0;
  std::string code;
  bool halfDay = false;
};

// Posted to the chart: wParam the days value, lParam the message value.
inline constexpr UINT WM_MLINE_DAYS_CHOSEN = 12512;

class DMLineMenu : public DuiLib::CWindowWnd, public DuiLib::INotifyUI {
 public:
  static constexpr int kWidth = 66;
  static constexpr int kRowHeight = 30;
  DMLineMenu();

  BOOL SetParam(IUnknown* param) override;
  DuiLib::CPaintManagerUI* GetPaintManager() { return &m_pm; }
  int SelectedRow() const { return m_nSelected; }

 protected:
  LPCTSTR GetWindowClassName() const override { return L"DMLineMenu"; }
  UINT GetClassStyle() const override { return CS_DBLCLKS; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  void BuildRows(double f);

  DuiLib::CPaintManagerUI m_pm;
  DuiLib::CVerticalLayoutUI* m_pRoot = nullptr;
  std::vector<CString> m_vecCaptions;
  int m_nSelected = -1;
  int m_nCurrent = 0;
  int m_nLastSent = 0;
  int m_nValue = 0;
  uint32_t m_nContainer = 0;
};
