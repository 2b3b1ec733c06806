// The base of skinned windows: builds the skin file named by GetSkinFile
// into its paint manager on WM_CREATE, registers itself as notifier and
// message filter, hit-tests caption and size box, and routes messages to
// the On* handlers below.
#pragma once

#include "dui/UIDlgBuilder.h"
#include "dui/UIManager.h"
#include "dui/UIWindow.h"

namespace DuiLib {

class IQueryControlText {
 public:
  virtual ~IQueryControlText() = default;
  virtual LPCTSTR QueryControlText(LPCTSTR text, LPCTSTR type) = 0;
};

enum UILIB_RESOURCETYPE {
  UILIB_FILE = 1,
  UILIB_ZIP,
  UILIB_RESOURCE,
  UILIB_ZIPRESOURCE,
};

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback,
                       public IQueryControlText {
 public:
  WindowImplBase() = default;
  ~WindowImplBase() override = default;

  // Runs before the skin is built (DPI set-up).
  virtual void PreInitWindow() {}
  virtual void InitResource() {}
  // Runs once the skin is built and attached.
  virtual void InitWindow() {}
  virtual void OnFinalMessage(HWND hWnd) override;
  // Runs the message map (CNotifyPump); windows override it and pass on what they leave.
  void Notify(TNotifyUI& msg) override;

  DUI_DECLARE_MESSAGE_MAP()

 public:
  virtual void OnClick(TNotifyUI& msg);
  virtual bool IsInStaticControl(CControlUI* control);

 protected:
  virtual CDuiString GetSkinFolder() { return CDuiString(); }
  virtual CDuiString GetSkinFile() = 0;
  LPCTSTR GetWindowClassName() const override = 0;
  virtual LPCTSTR GetManagerName() { return nullptr; }
  virtual LRESULT ResponseDefaultKeyEvent(WPARAM wParam);
  virtual UILIB_RESOURCETYPE GetResourceType() const { return UILIB_FILE; }
  virtual LPCTSTR GetResourceID() const { return L""; }
  virtual int GetSkinType() { return 0; }
  virtual LONG GetStyle();

  CPaintManagerUI m_pm;

 public:
  UINT GetClassStyle() const override;
  // Unknown class names of the skin (the window's own controls).
  CControlUI* CreateControl(LPCTSTR className) override;
  LPCTSTR QueryControlText(LPCTSTR text, LPCTSTR type) override;

  // The manager's filter stage: Esc/Return go to ResponseDefaultKeyEvent.
  LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
  virtual LRESULT OnClose(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnNcActivate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnNcCalcSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnNcPaint(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  // Caption rectangle -> HTCAPTION (unless over a control that is not static),
  // size box edges -> HTLEFT.. when the window is not maximized.
  virtual LRESULT OnNcHitTest(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnGetMinMaxInfo(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnMouseWheel(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnMouseHover(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnShowWindow(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  // Applies the round-corner region when the skin asks for one.
  virtual LRESULT OnSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnMove(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnChar(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  // Builds the skin: PreInitWindow already ran; manager Init, skin file from
  // the resource path (a missing or broken skin logs and leaves the window
  // empty), AttachDialog, AddNotifier(this), AddMessageFilter(this), InitWindow.
  virtual LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnKeyDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnKillFocus(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnSetFocus(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnLButtonDbClick(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnLButtonUp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnMouseMove(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnMouseLeave(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  // Messages none of the handlers above took (WM_USER and up, for example).
  virtual LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  CPaintManagerUI* GetPaintManager() { return &m_pm; }
};

}  // namespace DuiLib
