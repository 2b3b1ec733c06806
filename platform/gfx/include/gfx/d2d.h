// Direct2D/DirectWrite through the class library's wrapper names, over the
// drawing layer. Qt-free: the Qt objects live behind each class's Impl.
//
// What decides pixels (the charts count on it):
// - DIPs are pixels at 96 DPI; a target's DPI d scales drawing by d/96.
// - Aliased coverage follows the pixel-centre rule with a top-left tie-break:
//   pixel (i, j) is covered when (i+0.5, j+0.5) is inside the shape; centres
//   on left/top edges count, on right/bottom edges not. A line is the
//   rectangle centred on it (flat caps). Axis-aligned rectangles and lines
//   are computed as integer spans, other aliased shapes by a scanline filler
//   of the same rule. Per-primitive antialiasing is Qt's area coverage.
// - Strokes: flat caps and miter joins by default; dashes are cut here, in
//   stroke-width units, the phase restarting with every call. Triangle caps
//   are drawn round. Aliased axis-aligned round caps are taken as square
//   caps (the same pixels up to width 2).
// - Text: vertically centred on the line height, never clipped; one set of
//   metrics (and a measure cache) for measuring and drawing.
// - Clear fills the current clip, alpha included (alpha 0 is transparent).
// - There is no device loss: EndDraw returns S_OK.
//
// Threads: a target and everything made on it belong to one thread (the UI
// thread of its window).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/gditypes.h"
#include "win/types.h"

using UINT32 = uint32_t;

struct D2D1_COLOR_F {
  float r, g, b, a;
};
using D2D_COLOR_F = D2D1_COLOR_F;
struct D2D1_POINT_2F {
  float x, y;
};
using D2D_POINT_2F = D2D1_POINT_2F;
struct D2D1_SIZE_F {
  float width, height;
};
using D2D_SIZE_F = D2D1_SIZE_F;
struct D2D1_SIZE_U {
  UINT32 width, height;
};
using D2D_SIZE_U = D2D1_SIZE_U;
struct D2D1_RECT_F {
  float left, top, right, bottom;
};
using D2D_RECT_F = D2D1_RECT_F;
struct D2D1_ROUNDED_RECT {
  D2D1_RECT_F rect;
  float radiusX, radiusY;
};
struct D2D1_ELLIPSE {
  D2D1_POINT_2F point;
  float radiusX, radiusY;
};

enum D2D1_ANTIALIAS_MODE { D2D1_ANTIALIAS_MODE_PER_PRIMITIVE = 0, D2D1_ANTIALIAS_MODE_ALIASED = 1 };
enum D2D1_TEXT_ANTIALIAS_MODE {
  D2D1_TEXT_ANTIALIAS_MODE_DEFAULT = 0,
  D2D1_TEXT_ANTIALIAS_MODE_CLEARTYPE = 1,
  D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE = 2,
  D2D1_TEXT_ANTIALIAS_MODE_ALIASED = 3,
};
enum D2D1_CAP_STYLE {
  D2D1_CAP_STYLE_FLAT = 0,
  D2D1_CAP_STYLE_SQUARE = 1,
  D2D1_CAP_STYLE_ROUND = 2,
  D2D1_CAP_STYLE_TRIANGLE = 3,
};
enum D2D1_LINE_JOIN {
  D2D1_LINE_JOIN_MITER = 0,
  D2D1_LINE_JOIN_BEVEL = 1,
  D2D1_LINE_JOIN_ROUND = 2,
  D2D1_LINE_JOIN_MITER_OR_BEVEL = 3,
};
enum D2D1_DASH_STYLE {
  D2D1_DASH_STYLE_SOLID = 0,
  D2D1_DASH_STYLE_DASH = 1,
  D2D1_DASH_STYLE_DOT = 2,
  D2D1_DASH_STYLE_DASH_DOT = 3,
  D2D1_DASH_STYLE_DASH_DOT_DOT = 4,
  D2D1_DASH_STYLE_CUSTOM = 5,
};
enum D2D1_ARC_SIZE { D2D1_ARC_SIZE_SMALL = 0, D2D1_ARC_SIZE_LARGE = 1 };
enum D2D1_SWEEP_DIRECTION { D2D1_SWEEP_DIRECTION_COUNTER_CLOCKWISE = 0, D2D1_SWEEP_DIRECTION_CLOCKWISE = 1 };
enum D2D1_FIGURE_BEGIN { D2D1_FIGURE_BEGIN_FILLED = 0, D2D1_FIGURE_BEGIN_HOLLOW = 1 };
enum D2D1_FIGURE_END { D2D1_FIGURE_END_OPEN = 0, D2D1_FIGURE_END_CLOSED = 1 };
enum D2D1_BITMAP_INTERPOLATION_MODE {
  D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR = 0,
  D2D1_BITMAP_INTERPOLATION_MODE_LINEAR = 1,
};
enum D2D1_DRAW_TEXT_OPTIONS { D2D1_DRAW_TEXT_OPTIONS_NONE = 0, D2D1_DRAW_TEXT_OPTIONS_CLIP = 2 };

