// The common dialog factory: the small DuiLib windows (confirmations, tips, pop-up menus) asked for by
// dialog id. Kept in the environment's slot m_pDuidlgFactory.
#pragma once

#include "Unknown.h"

namespace DuiLib {
class CWindowWnd;
}  // namespace DuiLib


// UI thread only; the second arguments of the close, destroy and find operations are ignored.
class IDuidlgFactory : public CUnknown {
 public:
  virtual int CloseModalDialog(UINT id, int reserved) = 0;
  virtual int CloseModelessDialog(UINT id, int reserved) = 0;
  virtual int CloseSingleDialog(UINT id, int reserved) = 0;
  virtual DuiLib::CWindowWnd* GetModalDialog(UINT id, HWND parent, bool notifySkin) = 0;
  virtual DuiLib::CWindowWnd* CreateModelessDialog(UINT id, int reserved, bool notifySkin) = 0;
  virtual DuiLib::CWindowWnd* GetSingleDialog(UINT id, int reserved) = 0;
  virtual int DestroyModelessDialog(UINT id, int reserved) = 0;
  virtual DuiLib::CWindowWnd* FindSingleDialog(UINT id, int reserved) = 0;
  virtual int IsModalDialogAlive(UINT id) = 0;
  virtual void NotifyClientSkinChange() = 0;
  virtual void HideAllDialogs() = 0;
  virtual void EnableAllDialogs(bool enable) = 0;
  // Called by a window that deletes itself when its native window goes: drops every entry naming it, so
  // no registry keeps a pointer to a freed object.
  virtual void ForgetDialog(DuiLib::CWindowWnd* window) = 0;
};
