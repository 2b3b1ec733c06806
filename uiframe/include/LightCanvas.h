// The two drawing helpers every painting library shares, compiled into each of them:
// CLightCanvas changes a DC's pen, brush, font, background mode and colours, remembers what each change
// replaced the first time, and puts it all back in one call (or when it goes); CMemDC buffers drawing in
// an off-screen bitmap at the target's coordinates and copies it to the target when it goes.
// Both act on the thread that owns the DC they are given.
#pragma once

#include <cmath>
#include <cwchar>

#include "GlobalEnv.h"
#include "SysDPI.h"
#include "gfx/afxgdi.h"
#include "gfx/gdiplus.h"

class CLightCanvas {
 public:
  explicit CLightCanvas(CDC* dc) : m_pDC(dc) {}
  CLightCanvas(const CLightCanvas&) = delete;
  CLightCanvas& operator=(const CLightCanvas&) = delete;
  virtual ~CLightCanvas() { RestoreObjects(); }

  virtual int RestoreObjects() {
    if (m_pDC && m_pDC->m_hDC) {
      if (m_hOldPen) DeleteObject(m_pDC->SelectObject(m_hOldPen));
      if (m_hOldBrush) DeleteObject(m_pDC->SelectObject(m_hOldBrush));
      if (m_nOldBkMode) m_pDC->SetBkMode(m_nOldBkMode);
      if (m_crOldBk != kNone) m_pDC->SetBkColor(m_crOldBk);
      if (m_crOldText != kNone) m_pDC->SetTextColor(m_crOldText);
      if (m_hOldFont) m_pDC->SelectObject(m_hOldFont);
    }
    delete m_pOwnFont;
    m_pOwnFont = nullptr;
    delete m_pMemDC;
    m_pMemDC = nullptr;
    m_hOldPen = m_hOldBrush = m_hOldFont = nullptr;
    m_nOldBkMode = 0;
    m_crOldBk = m_crOldText = kNone;
    return 1;
  }

  int SetBkMode(int mode) {
    if (!Ready()) return 0;
    const int old = m_pDC->SetBkMode(mode);
    if (!m_nOldBkMode) m_nOldBkMode = old;
    return 1;
  }
  int SetBkColor(COLORREF colour) {
    if (!Ready()) return 0;
    const COLORREF old = m_pDC->SetBkColor(colour);
    if (m_crOldBk == kNone) m_crOldBk = old;
    return 1;
  }
  int SetTextColor(COLORREF colour) {
    if (!Ready()) return 0;
    const COLORREF old = m_pDC->SetTextColor(colour);
    if (m_crOldText == kNone) m_crOldText = old;
    return 1;
  }
  // Selects a private copy of `font`; the copy it replaces is deleted.
  int SetFont(CFont* font) {
    if (!Ready() || !font || !font->m_hObject) return 0;
    LOGFONTW lf{};
    font->GetLogFont(&lf);
    auto* own = new CFont;
    if (!own->CreateFontIndirect(&lf)) {
      delete own;
      return 0;
    }
    HGDIOBJ replaced = m_pDC->SelectObject(own->m_hObject);
    if (!m_hOldFont) m_hOldFont = replaced;
    delete m_pOwnFont;  // deselected just now
    m_pOwnFont = own;
    return 1;
  }

  int DrawText(const wchar_t* text, RECT* rect, UINT format, CFont* font) {
    if (!Ready() || !text || !rect) return 0;
    HGDIOBJ previous = font ? m_pDC->SelectObject(font->m_hObject) : nullptr;
    m_pDC->DrawText(text, static_cast<int>(wcslen(text)), rect, format);
    if (previous) m_pDC->SelectObject(previous);
    return 1;
  }
  // From (x, y) to (x2, y2) when both are 0 or more, else from the current position to (x, y).
  int DrawLine(int x, int y, COLORREF colour, int width, int x2 = -1, int y2 = -1) {
    if (!Ready()) return 0;
    CPen pen(PS_SOLID, width, colour);
    HGDIOBJ previous = m_pDC->SelectObject(pen.m_hObject);
    if (x2 >= 0 && y2 >= 0) {
      m_pDC->MoveTo(x, y);
      m_pDC->LineTo(x2, y2);
    } else {
      m_pDC->LineTo(x, y);
    }
    m_pDC->SelectObject(previous);
    return 1;
  }
  // -1 for `fill` or `border` leaves that part out.
  int FillRectWithBorder(RECT* rect, COLORREF border, COLORREF fill) {
    if (!Ready() || !rect) return 0;
    if (fill != kNone) m_pDC->FillSolidRect(rect, fill);
    if (border != kNone) m_pDC->Draw3dRect(rect, border, border);
    return 1;
  }
  SIZE* GetTextExtent(SIZE* out, const wchar_t* text, CFont* font, int count = -1) {
    if (!out) return out;
    *out = {0, 0};
    if (!Ready() || !text) return out;
    HGDIOBJ previous = font ? m_pDC->SelectObject(font->m_hObject) : nullptr;
    *out = m_pDC->GetTextExtent(text, count < 0 ? static_cast<int>(wcslen(text)) : count);
    if (previous) m_pDC->SelectObject(previous);
    return out;
  }

  int PrepareMemDC() {
    if (m_pMemDC) return 1;
    if (!Ready()) return 0;
    auto* mem = new CDC;
    if (!mem->CreateCompatibleDC(m_pDC)) {
      delete mem;
      return 0;
    }
    m_pMemDC = mem;
    return 1;
  }
  CDC* GetMemDC() const { return m_pMemDC; }

