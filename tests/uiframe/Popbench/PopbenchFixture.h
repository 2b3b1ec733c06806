// A started environment on the offscreen window system with the trade dialog factory in its slot, and a
// pump that runs posted input up to a marker.
#pragma once

#include <QtCore/QDir>
#include <QtCore/QString>

#include <functional>
#include <string>

#include "DialogFactory.h"
#include "mfc/dialog.h"
#include "DrawFixture.h"
#include "TestEnvironment.h"
#include "ui/qt_seam.h"
#include "win/input.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/timer.h"
#include "win/windowpos.h"

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId);

namespace popbenchtest {

inline bool g_marker = false;
inline LRESULT MarkerProc(HWND h, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_APP + 7) g_marker = true;
  return DefWindowProc(h, message, w, l);
}

// Runs `act` once from a thread timer as soon as `ready` holds, inside whatever modal loop runs then; a
// dialog still open long after is ended with 99, so a lost input fails a test instead of hanging it.
struct ModalDriver {
  static inline std::function<bool()> ready;
  static inline std::function<void()> act;
  static inline CDialog* dialog = nullptr;
  static inline int ticks = 0;
  static void Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (!dialog || !ready || !ready()) return;
    if (act) {
      auto once = std::move(act);
      act = nullptr;
      once();
    } else if (++ticks > 3000) {
      dialog->EndDialog(99);
    }
  }
  static int Run(CDialog* run, std::function<bool()> isReady, std::function<void()> action) {
    dialog = run;
    ready = std::move(isReady);
    act = std::move(action);
    ticks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, Tick);
    const int result = int(run->DoModal());
    KillTimer(nullptr, timer);
    dialog = nullptr;
    ready = nullptr;
    return result;
  }
};

class PopbenchTest : public drawtest::EnvironmentTest {
 protected:
  void SetUp() override {
    drawtest::EnvironmentTest::SetUp();
    if (HasFatalFailure()) return;
    owner_ = frametest::TestWindow(L"PopbenchOwner", MarkerProc, WS_POPUP, 900, 700);
    ASSERT_TRUE(owner_);
    ShowWindow(owner_, SW_SHOW);
    env_->m_hMainFrameWnd = owner_;
    IUnknown* made = nullptr;
    ASSERT_EQ(GetClassObject(&made, L"{ED71EFFC-197B-7d22-16B9-60538EFD16F5}"), S_OK);
    factory_.Attach(dynamic_cast<IDialogFactory*>(made));
    previous_ = env_->m_pDialogFactory;
    env_->m_pDialogFactory = made;
  }
  void TearDown() override {
    if (env_) {
      env_->m_pDialogFactory = previous_;
      env_->m_hMainFrameWnd = nullptr;
    }
    factory_.Release();
    if (owner_) DestroyWindow(owner_);
    drawtest::EnvironmentTest::TearDown();
  }

  // Runs everything posted so far (and what it posts in turn ahead of the marker).
  void Drain() {
    g_marker = false;
    PostMessage(owner_, WM_APP + 7, 0, 0);
    MSG msg;
    while (!g_marker && GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  }

  // After the queued paint has run, so the picture shows what the user sees.
  void SavePicture(HWND h, const std::string& name) {
    ::InvalidateRect(h, nullptr, FALSE);
    ::UpdateWindow(h);
    Drain();
    QDir().mkpath(QStringLiteral(VZ_BIN_DIR "/screens"));
    const std::string path = std::string(VZ_BIN_DIR) + "/screens/" + name + ".png";
    EXPECT_TRUE(pf::ui::SaveWindowPicture(h, std::wstring(path.begin(), path.end())));
  }

  HWND owner_ = nullptr;
  CComPtr<IDialogFactory> factory_;
  CComPtr<IUnknown> previous_;
};

inline POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

inline void PostClick(HWND h, POINT down, POINT up) {
  PostMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(down.x, down.y));
  PostMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
  PostMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(up.x, up.y));
  PostMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
}

}  // namespace popbenchtest
