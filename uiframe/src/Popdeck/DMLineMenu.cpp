#include "DMLineMenu.h"

#include <cwchar>

#include "DCommonMenu.h"
#include "DialogFactory.h"
#include "DuiDialogBase.h"
#include "DuidlgFactory.h"
#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/QuoteCenter.h"
#include "MissingPiece.h"
#include "win/input.h"
#include "win/message.h"
#include "win/window.h"
#include "win/windowpos.h"

namespace {

struct Choice {
  const wchar_t* caption;
  int days;
  const wchar_t* key;
};
constexpr Choice kChoices[] = {{L"半日", -1, L"hq.kline.fenshi"}, {L"当日", 0, L"hq.kline.fenshi"},
                               {L"2日", 1, L"hq.kline.2ri"},      {L"3日", 2, L"hq.kline.3ri"},
                               {L"4日", 3, L"hq.kline.4ri"},      {L"5日", 4, L"hq.kline.5ri"}};

const Choice* FindChoice(const CString& caption) {
  for (const Choice& c : kChoices)
    if (caption == c.caption) return &c;
  return nullptr;
}

}  // namespace

DMLineMenu::DMLineMenu() {
  Create(nullptr, L"", 0x80020000, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
         CW_USEDEFAULT);
}

void DMLineMenu::OnFinalMessage(HWND) {
  m_pm.RemoveNotifier(this);
  if (CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv())
    if (auto* factory = dynamic_cast<IDuidlgFactory*>(env->m_pDuidlgFactory.p)) factory->ForgetDialog(this);
  delete this;
}

BOOL DMLineMenu::SetParam(IUnknown* param) {
  auto* package = dynamic_cast<CPackager<tagMenuMLineParam>*>(param);
  if (!package || !m_hWnd) return FALSE;
  const tagMenuMLineParam& p = package->m_data;
  m_nContainer = p.container;
  m_nCurrent = p.currentDays;
  m_nValue = p.messageValue;
  m_nLastSent = p.currentDays;
  m_vecCaptions.clear();
  for (const Choice& c : kChoices)
    if (c.days != -1 || p.halfDay) m_vecCaptions.emplace_back(c.caption);
  m_nSelected = -1;
  for (size_t i = 0; i < m_vecCaptions.size(); ++i)
    if (FindChoice(m_vecCaptions[i])->days == m_nCurrent) m_nSelected = int(i);
  const int percent = DuiDialogBase::DpiScaleOfService();
  const double f = percent > 100 ? percent / 100.0 : 1.0;
  if (percent) m_pm.SetDPIScale(percent);
  ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, int(kWidth * f), int(double(m_vecCaptions.size()) * kRowHeight * f) + 2,
                 SWP_NOZORDER);
  ShowWindow(true, true);
  BuildRows(f);
  return TRUE;
}

void DMLineMenu::BuildRows(double) {
  const int skin = DuiDialogBase::ClientSkin();
  const bool light = skin == CLIENT_SKIN_COLOR_WHITE;
  m_pRoot->SetBkColor(light ? 0xFFFAFAFA : 0xFF21262D);
  m_pRoot->SetBorderColor(light ? 0xFFFFA385 : 0xFF984C33);
  m_pRoot->RemoveAll();
  for (size_t i = 0; i < m_vecCaptions.size(); ++i) {
    auto* row = new DuiLib::COptionUI;
    m_pRoot->Add(row);
    row->SetText(m_vecCaptions[i].GetString());
    row->SetName(std::to_wstring(i).c_str());
    row->SetTextStyle(DT_SINGLELINE | DT_VCENTER);
    row->SetFont_DPI(11);
    row->SetFixedHeight_DPI(kRowHeight);
    row->SetTextPadding_DPI(RECT{9, 0, 0, 0});
    row->SetTextColor(light ? 0xFF6A707A : skin == CLIENT_SKIN_COLOR_BLACK ? 0xFFFFFFFF : 0xFFABAEB6);
    row->SetHotTextColor(light ? 0xFF111111 : 0xFFFFFFFF);
    row->SetSelectedTextColor(light ? 0xFF111111 : 0xFFFFFFFF);
    row->SetDisabledTextColor(light ? 0xFF999999 : 0xFF565965);
    row->SetHotBkColor(light ? 0xFFEBECF5 : 0xFF2C313A);
    row->SetSelectedBkColor(light ? 0xFFEBECF5 : 0xFF2C313A);
    row->SetGroup(L"quicktrade_menu");
    if (int(i) == m_nSelected) row->Selected(true, false);
  }
}

void DMLineMenu::Notify(DuiLib::TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
  const int index = _wtoi(msg.pSender->GetName().GetString());
  if (index >= 0 && size_t(index) < m_vecCaptions.size()) {
    const Choice* choice = FindChoice(m_vecCaptions[size_t(index)]);
    if (QuoteCenter::IsInstanced())
      QuoteCenter::GetInstance()->PostMsgToWndOrContainer(long(m_nContainer), WM_MLINE_DAYS_CHOSEN,
                                                          unsigned(choice->days), long(m_nValue));
    else
      NoteMissingPiece(L"Popdeck", L"[DMLineMenu]:quote center (PostMsgToWndOrContainer)");
    if (choice->days != m_nLastSent) {
      if (const auto& record = GetQuoteCenterNeighbours().recordEvent) record(203, choice->key);
      else NoteMissingPiece(L"Popdeck", L"[DMLineMenu]:usage events (MonitorLog::RecordEventInfo)");
      m_nLastSent = choice->days;
    }
  }
  ::SetFocus(nullptr);
}

LRESULT DMLineMenu::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      LONG style = ::GetWindowLong(m_hWnd, GWL_STYLE);
      ::SetWindowLong(m_hWnd, GWL_STYLE, (style & ~LONG(WS_CAPTION)) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
      m_pm.Init(m_hWnd);
      DuiLib::CPaintManagerUI::SetResourcePath(DuiDialogBase::ResourceFolder());
      m_pm.SetInitSize(kWidth, 124);
      for (int id : {11, 2011}) m_pm.AddFont(id, L"Microsoft YaHei", 13, false, false, false);
      m_pm.SetDefaultFont(L"Microsoft YaHei", 12, false, false, false);
      m_pRoot = new DuiLib::CVerticalLayoutUI;
      m_pRoot->SetInset(RECT{1, 1, 1, 1});
      m_pRoot->SetBorderSize(1);
      m_pm.AttachDialog(m_pRoot);
      m_pm.AddNotifier(this);
      return 0;
    }
    case WM_KILLFOCUS:
      if (reinterpret_cast<HWND>(wParam) != m_hWnd) ShowWindow(false, false);
      return 0;
    default:
      break;
  }
  LRESULT res = 0;
  if (Menu::FrameMessage(m_hWnd, msg, wParam, &res)) return res;
  if (m_pm.MessageHandler(msg, wParam, lParam, res)) return res;
  return CWindowWnd::HandleMessage(msg, wParam, lParam);
}
