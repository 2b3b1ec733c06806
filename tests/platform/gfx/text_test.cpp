// Text: what DrawText(DT_CALCRECT) measures is where the ink lands, for
// Chinese and Latin faces; alignment, ellipsis, word breaks, face mapping.
#include <gtest/gtest.h>

#include "GfxTestApp.h"
#include "Lumberly/Logger.h"
#include "objects.h"

namespace {

using gfxtest::InkBox;
using gfxtest::MemCanvas;
constexpr COLORREF kWhite = RGB(255, 255, 255);

HFONT Font(const wchar_t* face, int height, int weight = FW_NORMAL) {
  return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST(Text, MeasuredRectangleHoldsTheInk) {
  struct Case {
    const wchar_t* face;
    int height;
    const wchar_t* text;
  };
  const Case cases[] = {
      {L"微软雅黑", -12, L"螺纹钢2410 涨跌幅"},
      {L"宋体", -14, L"豆粕主力合约"},
      {L"Arial", -13, L"Last 3521.50 Vol 12345"},
      {L"Microsoft YaHei", 20, L"沪深300 IF2412"},  // positive height: cell height
      {L"Arial", -16, L"gjpqy WMW"},                // descenders and wide letters
  };
  int row = 0;
  for (const Case& c : cases) {
    MemCanvas canvas(400, 60);
    HFONT font = Font(c.face, c.height);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    RECT measured{20, 10, 20, 10};
    const int h = DrawText(canvas.dc, c.text, -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(h, measured.bottom - measured.top);
    EXPECT_GT(measured.right, measured.left);
    SIZE ext{};
    GetTextExtentPoint32(canvas.dc, c.text, static_cast<int>(wcslen(c.text)), &ext);
    EXPECT_EQ(ext.cx, measured.right - measured.left);
    EXPECT_EQ(ext.cy, measured.bottom - measured.top);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_EQ(tm.tmHeight, h);
    if (c.height > 0) {
      EXPECT_NEAR(tm.tmHeight, c.height, 1);
    }

    SetBkMode(canvas.dc, TRANSPARENT);
    RECT draw = measured;
    DrawText(canvas.dc, c.text, -1, &draw, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    const RECT ink = InkBox(canvas.Image(), kWhite);
    EXPECT_GT(ink.right, ink.left);
    EXPECT_TRUE(Inside(ink, measured)) << "ink " << ink.left << "," << ink.top << "," << ink.right << ","
                                       << ink.bottom << " measured " << measured.left << "," << measured.top
                                       << "," << measured.right << "," << measured.bottom;
    // The ink reaches near both ends: measuring is not wildly generous.
    EXPECT_LE(ink.left - measured.left, 3);
    EXPECT_LE(measured.right - ink.right, 3);
    gfxtest::SaveScreen(canvas.Image(), "text_measure_" + std::to_string(row++));
    SelectObject(canvas.dc, old);
    DeleteObject(font);
  }
}

TEST(Text, ALineLooksTheSameFirstTimeAndFromTheCache) {
  // A line met once is drawn from its layout, later from kept glyph runs.
  for (const wchar_t* face : {L"微软雅黑", L"Arial"}) {
    MemCanvas canvas(240, 90);
    HFONT font = Font(face, -15);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    const wchar_t* text = L"持仓 Wgj 8842.5";
    for (int i = 0; i < 3; ++i) {
      RECT r{0, i * 30, 240, i * 30 + 30};
      DrawText(canvas.dc, text, -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    }
    const QImage& img = canvas.Image();
    EXPECT_EQ(img.copy(0, 0, 240, 30), img.copy(0, 30, 240, 30)) << "first and second drawing differ";
    EXPECT_EQ(img.copy(0, 30, 240, 30), img.copy(0, 60, 240, 30)) << "second and third drawing differ";
    SelectObject(canvas.dc, old);
    DeleteObject(font);
  }
}

TEST(Text, AlignmentWithinTheRectangle) {
  MemCanvas canvas(300, 40);
  HFONT font = Font(L"微软雅黑", -14);
  HGDIOBJ old = SelectObject(canvas.dc, font);
  SetBkMode(canvas.dc, TRANSPARENT);
  const wchar_t* text = L"成交量 1024";
  RECT m{0, 0, 0, 0};
  DrawText(canvas.dc, text, -1, &m, DT_CALCRECT | DT_SINGLELINE);
  const int w = m.right, lineH = m.bottom;
  struct Case {
    UINT format;
    int expectLeft;
    int expectTop;
  };
  const RECT box{10, 0, 290, 40};
  const Case cases[] = {
      {DT_SINGLELINE | DT_LEFT | DT_TOP, 10, 0},
      {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 290 - w, 40 - lineH},
      {DT_SINGLELINE | DT_CENTER | DT_VCENTER, 10 + (280 - w) / 2, (40 - lineH) / 2},
  };
  for (const Case& c : cases) {
    RECT all{0, 0, 300, 40};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT r = box;
    DrawText(canvas.dc, text, -1, &r, c.format);
    const RECT ink = InkBox(canvas.Image(), kWhite);
    const RECT expected{c.expectLeft, c.expectTop, c.expectLeft + w, c.expectTop + lineH};
    EXPECT_TRUE(Inside(ink, expected)) << c.format;
    EXPECT_LE(ink.left - expected.left, 3) << c.format;
  }
  SelectObject(canvas.dc, old);
  DeleteObject(font);
}

TEST(Text, EllipsisWordBreakAndClipping) {
  MemCanvas canvas(200, 120);
  HFONT font = Font(L"微软雅黑", -12);
  HGDIOBJ old = SelectObject(canvas.dc, font);
  SetBkMode(canvas.dc, TRANSPARENT);

  // End ellipsis: the drawn text stays inside a rectangle too narrow for it.
  RECT narrow{0, 0, 60, 20};
  DrawText(canvas.dc, L"上海期货交易所螺纹钢主力合约", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  RECT ink = InkBox(canvas.Image(), kWhite);
  EXPECT_LE(ink.right, 60);
  RECT calc{0, 0, 60, 20};
  DrawText(canvas.dc, L"上海期货交易所螺纹钢主力合约", -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(calc.right, 60);

  // Word break: several lines, each within the width; CALCRECT gives their height.
  const wchar_t* para = L"The quick brown fox jumps over the lazy dog 中文也会在字之间换行";
  RECT wrap{0, 0, 100, 0};
  const int h = DrawText(canvas.dc, para, -1, &wrap, DT_CALCRECT | DT_WORDBREAK);
  TEXTMETRIC tm{};
  GetTextMetrics(canvas.dc, &tm);
  EXPECT_GE(h / tm.tmHeight, 3);
  EXPECT_EQ(h % tm.tmHeight, 0);
  EXPECT_LE(wrap.right, 100);
  RECT all{0, 0, 200, 120};
  FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT at{0, 20, 100, 20 + h};
  DrawText(canvas.dc, para, -1, &at, DT_WORDBREAK);
  ink = InkBox(canvas.Image(), kWhite);
  EXPECT_TRUE(Inside(ink, at));
  gfxtest::SaveScreen(canvas.Image(), "text_wrap");

  // An edit control leaves out the partly visible last line.
  FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT twoAndABit{0, 0, 100, tm.tmHeight * 2 + tm.tmHeight / 2};
  DrawText(canvas.dc, para, -1, &twoAndABit, DT_WORDBREAK | DT_EDITCONTROL);
  ink = InkBox(canvas.Image(), kWhite);
  EXPECT_LE(ink.bottom, tm.tmHeight * 2);

  // Without DT_NOCLIP the rectangle clips.
  FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT tiny{10, 10, 30, 16};
  DrawText(canvas.dc, L"ABCDEFGHIJ", -1, &tiny, DT_SINGLELINE);
  ink = InkBox(canvas.Image(), kWhite);
  EXPECT_TRUE(Inside(ink, tiny));
  // Prefix characters are taken out unless DT_NOPREFIX.
  SIZE plain{}, prefixed{};
  GetTextExtentPoint32(canvas.dc, L"File", 4, &plain);
  RECT pr{0, 0, 0, 0};
  DrawText(canvas.dc, L"&File", -1, &pr, DT_CALCRECT | DT_SINGLELINE);
  prefixed.cx = pr.right;
  EXPECT_EQ(plain.cx, prefixed.cx);
  SelectObject(canvas.dc, old);
  DeleteObject(font);
}

TEST(Text, TextOutAlignmentAndOpaqueBackground) {
  MemCanvas canvas(200, 40);
  HFONT font = Font(L"Arial", -14);
  HGDIOBJ old = SelectObject(canvas.dc, font);
  SetBkColor(canvas.dc, RGB(0, 0, 255));
  SetBkMode(canvas.dc, OPAQUE);
  SIZE ext{};
  GetTextExtentPoint32(canvas.dc, L"12345", 5, &ext);
  SetTextAlign(canvas.dc, TA_RIGHT | TA_TOP);
  EXPECT_TRUE(TextOut(canvas.dc, 150, 5, L"12345", 5));
  // The background box is exactly the text extent, ending at x = 150.
  EXPECT_EQ(canvas.At(149, 5), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(150, 5), kWhite);
  EXPECT_EQ(canvas.At(150 - ext.cx, 5 + ext.cy - 1), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(150 - ext.cx - 1, 5), kWhite);
  // Baseline alignment puts the ascent above y.
  SetTextAlign(canvas.dc, TA_LEFT | TA_BASELINE);
  TEXTMETRIC tm{};
  GetTextMetrics(canvas.dc, &tm);
  TextOut(canvas.dc, 10, 35, L"1", 1);
  EXPECT_EQ(canvas.At(10, 35 - tm.tmAscent), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(10, 35 - tm.tmAscent - 1), kWhite);
  // ExtTextOut fills and clips to its rectangle.
  RECT r{0, 0, 5, 5};
  EXPECT_TRUE(ExtTextOut(canvas.dc, 0, 30, ETO_OPAQUE | ETO_CLIPPED, &r, L"W", 1, nullptr));
  EXPECT_EQ(canvas.At(4, 4), RGB(0, 0, 255));
  SelectObject(canvas.dc, old);
  DeleteObject(font);
}

TEST(Text, FaceNamesMapToInstalledFamilies) {
  struct Case {
    const char* face;
    const char* family;
  };
  const Case cases[] = {
      {"微软雅黑", "Noto Sans CJK SC"},   {"Microsoft YaHei", "Noto Sans CJK SC"},
      {"宋体", "Noto Serif CJK SC"},      {"Arial", "Liberation Sans"},
      {"MS Shell Dlg", "Liberation Sans"}, {"Courier New", "Liberation Mono"},
      {"DejaVu Sans", "DejaVu Sans"},      {"", "Noto Sans CJK SC"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pf::gfx::MapFace(QString::fromUtf8(c.face)).toStdString(), c.family) << c.face;

  // An unknown face falls back and is logged once.
  Lumberly::SetMemoryOutput(true);
  Lumberly::TakeMemoryRecords();
  EXPECT_EQ(pf::gfx::MapFace(QStringLiteral("No Such Face 42")).toStdString(), "Noto Sans CJK SC");
  HFONT a = Font(L"No Such Face 42", -12);
  MemCanvas canvas(40, 20);
  HGDIOBJ old = SelectObject(canvas.dc, a);
  RECT r{0, 0, 40, 20};
  EXPECT_GT(DrawText(canvas.dc, L"字", -1, &r, DT_SINGLELINE), 0);
  int mentions = 0;
  for (const auto& rec : Lumberly::TakeMemoryRecords())
    if (rec.text.find(L"No Such Face 42") != std::wstring::npos) ++mentions;
  EXPECT_EQ(mentions, 1);
  Lumberly::SetMemoryOutput(false);
  SelectObject(canvas.dc, old);
  DeleteObject(a);
}

}  // namespace
