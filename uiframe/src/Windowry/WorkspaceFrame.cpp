#include "WorkspaceFrame.h"

#include <algorithm>
#include <vector>

#include "FrameInterfaces.h"
#include "Lumberly/Logger.h"
#include "ViewManager.h"
#include "loadwell/ModuleLoaderManager.h"
#include "mfc/winthread.h"
#include "win/input.h"
#include "win/message.h"
#include "win/window.h"

IMPLEMENT_DYNCREATE(CWorkspaceFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CWorkspaceFrame, CMDIChildWnd)
  ON_WM_CREATE()
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CWorkspaceDoc, CDocument)

BEGIN_MESSAGE_MAP(CWorkspaceDoc, CDocument)
END_MESSAGE_MAP()

namespace {

// The first node of that name, compared code unit by code unit.
CElementNode* FindElementNodeFromList(const std::vector<CComPtr<CElementNode>>& list, const std::wstring& name) {
  for (const auto& node : list)
    if (node && node->GetName() == name) return node;
  return nullptr;
}

bool PanelRect(CElementNode* node, RECT* out) {
  CComPtr<IUnknown> parent = node->GetParentPanel();
  auto* panel = dynamic_cast<CPanelNode*>(parent.p);
  if (!panel || !panel->GetRect()) return false;
  *out = *panel->GetRect();
  return true;
}

// An element the switch made and has not handed to the view yet.
struct NewElement {
  CComPtr<CElementContainer> element;
  std::wstring name;
  RECT rect{};
};

}  // namespace

CWorkspaceFrame::CWorkspaceFrame() : m_spEnv(CGlobalEnv::GetGlobalEnv()) {}

CWorkspaceFrame::~CWorkspaceFrame() {
  m_logicals.clear();
  m_spCurrentLogical.Release();
  m_spWorkspace.Release();
  m_spCurrentStyle.Release();
  m_spEnv.Release();
}

CViewManager* CWorkspaceFrame::GetViewManager() const {
  if (!m_spEnv || !m_spEnv->m_hMainViewWnd) return nullptr;
  return dynamic_cast<CViewManager*>(CWnd::FromHandlePermanent(m_spEnv->m_hMainViewWnd));
}

int CWorkspaceFrame::InitWorkspace(const wchar_t* name) {
  auto* config = m_spEnv ? dynamic_cast<CConfigOperator*>(m_spEnv->m_pConfigOperator.p) : nullptr;
  if (!config || !name) return 0;
  m_strWorkspaceName = name;
  m_spWorkspace = config->GetWorkspace(name);
  if (!m_spWorkspace) return 0;
  CComPtr<CWorkspaceStyleNode> style = m_spWorkspace->GetDefaultStyle();
  if (!style) return 0;
  return SetWorkspaceStyle(style);
}

int CWorkspaceFrame::SetWorkspaceStyle(const wchar_t* name) {
  auto* config = m_spEnv ? dynamic_cast<CConfigOperator*>(m_spEnv->m_pConfigOperator.p) : nullptr;
  if (!config) return 0;
  CComPtr<CWorkspaceNode> workspace = config->GetDefaultWorkspace();
  CComPtr<CWorkspaceStyleNode> style = workspace ? workspace->GetStyle(name, 0) : nullptr;
  if (!style) return 0;
  return SetWorkspaceStyle(style);
}

