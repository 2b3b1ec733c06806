// How a grid cell paints itself: background, highlight, lines, text with unit suffix and sort arrow,
// cell bitmaps, and the images after the text. Element-relative coordinates; cell rectangles are
// inclusive (right and bottom are the cell's last pixel).
#include <algorithm>
#include <cwchar>

#include "GlobalEnv.h"
#include "GridPaint.h"
#include "GridCtrl.h"
#include "SysDPI.h"

namespace {

using gridpaint::Line;

void Fill(CDC* pDC, int l, int t, int r, int b, COLORREF colour) {
  if (r <= l || b <= t) return;
  CBrush brush(colour);
  RECT rc{l, t, r, b};
  pDC->FillRect(&rc, &brush);
}

// Fill widened by one pixel to the right, and an optional one-pixel frame.
void FillWithBorder(CDC* pDC, const CRect& rc, bool border, COLORREF fill, COLORREF frame) {
  Fill(pDC, rc.left, rc.top, rc.right + 1, rc.bottom, fill);
  if (border) {
    CBrush brush(frame);
    RECT box{rc.left, rc.top, rc.right + 1, rc.bottom};
    pDC->FrameRect(&box, &brush);
  }
}

void FillArgbAware(CDC* pDC, int l, int t, int r, int b, COLORREF colour) {
  if ((colour & 0xFF000000) == 0) {
    Fill(pDC, l, t, r, b, colour);
    return;
  }
  Gdiplus::Graphics g(pDC->GetSafeHdc());
  Gdiplus::SolidBrush brush(Gdiplus::Color(static_cast<Gdiplus::ARGB>(colour)));
  g.FillRectangle(&brush, Gdiplus::Rect(l, t, r - l, b - t));
}

bool IsCurrentFont(CDC* pDC, CFont* font) {
  return ::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT) == font->GetSafeHandle();
}

// The image scale: percent in use / 100, halved when the palette hands out double-size images.
bool ImageFactor(double& factor) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
  if (!dpi) return false;
  factor = dpi->GetScalePercent() / 100.0;
  if (dpi->m_nScalePercent > 100) factor /= 2;
  return true;
}

}  // namespace

namespace gridcell {

COLORREF ResolvedBack(const CTGridCellBase& cell) {
  const COLORREF c = cell.GetBackClr();
  if (c != kGridClrUnset) return c;
  const CTGridCellBase* def = cell.GetDefaultCell();
  return def && def->GetBackClr() != kGridClrUnset ? def->GetBackClr() : 0;
}

COLORREF ResolvedText(const CTGridCellBase& cell) {
  const COLORREF c = cell.GetTextClr();
  if (c != kGridClrUnset) return c;
  const CTGridCellBase* def = cell.GetDefaultCell();
  return def && def->GetTextClr() != kGridClrUnset ? def->GetTextClr() : 0;
}

DWORD ResolvedFormat(const CTGridCellBase& cell) {
  const DWORD f = cell.GetFormat();
  if (f != kGridFormatUnset) return f;
  const CTGridCellBase* def = cell.GetDefaultCell();
  return def ? def->GetFormat() : 0x8824;
}

// The special state as drawing reads it: a cell never set (all bits) counts as a plain cell.
int EffectiveSpeState(const CTGridCellBase& cell) {
  const int s = cell.GetSpeState();
  return s == -1 ? 0 : s;
}

}  // namespace gridcell

using namespace gridcell;