  // -1 for `transparent` copies; any other colour is left out.
  int DrawBitmap(int x, int y, CBitmap* bitmap, COLORREF transparent) {
    const SIZE size = BitmapSize(bitmap);
    return StretchBitmapPart(x, y, size.cx, size.cy, bitmap, 0, 0, size.cx, size.cy, transparent);
  }
  int StretchBitmap(int x, int y, int w, int h, CBitmap* bitmap, COLORREF transparent) {
    const SIZE size = BitmapSize(bitmap);
    return StretchBitmapPart(x, y, w, h, bitmap, 0, 0, size.cx, size.cy, transparent);
  }
  int StretchBitmapPart(int x, int y, int w, int h, CBitmap* bitmap, int srcX, int srcY, int srcW, int srcH,
                        COLORREF transparent) {
    if (!Ready() || !bitmap || !bitmap->m_hObject || !PrepareMemDC()) return 0;
    HGDIOBJ previous = m_pMemDC->SelectObject(bitmap->m_hObject);
    if (transparent != kNone)
      m_pDC->TransparentBlt(x, y, w, h, m_pMemDC, srcX, srcY, srcW, srcH, transparent);
    else if (w == srcW && h == srcH)
      m_pDC->BitBlt(x, y, w, h, m_pMemDC, srcX, srcY, SRCCOPY);
    else
      m_pDC->StretchBlt(x, y, w, h, m_pMemDC, srcX, srcY, srcW, srcH, SRCCOPY);
    m_pMemDC->SelectObject(previous);
    return 1;
  }

  // Frame `index` of `count` frames side by side, scaled for the DPI (high-DPI artwork is drawn at double
  // size), placed in `rect` by `align` (0 centre, 1 left, 2 right) and centred vertically.
  static SIZE DrawImage(CDC* dc, Gdiplus::Image* image, const RECT* rect, int index, int count, int align) {
    CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
    auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
    if (!dpi || !image || !dc || !rect || count <= 0) return {0, 0};
    const double fw = static_cast<double>(image->GetWidth()) / count;
    const double ih = image->GetHeight();
    double s = 1.0;
    if (dpi->m_nScaleMode == 1)
      s = dpi->m_nFirstScalePercent / 100.0;
    else if (dpi->m_nScaleMode != 0)
      s = dpi->m_nScalePercent / 100.0;
    if (dpi->GetScalePercent() > 100) s /= 2;
    const int w = static_cast<int>(std::lround(fw * s));
    const int h = static_cast<int>(std::lround(ih * s));
    const int rw = rect->right - rect->left, rh = rect->bottom - rect->top;
    int dx = 0;
    if (align == 0) dx = static_cast<int>(std::trunc((rw - w) / 2.0));
    if (align == 2) dx = rw - w > 0 ? rw - w : 0;
    const int dy = (rh - h) / 2;
    Gdiplus::Graphics graphics(dc->m_hDC);
    graphics.DrawImage(image, Gdiplus::RectF(static_cast<Gdiplus::REAL>(rect->left + dx),
                                             static_cast<Gdiplus::REAL>(rect->top + dy), static_cast<Gdiplus::REAL>(w),
                                             static_cast<Gdiplus::REAL>(h)),
                       static_cast<Gdiplus::REAL>(index * fw), 0, static_cast<Gdiplus::REAL>(fw),
                       static_cast<Gdiplus::REAL>(ih), Gdiplus::UnitPixel);
    return {w, h};
  }

  static SIZE BitmapSize(CBitmap* bitmap) {
    BITMAP bm{};
    if (!bitmap || !bitmap->m_hObject || !bitmap->GetBitmap(&bm)) return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
  }

 protected:
  static constexpr COLORREF kNone = 0xFFFFFFFF;
  bool Ready() const { return m_pDC && m_pDC->m_hDC; }

  CDC* m_pDC;
  CDC* m_pMemDC = nullptr;
  // Handles, not FromHandle wrappers: those are temporary and may be gone by the restore.
  HGDIOBJ m_hOldPen = nullptr;
  HGDIOBJ m_hOldBrush = nullptr;
  HGDIOBJ m_hOldFont = nullptr;
  int m_nOldBkMode = 0;
  COLORREF m_crOldBk = kNone;
  COLORREF m_crOldText = kNone;
  CFont* m_pOwnFont = nullptr;
};

class CMemDC : public CDC {
 public:
  CMemDC(CDC* target, const RECT& rect) : m_pTarget(target), m_rect(rect) {
    if (!target || !target->m_hDC) {
      m_bBuffered = FALSE;
      return;
    }
    if (target->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER) {
      m_bBuffered = FALSE;
      m_hDC = target->m_hDC;
      m_hAttribDC = target->m_hAttribDC;
      return;
    }
    CreateCompatibleDC(target);
    m_bitmap.CreateCompatibleBitmap(target, rect.right - rect.left, rect.bottom - rect.top);
    m_hOldBitmap = SelectObject(m_bitmap.m_hObject);
    SetWindowOrg(rect.left, rect.top);
  }
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;
  ~CMemDC() override {
    if (m_bBuffered) {
      m_pTarget->BitBlt(m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, this,
                        m_rect.left, m_rect.top, SRCCOPY);
      SelectObject(m_hOldBitmap);
    } else {
      m_hDC = m_hAttribDC = nullptr;  // the target's: not ours to delete
    }
  }
  BOOL IsBuffered() const { return m_bBuffered; }

 private:
  CDC* m_pTarget;
  CBitmap m_bitmap;
  HGDIOBJ m_hOldBitmap = nullptr;
  RECT m_rect;
  BOOL m_bBuffered = TRUE;
};
