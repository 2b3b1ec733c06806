// Page styles of the element container window (which workspace it opens, switching styles, and how a
// resize or a show of the window reaches the elements of the style), and its class-wide helpers.
#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "ElementContainerWnd.h"
#include "ElementRouting.h"
#include "ElementEvents.h"
#include "GlobalEnv.h"
#include "Lumberly/Logger.h"
#include "ViewManager.h"
#include "loadwell/ModuleLoaderManager.h"
#include "win/codepage.h"
#include "win/message.h"

namespace {

CConfigOperator* ConfigOperator() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? dynamic_cast<CConfigOperator*>(env->m_pConfigOperator.p) : nullptr;
}

bool Listed(const std::vector<CComPtr<CElementNode>>& list, const std::wstring& name) {
  return std::any_of(list.begin(), list.end(), [&](const CComPtr<CElementNode>& n) { return n && n->GetName() == name; });
}

bool PanelRectOf(CElementNode* node, RECT* out) {
  CComPtr<IUnknown> parent = node->GetParentPanel();
  auto* panel = dynamic_cast<CPanelNode*>(parent.p);
  if (!panel || !panel->GetRect()) return false;
  *out = *panel->GetRect();
  return true;
}

}  // namespace

int CElementContainerWnd::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style, const wchar_t* name,
                                 const wchar_t* text2, const wchar_t* text3, qvWorkspaceDefine kind) {
  if (!parent || !parent->m_hWnd || !name || !text2 || !text3) return 0;
  if (!CreateEx(0, L"ContainerWnd_DC", L"", style, rect, parent, id)) return 0;
  const wchar_t* workspace = L"popPage";
  int chosen = kind ? kind : qvWorkspacePopPage;
  if (std::wstring(name) == L"trade_embed_wnd") {
    workspace = L"mainpageWndEmbed";
    chosen = kind ? kind : qvWorkspaceEmbedded;
  } else if (kind == qvWorkspaceWndPage) {
    workspace = L"wndpage";
  }
  m_nKind = chosen;
  InitWorkspace(workspace);
  return 1;
}

int CElementContainerWnd::InitWorkspace(const wchar_t* workspace) {
  CConfigOperator* config = ConfigOperator();
  if (!config || !workspace) return 0;
  m_strWorkspace = workspace;
  m_spWorkspace = config->GetWorkspace(workspace);
  if (!m_spWorkspace) return 0;
  CComPtr<CWorkspaceStyleNode> style = m_spWorkspace->GetDefaultStyle();
  return style ? SetWorkspaceStyle(style) : 0;
}

int CElementContainerWnd::SetWorkspaceStyle(const wchar_t* name) {
  CConfigOperator* config = ConfigOperator();
  if (!config) return 0;
  CComPtr<CWorkspaceNode> workspace = config->GetDefaultWorkspace();
  CComPtr<CWorkspaceStyleNode> style = workspace ? workspace->GetStyle(name, 0) : nullptr;
  return style ? SetWorkspaceStyle(style) : 0;
}

