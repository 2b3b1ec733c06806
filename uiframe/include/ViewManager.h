// The main view: the window that carries the page elements of the workspace. It registers elements by
// id and name, routes every window message to the elements that asked for it (highest layer first),
// keeps focus, capture and hover, runs the shared element timer, opens and closes the paint cycle and
// fills the background between the elements. It also carries the packaged messages and broadcasts that
// reach elements by id. One per process; the host derives its main view from it.
// UI thread only, except the package table (StoreExData/GetExData/Post/SendExDataMessage), which any
// thread may use: it is guarded by its own lock.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ElementContainer.h"
#include "ElementContainerWnd.h"
#include "ElementHost.h"
#include "ExDataStore.h"
#include "gfx/afxgdi.h"
#include "mfc/dcwnd.h"
#include "mfc/view.h"

class CWorkspaceFrame;

// Windows outside the main view that want the broadcast commands (context "CONTEXT_DIY_MULTI_DLG_HWND").
using MultiDIYDialogHwndSet = std::set<HWND>;

class FRAME_EXPORT CViewManager : public CView, public CElementHost {
  DECLARE_DYNAMIC(CViewManager)

 public:
  static constexpr UINT_PTR kDelayPaintTimer = 65021;

  ~CViewManager() override;

  // Registry.
  int AddContainer(CElementContainer* element) override;
  // `containerWnd` is the CElementContainerWnd hosting the element (as CWnd*), or null.
  int AddWndContainer(void* containerWnd, CElementContainer* element) override;
  int RemoveContainer(DWORD) override { return 1; }
  int FindContainer(DWORD id, CElementContainer** out);
  int FindWndContainer(DWORD id, CElementContainer** out);
  DWORD GetContainerIDByName(const wchar_t* name) const;
  CElementContainerWnd* GetContainerWnd(DWORD id) const;
  CElementContainerWnd* GetContainerWnd(const wchar_t* name) const;
  CElementContainerWnd* GetContainerWndByType(int kind) const;
  int ActivateContainer(DWORD id, BOOL show);
  int ActivateContainer(const wchar_t* name, BOOL show);
  int MoveContainer(DWORD id, const RECT* rc);
  int MoveContainer(const wchar_t* name, const RECT* rc);
  static DWORD MakeContainerID() { return CElementHost::MakeContainerID(); }

  // Routes.
  int RegisterMessageAdapter(UINT message, CElementContainer* element) override;
  int UnregisterMessageAdapter(UINT message, CElementContainer* element) override;
  int UnregisterContainerAllMessage(DWORD id);
  int RegisterTimer(DWORD interval, CElementContainer* element) override;
  int UnregisterTimer(CElementContainer* element) override;
  int RefreshMessageRouterLayer() override;
  static int SortMessageLayerRoute(_MESSAGE_ROUTE_INFO* route) { return CElementContainerWnd::SortMessageLayerRoute(route); }
  UINT_PTR GetElementTimerID() const { return m_nTimerId; }
  int GetTimerUsers() const { return m_nTimerUsers; }

  // Focus, capture, hover, mouse.
  int SetFocusObject(CElementContainer* element) override;
  CElementContainer* GetFocusObject() const override { return m_spFocus; }
  CElementContainer* GetHoverObject() const { return m_spHover; }
  int SetCaptureObject(CElementContainer* element) override;
  int ReleaseCaptureObject() override;
  CElementContainer* GetCaptureObject() const override { return m_spCapture; }
  int SetHoverObject(CElementContainer* element) override;
  POINT GetMousePoint() const override { return m_ptMouse; }

  // Painting.
  CDC* GetPaintDC() override { return m_pPaintDC; }
  HRGN GetUpdateRgnTemp() override { return m_rgnUpdate; }
  CDC* GetEraseDC() override { return m_pEraseDC; }
  HRGN GetUpdateEraseRgnTemp() override { return m_rgnErase; }
  int ValidEraseRgnTemp(const RECT* rc);
  int ValidRgnTemp(const RECT*) { return 1; }
  int SetUpdateWindowState(BOOL update) override { return m_bUpdateNow = update, 1; }
  int IsNeedUpdateWindow() const { return m_bUpdateNow; }
  int CheckUpdate();
  int RecalcLayout() override { return m_bBackgroundDirty = 1, 1; }
  int SetBkColor(COLORREF colour);
  COLORREF GetBkColor() const { return m_crBackground; }
  HRGN GetBackgroundRgn() const { return m_rgnBackground; }
  int CalcBackgroundArea();
  int StartPaint();
  int EndPaint();
  int StartEraseBackground(HDC hdc);
  int EndEraseBackground();

