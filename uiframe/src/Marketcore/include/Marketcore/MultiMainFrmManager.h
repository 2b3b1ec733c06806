// The extra main frames of the multi-screen custom pages: each frame registers while it exists, so that
// other libraries can find a screen's window, enable or disable all frames around modal dialogs, pass
// the trade-time text to their bottom bars and close them all when the passport user changes. The
// handles of the registered frames are also kept in the named context CONTEXT_DIY_MULTI_DLG_HWND, from
// which the view manager sends the broadcast commands to the frames as well.
// UI thread only; no locks.
#pragma once

#include <map>
#include <set>
#include <string>

#include "mfc/cstring.h"
#include "win/types.h"

// Value of CONTEXT_DIY_MULTI_DLG_HWND; the same type as the view manager's, which reads it.
using MultiDIYDialogHwndSet = std::set<HWND>;

// Implemented by each extra main frame. Not deleted through this interface.
class MultiMainFrmManagerCallback {
 public:
  virtual void TradeTimeRefresh(const CString& text) = 0;
  virtual std::string GetScreenName() = 0;  // "1" … "4"
  virtual HWND GetWindowHandle() = 0;
  virtual void EnableWindow(bool enable) = 0;
  // While set, closing the frame also closes its screen and forgets the screen's records.
  virtual void SetWindowInfoClear(bool clear) = 0;

 protected:
  ~MultiMainFrmManagerCallback() = default;
};

class MultiMainFrmManager {
 public:
  static MultiMainFrmManager& GetInstance();

  void RegisterMultiMainFrm(MultiMainFrmManagerCallback* frame);
  void UnRegisterMultiMainFrm(MultiMainFrmManagerCallback* frame);
  // "MainScreen" gives the terminal's main frame window; another name the window of the first registered
  // frame showing that screen; null when none does.
  HWND GetMultiMainFrmHandel(const std::string& screen);
  void EnableWindow(bool enable);
  void SetWindowInfoClear(bool clear);
  void TradeTimeRefresh(const CString& text);
  // Posts WM_CLOSE to every registered frame with its clear flag off, so their screens stay for the next
  // load, and forgets them all.
  void CloseMainFrmDlg();

  bool IsRegistered(MultiMainFrmManagerCallback* frame) const { return m_frames.count(frame) != 0; }

 private:
  MultiMainFrmManager() = default;
  template <class F>
  void ForEachFrame(F&& call);

  // Each frame with the handle it had when it registered: the one taken out of the context again, even
  // when the frame's window is already gone by the time it unregisters.
  std::map<MultiMainFrmManagerCallback*, HWND> m_frames;
};
