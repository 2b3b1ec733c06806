// CPoint, CSize and CRect: the geometry helpers over POINT, SIZE and RECT.
// Plain values; any thread. Edges follow the Windows convention: right and
// bottom lie outside the rectangle.
#pragma once

#include <algorithm>

#include "win/types.h"

class CSize;
class CRect;

class CPoint : public POINT {
 public:
  CPoint() noexcept : POINT{0, 0} {}
  CPoint(int x0, int y0) noexcept : POINT{x0, y0} {}
  CPoint(POINT p) noexcept : POINT(p) {}
  CPoint(SIZE s) noexcept : POINT{s.cx, s.cy} {}
  // The signed low and high words, as mouse messages pack them.
  explicit CPoint(LPARAM packed) noexcept : POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)} {}

  void Offset(int dx, int dy) noexcept { x += dx, y += dy; }
  void Offset(POINT p) noexcept { Offset(p.x, p.y); }
  void SetPoint(int x0, int y0) noexcept { x = x0, y = y0; }

  bool operator==(POINT p) const noexcept { return x == p.x && y == p.y; }
  bool operator!=(POINT p) const noexcept { return !(*this == p); }
  CPoint& operator+=(POINT p) noexcept { Offset(p); return *this; }
  CPoint& operator-=(POINT p) noexcept { Offset(-p.x, -p.y); return *this; }
  CPoint& operator+=(SIZE s) noexcept { Offset(s.cx, s.cy); return *this; }
  CPoint& operator-=(SIZE s) noexcept { Offset(-s.cx, -s.cy); return *this; }
  CPoint operator+(POINT p) const noexcept { return CPoint(x + p.x, y + p.y); }
  CPoint operator+(SIZE s) const noexcept { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(SIZE s) const noexcept { return CPoint(x - s.cx, y - s.cy); }
  CPoint operator-() const noexcept { return CPoint(-x, -y); }
  inline CSize operator-(POINT p) const noexcept;
};

class CSize : public SIZE {
 public:
  CSize() noexcept : SIZE{0, 0} {}
  CSize(int cx0, int cy0) noexcept : SIZE{cx0, cy0} {}
  CSize(SIZE s) noexcept : SIZE(s) {}
  CSize(POINT p) noexcept : SIZE{p.x, p.y} {}

  void SetSize(int cx0, int cy0) noexcept { cx = cx0, cy = cy0; }
  bool operator==(SIZE s) const noexcept { return cx == s.cx && cy == s.cy; }
  bool operator!=(SIZE s) const noexcept { return !(*this == s); }
  CSize& operator+=(SIZE s) noexcept { cx += s.cx, cy += s.cy; return *this; }
  CSize& operator-=(SIZE s) noexcept { cx -= s.cx, cy -= s.cy; return *this; }
  CSize operator+(SIZE s) const noexcept { return CSize(cx + s.cx, cy + s.cy); }
  CSize operator-(SIZE s) const noexcept { return CSize(cx - s.cx, cy - s.cy); }
  CSize operator-() const noexcept { return CSize(-cx, -cy); }
};

inline CSize CPoint::operator-(POINT p) const noexcept { return CSize(x - p.x, y - p.y); }

// Rectangle arithmetic for CRect. The Win32 free functions (PtInRect,
// IntersectRect, ...) belong to the window and drawing layers.
namespace pf::rect {
inline bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
inline bool Intersect(RECT* dst, const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  *dst = Empty(r) ? RECT{0, 0, 0, 0} : r;
  return !Empty(r);
}
// An empty rectangle does not count; the union of two empty ones is empty.
inline bool Union(RECT* dst, const RECT& a, const RECT& b) {
  if (Empty(a) && Empty(b)) {
    *dst = RECT{0, 0, 0, 0};
    return false;
  }
  if (Empty(a)) *dst = b;
  else if (Empty(b)) *dst = a;
  else *dst = RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
  return true;
}
}  // namespace pf::rect

