// A page for the frame-control tests: a view-manager stand-in, an element container window, and a panel
// element that records the control messages its children send it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include "ElementContainerWnd.h"
#include "TestHost.h"
#include "UiTestApp.h"
#include "win/clock.h"

namespace ctest {

struct Note {
  DWORD from;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Fills its rectangle and records what its children tell it.
struct Panel : CElementContainer {
  COLORREF colour = RGB(240, 240, 240);
  std::vector<Note> notes;
  // Called for WM_NOTIFY records, while they live.
  std::vector<std::vector<DWORD>> records;
  int OnPaint(CPaintDC* dc) override {
    RECT rc{};
    GetDrawRect(&rc);
    dc->FillSolidRect(&rc, colour);
    return 1;
  }
  int OnControlMessage(DWORD from, UINT m, WPARAM w, LPARAM l) override {
    notes.push_back({from, m, w, l});
    if (m == 78 && l) {
      const auto* words = reinterpret_cast<const DWORD*>(l);
      records.push_back({words[0], words[1], words[2]});
    }
    return 1;
  }
  std::vector<LPARAM> Values(UINT m) const {
    std::vector<LPARAM> out;
    for (const Note& n : notes)
      if (n.message == m) out.push_back(n.lParam);
    return out;
  }
};

class ControlPage : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetClock(&clock);
    ASSERT_TRUE(vm.Make({0, 0, 50, 50}));
    wnd = std::make_unique<CElementContainerWnd>();
    ASSERT_TRUE(wnd->CreateHost(nullptr, {100, 100, 400, 300}, 0));
    panel = Make<Panel>(L"panel", {0, 0, 300, 200});
    panel->RegisterMessage(WM_PAINT);
  }
  void TearDown() override {
    for (auto& e : made) e->ReleaseObject();
    uitest::Pump();
    wnd.reset();
    made.clear();
    uitest::Pump();
    vm.DestroyWindow();
    uitest::Reset();
    pf::SetClock(nullptr);
  }
  // A new element of type T at window coordinates, under `parent` (null: a top element).
  template <class T>
  T* Make(const wchar_t* name, RECT rc, CElementContainer* parent = nullptr) {
    auto* e = new T;
    made.emplace_back(e);
    _CONTAINER_INFO info;
    info.hHostWnd = wnd->m_hWnd;
    info.nLeft = rc.left;
    info.nTop = rc.top;
    info.nWidth = rc.right - rc.left;
    info.nHeight = rc.bottom - rc.top;
    info.pszName = name;
    info.bShow = TRUE;
    info.pParent = parent;
    info.bWndContainer = TRUE;
    info.pContainerWnd = wnd.get();
    EXPECT_EQ(e->InitObject(L"", &info), 1);
    if (!parent) wnd->AddContainer(e);
    return e;
  }
  // Real pointer input at window coordinates (the window takes the pointer from the message position).
  void Mouse(UINT m, int x, int y) {
    QWidget* w = uitest::Widget(wnd->m_hWnd);
    if (m == WM_MOUSEMOVE) QTest::mouseMove(w, QPoint(x, y));
    if (m == WM_LBUTTONDOWN) QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    if (m == WM_LBUTTONUP) QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    uitest::Pump();
  }
  // Runs the clock forward tick by tick of the shared element timer.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 100) {
      clock.Advance(100);
      uitest::Pump();
    }
  }
  void Paint() {
    ::InvalidateRect(wnd->m_hWnd, nullptr, TRUE);
    uitest::Pump();
  }
  COLORREF Pixel(int x, int y) { return uitest::ShownPixel(wnd->m_hWnd, x, y); }

  pf::ManualClock clock{5000};
  wtest::TestHost vm;
  std::unique_ptr<CElementContainerWnd> wnd;
  std::vector<CComPtr<CElementContainer>> made;
  Panel* panel = nullptr;
};

}  // namespace ctest
