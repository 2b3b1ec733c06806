// Page style nodes: reading a style from a page document, writing it back, lookups, element events and
// the border colour.
#include <cstdio>
#include <random>

#include "Container.h"
#include "FrameHelpers.h"
#include "WorkspaceConfig.h"
#include "win/handle.h"
#include "win/mapping.h"
#include "win/process.h"
#include "win/sync.h"

namespace {

constexpr wchar_t kPosName[] = L"CWorkspaceStyleNode::InitObject";

std::wstring Attrib(CMarkup& doc, const wchar_t* name) { return doc.GetAttrib(name).GetString(); }

std::wstring NewGuidText() {
  static std::mutex mutex;
  static std::mt19937_64 generator{std::random_device{}()};
  unsigned char b[16];
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (int i = 0; i < 16; i += 8) {
      const uint64_t v = generator();
      for (int k = 0; k < 8; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
  }
  wchar_t text[64];
  std::swprintf(text, 64, L"{%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<unsigned>(b[3]) << 24),
                static_cast<unsigned>(b[4] | b[5] << 8), static_cast<unsigned>(b[6] | b[7] << 8), b[8], b[9], b[10],
                b[11], b[12], b[13], b[14], b[15]);
  return text;
}

}  // namespace

CWorkspaceStyleNode::CWorkspaceStyleNode() = default;
CWorkspaceStyleNode::~CWorkspaceStyleNode() { ReleaseObject(); }

int CWorkspaceStyleNode::InitObject(std::wstring name) {
  m_strName = std::move(name);
  _PANEL_DATA_ data{L"main", L"100%", L"100%", L"V", L"", L"", L"", L""};
  if (m_spRoot) FreePanelTree(m_spRoot);
  m_spRoot = CreatePanelNode(data);
  InitPanelMap();
  int minimum = 0;
  GetPanelPos(nullptr, m_spRoot, minimum);
  m_bInitialised = true;
  return 1;
}

int CWorkspaceStyleNode::InitObject(std::wstring name, CMarkup& doc) {
  m_strName = std::move(name);
  doc.SavePos(kPosName);
  CreateTree(doc);
  doc.RestorePos(kPosName);
  InitPanelMap();
  int minimum = 0;
  GetPanelPos(nullptr, m_spRoot, minimum);
  m_bInitialised = true;
  return 1;
}

int CWorkspaceStyleNode::CreateTree(CMarkup& doc) {
  doc.ResetPos();
  doc.FindElem(L"xml");
  doc.FindElem(L"workspace");
  const bool stepped = doc.IntoElem();
  while (doc.FindElem(L"style")) {
    if (Attrib(doc, L"name") != m_strName) continue;
    m_strLogicalUUID = Attrib(doc, L"LogicalUUID");
    m_strLayer = Attrib(doc, L"layer");
    m_strFocus = Attrib(doc, L"focus");
    const std::wstring frameColor = Attrib(doc, L"frame_color");
    if (!frameColor.empty()) {
      m_strFrameColorKey = frameColor;
      m_bFrameColorKey = true;
    }
    m_bFullPage = Attrib(doc, L"full_page") == L"true";
    m_strUserStyleText = Attrib(doc, L"user_style");
    m_strWndStyleText = Attrib(doc, L"wnd_style");
    m_bUserPage = m_strUserStyleText == L"true";
    m_bWndPage = m_strWndStyleText == L"true";
    doc.IntoElem();
    BuildActionData(doc);
    _PANEL_DATA_ data{L"", L"100%", L"100%", L"V", L"", L"", L"", L""};
    const bool found = doc.FindElem(L"panel");
    if (found) data.m_strId = Attrib(doc, L"id");
    if (m_spRoot) FreePanelTree(m_spRoot);
    m_spRoot = CreatePanelNode(data);
    if (found) CreateSubTree(m_spRoot, doc);
    doc.OutOfElem();
    break;
  }
  if (stepped) doc.OutOfElem();
  return 1;
}

void CWorkspaceStyleNode::CreateSubTree(CComPtr<CPanelNode> parent, CMarkup& doc) {
  doc.IntoElem();
  bool first = true;
  while (doc.FindElem(L"panel")) {
    _PANEL_DATA_ data{Attrib(doc, L"id"),       Attrib(doc, L"width"),     Attrib(doc, L"height"),
                      Attrib(doc, L"type"),     Attrib(doc, L"minwidth"),  Attrib(doc, L"maxwidth"),
                      Attrib(doc, L"minheight"), Attrib(doc, L"maxheight")};
    if (first && data.m_strType.empty()) data.m_strType = L"V";
    CComPtr<CPanelNode> panel = CreatePanelNode(data);
    const bool sideBySide = data.m_strType == L"V";
    panel->SetSplitPos(first ? (sideBySide ? 0 : 2) : (sideBySide ? 1 : 3));
    if (first)
      parent->SetFirst(panel);
    else
      parent->SetSecond(panel);
    panel->SetParent(parent);

    doc.IntoElem();
    if (doc.FindElem(L"element")) {
      const std::wstring event = Attrib(doc, L"event");
      CComPtr<CElementNode> element =
          CreateElementNode(Attrib(doc, L"name").c_str(), Attrib(doc, L"uuid").c_str(), Attrib(doc, L"param").c_str(),
                            Attrib(doc, L"property").c_str(), event.c_str(), panel);
      ReadElementEventData(event.c_str(), element);
      panel->SetElementNode(element);
    }
    doc.OutOfElem();
    CreateSubTree(panel, doc);
    first = !first;
  }
  doc.OutOfElem();
}

CComPtr<CPanelNode> CWorkspaceStyleNode::CreatePanelNode(_PANEL_DATA_ data) {
  CComPtr<CPanelNode> panel(new CPanelNode);
  panel->SetDPI(m_dpi);
  panel->InitObject(std::move(data), &m_panelMap);
  return panel;
}

CComPtr<CElementNode> CWorkspaceStyleNode::CreateElementNode(const wchar_t* name, const wchar_t* uuid,
                                                             const wchar_t* param, const wchar_t* property,
                                                             const wchar_t* event, CComPtr<CPanelNode> panel) {
  CComPtr<CElementNode> element(new CElementNode);
  element->InitObject(name, uuid, param, property, event, panel.p);
  return element;
}

void CWorkspaceStyleNode::InsertMap(CComPtr<CPanelNode> panel) {
  if (!panel) return;
  if (panel->m_data.m_strId.empty()) panel->m_data.m_strId = NewGuidText();
  m_panelMap.emplace(panel->m_data.m_strId, panel);
  InsertMap(panel->GetFirst());
  InsertMap(panel->GetSecond());
}

void CWorkspaceStyleNode::InitPanelMap() { InsertMap(m_spRoot); }

int CWorkspaceStyleNode::FreePanelTree(CComPtr<CPanelNode> panel) {
  if (!panel) return 0;
  FreePanelTree(panel->GetFirst());
  FreePanelTree(panel->GetSecond());
  panel->ReleaseObject();
  return 1;
}

int CWorkspaceStyleNode::ReleaseObject() {
  m_levelList.clear();
  m_panelMap.clear();
  if (m_spRoot) FreePanelTree(m_spRoot);
  m_spRoot.Release();
  return 1;
}

int CWorkspaceStyleNode::SetConfig(void* configOperator) {
  m_pConfigOperator = static_cast<CConfigOperator*>(configOperator);
  return 1;
}

std::wstring CWorkspaceStyleNode::GetStyleName() { return m_strName; }
std::wstring CWorkspaceStyleNode::SetStyleName(std::wstring name) { return std::exchange(m_strName, std::move(name)); }
std::wstring CWorkspaceStyleNode::GetLogicalUUID() { return m_strLogicalUUID; }
std::wstring CWorkspaceStyleNode::GetLayer() { return m_strLayer; }
std::wstring CWorkspaceStyleNode::GetFocusName() { return m_strFocus; }
bool CWorkspaceStyleNode::IsFullPage() { return m_bFullPage; }
bool CWorkspaceStyleNode::IsUserPage() { return m_bUserPage; }
bool CWorkspaceStyleNode::IsWndPage() { return m_bWndPage; }
std::vector<_ACTION_DATA_>* CWorkspaceStyleNode::GetActionData() { return &m_actions; }

void CWorkspaceStyleNode::BuildActionData(CMarkup& doc) {
  while (doc.FindElem(L"action"))
    m_actions.push_back(
        {Attrib(doc, L"method"), Attrib(doc, L"style"), Attrib(doc, L"operation"), Attrib(doc, L"param")});
}

CComPtr<CPanelNode> CWorkspaceStyleNode::GetPanelRoot() { return m_spRoot; }

CComPtr<CPanelNode> CWorkspaceStyleNode::GetPanelById(std::wstring id) {
  const auto it = m_panelMap.find(id);
  return it == m_panelMap.end() ? CComPtr<CPanelNode>() : it->second;
}

int CWorkspaceStyleNode::GetElementNodeList(std::vector<CComPtr<CElementNode>>* out) {
  if (m_panelMap.empty() || !out) return 0;
  for (auto& [id, panel] : m_panelMap)
    if (CComPtr<CElementNode> element = panel->GetElementNode()) out->push_back(element);
  return 1;
}

CComPtr<CElementNode> CWorkspaceStyleNode::GetElementByName(std::wstring name) {
  std::vector<CComPtr<CElementNode>> list;
  GetElementNodeList(&list);
  for (auto& element : list)
    if (element->GetName() == name) return element;
  return CComPtr<CElementNode>();
}

CComPtr<CElementNode> CWorkspaceStyleNode::GetElementById(std::wstring id) {
  std::vector<CComPtr<CElementNode>> list;
  GetElementNodeList(&list);
  for (auto& element : list)
    if (element->GetUUIDValue() == id) return element;
  return CComPtr<CElementNode>();
}

bool CWorkspaceStyleNode::FindPanelLevel(CComPtr<CPanelNode> panel, const std::wstring& id) {
  if (!panel) return false;
  if (panel->GetId() == id || FindPanelLevel(panel->GetFirst(), id) || FindPanelLevel(panel->GetSecond(), id)) {
    m_levelList.push_back(panel);
    return true;
  }
  return false;
}

void CWorkspaceStyleNode::InitPanelLevel(CComPtr<CPanelNode> panel, std::wstring id) {
  m_levelList.clear();
  m_bLevelFound = FindPanelLevel(panel, id);
}

// ---- border colour from the published colour table

void CWorkspaceStyleNode::GetLockerName(const CString& name, CString& out) { out.Format(L"%s.locker", name.GetString()); }

CString& CWorkspaceStyleNode::GetFileMappingName(CString& name) {
  CString named;
  named.Format(L"%s_%d", name.GetString(), static_cast<int>(GetCurrentProcessId()));
  name = named;
  return name;
}

int CWorkspaceStyleNode::GetStringMappingValue(const CString& name, CString& value) {
  CString lockerName;
  GetLockerName(name, lockerName);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, lockerName.GetString());
  HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name.GetString());
  void* view = nullptr;
  int result = 0;
  if (mapping) {
    view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    if (!view) {
      std::printf("MapViewOfFile Error! code:%d\n", static_cast<int>(GetLastError()));
    } else if (const DWORD wait = mutex ? WaitForSingleObject(mutex, 100) : WAIT_FAILED;
               wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) {
      // The writer keeps the text zero-terminated inside its 100 bytes.
      const char* text = static_cast<const char*>(view);
      value = AnsiToWString(text, static_cast<int>(strnlen(text, 100))).c_str();
      ReleaseMutex(mutex);
      result = 1;
    }
  }
  if (mapping) CloseHandle(mapping);
  if (view) UnmapViewOfFile(view);
  if (mutex) CloseHandle(mutex);
  return result;
}