struct D2D1_STROKE_STYLE_PROPERTIES {
  D2D1_CAP_STYLE startCap;
  D2D1_CAP_STYLE endCap;
  D2D1_CAP_STYLE dashCap;
  D2D1_LINE_JOIN lineJoin;
  float miterLimit;
  D2D1_DASH_STYLE dashStyle;
  float dashOffset;
};

struct D2D1_ARC_SEGMENT {
  D2D1_POINT_2F point;
  D2D1_SIZE_F size;
  float rotationAngle;
  D2D1_SWEEP_DIRECTION sweepDirection;
  D2D1_ARC_SIZE arcSize;
};

enum DWRITE_TEXT_ALIGNMENT {
  DWRITE_TEXT_ALIGNMENT_LEADING = 0,
  DWRITE_TEXT_ALIGNMENT_TRAILING = 1,
  DWRITE_TEXT_ALIGNMENT_CENTER = 2,
  DWRITE_TEXT_ALIGNMENT_JUSTIFIED = 3,
};
enum DWRITE_PARAGRAPH_ALIGNMENT {
  DWRITE_PARAGRAPH_ALIGNMENT_NEAR = 0,
  DWRITE_PARAGRAPH_ALIGNMENT_FAR = 1,
  DWRITE_PARAGRAPH_ALIGNMENT_CENTER = 2,
};
enum DWRITE_WORD_WRAPPING { DWRITE_WORD_WRAPPING_WRAP = 0, DWRITE_WORD_WRAPPING_NO_WRAP = 1 };
enum DWRITE_TRIMMING_GRANULARITY {
  DWRITE_TRIMMING_GRANULARITY_NONE = 0,
  DWRITE_TRIMMING_GRANULARITY_CHARACTER = 1,
  DWRITE_TRIMMING_GRANULARITY_WORD = 2,
};
enum DWRITE_MEASURING_MODE {
  DWRITE_MEASURING_MODE_NATURAL = 0,
  DWRITE_MEASURING_MODE_GDI_CLASSIC = 1,
  DWRITE_MEASURING_MODE_GDI_NATURAL = 2,
};
enum DWRITE_FONT_WEIGHT { DWRITE_FONT_WEIGHT_NORMAL = 400, DWRITE_FONT_WEIGHT_BOLD = 700 };
enum DWRITE_FONT_STYLE { DWRITE_FONT_STYLE_NORMAL = 0, DWRITE_FONT_STYLE_OBLIQUE = 1, DWRITE_FONT_STYLE_ITALIC = 2 };
enum DWRITE_FONT_STRETCH { DWRITE_FONT_STRETCH_NORMAL = 5 };

struct DWRITE_TRIMMING {
  DWRITE_TRIMMING_GRANULARITY granularity;
  UINT32 delimiter;
  UINT32 delimiterCount;
};

struct DWRITE_TEXT_METRICS {
  float left;
  float top;
  float width;  // without trailing white space
  float widthIncludingTrailingWhitespace;
  float height;
  float layoutWidth;
  float layoutHeight;
  UINT32 maxBidiReorderingDepth;
  UINT32 lineCount;
};

