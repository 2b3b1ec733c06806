// The configuration operator: the workspace list, the side files (commands, event templates, jumps),
// the default page, the application configuration and the scrambled twins.
#include <cstdio>
#include <sstream>

#include "Container.h"
#include "FrameHelpers.h"
#include "Lumberly/Logger.h"
#include "WorkspaceConfig.h"
#include "win/crt.h"
#include "win/path.h"

namespace {

constexpr wchar_t kClassId[] = L"{9CCE5CBC-4EBF-7bcb-1624-25714960156C}";
constexpr wchar_t kFailed[] = L"  加载失败！";

std::wstring Attrib(CMarkup& doc, const wchar_t* name) { return doc.GetAttrib(name).GetString(); }

bool Exists(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(path.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

}  // namespace

int FrameMessageBox(const std::wstring& text) {
  Lumberly::CLogger::GetLogger(L"MessageBox")->WriteLogLine(text.c_str(), Lumberly::LOG_LEVEL_WARNING);
  return 1;  // IDOK
}

CConfigOperator::CConfigOperator() = default;
CConfigOperator::~CConfigOperator() = default;

int CConfigOperator::InitObject() {
  m_strDefaultPageFolder.clear();
  return 1;
}

int CConfigOperator::ReleaseObject() {
  m_workspaces.clear();
  return 1;
}

int CConfigOperator::CloseWorkspaceConfig() {
  m_strDefaultWorkspace.clear();
  m_workspaces.clear();
  return 1;
}

std::wstring CConfigOperator::GetEventFilePath() { return m_strEventFile; }

int CConfigOperator::OpenWorkspaceConfig(const wchar_t* path, const wchar_t* /*other*/) {
  if (!path) return 0;
  wchar_t folder[MAX_PATH] = {};
  std::wcsncpy(folder, path, MAX_PATH - 1);
  m_strDefaultPageFolder = PathRemoveFileSpecW(folder) ? folder : L"";

  CNanoTickCounter counter;
  if (!m_workspaceDoc.Load(path)) return 0;
  LoadBeforeOPenWorkspaceConfig(path);
  m_workspaces.clear();
  m_workspaceDoc.ResetPos();
  if (!m_workspaceDoc.FindElem(L"root")) {
    FrameMessageBox(L"配置文件格式有问题！");
    return 0;
  }
  m_strDefaultWorkspace = Attrib(m_workspaceDoc, L"default");
  m_workspaceDoc.IntoElem();
  while (m_workspaceDoc.FindElem(L"workspace")) {
    CComPtr<CWorkspaceNode> node(new CWorkspaceNode);
    const std::wstring name = Attrib(m_workspaceDoc, L"name");
    const std::wstring nodePath = Attrib(m_workspaceDoc, L"path");
    const std::wstring uuid = Attrib(m_workspaceDoc, L"uuid");
    std::wstring defaultStyle = Attrib(m_workspaceDoc, L"defaultstyle");
    if (name == L"custompage") {
      std::wstring styleName;
      int status = 0;
      if (GetDefaultPageCfg(styleName, status)) defaultStyle = styleName;
    }
    node->InitObject(defaultStyle, name, uuid, nodePath);
    node->SetConfigOperatorPtr(this);
    ObtainDocument(node, nodePath);
    m_workspaces.push_back(node);
  }
  m_workspaceDoc.OutOfElem();

  std::wostringstream line;
  line << counter.GetElapsedNanoseconds() << L" us";
  Lumberly::CLogger::GetLogger((std::wstring(path) + L" Spend Time").c_str())
      ->WriteLogLine(line.str().c_str(), Lumberly::LOG_LEVEL_INFO);
  return 1;
}

void CConfigOperator::ObtainDocument(CComPtr<CWorkspaceNode> node, const std::wstring& path) {
  const size_t slash = path.rfind(L'/');
  const std::wstring fileName = slash == std::wstring::npos ? path : path.substr(slash + 1);
  const size_t dot = fileName.rfind(L'.');
  const std::wstring extension = dot == std::wstring::npos ? L"" : fileName.substr(dot + 1);
  if (extension != L"dat") {
    node->InitWorkspaceNode(path.c_str(), 1);
    return;
  }
  const std::wstring folderPart = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
  if (!Exists(path)) {
    if (fileName == L"cmpe.dat") {
      const std::wstring built = folderPart + L"custompage.xml";
      node->BuildCustomPageXml(built.c_str());
      node->InitWorkspaceNode(built.c_str(), 0);
    } else if (fileName == L"tbcmpe.dat") {
      node->InitWorkspaceNode((folderPart + L"tabcustompage.xml").c_str(), 1);
    } else {
      node->InitWorkspaceNode(path.c_str(), 1);
    }
    return;
  }
  std::wstring text;
  DecodeFileT(path.c_str(), text);
  node->InitWorkspaceNodeWithDoc(text.c_str(), fileName == L"cmpe.dat" ? 0 : 1);
}

std::vector<CComPtr<CWorkspaceNode>>* CConfigOperator::GetWorkspaceList() { return &m_workspaces; }

CComPtr<CWorkspaceNode> CConfigOperator::GetWorkspace(const wchar_t* name) {
  if (name)
    for (auto& node : m_workspaces)
      if (node->GetWorkspaceName() == name) return node;
  return CComPtr<CWorkspaceNode>();
}

CComPtr<CWorkspaceNode> CConfigOperator::GetDefaultWorkspace() { return GetWorkspace(m_strDefaultWorkspace.c_str()); }

CMarkup* CConfigOperator::GetMarkupValue() { return &m_workspaceDoc; }

void CConfigOperator::SetDefaultPagePathFile(std::wstring fileName) { m_strDefaultPageFile = std::move(fileName); }

int CConfigOperator::GetDefaultPageCfg(std::wstring& styleName, int& status) {
  if (m_strDefaultPageFolder.empty()) return 0;
  const std::wstring file = CombinePath(m_strDefaultPageFolder.c_str(),
                                        m_strDefaultPageFile.empty() ? L"defaultpage.xml" : m_strDefaultPageFile.c_str());
  if (!PathFileExistsW(file.c_str())) return 0;
  CMarkup doc;
  if (!doc.Load(file.c_str()) || !doc.FindElem(L"defaultpage")) return 0;
  styleName = Attrib(doc, L"stylename");
  status = _wtoi(doc.GetAttrib(L"status").GetString());
  return 1;
}

// The client reads the file that SetDefaultPagePathFile names, so that is the file written.
int CConfigOperator::SetDefaultPageCfg(std::wstring styleName, int status) {
  if (m_strDefaultPageFolder.empty()) return 0;
  CMarkup doc(L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
  doc.AddElem(L"defaultpage");
  doc.SetAttrib(L"status", status);
  doc.SetAttrib(L"stylename", styleName.c_str());
  const std::wstring file = CombinePath(m_strDefaultPageFolder.c_str(),
                                        m_strDefaultPageFile.empty() ? L"defaultpage.xml" : m_strDefaultPageFile.c_str());
  return doc.Save(file.c_str()) ? 1 : 0;
}

CMarkup& CConfigOperator::GetAppConfig() {
  if (m_appConfig.GetData().IsEmpty()) m_appConfig.Load(L"config/app_cfg.xml");
  return m_appConfig;
}

std::wstring CConfigOperator::QueryAppConfig(const wchar_t* path) {
  if (!path) return std::wstring();
  CMarkup doc(GetAppConfig());
  std::vector<std::wstring> parts;
  SplitWString(parts, path, L"/\\");
  if (parts.empty()) return std::wstring();
  for (size_t i = 0; i + 1 < parts.size(); ++i)
    if (!doc.FindElem(parts[i].c_str()) || !doc.IntoElem()) return std::wstring();
  if (!doc.FindElem(parts.back().c_str())) return std::wstring();
  return doc.GetData().GetString();
}

int CConfigOperator::DecodeFile(const wchar_t* path, std::vector<unsigned char>& out) {
  if (!path || !*path) return 0;
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (GetFileAttributesExW(path, GetFileExInfoStandard, &attributes) && attributes.nFileSizeLow == 0) return 0;
  std::string bytes;
  if (!win::ReadWholeFile(win::ToNativePath(path), bytes) || bytes.empty()) return 0;
  std::vector<unsigned char> plain(bytes.size() + 1, 0);
  if (DescrambleBuffer(reinterpret_cast<char*>(plain.data()), static_cast<int>(plain.size()), bytes.data(),
                       static_cast<int>(bytes.size())) < 0)
    return 0;
  out = std::move(plain);
  return 1;
}

int CConfigOperator::DecodeFileT(const wchar_t* path, std::wstring& out) {
  std::vector<unsigned char> plain;
  if (!DecodeFile(path, plain)) return 0;
  out = Utf8ToWString(reinterpret_cast<const char*>(plain.data()));
  return 1;
}

// ---- side files

int CConfigOperator::LoadBeforeOPenWorkspaceConfig(const wchar_t* path) {
  if (m_bSideFilesLoaded) return 1;
  const std::wstring workspace = path;
  // Either separator: native paths reach here with "/".
  const size_t slash = workspace.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"" : workspace.substr(0, slash + 1);
  m_strEventFile = folder + L"elementevent.xml";
  m_strJumpFile = folder + L"substylejump.xml";
  m_strScrambledJumpFile = folder + L"sbsejp.dat";
  LoadCommand();
  LoadEventTemplate();
  LoadSubStyle();
  m_bSideFilesLoaded = 1;
  return 1;
}

int CConfigOperator::LoadCommand() {
  CMarkup doc;
  if (!doc.Load(m_strEventFile.c_str())) {
    FrameMessageBox(m_strEventFile + kFailed);
    return 0;
  }
  EnterContainer(doc, L"event_list");
  doc.FindElem(L"command_event");
  doc.IntoElem();
  while (doc.FindElem(L"command"))
    m_commands.push_back(
        {Attrib(doc, L"name"), Attrib(doc, L"change_style"), Attrib(doc, L"dispatch"), Attrib(doc, L"addtion_data")});
  return 1;
}

void CConfigOperator::ReadTemplates(CMarkup& doc, bool withReferences) {
  while (doc.FindElem(L"event_template")) {
    const std::wstring name = Attrib(doc, L"name");
    std::vector<_EVENT_DATA_> events;
    doc.IntoElem();
    while (doc.FindElem(L"event")) {
      _EVENT_DATA_ event;
      event.m_strName = Attrib(doc, L"name");
      event.m_strChangeStyle = Attrib(doc, L"change_style");
      event.m_strDispatch = Attrib(doc, L"dispatch");
      event.m_strAddtionData = Attrib(doc, L"addtion_data");
      events.push_back(event);
    }
    while (withReferences && doc.FindElem(L"event_template")) {
      const auto it = m_templates.find(Attrib(doc, L"src"));
      if (it == m_templates.end()) {
        FrameMessageBox(L"请确认event_template的引用在之前进行了定义！");
        continue;
      }
      for (const _EVENT_DATA_& referenced : it->second) {
        _EVENT_DATA_ event;
        event.m_strName = referenced.m_strName;
        event.m_strChangeStyle = referenced.m_strChangeStyle;
        event.m_strDispatch = referenced.m_strDispatch;
        event.m_strAddtionData = referenced.m_strAddtionData;
        events.push_back(event);
      }
    }
    m_templates.emplace(name, std::move(events));
    doc.OutOfElem();
  }
}

int CConfigOperator::LoadEventTemplate() {
  CMarkup doc;
  if (!doc.Load(m_strEventFile.c_str())) {
    FrameMessageBox(m_strEventFile + kFailed);
    return 0;
  }
  EnterContainer(doc, L"event_list");
  ReadTemplates(doc, true);
  return 1;
}

int CConfigOperator::LoadEventsByDirectoryName(const wchar_t* place, int kind) {
  const std::wstring file = std::wstring(place) + (kind ? L"_events.xml" : L"\\events.xml");
  CMarkup doc;
  if (!doc.Load(file.c_str())) {
    FrameMessageBox(file + kFailed);
    return 0;
  }
  EnterContainer(doc, L"event_list");
  ReadTemplates(doc, false);
  return 1;
}

int CConfigOperator::LoadSubStyle() {
  CMarkup doc;
  if (Exists(m_strScrambledJumpFile)) {
    std::wstring text;
    if (!DecodeFileT(m_strScrambledJumpFile.c_str(), text)) return 1;
    doc.SetDoc(text.c_str());
  } else if (!doc.Load(m_strJumpFile.c_str())) {
    FrameMessageBox(m_strJumpFile + kFailed);
    return 0;
  }
  EnterContainer(doc, L"substyle_list");
  while (doc.FindElem(L"src_substyle")) {
    const std::wstring name = Attrib(doc, L"name");
    std::vector<_JUMP_DATA_> jumps;
    doc.IntoElem();
    while (doc.FindElem(L"jump_substyle")) jumps.push_back({Attrib(doc, L"name")});
    doc.OutOfElem();
    m_jumps.emplace(name, std::move(jumps));
  }
  return 1;
}

int CConfigOperator::GetCommandDataByName(const wchar_t* name, _COMMAND_DATA_* out) {
  if (!name || !out) return 0;
  for (const _COMMAND_DATA_& command : m_commands) {
    if (command.m_strName == name) {
      *out = command;
      return 1;
    }
  }
  return 0;
}

int CConfigOperator::GetEventDataByTemplate(const wchar_t* name, std::vector<_EVENT_DATA_>** out) {
  if (!name || !out) return 0;
  const auto it = m_templates.find(name);
  if (it == m_templates.end()) return 0;
  *out = &it->second;
  return 1;
}

int CConfigOperator::GetJumpStyleBySrcStyle(const wchar_t* style, std::vector<_JUMP_DATA_>* out) {
  if (!style || !out) return 0;
  const auto it = m_jumps.find(style);
  if (it == m_jumps.end()) return 0;
  *out = it->second;
  return 1;
}

std::wstring CConfigOperator::GetEventXMLDoc(const wchar_t* path) {
  if (m_strEventDocText.empty()) DecodeFileT(path, m_strEventDocText);
  return m_strEventDocText;
}

// ---- a user's own styles

int CConfigOperator::LoadUserDefineStylesByUserName(const wchar_t* folder) {
  if (!folder) return 1;
  std::vector<std::wstring> styles;
  GetStyleDocDirectoryName(std::wstring(folder) + L"\\custom_styles", styles);
  for (const std::wstring& style : styles) {
    LoadEventsByDirectoryName(style.c_str(), 0);
    if (CComPtr<CWorkspaceNode> node = GetWorkspace(L"custompage")) node->AddStyleByDirectoryName(style.c_str(), 0);
  }
  LoadUserDefineTabCfg(folder);
  return 1;
}

int CConfigOperator::LoadUserDefineTabCfg(const wchar_t* folder) {
  std::vector<std::wstring> files;
  GetTabDocName(std::wstring(folder) + L"\\tabs", files);
  for (const std::wstring& file : files) {
    LoadEventsByDirectoryName(file.c_str(), 1);
    if (CComPtr<CWorkspaceNode> node = GetWorkspace(L"tabcustompage")) node->AddStyleByDirectoryName(file.c_str(), 1);
  }
  return 1;
}

void CConfigOperator::GetStyleDocDirectoryName(std::wstring folder, std::vector<std::wstring>& out) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"/*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L".." && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      out.push_back(folder + L"\\" + name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

void CConfigOperator::GetTabDocName(std::wstring folder, std::vector<std::wstring>& out) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"/*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      GetTabDocName(folder + L"/" + name, out);
    else
      out.push_back(folder + L"/" + name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

// ---- module protocol

DECLARE_MODULE_PROTOCOL()

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId)) return E_FAIL;
  if (IsClassId(classId, kClassId)) return ServeClassObject<CConfigOperator>(out);
  return E_FAIL;
}

extern "C" int Init() { return 0; }
extern "C" int Release() { return 0; }
