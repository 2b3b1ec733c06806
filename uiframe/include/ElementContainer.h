// The page element: a counted object occupying a rectangle of its host window, in a tree of elements,
// taking the host's messages through its virtual handlers. Not a window. UI thread only, except that
// PostMessageW/SendMessageW to an id may be called from any thread (they only touch the ex-data store).
#pragma once

#include <bitset>
#include <memory>
#include <vector>

#include "ElementHost.h"
#include "ExDataStore.h"
#include "PropertyObject.h"
#include "win/comptr.h"

class CWnd;
class CDC;
class CRgn;
class CPaintDC;

struct _CONTAINER_INFO {
  HWND hHostWnd = nullptr;
  int nWidth = 0;
  int nHeight = 0;
  int nLeft = 0;
  int nTop = 0;
  int nReserved = 0;
  const wchar_t* pszName = nullptr;
  BOOL bShow = FALSE;
  class CElementContainer* pParent = nullptr;
  BOOL bWndContainer = FALSE;
  CWnd* pContainerWnd = nullptr;
};

class FRAME_EXPORT CElementContainer : public CPropertyObject {
  friend class CElementHost;

 public:
  struct Timer {
    DWORD id;
    DWORD last;
    DWORD interval;
  };

  CElementContainer();
  CElementContainer(const CElementContainer& other);
  CElementContainer& operator=(const CElementContainer& other);
  ~CElementContainer() override;

  virtual int InitObject(const wchar_t* param, _CONTAINER_INFO* info);
  virtual int ReleaseObject();
  virtual void OnClientSkinChange() {}
  virtual int SetDebugView(BOOL on);
  virtual int OnFilter(UINT, WPARAM, LPARAM, POINT) { return 1; }
  virtual int OnWindowProc(UINT, WPARAM, LPARAM, POINT) { return 1; }
  virtual int OnPaint(CPaintDC*) { return 1; }
  virtual int OnEraseBackground(CDC*) { return 0; }
  virtual int OnShow(BOOL) { return 1; }
  virtual int OnLButtonDown(POINT) { return SkipMsg(); }
  virtual int OnLButtonUp(POINT) { return SkipMsg(); }
  virtual int OnRButtonDown(POINT) { return SkipMsg(); }
  virtual int OnRButtonUp(POINT) { return SkipMsg(); }
  virtual int OnDBClick(BOOL, POINT) { return SkipMsg(); }
  virtual int OnMouseWheel(UINT, int, POINT) { return 1; }
  virtual int OnSize(UINT, int, int) { return 1; }
  virtual int OnTimer(DWORD) { return 1; }
  virtual int OnKeyDown(UINT, UINT, UINT) { return 1; }
  virtual int OnKeyUp(UINT, UINT, UINT) { return 1; }
  virtual int OnMouseMove(int, int, DWORD) { return SkipMsg(); }
  virtual int OnUserMessage(UINT, WPARAM, LPARAM) { return 1; }
  virtual int OnMenuCommand(DWORD) { return 1; }
  virtual int OnAcceleratorCommand(DWORD) { return 1; }
  virtual int OnControlCommand(DWORD, DWORD, HWND) { return 1; }
  virtual int OnBroadcastCommand(UINT, LPARAM) { return 1; }
  virtual int OnSetCursor(WPARAM, LPARAM) { return 1; }
  virtual int OnMouseLeave() { return 1; }
  virtual int OnSetFocus(BOOL) { return 1; }
  virtual int OnControlMessage(DWORD, UINT, WPARAM, LPARAM) { return 1; }
  virtual int OnChar(UINT, int, int) { return 1; }
  virtual int OnChildsProc(UINT, WPARAM, LPARAM) { return 1; }

  // Identity and tree.
  DWORD GetID() const { return m_dwID; }
  DWORD GetParentID() const { return m_pParent ? m_pParent->m_dwID : 0; }
  const wchar_t* GetContainerName() const { return m_pszName; }
  const std::vector<CComPtr<CElementContainer>>& GetChilds() const { return m_children; }
  HWND GetVMWindow() const;
  int ExecLCMD(UINT, WPARAM, LPARAM) { return 1; }

  // Geometry (host client coordinates unless stated).
  RECT* GetContainerRect(RECT* rc) const;
  RECT* GetDrawRect(RECT* rc) const;
  SIZE GetClientSize() const { return m_size; }
  POINT GetPosition() const { return m_pos; }
  POINT GetViewOffset() const;
  POINT GetContainerOffset() const;
  POINT GetMousePoint() const;
  int MoveContainer(int x, int y, int width, int height);
  int MoveContainer(const RECT* rc);
  int SetContainerRgn(CRgn* rgn);
  CRgn* GetContainerRgn() const { return m_pRgn.get(); }

  // Visibility and state.
  int Show(BOOL shown, BOOL synchronous);
  BOOL IsShow() const { return m_bShow; }
  int IsActive() const;
  void SetBackgroundColor(COLORREF c) { m_crBackground = c; }
  COLORREF GetBackgroundColor() const { return m_crBackground; }
  void SetAcceptFocus(BOOL accept) { m_bAcceptFocus = accept; }
  BOOL IsAcceptFocus() const { return m_bAcceptFocus; }
  int SetLayer(UINT layer);
  UINT GetLayer() const { return m_nLayer; }
  int SkipMsg() {
    m_bSkip = TRUE;
    return 1;
  }