int CWorkspaceFrame::SetWorkspaceStyle(CComPtr<CWorkspaceStyleNode> style) {
  if (!style) return 0;
  if (style == m_spCurrentStyle) return 1;
  {
    CComPtr<Lumberly::CLogger> log = Lumberly::CLogger::GetLogger(L"CWorkspaceFrame::SetWorkspaceStyle");
    const std::wstring line = L"Change Style to " + style->GetStyleName();
    if (log) log->WriteLogLine(line.c_str(), 20000);
  }
  CWinThread* thread = AfxGetThread();
  CWnd* main = thread ? thread->GetMainWnd() : nullptr;
  if (!main) return 0;
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  style->SetScreenSize(client.right - client.left, client.bottom - client.top);
  CViewManager* view = GetViewManager();
  if (!view) return 0;
  std::vector<CComPtr<CElementNode>> incoming, outgoing;
  if (!style->GetElementNodeList(&incoming)) return 0;
  if (m_spCurrentStyle) m_spCurrentStyle->GetElementNodeList(&outgoing);
  auto* loader = m_spEnv ? dynamic_cast<CModuleLoaderManager*>(m_spEnv->m_pModuleLoader.p) : nullptr;
  if (!loader) return 0;

  // Everything the new page needs is found and made before anything on screen changes, so that a switch
  // failing part-way leaves the old page as it was.
  std::vector<std::pair<std::wstring, RECT>> moves;
  std::vector<NewElement> made;
  auto undo = [&made] {
    for (NewElement& n : made) n.element->ReleaseObject();
    return 0;
  };
  for (const auto& node : incoming) {
    if (!node || node->GetUUIDValue().empty()) continue;
    const std::wstring name = node->GetName();
    RECT rect{};
    if (!PanelRect(node, &rect)) return undo();
    const bool madeHere = std::any_of(made.begin(), made.end(), [&](const NewElement& n) { return n.name == name; });
    if (view->GetContainerIDByName(name.c_str()) || madeHere) {
      CComPtr<CElementContainer> existing;
      if (!madeHere && !view->FindContainer(view->GetContainerIDByName(name.c_str()), &existing)) return undo();
      moves.emplace_back(name, rect);
      continue;
    }
    IUnknown* object = nullptr;
    if (!loader->GetClassObject(node->GetUUIDValue().c_str(), reinterpret_cast<void**>(&object)) || !object)
      return undo();
    CComPtr<IUnknown> owned;
    owned.Attach(object);
    CComPtr<CElementContainer> element(dynamic_cast<CElementContainer*>(object));
    if (!element) return undo();
    _CONTAINER_INFO info;
    info.hHostWnd = view->m_hWnd;
    info.nLeft = rect.left;
    info.nTop = rect.top;
    info.nWidth = rect.right - rect.left;
    info.nHeight = rect.bottom - rect.top;
    info.pszName = name.c_str();
    info.bShow = TRUE;
    made.push_back({element, name, rect});
    if (!element->InitObject(node->GetParam().c_str(), &info)) return undo();
  }

  // Commit: the main window learns the page kind, the old style's own elements hide, the new ones join.
  ::PostMessage(main->m_hWnd, WM_FULL_PAGE_STYLE, 0, style->IsFullPage() ? 1 : 0);
  for (const auto& node : outgoing) {
    if (!node || node->GetUUIDValue().empty()) continue;
    if (!FindElementNodeFromList(incoming, node->GetName())) view->ActivateContainer(node->GetName().c_str(), FALSE);
  }
  for (NewElement& n : made) {
    if (!view->AddContainer(n.element)) {
      // The names were checked above; only a duplicate id could land here, and it is logged by nobody else.
      n.element->ReleaseObject();
      continue;
    }
    view->ActivateContainer(n.element->GetID(), TRUE);
    n.element->Show(TRUE, FALSE);
    n.element->MoveContainer(n.rect.left, n.rect.top, n.rect.right - n.rect.left, n.rect.bottom - n.rect.top);
  }
  for (auto& [name, rect] : moves) {
    CComPtr<CElementContainer> element;
    if (!view->FindContainer(view->GetContainerIDByName(name.c_str()), &element)) continue;
    element->MoveContainer(&rect);
    element->Show(TRUE, FALSE);
  }
  m_spCurrentStyle = style;
  view->Invalidate(TRUE);
  view->RecalcLayout();
  return 1;
}

int CWorkspaceFrame::ResetClientSize(int width, int height) {
  if (!m_spEnv || !m_spCurrentStyle) return 0;
  if (width < 0 || height < 0) {
    RECT client{};
    if (m_hWnd) GetClientRect(&client);
    width = client.right - client.left;
    height = client.bottom - client.top;
  }
  m_spCurrentStyle->SetScreenSize(width, height);
  CViewManager* view = GetViewManager();
  if (!view) return 0;
  std::vector<CComPtr<CElementNode>> nodes;
  m_spCurrentStyle->GetElementNodeList(&nodes);
  for (const auto& node : nodes) {
    RECT rect{};
    if (!node || !node->GetElementRect(rect)) continue;
    const std::wstring name = node->GetName();
    if (view->GetContainerIDByName(name.c_str())) view->MoveContainer(name.c_str(), &rect);
  }
  view->RecalcLayout();
  return 1;
}

