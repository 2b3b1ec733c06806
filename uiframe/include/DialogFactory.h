// The trade dialog factory: every dialog of the trading terminal is asked for by its dialog id. Kept in the
// environment's slot m_pDialogFactory; users dynamic_cast the slot and hold a reference for one call sequence.
#pragma once

#include <string>

#include "Unknown.h"
#include "mfc/cstring.h"

class CDialog;
class CWnd;
class CMultiMainFrm;
namespace DuiLib {
class CWindowWnd;
class CControlUI;
}  // namespace DuiLib

namespace CommonParam {
// What a common message box shows; two records equal in every field are the same box.
struct CommonDialogBoxParam {
  HWND hParent = nullptr;
  CString strContent;
  CString strTitle;
  UINT nBtnType = 0;
  int nStyle = 0;
  CString strBtnText;
  int nBtnWidth = 0;
};
}  // namespace CommonParam

// Posted to a released modal dialog whose window still lives, and to dialogs listed for skin changes.
constexpr UINT WM_DIALOG_RELEASE = 1321;
constexpr UINT WM_CLIENT_SKIN_CHANGED = 1231;

// UI thread only. Arguments named reserved are ignored.
class IDialogFactory : public CUnknown {
 public:
  virtual BOOL IsModalDialogAlive(UINT id, int reserved) = 0;
  virtual int DestroyModalDialog(UINT id, int reserved) = 0;
  virtual int ReleaseModalDialog(UINT id) = 0;
  virtual CDialog* GetModalDialog(UINT id, HWND parent, int reserved) = 0;
  virtual CDialog* CreateModelessDialog(UINT id, HWND parent, bool notifySkinChange) = 0;
  virtual int DestroyModelessDialog(UINT id, int reserved) = 0;
  virtual CDialog* FindModalDialog(UINT id, int reserved) = 0;
  virtual CDialog* FindModelessDialog(UINT id, int reserved) = 0;
  virtual int Reserved1() = 0;
  virtual int Reserved2(int) = 0;
  virtual void NotifyClientSkinChange() = 0;
  virtual DuiLib::CWindowWnd* CreateEmbeddedPage(UINT pageId, int reserved) = 0;
  virtual void HideAllDialogs() = 0;
  virtual DuiLib::CControlUI* CreateControlById(UINT controlId) = 0;
  virtual CMultiMainFrm* CreateMultiMainFrame(UINT id, std::string parameter, int reserved) = 0;
  // Releases the reference the caller handed in with parameter, in every case.
  virtual CDialog* ShowCommonMessageBox(UINT id, IUnknown* parameter, HWND parent) = 0;
  virtual void ForgetCommonMessageBox(CWnd* box) = 0;
  virtual void EnableAllDialogs(BOOL enable) = 0;
  virtual CDialog* CreateDialogUncached(UINT id, HWND parent) = 0;
  // For a dialog that deletes itself when its window goes: drops it from every cache without deleting it,
  // so no cache keeps a pointer to a freed object.
  virtual void ForgetDialog(CDialog* dialog) = 0;
};
