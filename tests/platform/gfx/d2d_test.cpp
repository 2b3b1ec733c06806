// The Direct2D stand-in: which pixels each primitive covers (pixel-centre
// rule, top-left tie-break), dash runs, text placement, clips, Clear and
// bitmaps.
#include <gtest/gtest.h>

#include <vector>

#include "GfxTestApp.h"
#include "d2d/d2d_impl.h"
#include "gfx/d2d.h"

namespace {

const D2D1_COLOR_F kWhite = D2D1::ColorF(0xFFFFFF);
const D2D1_COLOR_F kRed = D2D1::ColorF(0xFF0000);
constexpr COLORREF kWhiteRef = RGB(255, 255, 255);
constexpr COLORREF kRedRef = RGB(255, 0, 0);

// An off-screen target cleared white, drawing begun.
struct Layer {
  Layer(int w, int h, D2D1_ANTIALIAS_MODE aa = D2D1_ANTIALIAS_MODE_ALIASED) {
    root.CreateCompatibleRenderTarget(target, CD2DSizeF(static_cast<float>(w), static_cast<float>(h)));
    target.BeginDraw();
    target.Clear(kWhite);
    target.SetAntialiasMode(aa);
  }
  ~Layer() { target.EndDraw(); }
  const QImage& Image() {
    target.EndDraw();
    return *target.impl().image;
  }
  bool Red(int x, int y) { return gfxtest::PixelAt(Image(), x, y) == kRedRef; }
  // The red columns of one row, as [first, last]; {-1, -1} when none.
  std::pair<int, int> RedColumns(int row) {
    int first = -1, last = -1;
    for (int x = 0; x < Image().width(); ++x) {
      if (Red(x, row)) {
        if (first < 0) first = x;
        last = x;
      }
    }
    return {first, last};
  }
  std::pair<int, int> RedRows(int col) {
    int first = -1, last = -1;
    for (int y = 0; y < Image().height(); ++y) {
      if (Red(col, y)) {
        if (first < 0) first = y;
        last = y;
      }
    }
    return {first, last};
  }
  CRenderTarget root;
  CBitmapRenderTarget target;
  CD2DSolidColorBrush brush{&target, kRed};
};

TEST(D2DCoverage, AliasedRectangleEdgesFollowPixelCentres) {
  struct Case {
    float l, r;
    int first, last;
  };
  const Case cases[] = {
      {2, 5, 2, 4},        // integer edges: the right column is out
      {2.5f, 5.5f, 2, 4},  // centres on the left edge count, on the right not
      {2.3f, 5.7f, 2, 5},
      {2.6f, 5.4f, 3, 4},
      {3.2f, 3.4f, -1, -1},  // no centre inside
      {5, 2, 2, 4},          // reversed edges
  };
  for (const Case& c : cases) {
    Layer layer(12, 12);
    layer.target.FillRectangle(CD2DRectF(c.l, c.l, c.r, c.r), &layer.brush);
    EXPECT_EQ(layer.RedColumns(c.first < 0 ? 3 : c.first), std::make_pair(c.first, c.last)) << c.l << ".." << c.r;
    EXPECT_EQ(layer.RedRows(c.first < 0 ? 3 : c.first), std::make_pair(c.first, c.last)) << c.l << ".." << c.r;
  }
}

TEST(D2DCoverage, OnePixelLinesAreRectanglesCentredOnThem) {
  struct Case {
    float x;
    int column;
  };
  for (const Case c : {Case{3, 2}, Case{3.5f, 3}, Case{3.9f, 3}}) {
    Layer layer(10, 12);
    layer.target.DrawLine(CD2DPointF(c.x, 1), CD2DPointF(c.x, 9), &layer.brush, 1.f);
    EXPECT_EQ(layer.RedColumns(5), std::make_pair(c.column, c.column)) << c.x;
    EXPECT_EQ(layer.RedRows(c.column), std::make_pair(1, 8)) << "flat caps: the end row is out";
  }
  // horizontal, width 2 at y = 5: rows 4 and 5
  Layer wide(12, 10);
  wide.target.DrawLine(CD2DPointF(1, 5), CD2DPointF(9, 5), &wide.brush, 2.f);
  EXPECT_EQ(wide.RedRows(4), std::make_pair(4, 5));
  EXPECT_EQ(wide.RedColumns(4), std::make_pair(1, 8));
}

TEST(D2DCoverage, CandleBodyAndWickShareTheirCentreColumn) {
  // body (X-d-0.5, a-0.5, X+d, b+0.5), wick at X: both centre on column X-1
  for (int d : {0, 1, 3, 4}) {
    const float X = 20, a = 5, b = 15;
    Layer layer(40, 30);
    layer.target.FillRectangle(CD2DRectF(X - d - 0.5f, a - 0.5f, X + d, b + 0.5f), &layer.brush);
    const auto body = layer.RedColumns(10);
    EXPECT_EQ(body.first + body.second, 2 * (static_cast<int>(X) - 1)) << d;
    EXPECT_EQ(body.second - body.first + 1, 2 * d + 1) << d;
    EXPECT_EQ(layer.RedRows(static_cast<int>(X) - 1), std::make_pair(4, 14)) << d;  // rows a-1 .. b-1

    Layer wick(40, 30);
    wick.target.DrawLine(CD2DPointF(X, 2), CD2DPointF(X, 25), &wick.brush, 1.f);
    EXPECT_EQ(wick.RedColumns(10), std::make_pair(static_cast<int>(X) - 1, static_cast<int>(X) - 1));
  }
}

TEST(D2DCoverage, AliasedPolygonsUseTheSameRule) {
  // right triangle with legs 10: centres with x + y < 10 (the hypotenuse is a right edge)
  Layer layer(12, 12);
  CD2DPathGeometry path(&layer.target);
  path.Create();
  {
    CD2DGeometrySink sink(path);
    sink.BeginFigure(CD2DPointF(0, 0), D2D1_FIGURE_BEGIN_FILLED);
    sink.AddLine(CD2DPointF(10, 0));
    sink.AddLine(CD2DPointF(0, 10));
    sink.EndFigure(D2D1_FIGURE_END_CLOSED);
    sink.Close();
  }
  layer.target.FillGeometry(&path, &layer.brush);
  int count = 0;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = x + y + 1 < 10;
      EXPECT_EQ(layer.Red(x, y), inside) << x << "," << y;
      count += layer.Red(x, y);
    }
  }
  EXPECT_EQ(count, 45);

  // a hollow figure is outlined but never filled
  Layer hollow(12, 12);
  CD2DPathGeometry open(&hollow.target);
  open.Create();
  {
    CD2DGeometrySink sink(open);
    sink.BeginFigure(CD2DPointF(1, 1), D2D1_FIGURE_BEGIN_HOLLOW);
    sink.AddLine(CD2DPointF(10, 1));
    sink.AddLine(CD2DPointF(10, 10));
    sink.EndFigure(D2D1_FIGURE_END_OPEN);
  }
  hollow.target.FillGeometry(&open, &hollow.brush);
  EXPECT_EQ(hollow.RedColumns(5), std::make_pair(-1, -1));
}

