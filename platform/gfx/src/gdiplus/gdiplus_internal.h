// What the GDI+ classes keep on the Qt side, and their conversions.
#pragma once

#include <QtGui/QBrush>
#include <QtGui/QFont>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <QtGui/QTransform>

#include <optional>
#include <vector>

#include "gfx/gdiplus.h"

namespace Gdiplus {

struct PathData {
  QPainterPath path;
};

struct GraphicsSettings {
  SmoothingMode smoothing = SmoothingModeDefault;
  TextRenderingHint textHint = TextRenderingHintSystemDefault;
  InterpolationMode interpolation = InterpolationModeDefault;
  PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
  CompositingMode compositing = CompositingModeSourceOver;
  QTransform transform;
  std::optional<QPainterPath> clip;  // in the DC's logical coordinates
};

struct GraphicsData {
  HDC dc = nullptr;
  bool ownsDc = false;
  GraphicsSettings now;
  std::vector<GraphicsSettings> saved;
};

}  // namespace Gdiplus

namespace pf::gfx {

QColor QColorOf(const Gdiplus::Color& c);
QBrush QBrushOf(const Gdiplus::Brush* brush);
QPen QPenOf(const Gdiplus::Pen* pen);
QFont QFontOf(const Gdiplus::Font* font);

}  // namespace pf::gfx