DWORD CWorkspaceStyleNode::GetFrameColor() {
  CString name(m_bFrameColorKey ? m_strFrameColorKey.c_str() : L"Frame.WorkspaceStyleNode.Border");
  GetFileMappingName(name);
  CString value;
  if (GetStringMappingValue(name, value)) {
    const std::string narrow = WStringToAnsi(value.GetString());
    m_dwFrameColor = static_cast<DWORD>(std::atoi(narrow.c_str()));
  }
  return m_dwFrameColor;
}

// ---- writing

int CWorkspaceStyleNode::SaveCfgXml(CMarkup* doc) {
  doc->AddElem(L"style");
  doc->SetAttrib(L"name", m_strName.c_str());
  doc->SetAttrib(L"LogicalUUID", m_strLogicalUUID.c_str());
  doc->SetAttrib(L"focus", m_strFocus.c_str());
  doc->SetAttrib(L"full_page", m_bFullPage ? L"true" : L"false");
  doc->SetAttrib(L"layer", m_strLayer.c_str());
  // Written back too, so that saving and reading a style loses none of what was read.
  if (m_bFrameColorKey) doc->SetAttrib(L"frame_color", m_strFrameColorKey.c_str());
  if (!m_strUserStyleText.empty()) doc->SetAttrib(L"user_style", m_strUserStyleText.c_str());
  if (!m_strWndStyleText.empty()) doc->SetAttrib(L"wnd_style", m_strWndStyleText.c_str());
  doc->IntoElem();
  SaveActionData(doc);
  SavePanelCfg(nullptr, m_spRoot, doc);
  doc->OutOfElem();
  return 1;
}

