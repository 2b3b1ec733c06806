// The bitmap factory of Artbin, made by class id: one cached object per folded name, failed loads retried,
// exact-path image keys, and pictures drawn through it.
#include <QtGui/QImage>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FrameInterfaces.h"
#include "GfxTestApp.h"
#include "gfx/afxgdi.h"
#include "gfx/gdiplus.h"
#include "win/comptr.h"
#include "win/module.h"

namespace fs = std::filesystem;

namespace {

constexpr wchar_t kBitmapFactoryId[] = L"{F0B0BFAB-E64F-4e34-5C6D-41D622C2441E}";
using GetClassObjectFn = int (*)(IUnknown**, const wchar_t*);

class BitmapFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("bitmapfactory_" + std::to_string(getpid()));
    fs::create_directories(root_ / "Skin");
    HMODULE module = LoadLibraryW(VZ_BIN_DIR L"/libArtbin.so");
    ASSERT_NE(module, nullptr);
    auto get = reinterpret_cast<GetClassObjectFn>(GetProcAddress(module, "GetClassObject"));
    ASSERT_NE(get, nullptr);
    IUnknown* made = nullptr;
    ASSERT_EQ(get(&made, kBitmapFactoryId), 0);
    factory_ = dynamic_cast<IBitmapFactory*>(made);
    made->Release();
    ASSERT_TRUE(factory_);
    EXPECT_EQ(factory_->SetResourceDir(root_.wstring().c_str()), 1);
  }
  void TearDown() override {
    factory_.Release();  // frees every cached picture; ASan sees a second free
    fs::remove_all(root_);
  }
  // A w x h picture in four colour quadrants (red, green / blue, white), written by Qt.
  void MakePicture(const fs::path& relative, int w = 8, int h = 6) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        image.setPixel(x, y, y < h / 2 ? (x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                       : (x < w / 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
    ASSERT_TRUE(image.save(QString::fromStdString((root_ / relative).string())));
  }
  std::wstring Full(const char* relative) { return (root_ / relative).wstring(); }

  fs::path root_;
  CComPtr<IBitmapFactory> factory_;
};

TEST_F(BitmapFactoryTest, SpellingsOfOneNameFoldToOneBitmapReadOnce) {
  MakePicture("Skin/Btn.bmp");
  CBitmap* first = factory_->GetBitmap(L"Skin\\Btn.bmp");
  ASSERT_NE(first, nullptr);
  fs::remove(root_ / "Skin/Btn.bmp");  // later requests must not touch the disk
  EXPECT_EQ(factory_->GetBitmap(L"skin\\btn.BMP"), first);
  EXPECT_EQ(factory_->GetDirBitmap(L"SKIN", L"Btn.bmp"), first);
  BITMAP info{};
  ASSERT_TRUE(first->GetBitmap(&info));
  EXPECT_EQ(info.bmWidth, 8);
  EXPECT_EQ(info.bmHeight, 6);
}

TEST_F(BitmapFactoryTest, FailedLoadsAreRetried) {
  EXPECT_EQ(factory_->GetBitmap(L"Skin\\Late.bmp"), nullptr);
  EXPECT_EQ(factory_->GetDirImage(L"Skin", L"Late.png"), nullptr);
  std::ofstream(root_ / "Skin/Late.bmp") << "not a bitmap";
  EXPECT_EQ(factory_->GetBitmap(L"Skin\\Late.bmp"), nullptr);
  MakePicture("Skin/Late.bmp");
  MakePicture("Skin/Late.png");
  EXPECT_NE(factory_->GetBitmap(L"Skin\\Late.bmp"), nullptr);
  Gdiplus::Bitmap* image = factory_->GetDirImage(L"Skin", L"Late.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(factory_->GetDirImage(L"skin", L"late.PNG"), image);
}

TEST_F(BitmapFactoryTest, NullArgumentsGiveNull) {
  MakePicture("Skin/Btn.bmp");
  struct Case {
    const wchar_t* folder;
    const wchar_t* name;
  } const cases[] = {{nullptr, L"Btn.bmp"}, {L"Skin", nullptr}, {nullptr, nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(factory_->GetDirBitmap(c.folder, c.name), nullptr);
    EXPECT_EQ(factory_->GetDirImage(c.folder, c.name), nullptr);
  }
  EXPECT_EQ(factory_->GetBitmap(nullptr), nullptr);
  EXPECT_EQ(factory_->LoadImageFile(nullptr, true), nullptr);
}

TEST_F(BitmapFactoryTest, ImageFileKeysAreThePathsAsGiven) {
  MakePicture("Skin/Logo.png");
  const std::wstring exact = Full("Skin/Logo.png");
  const std::wstring other = Full("skin/logo.png");
  Gdiplus::Image* cached = factory_->LoadImageFile(exact.c_str(), true);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(factory_->LoadImageFile(exact.c_str(), true), cached);
  // Once cached, even an uncached request answers with the factory's own image.
  EXPECT_EQ(factory_->LoadImageFile(exact.c_str(), false), cached);
  Gdiplus::Image* second = factory_->LoadImageFile(other.c_str(), true);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, cached);
  // An uncached image is new each time and belongs to the caller.
  MakePicture("Skin/Free.png");
  const std::wstring free = Full("Skin/Free.png");
  Gdiplus::Image* a = factory_->LoadImageFile(free.c_str(), false);
  Gdiplus::Image* b = factory_->LoadImageFile(free.c_str(), false);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  delete a;
  delete b;
  EXPECT_EQ(factory_->LoadImageFile(Full("Skin/None.png").c_str(), true), nullptr);
  std::ofstream(root_ / "Skin/Broken.png") << "no picture here";
  EXPECT_EQ(factory_->LoadImageFile(Full("Skin/Broken.png").c_str(), true), nullptr);
}

TEST_F(BitmapFactoryTest, PicturesDrawnThroughTheFactory) {
  MakePicture("Skin/Btn.bmp", 20, 10);
  MakePicture("Skin/Logo.png", 20, 10);
  gfxtest::MemCanvas canvas(60, 20);
  CBitmap* bitmap = factory_->GetBitmap(L"skin\\btn.bmp");
  ASSERT_NE(bitmap, nullptr);
  HDC source = CreateCompatibleDC(canvas.dc);
  HGDIOBJ old = SelectObject(source, *bitmap);
  ASSERT_TRUE(BitBlt(canvas.dc, 5, 5, 20, 10, source, 0, 0, SRCCOPY));
  SelectObject(source, old);
  DeleteDC(source);
  {
    Gdiplus::Graphics graphics(canvas.dc);
    Gdiplus::Image* image = factory_->LoadImageFile(Full("Skin/Logo.png").c_str(), true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(graphics.DrawImage(image, 35, 5), Gdiplus::Ok);
  }
  gfxtest::SaveScreen(canvas.Image(), "artbin_bitmap_factory");
  struct Probe {
    int x, y;
    COLORREF colour;
  } const probes[] = {
      {4, 5, RGB(255, 255, 255)},   {5, 5, RGB(255, 0, 0)},     {24, 5, RGB(0, 255, 0)},  {5, 14, RGB(0, 0, 255)},
      {24, 14, RGB(255, 255, 255)}, {25, 10, RGB(255, 255, 255)}, {35, 5, RGB(255, 0, 0)}, {54, 5, RGB(0, 255, 0)},
      {35, 14, RGB(0, 0, 255)},     {30, 10, RGB(255, 255, 255)},
  };
  for (const Probe& p : probes) EXPECT_EQ(canvas.At(p.x, p.y), p.colour) << p.x << "," << p.y;
}

}  // namespace
