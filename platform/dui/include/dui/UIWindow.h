// Kit windows: a C++ object behind a window handle, whose virtual
// HandleMessage sees the window's messages; modal runs; and the notification
// pump with its message-map macros.
#pragma once

#include <map>

#include "dui/UIBase.h"

#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#endif

#ifndef UI_WNDSTYLE_FRAME
#define UI_WNDSTYLE_CONTAINER (0)
#define UI_WNDSTYLE_FRAME (WS_VISIBLE | WS_OVERLAPPEDWINDOW)
#define UI_WNDSTYLE_CHILD (WS_VISIBLE | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)
#define UI_WNDSTYLE_DIALOG (WS_VISIBLE | WS_POPUPWINDOW | WS_CAPTION | WS_DLGFRAME | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)
#define UI_WNDSTYLE_EX_FRAME (WS_EX_WINDOWEDGE)
#define UI_WNDSTYLE_EX_DIALOG (WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME)
#define UI_CLASSSTYLE_CONTAINER (0)
#define UI_CLASSSTYLE_FRAME (CS_VREDRAW | CS_HREDRAW)
#define UI_CLASSSTYLE_CHILD (CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS)
#define UI_CLASSSTYLE_DIALOG (CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS)
#endif

namespace DuiLib {

class CWindowWnd {
 public:
  CWindowWnd();
  virtual ~CWindowWnd();

  HWND GetHWND() const;
  operator HWND() const;  // NOLINT: implicit as callers pass the object for its handle

  bool RegisterWindowClass();
  bool RegisterSuperclass();

  HWND Create(HWND parent, LPCTSTR name, DWORD style, DWORD exStyle, const RECT rc, HMENU menu = nullptr);
  HWND Create(HWND parent, LPCTSTR name, DWORD style, DWORD exStyle, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT,
              int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU menu = nullptr);
  HWND CreateDuiWindow(HWND parent, LPCTSTR windowName, DWORD style = 0, DWORD exStyle = 0);
  // Takes over an existing window's procedure; Unsubclass gives it back.
  HWND Subclass(HWND hWnd);
  void Unsubclass();

  // The parameter record of the window; nonzero when accepted.
  virtual BOOL SetParam(IUnknown* param);
  virtual void ShowWindow(bool show = true, bool takeFocus = true);
  // Shows the window and runs a nested loop with the owner disabled until
  // the window closes; returns the code given to Close (0 when closed any
  // other way). The owner is enabled again whatever ended the loop.
  virtual UINT ShowModal();
  // Closes the window (WM_CLOSE with the code in wParam).
  void Close(UINT ret = IDOK);
  // Centres on the owner, or on the work area when there is none or it is hidden.
  void CenterWindow();
  void CenterScreenWindow();
  void SetIcon(UINT res);

  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  void ResizeClient(int cx = -1, int cy = -1);

 protected:
  virtual LPCTSTR GetWindowClassName() const = 0;
  virtual LPCTSTR GetSuperClassName() const;
  virtual UINT GetClassStyle() const;

  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // After WM_NCDESTROY, once; the handle is already gone. Windows that own
  // themselves delete `this` here.
  virtual void OnFinalMessage(HWND hWnd);

  static LRESULT __WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT __ControlProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

  HWND m_hWnd = nullptr;
  WNDPROC m_OldWndProc = nullptr;
  bool m_bSubclassed = false;

 private:
  friend struct WindowAccess;
  int m_nModalDepth = 0;
  bool m_bModalDone = false;
  UINT m_nModalResult = 0;
};

// Notification routing by message maps and virtual windows.
class CNotifyPump;
// An entry's handler: calls the member function on the pump's own class.
using DUI_PMSG = void (*)(CNotifyPump*, TNotifyUI&);

template <auto F>
struct DuiHandlerThunk;
template <class C, void (C::*F)(TNotifyUI&)>
struct DuiHandlerThunk<F> {
  static void Call(CNotifyPump* pump, TNotifyUI& msg) { (static_cast<C*>(pump)->*F)(msg); }
};

struct DUI_MSGMAP_ENTRY {
  LPCTSTR sMsgType;   // notification type, or L"" for any
  LPCTSTR sCtrlName;  // control name (without case), or L"" for any
  DUI_PMSG pfn;
};

struct DUI_MSGMAP {
  const DUI_MSGMAP* (*pfnGetBaseMap)();
  const DUI_MSGMAP_ENTRY* lpEntries;
};

class CNotifyPump {
 public:
  virtual ~CNotifyPump() = default;
  // Virtual windows: notifications whose sVirtualWnd names one go to it.
  bool AddVirtualWnd(CDuiString name, CNotifyPump* object);
  bool RemoveVirtualWnd(CDuiString name);
  // Runs the first matching entry of the map chain; true when one ran.
  bool NotifyPump(TNotifyUI& msg);
  bool LoopDispatch(TNotifyUI& msg);

 protected:
  static const DUI_MSGMAP* GetThisMessageMap();
  virtual const DUI_MSGMAP* GetMessageMap() const;
  static const DUI_MSGMAP messageMap;
  static const DUI_MSGMAP_ENTRY _messageEntries[];

 private:
  std::map<CDuiString, CNotifyPump*> m_VirtualWndMap;
};

#define DUI_DECLARE_MESSAGE_MAP()                                  \
 private:                                                          \
  static const DuiLib::DUI_MSGMAP_ENTRY _messageEntries[];         \
                                                                   \
 protected:                                                        \
  static const DuiLib::DUI_MSGMAP messageMap;                      \
  static const DuiLib::DUI_MSGMAP* GetThisMessageMap();            \
  const DuiLib::DUI_MSGMAP* GetMessageMap() const override;        \
                                                                   \
 private:

#define DUI_BEGIN_MESSAGE_MAP(theClass, baseClass)                                                  \
  const DuiLib::DUI_MSGMAP* theClass::GetThisMessageMap() { return &theClass::messageMap; }         \
  const DuiLib::DUI_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }         \
  const DuiLib::DUI_MSGMAP theClass::messageMap = {&baseClass::GetThisMessageMap, &theClass::_messageEntries[0]}; \
  const DuiLib::DUI_MSGMAP_ENTRY theClass::_messageEntries[] = {

#define DUI_END_MESSAGE_MAP() \
  {L"", L"", nullptr}         \
  }                           \
  ;

// Handlers are named with their class: DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, MyWnd::OnClick).
#define DUI_ON_MSGTYPE(msgtype, memberFxn) {msgtype, L"", &DuiLib::DuiHandlerThunk<&memberFxn>::Call},
#define DUI_ON_MSGTYPE_CTRNAME(msgtype, ctrname, memberFxn) \
  {msgtype, ctrname, &DuiLib::DuiHandlerThunk<&memberFxn>::Call},
#define DUI_ON_CLICK_CTRNAME(ctrname, memberFxn) \
  {DUI_MSGTYPE_CLICK, ctrname, &DuiLib::DuiHandlerThunk<&memberFxn>::Call},
#define DUI_ON_SELECTCHANGED_CTRNAME(ctrname, memberFxn) \
  {DUI_MSGTYPE_SELECTCHANGED, ctrname, &DuiLib::DuiHandlerThunk<&memberFxn>::Call},
#define DUI_ON_KILLFOCUS_CTRNAME(ctrname, memberFxn) \
  {DUI_MSGTYPE_KILLFOCUS, ctrname, &DuiLib::DuiHandlerThunk<&memberFxn>::Call},

}  // namespace DuiLib