void CWorkspaceStyleNode::SaveActionData(CMarkup* doc) {
  for (const _ACTION_DATA_& action : m_actions) {
    doc->AddElem(L"action");
    doc->SetAttrib(L"method", action.m_strMethod.c_str());
    doc->SetAttrib(L"style", action.m_strStyle.c_str());
    doc->SetAttrib(L"operation", action.m_strOperation.c_str());
    doc->SetAttrib(L"param", action.m_strParam.c_str());
  }
}

void CWorkspaceStyleNode::SavePanelCfg(CComPtr<CPanelNode> parent, CComPtr<CPanelNode> panel, CMarkup* doc) {
  if (!panel) return;
  doc->AddElem(L"panel");
  _PANEL_DATA_ d;
  panel->GetInfo(d);
  doc->SetAttrib(L"id", d.m_strId.c_str());
  if (parent) {
    doc->SetAttrib(L"type", d.m_strType.c_str());
    const std::pair<const wchar_t*, const std::wstring*> sizes[] = {
        {L"height", &d.m_strHeight},       {L"maxheight", &d.m_strMaxHeight}, {L"minheight", &d.m_strMinHeight},
        {L"width", &d.m_strWidth},         {L"maxwidth", &d.m_strMaxWidth},   {L"minwidth", &d.m_strMinWidth}};
    for (const auto& [attribute, text] : sizes)
      if (!text->empty()) doc->SetAttrib(attribute, text->c_str());
  }
  CComPtr<CElementNode> element = parent ? panel->GetElementNode() : CComPtr<CElementNode>();
  const bool split = panel->GetFirst() || panel->GetSecond();
  if (!element && !split) return;
  doc->IntoElem();
  if (element) {
    doc->AddElem(L"element");
    doc->SetAttrib(L"name", element->GetName().c_str());
    doc->SetAttrib(L"param", element->GetParam().c_str());
    doc->SetAttrib(L"uuid", element->GetUUIDValue().c_str());
    doc->SetAttrib(L"property", element->GetProperty().c_str());
    doc->SetAttrib(L"event", element->GetEventName().c_str());
  }
  SavePanelCfg(panel, panel->GetFirst(), doc);
  SavePanelCfg(panel, panel->GetSecond(), doc);
  doc->OutOfElem();
}