// Helpers of the D2D1 namespace the callers use.
namespace D2D1 {
inline D2D1_POINT_2F Point2F(float x = 0, float y = 0) { return {x, y}; }
inline D2D1_SIZE_F SizeF(float w = 0, float h = 0) { return {w, h}; }
inline D2D1_SIZE_U SizeU(UINT32 w = 0, UINT32 h = 0) { return {w, h}; }
inline D2D1_RECT_F RectF(float l = 0, float t = 0, float r = 0, float b = 0) { return {l, t, r, b}; }
inline D2D1_COLOR_F ColorF(float r, float g, float b, float a = 1.f) { return {r, g, b, a}; }
// 0x00RRGGBB.
inline D2D1_COLOR_F ColorF(UINT32 rgb, float a = 1.f) {
  return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
}
inline D2D1_ROUNDED_RECT RoundedRect(const D2D1_RECT_F& r, float rx, float ry) { return {r, rx, ry}; }
inline D2D1_ELLIPSE Ellipse(D2D1_POINT_2F c, float rx, float ry) { return {c, rx, ry}; }
inline D2D1_STROKE_STYLE_PROPERTIES StrokeStyleProperties(
    D2D1_CAP_STYLE startCap = D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE endCap = D2D1_CAP_STYLE_FLAT,
    D2D1_CAP_STYLE dashCap = D2D1_CAP_STYLE_FLAT, D2D1_LINE_JOIN lineJoin = D2D1_LINE_JOIN_MITER,
    float miterLimit = 10.f, D2D1_DASH_STYLE dashStyle = D2D1_DASH_STYLE_SOLID, float dashOffset = 0.f) {
  return {startCap, endCap, dashCap, lineJoin, miterLimit, dashStyle, dashOffset};
}
}  // namespace D2D1

class CD2DPointF : public D2D1_POINT_2F {
 public:
  CD2DPointF(float fX = 0, float fY = 0) : D2D1_POINT_2F{fX, fY} {}
  CD2DPointF(const D2D1_POINT_2F& p) : D2D1_POINT_2F(p) {}
  CD2DPointF(const POINT& p) : D2D1_POINT_2F{static_cast<float>(p.x), static_cast<float>(p.y)} {}
};

class CD2DSizeF : public D2D1_SIZE_F {
 public:
  CD2DSizeF(float w = 0, float h = 0) : D2D1_SIZE_F{w, h} {}
  CD2DSizeF(const D2D1_SIZE_F& s) : D2D1_SIZE_F(s) {}
  bool IsNull() const { return width == 0 && height == 0; }
};

class CD2DSizeU : public D2D1_SIZE_U {
 public:
  CD2DSizeU(UINT32 w = 0, UINT32 h = 0) : D2D1_SIZE_U{w, h} {}
  CD2DSizeU(const D2D1_SIZE_U& s) : D2D1_SIZE_U(s) {}
  bool IsNull() const { return width == 0 && height == 0; }
};

class CD2DRectF : public D2D1_RECT_F {
 public:
  CD2DRectF(float l = 0, float t = 0, float r = 0, float b = 0) : D2D1_RECT_F{l, t, r, b} {}
  CD2DRectF(const D2D1_RECT_F& r) : D2D1_RECT_F(r) {}
  CD2DRectF(const RECT& r)
      : D2D1_RECT_F{static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                    static_cast<float>(r.bottom)} {}
  bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
};

class CRenderTarget;
class CD2DBitmap;

// The base of the device objects: each belongs to the target it was made on.
class CD2DResource {
 public:
  explicit CD2DResource(CRenderTarget* pParentTarget) : m_pParentTarget(pParentTarget) {}
  virtual ~CD2DResource() = default;
  CD2DResource(const CD2DResource&) = delete;
  CD2DResource& operator=(const CD2DResource&) = delete;
  virtual BOOL IsValid() const = 0;
  CRenderTarget* GetRenderTarget() const { return m_pParentTarget; }

 protected:
  CRenderTarget* m_pParentTarget;
};

class CD2DBrush : public CD2DResource {
 public:
  using CD2DResource::CD2DResource;
  void SetOpacity(float opacity) { m_opacity = opacity; }
  float GetOpacity() const { return m_opacity; }
  // The one colour a solid brush paints with (transparent for others); read
  // by the target on every call, so kept here rather than behind a cast.
  D2D1_COLOR_F PaintColor() const { return m_color; }

