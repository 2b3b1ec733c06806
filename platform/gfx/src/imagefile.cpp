#include "imagefile.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>

#include "win/path.h"

namespace pf::gfx {
namespace {

QImage ReadFrom(QImageReader& reader, QSize want) {
  QImage best;
  const int count = std::max(1, reader.imageCount());
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    QImage img = reader.read();
    if (img.isNull()) continue;
    auto score = [&](const QImage& m) {
      return want.isValid() ? -std::abs(m.width() - want.width()) - std::abs(m.height() - want.height())
                            : m.width() * m.height();
    };
    if (best.isNull() || score(img) > score(best)) best = img;
  }
  return best;
}

}  // namespace

QImage ReadPicture(LPCWSTR path, QSize want) {
  if (!path || !*path) return {};
  QImageReader reader(QString::fromStdString(win::ToNativePath(path)));
  return ReadFrom(reader, want);
}

QImage ReadPicture(const QByteArray& bytes, QSize want) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return ReadFrom(reader, want);
}

}  // namespace pf::gfx
