// Base classes of the windows and dialogs the libraries build with plain MFC: a parameter hook, and key
// strokes passed on to the main view so hot keys, the keyboard wizard and the page's elements keep
// working while such a window has the focus; helpers that reach elements by id through the main view.
// UI thread only.
#pragma once

#include <memory>

#include "BaseAny.h"
#include "ModuleProtocol.h"
#include "Unknown.h"
#include "mfc/dialog.h"
#include "mfc/frame.h"
#include "mfc/wnd.h"

class FRAME_EXPORT CBaseWnd : public CWnd {
  DECLARE_DYNAMIC(CBaseWnd)

 public:
  virtual int SetParam(IUnknown*) { return 1; }

 protected:
  DECLARE_MESSAGE_MAP()
};

class FRAME_EXPORT CTVXWnd : public CWnd {
  DECLARE_DYNAMIC(CTVXWnd)

 public:
  virtual int SetParam(IUnknown*) { return 1; }
  // Always 1; element id 0 posts nothing.
  int PostContainerMessage(DWORD id, UINT message, WPARAM wParam, LPARAM lParam);
  int PostBroadcastCommand(UINT command, LPARAM argument);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};

class FRAME_EXPORT CTVXDialog : public CDialog {
  DECLARE_DYNAMIC(CTVXDialog)

 public:
  CTVXDialog() = default;
  CTVXDialog(UINT templateId, CWnd* parent);
  ~CTVXDialog() override;

  virtual int SetParam(IUnknown*) { return 1; }
  virtual CString GetUserData() { return m_strUserData; }
  // An independent copy of what the dialog left for its creator; empty when nothing.
  virtual base::Any GetReturnUserData();

  BOOL Create(UINT templateId, CWnd* parent) override;
  INT_PTR DoModal() override;
  void DoDataExchange(CDataExchange*) override {}

  // To the dialog's own window. The send answers 1 for a result of 0 or more.
  BOOL PostMessageW(UINT message, WPARAM wParam, LPARAM lParam);
  int SendMessageW(UINT message, WPARAM wParam, LPARAM lParam);
  // To an element of the main view, by id.
  int PostMessageW(DWORD id, UINT message, WPARAM wParam, LPARAM lParam);
  int SendMessageW(DWORD id, UINT message, WPARAM wParam, LPARAM lParam);
  int PostBroadcastCommand(UINT command, LPARAM argument);
  int SendBroadcaseCommand(UINT command, LPARAM argument);

  void SetUserData(const CString& data) { m_strUserData = data; }

 protected:
  void SetReturnUserData(const base::Any& value) { m_pReturnData = std::make_unique<base::Any>(value); }
  DECLARE_MESSAGE_MAP()

  CString m_strUserData;
  std::unique_ptr<base::Any> m_pReturnData;
};

class FRAME_EXPORT CTVXFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CTVXFrameWnd)

 public:
  virtual int SetParam(IUnknown*) { return 1; }

 protected:
  CTVXFrameWnd() = default;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};
