// The chart window's drawing kit over the Direct2D wrappers.
#include "D2DResources.h"

#include <cmath>

#include "Marketcore/ColorConfig.h"
#include "win/codepage.h"

namespace {

constexpr float kFixedMiterLimit = 1.f;

std::unique_ptr<CD2DStrokeStyle> MakeStyle(D2D1_CAP_STYLE startCap, std::initializer_list<float> dashes) {
  const std::vector<float> d(dashes);
  return std::make_unique<CD2DStrokeStyle>(
      D2D1::StrokeStyleProperties(startCap, D2D1_CAP_STYLE_ROUND, D2D1_CAP_STYLE_ROUND, D2D1_LINE_JOIN_MITER,
                                  kFixedMiterLimit, d.empty() ? D2D1_DASH_STYLE_SOLID : D2D1_DASH_STYLE_CUSTOM, 0.f),
      d.empty() ? nullptr : d.data(), static_cast<UINT>(d.size()));
}

std::wstring FromCp936(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(936, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(std::max(0, n)), L'\0');
  if (n > 0) MultiByteToWideChar(936, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

DWRITE_TEXT_ALIGNMENT Alignment(int align) {
  return align == 1 ? DWRITE_TEXT_ALIGNMENT_CENTER
                    : align == 2 ? DWRITE_TEXT_ALIGNMENT_TRAILING : DWRITE_TEXT_ALIGNMENT_LEADING;
}

}  // namespace

D2DResources::D2DResources(int dpiPercent)
    : m_dpiPercent(dpiPercent), m_defaultSize(static_cast<float>(MulDiv(12, dpiPercent, 100))) {
  if (ColorConfig* config = ColorConfig::GetInstance()) m_skinFont = config->GetClientSkinFont();
  m_defaultFace = m_skinFont == CLIENT_FONT_SONG ? L"宋体" : m_skinFont == CLIENT_FONT_YAHEI ? L"微软雅黑 Bold" : L"";
}

D2DResources::~D2DResources() = default;

void D2DResources::Create(CRenderTarget* windowTarget) {
  if (!windowTarget) return;
  m_target = windowTarget;
  m_brush = std::make_unique<CD2DSolidColorBrush>(m_target, D2D1::ColorF(0, 0, 0, 1));
  MakeDefaultFormat();
  m_dashed = MakeStyle(D2D1_CAP_STYLE_TRIANGLE, {2, 2});
  m_longDashed = MakeStyle(D2D1_CAP_STYLE_TRIANGLE, {5, 5});
  m_dotted = MakeStyle(D2D1_CAP_STYLE_TRIANGLE, {1, 4});
  m_lineTypes[0] = MakeStyle(D2D1_CAP_STYLE_ROUND, {});
  m_lineTypes[1] = MakeStyle(D2D1_CAP_STYLE_ROUND, {6, 5});
  m_lineTypes[2] = MakeStyle(D2D1_CAP_STYLE_ROUND, {2, 3});
  m_lineTypes[3] = MakeStyle(D2D1_CAP_STYLE_ROUND, {5, 3, 2, 3});
  m_lineTypes[4] = MakeStyle(D2D1_CAP_STYLE_ROUND, {5, 3, 2, 3, 2, 3});
}

void D2DResources::MakeDefaultFormat() {
  m_defaultFormat = std::make_shared<CD2DTextFormat>(m_target, m_defaultFace.c_str(), m_defaultSize);
  m_defaultFormat->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
}

void D2DResources::ResetTextFormat() {
  m_defaultSize = static_cast<float>(MulDiv(12, m_dpiPercent, 100));
  MakeDefaultFormat();
}

bool D2DResources::SetDefaultFontSize(float size) {
  if (size == 0) return false;
  m_defaultSize = size;
  MakeDefaultFormat();
  return true;
}

void D2DResources::Resize(float width, float height) {
  auto* hwnd = dynamic_cast<CHwndRenderTarget*>(m_target);
  if (!hwnd) return;
  hwnd->Resize(CD2DSizeU(static_cast<UINT32>(width > 0 ? width : 0), static_cast<UINT32>(height > 0 ? height : 0)));
}

void D2DResources::BeginDraw(CRenderTarget* target) {
  if (target) target->BeginDraw();
}

HRESULT D2DResources::EndDraw(CRenderTarget* target) { return target ? target->EndDraw() : E_POINTER; }

HWND D2DResources::GetHwnd() const {
  auto* hwnd = dynamic_cast<CHwndRenderTarget*>(m_target);
  return hwnd ? hwnd->GetHwnd() : nullptr;
}

CD2DSolidColorBrush* D2DResources::Brush(CRenderTarget* t, D2D1_COLOR_F color, float opacity) {
  if (!t || !m_brush) return nullptr;
  m_brush->SetColor(color);
  m_brush->SetOpacity(opacity);
  return m_brush.get();
}

// --- lines and shapes ---------------------------------------------------

void D2DResources::Stroke(CRenderTarget* t, D2D1_COLOR_F color, D2D1_POINT_2F from, D2D1_POINT_2F to, float width,
                          const CD2DStrokeStyle* style) {
  t = Target(t);
  if (CD2DSolidColorBrush* brush = Brush(t, color)) t->DrawLine(from, to, brush, width, style);
}

void D2DResources::DrawLine(CRenderTarget* t, D2D1_COLOR_F c, D2D1_POINT_2F a, D2D1_POINT_2F b, float w) {
  Stroke(t, c, a, b, w, nullptr);
}
void D2DResources::DrawDashedLine(CRenderTarget* t, D2D1_COLOR_F c, D2D1_POINT_2F a, D2D1_POINT_2F b, float w) {
  Stroke(t, c, a, b, w, m_dashed.get());
}
void D2DResources::DrawLongDashLine(CRenderTarget* t, D2D1_COLOR_F c, D2D1_POINT_2F a, D2D1_POINT_2F b, float w) {
  Stroke(t, c, a, b, w, m_longDashed.get());
}
void D2DResources::DrawDottedLine(CRenderTarget* t, D2D1_COLOR_F c, D2D1_POINT_2F a, D2D1_POINT_2F b, float w) {
  Stroke(t, c, a, b, w, m_dotted.get());
}
void D2DResources::DrawStyledLine(CRenderTarget* t, D2D1_COLOR_F c, D2D1_POINT_2F a, D2D1_POINT_2F b, float w,
                                  int lineType) {
  Stroke(t, c, a, b, w, m_lineTypes[lineType >= 0 && lineType <= 4 ? lineType : 0].get());
}

void D2DResources::DrawPoint(CRenderTarget* t, D2D1_COLOR_F c, D2D1_POINT_2F p) {
  DrawRect(t, c, D2D1::RectF(p.x, p.y, p.x, p.y), false, 1.f, 0);
}

void D2DResources::DrawRect(CRenderTarget* t, D2D1_COLOR_F c, const D2D1_RECT_F& r, bool fill, float w, int style) {
  t = Target(t);
  CD2DSolidColorBrush* brush = Brush(t, c);
  if (!brush) return;
  if (fill) {
    t->FillRectangle(r, brush);
  } else {
    t->DrawRectangle(r, brush, w, style == -1 ? m_dotted.get() : nullptr);
  }
}

void D2DResources::DrawBorderedRect(CRenderTarget* t, D2D1_COLOR_F border, D2D1_COLOR_F fill,
                                    const D2D1_RECT_F& r, float w) {
  DrawRect(t, fill, r, true);
  DrawRect(t, border, r, false, w, 0);
}

void D2DResources::DrawRoundedRect(CRenderTarget* t, D2D1_COLOR_F c, const D2D1_RECT_F& r, float rx, float ry,
                                   bool fill, float w) {
  t = Target(t);
  CD2DSolidColorBrush* brush = Brush(t, c);
  if (!brush) return;
  if (fill) {
    t->FillRoundedRectangle(D2D1::RoundedRect(r, rx, ry), brush);
  } else {
    t->DrawRoundedRectangle(D2D1::RoundedRect(r, rx, ry), brush, w);
  }
}

void D2DResources::DrawEllipse(CRenderTarget* t, D2D1_COLOR_F c, D2D1_POINT_2F centre, float radius, bool fill,
                               float w, int lineType) {
  DrawEllipseXY(t, c, centre, radius, radius, fill, w, lineType);
}

void D2DResources::DrawEllipseXY(CRenderTarget* t, D2D1_COLOR_F c, D2D1_POINT_2F centre, float rx, float ry,
                                 bool fill, float w, int lineType) {
  t = Target(t);
  CD2DSolidColorBrush* brush = Brush(t, c);
  if (!brush) return;
  if (fill) {
    t->FillEllipse(D2D1::Ellipse(centre, rx, ry), brush);
  } else {
    t->DrawEllipse(D2D1::Ellipse(centre, rx, ry), brush, w,
                   m_lineTypes[lineType >= 0 && lineType <= 4 ? lineType : 0].get());
  }
}

void D2DResources::DrawArc(CRenderTarget* t, D2D1_COLOR_F c, D2D1_POINT_2F start, D2D1_POINT_2F end, float radius,
                           unsigned char sweep, float w, int lineType) {
  t = Target(t);
  CD2DSolidColorBrush* brush = Brush(t, c);
  if (!brush) return;
  CD2DPathGeometry path(t);
  if (path.Create(t) != S_OK) return;
  CD2DGeometrySink sink(path);
  if (!sink.IsValid()) return;
  sink.BeginFigure(start, D2D1_FIGURE_BEGIN_HOLLOW);
  sink.AddArc({end, D2D1::SizeF(radius, radius), 180.f,
               sweep ? D2D1_SWEEP_DIRECTION_CLOCKWISE : D2D1_SWEEP_DIRECTION_COUNTER_CLOCKWISE, D2D1_ARC_SIZE_LARGE});
  sink.EndFigure(D2D1_FIGURE_END_OPEN);
  sink.Close();
  t->DrawGeometry(&path, brush, w, m_lineTypes[lineType >= 0 && lineType <= 4 ? lineType : 0].get());
}

void D2DResources::DrawPolygon(CRenderTarget* t, D2D1_COLOR_F c, const D2D1_POINT_2F* points, int count, bool fill,
                               float w, bool dashed) {
  t = Target(t);
  if (!points || count <= 0) return;
  CD2DSolidColorBrush* brush = Brush(t, c);
  if (!brush) return;
  CD2DPathGeometry path(t);
  if (path.Create(t) != S_OK) return;
  CD2DGeometrySink sink(path);
  if (!sink.IsValid()) return;
  sink.BeginFigure(points[0], D2D1_FIGURE_BEGIN_FILLED);
  sink.AddLines(points, static_cast<UINT>(count));
  sink.EndFigure(D2D1_FIGURE_END_CLOSED);
  sink.Close();
  if (fill) {
    t->FillGeometry(&path, brush);
  } else {
    t->DrawGeometry(&path, brush, w, dashed ? m_dashed.get() : nullptr);
  }
}

void D2DResources::FillTriangle(CRenderTarget* t, D2D1_COLOR_F c, const D2D1_POINT_2F points[3], float opacity) {
  t = Target(t);
  CD2DSolidColorBrush* brush = Brush(t, c, opacity);
  if (!brush || !points) return;
  CD2DPathGeometry path(t);
  if (path.Create(t) != S_OK) return;
  CD2DGeometrySink sink(path);
  sink.BeginFigure(points[0], D2D1_FIGURE_BEGIN_FILLED);
  sink.AddLines(points, 3);
  sink.EndFigure(D2D1_FIGURE_END_CLOSED);
  sink.Close();
  t->FillGeometry(&path, brush);
  m_brush->SetOpacity(1.f);
}

void D2DResources::DrawPolyline(CRenderTarget* t, D2D1_COLOR_F c, const std::vector<D2D1_POINT_2F>& points, float w) {
  t = Target(t);
  if (points.size() < 2) return;
  CD2DSolidColorBrush* brush = Brush(t, c);
  if (!brush) return;
  CD2DPathGeometry path(t);
  if (path.Create(t) != S_OK) return;
  CD2DGeometrySink sink(path);
  sink.BeginFigure(points[0], D2D1_FIGURE_BEGIN_HOLLOW);
  sink.AddLines(points.data(), static_cast<UINT>(points.size()));
  sink.EndFigure(D2D1_FIGURE_END_OPEN);
  sink.Close();
  t->DrawGeometry(&path, brush, w);
}

// --- texts --------------------------------------------------------------

void D2DResources::DrawTextWith(CRenderTarget* t, D2D1_COLOR_F color, const std::wstring& text,
                                const D2D1_RECT_F& rect, int align, float size, const std::wstring& family,
                                bool ellipsis) {
  t = Target(t);
  CD2DSolidColorBrush* brush = Brush(t, color);
  if (!brush || !m_defaultFormat) return;
  std::unique_ptr<CD2DTextFormat> own;
  CD2DTextFormat* format = m_defaultFormat.get();
  if (size != 0 || !family.empty()) {
    // lives for this call only, with the platform's default word wrapping
    own = std::make_unique<CD2DTextFormat>(t, family.empty() ? m_defaultFace.c_str() : family.c_str(),
                                           size != 0 ? size : m_defaultSize);
    format = own.get();
  }
  format->SetTextAlignment(Alignment(align));
  format->SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_CENTER);
  if (ellipsis) {
    const DWRITE_TRIMMING trimming{DWRITE_TRIMMING_GRANULARITY_CHARACTER, 0, 0};
    format->SetTrimming(&trimming, D2DEllipsisTrimmingSign());
  }
  const std::wstring& face = family.empty() ? m_defaultFace : family;
  t->DrawText(text, rect, brush, format, D2D1_DRAW_TEXT_OPTIONS_NONE,
              face == L"宋体" ? DWRITE_MEASURING_MODE_GDI_CLASSIC : DWRITE_MEASURING_MODE_NATURAL);
  if (ellipsis) {
    const DWRITE_TRIMMING none{DWRITE_TRIMMING_GRANULARITY_NONE, 0, 0};
    format->SetTrimming(&none, nullptr);
  }
}

void D2DResources::DrawTextInRect(CRenderTarget* t, D2D1_COLOR_F c, const std::wstring& text, const D2D1_RECT_F& r,
                                  int align, float size, const std::wstring& family) {
  DrawTextWith(t, c, text, r, align, size, family, false);
}

void D2DResources::DrawTextEllipsis(CRenderTarget* t, D2D1_COLOR_F c, const std::wstring& text,
                                    const D2D1_RECT_F& r, int align, float size, const std::wstring& family) {
  DrawTextWith(t, c, text, r, align, size, family, true);
}

std::wstring D2DResources::NumberFace() const { return YaHei() ? L"微软雅黑 Bold" : L"Arial"; }

void D2DResources::DrawText(CRenderTarget* t, D2D1_COLOR_F c, const std::wstring& text, const D2D1_RECT_F& r,
                            int align, float size) {
  t = Target(t);
  CD2DSolidColorBrush* brush = Brush(t, c);
  if (!brush) return;
  CD2DTextFormat format(t, NumberFace().c_str(),
                        size != 0 ? size : static_cast<float>(MulDiv(12, m_dpiPercent, 100)));
  format.SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
  format.SetTextAlignment(Alignment(align));
  format.SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_CENTER);
  t->DrawText(text, r, brush, &format, D2D1_DRAW_TEXT_OPTIONS_NONE,
              m_skinFont == CLIENT_FONT_SONG ? DWRITE_MEASURING_MODE_GDI_CLASSIC : DWRITE_MEASURING_MODE_NATURAL);
}

