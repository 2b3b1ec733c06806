// Bitmaps from image files, at their natural size, premultiplied.
#include <QtGui/QImageReader>

#include "d2d_impl.h"
#include "win/path.h"

using namespace pf::gfx::d2d;

CD2DBitmap::CD2DBitmap(CRenderTarget* pParentTarget, LPCWSTR lpszPath, CD2DSizeU, BOOL)
    : CD2DResource(pParentTarget), m_impl(std::make_unique<Impl>()) {
  m_impl->path = lpszPath ? lpszPath : L"";
}

CD2DBitmap::CD2DBitmap(CRenderTarget* pParentTarget) : CD2DResource(pParentTarget), m_impl(std::make_unique<Impl>()) {}

CD2DBitmap::~CD2DBitmap() = default;

HRESULT CD2DBitmap::Create(CRenderTarget*) {
  Impl& b = *m_impl;
  if (b.image) return S_OK;
  if (b.tried || b.path.empty()) return E_FAIL;
  b.tried = true;  // a file that fails once is not read again
  const std::string native = win::ToNativePath(b.path);
  QImageReader reader(QString::fromStdString(native));
  QImage img = reader.read();
  if (img.isNull()) return E_FAIL;
  b.image = std::make_shared<QImage>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  return S_OK;
}

BOOL CD2DBitmap::IsValid() const { return m_impl->image && !m_impl->image->isNull(); }

CD2DSizeU CD2DBitmap::GetPixelSize() const {
  if (!IsValid()) return CD2DSizeU(0, 0);
  return CD2DSizeU(static_cast<UINT32>(m_impl->image->width()), static_cast<UINT32>(m_impl->image->height()));
}

// Bitmaps are 96 DPI: DIPs equal pixels.
CD2DSizeF CD2DBitmap::GetSize() const {
  const CD2DSizeU px = GetPixelSize();
  return CD2DSizeF(static_cast<float>(px.width), static_cast<float>(px.height));
}
