// CView: a child window that shows a document inside a frame. It owns
// itself: destroying its window deletes it. UI thread.
#pragma once

#include "mfc/wnd.h"

class CDocument;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  CDocument* GetDocument() const { return m_pDocument; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;

  // The frame's first update: OnUpdate(NULL, 0, NULL).
  virtual void OnInitialUpdate();
  // Invalidates the whole view by default.
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
  virtual void OnDraw(CDC* pDC) = 0;
  // Before OnDraw: nothing by default.
  virtual void OnPrepareDC(CDC* pDC, struct CPrintInfo* pInfo = nullptr);

 protected:
  CView() = default;
  ~CView() override;

  // Joins the document of the creation context.
  int OnCreate(LPCREATESTRUCT lpcs);
  // Leaves the frame's active view.
  void OnDestroy();
  // OnDraw on the paint DC.
  void OnPaint();
  // Makes this the frame's active view.
  int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  CDocument* m_pDocument = nullptr;
  friend class CDocument;
};
