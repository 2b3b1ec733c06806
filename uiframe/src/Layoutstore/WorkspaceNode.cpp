// Workspace nodes: which documents a workspace reads its styles from, at once or on demand, the custom
// page built from its template, and writing styles back.
#include <map>

#include "FrameHelpers.h"
#include "Trim.h"
#include "WorkspaceConfig.h"

namespace {

constexpr wchar_t kDeclaration[] = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
constexpr wchar_t kUserPages[] = L"//custompage_user.xml";

std::wstring EscapeXml(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      case L'\'': out += L"&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// "vars" of a style_temp: key=value pairs split at ";", later keys replacing earlier ones.
std::map<std::wstring, std::wstring> ParseVars(const std::wstring& vars) {
  std::map<std::wstring, std::wstring> pairs;
  std::vector<std::wstring> parts;
  SplitWString(parts, vars.c_str(), L";");
  for (const std::wstring& part : parts) {
    const size_t eq = part.find(L'=');
    if (eq == std::wstring::npos) continue;
    const std::wstring key = TrimBlanks(part.substr(0, eq));
    if (key.empty()) continue;
    pairs[key] = TrimBlanks(part.substr(eq + 1));
  }
  return pairs;
}

// Replaces the first placeholder of the key. The value is escaped, so it stays text wherever the
// placeholder stood and cannot add or end elements or attributes. A placeholder inside an attribute
// value reaches the text already escaped by the XML writer.
void FillPlaceholder(std::wstring& text, const std::wstring& key, const std::wstring& value) {
  const std::wstring filled = EscapeXml(TrimQuotes(value));
  for (const std::wstring& placeholder : {L"<?" + key + L"?>", L"&lt;?" + key + L"?>", L"&lt;?" + key + L"?&gt;"}) {
    const size_t at = text.find(placeholder);
    if (at == std::wstring::npos) continue;
    text.replace(at, placeholder.size(), filled);
    return;
  }
}

bool HasPlaceholder(const std::wstring& text) {
  return (text.find(L"<?") != std::wstring::npos && text.find(L"?>") != std::wstring::npos) ||
         (text.find(L"&lt;?") != std::wstring::npos &&
          (text.find(L"?>") != std::wstring::npos || text.find(L"?&gt;") != std::wstring::npos));
}

}  // namespace

CWorkspaceNode::CWorkspaceNode() = default;
CWorkspaceNode::~CWorkspaceNode() = default;

int CWorkspaceNode::InitObject(std::wstring defaultStyle, std::wstring name, std::wstring uuid, std::wstring path) {
  m_strDefaultStyleName = std::move(defaultStyle);
  m_strName = std::move(name);
  m_strLogicalUUID = std::move(uuid);
  m_strPath = std::move(path);
  return 1;
}

int CWorkspaceNode::SetConfigOperatorPtr(void* configOperator) {
  m_pConfigOperator = configOperator;
  return 1;
}

void CWorkspaceNode::MakeStyle(const std::wstring& name, CMarkup& doc) {
  CComPtr<CWorkspaceStyleNode> style(new CWorkspaceStyleNode);
  style->SetConfig(m_pConfigOperator);
  style->InitObject(name, doc);
  m_styles.push_back(style);
}

void CWorkspaceNode::ReadStyles(int atOnce) {
  m_doc.ResetPos();
  m_doc.FindElem(L"xml");
  m_doc.FindElem(L"workspace");
  m_strLogicalUUID = m_doc.GetAttrib(L"LogicalUUID").GetString();
  if (!m_doc.IntoElem()) return;
  while (m_doc.FindElem(L"style"))
    if (atOnce) MakeStyle(m_doc.GetAttrib(L"name").GetString(), m_doc);
  m_doc.OutOfElem();
}

int CWorkspaceNode::InitWorkspaceNode(const wchar_t* path, int atOnce) {
  m_strDocPath = path ? path : L"";
  if (!m_doc.Load(m_strDocPath.c_str())) {
    FrameMessageBox(m_strDocPath + L"  加载失败！");
    return 0;
  }
  ReadStyles(atOnce);
  return 1;
}

int CWorkspaceNode::InitWorkspaceNodeWithDoc(const wchar_t* text, int atOnce) {
  m_strDocText = text ? text : L"";
  m_doc.SetDoc(m_strDocText.c_str());
  ReadStyles(atOnce);
  return 1;
}

int CWorkspaceNode::BuildWorkspaceNodeByStyleName(const wchar_t* name, int again) {
  if (!name) return 0;
  for (size_t i = 0; i < m_styles.size(); ++i) {
    if (m_styles[i]->GetStyleName() != name) continue;
    if (!again) return 1;
    m_styles.erase(m_styles.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  if (!m_doc.Load(m_strDocPath.c_str())) {
    if (m_strDocText.empty()) {
      FrameMessageBox(L"xmldoc 加载失败！");
      return 0;
    }
    m_doc.SetDoc(m_strDocText.c_str());
  }
  m_doc.ResetPos();
  m_doc.FindElem(L"xml");
  m_doc.FindElem(L"workspace");
  m_strLogicalUUID = m_doc.GetAttrib(L"LogicalUUID").GetString();
  bool made = false;
  if (m_doc.IntoElem()) {
    while (m_doc.FindElem(L"style")) {
      if (m_doc.GetAttrib(L"name") != name) continue;
      MakeStyle(name, m_doc);
      made = true;
      break;
    }
    m_doc.OutOfElem();
  }
  if (made) return 1;

  if (!m_doc.Load((m_strDocFolder + kUserPages).c_str())) return 0;
  m_doc.ResetPos();
  m_doc.FindElem(L"workspace");
  if (m_doc.IntoElem()) {
    while (m_doc.FindElem(L"style")) {
      if (m_doc.GetAttrib(L"name") != name) continue;
      MakeStyle(name, m_doc);
      break;
    }
    m_doc.OutOfElem();
  }
  return 1;
}

CComPtr<CWorkspaceStyleNode> CWorkspaceNode::GetStyle(const wchar_t* name, int again) {
  if (!name || !*name) return CComPtr<CWorkspaceStyleNode>();
  BuildWorkspaceNodeByStyleName(name, again);
  return GetStyleByName(name);
}

CComPtr<CWorkspaceStyleNode> CWorkspaceNode::GetStyleByName(const wchar_t* name) {
  if (name)
    for (auto& style : m_styles)
      if (style->GetStyleName() == name) return style;
  return CComPtr<CWorkspaceStyleNode>();
}

CComPtr<CWorkspaceStyleNode> CWorkspaceNode::GetDefaultStyle() {
  BuildWorkspaceNodeByStyleName(m_strDefaultStyleName.c_str(), 0);
  if (CComPtr<CWorkspaceStyleNode> style = GetStyleByName(m_strDefaultStyleName.c_str())) m_spDefaultStyle = style;
  return m_spDefaultStyle;
}

std::vector<CComPtr<CWorkspaceStyleNode>>* CWorkspaceNode::GetStyleList() { return &m_styles; }

int CWorkspaceNode::AddStyle(CComPtr<CWorkspaceStyleNode> style) {
  m_styles.push_back(style);
  return 1;
}

int CWorkspaceNode::DeleteStyle(CComPtr<CWorkspaceStyleNode> style) {
  if (!style) return 0;
  const std::wstring name = style->GetStyleName();
  for (size_t i = 0; i < m_styles.size(); ++i) {
    if (m_styles[i]->GetStyleName() == name) {
      m_styles.erase(m_styles.begin() + static_cast<std::ptrdiff_t>(i));
      return 1;
    }
  }
  return 0;
}

CComPtr<CWorkspaceStyleNode> CWorkspaceNode::CreateTemplatedStyle() {
  CComPtr<CWorkspaceStyleNode> style(new CWorkspaceStyleNode);
  style->InitObject(L"_TEMPLATE_", m_doc);
  m_styles.push_back(style);
  return style;
}

int CWorkspaceNode::AddStyleByDirectoryName(const wchar_t* place, int isFile) {
  if (!place) return 0;
  const std::wstring file = isFile ? std::wstring(place) : std::wstring(place) + L"\\page.xml";
  CMarkup doc;
  if (!doc.Load(file.c_str())) {
    FrameMessageBox(file + L"  加载失败！");
    return 0;
  }
  doc.FindElem(L"xml");
  while (doc.FindElem(L"style")) MakeStyle(doc.GetAttrib(L"name").GetString(), doc);
  return 1;
}

int CWorkspaceNode::BuildCustomPageXml(const wchar_t* path) {
  m_strDocPath = path ? path : L"";
  const size_t dot = m_strDocPath.rfind(L'.');
  const std::wstring templatePath =
      (dot == std::wstring::npos ? m_strDocPath : m_strDocPath.substr(0, dot)) + L"_template.xml";
  size_t slash = m_strDocPath.rfind(L'/');
  if (slash == std::wstring::npos) slash = m_strDocPath.rfind(L'\\');
  m_strDocFolder = slash == std::wstring::npos ? m_strDocPath : m_strDocPath.substr(0, slash);

  if (!m_doc.Load(templatePath.c_str())) {
    FrameMessageBox(templatePath + L"  加载模板文件失败！");
    return 0;
  }
  CMarkup out(kDeclaration);
  out.AddElem(L"workspace");
  out.SetAttrib(L"name", m_strName.c_str());
  out.IntoElem();

  auto enterTemplate = [this] {
    m_doc.ResetPos();
    m_doc.FindElem(L"xml");
    m_doc.FindElem(L"workspace");
    return m_doc.IntoElem();
  };
  if (enterTemplate()) {
    while (m_doc.FindElem(L"style")) out.AddSubDoc(m_doc.GetSubDoc().GetString());
    m_doc.OutOfElem();
  }
  if (enterTemplate()) {
    while (m_doc.FindElem(L"style_temp")) {
      const auto pairs = ParseVars(m_doc.GetAttrib(L"vars").GetString());
      if (pairs.empty()) continue;
      std::wstring text;
      CMarkup styleFile;
      if (styleFile.Load(m_doc.GetAttrib(L"filename").GetString())) {
        styleFile.FindElem(L"xml");
        styleFile.FindElem(L"style");
        text = styleFile.GetSubDoc().GetString();
      }
      for (const auto& [key, value] : pairs) FillPlaceholder(text, key, value);
      if (HasPlaceholder(text)) FrameMessageBox(L"解析字符串发现格式信息，有可能配置文件不正确，请进行检查");
      if (!text.empty()) out.AddSubDoc(text.c_str());
    }
    m_doc.OutOfElem();
  }
  out.OutOfElem();
  out.Save(m_strDocPath.c_str());
  return 1;
}

int CWorkspaceNode::SaveStyles(const std::wstring& path, bool userPagesOnly) {
  CMarkup doc(kDeclaration);
  doc.AddElem(L"workspace");
  doc.SetAttrib(L"name", m_strName.c_str());
  doc.IntoElem();
  for (auto& style : m_styles)
    if (!userPagesOnly || style->IsUserPage()) style->SaveCfgXml(&doc);
  doc.OutOfElem();
  if (path.size() < MAX_PATH) doc.Save(path.c_str());
  return 1;
}

int CWorkspaceNode::SaveCurConfig() { return SaveStyles(L"config\\" + m_strName + L".xml", false); }

// Written where BuildWorkspaceNodeByStyleName reads the user's own pages.
int CWorkspaceNode::SaveUserConfig() { return SaveStyles(m_strDocFolder + kUserPages, true); }

std::wstring CWorkspaceNode::GetWorkspaceName() { return m_strName; }
std::wstring CWorkspaceNode::GetWorkspaceLogicalUUID() { return m_strLogicalUUID; }
std::wstring CWorkspaceNode::GetPath() { return m_strPath; }
std::wstring CWorkspaceNode::GetWorkspaceElementEventProcessor() { return std::wstring(); }
