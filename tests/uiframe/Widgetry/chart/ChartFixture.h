// What the chart tests share: an off-screen layer the size of a chart area
// drawn through a D2DResources, its pixels, and pictures under screens/.
#pragma once

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <memory>
#include <string>

#include "ChartStyle.h"
#include "D2DResources.h"
#include "Palette.h"
#include "d2d/d2d_impl.h"

namespace charttest {

// A dark skin for the pictures: the chart colours a palette would give.
inline void UseTestSkin() {
  static CComPtr<CARPalette> palette = [] {
    CComPtr<CARPalette> p(new CARPalette);
    const std::pair<const wchar_t*, DWORD> colours[] = {
        {L"GridHeaderBk.Normal", 0xFF101014},           {L"DXGrid.color_grid_line", 0xFF3A3A40},
        {L"DXGrid.color_crossline_line", 0xFFB0B0B0},   {L"DXGrid.color_crossline_rectfill", 0xFF2C5EA8},
        {L"DXGrid.color_crossline_recttext", 0xFFFFFFFF}, {L"DXGrid.color_price_arrow", 0xFFFF8000},
        {L"DXGrid.color_price_arrow_gray", 0xFF808080}, {L"DXGrid.color_mline_price_line", 0xFFE0E0E0},
        {L"DXGrid.color_mline_avg_line", 0xFFF0C040},   {L"DXGrid.color_label", 0xFFC0C0C0},
        {L"DXGrid.color_newprice_rect", 0xFFFF8000},    {L"DXGrid.color_newprice_rect_text", 0xFFFFFFFF},
        {L"DXGrid.color_newprice_rect_gray", 0xFF606060}, {L"DXGrid.color_candlestick_red_border", 0xFFFF3D3B},
        {L"DXGrid.color_candlestick_green_border", 0xFF43BC7C}, {L"DXGrid.color_candlestick_green", 0xFF43BC7C},
    };
    for (const auto& [key, value] : colours) p->m_mapColors[key] = value;
    return p;
  }();
  ChartStyle::GetInstance()->LoadFrom(palette);
}

inline QImage& ImageOf(CBitmapRenderTarget& target) { return *target.impl().image; }

struct Layer {
  Layer(int w, int h, int dpiPercent = 100) : res(dpiPercent) {
    root.CreateCompatibleRenderTarget(target, CD2DSizeF(static_cast<float>(w), static_cast<float>(h)));
    res.Create(&target);
    target.BeginDraw();
    target.Clear(D2D1::ColorF(0xFFFFFF));
    target.SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
  }
  ~Layer() { target.EndDraw(); }
  // Read while drawing goes on: the raster painter writes straight through.
  const QImage& Image() { return ImageOf(target); }
  QRgb At(int x, int y) { return Image().pixel(x, y); }
  CRenderTarget root;
  CBitmapRenderTarget target;
  D2DResources res;
};

inline std::string SaveScreen(const QImage& image, const std::string& name) {
  QDir().mkpath(QStringLiteral("screens"));
  const std::string path = "screens/" + name + ".png";
  image.save(QString::fromStdString(path));
  return path;
}

// The smallest box of pixels that differ from `background` (right/bottom exclusive); empty when none.
inline QRect InkBox(const QImage& image, QRgb background, QRect within = QRect()) {
  if (within.isNull()) within = image.rect();
  int l = INT32_MAX, t = INT32_MAX, r = -1, b = -1;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if (image.pixel(x, y) != background) {
        l = std::min(l, x);
        t = std::min(t, y);
        r = std::max(r, x);
        b = std::max(b, y);
      }
  return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

}  // namespace charttest