namespace {
D2D1_SIZE_F Measure(CRenderTarget* t, const std::wstring& text, CD2DTextFormat& format, float max, bool tight) {
  CD2DTextLayout layout(t, text, format, CD2DSizeF(max, max));
  DWRITE_TEXT_METRICS m{};
  if (layout.GetMetrics(&m) != S_OK) return D2D1::SizeF(0, 0);
  const float w = tight ? m.width : m.widthIncludingTrailingWhitespace;
  return D2D1::SizeF(std::ceil(w), std::ceil(m.height));
}
}  // namespace

D2D1_SIZE_F D2DResources::MeasureTextLayout(CRenderTarget* t, const std::wstring& text) {
  if (!m_defaultFormat) return D2D1::SizeF(0, 0);
  return Measure(Target(t), text, *m_defaultFormat, 0, false);
}

D2D1_SIZE_F D2DResources::MeasureTextTight(CRenderTarget* t, const std::wstring& text) {
  if (!m_defaultFormat) return D2D1::SizeF(0, 0);
  return Measure(Target(t), text, *m_defaultFormat, 100, true);
}

D2D1_SIZE_F D2DResources::MeasureText(CRenderTarget* t, const std::wstring& text, float size) {
  CD2DTextFormat format(Target(t), NumberFace().c_str(),
                        size != 0 ? size : static_cast<float>(MulDiv(12, m_dpiPercent, 100)));
  format.SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
  return Measure(Target(t), text, format, 0, false);
}

