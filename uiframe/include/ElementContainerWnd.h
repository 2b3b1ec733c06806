// A child window hosting its own flat set of page elements outside the main view: registry, message
// routes by layer, focus/capture/hover, the shared element timer, packaged messages and the paint and
// erase cycles around the elements' drawing. UI thread only; the class-wide package table is locked.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ElementContainer.h"
#include "ElementHost.h"
#include "WorkspaceConfig.h"
#include "gfx/afxgdi.h"
#include "mfc/dcwnd.h"
#include "mfc/wnd.h"

// The kinds of workspace window by which the framework finds a container window.
enum qvWorkspaceDefine : int {
  qvWorkspaceMainPage = 1,
  qvWorkspacePopPage = 2,
  qvWorkspaceEmbedded = 3,
  qvWorkspaceWndPage = 4,
};

struct _MESSAGE_ROUTE_INFO {
  std::vector<CComPtr<CElementContainer>> elements;
  DWORD stamp = 0;
};

class FRAME_EXPORT CElementContainerWnd : public CWnd, public CElementHost {
 public:
  static constexpr UINT_PTR kDelayPaintTimer = 65021;
  static constexpr UINT_PTR kElementTimer = 0xE1E7;

  CElementContainerWnd();
  ~CElementContainerWnd() override;

  // Creates the window under a parent (the page style that fills it comes separately).
  BOOL CreateHost(CWnd* parent, const RECT& rc, UINT id);
  int GetKind() const { return m_nKind; }
  void SetKind(int kind) { m_nKind = kind; }

  // Page styles. Create makes the window and opens the workspace its name and kind choose; `text2` and
  // `text3` must be given but are not used.
  int Create(const RECT& rect, CWnd* parent, UINT id, DWORD style, const wchar_t* name, const wchar_t* text2,
             const wchar_t* text3, qvWorkspaceDefine kind);
  int InitWorkspace(const wchar_t* workspace);
  // A style of the configuration's default workspace, by name.
  int SetWorkspaceStyle(const wchar_t* style);
  // Everything the new style needs is found and made before the page changes: a switch that fails
  // leaves the previous page as it was.
  int SetWorkspaceStyle(CComPtr<CWorkspaceStyleNode> style);
  qvWorkspaceDefine GetWorkspaceType() const { return static_cast<qvWorkspaceDefine>(m_nKind); }
  CComPtr<IUnknown> GetCustomLayoutBedPtr() const { return m_spLayoutBed; }
  int GetCurrentStyleNode(IUnknown** out);
  int GetStyleNode(IUnknown** out, const wchar_t* name);
  CComPtr<CWorkspaceStyleNode> GetCurrentStyle() const { return m_spCurrentStyle; }
  const std::wstring& GetWorkspaceName() const { return m_strWorkspace; }
  int ProcessSizeMessage(WPARAM wParam, LPARAM lParam);
  int ProcessShowContainer(WPARAM wParam, LPARAM lParam);

  // Diagnostics: the element being served, by type name, and what it is doing.
  static int SetCurrentObject(IUnknown* object, const wchar_t* info);
  static int SetCurrentObject(const wchar_t* name, const wchar_t* info);
  static void SetCurrentObjectName(const wchar_t* name) { s_sCurrentObjectName = name ? name : L""; }
  static void SetCurrentObjectInfo(const wchar_t* info) { s_sCurrentObjectInfo = info ? info : L""; }
  static std::wstring s_sCurrentObjectName;
  static std::wstring s_sCurrentObjectInfo;
  int IsActiveWindow() { return 0; }
  int ResetViewManager() { return 0; }
  int InitObject() { return 1; }

  // Registry.
  int AddContainer(CElementContainer* element) override;
  int RemoveContainer(DWORD) override { return 1; }
  int AddWndContainer(void*, CElementContainer*) override { return 1; }
  int FindContainer(DWORD id, CElementContainer** out);
  DWORD GetContainerIDByName(const wchar_t* name) const;
  int ActivateContainer(DWORD id, int show);
  int ActivateContainer(const wchar_t* name, int show);
  int MoveContainer(DWORD id, const RECT* rc);
  int MoveContainer(const wchar_t* name, const RECT* rc);

  // Routes.
  int RegisterMessageAdapter(UINT message, CElementContainer* element) override;
  int UnregisterMessageAdapter(UINT message, CElementContainer* element) override;
  int UnregisterContainerAllMessage(DWORD id);
  int RefreshMessageRouterLayer() override;
  static int SortMessageLayerRoute(_MESSAGE_ROUTE_INFO* route);

