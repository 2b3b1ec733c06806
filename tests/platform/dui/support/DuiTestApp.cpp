#include "DuiTestApp.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ui/app.h"
#include "ui/qt_seam.h"
#include "win/input.h"
#include "win/paint.h"

namespace duitest {
namespace {

class DuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "dui_test";
    static char* argv[] = {name, nullptr};
    ASSERT_TRUE(pf::ui::Start(argc, argv, true));
  }
  void TearDown() override { pf::ui::Stop(); }
};

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new DuiEnvironment);

}  // namespace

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

std::string SaveScreen(HWND hwnd, const std::string& name) {
  QDir().mkpath(QStringLiteral("screens"));
  const std::string path = "screens/" + name + ".png";
  EXPECT_TRUE(pf::ui::SaveWindowPicture(hwnd, std::wstring(path.begin(), path.end())));
  return path;
}

COLORREF Pixel(HWND hwnd, int x, int y) {
  QWidget* w = pf::ui::WidgetOf(hwnd);
  if (!w) return CLR_INVALID;
  const QImage img = w->grab().toImage();
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return CLR_INVALID;
  const QRgb c = img.pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

std::wstring ScratchDir(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::current_path() / "dui_scratch" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.wstring() + L"/";
}

void WriteFile(const std::wstring& path, const std::string& utf8) {
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out << utf8;
}

}  // namespace duitest

namespace duitest {

std::string Utf8(const DuiLib::CDuiString& s) { return QString::fromWCharArray(s.GetString()).toStdString(); }

TestWindow::TestWindow(std::string skinUtf8, int dpi)
    : m_skin(QString::fromStdString(skinUtf8).toStdWString().c_str()), m_dpi(dpi) {}
TestWindow::~TestWindow() {
  // A test that ends without closing its window leaves none behind; the final message must not delete again.
  deleteOnFinal = false;
  if (::IsWindow(GetHWND())) ::DestroyWindow(GetHWND());
  *m_alive = false;
}

HWND TestWindow::Open(int cx, int cy, HWND owner, int x, int y) {
  HWND h = Create(owner, L"test", WS_POPUP | WS_VISIBLE, 0, x, y, cx, cy);
  if (h) {
    UpdateWindow(h);
    Pump();
  }
  return h;
}

void TestWindow::Notify(DuiLib::TNotifyUI& msg) {
  notes.push_back(Utf8(msg.sType) + ":" + (msg.pSender ? Utf8(msg.pSender->GetName()) : std::string()));
  auto alive = m_alive;
  if (onNotify) onNotify(msg);
  if (*alive) WindowImplBase::Notify(msg);  // the handler may have destroyed the window
}

void TestWindow::PreInitWindow() {
  if (m_dpi != 100) m_pm.SetDPIScale(m_dpi);
}

void TestWindow::OnFinalMessage(HWND hWnd) {
  WindowImplBase::OnFinalMessage(hWnd);
  ++finalMessages;
  if (finalCounter) ++*finalCounter;
  if (deleteOnFinal) delete this;
}

DuiLib::CControlUI* TestWindow::CreateControl(LPCTSTR className) { return create ? create(className) : nullptr; }

LRESULT TestWindow::ResponseDefaultKeyEvent(WPARAM key) {
  return onKey ? onKey(key) : WindowImplBase::ResponseDefaultKeyEvent(key);
}

void MouseMove(HWND hwnd, int x, int y) {
  pf::MouseOver(hwnd);
  PostMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  Pump();
}
void MouseDown(HWND hwnd, int x, int y) {
  pf::MouseOver(hwnd);
  PostMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  PostMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  Pump();
}
void MouseUp(HWND hwnd, int x, int y) {
  PostMessage(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessage(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  Pump();
}
void Click(HWND hwnd, int x, int y) {
  MouseDown(hwnd, x, y);
  MouseUp(hwnd, x, y);
}
void Key(HWND hwnd, UINT vk) {
  PostMessage(hwnd, WM_KEYDOWN, vk, 1);
  PostMessage(hwnd, WM_KEYUP, vk, LPARAM(0xC0000001u));
  Pump();
}

}  // namespace duitest

namespace duitest {
struct Picture::Impl {
  QImage img;
};
Picture::Picture(HWND hwnd) : d(std::make_unique<Impl>()) {
  if (QWidget* w = pf::ui::WidgetOf(hwnd)) d->img = w->grab().toImage();
}
Picture::~Picture() = default;
COLORREF Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= d->img.width() || y >= d->img.height()) return CLR_INVALID;
  const QRgb c = d->img.pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}
}  // namespace duitest