// ---- element events

int CWorkspaceStyleNode::ReadElementEventData(const wchar_t* listName, CComPtr<CElementNode> element) {
  if (!listName || !*listName || !element) return 0;
  const std::wstring path = m_pConfigOperator ? m_pConfigOperator->GetEventFilePath() : std::wstring();
  CMarkup doc;
  if (!doc.Load(path.c_str())) {
    FrameMessageBox(path + L"  加载失败！");
    return 0;
  }
  EnterContainer(doc, L"event_list");
  while (doc.FindElem(L"element_event")) {
    if (Attrib(doc, L"name") != listName) continue;
    doc.IntoElem();
    while (doc.FindElem(L"event")) {
      _EVENT_DATA_ data;
      data.m_strName = Attrib(doc, L"name");
      data.m_strCommand = Attrib(doc, L"command");
      if (!data.m_strCommand.empty()) {
        _COMMAND_DATA_ command;
        if (m_pConfigOperator && m_pConfigOperator->GetCommandDataByName(data.m_strCommand.c_str(), &command)) {
          data.m_strChangeStyle = command.m_strChangeStyle;
          data.m_strDispatch = command.m_strDispatch;
          data.m_strAddtionData = command.m_strAddtionData;
        }
      } else {
        data.m_strChangeStyle = Attrib(doc, L"change_style");
        data.m_strDispatch = Attrib(doc, L"dispatch");
        data.m_strAddtionData = Attrib(doc, L"addtion_data");
      }
      element->AddEventData(data);
    }
    while (doc.FindElem(L"event_template")) {
      std::vector<_EVENT_DATA_>* events = nullptr;
      if (!m_pConfigOperator || !m_pConfigOperator->GetEventDataByTemplate(Attrib(doc, L"src").c_str(), &events))
        continue;
      for (const _EVENT_DATA_& event : *events) {
        _EVENT_DATA_ data;
        data.m_strName = event.m_strName;
        data.m_strChangeStyle = event.m_strChangeStyle;
        data.m_strDispatch = event.m_strDispatch;
        data.m_strAddtionData = event.m_strAddtionData;
        element->AddEventData(data);
      }
    }
    break;
  }
  return 1;
}