TEST(D2DCoverage, AliasedOutlineAndEllipseAreSymmetric) {
  Layer layer(20, 20);
  layer.target.DrawRectangle(CD2DRectF(2.5f, 2.5f, 12.5f, 12.5f), &layer.brush, 1.f);
  EXPECT_EQ(layer.RedColumns(2), std::make_pair(2, 12));
  EXPECT_TRUE(layer.Red(2, 7));
  EXPECT_TRUE(layer.Red(12, 7));
  EXPECT_FALSE(layer.Red(7, 7));

  Layer disc(24, 24);
  disc.target.FillEllipse(D2D1::Ellipse(D2D1::Point2F(12, 12), 6, 6), &disc.brush);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      EXPECT_EQ(disc.Red(x, y), disc.Red(23 - x, y)) << x << "," << y;
      EXPECT_EQ(disc.Red(x, y), disc.Red(x, 23 - y)) << x << "," << y;
    }
  }
  EXPECT_EQ(disc.RedColumns(12), std::make_pair(6, 17));
}

// Runs of red along row `row` from column `from`: lengths alternating on, off.
std::vector<int> Runs(Layer& layer, int row, int from, int to) {
  std::vector<int> runs;
  bool on = layer.Red(from, row);
  if (!on) runs.push_back(0);
  int len = 0;
  for (int x = from; x < to; ++x) {
    if (layer.Red(x, row) == on) {
      ++len;
    } else {
      runs.push_back(len);
      on = !on;
      len = 1;
    }
  }
  runs.push_back(len);
  return runs;
}

