#include "UiTestApp.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace uitest {
namespace {

std::map<HWND, Handler>& Handlers() {
  static std::map<HWND, Handler> h;
  return h;
}
std::vector<HWND>& Made() {
  static std::vector<HWND> v;
  return v;
}

LRESULT TestProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Log().push_back(Seen{h, msg, wp, lp});
  auto it = Handlers().find(h);
  LRESULT result = 0;
  if (it != Handlers().end() && it->second && it->second(h, msg, wp, lp, &result)) return result;
  return DefWindowProc(h, msg, wp, lp);
}

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "ui_test";
    static char* argv[] = {name, nullptr};
    ASSERT_TRUE(pf::ui::Start(argc, argv, true));
    for (bool dbl : {false, true}) {
      WNDCLASS wc{};
      wc.style = dbl ? CS_DBLCLKS : 0;
      wc.lpfnWndProc = TestProc;
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = dbl ? L"VzUiTestDbl" : L"VzUiTest";
      RegisterClass(&wc);
    }
  }
  void TearDown() override {
    Reset();
    pf::ui::Stop();
  }
};

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace

std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

std::vector<UINT> Messages(HWND only, const std::vector<UINT>& skip) {
  std::vector<UINT> out;
  for (const Seen& s : Log())
    if ((!only || s.hwnd == only) && std::find(skip.begin(), skip.end(), s.msg) == skip.end()) out.push_back(s.msg);
  return out;
}

std::vector<Seen> Only(const std::vector<UINT>& keep, HWND only) {
  std::vector<Seen> out;
  for (const Seen& s : Log())
    if ((!only || s.hwnd == only) && std::find(keep.begin(), keep.end(), s.msg) != keep.end()) out.push_back(s);
  return out;
}

void SetHandler(HWND hwnd, Handler h) { Handlers()[hwnd] = std::move(h); }

HWND MakeWindow(DWORD style, RECT rc, HWND parent, DWORD exStyle, bool dblclks) {
  HWND h = CreateWindowEx(exStyle, dblclks ? L"VzUiTestDbl" : L"VzUiTest", L"test", style, rc.left, rc.top,
                          rc.right - rc.left, rc.bottom - rc.top, parent, nullptr, nullptr, nullptr);
  if (h) Made().push_back(h);
  return h;
}

void Pump() {
  for (int round = 0; round < 4; ++round) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    QCoreApplication::processEvents();
  }
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

QWidget* Widget(HWND hwnd) { return pf::ui::WidgetOf(hwnd); }

std::string SaveScreen(HWND hwnd, const std::string& name) {
  QDir().mkpath(QStringLiteral("screens"));
  const std::string path = "screens/" + name + ".png";
  EXPECT_TRUE(pf::ui::SaveWindowPicture(hwnd, std::wstring(path.begin(), path.end())));
  return path;
}

COLORREF ShownPixel(HWND hwnd, int x, int y) {
  QWidget* w = Widget(hwnd);
  if (!w) return CLR_INVALID;
  const QImage img = w->grab().toImage();
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return CLR_INVALID;
  const QRgb c = img.pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

void Reset() {
  for (HWND h : Made())
    if (IsWindow(h)) DestroyWindow(h);
  Made().clear();
  Handlers().clear();
  Pump();
  Log().clear();
}

}  // namespace uitest
