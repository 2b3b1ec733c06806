// What the skin control tests share: the environment with fresh palettes and a DPI service of the test's
// choosing, picture files made on the spot, a host window on the manual clock, element painting through a
// real paint DC, and driving the element timer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ElementContainer.h"
#include "GlobalEnv.h"
#include "Palette.h"
#include "SysDPI.h"
#include "TestHost.h"
#include "UiTestApp.h"
#include "gfx/afxgdi.h"
#include "gfx/atlimage.h"
#include "mfc/dcwnd.h"
#include "mfc/wnd.h"
#include "win/clock.h"

namespace skintest {

// A picture of equal cells side by side, each filled with its colour (opaque).
inline std::wstring MakeStrip(const std::filesystem::path& file, const std::vector<COLORREF>& cells, int cellWidth,
                              int height) {
  ATL::CImage image;
  image.Create(cellWidth * static_cast<int>(cells.size()), height, 32, ATL::CImage::createAlphaChannel);
  for (size_t i = 0; i < cells.size(); ++i)
    for (int x = 0; x < cellWidth; ++x)
      for (int y = 0; y < height; ++y) {
        auto* p = static_cast<BYTE*>(image.GetPixelAddress(static_cast<int>(i) * cellWidth + x, y));
        p[0] = GetBValue(cells[i]), p[1] = GetGValue(cells[i]), p[2] = GetRValue(cells[i]), p[3] = 255;
      }
  EXPECT_EQ(image.Save(file.wstring().c_str()), S_OK);
  return file.wstring();
}

// Records the control messages and notification codes that reach it.
struct Parent : CElementContainer {
  struct Seen {
    DWORD from;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT code;  // of WM_NOTIFY
    ULONGLONG at;
  };
  std::vector<Seen> seen;
  int OnControlMessage(DWORD from, UINT m, WPARAM w, LPARAM l) override {
    const UINT code = m == WM_NOTIFY ? reinterpret_cast<NMHDR*>(l)->code : 0;
    if (m == WM_NOTIFY) {
      EXPECT_EQ(reinterpret_cast<NMHDR*>(l)->idFrom, from);
    }
    seen.push_back({from, m, w, l, code, pf::GetClock().NowMs()});
    return 1;
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const Seen& s : seen)
      if (s.message == WM_NOTIFY) codes.push_back(s.code);
    return codes;
  }
  std::vector<LPARAM> Values(UINT message) const {
    std::vector<LPARAM> values;
    for (const Seen& s : seen)
      if (s.message == message) values.push_back(s.lParam);
    return values;
  }
};

class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetClock(&clock);
    env = wtest::Environment();
    ASSERT_TRUE(env);
    dpi = new CSysDPI;
    dpi->m_nScalePercent = dpi->m_nFirstScalePercent = 100;
    env->m_pSysDPI = dpi;
    images = new CARPalette;
    env->m_pARPalette = images;
    colors = new CTVPalette;
    env->m_pPalette = colors;
    folder = std::filesystem::temp_directory_path() /
             ("skin_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(host.Make({0, 0, 320, 240}));
  }
  void TearDown() override {
    for (auto& e : made) e->ReleaseObject();
    // The test host never forgets an element: drop them so that what is still posted to them is discarded.
    host.elements.clear();
    uitest::Pump();
    made.clear();
    host.DestroyWindow();
    uitest::Reset();
    env->m_pSysDPI.Release();
    env->m_pARPalette.Release();
    env->m_pPalette.Release();
    std::filesystem::remove_all(folder);
    pf::SetClock(nullptr);
  }

  void SetScale(int mode, int percent) {
    dpi->m_nScaleMode = mode;
    dpi->m_nScalePercent = dpi->m_nFirstScalePercent = percent;
  }

  // An element initialised at `rc` (host coordinates) under `parent`; kept and released by the fixture.
  template <class T>
  T* Make(T* e, const wchar_t* name, RECT rc, CElementContainer* parent) {
    made.emplace_back(e);
    _CONTAINER_INFO info;
    info.hHostWnd = host.m_hWnd;
    info.nLeft = rc.left;
    info.nTop = rc.top;
    info.nWidth = rc.right - rc.left;
    info.nHeight = rc.bottom - rc.top;
    info.pszName = name;
    info.bShow = TRUE;
    info.pParent = parent;
    EXPECT_EQ(e->InitObject(name, &info), 1);
    host.AddContainer(e);
    return e;
  }
  Parent* MakeParent() { return Make(new Parent, L"parent", {0, 0, 320, 240}, nullptr); }

  // Paints the element into the host's picture through a real paint DC.
  void Paint(CElementContainer* e) {
    host.InvalidateRect(nullptr, FALSE);
    CPaintDC dc(&host);
    const POINT pos = e->GetPosition();
    dc.SetViewportOrg(pos.x, pos.y);
    e->OnPaint(&dc);
  }
  COLORREF Pixel(int x, int y) {
    HDC dc = ::GetDC(host.m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(host.m_hWnd, dc);
    return c;
  }
  void Save(const std::string& name) { uitest::SaveScreen(host.m_hWnd, name); }

  // Moves the manual clock in 10 ms steps, running the host's element timer and delivering what it posts.
  void Run(ULONGLONG ms) {
    for (ULONGLONG done = 0; done < ms; done += 10) {
      clock.Advance(10);
      host.Route(WM_TIMER, wtest::TestHost::kTimerId, 0, host.mouse);
      uitest::Pump();
    }
  }

  pf::ManualClock clock{1000};
  CComPtr<CGlobalEnv> env;
  CComPtr<CSysDPI> dpi;
  CComPtr<CARPalette> images;
  CComPtr<CTVPalette> colors;
  std::filesystem::path folder;
  wtest::TestHost host;
  std::vector<CComPtr<CElementContainer>> made;
};

}  // namespace skintest
