// The visited page styles kept between runs in "SystemStyleConfiguration.xml" of the user folder.
#include "EventProcessor.h"
#include "Marketcore/ConfigRoot.h"
#include "win/path.h"

namespace {

constexpr wchar_t kDeclaration[] = L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

std::wstring MainName(const std::wstring& style) { return style.substr(0, style.find(L':')); }

}  // namespace

std::wstring CEventProcessor::VisitedStylesPath() const {
  std::wstring folder = CGlobalEnv::GetProgramFolder();
  if (folder.empty()) folder = GetExeDirectory();
  std::wstring relative = L"\\config\\User\\";
  if (!m_strUser.empty()) relative += m_strUser + L"\\";
  return configroot::UserConfigPathFor(folder, relative + L"SystemStyleConfiguration.xml");
}

bool CEventProcessor::LoadVisitedStyles() {
  if (!CGlobalEnv::GetGlobalEnv()) return false;
  const std::wstring user;  // nothing in the system names a current user
  const bool loaded = !m_visitedDoc.GetDoc().IsEmpty();
  if (loaded && m_strUser == user) return true;
  if (loaded) SaveVisitedStyles();
  m_strUser = user;
  const std::wstring path = VisitedStylesPath();
  if (PathFileExistsW(path.c_str()) && m_visitedDoc.Load(path.c_str())) {
    m_visitedDoc.FindElem(L"xml");
    m_visitedDoc.FindElem(L"sysstyle_list");
    m_visitedDoc.IntoElem();
    while (m_visitedDoc.FindElem(L"sysstyle")) {
      const std::wstring name = m_visitedDoc.GetAttrib(L"name").GetString();
      if (IsCustomPageStyle(name)) m_visited.push_back(name);
    }
    m_visitedDoc.OutOfElem();
  }
  // A missing or unreadable file still counts as loaded, so it is not read again on every event.
  if (m_visitedDoc.GetDoc().IsEmpty()) m_visitedDoc.SetDoc(kDeclaration);
  return true;
}

int CEventProcessor::SaveVisitedStyles() {
  if (m_visitedDoc.GetDoc().IsEmpty() || m_visited.empty()) return 1;
  // The newest entry of each main style, kept in oldest-first order.
  std::vector<std::wstring> kept;
  for (auto it = m_visited.rbegin(); it != m_visited.rend(); ++it) {
    const std::wstring main = MainName(*it);
    bool seen = false;
    for (const std::wstring& k : kept) seen = seen || MainName(k) == main;
    if (!seen) kept.insert(kept.begin(), *it);
  }
  m_visitedDoc.SetDoc(kDeclaration);
  m_visitedDoc.AddElem(L"sysstyle_list");
  m_visitedDoc.IntoElem();
  for (const std::wstring& style : kept) {
    m_visitedDoc.AddElem(L"sysstyle");
    m_visitedDoc.SetAttrib(L"name", style.c_str());
  }
  m_visitedDoc.OutOfElem();
  m_visitedDoc.Save(VisitedStylesPath().c_str());  // replaced atomically; a failure is not reported
  return 1;
}
