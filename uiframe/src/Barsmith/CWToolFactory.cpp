#include "CWToolFactory.h"

#include "ToolWindowTable.h"
#include "mfc/modulestate.h"
#include "mfc/wnd.h"

CWToolFactory::~CWToolFactory() { DestroyAllToolWindows(); }

CWnd* CWToolFactory::GetToolWindow(UINT type) {
  const auto it = m_mapWindow.find(type);
  if (it != m_mapWindow.end() && it->second) return it->second;
  // A type that makes nothing keeps a null entry; the next call tries again.
  return m_mapWindow[type] = CreateToolWindow(type);
}

int CWToolFactory::DestroyAllToolWindows() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  for (auto& [type, window] : m_mapWindow) {
    if (!window) continue;
    window->DestroyWindow();
    delete window;
  }
  m_mapWindow.clear();
  return 1;
}
