// From an element's event or a command call to one filled event record, with the target style completed
// from the configured jumps and the visited styles.
#include <cwctype>

#include "EventProcessor.h"

namespace {

bool EqualsNoCase(const wchar_t* a, const wchar_t* b) {
  for (; *a && *b; ++a, ++b)
    if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b))) return false;
  return *a == *b;
}

bool StartsWith(const std::wstring& text, const std::wstring& head) { return text.compare(0, head.size(), head) == 0; }

}  // namespace

int CEventProcessor::EventProcessor(const wchar_t* source, const wchar_t* event, const wchar_t* param,
                                    const wchar_t* kind, const wchar_t* addition) {
  LoadVisitedStyles();
  CComPtr<CWorkspaceStyleNode> current = GetCurrentStyle();
  if (!current) return 0;
  _EVENT_DATA_ record;
  if (kind && EqualsNoCase(kind, L"COMMAND")) {
    CConfigOperator* config = ConfigOperator();
    if (!config) return 0;
    _COMMAND_DATA_ command;
    config->GetCommandDataByName(event, &command);
    if (command.m_strName.empty()) return 0;
    record.m_strAddtionData = addition ? addition : command.m_strAddtionData;
    record.m_strChangeStyle = command.m_strChangeStyle;
    record.m_strDispatch = command.m_strDispatch;
  } else {
    PageElementMap* map = GetPageElementMap(current, nullptr);
    bool found = false;
    if (map && source) {
      const auto it = map->find(source);
      found = it != map->end() && it->second.first && it->second.first->GetEventDataByName(event, &record);
    }
    if (!found) {
      // The page's focus element answers for a source that does not know the event.
      CComPtr<CElementNode> focus = current->GetElementByName(current->GetFocusName());
      if (!focus || !focus->GetEventDataByName(event, &record)) return 0;
    }
    if (!record.m_strCommand.empty()) {
      CConfigOperator* config = ConfigOperator();
      if (!config) return 0;
      _COMMAND_DATA_ command;
      config->GetCommandDataByName(record.m_strCommand.c_str(), &command);
      if (command.m_strName.empty()) return 0;
      record.m_strAddtionData = command.m_strAddtionData;
      record.m_strChangeStyle = command.m_strChangeStyle;
      record.m_strDispatch = command.m_strDispatch;
    }
  }
  if (source) record.m_strName = source;

  const std::wstring currentName = current->GetStyleName();
  if (m_visited.empty()) m_visited.push_back(currentName);

  std::wstring target = record.m_strChangeStyle;
  if (const size_t main = target.rfind(L":MAIN"); main != std::wstring::npos) {
    target.erase(main);
  } else {
    if (!IsCustomPageStyle(target)) target.clear();
    target = ResolveTargetStyle(currentName, target);
  }
  record.m_strChangeStyle = target;

  if (!EventProcessorEx(&record, param)) return 0;
  return 1;  // what the framework's base processor answers
}

std::wstring CEventProcessor::ResolveTargetStyle(const std::wstring& current, const std::wstring& target) {
  if (target.empty() || target == current) return target;
  const size_t colon = target.rfind(L':');
  if (colon != std::wstring::npos && colon + 1 < target.size()) return target;
  CConfigOperator* config = ConfigOperator();
  if (!config) return target;
  // A bare "main" and "main:" both complete to "main:<sub>".
  const std::wstring main = colon == std::wstring::npos ? target : target.substr(0, colon);
  const std::wstring prefix = main + L":";
  auto matches = [&](const std::wstring& candidate) {
    return candidate == target || (candidate.size() > prefix.size() && StartsWith(candidate, prefix));
  };
  std::vector<_JUMP_DATA_> jumps;
  config->GetJumpStyleBySrcStyle(current.c_str(), &jumps);
  for (const _JUMP_DATA_& jump : jumps)
    if (matches(jump.m_strStyleName)) return jump.m_strStyleName;
  for (auto v = m_visited.rbegin(); v != m_visited.rend(); ++v) {
    if (matches(*v)) return *v;
    std::vector<_JUMP_DATA_> visitedJumps;
    config->GetJumpStyleBySrcStyle(v->c_str(), &visitedJumps);
    for (const _JUMP_DATA_& jump : visitedJumps)
      if (matches(jump.m_strStyleName)) return jump.m_strStyleName;
  }
  return target;
}
