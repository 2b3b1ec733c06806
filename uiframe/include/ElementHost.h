// What an element asks of the window that hosts it (the view manager or an element container window):
// message routes, focus, capture, hover, the shared element timer and the state of the paint in progress.
// UI thread only.
#pragma once

#include "ExDataStore.h"
#include "ModuleProtocol.h"
#include "gfx/gdi.h"
#include "win/types.h"

class CDC;
class CElementContainer;

class FRAME_EXPORT CElementHost {
 public:
  virtual ~CElementHost() = default;

  virtual bool IsViewManager() const = 0;
  virtual HWND GetHostWnd() const = 0;
  virtual CExDataStore& GetExDataStore() = 0;

  virtual int AddContainer(CElementContainer* element) = 0;
  virtual int RemoveContainer(DWORD id) = 0;
  virtual int AddWndContainer(void* containerWnd, CElementContainer* element) = 0;
  virtual int RegisterMessageAdapter(UINT message, CElementContainer* element) = 0;
  virtual int UnregisterMessageAdapter(UINT message, CElementContainer* element) = 0;
  virtual int RefreshMessageRouterLayer() = 0;
  virtual int RegisterTimer(DWORD interval, CElementContainer* element) = 0;
  virtual int UnregisterTimer(CElementContainer* element) = 0;
  virtual int SetFocusObject(CElementContainer* element) = 0;
  virtual CElementContainer* GetFocusObject() const = 0;
  virtual int SetCaptureObject(CElementContainer* element) = 0;
  virtual int ReleaseCaptureObject() = 0;
  virtual CElementContainer* GetCaptureObject() const = 0;
  virtual int SetHoverObject(CElementContainer* element) = 0;
  virtual int RecalcLayout() = 0;
  virtual int SetUpdateWindowState(BOOL update) = 0;
  virtual int PostBroadcastCommand(UINT command, LPARAM argument) = 0;
  virtual POINT GetMousePoint() const = 0;
  // State of the WM_PAINT in progress; null outside it.
  virtual HRGN GetUpdateRgnTemp() = 0;
  virtual HRGN GetUpdateEraseRgnTemp() = 0;
  virtual CDC* GetPaintDC() = 0;
  virtual CDC* GetEraseDC() = 0;

  // Element ids: 0x30000100 upward in steps of 256, one counter for the whole process, never reused.
  static DWORD MakeContainerID();

 protected:
  // The element's dispatch entry points, for the hosts.
  static int DeliverFilter(CElementContainer* e, UINT m, WPARAM w, LPARAM l, POINT pt);
  static int DeliverWindowProc(CElementContainer* e, UINT m, WPARAM w, LPARAM l, POINT pt);
  static int DeliverSetFocus(CElementContainer* e, BOOL gained);
  static int DeliverMouseLeave(CElementContainer* e);
  static void ClearSkip(CElementContainer* e);
  static bool IsSkipped(const CElementContainer* e);
};
