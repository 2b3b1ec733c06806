// The seam between the drawing layer and the window layer: DCs on images the
// window layer owns, and the Qt objects behind bitmaps, regions and icons.
// Qt types on purpose: only platform code includes this header (and links
// Qt6::Gui itself).
//
// Threads: a surface DC is used by one thread at a time (the UI thread).
#pragma once

#include <QtGui/QImage>
#include <QtGui/QRegion>

#include "gfx/gdi.h"

namespace pf::gfx {

// A DC that draws into `target`, which the caller owns. The image must
// outlive the DC and must not be reassigned or resized while the DC exists
// (end its painter with EndSurfacePainting first, or make a new DC). Any
// 32-bit format works; Format_RGB32 or Format_ARGB32_Premultiplied are the
// fast ones. Null for a null target.
HDC CreateSurfaceDC(QImage* target);

// The update region, in device (image) coordinates: drawing is clipped to it,
// intersected with the clip the application selects (SelectClipRgn and
// friends only ever narrow it). ClearSurfaceClip removes it again.
void SetSurfaceClip(HDC dc, const QRegion& systemClip);
void ClearSurfaceClip(HDC dc);

// Ends the DC and what it holds; FALSE (ERROR_INVALID_HANDLE) for a DC
// already deleted or not made by CreateSurfaceDC, so releasing twice is safe.
BOOL DeleteSurfaceDC(HDC dc);

// Ends the DC's painter on its image now (it begins again on the next
// drawing call); the image is then free to be read, copied or replaced.
void EndSurfacePainting(HDC dc);

// The dots per inch every DC reports (GetDeviceCaps LOGPIXELSX/Y) and point
// sizes convert with; 96 until the window layer sets the screen's.
void SetLogicalDpi(int dpi);
int LogicalDpi();

// The image a DC draws on: the surface, or a memory DC's selected bitmap.
QImage* DcImage(HDC dc);

// The bitmap's image (32-bit, B,G,R,A bytes in memory); null when the handle
// is not a bitmap. Owned by the bitmap: valid until DeleteObject.
QImage* BitmapImage(HBITMAP bitmap);
// A new bitmap holding a copy of `image`, converted to a 32-bit format.
HBITMAP MakeBitmap(const QImage& image);

// The region's shape; empty for an unknown handle.
QRegion RegionOf(HRGN region);
// A new region object holding `region` (delete it with DeleteObject).
HRGN MakeRegion(const QRegion& region);

// Icons and cursors: the picture (ARGB32 premultiplied) and hot spot. Null
// when the handle is not an icon. Owned by the icon: valid until DestroyIcon.
const QImage* IconImage(HICON icon, QPoint* hotspot = nullptr);
// A new icon (or cursor, with `cursor`) holding a copy of `image`.
HICON MakeIcon(const QImage& image, QPoint hotspot = {}, bool cursor = false);

}  // namespace pf::gfx
