// What the grid tests share: a stored grid of known geometry, an off-screen canvas with pixel reads
// and PNG pictures under screens/, and a fake owner element that logs what the grid tells it.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <string>
#include <vector>

#include "GlobalEnv.h"
#include "GridCtrl.h"
#include "TestHost.h"
#include "UiTestApp.h"
#include "gfx/afxgdi.h"
#include "gfx/surface.h"

namespace gridtest {

// Rows 20 px high, columns 60 px wide, cell texts "row,col"; scrolled to the top.
inline void FillGrid(CTGridCtrl* g, int rows, int cols) {
  for (int r = 0; r < rows; ++r) g->SetRowHeight(r, 20);
  for (int c = 0; c < cols; ++c) g->SetColumnWidth(c, 60);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) g->SetItemText(r, c, (std::to_wstring(r) + L"," + std::to_wstring(c)).c_str());
  g->ResetScrollBars(1, 1);
  g->CalcVisibleRange();
}

// A grid of `rows` x `cols` (one header row, optional fixed column), rows 20 px high, columns 60 px
// wide, sized w x h and not in any host.
inline CTGridCtrl* MakeStoredGrid(int rows, int cols, int fixedCols = 0, int w = 300, int h = 200) {
  auto* g = new CTGridCtrl(rows, cols, 1, fixedCols);
  g->AddRef();
  g->MoveContainer(0, 0, w, h);
  FillGrid(g, rows, cols);
  return g;
}

struct GridRef {
  CTGridCtrl* p;
  explicit GridRef(CTGridCtrl* g) : p(g) {}
  ~GridRef() { p->Release(); }
  CTGridCtrl* operator->() const { return p; }
};

// An off-screen RGB canvas with a DC on it.
class Canvas {
 public:
  Canvas(int w, int h) : image_(w, h, QImage::Format_RGB32) {
    image_.fill(Qt::magenta);
    dc_.Attach(pf::gfx::CreateSurfaceDC(&image_));
  }
  ~Canvas() { pf::gfx::DeleteSurfaceDC(dc_.Detach()); }
  CDC* dc() { return &dc_; }
  // COLORREF at a pixel (after ending the painter).
  COLORREF At(int x, int y) {
    pf::gfx::EndSurfacePainting(dc_.GetSafeHdc());
    const QRgb p = image_.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  }
  void Save(const std::string& name) {
    pf::gfx::EndSurfacePainting(dc_.GetSafeHdc());
    QDir().mkpath(QStringLiteral("screens"));
    image_.save(QString::fromStdString("screens/" + name + ".png"));
  }
  QImage& image() {
    pf::gfx::EndSurfacePainting(dc_.GetSafeHdc());
    return image_;
  }

 private:
  QImage image_;
  CDC dc_;
};

// The owner element: takes every packaged notification and logs it, as the page elements do.
struct FakeOwner : CElementContainer {
  std::vector<std::string> log;
  bool takePackages = true;
  int OnUserMessage(UINT m, WPARAM w, LPARAM l) override {
    if (m == GRID_MSG_NOTIFY) {
      if (!takePackages) return log.push_back("untaken"), 1;
      CComPtr<IUnknown> taken = CGlobalEnv::GetGlobalEnv()->TakeObject(static_cast<int>(l));
      auto* nm = dynamic_cast<CPackager<tagNM_TGRIDVIEW>*>(taken.p);
      if (!nm) return log.push_back("no package"), 1;
      log.push_back(std::to_string(static_cast<int>(nm->m_data.hdr.code)) + " " + std::to_string(nm->m_data.iRow) +
                    " " + std::to_string(nm->m_data.iColumn) + (nm->m_data.bKeyCode ? " key" : ""));
    } else {
      log.push_back("msg " + std::to_string(m) + " " + std::to_string(w) + " " + std::to_string(l));
    }
    return 1;
  }
  std::string Joined() const {
    std::string out;
    for (const auto& s : log) out += (out.empty() ? "" : "; ") + s;
    return out;
  }
};

// A host window with the fake owner and a grid inside it (grid at the owner's origin).
class HostedGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env = wtest::Environment();
    ASSERT_TRUE(env);
    ASSERT_TRUE(host.Make({0, 0, 400, 300}));
    owner = new FakeOwner;
    owner->AddRef();
    _CONTAINER_INFO info;
    info.hHostWnd = host.m_hWnd;
    info.nWidth = 400, info.nHeight = 300;
    info.pszName = L"owner";
    info.bShow = TRUE;
    ASSERT_EQ(owner->InitObject(L"", &info), 1);
    host.AddContainer(owner);
  }
  // Rows 20 px, columns 60 px; sized 300 x 200 at (0, 0).
  CTGridCtrl* MakeGrid(int rows, int cols, int fixedCols = 0) { return MakeGridOf<CTGridCtrl>(rows, cols, fixedCols); }
  template <class Grid>
  Grid* MakeGridOf(int rows, int cols, int fixedCols = 0, int w = 300, int h = 200) {
    auto* made = new Grid(rows, cols, 1, fixedCols);
    if (grid) extra.push_back(grid);
    grid = made;
    grid->AddRef();
    grid->Create({0, 0, 300, 200}, nullptr, 0, 0, 0, TSB_NONE);
    _CONTAINER_INFO info;
    info.hHostWnd = host.m_hWnd;
    info.nWidth = w, info.nHeight = h;
    info.pszName = L"grid";
    info.bShow = TRUE;
    info.pParent = owner;
    EXPECT_EQ(grid->InitObject(L"", &info), 1);
    host.AddContainer(grid);
    FillGrid(grid, rows, cols);
    return made;
  }
  void TearDown() override {
    uitest::Pump();
    host.elements.clear();
    host.routes.clear();
    host.focus = host.capture = host.hover = nullptr;
    for (CTGridCtrl* g : extra) g->ReleaseObject(), g->Release();
    if (grid) grid->ReleaseObject(), grid->Release();
    owner->ReleaseObject();
    owner->Release();
    host.DestroyWindow();
    uitest::Reset();
  }

  CComPtr<CGlobalEnv> env;
  wtest::TestHost host;
  FakeOwner* owner = nullptr;
  CTGridCtrl* grid = nullptr;
  std::vector<CTGridCtrl*> extra;  // grids made before the last one
};

}  // namespace gridtest