TEST(D2DStrokes, DashRunsInWidthUnitsWithRoundCaps) {
  // round dash caps add half a width at each end of each dash
  struct Case {
    std::vector<float> pattern;
    float width;
    std::vector<int> runs;  // from column 0: first dash (its start cap is cut off), gap, dash, ...
  };
  const Case cases[] = {
      {{2, 2}, 1, {2, 1, 3, 1, 3, 1}},
      {{5, 5}, 1, {5, 4, 6, 4, 6}},
      {{1, 4}, 1, {1, 3, 2, 3, 2}},
      {{6, 5}, 1, {6, 4, 7, 4, 7}},
      {{2, 3}, 1, {2, 2, 3, 2, 3}},
      {{5, 3, 2, 3}, 1, {5, 2, 3, 2, 6, 2, 3}},
      {{5, 3, 2, 3, 2, 3}, 1, {5, 2, 3, 2, 3, 2, 6}},
      {{2, 2}, 2, {5, 2, 6, 2, 6}},
      {{5, 5}, 2, {11, 8, 12}},
      {{1, 4}, 2, {3, 6, 4, 6}},
  };
  for (const Case& c : cases) {
    Layer layer(120, 10);
    CD2DStrokeStyle style(D2D1::StrokeStyleProperties(D2D1_CAP_STYLE_TRIANGLE, D2D1_CAP_STYLE_ROUND,
                                                      D2D1_CAP_STYLE_ROUND, D2D1_LINE_JOIN_MITER, 1.f,
                                                      D2D1_DASH_STYLE_CUSTOM, 0.f),
                          c.pattern.data(), static_cast<UINT>(c.pattern.size()));
    layer.target.DrawLine(CD2DPointF(0, 5), CD2DPointF(110, 5), &layer.brush, c.width, &style);
    std::vector<int> runs = Runs(layer, 4, 0, 110);
    runs.resize(std::min(runs.size(), c.runs.size()));
    EXPECT_EQ(runs, c.runs) << "pattern " << c.pattern[0] << "," << c.pattern[1] << " width " << c.width;
    if (c.width == 2) {
      EXPECT_EQ(Runs(layer, 5, 0, 110)[0], c.runs[0]) << "both rows of a 2-px line";
    }
  }
}

TEST(D2DStrokes, DashPhaseRestartsWithEveryCall) {
  Layer layer(60, 10);
  const float dashes[] = {5, 5};
  CD2DStrokeStyle style(D2D1::StrokeStyleProperties(D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT,
                                                    D2D1_LINE_JOIN_MITER, 1.f, D2D1_DASH_STYLE_CUSTOM, 0.f),
                        dashes, 2);
  layer.target.DrawLine(CD2DPointF(0, 5), CD2DPointF(7, 5), &layer.brush, 1.f, &style);
  layer.target.DrawLine(CD2DPointF(20, 5), CD2DPointF(40, 5), &layer.brush, 1.f, &style);
  EXPECT_EQ(Runs(layer, 4, 0, 7), (std::vector<int>{5, 2}));
  EXPECT_EQ(Runs(layer, 4, 20, 40), (std::vector<int>{5, 5, 5, 5}));
}

TEST(D2DClip, AliasedClipAndTransparentClear) {
  Layer layer(12, 12);
  layer.target.PushAxisAlignedClip(CD2DRectF(2.5f, 2.5f, 7.5f, 7.5f), D2D1_ANTIALIAS_MODE_ALIASED);
  layer.target.FillRectangle(CD2DRectF(0, 0, 12, 12), &layer.brush);
  layer.target.PushAxisAlignedClip(CD2DRectF(4, 4, 6, 6), D2D1_ANTIALIAS_MODE_ALIASED);
  layer.target.Clear(D2D1::ColorF(0, 0, 0, 0));
  layer.target.PopAxisAlignedClip();
  layer.target.PopAxisAlignedClip();
  EXPECT_EQ(layer.RedColumns(3), std::make_pair(2, 6));
  EXPECT_EQ(layer.RedRows(3), std::make_pair(2, 6));
  const QImage& img = layer.Image();
  EXPECT_EQ(qAlpha(img.pixel(4, 4)), 0) << "Clear writes alpha 0 inside the clip only";
  EXPECT_EQ(qAlpha(img.pixel(5, 5)), 0);
  EXPECT_EQ(img.pixel(3, 3), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(8, 8), qRgb(255, 255, 255));
}