  // Focus, capture, painting.
  int SetFocus();
  int IsFocus() const;
  int SetCapture();
  int ReleaseCapture();
  int InvalidContainerRect(BOOL erase, const RECT* rc);
  int UpdateContainer();
  CDC* GetDC();
  int ReleaseDC();

  // Messages and timers.
  int PostMessageW(DWORD targetId, UINT message, WPARAM wParam, LPARAM lParam);
  static int PostMessageW(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT SendMessageW(DWORD targetId, UINT message, WPARAM wParam, LPARAM lParam);
  int PostControlMessage(UINT message, WPARAM wParam, LPARAM lParam);
  int SendControlMessage(UINT message, WPARAM wParam, LPARAM lParam);
  int RegisterMessage(UINT message);
  int UnregisterMessage(UINT message);
  bool IsMessageRegistered(UINT message) const { return message < 1024 && m_messages.test(message); }
  int StartTimer(DWORD id, DWORD interval);
  int StopTimer(DWORD id);
  const std::vector<Timer>& GetTimers() const { return m_timers; }
  int IsEmptyContainer(int ignored = 0);
  int FindEmptyParent();
  int IsReleased() const { return m_bReleased; }

 protected:
  CElementContainer* GetParent() const { return m_pParent; }
  CElementContainer* GetTopContainer() const;
  BOOL IsWndContainer() const { return m_bWndContainer; }
  CElementHost* GetHost() const;
  CElementHost* GetViewManager() const;

 private:
  int AddChild(CElementContainer* child);
  int RemoveChild(CElementContainer* child);
  int CheckIsWndContainer() const;
  CWnd* GetWndContainer() const;
  int OffsetAllChilds(int dx, int dy);
  int GetDrawRgn(CRgn* rgn);
  void SetPosition(int x, int y) { m_pos = {x, y}; }
  int SetClientRect(SIZE size);
  int SetContainerName(const wchar_t* name);
  void SetID(DWORD id) { m_dwID = id; }
  void SetParent(CElementContainer* parent) { m_pParent = parent; }
  void SetVMWindow(HWND hWnd) { m_hVMWnd = hWnd; }
  int PostBroadcastCommand(UINT command, LPARAM argument);
  void CopyFrom(const CElementContainer& other);
  static void CombineOutline(HRGN target, const CElementContainer& e, int mode);
  void ComputeEmpty() { m_bEmpty = (m_size.cx == 0 || m_size.cy == 0) ? 1 : 0; }
  int DispatchPackage(const _EXDATA_PACKAGE& p, POINT pt);

  // Dispatch entry points, reached by the hosts through CElementHost.
  int DoFilter(UINT message, WPARAM wParam, LPARAM lParam, POINT pt);
  int DoWindowProc(UINT message, WPARAM wParam, LPARAM lParam, POINT pt);
  int DoUserMessage(UINT message, WPARAM wParam, LPARAM lParam, POINT pt);
  int DoSetFocus(BOOL gained) { return OnSetFocus(gained); }
  int DoPaint();
  int DoEraseBackground(HDC);
  int DoShow(BOOL shown);
  int DoSize(UINT type, LPARAM) { return OnSize(type, m_size.cx, m_size.cy); }
  int DoTimer(DWORD now);
  int DoRealTimer(DWORD id) { return OnTimer(id); }
  int DoCommand(WPARAM wParam, LPARAM lParam);
  int DoControlMessage(WPARAM sender, LPARAM ticket);
  int DoKeyDownUp(BOOL down, WPARAM wParam, LPARAM lParam);
  int DoChar(WPARAM wParam, LPARAM lParam);
  int DoLBDownUp(BOOL down, WPARAM wParam, LPARAM lParam);
  int DoRBDownUp(BOOL down, WPARAM wParam, LPARAM lParam);
  int DoDBClick(BOOL left, WPARAM wParam, LPARAM lParam);
  int DoMouseMove(WPARAM wParam, LPARAM lParam);
  int DoMouseWheel(WPARAM wParam, LPARAM lParam);
  int DoMouseLeave() { return OnMouseLeave(); }
  int DoSetCursor(WPARAM w, LPARAM l) { return OnSetCursor(w, l); }
  int DoBroadcastCommand(WPARAM w, LPARAM l) { return OnBroadcastCommand(static_cast<UINT>(w), l); }
  int DoChildsProc(UINT message, WPARAM wParam, LPARAM lParam);
  POINT ElementPoint(LPARAM lParam) const;

  DWORD m_dwID = 0;
  SIZE m_size{0, 0};
  POINT m_pos{0, 0};
  HWND m_hVMWnd = nullptr;
  wchar_t* m_pszName = nullptr;
  BOOL m_bWndContainer = FALSE;
  CElementContainer* m_pParent = nullptr;
  CWnd* m_pContainerWnd = nullptr;
  COLORREF m_crBackground = 0;
  BOOL m_bShow = TRUE;
  std::vector<Timer> m_timers;
  std::vector<CComPtr<CElementContainer>> m_children;
  UINT m_nLayer = 1;
  BOOL m_bDebugView = FALSE;
  std::unique_ptr<CRgn> m_pRgn;
  std::bitset<1024> m_messages;
  BOOL m_bSkip = FALSE;
  int m_bEmpty = 1;
  BOOL m_bAcceptFocus = TRUE;
  BOOL m_bReleased = FALSE;
  // Held between GetDC and ReleaseDC.
  struct HeldDC;
  std::unique_ptr<HeldDC> m_pHeldDC;
};
