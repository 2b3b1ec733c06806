#include "MainFrame.h"

#include "FrameInterfaces.h"
#include "GlobalEnv.h"
#include "Lumberly/Logger.h"
#include "mfc/winapp.h"

IMPLEMENT_DYNCREATE(CMainView, CViewManager)

bool CMainView::s_bCTP = false;

void CMainView::OnDraw(CDC* dc) {
  RECT client{};
  GetClientRect(&client);
  dc->FillSolidRect(&client, GetBkColor());
}

namespace pivotapp {

namespace {

constexpr UINT kWorkspaceTemplateId = 129;
// The command center's "frame ready" (wParam 1 for the CTP client): it restores the placement and shows
// the frame.
constexpr UINT kFrameReady = 1307;

void Log(int level, const std::wstring& text) {
  Lumberly::CLogger::GetLogger(L"Pivotapp")->WriteLogLine(text.c_str(), level);
}

// The command center the host installed, else the one the start-up made.
ICommandCenter* CommandCenter(CGlobalEnv* env) {
  if (!env) return nullptr;
  if (auto* center = dynamic_cast<ICommandCenter*>(env->m_pMainCommandCenter.p)) return center;
  return dynamic_cast<ICommandCenter*>(env->m_pCommandCenter.p);
}

}  // namespace

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (ICommandCenter* center = CommandCenter(env)) {
    CComPtr<ICommandCenter> keep = center;
    int handled = 0;
    const int result = center->HandleFrameMessage(message, wParam, lParam, &handled);
    if (handled) return result;
  }
  return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

CMainFrame* CreateMainFrame(CWinApp& app, const std::wstring& workspace, bool ctp) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return nullptr;
  CMainView::s_bCTP = ctp;
  // The start-up's command center serves the main frame.
  if (!env->m_pMainCommandCenter) env->m_pMainCommandCenter = env->m_pCommandCenter;

  auto* frame = new CMainFrame;
  frame->m_strTitle = L"Pivotapp";
  if (!frame->LoadFrame(128, WS_OVERLAPPEDWINDOW)) {
    Log(Lumberly::LOG_LEVEL_ERROR, L"The main frame could not be made");
    return nullptr;  // a frame whose window failed deletes itself
  }
  app.m_pMainWnd = frame;
  env->m_hMainFrameWnd = frame->m_hWnd;
  env->m_hWizardOwnerWnd = frame->m_hWnd;
  if (!env->m_pCustomLayoutBed)
    Log(Lumberly::LOG_LEVEL_WARNING, L"No custom-layout service (custom pages come later): custom pages stay empty");

  app.AddDocTemplate(new CMultiDocTemplate(kWorkspaceTemplateId, RUNTIME_CLASS(CWorkspaceDoc),
                                           RUNTIME_CLASS(CWorkspaceFrame), RUNTIME_CLASS(CMainView)));
  if (!app.OpenDocumentFile(nullptr)) {
    Log(Lumberly::LOG_LEVEL_ERROR, L"The workspace frame could not be made");
    frame->DestroyWindow();
    return nullptr;
  }
  auto* workspaceFrame = env->m_hWorkspaceFrameWnd
                             ? dynamic_cast<CWorkspaceFrame*>(CWnd::FromHandlePermanent(env->m_hWorkspaceFrameWnd))
                             : nullptr;
  if (!workspaceFrame || !workspaceFrame->InitWorkspace(workspace.c_str()))
    Log(Lumberly::LOG_LEVEL_WARNING, L"The workspace " + workspace + L" could not show its default page");
  ::PostMessage(frame->m_hWnd, kFrameReady, ctp ? 1 : 0, 0);
  return frame;
}

}  // namespace pivotapp