 protected:
  float m_opacity = 1.f;
  D2D1_COLOR_F m_color{0, 0, 0, 0};
};

class CD2DSolidColorBrush : public CD2DBrush {
 public:
  CD2DSolidColorBrush(CRenderTarget* pParentTarget, D2D1_COLOR_F color, BOOL bAutoDestroy = TRUE);
  BOOL IsValid() const override { return TRUE; }
  void SetColor(D2D1_COLOR_F color) { m_color = color; }
  D2D1_COLOR_F GetColor() const { return m_color; }
  // Itself: callers write brush.Get()->SetColor(...).
  CD2DSolidColorBrush* Get() { return this; }
};

// Device-independent: dashes in stroke-width units.
class CD2DStrokeStyle {
 public:
  CD2DStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES& props, const float* dashes = nullptr, UINT dashesCount = 0,
                  BOOL bAutoDestroy = TRUE);
  BOOL IsValid() const { return TRUE; }
  const D2D1_STROKE_STYLE_PROPERTIES& Properties() const { return m_props; }
  // The dash pattern in width units (empty: solid).
  const std::vector<float>& Dashes() const { return m_dashes; }

 private:
  D2D1_STROKE_STYLE_PROPERTIES m_props;
  std::vector<float> m_dashes;
};

class CD2DTextFormat : public CD2DResource {
 public:
  // The face names of the desktop ("宋体", "微软雅黑", "Arial") map to the
  // installed families; a name ending in " Bold" asks for the bold weight.
  CD2DTextFormat(CRenderTarget* pParentTarget, LPCWSTR fontFamilyName, float fontSize,
                 DWRITE_FONT_WEIGHT fontWeight = DWRITE_FONT_WEIGHT_NORMAL,
                 DWRITE_FONT_STYLE fontStyle = DWRITE_FONT_STYLE_NORMAL,
                 DWRITE_FONT_STRETCH fontStretch = DWRITE_FONT_STRETCH_NORMAL, LPCWSTR fontLocale = L"",
                 void* pFontCollection = nullptr, BOOL bAutoDestroy = TRUE);
  ~CD2DTextFormat() override;
  BOOL IsValid() const override { return TRUE; }
  CD2DTextFormat* Get() { return this; }

  HRESULT SetTextAlignment(DWRITE_TEXT_ALIGNMENT a);
  HRESULT SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT a);
  HRESULT SetWordWrapping(DWRITE_WORD_WRAPPING w);
  // granularity NONE clears the trimming; a sign (any non-null) ends cut
  // text in an ellipsis.
  HRESULT SetTrimming(const DWRITE_TRIMMING* trimming, const void* trimmingSign);
  DWRITE_TEXT_ALIGNMENT GetTextAlignment() const;
  DWRITE_PARAGRAPH_ALIGNMENT GetParagraphAlignment() const;
  DWRITE_WORD_WRAPPING GetWordWrapping() const;
  float GetFontSize() const;
  std::wstring GetFontFamilyName() const;

  struct Impl;
  Impl& impl() const { return *m_impl; }

 private:
  std::unique_ptr<Impl> m_impl;
};

// A token standing for the platform's ellipsis trimming sign.
const void* D2DEllipsisTrimmingSign();

class CD2DTextLayout : public CD2DResource {
 public:
  CD2DTextLayout(CRenderTarget* pParentTarget, LPCWSTR text, CD2DTextFormat& textFormat,
                 const CD2DSizeF& sizeMaxSize, BOOL bAutoDestroy = TRUE);
  CD2DTextLayout(CRenderTarget* pParentTarget, const std::wstring& text, CD2DTextFormat& textFormat,
                 const CD2DSizeF& sizeMaxSize, BOOL bAutoDestroy = TRUE);
  ~CD2DTextLayout() override;
  BOOL IsValid() const override { return TRUE; }
  CD2DTextLayout* Get() { return this; }
  HRESULT GetMetrics(DWRITE_TEXT_METRICS* metrics) const;

  struct Impl;
  Impl& impl() const { return *m_impl; }

 private:
  std::unique_ptr<Impl> m_impl;
};

class CD2DGeometry : public CD2DResource {
 public:
  using CD2DResource::CD2DResource;
};

