// The trade dialog factory: caches one modal and one modeless dialog per id and owns them. UI thread only;
// nothing here is locked.
#pragma once

#include <map>
#include <vector>

#include "DialogFactory.h"

class CDialogFactory : public IDialogFactory {
 public:
  // Joins the library's built dialog classes to the creation switch (a class registered earlier keeps its maker).
  CDialogFactory();
  CDialogFactory(const CDialogFactory&) = delete;
  CDialogFactory& operator=(const CDialogFactory&) = delete;
  ~CDialogFactory() override;

  BOOL IsModalDialogAlive(UINT id, int reserved) override;
  int DestroyModalDialog(UINT id, int reserved) override;
  int ReleaseModalDialog(UINT id) override;
  CDialog* GetModalDialog(UINT id, HWND parent, int reserved) override;
  CDialog* CreateModelessDialog(UINT id, HWND parent, bool notifySkinChange) override;
  int DestroyModelessDialog(UINT id, int reserved) override;
  CDialog* FindModalDialog(UINT id, int reserved) override;
  CDialog* FindModelessDialog(UINT id, int reserved) override;
  int Reserved1() override { return 0; }
  int Reserved2(int) override { return 0; }
  void NotifyClientSkinChange() override;
  DuiLib::CWindowWnd* CreateEmbeddedPage(UINT pageId, int reserved) override;
  void HideAllDialogs() override;
  DuiLib::CControlUI* CreateControlById(UINT controlId) override;
  CMultiMainFrm* CreateMultiMainFrame(UINT id, std::string parameter, int reserved) override;
  CDialog* ShowCommonMessageBox(UINT id, IUnknown* parameter, HWND parent) override;
  void ForgetCommonMessageBox(CWnd* box) override;
  void EnableAllDialogs(BOOL enable) override;
  CDialog* CreateDialogUncached(UINT id, HWND parent) override;
  void ForgetDialog(CDialog* dialog) override;

 private:
  // Destroys the window, then deletes the dialog unless it deleted itself meanwhile.
  void CloseAndDelete(CDialog* dialog);

  std::map<UINT, CDialog*> m_mapModalDialog;
  std::map<UINT, CDialog*> m_mapModelessDialog;
  std::vector<CDialog*> m_vecReleasedDialog;
  std::vector<CDialog*> m_vecSkinNotifyDialog;
  CDialog* m_pClosing = nullptr;
  bool m_bClosingForgotten = false;
};