class CRect : public RECT {
 public:
  CRect() noexcept : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) noexcept : RECT{l, t, r, b} {}
  CRect(const RECT& r) noexcept : RECT(r) {}
  CRect(const RECT* r) noexcept : RECT(r ? *r : RECT{0, 0, 0, 0}) {}
  CRect(POINT p, SIZE s) noexcept : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
  CRect(POINT topLeft, POINT bottomRight) noexcept : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  CSize Size() const noexcept { return CSize(Width(), Height()); }
  CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const noexcept { return *reinterpret_cast<const CPoint*>(&right); }
  CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }

  operator LPRECT() noexcept { return this; }
  operator LPCRECT() const noexcept { return this; }

  BOOL IsRectEmpty() const noexcept { return pf::rect::Empty(*this); }
  BOOL IsRectNull() const noexcept { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  BOOL PtInRect(POINT p) const noexcept { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  BOOL EqualRect(const RECT* r) const noexcept { return r && *this == *r; }

  void SetRect(int l, int t, int r, int b) noexcept { left = l, top = t, right = r, bottom = b; }
  void SetRectEmpty() noexcept { SetRect(0, 0, 0, 0); }
  void CopyRect(const RECT* r) noexcept { if (r) *static_cast<RECT*>(this) = *r; }
  void InflateRect(int dx, int dy) noexcept { InflateRect(dx, dy, dx, dy); }
  void InflateRect(SIZE s) noexcept { InflateRect(s.cx, s.cy); }
  void InflateRect(int l, int t, int r, int b) noexcept { left -= l, top -= t, right += r, bottom += b; }
  void DeflateRect(int dx, int dy) noexcept { InflateRect(-dx, -dy); }
  void DeflateRect(SIZE s) noexcept { InflateRect(-s.cx, -s.cy); }
  void DeflateRect(int l, int t, int r, int b) noexcept { left += l, top += t, right -= r, bottom -= b; }
  void OffsetRect(int dx, int dy) noexcept { left += dx, right += dx, top += dy, bottom += dy; }
  void OffsetRect(POINT p) noexcept { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) noexcept { OffsetRect(s.cx, s.cy); }
  void MoveToX(int x) noexcept { right = Width() + x, left = x; }
  void MoveToY(int y) noexcept { bottom = Height() + y, top = y; }
  void MoveToXY(int x, int y) noexcept { MoveToX(x), MoveToY(y); }
  void MoveToXY(POINT p) noexcept { MoveToXY(p.x, p.y); }
  BOOL IntersectRect(const RECT* a, const RECT* b) noexcept { return a && b && pf::rect::Intersect(this, *a, *b); }
  BOOL UnionRect(const RECT* a, const RECT* b) noexcept { return a && b && pf::rect::Union(this, *a, *b); }
  // Swaps edges so that left <= right and top <= bottom.
  void NormalizeRect() noexcept {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }

  bool operator==(const RECT& r) const noexcept {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }
  bool operator!=(const RECT& r) const noexcept { return !(*this == r); }
  CRect& operator+=(POINT p) noexcept { OffsetRect(p); return *this; }
  CRect& operator-=(POINT p) noexcept { OffsetRect(-p.x, -p.y); return *this; }
  CRect& operator+=(SIZE s) noexcept { OffsetRect(s); return *this; }
  CRect& operator-=(SIZE s) noexcept { OffsetRect(-s.cx, -s.cy); return *this; }
  CRect& operator&=(const RECT& r) noexcept { IntersectRect(this, &r); return *this; }
  CRect& operator|=(const RECT& r) noexcept { UnionRect(this, &r); return *this; }
  CRect operator+(POINT p) const noexcept { CRect r(*this); r += p; return r; }
  CRect operator-(POINT p) const noexcept { CRect r(*this); r -= p; return r; }
  CRect operator&(const RECT& o) const noexcept { CRect r; r.IntersectRect(this, &o); return r; }
  CRect operator|(const RECT& o) const noexcept { CRect r; r.UnionRect(this, &o); return r; }
};

static_assert(sizeof(CPoint) == sizeof(POINT) && sizeof(CSize) == sizeof(SIZE) && sizeof(CRect) == sizeof(RECT));
