// The handle map: permanent and temporary objects, Attach/Detach,
// subclassing someone else's window, and object lifetimes around window
// destruction (checked by ASan: no object is used after it is freed, none leaks).
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "mfc/wnd.h"
#include "mfc/winthread.h"

namespace {

std::string g_plainLog;

// A window class of "someone else": its own procedure answers WM_USER with 11.
LRESULT PlainProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_USER) {
    g_plainLog += "plain;";
    return 11;
  }
  if (msg == WM_NCDESTROY) g_plainLog += "plain-ncdestroy;";
  return DefWindowProc(h, msg, w, l);
}

HWND MakePlainWindow() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.lpszClassName = L"PfPlainTestClass";
    return RegisterClass(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowEx(0, L"PfPlainTestClass", L"plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

class CSubclasser : public CWnd {
 public:
  std::string log;
  LRESULT OnUser(WPARAM, LPARAM) {
    log += "object;";
    return Default() + 100;  // the old procedure is the default
  }
  void PreSubclassWindow() override { log += "presubclass;"; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSubclasser, CWnd)
  ON_MESSAGE(WM_USER, OnUser)
END_MESSAGE_MAP()

// Deletes itself once its window is gone, as frames and views do.
class CSelfDeleting : public CWnd {
 public:
  explicit CSelfDeleting(int* deaths) : deaths_(deaths) {}
  ~CSelfDeleting() override { ++*deaths_; }
  void PostNcDestroy() override { delete this; }

 private:
  int* deaths_;
};

TEST(HandleMap, TemporaryObjectsForUnownedHandles) {
  HWND plain = MakePlainWindow();
  ASSERT_NE(plain, nullptr);
  CWnd* temp = CWnd::FromHandle(plain);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->m_hWnd, plain);
  EXPECT_EQ(CWnd::FromHandle(plain), temp);  // one temporary object per handle until idle
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
  CWnd::DeleteTempMap();  // what the loop's idle time does
  EXPECT_TRUE(::IsWindow(plain));  // freeing a temporary object never destroys the window
  CWnd::FromHandle(plain);         // left for the thread's end to free
  DestroyWindow(plain);
}

TEST(HandleMap, AttachAndDetach) {
  HWND plain = MakePlainWindow();
  CWnd a, b;
  EXPECT_TRUE(a.Attach(plain));
  EXPECT_EQ(CWnd::FromHandle(plain), &a);
  EXPECT_FALSE(b.Attach(plain));  // one object per window
  EXPECT_FALSE(a.Attach(plain));  // one window per object
  EXPECT_FALSE(b.Attach(nullptr));
  EXPECT_EQ(a.SendMessage(WM_USER), 11);  // attached, not subclassed: the window's own procedure
  EXPECT_EQ(a.Detach(), plain);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_TRUE(::IsWindow(plain));  // a detached object leaves the window alone
  EXPECT_TRUE(b.Attach(plain));
  b.Detach();
  DestroyWindow(plain);
}

TEST(HandleMap, SubclassingRoutesThroughTheObjectAndBack) {
  g_plainLog.clear();
  HWND plain = MakePlainWindow();
  CSubclasser sub;
  ASSERT_TRUE(sub.SubclassWindow(plain));
  EXPECT_EQ(sub.log, "presubclass;");
  EXPECT_EQ(::SendMessage(plain, WM_USER, 0, 0), 111);
  EXPECT_EQ(sub.log, "presubclass;object;");
  EXPECT_EQ(g_plainLog, "plain;");
  EXPECT_EQ(sub.UnsubclassWindow(), plain);
  EXPECT_EQ(::SendMessage(plain, WM_USER, 0, 0), 11);  // the old procedure again
  EXPECT_EQ(sub.log, "presubclass;object;");

  // a subclassed window destroyed from outside: the object lets go of it
  g_plainLog.clear();
  ASSERT_TRUE(sub.SubclassWindow(plain));
  DestroyWindow(plain);
  EXPECT_EQ(sub.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_EQ(g_plainLog, "plain-ncdestroy;");  // the old procedure still saw the end
}

TEST(HandleMap, ObjectsThatOwnThemselvesGoWithTheirWindow) {
  int deaths = 0;
  auto* w = new CSelfDeleting(&deaths);
  ASSERT_TRUE(w->CreateEx(0, nullptr, L"self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  HWND h = w->m_hWnd;
  EXPECT_TRUE(w->DestroyWindow());  // deletes w
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);

  auto* w2 = new CSelfDeleting(&deaths);
  ASSERT_TRUE(w2->CreateEx(0, nullptr, L"self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ::PostMessage(w2->m_hWnd, WM_CLOSE, 0, 0);  // the default of WM_CLOSE destroys the window
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  EXPECT_EQ(deaths, 2);
}

WNDPROC g_outerNext = nullptr;
LRESULT OuterProc(HWND h, UINT msg, WPARAM w, LPARAM l) { return CallWindowProc(g_outerNext, h, msg, w, l); }

TEST(HandleMap, ASelfDeletingObjectSubclassedByOthersIsNotTouchedAfterItsEnd) {
  int deaths = 0;
  auto* w = new CSelfDeleting(&deaths);
  ASSERT_TRUE(w->CreateEx(0, nullptr, L"self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // someone else subclasses the window after the object did
  g_outerNext = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OuterProc)));
  EXPECT_TRUE(w->DestroyWindow());  // the object is deleted inside; ASan sees any later use
  EXPECT_EQ(deaths, 1);
}

TEST(HandleMap, AnObjectGoingFirstTakesItsWindow) {
  HWND h;
  {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, L"scoped", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    h = w.m_hWnd;
  }
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);

  // an attached (not subclassed) window destroyed behind the object's back:
  // the object's end still clears the map
  HWND plain = MakePlainWindow();
  {
    CWnd a;
    a.Attach(plain);
    DestroyWindow(plain);
  }
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
}

TEST(HandleMap, ChildrenGoBeforeTheirParentAndLeaveTheMap) {
  int deaths = 0;
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  auto* child = new CSelfDeleting(&deaths);
  ASSERT_TRUE(child->Create(nullptr, L"child", WS_CHILD, CRect(0, 0, 10, 10), &parent, 5));
  HWND hChild = child->m_hWnd;
  EXPECT_EQ(parent.GetDlgItem(5), child);
  EXPECT_EQ(child->GetParent(), &parent);
  EXPECT_EQ(child->GetDlgCtrlID(), 5);
  parent.DestroyWindow();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(CWnd::FromHandlePermanent(hChild), nullptr);
}

TEST(HandleMap, PermanentObjectsAreFoundFromOtherThreads) {
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, L"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  CWnd* seen = nullptr;
  std::thread([&] { seen = CWnd::FromHandlePermanent(w.m_hWnd); }).join();
  EXPECT_EQ(seen, &w);
  // a call on the window from another thread fails as the window manager fails it
  BOOL destroyed = TRUE;
  std::thread([&] { destroyed = ::DestroyWindow(w.m_hWnd); }).join();
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(::IsWindow(w.m_hWnd));
}

TEST(HandleMap, DynamicCreationByRuntimeClass) {
  CObject* object = RUNTIME_CLASS(CWnd)->CreateObject();
  ASSERT_NE(object, nullptr);
  ASSERT_TRUE(object->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
  auto* w = static_cast<CWnd*>(object);
  EXPECT_TRUE(w->CreateEx(0, nullptr, L"dyn", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(CWnd::FromHandlePermanent(w->m_hWnd), w);
  delete w;  // destroys the window
}

}  // namespace