BOOL CTGridCellBase::Draw(CDC* pDC, int row, int col, CRect rect, BOOL bErase) {
  CTGridCtrl* grid = GetGrid();
  if (!grid || !pDC || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  const DWORD state = GetState();
  const bool hover = (state & TGVIS_HOVER) != 0;
  bool selected = (state & TGVIS_SELECTED) != 0, ticked = false;
  if (grid->IsSupportMultipleChoose() && grid->IsMultipleChoose()) {
    selected = false;
    ticked = (state & TGVIS_CHECKED) != 0;
  }
  pDC->SetBkMode(TRANSPARENT);
  const COLORREF back = ResolvedBack(*this);
  if (back != grid->GetGridBkColor()) bErase = TRUE;
  const int spe = EffectiveSpeState(*this);
  const bool lastCol = col == grid->GetColumnCount() - 1;
  RECT draw;
  grid->GetDrawRect(&draw);
  CRect stretched = rect;
  if (lastCol) stretched.right = std::max<LONG>(rect.right, draw.right - 1);
  const int xEnd = lastCol ? stretched.right : rect.right;

  if (IsFixedCol()) {
    FillWithBorder(pDC, stretched, (spe & SPE_BORDER) != 0, back, GetBorderClr());
    if (lastCol) Line(pDC, 2, grid->GetGridLineColor(), rect.left, rect.bottom, rect.right, rect.bottom);
  }
  if (row == 0) {
    FillArgbAware(pDC, rect.left, rect.top, rect.right + 1, rect.bottom, back);
  } else {
    const bool highlighted = selected || hover || ticked || (spe & SPE_HIGHLIGHT);
    if (!highlighted) {
      if (bErase) {
        FillWithBorder(pDC, stretched, (spe & SPE_BORDER) != 0, back, GetBorderClr());
        if (lastCol) Line(pDC, 2, grid->GetGridLineColor(), rect.left, rect.bottom, rect.right, rect.bottom);
      }
    } else {
      switch (grid->GetFocusLineType()) {
        case 0: {
          RECT full;
          if (grid->GetCellRect(row, col, &full) && full.bottom - full.top == rect.Height()) {
            Fill(pDC, rect.left, rect.top, rect.right + 1, rect.bottom + 1, back);
            Line(pDC, 1, grid->GetFocusLineColor(), rect.left, rect.bottom, rect.right + 1, rect.bottom);
          }
          break;
        }
        case 1: {
          COLORREF c = back;
          if (hover) c = grid->GetHoverLineColor();
          if (selected || ticked) c = grid->GetFocusLineColor();
          Fill(pDC, stretched.left, stretched.top, stretched.right + 1, stretched.bottom, c);
          break;
        }
        case 2:
          if (bErase) Fill(pDC, rect.left, rect.top, rect.right + 1, rect.bottom + 1, back);
          break;
        default:
          break;
      }
      if (spe & SPE_BORDER) FillWithBorder(pDC, rect, true, back, GetBorderClr());
      if (hover && grid->IsRowDragging()) {
        const int source = grid->GetDragSourceRow(), target = grid->GetHoverRow();
        if (source < target) Line(pDC, 2, grid->GetGridSortInsertLineColor(), rect.left - 1, rect.bottom - 1, xEnd + 1, rect.bottom - 1);
        else if (source > target) Line(pDC, 2, grid->GetGridSortInsertLineColor(), rect.left, rect.top - 1, xEnd + 1, rect.top - 1);
      }
    }
  }
  if (IsFixed() && grid->GetGridLines() != 0 && grid->GetGridLines() != 1) {
    Line(pDC, 1, grid->GetFixLineClr(), rect.right, rect.bottom, rect.right, rect.top - 1);
    Line(pDC, 1, grid->GetFixLineClr(), rect.right, rect.bottom, rect.left - 1, rect.bottom);
  }
  const CPoint mouse = grid->GetLastMousePoint();
  if (row == 1 && grid->IsRowDragging() && mouse.y <= grid->GetRowHeight(0) && grid->GetDragSourceRow() > 0)
    Line(pDC, 2, grid->GetGridSortInsertLineColor(), rect.left - 1, rect.top - 1, xEnd + 1, rect.top - 1);
  if (row == grid->GetRowCount() - 1 && row > 0 && mouse.y >= rect.bottom && grid->GetDragSourceRow() > 0)
    Line(pDC, 2, grid->GetGridSortInsertLineColor(), rect.left - 1, rect.bottom - 1, xEnd + 1, rect.bottom - 1);
  if (IsFixedRow() && row == 0 && grid->GetFocusLineType() == 0)
    Line(pDC, 1, grid->GetFixLineClr(), rect.left, rect.bottom, rect.right + 1, rect.bottom);
  if (spe & SPE_CUSTOMDRAW) {
    if (TGridElement* e = GetGridElement()) e->DrawItem(this, pDC, rect, selected, row, col);
    return TRUE;
  }
  CRect textRect = rect;
  DrawCellText(pDC, textRect, row, col);
  if (spe & SPE_CELLBMP) DrawCellBmp(pDC, CRect(textRect.right - 20, textRect.top - 2, textRect.right - 4, textRect.bottom + 2));
  if ((spe & SPE_LEFTBITMAP) && GetBitmap()) {
    BITMAP bm{};
    GetBitmap()->GetBitmap(&bm);
    const int x = textRect.left + GetAxisYLeftWidth();
    const int w = std::min<int>(bm.bmWidth, textRect.right - x);
    if (w > 0)
      gridpaint::BlackKeyedBitmap(pDC, GetBitmap(), x, textRect.top + (textRect.Height() - bm.bmHeight) / 2, w, bm.bmHeight);
  }
  DrawImages(pDC, rect);
  return TRUE;
}

void CTGridCellBase::DrawCellText(CDC* pDC, CRect& rect, int row, int col) {
  CTGridCtrl* grid = GetGrid();
  if (!grid) return;
  // The cell's font stays selected afterwards: the next cell of the pass mostly uses the same one.
  CFont* font = GetFontN();
  if (font && !IsCurrentFont(pDC, font)) pDC->SelectObject(font);
  const CRect margin = GetMargin();
  rect.left += margin.left;
  rect.right = rect.right - margin.right + 2;
  const int spe = EffectiveSpeState(*this);
  const CString text = GetText();
  if (spe & SPE_SPRITE_WITH_TEXT) {
    CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
    if (auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr) {
      const int s16 = dpi->Scale(16);
      const int w = pDC->GetTextExtent(text, text.GetLength()).cx;
      rect.left = rect.left + (rect.right - rect.left - s16 - w) / 2 + s16;
    }
  } else if (spe & (SPE_SPRITE_IMAGE2 | SPE_SPRITE_IMAGE1)) {
    return;
  }
  if (spe & SPE_VALUEUNIT) DrawValueUnit(pDC, rect);
  if (col == grid->GetSortColumn() && row == 0 && grid->IsDrawArrow() && col > 0) {
    const int hM = pDC->GetTextExtent(L"M", 1).cy;
    const int m = hM - 4 < rect.Height() ? hM - 4 : rect.Height() - 4;
    if (rect.left + m < rect.right) {
      const int w = pDC->GetTextExtent(text, text.GetLength()).cx;
      const DWORD format = ResolvedFormat(*this);
      int x;
      if (rect.Width() < w + 10) {
        rect.right -= 10;
        x = rect.right;
      } else if ((format & 3) == 1) {
        x = (rect.left + rect.right) / 2 + w / 2;
      } else if ((format & 3) == 0) {
        x = rect.left + w;
      } else {
        rect.right -= 10;
        x = rect.right;
      }
      CFont* before = grid->GetArrowFont() ? pDC->SelectObject(grid->GetArrowFont()) : nullptr;
      const int h = pDC->GetTextExtent(L"↓", 1).cy;
      const int midY = (rect.top + rect.bottom) / 2;
      RECT box{x, midY - h / 2, x + 10, midY + h / 2};
      pDC->SetTextColor(grid->GetArrowColor());
      pDC->DrawText(grid->GetSortAscending() ? L"↑" : L"↓", 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      pDC->SetTextColor(ResolvedText(*this));
      if (before) pDC->SelectObject(before);
    }
  }
  SpecialDrawName(pDC, rect);
}

void CTGridCellBase::SpecialDrawName(CDC* pDC, CRect rect) {
  CFont* font = GetFontN();
  if (!font) return;
  CFont* old = IsCurrentFont(pDC, font) ? nullptr : pDC->SelectObject(font);
  pDC->SetTextColor(ResolvedText(*this));
  const CString text = GetText();
  RECT rc = rect;
  pDC->DrawText(text, text.GetLength(), &rc, ResolvedFormat(*this) | DT_NOPREFIX | DT_VCENTER);
  if (old) pDC->SelectObject(old);
}

void CTGridCellBase::DrawValueUnit(CDC* pDC, CRect& rect) {
  const int unit = GetSpeIndexVUnit() >> 8;
  CTGridCtrl* grid = GetGrid();
  if (unit >= 1 && unit <= 5) {
    CString suffix;
    if (!GetStrBehind(suffix) || !grid) return;
    CFont* old = grid->GetGroupFont() ? pDC->SelectObject(grid->GetGroupFont()) : nullptr;
    pDC->SetTextColor(ResolvedText(*this));
    const int s = pDC->GetTextExtent(suffix, suffix.GetLength()).cx;
    RECT box{std::max<LONG>(rect.left, rect.right - s), rect.top, rect.right, rect.bottom};
    pDC->DrawText(suffix, suffix.GetLength(), &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old) pDC->SelectObject(old);
    rect.right = box.left;
  } else if (unit == 6) {
    if (ResolvedFormat(*this) & DT_RIGHT) rect.right -= 4;
  }
}

void CTGridCellBase::DrawCellBmp(CDC* pDC, CRect box) {
  CTGridCtrl* grid = GetGrid();
  if (!pDC || !grid) return;
  const int index = GetSpeIndex();
  CBitmap* bmp = index == 6 ? GetBitmap() : (index >= 1 && index <= 4 ? grid->GetIconBmp(index) : nullptr);
  if (!bmp) return;
  BITMAP bm{};
  bmp->GetBitmap(&bm);
  int x = box.left, y = box.top, w = bm.bmWidth, h = bm.bmHeight;
  if (box.Width() >= w) x += (box.Width() - w) / 2;
  else w = box.Width();
  if (box.Height() >= h) y += (box.Height() - h) / 2;
  else h = box.Height();
  if (w > 0 && h > 0) gridpaint::BlackKeyedBitmap(pDC, bmp, x, y, w, h);
}

BOOL CTGridCellBase::DrawSelectedExtendMode(CDC* pDC, int row, int col, CRect rect, BOOL bErase) {
  CTGridCtrl* grid = GetGrid();
  if (!grid || !pDC || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  pDC->SetBkMode(TRANSPARENT);
  const COLORREF back = ResolvedBack(*this);
  if (back != grid->GetGridBkColor()) bErase = TRUE;
  const int spe = EffectiveSpeState(*this);
  const DWORD state = GetState();
  const bool highlighted = (state & (TGVIS_SELECTED | TGVIS_HOVER)) || (spe & SPE_HIGHLIGHT);
  if (highlighted) {
    RECT full;
    if (!(spe & SPE_BORDER) && grid->GetFocusLineType() == 0 && grid->GetCellRect(row, col, &full) &&
        full.bottom - full.top == rect.Height()) {
      Fill(pDC, rect.left, rect.top, rect.right + 1, rect.bottom + 1, back);
      Line(pDC, 1, grid->GetFocusLineColor(), rect.left, rect.bottom, rect.right + 1, rect.bottom);
    }
  } else if (bErase) {
    Fill(pDC, rect.left, rect.top, rect.right + 2, rect.bottom + 1, back);
  }
  if (spe & SPE_CUSTOMDRAW) {
    if (TGridElement* e = GetGridElement()) e->DrawItem(this, pDC, rect, (state & TGVIS_SELECTED) != 0, row, col);
    return TRUE;
  }
  CRect textRect = rect;
  DrawCellText(pDC, textRect, row, col);
  if (spe & SPE_CELLBMP) DrawCellBmp(pDC, CRect(textRect.right - 20, textRect.top - 2, textRect.right - 4, textRect.bottom + 2));
  return TRUE;
}

CRect CTGridCellBase::GetPNGImage2Rect(const CRect& cellRect) const {
  int x = cellRect.left + GetAxisYLeftWidth();
  if (Gdiplus::Image* first = GetImage()) x = std::min<int>(x + static_cast<int>(first->GetWidth()), cellRect.right);
  Gdiplus::Image* second = GetImage2();
  if (!second) return CRect();
  const int left = GetImage() ? x + GetGapImage() : x;
  const int h = static_cast<int>(second->GetHeight());
  const int right = std::min<int>(left + static_cast<int>(second->GetWidth()), cellRect.right);
  const int top = cellRect.top - 1 + (cellRect.Height() + 4 - h) / 2;
  return CRect(left, top, right, top + h);
}

namespace {

// One frame of an image strip into a box, clipped to the box; the drawn size, (0, 0) without DPI.
// sourceShift moves the source window right (a strip too wide for its box shows its right part).
CSize DrawFrame(CDC* pDC, Gdiplus::Image* image, const CRect& box, int frame, int frames, bool centre,
                int sourceShift = 0) {
  double factor = 1;
  if (!image || box.IsRectEmpty() || !ImageFactor(factor)) return CSize(0, 0);
  const int fw = static_cast<int>(image->GetWidth()) / frames;
  const int ih = static_cast<int>(image->GetHeight());
  const int dstW = static_cast<int>(fw * factor), dstH = static_cast<int>(ih * factor);
  const int x = centre ? static_cast<int>((box.Width() - dstW) * 0.5) : 0;
  Gdiplus::Graphics g(pDC->GetSafeHdc());
  g.SetClip(Gdiplus::Rect(box.left, box.top, box.Width(), box.Height()));
  g.DrawImage(image, Gdiplus::Rect(box.left + x, box.top + (box.Height() - dstH) / 2 + 1, dstW, dstH),
              frame * fw + sourceShift, 0, fw, ih, Gdiplus::UnitPixel);
  return CSize(dstW, dstH);
}

int ScaledByDpi(int v, bool& present) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
  present = dpi != nullptr;
  return dpi ? dpi->Scale(v) : v;
}

}  // namespace

void CTGridCellBase::DrawImages(CDC* pDC, const CRect& cell) {
  CTGridCtrl* grid = GetGrid();
  const int spe = EffectiveSpeState(*this);
  const CPoint mouse = grid->GetLastMousePoint();
  // The hover or pressed look of an image under the pointer. The hand cursor over it is the mouse
  // handling's business: painting leaves the mouse mode alone.
  auto variant = [&](Gdiplus::Image* normal, Gdiplus::Image* hover, Gdiplus::Image* pressed, const CRect& box,
                     bool) {
    if (!box.PtInRect(mouse)) return normal;
    Gdiplus::Image* v = grid->IsLButtonHeld() ? pressed : hover;
    return v ? v : normal;
  };
  double factor = 1;
  const bool scaled = ImageFactor(factor);
  if (spe & SPE_IMAGE_AFTER_TEXT) {
    Gdiplus::Image* image = GetImage();
    if (!image || !scaled) return;
    const int w = static_cast<int>(image->GetWidth() * factor), h = static_cast<int>(image->GetHeight() * factor);
    int tw = 0;
    if (CFont* font = GetFontN()) {
      CFont* old = pDC->SelectObject(font);
      const CString text = GetText();
      tw = pDC->GetTextExtent(text, text.GetLength()).cx;
      pDC->SelectObject(old);
    }
    const int left = cell.left + 4 + tw + GetAxisYLeftWidth();
    const int top = cell.top + std::max(0, (cell.Height() - h) / 2);
    CRect box(left, top, std::min<int>(left + w, cell.right), top + h);
    if (GetImageHover()) image = variant(image, GetImageHover(), GetImageSelected(), box, true);
    DrawFrame(pDC, image, box, 0, 1, true);
  } else if (spe & SPE_IMAGES_LEFT) {
    int x = cell.left + GetAxisYLeftWidth();
    struct Slot {
      Gdiplus::Image *normal, *hover, *pressed;
      int status;
      bool hand;
    } slots[3] = {{GetImage(), GetImageHover(), GetImageSelected(), GetImageHaveMouseStatus(), true},
                  {GetImage2(), GetImageHover2(), GetImageSelected2(), GetImageHaveMouseStatus2(), false},
                  {GetImage3(), GetImageHover3(), GetImageSelected3(), GetImageHaveMouseStatus3(), true}};
    for (int i = 0; i < 3; ++i) {
      const Slot& s = slots[i];
      if (!s.normal) {
        if (i == 2) return;
        continue;
      }
      CRect box(x, cell.top, cell.right, cell.bottom);
      Gdiplus::Image* image = s.status ? variant(s.normal, s.hover, s.pressed, box, s.hand) : s.normal;
      if (box.IsRectEmpty()) continue;
      const CSize drawn = DrawFrame(pDC, image, box, 0, 1, false);
      x = box.left + drawn.cx + GetGapImage();
    }
  } else if (spe & SPE_SPRITE_WITH_TEXT) {
    // Normal, hover and selected frames, centred together with the text.
    Gdiplus::Image* image = GetImage();
    bool dpi = false;
    const int s16 = ScaledByDpi(16, dpi);
    if (!image || !dpi) return;
    const CRect margin = GetMargin();
    const int x0 = cell.left + margin.left, xr = cell.right - margin.right;
    const CString text = GetText();
    const int tw = pDC->GetTextExtent(text, text.GetLength()).cx;
    const int left = x0 + (xr - x0 - tw - s16) / 2;
    const CRect box(std::max(left, x0), cell.top, left + s16, cell.bottom);
    const DWORD state = GetState();
    bool selected = (state & TGVIS_SELECTED) != 0;
    if (grid->IsSupportMultipleChoose() && grid->IsMultipleChoose()) selected = (state & TGVIS_CHECKED) != 0;
    const int frame = selected ? 2 : (state & TGVIS_HOVER) ? 1 : 0;
    const int fw = static_cast<int>(image->GetWidth()) / 3;
    const int shift = static_cast<int>(fw * factor) <= box.Width() ? 0 : static_cast<int>(fw - box.Width() / factor);
    DrawFrame(pDC, image, box, frame, 3, false, shift);
  } else if (spe & (SPE_IMAGE_RIGHT | SPE_IMAGE_RIGHT_BUTTON)) {
    Gdiplus::Image* image = GetImage();
    if (!image || !scaled) return;
    const int w = static_cast<int>(image->GetWidth() * factor);
    const int right = cell.right - GetAxisYRightWidth();
    CRect box(std::max<int>(right - w, cell.left), cell.top, right, cell.bottom);
    if (GetImageHaveMouseStatus()) image = variant(image, GetImageHover(), GetImageSelected(), box, true);
    DrawFrame(pDC, image, box, 0, 1, true);
  } else if (spe & (SPE_SPRITE_IMAGE2 | SPE_SPRITE_IMAGE1)) {
    // A four-frame check image, centred, without text: normal, hover and pressed looks.
    Gdiplus::Image* image = (spe & SPE_SPRITE_IMAGE1) ? GetImage() : GetImage2();
    bool dpi = false;
    const int s15 = ScaledByDpi(15, dpi);
    if (!image || !dpi) return;
    const CRect margin = GetMargin();
    const int x0 = cell.left + margin.left, xr = cell.right - margin.right;
    const int left = std::max(x0 + (xr - x0 - s15) / 2, x0);
    const CRect box(left, cell.top, std::min(left + s15, xr), cell.bottom);
    const int frame = box.PtInRect(mouse) ? (grid->IsLButtonHeld() ? 2 : 1) : 0;
    DrawFrame(pDC, image, box, frame, 4, false);
  }
}
