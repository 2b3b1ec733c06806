#include "DKlinePeriodMenu.h"

#include "DCommonMenu.h"

#include <cwchar>

#include "DialogFactory.h"
#include "DuiDialogBase.h"
#include "DuidlgFactory.h"
#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "MissingPiece.h"
#include "win/input.h"
#include "win/message.h"
#include "win/window.h"
#include "win/windowpos.h"

namespace {

struct Period {
  int id;
  const wchar_t* caption;
};
constexpr Period kDomestic[] = {{1, L"1分"}, {2, L"5分"}, {3, L"15分"}, {4, L"30分"}, {5, L"1小时"}, {6, L"2小时"},
                                {7, L"日k"}, {8, L"周k"}, {9, L"月k"},  {10, L"季k"}, {12, L"年k"}};
constexpr Period kOther[] = {{1, L"1分"},    {100, L"3分"},   {2, L"5分"},    {101, L"10分"}, {3, L"15分"},
                             {4, L"30分"},   {5, L"1小时"},   {6, L"2小时"},  {102, L"3小时"}, {103, L"4小时"},
                             {7, L"日k"},    {8, L"周k"},     {9, L"月k"},    {10, L"季k"},   {12, L"年k"}};

constexpr DWORD kOrange = 0xFFFF8740;

}  // namespace

DKlinePeriodMenu::DKlinePeriodMenu() {
  Create(nullptr, L"", WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
         CW_USEDEFAULT);
}

void DKlinePeriodMenu::OnFinalMessage(HWND) {
  m_pm.RemoveNotifier(this);
  if (CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv())
    if (auto* factory = dynamic_cast<IDuidlgFactory*>(env->m_pDuidlgFactory.p)) factory->ForgetDialog(this);
  delete this;
}

size_t DKlinePeriodMenu::FirstRow() const {
  // Rows 0 or more than the table: no row at all.
  const size_t rows = size_t(unsigned(m_nRows));
  return rows == 0 || rows > m_vecPeriods.size() ? m_vecPeriods.size() : m_vecPeriods.size() - rows;
}

BOOL DKlinePeriodMenu::SetParam(IUnknown* param) {
  auto* package = dynamic_cast<CPackager<tagMenuKPeriodParam>*>(param);
  if (!package || !m_hWnd) return FALSE;
  const tagMenuKPeriodParam& p = package->m_data;
  m_vecPeriods.clear();
  m_vecCaptions.clear();
  const bool domestic = IsNeipanVariety(uint16_t(p.market));
  auto fill = [&](const auto& table) {
    for (const Period& row : table) {
      m_vecPeriods.push_back(row.id);
      m_vecCaptions.emplace_back(row.caption);
    }
  };
  if (domestic) fill(kDomestic);
  else fill(kOther);
  m_nContainer = p.container;
  m_nRows = p.rows;
  m_nCurrent = p.currentPeriod;
  ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, kWidth, p.rows * kRowHeight + 4, SWP_NOZORDER);
  ShowWindow(true, true);
  BuildRows();
  return TRUE;
}

void DKlinePeriodMenu::BuildRows() {
  m_bLight = DuiDialogBase::ClientSkin() == CLIENT_SKIN_COLOR_WHITE;
  m_pRoot->SetBkColor(m_bLight ? 0xFFEBECF1 : 0xFF353745);
  m_pRoot->SetBorderColor(m_bLight ? 0xFFE3E5EE : 0xFF17181E);
  m_pRoot->RemoveAll();
  for (size_t i = FirstRow(); i < m_vecPeriods.size(); ++i) {
    auto* row = new DuiLib::COptionUI;
    row->SetText(m_vecCaptions[i].GetString());
    row->SetName(std::to_wstring(i).c_str());
    row->SetAttribute(L"textpadding", L"12, 0, 0, 0");
    row->SetTextStyle(DT_SINGLELINE | DT_VCENTER);
    row->SetFont(11);
    row->SetFixedHeight(kRowHeight);
    row->SetPadding(RECT{9, 0, 0, 0});
    row->SetTextColor(m_vecPeriods[i] == m_nCurrent ? kOrange : m_bLight ? 0xFF848484 : 0xFF898D96);
    row->SetDisabledTextColor(m_bLight ? 0x66848484 : 0x66898D96);
    row->SetHotTextColor(kOrange);
    row->SetSelectedTextColor(kOrange);
    row->SetGroup(L"quicktrade_menu");
    m_pRoot->Add(row);
  }
}

void DKlinePeriodMenu::Notify(DuiLib::TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
  const int index = _wtoi(msg.pSender->GetName().GetString());
  if (index >= 0 && size_t(index) < m_vecPeriods.size()) {
    if (QuoteCenter::IsInstanced())
      QuoteCenter::GetInstance()->PostMsgToWndOrContainer(long(m_nContainer), WM_KLINE_PERIOD_CHOSEN,
                                                          unsigned(m_vecPeriods[size_t(index)]), 0);
    else
      NoteMissingPiece(L"Popdeck", L"[DKlinePeriodMenu]:quote center (PostMsgToWndOrContainer)");
  }
  ::SetFocus(nullptr);
}

LRESULT DKlinePeriodMenu::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      LONG style = ::GetWindowLong(m_hWnd, GWL_STYLE);
      ::SetWindowLong(m_hWnd, GWL_STYLE, (style & ~LONG(WS_CAPTION)) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
      m_pm.Init(m_hWnd);
      DuiLib::CPaintManagerUI::SetResourcePath(DuiDialogBase::ResourceFolder());
      m_pm.SetInitSize(kWidth, 124);
      m_pm.AddFont(11, L"Microsoft YaHei", 13, false, false, false);
      m_pm.SetDefaultFont(L"Microsoft YaHei", 12, false, false, false);
      m_pRoot = new DuiLib::CVerticalLayoutUI;
      m_pRoot->SetInset(RECT{1, 1, 1, 1});
      m_pRoot->SetBorderSize(1);
      m_pRoot->EnableScrollBar(true, false);
      m_pm.AttachDialog(m_pRoot);
      m_pm.AddNotifier(this);
      return 0;
    }
    case WM_KILLFOCUS:
      if (reinterpret_cast<HWND>(wParam) != m_hWnd) ShowWindow(false, false);
      return 0;
    case WM_MOUSEMOVE:
      // The selection follows the mouse.
      if (const int y = GET_Y_LPARAM(lParam); y >= 1 && m_pRoot) {
        if (auto* row = dynamic_cast<DuiLib::COptionUI*>(m_pRoot->GetItemAt(y / kRowHeight)))
          if (!row->IsSelected()) row->Selected(true, false);
      }
      break;
    default:
      break;
  }
  LRESULT res = 0;
  if (Menu::FrameMessage(m_hWnd, msg, wParam, &res)) return res;
  if (m_pm.MessageHandler(msg, wParam, lParam, res)) return res;
  return CWindowWnd::HandleMessage(msg, wParam, lParam);
}
