// Render windows and their manager: order, routing, hover, and the layer
// order of the composed picture.
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include "ChartFixture.h"
#include "ChartStyle.h"
#include "RenderWindow.h"

namespace {

struct Call {
  std::string window, what;
  int x, y;
  bool operator==(const Call&) const = default;
};
std::vector<Call> g_calls;

// Fills its main layer with one colour and, with a float layer, a square over it.
class Probe : public RenderWindow {
 public:
  Probe(RenderContext* ctx, const char* name, int w, int h, int z = 10, bool withFloat = false, int stop = 0)
      : RenderWindow(ctx, name, 0, 0, w, h, z, 100), stop_(stop) {
    m_hasFloatLayer = withFloat;
    if (withFloat) SetRect(0, 0, w, h);
  }
  void OnMouseMove(UINT, int x, int y, int* handled) override { Record("move", x, y, handled); }
  void OnMouseLeave(int*) override { g_calls.push_back({m_name, "leave", 0, 0}); }
  void OnLButtonDown(UINT, int x, int y, int* handled) override { Record("down", x, y, handled); }
  int OnMouseWheel(UINT, short, int x, int y, int* handled) override {
    Record("wheel", x, y, handled);
    return *handled;
  }
  void OnSetCursor(int* handled, int* kind) override {
    if (stop_) {
      *handled = 1;
      *kind = 3;
    }
  }
  void Draw() override {
    ++draws;
    m_mainLayer->BeginDraw();
    m_mainLayer->Clear(colour);
    m_mainLayer->EndDraw();
    m_dirty = false;
  }
  void DrawFloat() override {
    m_floatLayer->BeginDraw();
    m_floatLayer->Clear(D2D1::ColorF(0, 0, 0, 0));
    CD2DSolidColorBrush brush(m_floatLayer.get(), D2D1::ColorF(0x0000FF));
    m_floatLayer->FillRectangle(CD2DRectF(0, 0, 5, 5), &brush);
    m_floatLayer->EndDraw();
  }
  D2D1_COLOR_F colour = D2D1::ColorF(0xFF0000);
  int draws = 0;

