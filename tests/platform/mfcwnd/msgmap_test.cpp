// Message maps: which handler a window message reaches and with which
// unpacked arguments, registered messages, derived tables over base tables,
// and Default() handing the message being handled to the default procedure.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "mfc/wnd.h"

namespace {

std::string Pt(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

const UINT kRegistered = RegisterWindowMessage(L"PfMsgMapTestMessage");

class CRecordWnd : public CWnd {
 public:
  std::string log;
  LRESULT OnCustom(WPARAM w, LPARAM l) {
    log = "custom " + std::to_string(w) + " " + std::to_string(l);
    return 77;
  }
  LRESULT OnRegistered(WPARAM w, LPARAM) {
    log = "registered " + std::to_string(w);
    return 5;
  }

 protected:
  int OnCreate(LPCREATESTRUCT cs) {
    log = "create " + std::to_string(cs->cx);
    return CWnd::OnCreate(cs);
  }
  void OnSize(UINT type, int cx, int cy) { log = "size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy); }
  void OnMove(int x, int y) { log = "move " + std::to_string(x) + "," + std::to_string(y); }
  void OnLButtonDown(UINT flags, CPoint p) { log = "ldown " + std::to_string(flags) + " " + Pt(p); }
  void OnRButtonUp(UINT flags, CPoint p) { log = "rup " + std::to_string(flags) + " " + Pt(p); }
  void OnMouseMove(UINT flags, CPoint p) { log = "move-mouse " + std::to_string(flags) + " " + Pt(p); }
  BOOL OnMouseWheel(UINT flags, short delta, CPoint p) {
    log = "wheel " + std::to_string(flags) + " " + std::to_string(delta) + " " + Pt(p);
    return TRUE;
  }
  void OnMouseLeave() { log = "leave"; }
  void OnKeyDown(UINT ch, UINT rep, UINT flags) {
    log = "keydown " + std::to_string(ch) + " " + std::to_string(rep) + " " + std::to_string(flags);
  }
  void OnChar(UINT ch, UINT rep, UINT) { log = "char " + std::to_string(ch) + " " + std::to_string(rep); }
  void OnTimer(UINT_PTR id) { log = "timer " + std::to_string(id); }
  void OnSetFocus(CWnd* old) { log = std::string("setfocus ") + (old ? "old" : "none"); }
  void OnShowWindow(BOOL show, UINT status) { log = "show " + std::to_string(show) + " " + std::to_string(status); }
  BOOL OnSetCursor(CWnd* w, UINT hit, UINT msg) {
    log = std::string("cursor ") + (w == this ? "self " : "other ") + std::to_string(hit) + " " + std::to_string(msg);
    return TRUE;
  }
  void OnSysCommand(UINT id, LPARAM l) { log = "syscommand " + std::to_string(id) + " " + std::to_string(l); }
  void OnGetMinMaxInfo(MINMAXINFO* info) {
    log = "minmax";
    info->ptMinTrackSize = POINT{123, 45};
  }
  LRESULT OnNcHitTest(CPoint p) {
    log = "hittest " + Pt(p);
    return HTCAPTION;
  }
  void OnActivate(UINT state, CWnd*, BOOL minimized) { log = "activate " + std::to_string(state) + " " + std::to_string(minimized); }
  UINT OnGetDlgCode() { return 0x84; }
  void OnClose() { log = "close"; }  // no Default(): the window stays
  void OnPaint() {
    log = "paint";
    Default();  // validates
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_MOUSELEAVE()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_TIMER()
  ON_WM_SETFOCUS()
  ON_WM_SHOWWINDOW()
  ON_WM_SETCURSOR()
  ON_WM_SYSCOMMAND()
  ON_WM_GETMINMAXINFO()
  ON_WM_NCHITTEST()
  ON_WM_ACTIVATE()
  ON_WM_GETDLGCODE()
  ON_WM_CLOSE()
  ON_WM_PAINT()
  ON_MESSAGE(WM_USER + 7, OnCustom)
  ON_REGISTERED_MESSAGE(kRegistered, OnRegistered)
END_MESSAGE_MAP()

// A derived table: its entry for WM_SIZE hides the base's, the rest still works.
class CDerivedWnd : public CRecordWnd {
 protected:
  void OnSize(UINT, int cx, int) { log = "derived size " + std::to_string(cx); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CRecordWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

LPARAM Pack(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

TEST(MessageMap, WindowMessagesReachTheirHandlersUnpacked) {
  CRecordWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, L"rec", WS_POPUP, 10, 20, 300, 200, nullptr, nullptr));
  struct Case {
    UINT msg;
    WPARAM w;
    LPARAM l;
    const char* log;
    LRESULT result;
  } cases[] = {
      {WM_SIZE, SIZE_MAXIMIZED, Pack(640, 480), "size 2 640x480", 0},
      {WM_MOVE, 0, Pack(-5, 7), "move -5,7", 0},  // signed coordinates
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, Pack(3, -4), "ldown 5 3,-4", 0},
      {WM_RBUTTONUP, 0, Pack(100, 50), "rup 0 100,50", 0},
      {WM_MOUSEMOVE, MK_CONTROL, Pack(1, 2), "move-mouse 8 1,2", 0},
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)), Pack(500, 600), "wheel 8 -120 500,600", TRUE},
      {WM_MOUSELEAVE, 0, 0, "leave", 0},
      {WM_KEYDOWN, 'A', MAKELPARAM(3, 0x1E), "keydown 65 3 30", 0},
      {WM_CHAR, L'\u4e2d', 1, "char 20013 1", 0},
      {WM_TIMER, 42, 0, "timer 42", 0},
      {WM_SHOWWINDOW, TRUE, 3, "show 1 3", 0},
      {WM_SYSCOMMAND, SC_CLOSE, 9, "syscommand 61536 9", 0},
      {WM_NCHITTEST, 0, Pack(11, 12), "hittest 11,12", HTCAPTION},
      {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, "activate 2 1", 0},
      {WM_CLOSE, 0, 0, "close", 0},
      {WM_USER + 7, 3, -9, "custom 3 -9", 77},
      {kRegistered, 8, 0, "registered 8", 5},
  };
  for (const Case& c : cases) {
    w.log.clear();
    EXPECT_EQ(w.SendMessage(c.msg, c.w, c.l), c.result) << c.log;
    EXPECT_EQ(w.log, c.log);
  }
  EXPECT_TRUE(::IsWindow(w.m_hWnd));  // OnClose did not call Default()
  w.log.clear();
  EXPECT_EQ(w.SendMessage(WM_GETDLGCODE), 0x84);
  w.log.clear();
  EXPECT_EQ(w.SendMessage(WM_USER + 8, 1, 2), 0);  // unmapped: the default procedure
  EXPECT_EQ(w.log, "");
  MINMAXINFO info{};
  w.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 123);
  w.DestroyWindow();
}

TEST(MessageMap, HandlersSeeTheirWindowAsObject) {
  CRecordWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, L"rec", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  w.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(w.log, "cursor self 1 512");
  w.SendMessage(WM_SETFOCUS, 0, 0);
  EXPECT_EQ(w.log, "setfocus none");
}

class CThreadWnd : public CWnd {
 public:
  DWORD handledOn = 0;
  LRESULT OnCustom(WPARAM w, LPARAM) {
    handledOn = GetCurrentThreadId();
    return static_cast<LRESULT>(w) * 2 + (GetCurrentMessage()->message == WM_USER + 7 ? 1 : 0);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CThreadWnd, CWnd)
  ON_MESSAGE(WM_USER + 7, OnCustom)
END_MESSAGE_MAP()

TEST(MessageMap, MessagesSentFromAnotherThreadRunOnTheWindowsThread) {
  CThreadWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, L"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  std::atomic<bool> done{false};
  LRESULT answer = 0;
  std::thread sender([&] {
    answer = ::SendMessage(w.m_hWnd, WM_USER + 7, 20, 0);
    done = true;
  });
  MSG msg;
  while (!done) {
    if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    else std::this_thread::yield();
  }
  sender.join();
  EXPECT_EQ(answer, 41);  // the handler saw the sent message as the current one
  EXPECT_EQ(w.handledOn, GetCurrentThreadId());
}

TEST(MessageMap, DerivedEntriesHideBaseEntries) {
  CDerivedWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, L"der", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  w.SendMessage(WM_SIZE, 0, Pack(33, 44));
  EXPECT_EQ(w.log, "derived size 33");
  w.SendMessage(WM_MOVE, 0, Pack(1, 1));
  EXPECT_EQ(w.log, "move 1,1");
}

struct CCreateLog : public CWnd {
  std::string log;
  int OnCreate(LPCREATESTRUCT cs) {
    log += "create(" + std::to_string(cs->cx) + "x" + std::to_string(cs->cy) + ");";
    return 0;
  }
  BOOL OnNcCreate(LPCREATESTRUCT) {
    log += "nccreate;";
    return static_cast<BOOL>(Default());
  }
  void OnDestroy() { log += "destroy;"; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCreateLog, CWnd)
  ON_WM_NCCREATE()
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(MessageMap, CreationMessagesReachTheObject) {
  CCreateLog w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, L"x", WS_POPUP, 0, 0, 70, 30, nullptr, nullptr));
  EXPECT_EQ(w.log, "nccreate;create(70x30);");
  EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
  HWND h = w.m_hWnd;
  EXPECT_TRUE(w.DestroyWindow());
  EXPECT_EQ(w.log, "nccreate;create(70x30);destroy;");
  EXPECT_EQ(w.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

}  // namespace
