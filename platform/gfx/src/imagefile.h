// Reading picture files named by the terminal's Windows-style paths.
#pragma once

#include <QtGui/QImage>

#include "gfx/gditypes.h"

namespace pf::gfx {

// The picture in `path` (BMP, PNG, ICO, JPEG, GIF: whatever Qt reads). For a
// file of several pictures (ICO) the one nearest to `want` is taken when
// `want` is valid, else the largest. Null when unreadable.
QImage ReadPicture(LPCWSTR path, QSize want = QSize());
QImage ReadPicture(const QByteArray& bytes, QSize want = QSize());

}  // namespace pf::gfx