int CElementContainerWnd::SetWorkspaceStyle(CComPtr<CWorkspaceStyleNode> style) {
  if (!style) return 0;
  if (style == m_spCurrentStyle) return 1;
  {
    CComPtr<Lumberly::CLogger> log = Lumberly::CLogger::GetLogger(L"CElementContainerWnd::SetWorkspaceStyle");
    const std::wstring line = L"Change Style to " + style->GetStyleName();
    if (log) log->WriteLogLine(line.c_str(), 20000);
  }
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  style->SetScreenSize(client.right - client.left, client.bottom - client.top);
  CViewManager* view = CViewManager::FromEnvironment();
  std::vector<CComPtr<CElementNode>> incoming, outgoing;
  if (!view || !style->GetElementNodeList(&incoming)) return 0;
  if (m_spCurrentStyle) m_spCurrentStyle->GetElementNodeList(&outgoing);
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* loader = env ? dynamic_cast<CModuleLoaderManager*>(env->m_pModuleLoader.p) : nullptr;
  if (!loader) return 0;

  // Find and make everything first; only then does the page change.
  struct Made {
    CComPtr<CElementContainer> element;
    std::wstring name;
    RECT rect;
  };
  std::vector<Made> made;
  std::vector<std::pair<std::wstring, RECT>> moves;  // by name: an element made here may be named twice
  auto undo = [&] {
    for (Made& m : made) {
      m.element->ReleaseObject();
      windowry::RemoveFromAllRoutes(m_routes, m.element);  // it never joined the window
    }
    return 0;
  };
  for (const auto& node : incoming) {
    if (!node || node->GetUUIDValue().empty()) continue;
    const std::wstring name = node->GetName();
    RECT rect{};
    if (!PanelRectOf(node, &rect)) return undo();
    if (std::any_of(made.begin(), made.end(), [&](const Made& m) { return m.name == name; })) {
      moves.emplace_back(name, rect);
      continue;
    }
    if (const DWORD id = GetContainerIDByName(name.c_str())) {
      CComPtr<CElementContainer> existing;
      if (!FindContainer(id, &existing)) return undo();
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
    info.hHostWnd = m_hWnd;
    info.nLeft = rect.left;
    info.nTop = rect.top;
    info.nWidth = rect.right - rect.left;
    info.nHeight = rect.bottom - rect.top;
    info.pszName = name.c_str();
    info.bShow = TRUE;
    info.bWndContainer = TRUE;
    info.pContainerWnd = this;
    made.push_back({element, name, rect});
    if (!element->InitObject(node->GetParam().c_str(), &info)) return undo();
  }

  for (const auto& node : outgoing) {
    if (!node || node->GetUUIDValue().empty() || Listed(incoming, node->GetName())) continue;
    if (const DWORD id = GetContainerIDByName(node->GetName().c_str())) ActivateContainer(id, 0);
  }
  for (Made& m : made) {
    if (!m_spLayoutBed || m_spLayoutBed.p != static_cast<IUnknown*>(m.element.p)) m_spLayoutBed = m.element.p;
    AddContainer(m.element);
    ActivateContainer(m.element->GetID(), 1);
    m.element->Show(TRUE, FALSE);
    m.element->MoveContainer(m.rect.left, m.rect.top, m.rect.right - m.rect.left, m.rect.bottom - m.rect.top);
    view->AddWndContainer(this, m.element);
  }
  for (auto& [name, rect] : moves) {
    CComPtr<CElementContainer> element;
    if (!FindContainer(GetContainerIDByName(name.c_str()), &element)) continue;
    element->MoveContainer(&rect);
    element->Show(TRUE, FALSE);
  }
  m_spCurrentStyle = style;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  m_bBackgroundDirty = 1;
  return 1;
}

int CElementContainerWnd::GetCurrentStyleNode(IUnknown** out) {
  if (!m_spLayoutBed) return 1;
  if (!out || *out) return 0;
  auto* bed = dynamic_cast<ICustomLayoutBed<CElementContainer>*>(m_spLayoutBed.p);
  if (!bed) return 0;
  CWorkspaceStyleNode* style = nullptr;
  const int result = bed->GetCurrentStyle(&style, 0);
  *out = style;
  return result;
}

int CElementContainerWnd::GetStyleNode(IUnknown** out, const wchar_t* name) {
  if (!m_spLayoutBed) return 1;
  if (!out || *out) return 0;
  auto* bed = dynamic_cast<ICustomLayoutBed<CElementContainer>*>(m_spLayoutBed.p);
  if (!bed) return 0;
  CWorkspaceStyleNode* style = nullptr;
  const int result = bed->GetStyleByName(name, &style);
  *out = style;
  return result;
}

int CElementContainerWnd::ProcessSizeMessage(WPARAM, LPARAM lParam) {
  if (!m_spCurrentStyle) return 1;
  m_spCurrentStyle->SetScreenSize(LOWORD(lParam), HIWORD(lParam));
  std::vector<CComPtr<CElementNode>> nodes;
  m_spCurrentStyle->GetElementNodeList(&nodes);
  for (const auto& node : nodes) {
    if (!node) continue;
    const DWORD id = GetContainerIDByName(node->GetName().c_str());
    RECT rect{};
    if (id && node->GetElementRect(rect)) MoveContainer(id, &rect);
  }
  m_bBackgroundDirty = 1;
  return 1;
}

int CElementContainerWnd::ProcessShowContainer(WPARAM wParam, LPARAM lParam) {
  if (!m_spCurrentStyle || m_bDestroying) return 1;
  CViewManager* view = CViewManager::FromEnvironment();
  if (!view) return 0;
  std::vector<CComPtr<CElementNode>> nodes;
  m_spCurrentStyle->GetElementNodeList(&nodes);
  for (const auto& node : nodes) {
    if (!node) continue;
    const DWORD id = GetContainerIDByName(node->GetName().c_str());
    if (!id) continue;
    const int ticket = view->GetExDataStore().StoreExData({WM_SHOWWINDOW, wParam, lParam});
    ::SendMessage(m_hWnd, WM_ELEMENT_EXDATA, id, ticket);
  }
  return 1;
}

CViewManager* CElementContainerWnd::GetViewManager() { return CViewManager::FromEnvironment(); }

int CElementContainerWnd::PostExDataMessage(HWND window, DWORD id, UINT message, WPARAM wParam, LPARAM lParam) {
  return GetViewManager() ? CViewManager::PostExDataMessage(window, id, message, wParam, lParam) : 0;
}

int CElementContainerWnd::SendExDataMessage(HWND window, DWORD id, UINT message, WPARAM wParam, LPARAM lParam) {
  return GetViewManager() ? CViewManager::SendExDataMessage(window, id, message, wParam, lParam) : 0;
}

int CElementContainerWnd::SetCurrentObject(IUnknown* object, const wchar_t* info) {
  if (!object) return 0;
  // The type name is narrow; each byte of 0x80 or above starts a two-byte character of code page 936.
  const char* type = typeid(*object).name();
  std::wstring name;
  for (const char* p = type; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x80 || !p[1]) {
      name += static_cast<wchar_t>(c);
    } else {
      wchar_t wide = L'?';
      ::MultiByteToWideChar(936, 0, p, 2, &wide, 1);
      name += wide;
      ++p;
    }
  }
  s_sCurrentObjectName = name;
  s_sCurrentObjectInfo = info ? info : L"";
  return 1;
}

int CElementContainerWnd::SetCurrentObject(const wchar_t* name, const wchar_t* info) {
  SetCurrentObjectName(name);
  SetCurrentObjectInfo(info);
  return 1;
}

std::wstring CElementContainerWnd::s_sCurrentObjectName;
std::wstring CElementContainerWnd::s_sCurrentObjectInfo;
