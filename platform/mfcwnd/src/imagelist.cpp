#include "mfc/imagelist.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cwchar>

#include "gfx/afxgdi.h"
#include "gfx/surface.h"

struct PfImageList {
  int cx = 0;
  int cy = 0;
  int count = 0;
  QImage strip;  // ARGB32 premultiplied, count * cx wide
  COLORREF bk = CLR_NONE;
};

namespace {

// Makes room for `more` images.
void Grow(PfImageList& list, int more) {
  QImage bigger((list.count + more) * list.cx, list.cy, QImage::Format_ARGB32_Premultiplied);
  bigger.fill(Qt::transparent);
  if (list.count) {
    QPainter p(&bigger);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, list.strip);
  }
  list.strip = std::move(bigger);
}

int Append(PfImageList& list, const QImage& images) {
  const int n = images.width() / list.cx;
  if (n <= 0 || images.height() < list.cy) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  const int first = list.count;
  Grow(list, n);
  QPainter p(&list.strip);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(first * list.cx, 0, images, 0, 0, n * list.cx, list.cy);
  list.count += n;
  return first;
}

}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
  if (m_hImageList || cx <= 0 || cy <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  m_hImageList = new PfImageList;
  m_hImageList->cx = cx;
  m_hImageList->cy = cy;
  return TRUE;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  delete m_hImageList;
  m_hImageList = nullptr;
  return TRUE;
}

int CImageList::Add(HBITMAP hbmImage, COLORREF crMask) {
  const QImage* source = m_hImageList ? pf::gfx::BitmapImage(hbmImage) : nullptr;
  if (!source) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  QImage images = source->convertToFormat(QImage::Format_ARGB32);
  if (crMask != CLR_NONE) {
    const QRgb key = qRgb(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
    for (int y = 0; y < images.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(images.scanLine(y));
      for (int x = 0; x < images.width(); ++x)
        if ((line[x] & 0x00FFFFFFu) == (key & 0x00FFFFFFu)) line[x] = 0;
    }
  }
  return Append(*m_hImageList, images.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

int CImageList::Add(HICON hIcon) {
  const QImage* icon = m_hImageList ? pf::gfx::IconImage(hIcon) : nullptr;
  if (!icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  return Append(*m_hImageList, icon->scaled(m_hImageList->cx, m_hImageList->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

BOOL CImageList::Remove(int nImage) {
  if (!m_hImageList) return FALSE;
  PfImageList& list = *m_hImageList;
  if (nImage == -1) {
    list.count = 0;
    list.strip = QImage();
    return TRUE;
  }
  if (nImage < 0 || nImage >= list.count) return FALSE;
  QImage rest((list.count - 1) * list.cx, list.cy, QImage::Format_ARGB32_Premultiplied);
  rest.fill(Qt::transparent);
  {
    QPainter p(&rest);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, list.strip, 0, 0, nImage * list.cx, list.cy);
    p.drawImage(nImage * list.cx, 0, list.strip, (nImage + 1) * list.cx, 0, -1, list.cy);
  }
  list.strip = std::move(rest);
  --list.count;
  return TRUE;
}

int CImageList::GetImageCount() const { return m_hImageList ? m_hImageList->count : 0; }
SIZE CImageList::GetImageSize() const {
  return m_hImageList ? SIZE{m_hImageList->cx, m_hImageList->cy} : SIZE{0, 0};
}

COLORREF CImageList::SetBkColor(COLORREF cr) {
  if (!m_hImageList) return CLR_NONE;
  const COLORREF old = m_hImageList->bk;
  m_hImageList->bk = cr;
  return old;
}
COLORREF CImageList::GetBkColor() const { return m_hImageList ? m_hImageList->bk : CLR_NONE; }

BOOL CImageList::Draw(HDC hdc, int nImage, POINT pt, UINT nStyle) const {
  if (!m_hImageList || nImage < 0 || nImage >= m_hImageList->count || !hdc) return FALSE;
  const PfImageList& list = *m_hImageList;
  if (!(nStyle & ILD_TRANSPARENT) && list.bk != CLR_NONE) {
    HBRUSH bk = CreateSolidBrush(list.bk);
    RECT rc{pt.x, pt.y, pt.x + list.cx, pt.y + list.cy};
    FillRect(hdc, &rc, bk);
    DeleteObject(bk);
  }
  HBITMAP image = pf::gfx::MakeBitmap(list.strip.copy(nImage * list.cx, 0, list.cx, list.cy));
  HDC mem = CreateCompatibleDC(hdc);
  if (!image || !mem) {
    if (mem) DeleteDC(mem);
    if (image) DeleteObject(image);
    return FALSE;
  }
  HGDIOBJ old = SelectObject(mem, image);
  const BYTE strength = (nStyle & ILD_BLEND50) ? 128 : (nStyle & ILD_BLEND25) ? 192 : 255;
  const BOOL ok = AlphaBlend(hdc, pt.x, pt.y, list.cx, list.cy, mem, 0, 0, list.cx, list.cy,
                             BLENDFUNCTION{AC_SRC_OVER, 0, strength, AC_SRC_ALPHA});
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(image);
  return ok;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return Add(pbmImage ? static_cast<HBITMAP>(*pbmImage) : nullptr, crMask);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const {
  return pDC ? Draw(pDC->m_hDC, nImage, pt, nStyle) : FALSE;
}