class CD2DPathGeometry : public CD2DGeometry {
 public:
  explicit CD2DPathGeometry(CRenderTarget* pParentTarget, BOOL bAutoDestroy = TRUE);
  ~CD2DPathGeometry() override;
  HRESULT Create(CRenderTarget* pRenderTarget = nullptr);
  BOOL IsValid() const override;
  // The figures added so far.
  int GetFigureCount() const;

  struct Impl;
  Impl& impl() const { return *m_impl; }

 private:
  std::unique_ptr<Impl> m_impl;
};

// Opens the geometry on construction; Close ends it (a closed geometry takes
// no more figures).
class CD2DGeometrySink {
 public:
  explicit CD2DGeometrySink(CD2DPathGeometry& pathGeometry);
  ~CD2DGeometrySink();
  BOOL IsValid() const;
  void BeginFigure(CD2DPointF startPoint, D2D1_FIGURE_BEGIN figureBegin);
  void EndFigure(D2D1_FIGURE_END figureEnd);
  void AddLine(CD2DPointF point);
  void AddLines(const D2D1_POINT_2F* points, UINT count);
  void AddArc(const D2D1_ARC_SEGMENT& arc);
  void AddBezier(CD2DPointF p1, CD2DPointF p2, CD2DPointF p3);
  BOOL Close();

 private:
  CD2DPathGeometry* m_geometry;
  bool m_open = false;
};

class CD2DBitmap : public CD2DResource {
 public:
  // A PNG (or any image Qt reads) from a Windows-style path, at its natural
  // size. Loaded by Create; a file that cannot be read leaves it invalid.
  CD2DBitmap(CRenderTarget* pParentTarget, LPCWSTR lpszPath, CD2DSizeU sizeDest = CD2DSizeU(0, 0),
             BOOL bAutoDestroy = TRUE);
  // Empty: filled by CBitmapRenderTarget::GetBitmap.
  explicit CD2DBitmap(CRenderTarget* pParentTarget);
  ~CD2DBitmap() override;
  HRESULT Create(CRenderTarget* pRenderTarget = nullptr);
  BOOL IsValid() const override;
  CD2DSizeF GetSize() const;
  CD2DSizeU GetPixelSize() const;

  struct Impl;
  Impl& impl() const { return *m_impl; }

 private:
  std::unique_ptr<Impl> m_impl;
};

class CBitmapRenderTarget;

class CRenderTarget {
 public:
  CRenderTarget();
  virtual ~CRenderTarget();
  CRenderTarget(const CRenderTarget&) = delete;
  CRenderTarget& operator=(const CRenderTarget&) = delete;

  BOOL IsValid() const;
  void BeginDraw();
  // Always S_OK: there is no device to lose.
  HRESULT EndDraw();
  // Fills the current clip with the colour, alpha included.
  void Clear(D2D1_COLOR_F color);

  void SetDpi(const CD2DSizeF& sizeDPI);
  CD2DSizeF GetDpi() const;
  CD2DSizeF GetSize() const;  // in DIPs
  CD2DSizeU GetPixelSize() const;

