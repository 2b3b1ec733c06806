#include "DChartSettingMenus.h"

#include "DialogFactory.h"
#include "GlobalEnv.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/dict/StockAdjust.h"
#include "MissingPiece.h"
#include "SysDPI.h"
#include "win/crt.h"
#include "win/input.h"
#include "win/windowpos.h"

bool DChartDropDown::MakeWindow() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  const HWND owner = env ? env->m_hMainFrameWnd : nullptr;
  return Create(owner && ::IsWindow(owner) ? owner : nullptr, L"", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 0, 0) != nullptr;
}

LRESULT DChartDropDown::OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled) {
  ShowWindow(false, false);
  handled = TRUE;
  return 0;
}

double DChartDropDown::Scale() const {
  const int percent = DpiScaleOfService();
  return percent > 100 ? percent / 100.0 : 1.0;
}

void DChartDropDown::Post(int32_t target, UINT message) {
  if (!QuoteCenter::IsInstanced()) {
    NoteMissingPiece(L"Popdeck", L"[chart menus]:quote center (PostMsgToWndOrContainer)");
    return;
  }
  QuoteCenter::GetInstance()->PostMsgToWndOrContainer(long(target), int(message), 0, 0);
}

void DChartDropDown::ShowTicks(std::initializer_list<const wchar_t*> names, int shown) {
  int i = 0;
  for (const wchar_t* name : names) {
    if (DuiLib::CControlUI* tick = m_pm.FindControl(name)) tick->SetVisible(i == shown);
    ++i;
  }
}

BOOL DFuquanMenu::SetParam(IUnknown* param) {
  auto* package = dynamic_cast<CPackager<tagFuquanMenu>*>(param);
  if (!package) return FALSE;
  m_param = package->m_data;
  ApplySkinColors();
  const int side = int(120 * Scale());
  ::SetWindowPos(m_hWnd, nullptr, m_param.x - side + 1, m_param.y, side, side, SWP_NOACTIVATE | SWP_NOZORDER);
  const int type = CStockAdjust::GetInstance()->GetFuquanCalType();
  ShowTicks({L"check_fuquan_none", L"check_fuquan_forward", L"check_fuquan_back"}, type);
  if (DuiLib::CControlUI* tick = m_pm.FindControl(L"check_fuquan_vol")) tick->SetVisible(false);
  if (auto* vol = dynamic_cast<DuiLib::CCheckBoxUI*>(m_pm.FindControl(L"fuquan_vol"))) {
    vol->SetCheck(type != 0 && CStockAdjust::GetInstance()->GetFuquanVol(), false);
    vol->SetEnabled(type != 0);
  }
  ShowWindow(true, true);
  return TRUE;
}

void DFuquanMenu::Notify(DuiLib::TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const DuiLib::CDuiString name = msg.pSender->GetName();
    const wchar_t* types[] = {L"fuquan_none", L"fuquan_forward", L"fuquan_back"};
    int chosen = -1;
    for (int t = 0; t < 3; ++t)
      if (_wcsicmp(name, types[t]) == 0) chosen = t;
    const bool vol = _wcsicmp(name, L"fuquan_vol") == 0;
    if (chosen >= 0) {
      ShowWindow(false, false);
      CStockAdjust::GetInstance()->SetFuquanCalType(FuquanCalcType(chosen));
    } else if (vol) {
      // The click event comes before the box flips its state.
      auto* box = dynamic_cast<DuiLib::CCheckBoxUI*>(msg.pSender);
      CStockAdjust::GetInstance()->SetFuquanVol(box ? !box->GetCheck() : !CStockAdjust::GetInstance()->GetFuquanVol());
    }
    if (chosen >= 0 || vol) {
      Post(m_param.closeTarget, WM_REGION_MENU_CLOSED);
      Post(m_param.refreshTarget, WM_CHART_RELOAD_KLINE);
      return;
    }
  }
  DuiDialogBase::Notify(msg);
}

BOOL DJhjjMenu::SetParam(IUnknown* param) {
  auto* package = dynamic_cast<CPackager<tagJhjjMenu>*>(param);
  if (!package) return FALSE;
  m_param = package->m_data;
  ApplySkinColors();
  if (DuiLib::CControlUI* bk = m_pm.FindControl(L"region_nemu_bk")) bk->SetBorderColor(0xFFFD6B3A);
  const double s = Scale();
  const int width = int(180 * s);
  ::SetWindowPos(m_hWnd, nullptr, m_param.x - width + 1, m_param.y, width, int(90 * s), SWP_NOACTIVATE | SWP_NOZORDER);
  const int type = QuoteCenter::IsInstanced() ? int(QuoteCenter::GetInstance()->GetJhjjType()) : 0;
  ShowTicks({L"p0_check", L"p1_check", L"p2_check"}, type - 1);
  ShowWindow(true, true);
  return TRUE;
}

void DJhjjMenu::Notify(DuiLib::TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const DuiLib::CDuiString name = msg.pSender->GetName();
    const wchar_t* rows[] = {L"p0", L"p1", L"p2"};
    for (int t = 0; t < 3; ++t)
      if (_wcsicmp(name, rows[t]) == 0) {
        ShowWindow(false, false);
        if (QuoteCenter::IsInstanced()) QuoteCenter::GetInstance()->SetJhjjType(JhjjType(t + 1));
        Post(m_param.target, WM_CHART_RELOAD_KLINE);
        return;
      }
  }
  DuiDialogBase::Notify(msg);
}
