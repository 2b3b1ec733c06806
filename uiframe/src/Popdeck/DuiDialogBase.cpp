#include "DuiDialogBase.h"

#include <cwchar>
#include <iterator>

#include "DuidlgFactory.h"
#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "SysDPI.h"
#include "DialogFactory.h"
#include "MissingPiece.h"

DuiLib::CDuiString DuiDialogBase::ResourceFolder() {
  std::wstring folder = CGlobalEnv::GetProgramFolder();
  if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
  return DuiLib::CDuiString((folder + L"config/resource/").c_str());
}

LRESULT DuiDialogBase::OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  DuiLib::CPaintManagerUI::SetResourcePath(ResourceFolder());
  return WindowImplBase::OnCreate(msg, wParam, lParam, handled);
}

LRESULT DuiDialogBase::ResponseDefaultKeyEvent(WPARAM key) {
  if (key == VK_ESCAPE) {
    Close(0);
    return TRUE;
  }
  return WindowImplBase::ResponseDefaultKeyEvent(key);
}

void DuiDialogBase::OnFinalMessage(HWND hWnd) {
  WindowImplBase::OnFinalMessage(hWnd);
  if (CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv()) {
    if (auto* factory = dynamic_cast<IDuidlgFactory*>(env->m_pDuidlgFactory.p)) factory->ForgetDialog(this);
  }
  delete this;
}

namespace {
CSysDPI* DpiService(CGlobalEnv* env) { return env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr; }
}  // namespace

int DuiDialogBase::DpiScaleOfService() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  const CSysDPI* dpi = DpiService(env);
  if (!dpi || dpi->m_nScalePercent <= 100) return 0;
  if (dpi->m_nScaleMode == 0) return 100;
  return dpi->m_nScaleMode == 1 ? dpi->m_nFirstScalePercent : dpi->m_nScalePercent;
}

int DuiDialogBase::ClientSkin() { return ColorConfig::GetInstance()->GetClientSkinColor(); }

bool DuiDialogBase::ShowMessage(const DuiLib::CDuiString& text) {
  CComPtr<CPackager<CommonParam::CommonDialogBoxParam>> package(new CPackager<CommonParam::CommonDialogBoxParam>);
  CommonParam::CommonDialogBoxParam& box = package->m_data;
  box.hParent = GetHWND();
  box.strContent = text.GetString();
  box.strTitle = L"提示";
  box.strBtnText = L"确定, 取消";
  box.nBtnWidth = 70;
  // The business functions are run by name through the trade cooperation's registry, which is not built.
  NoteMissingPiece(L"Popdeck", L"business function \"MessageBox.Dialog\" (TradeCom::ExecuteFuncByNameAndParam)");
  return false;
}

DuiLib::CDuiString DuiDialogBase::GetControlText(LPCTSTR name) {
  DuiLib::CControlUI* control = m_pm.FindControl(name);
  return control ? control->GetText() : DuiLib::CDuiString();
}

void DuiDialogBase::PreInitWindow() {
  if (const int percent = DpiScaleOfService()) m_pm.SetDPIScale(percent);
}

void DuiDialogBase::ApplySkinColors() { DuiLib::ResLoadColor::SetControlColor(this, ClientSkin()); }

void DuiDialogBase::InitWindow() { ApplySkinColors(); }

LRESULT DuiDialogBase::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  if (msg == WM_CLIENT_SKIN_CHANGED) ApplySkinColors();  // the layout stays; only its colours change
  return WindowImplBase::HandleCustomMessage(msg, wParam, lParam, handled);
}

DuiLib::CDuiString GetThinVScrollStyle(bool scaleByDpi) {
  int width = 12, pad = 2;
  if (scaleByDpi) {
    CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
    if (const CSysDPI* dpi = DpiService(env); dpi && dpi->GetScalePercent() >= 101) {
      width = dpi->Scale(width);
      pad = dpi->Scale(pad);
    }
  }
  const bool white = DuiDialogBase::ClientSkin() == CLIENT_SKIN_COLOR_WHITE;
  wchar_t text[1200];
  swprintf(text, std::size(text),
           L"showbutton1=&quot;false&quot; showbutton2=&quot;false&quot; width=&quot;%d&quot; "
           L"bkcolor=&quot;%ls&quot; bordersize=&quot;0,0,0,0&quot; bordercolor=&quot;%ls&quot; "
           L"trumbPadding=&quot;%d,%d,%d,%d&quot; trumbColor=&quot;%ls&quot; trumbHotColor=&quot;%ls&quot; "
           L"thumbnormalimage=&quot;&quot; thumbhotimage=&quot;&quot; thumbpushedimage=&quot;&quot; "
           L"railnormalimage=&quot;&quot; railhotimage=&quot;&quot; railpushedimage=&quot;&quot; "
           L"raildisabledimage=&quot;&quot; bknormalimage=&quot;&quot; bkhotimage=&quot;&quot; "
           L"bkpushedimage=&quot;&quot; bkdisabledimage=&quot;&quot;",
           width, white ? L"0x00FFFFFF" : L"0x00191919", white ? L"0xFFDCE3EB" : L"0xFF1F1F1F", pad, pad, pad, pad,
           white ? L"0xFFEBECF5" : L"0xFF2C313A", white ? L"0xFFCBCCD4" : L"0xFF535A65");
  return DuiLib::CDuiString(text);
}
