// The common dialog factory. Its registries name window objects it does not own; a window that deletes
// itself tells the factory first (ForgetDialog). UI thread only; nothing here is locked.
#pragma once

#include <map>
#include <vector>

#include "DuidlgFactory.h"

class DDuidlgFactory : public IDuidlgFactory {
 public:
  DDuidlgFactory() = default;
  DDuidlgFactory(const DDuidlgFactory&) = delete;
  DDuidlgFactory& operator=(const DDuidlgFactory&) = delete;

  int CloseModalDialog(UINT id, int reserved) override;
  int CloseModelessDialog(UINT id, int reserved) override;
  int CloseSingleDialog(UINT id, int reserved) override;
  DuiLib::CWindowWnd* GetModalDialog(UINT id, HWND parent, bool notifySkin) override;
  DuiLib::CWindowWnd* CreateModelessDialog(UINT id, int reserved, bool notifySkin) override;
  DuiLib::CWindowWnd* GetSingleDialog(UINT id, int reserved) override;
  int DestroyModelessDialog(UINT id, int reserved) override;
  DuiLib::CWindowWnd* FindSingleDialog(UINT id, int reserved) override;
  int IsModalDialogAlive(UINT id) override;
  void NotifyClientSkinChange() override;
  void HideAllDialogs() override;
  void EnableAllDialogs(bool enable) override;
  void ForgetDialog(DuiLib::CWindowWnd* window) override;

 private:
  using Registry = std::map<UINT, DuiLib::CWindowWnd*>;
  static int Close(Registry& registry, UINT id);

  Registry m_mapModalDlg;
  Registry m_mapModelessDlg;  // read by the operations, filled by none
  Registry m_mapSingleDlg;
  std::vector<DuiLib::CWindowWnd*> m_vecSkinNotifyDlg;
};
