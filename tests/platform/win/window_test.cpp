#include "win/window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <thread>
#include <vector>

namespace {

std::vector<UINT>* g_log = nullptr;  // messages seen by LoggingProc

LRESULT LoggingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_log) g_log->push_back(msg);
  if (msg == WM_NCCREATE) {
    // The usual way to hang an object on a window: the creation parameter.
    SetWindowLongPtr(h, GWLP_USERDATA,
                     reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCT*>(lp)->lpCreateParams));
  }
  if (msg == WM_USER) return static_cast<LRESULT>(wp) * 2;
  return DefWindowProc(h, msg, wp, lp);
}

ATOM EnsureClass(LPCWSTR name, WNDPROC proc) {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  ATOM atom = RegisterClass(&wc);
  EXPECT_NE(atom, 0) << "class registered twice across tests";
  return atom;
}

HWND MakeWindow(LPCWSTR cls, LPVOID param = nullptr) {
  return CreateWindowEx(0, cls, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, param);
}

class Recorder : public CMessageTarget {
 public:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    seen.push_back(msg);
    handles.push_back(m_hWnd);
    return DefWindowProc(m_hWnd, msg, wp, lp);
  }
  std::vector<UINT> seen;
  std::vector<HWND> handles;  // m_hWnd as each message saw it
};

TEST(Window, ClassRegistrationCreationAndTeardownSequence) {
  const ATOM atom = EnsureClass(L"VzTestLoggingClass", LoggingProc);
  EXPECT_GE(atom, 0xC000);
  EXPECT_EQ(RegisterClass(nullptr), 0);

  WNDCLASS again{};
  again.lpfnWndProc = LoggingProc;
  again.lpszClassName = L"vztestloggingCLASS";  // names compare case-insensitively
  EXPECT_EQ(RegisterClass(&again), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  EXPECT_EQ(MakeWindow(L"NoSuchClass"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));

  std::vector<UINT> log;
  g_log = &log;
  int payload = 0;
  HWND h = MakeWindow(L"VZTESTLOGGINGCLASS", &payload);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(IsWindow(h));
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&payload));
  EXPECT_EQ(SendMessage(h, WM_USER, 21, 0), 42);
  EXPECT_TRUE(DestroyWindow(h));
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(DestroyWindow(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  g_log = nullptr;
  EXPECT_EQ(log, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_USER, WM_DESTROY, WM_NCDESTROY}));

  // A class named by its atom.
  HWND byAtom = MakeWindow(reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(atom)));
  ASSERT_NE(byAtom, nullptr);
  EXPECT_TRUE(DestroyWindow(byAtom));
}

LRESULT RefuseNcCreate(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_log) g_log->push_back(msg);
  if (msg == WM_NCCREATE) return FALSE;
  return DefWindowProc(h, msg, wp, lp);
}

LRESULT FailCreate(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_log) g_log->push_back(msg);
  if (msg == WM_CREATE) return -1;
  return DefWindowProc(h, msg, wp, lp);
}

TEST(Window, CreationRefusedByTheProcedure) {
  EnsureClass(L"VzTestRefuseNcCreate", RefuseNcCreate);
  EnsureClass(L"VzTestFailCreate", FailCreate);
  struct Case {
    LPCWSTR cls;
    std::vector<UINT> expected;
  };
  const Case cases[] = {
      {L"VzTestRefuseNcCreate", {WM_NCCREATE, WM_NCDESTROY}},
      {L"VzTestFailCreate", {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    std::vector<UINT> log;
    g_log = &log;
    EXPECT_EQ(MakeWindow(c.cls), nullptr);
    g_log = nullptr;
    EXPECT_EQ(log, c.expected);
  }
}

TEST(Window, HandleValuesNeverLookLikeElementIds) {
  EnsureClass(L"VzTestPlainClass", DefWindowProc);
  std::set<DWORD> seen;
  std::vector<HWND> kept;
  for (int i = 0; i < 3000; ++i) {
    HWND h = MakeWindow(L"VzTestPlainClass");
    ASSERT_NE(h, nullptr);
    const auto v = reinterpret_cast<uintptr_t>(h);
    ASSERT_LE(v, 0xFFFFFFFFu);
    ASSERT_NE(v & 0xFF, 0u) << std::hex << v;
    ASSERT_LT(v, 0x30000100u) << std::hex << v;
    // How the terminal tells a window from an element id.
    ASSERT_FALSE(IsWindow(h) && (v & 0xFF) == 0);
    // A destroyed value does not come back soon.
    ASSERT_TRUE(seen.insert(static_cast<DWORD>(v)).second) << std::hex << v;
    if (i % 7 == 0) {
      kept.push_back(h);
    } else {
      ASSERT_TRUE(DestroyWindow(h));
    }
  }
  for (HWND h : kept) EXPECT_TRUE(DestroyWindow(h));

  for (uintptr_t id : {uintptr_t{0}, uintptr_t{0x30000100}, uintptr_t{0x30000200}, uintptr_t{0x100000001}}) {
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(id))) << std::hex << id;
  }
  EXPECT_FALSE(IsWindow(HWND_MESSAGE));
}