  // Focus, capture, hover, timers.
  int SetFocusObject(CElementContainer* element) override;
  CElementContainer* GetFocusObject() const override { return m_spFocus; }
  int SetCaptureObject(CElementContainer* element) override;
  int ReleaseCaptureObject() override;
  CElementContainer* GetCaptureObject() const override { return m_spCapture; }
  int SetHoverObject(CElementContainer* element) override;
  CElementContainer* GetHoverObject() const { return m_spHover; }
  POINT GetMousePoint() const override { return m_ptMouse; }
  int RegisterTimer(DWORD interval, CElementContainer* element) override;
  int UnregisterTimer(CElementContainer* element) override;

  // Packaged messages and broadcasts. The two below use the view manager's table: 0 without a view
  // manager or for id 0.
  static int PostExDataMessage(HWND window, DWORD id, UINT message, WPARAM wParam, LPARAM lParam);
  static int SendExDataMessage(HWND window, DWORD id, UINT message, WPARAM wParam, LPARAM lParam);
  // The main view named by the environment's main-view slot, or null.
  static class CViewManager* GetViewManager();
  static int StoreExData(const _EXDATA_PACKAGE* package);
  static int GetExData(_EXDATA_PACKAGE* out, DWORD ticket);
  int PostBroadcastCommand(UINT command, LPARAM argument) override;
  int SendBroadcastCommand(UINT command, LPARAM argument);

  // Painting.
  int StartPaint();
  int EndPaint();
  int StartEraseBackground(HDC hdc);
  int EndEraseBackground();
  int CalcBackgroundArea();
  CDC* GetPaintDC() override { return m_pPaintDC; }
  CDC* GetEraseDC() override { return m_pEraseDC; }
  HRGN GetUpdateRgnTemp() override { return m_pPaintDC ? static_cast<HRGN>(m_rgnUpdate) : nullptr; }
  HRGN GetUpdateEraseRgnTemp() override { return m_pEraseDC ? static_cast<HRGN>(m_rgnErase) : nullptr; }
  int ValidEraseRgnTemp(const RECT* rc);
  int ValidRgnTemp(CRgn*) { return 1; }
  int ValidRgnTemp(const RECT*) { return 1; }
  // Kept only: the background always takes the palette's frame colour.
  int SetBkColor(COLORREF colour) { return m_crBackground = colour, 1; }
  int RecalcLayout() override { return m_bBackgroundDirty = 1, 1; }
  int SetUpdateWindowState(BOOL update) override { return m_bUpdateNow = update, 1; }
  int IsNeedUpdateWindow() const { return m_bUpdateNow; }
  int CheckUpdate();
  int DelayPaint();
  HRGN GetBackgroundRgn() const { return m_rgnBackground; }

  int ReleaseObject();
  BOOL DestroyWindow() override;
  // Escape goes to the elements before any dialog or accelerator handling of the parents.
  BOOL PreTranslateMessage(MSG* msg) override;

  // CElementHost
  bool IsViewManager() const override { return false; }
  HWND GetHostWnd() const override { return m_hWnd; }
  CExDataStore& GetExDataStore() override { return CExDataStore::WindowStore(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ViewManagerProc(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void ProcessMouseMove(LPARAM lParam);
  void ProcessMouseLeave(WPARAM wParam, LPARAM lParam);
  LRESULT ProcessExDataMessage(WPARAM wParam, LPARAM lParam);
  void PostPackaged(CElementContainer* element, UINT message, WPARAM wParam, LPARAM lParam);
  bool Offer(CElementContainer* e, UINT message, WPARAM wParam, LPARAM lParam);
  void EndCycleOf(UINT message);
  void OnTimerMessage(UINT_PTR id);

  std::map<UINT, _MESSAGE_ROUTE_INFO> m_routes;
  std::map<DWORD, CComPtr<CElementContainer>> m_elements;
  std::map<std::wstring, DWORD> m_names;
  POINT m_ptMouse{-1, -1};
  int m_nTimerUsers = 0;
  DWORD m_dwLayerStamp = 0;
  CRgn m_rgnUpdate, m_rgnBackground, m_rgnErase;
  CPaintDC* m_pPaintDC = nullptr;
  CDC* m_pEraseDC = nullptr;
  DWORD m_dwLastPaint = 0;
  CComPtr<CElementContainer> m_spHover, m_spFocus, m_spCapture;
  int m_bTracking = 0;
  int m_bUpdateNow = 0;
  int m_bBackgroundDirty = 1;
  int m_bDestroying = 0;
  int m_nKind = 2;
  COLORREF m_crBackground = 0;
  std::wstring m_strWorkspace;
  CComPtr<CWorkspaceNode> m_spWorkspace;
  CComPtr<CWorkspaceStyleNode> m_spCurrentStyle;
  CComPtr<IUnknown> m_spLayoutBed;
};