CComPtr<ILogicalBase> CWorkspaceFrame::GetLogical(const wchar_t* styleName) {
  const std::wstring key = styleName ? styleName : L"";
  if (auto it = m_logicals.find(key); it != m_logicals.end()) return it->second;
  if (!m_spWorkspace) return nullptr;
  CComPtr<CWorkspaceStyleNode> style = m_spWorkspace->GetStyle(key.c_str(), 0);
  if (!style) return nullptr;
  auto* loader = m_spEnv ? dynamic_cast<CModuleLoaderManager*>(m_spEnv->m_pModuleLoader.p) : nullptr;
  if (!loader) return nullptr;
  IUnknown* object = nullptr;
  if (!loader->GetClassObject(style->GetLogicalUUID().c_str(), reinterpret_cast<void**>(&object)) || !object)
    return nullptr;
  CComPtr<IUnknown> owned;
  owned.Attach(object);
  CComPtr<ILogicalBase> logic(dynamic_cast<ILogicalBase*>(object));
  if (!logic) return nullptr;
  m_logicals[key] = logic;
  return logic;
}

std::wstring CWorkspaceFrame::GetStyleNameByLogical(CComPtr<ILogicalBase> logic) const {
  for (const auto& [name, held] : m_logicals)
    if (logic && held.p == logic.p) return name;
  return L"";
}

int CWorkspaceFrame::DoLogicalCommand(UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
  if (!m_spCurrentLogical) return 1;
  CComPtr<ILogicalBase> logic = m_spCurrentLogical;
  return logic->ProcessCmd(message, wParam, lParam, handled);
}

int CWorkspaceFrame::DoLogicalSysCommand(UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
  if (!m_spCurrentLogical) return 1;
  CComPtr<ILogicalBase> logic = m_spCurrentLogical;
  return logic->ProcessSysCmd(message, wParam, lParam, handled);
}

int CWorkspaceFrame::SetWorkspaceParam(IUnknown* param) {
  if (!m_spCurrentLogical) return 0;
  CComPtr<ILogicalBase> logic = m_spCurrentLogical;
  return logic->OnSetParam(param);
}

BOOL CWorkspaceFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~static_cast<LONG>(0x00CF0000);
  cs.style |= 0x11000000;
  cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  return CMDIChildWnd::PreCreateWindow(cs);
}

int CWorkspaceFrame::OnCreate(LPCREATESTRUCT lpcs) {
  lpcs->style &= ~static_cast<LONG>(0x00880000);
  lpcs->style |= 0x11000000;
  if (CMDIChildWnd::OnCreate(lpcs) == -1) return -1;
  SetWindowText(L"Tarn Child Frame");
  if (m_spEnv && m_spEnv->m_hMainViewWnd && GetViewManager()) {
    m_spEnv->m_hWorkspaceFrameWnd = m_hWnd;
    SetActiveWindow();
  }
  return 0;
}

void CWorkspaceFrame::OnMDIActivate(BOOL activate, CWnd*, CWnd*) {
  // Not the base's view activation: the main view takes the focus only inside the active main window.
  if (!activate) return;
  CViewManager* view = GetViewManager();
  if (!view) return;
  CMDIFrameWnd* frame = GetMDIFrame();
  CWnd* top = view->GetTopLevelParent();
  if (frame && ::GetActiveWindow() == frame->m_hWnd && top && top->m_hWnd == ::GetActiveWindow()) view->SetFocus();
}

LRESULT CWorkspaceFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= 0x100 && message <= 0x10F && m_spEnv)
    if (auto* keyward = dynamic_cast<IKeyward*>(m_spEnv->m_pKeyward.p)) {
      CComPtr<IKeyward> keep = keyward;
      keyward->ProcessKeyMessage(message, wParam, lParam);
    }
  return CMDIChildWnd::WindowProc(message, wParam, lParam);
}
