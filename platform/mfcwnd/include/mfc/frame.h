// Frame windows: CFrameWnd (a top-level window holding one view), the MDI
// frame with its client area of child frames, and CMDIChildWnd. Frames own
// themselves: destroying the window deletes the object. UI thread.
#pragma once

#include "mfc/view.h"
#include "mfc/wnd.h"

class CDocument;
class CDocTemplate;
class CMDIFrameWnd;

// What a frame needs to make its view (passed as the creation parameter).
struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

#define FWS_ADDTOTITLE 0x00008000u
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)
#ifndef WS_EX_MDICHILD
#define WS_EX_MDICHILD 0x00000040u
#endif
#ifndef WM_MDICREATE
#define WM_MDICREATE 0x0220
#define WM_MDIDESTROY 0x0221
#define WM_MDIRESTORE 0x0223
#define WM_MDINEXT 0x0224
#define WM_MDIMAXIMIZE 0x0225
#define WM_MDIGETACTIVE 0x0229
#endif
#define WM_INITIALUPDATE 0x0364  // the class library's own: views get OnInitialUpdate

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  CFrameWnd() = default;

  // Placement left to the window manager.
  static const CRect rectDefault;

  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                      const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                      DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
  // No resources here: the title is m_strTitle; nIDResource is kept.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

  CView* GetActiveView() const { return m_pViewActive; }
  // The old view gets OnActivateView(FALSE), the new one OnActivateView(TRUE).
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  // An MDI frame answers its active child; other frames themselves.
  virtual CFrameWnd* GetActiveFrame();
  // Sizes the pane (AFX_IDW_PANE_FIRST) to the client area.
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // Shows the frame (nCmdShow -1: SW_SHOW) and brings it to the top.
  virtual void ActivateFrame(int nCmdShow = -1);
  // Picks the active view, sends the views WM_INITIALUPDATE, shows the frame.
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  // A view of the context's class, as child nID, joined to its document.
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The active view first, then the frame, then the application.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;

  CString m_strTitle;
  UINT m_nIDHelp = 0;

 protected:
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  int OnCreate(LPCREATESTRUCT lpcs);
  int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  void OnSize(UINT nType, int cx, int cy);
  void OnSetFocus(CWnd* pOldWnd);
  // The main window closes every document first; a document's only frame
  // closes the document.
  void OnClose();
  DECLARE_MESSAGE_MAP()

  CView* m_pViewActive = nullptr;
  friend class CView;
};

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)

 public:
  CMDIFrameWnd() = default;

  // The active child frame (null when none); *pbMaximized tells whether it is maximized.
  class CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
  void MDIActivate(CWnd* pWndActivate);
  CFrameWnd* GetActiveFrame() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void RecalcLayout(BOOL bNotify = TRUE) override;
  // The MDI client window that holds the child frames.
  virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);

  HWND m_hWndMDIClient = nullptr;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)

 public:
  CMDIChildWnd() = default;

  // A child of the MDI frame's client area (pParentWnd NULL: the main
  // window); activated at once, filling the client area when WS_MAXIMIZE.
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                      const RECT& rect = rectDefault, CMDIFrameWnd* pParentWnd = nullptr,
                      CCreateContext* pContext = nullptr);
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
  CMDIFrameWnd* GetMDIFrame() const;
  void MDIActivate();
  void MDIDestroy();
  void MDIMaximize();
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  // Activates the active view (the base's view step).
  void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
  DECLARE_MESSAGE_MAP()
};