// --- bitmaps ------------------------------------------------------------

CD2DBitmap* D2DResources::Bitmap(const std::string& path) {
  if (path.empty()) return nullptr;
  auto it = m_bitmaps.find(path);
  if (it == m_bitmaps.end()) {
    auto bitmap = std::make_unique<CD2DBitmap>(m_target, FromCp936(path).c_str());
    bitmap->Create(m_target);
    it = m_bitmaps.emplace(path, std::move(bitmap)).first;
  }
  return it->second.get();
}

void D2DResources::PreloadBitmap(const std::string& path) { Bitmap(path); }

bool D2DResources::CheckPendingBitmaps() {
  bool dropped = false;
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    if (*it && (*it)->IsValid()) {
      it = m_pending.erase(it);
      dropped = true;
    } else {
      ++it;
    }
  }
  return dropped;
}

void D2DResources::DrawBitmap(CRenderTarget* t, const std::string& path, const D2D1_RECT_F& dest, int frame,
                              int frameCount) {
  t = Target(t);
  CD2DBitmap* bitmap = Bitmap(path);
  if (!t || !bitmap) return;
  if (!bitmap->IsValid()) {
    // a file that is missing stays listed once, not once per call
    bool listed = false;
    for (CD2DBitmap* b : m_pending) listed = listed || b == bitmap;
    if (!listed) m_pending.push_back(bitmap);
    return;
  }
  if (frameCount <= 0) frameCount = 1;
  const CD2DSizeF size = bitmap->GetSize();
  const int W = static_cast<int>(size.width), H = static_cast<int>(size.height);
  const D2D1_RECT_F src = D2D1::RectF(static_cast<float>(W * frame / frameCount), 0,
                                      static_cast<float>(W * (frame + 1) / frameCount), static_cast<float>(H));
  const CD2DRectF s(src);
  t->DrawBitmap(bitmap, dest, 1.f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, &s);
}

