// CImageList: images of one size kept side by side in one 32-bit bitmap,
// drawn transparently (alpha, or a mask colour made transparent when added).
// Used on one thread at a time.
#pragma once

#include "gfx/gdi.h"
#include "mfc/atltypes.h"

class CDC;
class CBitmap;
struct PfImageList;
using HIMAGELIST = PfImageList*;

// Create flags (ILC_*) and Draw styles (ILD_*)
#define ILC_MASK 0x0001u
#define ILC_COLOR32 0x0020u
#define ILD_NORMAL 0x0000u
#define ILD_TRANSPARENT 0x0001u
#define ILD_BLEND25 0x0002u
#define ILD_BLEND50 0x0004u
#define ILD_BLEND ILD_BLEND50
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

class CImageList {
 public:
  CImageList() = default;
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }

  // An empty list of cx x cy images. FALSE when it exists already or a size is not positive.
  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  BOOL DeleteImageList();

  // Appends the bitmap cut into images of the list's width (a partial last
  // one is dropped); pixels of crMask become transparent (CLR_NONE: none).
  // The index of the first image added, -1 on failure.
  int Add(HBITMAP hbmImage, COLORREF crMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  // The icon's picture, scaled to the image size.
  int Add(HICON hIcon);
  BOOL Remove(int nImage);  // -1 removes every image
  int GetImageCount() const;
  SIZE GetImageSize() const;
  // The colour drawn under transparent pixels with ILD_NORMAL; CLR_NONE draws nothing there.
  COLORREF SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const;

  // ILD_TRANSPARENT (or CLR_NONE background): blends by the image's alpha;
  // ILD_NORMAL: fills the background colour first; ILD_BLEND50/25: half or
  // quarter strength, as grayed entries are drawn.
  BOOL Draw(HDC hdc, int nImage, POINT pt, UINT nStyle) const;
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const;
};
