// What every drawing test shares: a QGuiApplication on the offscreen
// platform (fonts need one), reading pixels back, and saving a picture under
// the build folder (screens/) for a person to look at.
#pragma once

#include <QtGui/QImage>

#include <string>

#include "gfx/gdi.h"

namespace gfxtest {

// A fresh memory DC with a w x h 32-bit bitmap selected, filled white.
struct MemCanvas {
  MemCanvas(int w, int h);
  ~MemCanvas();
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  const QImage& Image() const;
  COLORREF At(int x, int y) const;  // device coordinates, straight from the bits
};

// The colour of one pixel as a COLORREF, CLR_INVALID outside the image.
COLORREF PixelAt(const QImage& image, int x, int y);
// The smallest rectangle holding every pixel that differs from `background`;
// empty when none does.
RECT InkBox(const QImage& image, COLORREF background);
// Writes screens/<name>.png in the test's working folder; returns the path.
std::string SaveScreen(const QImage& image, const std::string& name);

}  // namespace gfxtest