void D2DResources::DrawBitmapAt(CRenderTarget* t, const std::string& path, float x, float y, float width,
                                float height, float opacity, const D2D1_RECT_F* source) {
  t = Target(t);
  CD2DBitmap* bitmap = Bitmap(path);
  if (!t || !bitmap || !bitmap->IsValid()) return;
  if (width == 0 || height == 0) {
    const CD2DSizeF size = bitmap->GetSize();
    width = size.width;
    height = size.height;
  }
  const CD2DRectF s = source ? CD2DRectF(*source) : CD2DRectF();
  t->DrawBitmap(bitmap, CD2DRectF(x, y, x + width, y + height), opacity, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR,
                source ? &s : nullptr);
}

void D2DResources::DrawBitmapInRect(CRenderTarget* t, const std::string& path, const D2D1_RECT_F& r, float opacity,
                                    const D2D1_RECT_F* source) {
  DrawBitmapAt(t, path, r.left, r.top, r.right - r.left, r.bottom - r.top, opacity, source);
}

void D2DResources::DrawBitmapCentered(CRenderTarget* t, const std::string& path, D2D1_POINT_2F centre, int frame,
                                      int frameCount) {
  t = Target(t);
  CD2DBitmap* bitmap = Bitmap(path);
  if (!t || !bitmap || !bitmap->IsValid()) return;
  if (frameCount <= 0) frameCount = 1;
  const CD2DSizeF size = bitmap->GetSize();
  const int frameW = static_cast<int>(size.width / frameCount);
  const int H = static_cast<int>(size.height);
  int drawW = frameW, drawH = H;
  if (m_dpiPercent > 100) {
    drawW = MulDiv(frameW / 2, m_dpiPercent, 100);
    drawH = MulDiv(H / 2, m_dpiPercent, 100);
  }
  const float left = static_cast<float>(static_cast<int>(centre.x - drawW / 2));
  const float top = static_cast<float>(static_cast<int>(centre.y - drawH / 2));
  const CD2DRectF src(static_cast<float>(frameW * frame), 0, static_cast<float>(frameW * (frame + 1)),
                      static_cast<float>(H));
  t->DrawBitmap(bitmap, CD2DRectF(left, top, left + drawW, top + drawH), 1.f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR,
                &src);
}
