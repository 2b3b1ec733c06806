// Keeps one tool window per type and owns it. UI thread only.
#pragma once

#include <map>

#include "WindowToolFactory.h"

class CWToolFactory : public IWindowToolFactory {
 public:
  CWToolFactory() = default;
  CWToolFactory(const CWToolFactory&) = delete;
  CWToolFactory& operator=(const CWToolFactory&) = delete;
  ~CWToolFactory() override;

  CWnd* GetToolWindow(UINT type) override;
  int DestroyAllToolWindows() override;

 private:
  std::map<UINT, CWnd*> m_mapWindow;
};
