#include <map>

#include "FrameHelpers.h"
#include "Trim.h"
#include "WorkspaceConfig.h"
#include "win/crt.h"

namespace {
constexpr wchar_t kTabStyleClassId[] = L"{65724182-A1C7-2761-15F5-95CBA4C3AAD2}";
}

CElementNode::CElementNode() = default;
CElementNode::~CElementNode() = default;

int CElementNode::InitObject(std::wstring name, std::wstring uuid, std::wstring param, std::wstring property,
                             std::wstring event, IUnknown* parentPanel) {
  m_strName = std::move(name);
  m_strUUID = std::move(uuid);
  m_strParam = std::move(param);
  m_strProperty = std::move(property);
  m_strEvent = std::move(event);
  m_pParentPanel = dynamic_cast<CPanelNode*>(parentPanel);
  if (m_strUUID != kTabStyleClassId) return 1;
  return ReadTabSettings();
}

int CElementNode::ReadTabSettings() {
  std::vector<std::wstring> pieces;
  SplitWString(pieces, m_strParam.c_str(), L";");
  std::map<std::wstring, std::wstring> settings;
  for (const std::wstring& piece : pieces) {
    const size_t eq = piece.find(L'=');
    if (eq == std::wstring::npos) continue;
    const std::wstring key = TrimBlanks(piece.substr(0, eq));
    if (key.empty()) continue;
    settings[key] = TrimBlanks(piece.substr(eq + 1));
  }
  const auto tabStyle = settings.find(L"TABSTYLE");
  if (tabStyle == settings.end()) return 0;
  if (_wtoi(tabStyle->second.c_str()) != 1) return 1;
  const auto count = settings.find(L"SUB_COUNT");
  if (count == settings.end()) return 0;
  const int n = _wtoi(count->second.c_str());
  std::vector<std::wstring> list;
  std::map<std::wstring, std::wstring> map;
  for (int i = 1; i <= n; ++i) {
    const auto tab = settings.find(L"TABNAME_" + std::to_wstring(i));
    const auto style = settings.find(L"STYLENAME_" + std::to_wstring(i));
    if (tab == settings.end() || style == settings.end()) break;
    const std::wstring styleName = TrimQuotes(style->second);
    list.push_back(styleName);
    map.emplace(TrimQuotes(tab->second), styleName);
  }
  SetTabStyleNameList(list);
  SetTabAndStyleNameMap(map);
  return 1;
}

int CElementNode::ReleaseObject() {
  m_pParentPanel = nullptr;
  return 1;
}

std::wstring CElementNode::GetName() { return m_strName; }
std::wstring CElementNode::GetParam() { return m_strParam; }
std::wstring CElementNode::GetUUIDValue() { return m_strUUID; }
std::wstring CElementNode::GetProperty() { return m_strProperty; }
std::wstring CElementNode::GetEventName() { return m_strEvent; }

int CElementNode::SetProperty(const wchar_t* property) {
  m_strProperty = property ? property : L"";
  return 1;
}

CComPtr<IUnknown> CElementNode::GetParentPanel() { return CComPtr<IUnknown>(m_pParentPanel); }
void CElementNode::SetParentPanel(CPanelNode* panel) { m_pParentPanel = panel; }

int CElementNode::GetElementRect(RECT& rect) {
  if (!m_pParentPanel) return 0;
  rect = *m_pParentPanel->GetRect();
  return 1;
}

int CElementNode::AddEventData(_EVENT_DATA_& data) {
  m_events.push_back(data);
  return 1;
}

std::vector<_EVENT_DATA_>* CElementNode::GetEventData() { return &m_events; }

int CElementNode::GetEventDataByName(const wchar_t* name, _EVENT_DATA_* out) {
  if (!name) return 0;
  for (const _EVENT_DATA_& event : m_events) {
    if (event.m_strName == name) {
      if (out) *out = event;
      return 1;
    }
  }
  return 0;
}

int CElementNode::GetTabStyleNameList(std::vector<std::wstring>** out) {
  *out = &m_tabStyleNames;
  return 1;
}

int CElementNode::GetTabAndStyleNameMap(std::map<std::wstring, std::wstring>** out) {
  *out = &m_tabToStyle;
  return 1;
}

int CElementNode::SetTabStyleNameList(std::vector<std::wstring>& list) {
  if (list.empty()) return 0;
  m_tabStyleNames = list;
  return 1;
}

int CElementNode::SetTabAndStyleNameMap(std::map<std::wstring, std::wstring>& map) {
  if (map.empty()) return 0;
  m_tabToStyle = map;
  return 1;
}
