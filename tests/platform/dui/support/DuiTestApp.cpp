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
