// Documents, views and frames as the host builds its main page: an MDI main
// frame, a multiple-document template of dynamically created classes, one
// child frame per document holding its view; command routing through view,
// document, frames and application; closing frees everything (ASan).
#include <gtest/gtest.h>

#include <string>

#include "mfc/doctemplate.h"
#include "mfc/winapp.h"

namespace {

std::string g_log;
int g_docs = 0, g_views = 0, g_frames = 0;

class CTestDoc : public CDocument {
  DECLARE_DYNCREATE(CTestDoc)
 public:
  ~CTestDoc() override { --g_docs; }
  BOOL OnNewDocument() override { return CDocument::OnNewDocument() ? TRUE : FALSE; }

 protected:
  CTestDoc() { ++g_docs; }
  void OnDocCmd() { g_log += "doc;"; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
  ON_COMMAND(500, OnDocCmd)
END_MESSAGE_MAP()

HWND g_lastViewWnd = nullptr;

class CTestView : public CView {
  DECLARE_DYNCREATE(CTestView)
 public:
  ~CTestView() override { --g_views; }
  void OnDraw(CDC*) override {}
  void OnInitialUpdate() override {
    g_log += "initial-update;";
    CView::OnInitialUpdate();
  }

 protected:
  CTestView() { ++g_views; }
  // as the main view does: the handle is published, the frame told
  int OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) return -1;
    g_lastViewWnd = m_hWnd;
    if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(this);
    SetWindowText(L"MainView");
    return 0;
  }
  void OnViewCmd() { g_log += "view;"; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
  ON_WM_CREATE()
  ON_COMMAND(501, OnViewCmd)
END_MESSAGE_MAP()

class CTestChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CTestChildFrame)
 public:
  ~CTestChildFrame() override { --g_frames; }
  // as the workspace frame does: no caption or borders, shown maximized
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    cs.style &= ~static_cast<LONG>(0x00CF0000);
    cs.style |= static_cast<LONG>(WS_VISIBLE | WS_MAXIMIZE);
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return CMDIChildWnd::PreCreateWindow(cs);
  }
  std::string activations;

 protected:
  CTestChildFrame() { ++g_frames; }
  void OnMDIActivate(BOOL activate, CWnd* on, CWnd* off) {
    activations += activate ? "on;" : "off;";
    EXPECT_EQ(activate, on == this);
    (void)off;
    CMDIChildWnd::OnMDIActivate(activate, on, off);
  }
  void OnFrameCmd() { g_log += "child-frame;"; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestChildFrame, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CTestChildFrame, CMDIChildWnd)
  ON_WM_MDIACTIVATE()
  ON_COMMAND(502, OnFrameCmd)
END_MESSAGE_MAP()

class CMainFrame : public CMDIFrameWnd {
 protected:
  void OnMainCmd() { g_log += "main-frame;"; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
  ON_COMMAND(503, OnMainCmd)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
 protected:
  void OnAppCmd() { g_log += "app;"; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
  ON_COMMAND(504, OnAppCmd)
END_MESSAGE_MAP()

void DrainQuit() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message != WM_QUIT) DispatchMessage(&msg);
  }
}

struct DocView : ::testing::Test {
  void SetUp() override {
    g_log.clear();
    main = new CMainFrame;
    main->m_strTitle = L"Main";
    ASSERT_TRUE(main->LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    main->MoveWindow(0, 0, 1000, 700);
    app.m_pMainWnd = main;
    app.AddDocTemplate(new CMultiDocTemplate(129, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChildFrame),
                                             RUNTIME_CLASS(CTestView)));
  }
  void TearDown() override {
    if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();  // closes the documents, posts WM_QUIT
    DrainQuit();
    EXPECT_EQ(g_docs, 0);
    EXPECT_EQ(g_views, 0);
    EXPECT_EQ(g_frames, 0);
  }
  CTestApp app;
  CMainFrame* main = nullptr;
};

TEST_F(DocView, NewDocumentMakesFrameAndViewInsideTheMainFrame) {
  EXPECT_EQ(AfxGetApp(), &app);
  CDocument* doc = app.OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CTestDoc)));
  EXPECT_EQ(doc->GetTitle(), CString(L"Untitled"));
  ASSERT_EQ(doc->GetViewCount(), 1u);
  POSITION pos = doc->GetFirstViewPosition();
  CView* view = doc->GetNextView(pos);
  EXPECT_EQ(pos, nullptr);
  EXPECT_EQ(view->m_hWnd, g_lastViewWnd);
  EXPECT_EQ(view->GetDocument(), doc);
  EXPECT_EQ(g_log, "initial-update;");

  CFrameWnd* frame = view->GetParentFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CTestChildFrame)));
  EXPECT_EQ(frame->GetActiveView(), view);
  EXPECT_EQ(frame->GetActiveDocument(), doc);
  EXPECT_EQ(main->MDIGetActive(), frame);
  EXPECT_EQ(main->GetActiveFrame(), frame);
  EXPECT_EQ(static_cast<CMDIChildWnd*>(frame)->GetMDIFrame(), main);
  EXPECT_EQ(view->GetTopLevelFrame(), main);
  EXPECT_EQ(frame->GetStyle() & WS_CAPTION, 0u);
  EXPECT_EQ(view->GetExStyle() & WS_EX_CLIENTEDGE, static_cast<DWORD>(WS_EX_CLIENTEDGE));  // border -> edge

  // the view fills its frame, the frame fills the main frame's client area
  CRect mainClient, frameRect, viewRect;
  main->GetClientRect(&mainClient);
  frame->GetWindowRect(&frameRect);
  view->GetWindowRect(&viewRect);
  EXPECT_EQ(frameRect.Size(), mainClient.Size());
  EXPECT_EQ(viewRect.Size(), frameRect.Size());
  main->MoveWindow(0, 0, 800, 500);
  main->GetClientRect(&mainClient);
  view->GetWindowRect(&viewRect);
  EXPECT_EQ(viewRect.Size(), mainClient.Size());
}

