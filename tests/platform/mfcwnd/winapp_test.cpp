// The application object over the UI loop: InitInstance/Run/ExitInstance
// through AfxWinMain, pre-translation from the message's window up to the
// main window, idle time, and the main window's end quitting the loop.
#include <gtest/gtest.h>

#include <string>

#include "mfc/frame.h"
#include "mfc/winapp.h"

namespace {

std::string g_log;

class CKeyChild : public CWnd {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN) g_log += "child-pre;";
    return FALSE;
  }

 protected:
  void OnKeyDown(UINT ch, UINT, UINT) { g_log += std::string("child-key") + static_cast<char>(ch) + ";"; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeyChild, CWnd)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class CKeyFrame : public CFrameWnd {
 public:
  // swallows Q, as a frame handing hot keys to the command centre would
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message != WM_KEYDOWN) return FALSE;
    g_log += "frame-pre;";
    return msg->wParam == 'Q';
  }
};

class CLoopApp : public CWinApp {
 public:
  BOOL initResult = TRUE;
  bool makeMainWindow = true;
  int idles = 0;
  CKeyChild child;

  BOOL InitInstance() override {
    g_log += "init;";
    if (!makeMainWindow) return initResult;
    auto* frame = new CKeyFrame;
    if (!frame->Create(nullptr, L"loop", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200))) return FALSE;
    m_pMainWnd = frame;
    child.Create(nullptr, L"child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, 1);
    child.PostMessage(WM_KEYDOWN, 'Q', 1);
    child.PostMessage(WM_KEYDOWN, 'A', 1);
    return initResult;
  }
  BOOL OnIdle(LONG count) override {
    if (idles++ == 0 && m_pMainWnd) m_pMainWnd->PostMessage(WM_CLOSE);  // the queue ran dry once
    return CWinApp::OnIdle(count);
  }
  int ExitInstance() override {
    g_log += "exit;";
    return 40 + CWinApp::ExitInstance();
  }
};

TEST(WinApp, RunsTheLoopUntilTheMainWindowGoes) {
  g_log.clear();
  CLoopApp app;
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW), 40);  // WM_QUIT(0) from the main window's end
  EXPECT_EQ(g_log, "init;child-pre;frame-pre;child-pre;frame-pre;child-keyA;exit;");
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_GT(app.idles, 0);
  EXPECT_EQ(AfxGetThread(), nullptr);  // AfxWinMain has given the thread back
}

TEST(WinApp, AFailedStartSkipsTheLoop) {
  g_log.clear();
  CLoopApp app;
  app.makeMainWindow = false;
  app.initResult = FALSE;
  EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW), 40);
  EXPECT_EQ(g_log, "init;exit;");
  EXPECT_EQ(app.idles, 0);
}

TEST(WinApp, NoMainWindowQuitsAtOnce) {
  g_log.clear();
  CLoopApp app;
  app.makeMainWindow = false;
  EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW), 40);
  EXPECT_EQ(g_log, "init;exit;");
}

TEST(WinApp, TheFirstApplicationObjectIsTheApplication) {
  CLoopApp first;
  {
    CLoopApp library;  // a library's application object made later
    EXPECT_EQ(AfxGetApp(), &first);
  }
  EXPECT_EQ(AfxGetApp(), &first);
}

}  // namespace