TEST(D2DTarget, DpiScalesDipsAndLayersComposeAsBlits) {
  CRenderTarget root;
  CBitmapRenderTarget hi;
  root.CreateCompatibleRenderTarget(hi, CD2DSizeF(20, 20));
  hi.SetDpi(CD2DSizeF(192, 192));
  EXPECT_FLOAT_EQ(hi.GetSize().width, 10.f);
  hi.BeginDraw();
  hi.Clear(D2D1::ColorF(0, 0, 0, 0));
  hi.SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
  CD2DSolidColorBrush brush(&hi, kRed);
  hi.FillRectangle(CD2DRectF(1, 1, 3, 3), &brush);
  EXPECT_EQ(hi.EndDraw(), S_OK);
  const QImage& px = *hi.impl().image;
  EXPECT_EQ(px.pixel(2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(px.pixel(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(px.pixel(6, 6)), 0);

  // a same-size layer at a whole-pixel origin lands pixel for pixel
  Layer dest(20, 20);
  CD2DBitmap bitmap(&dest.target);
  ASSERT_TRUE(hi.GetBitmap(bitmap));
  dest.target.DrawBitmap(&bitmap, CD2DRectF(0, 0, 20, 20));
  const QImage& out = dest.Image();
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool red = x >= 2 && x <= 5 && y >= 2 && y <= 5;
      ASSERT_EQ(out.pixel(x, y), red ? qRgb(255, 0, 0) : qRgb(255, 255, 255)) << x << "," << y;
    }
  }
  // opacity blends
  Layer half(20, 20);
  half.target.DrawBitmap(&bitmap, CD2DRectF(0, 0, 20, 20), 0.5f);
  const QRgb mixed = half.Image().pixel(3, 3);
  EXPECT_NEAR(qGreen(mixed), 128, 2);
  EXPECT_EQ(qRed(mixed), 255);
}

TEST(D2DTarget, AliasedFillsStayCrispAfterAntialiasedDrawing) {
  Layer layer(20, 20, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  layer.target.DrawLine(CD2DPointF(1, 1.3f), CD2DPointF(19, 17.7f), &layer.brush, 1.f);
  layer.target.SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
  CD2DSolidColorBrush blue(&layer.target, D2D1::ColorF(0x0000FF));
  layer.target.FillRectangle(CD2DRectF(10.3f, 2.2f, 14.6f, 6.7f), &blue);
  const QImage& img = layer.Image();
  for (int x = 9; x <= 15; ++x) {
    const bool in = x >= 10 && x <= 14;
    EXPECT_EQ(img.pixel(x, 4), in ? qRgb(0, 0, 255) : qRgb(255, 255, 255)) << x;
  }
  EXPECT_EQ(img.pixel(12, 2), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(12, 7), qRgb(255, 255, 255));
}

TEST(D2DTarget, PerPrimitiveShapesLandWhereAliasedOnesDo) {
  Layer aa(40, 40, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  aa.target.DrawLine(CD2DPointF(5, 20.5f), CD2DPointF(35, 20.5f), &aa.brush, 1.f);
  const QImage& img = aa.Image();
  EXPECT_EQ(img.pixel(10, 20), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(10, 19), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(10, 21), qRgb(255, 255, 255));
  gfxtest::SaveScreen(img, "d2d_aa_line");
}

// --- text ---------------------------------------------------------------

struct TextCase {
  const wchar_t* face;
  const wchar_t* text;
  DWRITE_TEXT_ALIGNMENT align;
};

TEST(D2DText, InkInsideItsRectangleAndCentredVertically) {
  const TextCase cases[] = {
      {L"宋体", L"Hello 123", DWRITE_TEXT_ALIGNMENT_LEADING},
      {L"微软雅黑", L"成交量 VOL", DWRITE_TEXT_ALIGNMENT_CENTER},
      {L"微软雅黑 Bold", L"持仓量", DWRITE_TEXT_ALIGNMENT_TRAILING},
      {L"Arial", L"3456.0", DWRITE_TEXT_ALIGNMENT_CENTER},
  };
  int n = 0;
  for (const TextCase& c : cases) {
    Layer layer(200, 40);
    CD2DTextFormat format(&layer.target, c.face, 12.f);
    format.SetTextAlignment(c.align);
    format.SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_CENTER);
    format.SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    const CD2DRectF rect(20, 5, 180, 35);
    layer.target.DrawText(std::wstring(c.text), rect, &layer.brush, &format);
    const QImage& img = layer.Image();
    gfxtest::SaveScreen(img, "d2d_text_" + std::to_string(n++));
    const RECT ink = gfxtest::InkBox(img, kWhiteRef);
    ASSERT_LT(ink.left, ink.right);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 180);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 35);
    // the line box is centred; the ink sits within a pixel or two of the
    // middle (cap height vs descender)
    const double inkMid = (ink.top + ink.bottom) / 2.0;
    EXPECT_NEAR(inkMid, 20, 3.0) << "face " << c.align;
    if (c.align == DWRITE_TEXT_ALIGNMENT_CENTER) {
      EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 1.5);
    } else if (c.align == DWRITE_TEXT_ALIGNMENT_LEADING) {
      EXPECT_LE(ink.left, 22);
    } else {
      EXPECT_GE(ink.right, 177);
    }
  }
}

