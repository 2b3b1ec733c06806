// The special button row: where the text and image buttons sit, their looks, and the click.
#include "GridFixture.h"
#include "SysDPI.h"

namespace {

using gridtest::Canvas;

class SpecialRowTest : public gridtest::HostedGridTest {};

TEST_F(SpecialRowTest, TextButtonAtTheRightOfTheLastRowReportsClicks) {
  CTGridCtrl* g = MakeGrid(6, 4);  // header, rows 1..4, the special row 5 (y 100..119)
  g->SetSpecialBtnModel(SPECIAL_TEXT_BUTTON);
  EXPECT_EQ(g->GetRowCount(), 5);
  LOGFONTW lf{};
  lf.lfHeight = -12;
  wcscpy(lf.lfFaceName, L"Arial");
  CFont font;
  font.CreateFontIndirect(&lf);
  g->SetSpecialBtnFont(&font);
  g->SetSpecialBtnPadding(CRect(0, 2, 10, 0), 80);
  g->SetSpecialBtnTextColor(RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255));
  g->SetSpecialBtnText(L"More", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  g->SetTextBkColor(RGB(255, 255, 255));
  Canvas canvas(300, 200);
  g->OnDraw(canvas.dc());
  canvas.Save("grid_special_text_button");
  const RECT rc = g->GetSpecialBtnRect();
  EXPECT_EQ(rc.left, 210);
  EXPECT_EQ(rc.top, 102);
  EXPECT_EQ(rc.right, 290);
  EXPECT_EQ(rc.bottom, 119);
  int red = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      const COLORREF c = canvas.At(x, y);
      red += GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100;
    }
  EXPECT_GT(red, 5);
  g->OnMouseMove(250, 110, 0);
  EXPECT_EQ(g->GetSpecialBtnState(), 0x01);
  g->OnLButtonDown({250, 110});
  EXPECT_EQ(g->GetSpecialBtnState(), 0x11);
  g->OnLButtonUp({250, 110});
  EXPECT_EQ(owner->Joined(), "1226 0 0");
  // A new text forgets the hover and press state; the same text keeps it.
  g->SetSpecialBtnText(L"More", DT_CENTER);
  EXPECT_EQ(g->GetSpecialBtnState(), 0x01);
  g->SetSpecialBtnText(L"Less", DT_CENTER);
  EXPECT_EQ(g->GetSpecialBtnState(), 0);
  // The special row is never deleted as a data row.
  EXPECT_EQ(g->DeleteRow(5), 0);
  g->DeleteNonFixedRows();
  EXPECT_EQ(g->GetRowCountTotals(), 2);
  EXPECT_EQ(g->GetRowCount(), 1);
  // With only the header and the special row the text is not drawn.
  Canvas empty(300, 200);
  g->OnDraw(empty.dc());
  red = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 150; x < 300; ++x) red += empty.At(x, y) == RGB(255, 0, 0);
  EXPECT_EQ(red, 0);
}

TEST_F(SpecialRowTest, ImageButtonCentredInTheFirstCellShowsItsHoverFrame) {
  CComPtr<IUnknown> savedDpi = env->m_pSysDPI;
  env->m_pSysDPI = new CSysDPI;  // mode 0: 16 px, frames of 16
  Gdiplus::Bitmap strip(48, 16);
  {
    Gdiplus::Graphics gr(&strip);
    Gdiplus::SolidBrush a(Gdiplus::Color(255, 255, 0, 0)), b(Gdiplus::Color(255, 0, 255, 0)), c(Gdiplus::Color(255, 0, 0, 255));
    gr.FillRectangle(&a, Gdiplus::Rect(0, 0, 16, 16));
    gr.FillRectangle(&b, Gdiplus::Rect(16, 0, 16, 16));
    gr.FillRectangle(&c, Gdiplus::Rect(32, 0, 16, 16));
  }
  CTGridCtrl* g = MakeGrid(6, 4);
  g->SetSpecialBtnModel(SPECIAL_IMAGE_BUTTON);
  g->SetSpecialBtnImage(&strip);
  Canvas canvas(300, 200);
  g->OnDraw(canvas.dc());
  const RECT rc = g->GetSpecialBtnRect();
  EXPECT_EQ(rc.left, 22);
  EXPECT_EQ(rc.top, 102);
  EXPECT_EQ(rc.right, 38);
  EXPECT_EQ(rc.bottom, 118);
  EXPECT_EQ(canvas.At(30, 110), RGB(255, 0, 0));
  g->OnMouseMove(30, 110, 0);
  Canvas hovered(300, 200);
  g->OnDraw(hovered.dc());
  hovered.Save("grid_special_image_button_hover");
  EXPECT_EQ(hovered.At(30, 110), RGB(0, 255, 0));
  EXPECT_EQ(hovered.At(21, 110) == RGB(0, 255, 0), false);
  env->m_pSysDPI = savedDpi;
}

// A strip of `frames` frames of 16 x 16 in red, green, blue, yellow.
void FillStrip(Gdiplus::Bitmap& strip, int frames) {
  Gdiplus::Graphics gr(&strip);
  const Gdiplus::Color colours[] = {{255, 255, 0, 0}, {255, 0, 255, 0}, {255, 0, 0, 255}, {255, 255, 255, 0}};
  for (int i = 0; i < frames; ++i) {
    Gdiplus::SolidBrush b(colours[i]);
    gr.FillRectangle(&b, Gdiplus::Rect(i * 16, 0, 16, 16));
  }
}

TEST_F(SpecialRowTest, CheckImagesAndSpriteCells) {
  CComPtr<IUnknown> savedDpi = env->m_pSysDPI;
  env->m_pSysDPI = new CSysDPI;
  Gdiplus::Bitmap check(64, 16), sprite(48, 16);
  FillStrip(check, 4);
  FillStrip(sprite, 3);
  CTGridCtrl* g = MakeGrid(6, 4);
  g->SetSupportMultipleChoose(true);
  for (int r = 1; r < 6; ++r) {
    CTGridCellBase* cell = g->GetCell(r, 0);
    cell->SetSpeState(SPE_SPRITE_IMAGE1);
    cell->SetImage(&check);
    CTGridCellBase* button = g->GetCell(r, 3);
    button->SetSpeState(SPE_SPRITE_WITH_TEXT);
    button->SetImage(&sprite);
  }
  g->OnMouseMove(30, 50, 0);  // over row 2's check image
  Canvas canvas(300, 200);
  g->OnDraw(canvas.dc());
  canvas.Save("grid_check_images");
  // Column 0 spans 0..59; within the margins (1..58) the 15-px box is x 22..36.
  EXPECT_EQ(canvas.At(25, 30), RGB(255, 0, 0));  // row 1: normal frame
  EXPECT_EQ(canvas.At(25, 50), RGB(0, 255, 0));  // row 2: the hover frame
  EXPECT_EQ(canvas.At(22, 30), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(36, 30), RGB(255, 0, 0));
  EXPECT_NE(canvas.At(21, 30), RGB(255, 0, 0));
  EXPECT_NE(canvas.At(37, 30), RGB(255, 0, 0));
  // A press on the check image is reported, not selected; a press and release on a sprite cell reports 1227.
  g->OnLButtonDown({25, 50});
  g->OnLButtonUp({25, 50});
  g->SetSupportMultipleChoose(false);
  g->OnLButtonDown({200, 70});
  g->OnLButtonUp({200, 70});
  EXPECT_EQ(owner->Joined(), "1135 2 0; -2 3 3; 1227 3 3");
  env->m_pSysDPI = savedDpi;
}

}  // namespace