 private:
  void Record(const char* what, int x, int y, int* handled) {
    g_calls.push_back({m_name, what, x, y});
    *handled = stop_;
  }
  int stop_;
};

struct Chart {
  Chart() : res(100) {
    root.CreateCompatibleRenderTarget(window, CD2DSizeF(100, 60));
    res.Create(&window);
    ctx.resources = &res;
    g_calls.clear();
  }
  CRenderTarget root;
  CBitmapRenderTarget window;
  D2DResources res;
  RenderContext ctx;
  RenderWindowManager manager{&res};
};

TEST(RenderWindowManager, OrderDuplicatesAndRouting) {
  Chart chart;
  for (const char* name : {"windowsStockTitle", "windows1", "windowsMenuBottom", "windowDrawTools", "windowsMenu"})
    ASSERT_TRUE(chart.manager.AddRenderWindow(std::make_shared<Probe>(&chart.ctx, name, 100, 60)));
  EXPECT_FALSE(chart.manager.AddRenderWindow(std::make_shared<Probe>(&chart.ctx, "windows1", 10, 10)));
  EXPECT_FALSE(chart.manager.AddRenderWindow(nullptr));
  std::vector<std::string> order;
  for (auto& w : chart.manager.GetSortedWindows()) order.push_back(w->m_name);
  EXPECT_EQ(order, (std::vector<std::string>{"windowDrawTools", "windows1", "windowsMenu", "windowsMenuBottom",
                                             "windowsStockTitle"}));
  // a lower z-order goes first whatever its name
  auto early = std::make_shared<Probe>(&chart.ctx, "zz", 10, 10, 5);
  chart.manager.AddRenderWindow(early);
  EXPECT_EQ(chart.manager.GetSortedWindows().front()->m_name, "zz");

  // nobody handles: the press reaches every window under the point, in order
  chart.manager.OnLButtonDown(0, 3, 4);
  ASSERT_EQ(g_calls.size(), 6u);
  EXPECT_EQ(g_calls[0], (Call{"zz", "down", 3, 4}));
  EXPECT_EQ(g_calls[1].window, "windowDrawTools");
}

TEST(RenderWindowManager, EdgesLocalCoordinatesHoverAndWheel) {
  Chart chart;
  auto left = std::make_shared<Probe>(&chart.ctx, "a", 50, 60, 10, false, 1);
  auto right = std::make_shared<Probe>(&chart.ctx, "b", 50, 60, 10, false, 1);
  chart.manager.AddRenderWindow(left);
  chart.manager.AddRenderWindow(right);
  left->SetRect(0, 0, 50, 60);
  right->SetRect(50, 0, 50, 40);
  right->m_left = 50.7f;  // local x uses the truncated origin

  chart.manager.OnLButtonDown(0, 50, 10);  // the right edge of "a" is outside it
  ASSERT_EQ(g_calls.size(), 0u) << "x = 50 is left of b's 50.7 and on a's right edge";
  chart.manager.OnLButtonDown(0, 51, 10);
  EXPECT_EQ(g_calls, (std::vector<Call>{{"b", "down", 1, 10}}));

  g_calls.clear();
  chart.manager.OnMouseMove(0, 10, 10);
  chart.manager.OnMouseMove(0, 70, 50);  // below b, outside every window
  chart.manager.OnMouseMove(0, 70, 55);
  EXPECT_EQ(g_calls, (std::vector<Call>{{"a", "move", 10, 10}, {"a", "leave", 0, 0}, {"a", "leave", 0, 0}}));

  EXPECT_EQ(chart.manager.OnMouseWheel(0, 120, 10, 10), 1);
  EXPECT_EQ(chart.manager.OnMouseWheel(0, 120, 70, 50), 0);

  int handled = 0, kind = 0;
  chart.manager.OnSetCursor(&handled, &kind);
  EXPECT_EQ(kind, 3);
}

TEST(RenderWindowManager, ComposesMainThenFloatInWindowOrder) {
  Chart chart;
  ChartStyle::GetInstance()->LoadFrom(nullptr);  // background 0xFFFFFFFF: white
  auto under = std::make_shared<Probe>(&chart.ctx, "a", 60, 60, 10, true);
  auto over = std::make_shared<Probe>(&chart.ctx, "b", 40, 40);
  over->colour = D2D1::ColorF(0x00FF00);
  auto hidden = std::make_shared<Probe>(&chart.ctx, "c", 100, 60);
  hidden->m_visible = false;
  auto empty = std::make_shared<Probe>(&chart.ctx, "d", 0, 0);
  chart.manager.AddRenderWindow(under);
  chart.manager.AddRenderWindow(over);
  chart.manager.AddRenderWindow(hidden);
  chart.manager.AddRenderWindow(empty);
  over->SetRect(30, 20, 40, 40);

  chart.window.BeginDraw();
  chart.manager.OnDraw2D();
  chart.window.EndDraw();
  const QImage& img = charttest::ImageOf(chart.window);
  charttest::SaveScreen(img, "render_layers");
  EXPECT_EQ(img.pixel(2, 2), qRgb(0, 0, 255)) << "a's float layer over its main layer";
  EXPECT_EQ(img.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(40, 30), qRgb(0, 255, 0)) << "b is composed after a";
  EXPECT_EQ(img.pixel(80, 10), qRgb(255, 255, 255)) << "hidden c and empty d draw nothing";
  EXPECT_EQ(hidden->draws, 0);
  EXPECT_EQ(empty->draws, 0);

  // down to nothing and back
  under->SetRect(0, 0, 0, 0);
  under->SetRect(0, 0, 60, 60);
  chart.window.BeginDraw();
  chart.manager.OnDraw2D();
  chart.window.EndDraw();
  EXPECT_EQ(charttest::ImageOf(chart.window).pixel(10, 10), qRgb(255, 0, 0));
}

}  // namespace
