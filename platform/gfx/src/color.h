// The one place where the original platform's colour words meet Qt's:
// COLORREF is 0x00BBGGRR, ARGB (GDI+) is 0xAARRGGBB like QRgb.
#pragma once

#include <QtGui/QColor>

#include "gfx/gditypes.h"

namespace pf::gfx {

inline QRgb RgbOf(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline QColor ColorOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ColorRefOf(QRgb rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }
inline QColor ColorOfArgb(DWORD argb) { return QColor::fromRgba(static_cast<QRgb>(argb)); }
inline DWORD ArgbOf(const QColor& c) { return static_cast<DWORD>(c.rgba()); }

}  // namespace pf::gfx