LRESULT CountingSubclass(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* count = reinterpret_cast<int*>(GetWindowLongPtr(h, GWLP_USERDATA));
  if (msg == WM_USER) ++*count;
  return CallWindowProc(LoggingProc, h, msg, wp + 1, lp);
}

TEST(Window, LongPtrValuesAndSubclassing) {
  EnsureClass(L"VzTestSubclassed", LoggingProc);
  int count = 0;
  HWND h = MakeWindow(L"VzTestSubclassed", &count);
  ASSERT_NE(h, nullptr);

  EXPECT_EQ(GetWindowLongPtr(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(LoggingProc));
  EXPECT_EQ(SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingSubclass)),
            reinterpret_cast<LONG_PTR>(LoggingProc));
  EXPECT_EQ(SendMessage(h, WM_USER, 1, 0), 4);  // the subclass adds one, the class procedure doubles
  EXPECT_EQ(count, 1);

  EXPECT_EQ(SetWindowLongPtr(h, GWLP_USERDATA, 7), reinterpret_cast<LONG_PTR>(&count));
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 7);
  SetWindowLongPtr(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&count));

  EXPECT_EQ(GetWindowLongPtr(h, -100), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  EXPECT_EQ(SetWindowLongPtr(h, 8, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));

  // Named properties: names compare without case; removing gives the value back once.
  HANDLE mark = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x55));
  EXPECT_TRUE(SetPropW(h, L"Dui_Edit_In_Self_UI", mark));
  EXPECT_EQ(GetPropW(h, L"DUI_EDIT_IN_SELF_UI"), mark);
  EXPECT_EQ(GetPropW(h, L"other"), nullptr);
  EXPECT_EQ(RemovePropW(h, L"dui_edit_in_self_ui"), mark);
  EXPECT_EQ(RemovePropW(h, L"dui_edit_in_self_ui"), nullptr);
  SetPropW(h, L"kept", mark);

  EXPECT_TRUE(DestroyWindow(h));
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(GetPropW(h, L"kept"), nullptr);
  EXPECT_FALSE(SetPropW(h, L"kept", mark));
}

TEST(Window, TargetObjectSeesItsHandleUntilNcDestroy) {
  Recorder r;
  HWND h = pf::CreateTargetWindow(&r);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(r.m_hWnd, h);
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(pf::TargetWindowProc));
  SendMessage(h, WM_APP, 0, 0);
  SendMessage(h, WM_CLOSE, 0, 0);  // the default handling destroys the window
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(r.m_hWnd, nullptr);
  EXPECT_EQ(r.seen, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_APP, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(r.handles, (std::vector<HWND>{h, h, h, h, h, nullptr}));
  EXPECT_EQ(pf::CreateTargetWindow(nullptr), nullptr);
}

TEST(Window, TargetMayDeleteItselfOnNcDestroy) {
  struct SelfDeleting : CMessageTarget {
    explicit SelfDeleting(bool* gone) : gone(gone) {}
    ~SelfDeleting() override { *gone = true; }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
      if (msg == WM_NCDESTROY) {
        delete this;
        return 0;
      }
      return DefWindowProc(m_hWnd, msg, wp, lp);
    }
    bool* gone;
  };
  bool gone = false;
  HWND h = pf::CreateTargetWindow(new SelfDeleting(&gone));
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(DestroyWindow(h));
  EXPECT_TRUE(gone);
}

TEST(Window, OwnershipAcrossThreads) {
  Recorder r;
  HWND h = pf::CreateTargetWindow(&r);
  ASSERT_NE(h, nullptr);
  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(h, &pid), GetCurrentThreadId());
  EXPECT_EQ(pid, static_cast<DWORD>(getpid()));
  EXPECT_EQ(GetWindowThreadProcessId(nullptr, &pid), 0u);

  // Only the owner destroys; a window of an ended thread is gone.
  HWND foreign = nullptr;
  Recorder other;
  std::thread([&] {
    EXPECT_FALSE(DestroyWindow(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    foreign = pf::CreateTargetWindow(&other);
    EXPECT_TRUE(IsWindow(foreign));
  }).join();
  EXPECT_TRUE(IsWindow(h));
  EXPECT_FALSE(IsWindow(foreign));
  EXPECT_FALSE(PostMessage(foreign, WM_APP, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_TRUE(DestroyWindow(h));
}

}  // namespace