TEST_F(DocView, CommandsRouteThroughViewDocumentFramesAndApplication) {
  app.OpenDocumentFile(nullptr);
  struct Case {
    UINT id;
    const char* log;
  } cases[] = {{500, "doc;"}, {501, "view;"}, {502, "child-frame;"}, {503, "main-frame;"}, {504, "app;"}, {505, ""}};
  for (const Case& c : cases) {
    g_log.clear();
    main->SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    EXPECT_EQ(g_log, c.log) << c.id;
  }
}

TEST_F(DocView, ChildFramesActivateInTurnAndCloseWithTheirDocument) {
  CDocument* first = app.OpenDocumentFile(nullptr);
  CDocument* second = app.OpenDocumentFile(nullptr);
  EXPECT_EQ(second->GetTitle(), CString(L"Untitled2"));
  POSITION p1 = first->GetFirstViewPosition();
  auto* frame1 = static_cast<CTestChildFrame*>(first->GetNextView(p1)->GetParentFrame());
  POSITION p2 = second->GetFirstViewPosition();
  auto* frame2 = static_cast<CTestChildFrame*>(second->GetNextView(p2)->GetParentFrame());
  EXPECT_EQ(main->MDIGetActive(), frame2);
  EXPECT_EQ(frame1->activations, "on;off;");
  main->MDIActivate(frame1);
  EXPECT_EQ(main->MDIGetActive(), frame1);
  EXPECT_EQ(frame1->activations, "on;off;on;");
  EXPECT_EQ(frame2->activations, "on;off;");

  // closing a document's only frame closes the document (and frees all three)
  EXPECT_EQ(g_docs, 2);
  frame1->SendMessage(WM_CLOSE);
  EXPECT_EQ(g_docs, 1);
  EXPECT_EQ(g_views, 1);
  EXPECT_EQ(g_frames, 1);
  EXPECT_EQ(main->MDIGetActive(), frame2);  // the one left takes over
  POSITION pos = app.GetDocTemplate(0)->GetFirstDocPosition();
  EXPECT_EQ(app.GetDocTemplate(0)->GetNextDoc(pos), second);
}

TEST_F(DocView, ASingleDocumentTemplateMakesTheMainWindow) {
  app.m_pMainWnd->DestroyWindow();
  DrainQuit();
  ASSERT_EQ(app.m_pMainWnd, nullptr);  // the main window's end clears it
  CSingleDocTemplate sdi(130, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CTestView));
  CDocument* doc = sdi.OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(app.m_pMainWnd, nullptr);
  EXPECT_TRUE(app.m_pMainWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
  EXPECT_EQ(sdi.OpenDocumentFile(nullptr), doc);  // the one document is reused
  EXPECT_EQ(g_docs, 1);
  sdi.CloseAllDocuments(FALSE);  // destroys the frame: it was the main window
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(DocView, AFrameClassThatIsNoFrameFailsCleanly) {
  CMultiDocTemplate bad(131, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestView), RUNTIME_CLASS(CTestView));
  EXPECT_EQ(bad.OpenDocumentFile(nullptr), nullptr);
  CMultiDocTemplate noDoc(132, RUNTIME_CLASS(CWnd), RUNTIME_CLASS(CTestChildFrame), RUNTIME_CLASS(CTestView));
  EXPECT_EQ(noDoc.OpenDocumentFile(nullptr), nullptr);
}

}  // namespace