void CWorkspaceStyleNode::SaveElementEventData(const wchar_t* listName, CComPtr<CPanelNode> panel) {
  if (!listName || !*listName) return;
  const std::wstring path = m_pConfigOperator ? m_pConfigOperator->GetEventFilePath() : std::wstring();
  CMarkup doc;
  if (!doc.Load(path.c_str())) {
    FrameMessageBox(path + L"  加载失败！");
    return;
  }
  EnterContainer(doc, L"event_list");
  bool exists = false;
  while (!exists && doc.FindElem(L"element_event")) exists = Attrib(doc, L"name") == listName;
  CComPtr<CElementNode> element = panel ? panel->GetElementNode() : CComPtr<CElementNode>();
  // A panel without an element adds no list.
  if (!exists && element) {
    doc.AddElem(L"element_event");
    doc.SetAttrib(L"name", listName);
    doc.IntoElem();
    for (const _EVENT_DATA_& event : *element->GetEventData()) {
      doc.AddElem(L"event");
      doc.SetAttrib(L"name", event.m_strName.c_str());
      doc.SetAttrib(L"command", event.m_strCommand.c_str());
      doc.SetAttrib(L"change_style", event.m_strChangeStyle.c_str());
      doc.SetAttrib(L"dispatch", event.m_strDispatch.c_str());
      doc.SetAttrib(L"addtion_data", event.m_strAddtionData.c_str());
    }
    doc.OutOfElem();
  }
  doc.Save(path.c_str());
}
