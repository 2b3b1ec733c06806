#include "GfxTestApp.h"

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/surface.h"

namespace gfxtest {
namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "gfx_test";
    static char* argv[] = {name, nullptr};
    app_ = new QGuiApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QGuiApplication* app_ = nullptr;
};

[[maybe_unused]] auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

MemCanvas::MemCanvas(int w, int h) {
  dc = CreateCompatibleDC(nullptr);
  bitmap = CreateCompatibleBitmap(dc, w, h);
  old = SelectObject(dc, bitmap);
  RECT all{0, 0, w, h};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

MemCanvas::~MemCanvas() {
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

const QImage& MemCanvas::Image() const { return *pf::gfx::BitmapImage(bitmap); }

COLORREF MemCanvas::At(int x, int y) const { return PixelAt(Image(), x, y); }

COLORREF PixelAt(const QImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return CLR_INVALID;
  const QRgb v = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
  return RGB(qRed(v), qGreen(v), qBlue(v));
}

RECT InkBox(const QImage& image, COLORREF background) {
  RECT box{image.width(), image.height(), 0, 0};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (PixelAt(image, x, y) != background) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  if (box.right <= box.left) box = RECT{0, 0, 0, 0};
  return box;
}

std::string SaveScreen(const QImage& image, const std::string& name) {
  QDir().mkpath(QStringLiteral("screens"));
  const QString path = QDir::current().absoluteFilePath(QStringLiteral("screens/%1.png").arg(QString::fromStdString(name)));
  image.save(path);
  return path.toStdString();
}

}  // namespace gfxtest
