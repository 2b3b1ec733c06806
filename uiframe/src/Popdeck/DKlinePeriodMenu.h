// The drop-down of the K-line periods that do not fit on a chart's period bar (dialog 22): the last rows
// of the period table of the instrument's market, the chart's period in orange; a click posts the chosen
// period to the chart. Unscaled pixels at every DPI. Losing the focus hides it. UI thread only.
#pragma once

#include <vector>

#include "dui/UIlib.h"
#include "mfc/cstring.h"

struct tagMenuKPeriodParam {
  int32_t rows = 0;           // shown from the end of the table
  int32_t currentPeriod = 0;  // drawn in orange
  int16_t market = 0;
  uint32_t container = 0;  // chart window or element container that gets the choice
  int32_t x = 0;
  int32_t y = 0;
};

// Posted to the chart: wParam the chosen period id.
inline constexpr UINT WM_KLINE_PERIOD_CHOSEN = 12000;

class DKlinePeriodMenu : public DuiLib::CWindowWnd, public DuiLib::INotifyUI {
 public:
  static constexpr int kWidth = 75;
  static constexpr int kRowHeight = 30;
  DKlinePeriodMenu();

  BOOL SetParam(IUnknown* param) override;
  const std::vector<int>& Periods() const { return m_vecPeriods; }
  DuiLib::CPaintManagerUI* GetPaintManager() { return &m_pm; }

 protected:
  LPCTSTR GetWindowClassName() const override { return L"DKlinePeriodMenu"; }
  UINT GetClassStyle() const override { return CS_DBLCLKS; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  void BuildRows();
  size_t FirstRow() const;

  DuiLib::CPaintManagerUI m_pm;
  DuiLib::CVerticalLayoutUI* m_pRoot = nullptr;
  std::vector<int> m_vecPeriods;
  std::vector<CString> m_vecCaptions;
  int m_nRows = 0;
  int m_nCurrent = 0;
  uint32_t m_nContainer = 0;
  bool m_bLight = false;
};