  void SetAntialiasMode(D2D1_ANTIALIAS_MODE mode);
  D2D1_ANTIALIAS_MODE GetAntialiasMode() const;
  // Out-of-range modes are taken as grayscale.
  void SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE mode);
  D2D1_TEXT_ANTIALIAS_MODE GetTextAntialiasMode() const;

  // Aliased clips snap by the pixel-centre rule; per-primitive ones grow to
  // whole pixels. Each push narrows the one before.
  void PushAxisAlignedClip(const CD2DRectF& rectClip, D2D1_ANTIALIAS_MODE mode = D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  void PopAxisAlignedClip();

  void DrawLine(const CD2DPointF& ptFrom, const CD2DPointF& ptTo, CD2DBrush* pBrush, float fStrokeWidth = 1.f,
                const CD2DStrokeStyle* strokeStyle = nullptr);
  void DrawRectangle(const CD2DRectF& rect, CD2DBrush* pBrush, float fStrokeWidth = 1.f,
                     const CD2DStrokeStyle* strokeStyle = nullptr);
  void FillRectangle(const CD2DRectF& rect, CD2DBrush* pBrush);
  void DrawRoundedRectangle(const D2D1_ROUNDED_RECT& rect, CD2DBrush* pBrush, float fStrokeWidth = 1.f,
                            const CD2DStrokeStyle* strokeStyle = nullptr);
  void FillRoundedRectangle(const D2D1_ROUNDED_RECT& rect, CD2DBrush* pBrush);
  void DrawEllipse(const D2D1_ELLIPSE& ellipse, CD2DBrush* pBrush, float fStrokeWidth = 1.f,
                   const CD2DStrokeStyle* strokeStyle = nullptr);
  void FillEllipse(const D2D1_ELLIPSE& ellipse, CD2DBrush* pBrush);
  void DrawGeometry(CD2DGeometry* pGeometry, CD2DBrush* pBrush, float fStrokeWidth = 1.f,
                    const CD2DStrokeStyle* strokeStyle = nullptr);
  void FillGeometry(CD2DGeometry* pGeometry, CD2DBrush* pBrush, CD2DBrush* pOpacityBrush = nullptr);

  void DrawText(LPCWSTR text, UINT32 length, const CD2DRectF& rect, CD2DBrush* pForegroundBrush,
                CD2DTextFormat* textFormat, D2D1_DRAW_TEXT_OPTIONS options = D2D1_DRAW_TEXT_OPTIONS_NONE,
                DWRITE_MEASURING_MODE measuringMode = DWRITE_MEASURING_MODE_NATURAL);
  void DrawText(const std::wstring& text, const CD2DRectF& rect, CD2DBrush* pForegroundBrush,
                CD2DTextFormat* textFormat, D2D1_DRAW_TEXT_OPTIONS options = D2D1_DRAW_TEXT_OPTIONS_NONE,
                DWRITE_MEASURING_MODE measuringMode = DWRITE_MEASURING_MODE_NATURAL) {
    DrawText(text.c_str(), static_cast<UINT32>(text.size()), rect, pForegroundBrush, textFormat, options,
             measuringMode);
  }
  void DrawTextLayout(const CD2DPointF& ptOrigin, CD2DTextLayout* textLayout, CD2DBrush* pBrushForeground,
                      D2D1_DRAW_TEXT_OPTIONS options = D2D1_DRAW_TEXT_OPTIONS_NONE);

  void DrawBitmap(CD2DBitmap* pBitmap, const CD2DRectF& rectDest, float fOpacity = 1.f,
                  D2D1_BITMAP_INTERPOLATION_MODE interpolationMode = D2D1_BITMAP_INTERPOLATION_MODE_LINEAR,
                  const CD2DRectF* pRectSrc = nullptr);

  // An off-screen target of `sizeDesired` DIPs at 96 DPI (a null size: this
  // target's size), transparent.
  BOOL CreateCompatibleRenderTarget(CBitmapRenderTarget& bitmapTarget, CD2DSizeF sizeDesired = CD2DSizeF(0., 0.));

  struct Impl;
  Impl& impl() const { return *m_impl; }

 protected:
  std::unique_ptr<Impl> m_impl;
};

class CHwndRenderTarget : public CRenderTarget {
 public:
  explicit CHwndRenderTarget(HWND hwnd = nullptr);
  ~CHwndRenderTarget() override;
  HWND GetHwnd() const { return m_hwnd; }
  void SetHwnd(HWND hwnd) { m_hwnd = hwnd; }
  // The window's surface follows the window's size; the pixel size is kept
  // for GetPixelSize outside painting.
  HRESULT Resize(const CD2DSizeU& size);

 private:
  HWND m_hwnd;
};

class CBitmapRenderTarget : public CRenderTarget {
 public:
  CBitmapRenderTarget();
  ~CBitmapRenderTarget() override;
  // The target's picture, shared (not copied): it changes as the target draws.
  BOOL GetBitmap(CD2DBitmap& bitmap);
};

namespace pf::gfx {
// The window layer's seam: a window target draws on the surface behind a
// paint DC (from BeginPaint) until unbound; FALSE for a DC without one.
BOOL BindD2DTargetToDC(CHwndRenderTarget& target, HDC dc);
void UnbindD2DTarget(CHwndRenderTarget& target);
}  // namespace pf::gfx
