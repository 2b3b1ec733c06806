// Life cycle of the event processor, the lookups its operations share, and the library's module entry.
#include "EventProcessor.h"

#include <set>

#include "ModuleProtocol.h"

namespace {

constexpr wchar_t kSignalworksClassId[] = L"{A6A9C4BE-1AF9-8236-957F-1E0DC0575A54}";

// One map per page style, shared by every processor; the style is held so its address stays its own.
using PageElementStore = std::map<CWorkspaceStyleNode*, std::pair<CComPtr<CWorkspaceStyleNode>,
                                                                  CEventProcessor::PageElementMap>>;
std::unique_ptr<PageElementStore> g_pageElementStore;

bool IsTabElement(CElementNode* node) { return node && node->GetUUIDValue() == kTabStyleElementClassId; }

}  // namespace

int CEventProcessor::InitObject() {
  if (!g_pageElementStore) g_pageElementStore = std::make_unique<PageElementStore>();
  m_strUser = L"guest";
  return 1;
}

int CEventProcessor::ReleaseObject() {
  SaveVisitedStyles();
  g_pageElementStore.reset();
  return 1;
}

void CEventProcessor::SetExtOperDelegate(IEventProcessorExtOper*) {}

int CEventProcessor::ExcuteBackSpace() { return 0; }

CConfigOperator* CEventProcessor::ConfigOperator() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? dynamic_cast<CConfigOperator*>(env->m_pConfigOperator.p) : nullptr;
}

namespace {

ICustomLayoutBed<IElementEventTarget>* LayoutBed(CGlobalEnv* env) {
  return env ? dynamic_cast<ICustomLayoutBed<IElementEventTarget>*>(env->m_pCustomLayoutBed.p) : nullptr;
}

}  // namespace

CComPtr<CWorkspaceStyleNode> CEventProcessor::GetCurrentStyle() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  CComPtr<IUnknown> keep = env ? env->m_pCustomLayoutBed : nullptr;
  CComPtr<CWorkspaceStyleNode> style;
  if (auto* bed = LayoutBed(env)) bed->GetCurrentStyle(&style, 0);
  return style;
}

CComPtr<IElementEventTarget> CEventProcessor::GetElement(const std::wstring& name) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  CComPtr<IUnknown> keep = env ? env->m_pCustomLayoutBed : nullptr;
  CComPtr<IElementEventTarget> element;
  if (auto* bed = LayoutBed(env)) bed->GetElementByName(name.c_str(), &element);
  return element;
}

int CEventProcessor::ChangeStyle(const std::wstring& style, const wchar_t* window, int* changed, int kind) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  CComPtr<IUnknown> keep = env ? env->m_pCustomLayoutBed : nullptr;
  auto* bed = LayoutBed(env);
  return bed ? bed->ChangeStyle(style.c_str(), window, changed, kind) : 0;
}

CComPtr<IElementEventTarget> CEventProcessor::FindElementContainer(CElementNode* node, const std::wstring& name) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return {};
  CComPtr<IUnknown> keep = env->m_pEventProcessor;
  auto* processor = dynamic_cast<CEventProcessor*>(keep.p);
  if (!processor) return {};
  return processor->GetElement(node ? node->GetName() : name);
}

bool CEventProcessor::IsCustomPageStyle(const std::wstring& name) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  CComPtr<IUnknown> keep = env ? env->m_pConfigOperator : nullptr;
  auto* config = dynamic_cast<CConfigOperator*>(keep.p);
  if (!config) return false;
  CComPtr<CWorkspaceNode> workspace = config->GetWorkspace(L"custompage");
  return workspace && workspace->GetStyle(name.c_str(), 0);
}

CEventProcessor::PageElementMap* CEventProcessor::GetPageElementMap(CWorkspaceStyleNode* style, NodeList* nodes) {
  if (!style || !g_pageElementStore) return nullptr;
  NodeList local;
  NodeList* list = nodes ? nodes : &local;
  list->clear();
  style->GetElementNodeList(list);
  auto found = g_pageElementStore->find(style);
  if (found != g_pageElementStore->end()) return &found->second.second;
  PageElementMap map;
  for (const CComPtr<CElementNode>& node : *list) {
    if (!node) continue;
    if (IsTabElement(node)) {
      for (auto& [element, host] : ExpandTabElement(style, node->GetName())) map[element->GetName()] = {element, host};
    } else {
      map[node->GetName()] = {node, nullptr};
    }
  }
  auto& slot = (*g_pageElementStore)[style];
  slot = {style, std::move(map)};
  return &slot.second;
}

std::vector<std::pair<CComPtr<CElementNode>, CComPtr<CElementNode>>> CEventProcessor::ExpandTabElement(
    CWorkspaceStyleNode* style, const std::wstring& tab) {
  using Pair = std::pair<CComPtr<CElementNode>, CComPtr<CElementNode>>;
  std::vector<Pair> result;
  if (!style) return result;
  CComPtr<CElementNode> tabNode = style->GetElementByName(tab);
  if (!IsTabElement(tabNode)) return result;
  CConfigOperator* config = ConfigOperator();
  if (!config) return result;
  CComPtr<CWorkspaceNode> workspace = config->GetWorkspace(L"tabcustompage");
  std::vector<CComPtr<CWorkspaceStyleNode>>* styles = workspace ? workspace->GetStyleList() : nullptr;
  if (!styles || styles->empty()) return result;
  std::map<std::wstring, CComPtr<CWorkspaceStyleNode>> byName;
  for (auto& s : *styles)
    if (s) byName[s->GetStyleName()] = s;
  // Tab pages that hold each other would loop for ever: each tab page is opened once.
  std::set<std::wstring> opened;
  std::vector<Pair> stack{{tabNode, nullptr}};
  while (!stack.empty()) {
    Pair top = stack.back();
    stack.pop_back();
    result.push_back(top);
    std::vector<std::wstring>* tabStyles = nullptr;
    top.first->GetTabStyleNameList(&tabStyles);
    if (!tabStyles) continue;
    for (const std::wstring& name : *tabStyles) {
      const auto it = byName.find(name);
      if (it == byName.end() || !opened.insert(name).second) continue;
      NodeList children;
      it->second->GetElementNodeList(&children);
      for (const CComPtr<CElementNode>& child : children) {
        if (!child) continue;
        if (IsTabElement(child))
          stack.push_back({child, top.first});
        else
          result.push_back({child, top.first});
      }
    }
  }
  return result;
}

int CEventProcessor::SetDefaultFocusForCurrentStyle() {
  CComPtr<CWorkspaceStyleNode> style = GetCurrentStyle();
  if (!style) return 0;
  const std::wstring focus = style->GetFocusName();
  if (focus.empty()) return 0;
  CComPtr<IElementEventTarget> element = FindElementContainer(nullptr, focus);
  return element ? element->SetFocus() : 0;
}

DECLARE_MODULE_PROTOCOL()

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId)) return E_FAIL;
  if (IsClassId(classId, kSignalworksClassId)) return ServeClassObject<CEventProcessor>(out);
  return E_FAIL;
}

extern "C" int Init() { return 0; }
extern "C" int Release() { return 0; }