TEST(D2DText, MeasuredWidthIsTheDrawnAdvance) {
  for (const wchar_t* face : {L"宋体", L"微软雅黑"}) {
    Layer probe(10, 10);
    CD2DTextFormat format(&probe.target, face, 13.f);
    format.SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    format.SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_CENTER);
    const std::wstring text = L"MACD(12,26,9) 成交";
    CD2DTextLayout layout(&probe.target, text, format, CD2DSizeF(0, 0));
    DWRITE_TEXT_METRICS m{};
    ASSERT_EQ(layout.GetMetrics(&m), S_OK);
    ASSERT_GT(m.width, 40.f);
    // drawn leading at x, and trailing into [x, x + width]: the same pixels
    Layer lead(300, 30), trail(300, 30);
    format.SetTextAlignment(DWRITE_TEXT_ALIGNMENT_LEADING);
    lead.target.DrawText(text, CD2DRectF(10, 0, 290, 30), &lead.brush, &format);
    format.SetTextAlignment(DWRITE_TEXT_ALIGNMENT_TRAILING);
    trail.target.DrawText(text, CD2DRectF(10, 0, 10 + m.width, 30), &trail.brush, &format);
    EXPECT_EQ(lead.Image(), trail.Image());
  }
}

TEST(D2DText, TrailingBlanksWrapAndEllipsis) {
  Layer layer(300, 80);
  CD2DTextFormat format(&layer.target, L"微软雅黑", 12.f);
  CD2DTextLayout plain(&layer.target, std::wstring(L"VOL"), format, CD2DSizeF(0, 0));
  CD2DTextLayout blank(&layer.target, std::wstring(L"VOL "), format, CD2DSizeF(0, 0));
  DWRITE_TEXT_METRICS a{}, b{};
  plain.GetMetrics(&a);
  blank.GetMetrics(&b);
  EXPECT_GT(b.widthIncludingTrailingWhitespace, a.widthIncludingTrailingWhitespace);
  EXPECT_FLOAT_EQ(b.width, a.width);

  // a wrapping format breaks a long text at words into several lines
  CD2DTextLayout wrapped(&layer.target, std::wstring(L"one two three four"), format, CD2DSizeF(40, 100));
  DWRITE_TEXT_METRICS w{};
  wrapped.GetMetrics(&w);
  EXPECT_GT(w.lineCount, 1u);
  EXPECT_NEAR(w.height, a.height * w.lineCount, 0.01);

  // ellipsis only when too wide, and what is drawn fits
  format.SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
  format.SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_CENTER);
  const DWRITE_TRIMMING trim{DWRITE_TRIMMING_GRANULARITY_CHARACTER, 0, 0};
  format.SetTrimming(&trim, D2DEllipsisTrimmingSign());
  layer.target.DrawText(std::wstring(L"螺纹钢主力合约 rb2501 成交量"), CD2DRectF(10, 0, 90, 40), &layer.brush, &format);
  const RECT ink = gfxtest::InkBox(layer.Image(), kWhiteRef);
  gfxtest::SaveScreen(layer.Image(), "d2d_text_ellipsis");
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 90);
  EXPECT_GT(ink.right, 60) << "cut text still fills most of the box";
}

}  // namespace