  // Packaged messages and broadcasts (any thread for the static ones).
  static int StoreExData(const _EXDATA_PACKAGE* package);
  static int GetExData(_EXDATA_PACKAGE* out, DWORD ticket);
  static int PostExDataMessage(HWND window, DWORD id, UINT message, WPARAM wParam, LPARAM lParam);
  static int SendExDataMessage(HWND window, DWORD id, UINT message, WPARAM wParam, LPARAM lParam);
  int PostBroadcastCommand(UINT command, LPARAM argument) override;
  int SendBroadcastCommand(UINT command, LPARAM argument);

  // Window and life.
  int InitObject() { return 1; }
  int ReleaseObject();
  int ResetViewManager() { return 0; }
  int ProcessExDataToWndMessage(WPARAM, LPARAM) { return 1; }
  int IsActiveWindow();
  virtual bool IsUseInCTP() const { return false; }
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnDraw(CDC*) override {}

  // What the view is dispatching to, for diagnostics.
  static int SetCurrentObject(IUnknown* object, const wchar_t* info);
  static int SetCurrentObject(const wchar_t* name, const wchar_t* info);
  static int SetCurrentObjectName(const wchar_t* name);
  static int SetCurrentObjectInfo(const wchar_t* info);
  static std::wstring s_sCurrentObjectName;
  static std::wstring s_sCurrentObjectInfo;

  // CElementHost
  bool IsViewManager() const override { return true; }
  HWND GetHostWnd() const override { return m_hWnd; }
  CExDataStore& GetExDataStore() override { return CExDataStore::ViewStore(); }

  // The main view of the environment (m_hMainViewWnd), or null.
  static CViewManager* FromEnvironment();

 protected:
  CViewManager();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ViewManagerProc(UINT message, WPARAM wParam, LPARAM lParam);
  int ProcessSizeMessage(WPARAM wParam, LPARAM lParam);
  void ProcessMouseMove(WPARAM wParam, LPARAM lParam);
  void ProcessMouseLeave(WPARAM wParam, LPARAM lParam);
  LRESULT ProcessExDataMessage(WPARAM wParam, LPARAM lParam);

  int OnCreate(LPCREATESTRUCT lpcs);
  void OnDestroy();
  void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  CWorkspaceFrame* GetWorkspaceFrame() const;
  // Filter, then the element's procedure; false when the element refused the message (result 0).
  bool Offer(CElementContainer* element, UINT message, WPARAM wParam, LPARAM lParam);
  void PostMouseLeave(CElementContainer* element, WPARAM wParam, LPARAM lParam);
  void SetReleaseFlag(int value);
  // Released elements leave the routes and the registry the first time a route meets them.
  void Forget(CElementContainer* element);

  std::map<UINT, _MESSAGE_ROUTE_INFO> m_routes;
  std::map<DWORD, CComPtr<CElementContainer>> m_elements;
  std::map<std::wstring, DWORD> m_names;
  std::map<DWORD, CComPtr<CElementContainer>> m_wndElements;
  std::map<DWORD, CElementContainerWnd*> m_containerWnds;
  std::map<int, CElementContainerWnd*> m_wndsByKind;
  POINT m_ptMouse{-1, -1};
  UINT_PTR m_nTimerId = 0;
  int m_nTimerUsers = 0;
  DWORD m_dwLayerStamp = 1;  // change count of the element set and layers; a route sorted at another count re-sorts
  CRgn m_rgnUpdate, m_rgnBackground, m_rgnErase;
  CPaintDC* m_pPaintDC = nullptr;
  CDC* m_pEraseDC = nullptr;
  CComPtr<CElementContainer> m_spHover;
  int m_bTracking = 0;
  CComPtr<CElementContainer> m_spFocus;
  CComPtr<CElementContainer> m_spCapture;
  int m_bUpdateNow = 0;
  int m_bBackgroundDirty = 1;
  COLORREF m_crBackground = 0xFFFFFF;
  DWORD m_dwLastPaint = 0;
};
