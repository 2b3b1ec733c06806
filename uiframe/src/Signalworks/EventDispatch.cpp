// Carrying out a filled event record: the style switch, element properties and focus, and one 1283
// message per target with the event packaged in the environment's hand-off table.
#include <set>

#include "EventProcessor.h"
#include "ViewManager.h"
#include "Lumberly/Logger.h"
#include "win/window.h"

namespace {

// Pieces of `text` between separators, empty pieces left out.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::wstring::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

void LogOnce(bool& logged, const wchar_t* text) {
  if (logged) return;
  logged = true;
  Lumberly::CLogger::GetLogger(L"Signalworks")->WriteLogLine(text, Lumberly::LOG_LEVEL_INFO);
}

}  // namespace

std::wstring CEventProcessor::MakeTabParameter(CElementNode* node, const std::wstring& param) {
  if (!node || node->GetUUIDValue() != kTabStyleElementClassId) return param;
  const std::wstring tab = L"<TABPARAMETER>" + node->GetParam() + L"</TABPARAMETER>";
  const size_t close = param.find(L'>');
  std::wstring result = param;
  result.insert(close == std::wstring::npos ? 0 : close + 1, tab);
  return result;
}

void CEventProcessor::ApplyElementProperties(CElementNode* node) {
  CComPtr<IElementEventTarget> element = FindElementContainer(node, L"");
  if (!element) return;
  std::wstring text = node->GetProperty();
  if (text.empty()) text = node->GetParam();
  for (const std::wstring& item : Split(text, L';')) {
    const std::vector<std::wstring> pieces = Split(item, L'=');
    if (pieces.size() == 2) element->SetValue(pieces[0].c_str(), pieces[1].c_str());
  }
}

int CEventProcessor::SendElementMessage(DWORD id, UINT message, WPARAM wParam, LPARAM lParam) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env || !id) return 0;
  // An element hosted by its own window is reached directly; a framework element through the main view,
  // which carries the message to the element of that id.
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
  if (IsWindow(window)) {
    SendMessage(window, message, wParam, lParam);
    return 1;
  }
  if (CViewManager* view = CViewManager::FromEnvironment()) {
    CComPtr<CElementContainer> element;
    if (!view->FindContainer(id, &element) && !view->GetContainerWnd(id)) return 0;
    return CViewManager::SendExDataMessage(view->m_hWnd, id, message, wParam, lParam);
  }
  static bool logged = false;
  LogOnce(logged, L"no main view: element events reach only window-hosted elements");
  return 0;
}

int CEventProcessor::DeliverElementEvent(CElementNode* node, const std::wstring& name, const std::wstring& commandItem,
                                         const std::wstring& param, const std::wstring& addition,
                                         const std::wstring& sourceStyle, const std::wstring& targetStyle) {
  CComPtr<IElementEventTarget> element = FindElementContainer(node, name);
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!element || !env) return 0;
  std::wstring command, argument;
  const std::vector<std::wstring> parts = Split(commandItem, L'(');
  if (!parts.empty()) command = parts[0];
  if (parts.size() > 1) {
    const std::vector<std::wstring> rest = Split(parts[1], L')');
    if (!rest.empty()) argument = rest[0];
  }
  CComPtr<CPackager<_ELEMENT_EVENT_INFO>> package(new CPackager<_ELEMENT_EVENT_INFO>);
  _ELEMENT_EVENT_INFO& info = package->m_data;
  info.m_dwElementId = element->GetID();
  info.m_strCommand = command.c_str();
  info.m_strArgument = argument.c_str();
  info.m_strParam = param.c_str();
  info.m_strAddition = addition.c_str();
  info.m_strSourceStyle = sourceStyle.c_str();
  info.m_strTargetStyle = targetStyle.c_str();
  const int ticket = env->DepositObject(package);
  if (!SendElementMessage(info.m_dwElementId, WM_ELEMENT_EVENT, 0, ticket)) {
    env->TakeObject(ticket);  // nobody will take it: leave no package behind
    return 0;
  }
  return 1;
}

int CEventProcessor::EventProcessorEx(_EVENT_DATA_* data, const wchar_t* param) {
  if (!data) return 0;
  CComPtr<CWorkspaceStyleNode> current = GetCurrentStyle();
  if (!current) return 0;
  const std::wstring sourceStyle = current->GetStyleName();
  const std::wstring parameter = param ? param : L"";

  bool switched = false;
  if (!data->m_strChangeStyle.empty() && data->m_strChangeStyle != sourceStyle) {
    int changed = 0;
    switched = ChangeStyle(data->m_strChangeStyle, L"", &changed, 1) != 0;
  }
  current = GetCurrentStyle();
  if (!current) return 0;
  if (switched) m_visited.push_back(current->GetStyleName());

  NodeList ownNodes;
  PageElementMap* mapPtr = GetPageElementMap(current, &ownNodes);
  if (!mapPtr) return 0;
  const PageElementMap map = *mapPtr;  // a copy: the calls below may re-enter the processor
  const std::wstring focusName = current->GetFocusName();
  for (const auto& [name, entry] : map) {
    ApplyElementProperties(entry.first);
    if (!data->m_strChangeStyle.empty() && focusName == name)
      if (CComPtr<IElementEventTarget> focus = FindElementContainer(nullptr, name)) focus->SetFocus();
  }

  auto deliver = [&](CElementNode* targetNode, CElementNode* paramNode, const std::wstring& name,
                     const std::wstring& command) {
    const std::wstring p = switched ? MakeTabParameter(paramNode, parameter) : parameter;
    DeliverElementEvent(targetNode, name, command, p, data->m_strAddtionData, sourceStyle, data->m_strChangeStyle);
  };

  for (const std::wstring& item : Split(data->m_strDispatch, L';')) {
    std::set<IElementEventTarget*> reached;
    std::vector<CComPtr<IElementEventTarget>> keep;  // so a reached address is not reused within the item
    const std::vector<std::wstring> pieces = Split(item, L':');
    if (item[0] == L'*' || item[0] == L'!') {
      const std::wstring command = pieces.size() > 1 ? pieces[1] : L"";
      for (const CComPtr<CElementNode>& node : ownNodes) {
        if (!node) continue;
        CComPtr<IElementEventTarget> element = FindElementContainer(node, L"");
        if (!element) continue;
        if (item[0] == L'!' && !data->m_strName.empty() && data->m_strName == node->GetName()) continue;
        if (!reached.insert(element.p).second) continue;
        keep.push_back(element);
        deliver(node, node, node->GetName(), command);
      }
      continue;
    }
    if (pieces.empty()) continue;
    const std::wstring& target = pieces[0];
    const std::wstring command = pieces.size() > 1 ? pieces[1] : L"";
    if (target[0] == L'{') {
      for (const auto& [name, entry] : map) {
        if (!entry.first || entry.first->GetUUIDValue() != target) continue;
        CComPtr<IElementEventTarget> element = FindElementContainer(nullptr, name);
        if (!element || !reached.insert(element.p).second) continue;
        keep.push_back(element);
        deliver(nullptr, entry.first, name, command);
      }
      continue;
    }
    if (!GetElement(target)) return 0;
    const auto it = map.find(target);
    if (it != map.end()) deliver(nullptr, it->second.first, target, command);
  }
  return 1;
}
