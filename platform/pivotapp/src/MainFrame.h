// The host's main window: an MDI frame whose messages go first to the command center, with the
// workspace frame, document and main view of the element framework inside it.
//
// Thread: the UI thread only.
#pragma once

#include <string>

#include "ViewManager.h"
#include "WorkspaceFrame.h"
#include "mfc/doctemplate.h"
#include "mfc/frame.h"
#include "mfc/winapp.h"

namespace pivotapp {

class CMainFrame : public CMDIFrameWnd {
 public:
  CMainFrame() = default;

 protected:
  // The command center sees every message first; when it says it handled one, the frame skips it.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Makes the main frame (hidden: the command center shows it when the frame is ready), registers the
// workspace document template with the application, opens the workspace frame with the main view and
// shows the named workspace's default page. Fills the environment's main-frame and wizard-owner slots and
// the host's command-center slot. Null when the frame cannot be made.
CMainFrame* CreateMainFrame(CWinApp& app, const std::wstring& workspace, bool ctp);

}  // namespace pivotapp

// The terminal's main view: the element framework's view manager, in the CTP client without the
// hot-key step (the CTP client has its own key handling).
class CMainView : public CViewManager {
  DECLARE_DYNCREATE(CMainView)

 public:
  bool IsUseInCTP() const override { return s_bCTP; }
  // Without elements routed for painting, the whole view takes the background colour.
  void OnDraw(CDC* dc) override;
  static bool s_bCTP;

 protected:
  CMainView() = default;
};
