#include "ElementButton.h"

#include "ElementSupport.h"
#include "SkinServices.h"
#include "TradeTipWnd.h"
#include "mfc/dcwnd.h"
#include "ui/cursor.h"
#include "win/message.h"

namespace {

constexpr UINT kMessages[] = {WM_PAINT, WM_MOUSEMOVE, WM_MOUSELEAVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                              WM_SETCURSOR};

using ElementSupport::DrawRectOf;
using ElementSupport::Inside;

// A state picture at its natural size at the rectangle's top-left corner.
void DrawNatural(CLightCanvas* canvas, const RECT& rect, const std::shared_ptr<Gdiplus::Image>& image) {
  if (!image) return;
  Gdiplus::Graphics graphics(canvas->GetDC()->GetSafeHdc());
  graphics.DrawImage(image.get(), static_cast<INT>(rect.left), static_cast<INT>(rect.top),
                     static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()));
}

template <class T>
void AssignFour(std::shared_ptr<T> (&to)[4], std::shared_ptr<T> n, std::shared_ptr<T> h, std::shared_ptr<T> p,
                std::shared_ptr<T> d) {
  to[0] = std::move(n), to[1] = std::move(h), to[2] = std::move(p), to[3] = std::move(d);
}

}  // namespace

// ---- TButton ----

int TButton::InitObject(const wchar_t* classText, _CONTAINER_INFO* info) {
  if (!CElementControl::InitObject(classText, info)) return 0;
  for (UINT m : kMessages) RegisterMessage(m);
  if (info->pParent) SetLayer(info->pParent->GetLayer() + 1);
  if (!m_pTipWnd) {
    m_pTipWnd = CTradeTipWnd::GetInstance();
    if (m_pTipWnd) {
      m_pTipWnd->SetBKColor(L"Frame.Tip.Bk");
      m_pTipWnd->SetBorderColor(L"Frame.Tip.Border");
      m_pTipWnd->SetToolTipColor(L"Frame.Tip.Text");
    }
  }
  if (m_pTipWnd) m_pTipWnd->Hide();
  return 1;
}

int TButton::InitObject(const wchar_t*, _CONTAINER_INFO* info, const CString& suffix, CElementContainer* parent) {
  if (!info) return 0;
  _CONTAINER_INFO copy = *info;
  CString name;
  name.Format(L"%s_%s", info->pszName ? info->pszName : L"", suffix.GetString());
  copy.pszName = name.GetString();
  copy.pParent = parent;
  copy.bShow = FALSE;
  return InitObject(L"", &copy);
}

int TButton::StateSlot() const {
  if (!IsEnable()) return 3;
  if (m_dwState & kStatePressed) return 2;
  if (m_dwState & kStateHover) return 1;
  return 0;
}

void TButton::SetText(const CString& text) {
  m_strText = text;
  Repaint();
}
void TButton::SetExternText(const CString& text) {
  m_strExtern = text;
  Repaint();
}
void TButton::SetExternText1(const CString& text) {
  m_strExtern1 = text;
  Repaint();
}
void TButton::SetTextColor(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF disabled) {
  m_crText[0] = normal, m_crText[1] = hover, m_crText[2] = pressed, m_crText[3] = disabled;
  Repaint();
}
void TButton::SetBackgroundColor(DWORD normal, DWORD hover, DWORD pressed, DWORD disabled, bool alpha) {
  m_crBk[0] = normal, m_crBk[1] = hover, m_crBk[2] = pressed, m_crBk[3] = disabled;
  m_bAlphaBk = alpha;
}
void TButton::SetBorderColor(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF disabled) {
  m_crBorder[0] = normal, m_crBorder[1] = hover, m_crBorder[2] = pressed, m_crBorder[3] = disabled;
}
void TButton::SetImage(std::shared_ptr<ATL::CImage> normal, std::shared_ptr<ATL::CImage> hover,
                       std::shared_ptr<ATL::CImage> pressed, std::shared_ptr<ATL::CImage> disabled) {
  AssignFour(m_spImages, std::move(normal), std::move(hover), std::move(pressed), std::move(disabled));
}
void TButton::SetImage(std::shared_ptr<ATL::CImage> normal, Type type) {
  m_spImages[0] = std::move(normal);
  m_eType = type;
}
void TButton::SetSelected(bool selected) {
  m_bSelected = selected;
  Repaint();
}
void TButton::ResetBtnStatus() {
  m_dwState = kStateNormal;
  Repaint();
}

void TButton::SendClick() {
  NMHDR header{nullptr, GetID(), 0};
  SendControlMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

int TButton::OnMouseMove(int x, int y, DWORD) {
  if (!IsActive()) return 0;
  if (!(m_dwState & kStateHover)) {
    m_dwState |= kStateHover;
    Repaint();
  }
  if (!m_strTip.IsEmpty() && m_pTipWnd) {
    m_pTipWnd->SetCurrentIndex(0);
    m_pTipWnd->SetTipText(m_strTip);
    m_pTipWnd->RelayEvent(WM_MOUSEMOVE, {x, y}, true, true);
    m_pTipWnd->SetCurrentIndex(-1);
  }
  return SkipMsg();
}

int TButton::OnMouseLeave() {
  if (m_pTipWnd) m_pTipWnd->Hide();
  if (m_dwState & kStateHover) {
    m_dwState &= ~static_cast<DWORD>(kStateHover);
    Repaint();
  }
  return SkipMsg();
}

int TButton::OnLButtonDown(POINT) {
  if (m_pTipWnd) m_pTipWnd->Hide();
  if (!IsActive()) return 0;
  SetCapture();
  m_dwState |= kStatePressed;
  Repaint();
  return SkipMsg();
}

int TButton::OnLButtonUp(POINT point) {
  if (!IsActive()) return 0;
  ReleaseCapture();
  // The parent hears the click while the button still looks pressed.
  if (Inside(DrawRectOf(*this), point) && (m_dwState & kStatePressed)) SendClick();
  m_dwState &= ~static_cast<DWORD>(kStatePressed);
  Repaint();
  return SkipMsg();
}

int TButton::OnDBClick(BOOL left, POINT point) {
  if (left) return OnLButtonDown(point);
  return CElementControl::OnDBClick(left, point);
}

int TButton::OnSetCursor(WPARAM, LPARAM) {
  if (!m_bLabel) ::SetCursor(::LoadCursor(nullptr, (m_dwState & kStateHover) ? IDC_HAND : IDC_ARROW));
  return SkipMsg();
}

int TButton::OnPaint(CPaintDC* dc) { return PaintLayers(dc, true, true); }

int TButton::PaintLayers(CPaintDC* dc, bool border, bool icon) {
  if (!dc) return 1;
  const RECT rect = DrawRectOf(*this);
  CMemoryDC buffer(dc, &rect);
  {
    CLightCanvas canvas(&buffer);
    PaintBk(&canvas, rect);
    if (border) PaintBorder(&canvas, rect);
    PaintImage(&canvas, rect);
    if (icon) PaintIcon(&canvas, rect);
    PaintText(&canvas, rect);
  }
  return 1;
}

void TButton::PaintBk(CLightCanvas* canvas, const RECT& rect) {
  const DWORD c = Pick(m_crBk, static_cast<DWORD>(kUnset));
  if (!m_bAlphaBk) {
    canvas->FillRectWithBorder(&rect, c, c);
    return;
  }
  canvas->FillRectWithBorder(&rect, m_crParentBk, m_crParentBk);
  Gdiplus::Graphics graphics(canvas->GetDC()->GetSafeHdc());
  Gdiplus::SolidBrush brush{Gdiplus::Color(c)};
  graphics.FillRectangle(&brush, Gdiplus::Rect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

void TButton::PaintBorder(CLightCanvas* canvas, const RECT& rect) {
  const COLORREF c = Pick(m_crBorder, kUnset);
  if (c == kUnset) return;
  canvas->FillRectWithBorder(&rect, c, kUnset);
}

void TButton::PaintImage(CLightCanvas* canvas, const RECT& rect) {
  CDC* dc = canvas->GetDC();
  if (m_eType == kThreeCells && m_spImages[0]) {
    const ATL::CImage& image = *m_spImages[0];
    const int cell = image.GetWidth() / 3;
    int offset = 0;
    if (m_dwState & kStatePressed) offset = 2 * cell;
    else if (m_dwState & kStateHover) offset = cell;
    else if (m_bSelected) offset = 2 * cell;
    image.Draw(dc->GetSafeHdc(), rect.left + m_ptImagePadding.x, rect.top + m_ptImagePadding.y, cell,
               image.GetHeight(), offset, 0, cell, image.GetHeight());
    return;
  }
  std::shared_ptr<ATL::CImage> none;
  const auto& image = Pick(m_spImages, none);
  if (image) image->Draw(dc->GetSafeHdc(), rect.left, rect.top);
}

void TButton::PaintText(CLightCanvas* canvas, const RECT& rect) {
  const RECT box{rect.left + m_rcTextPadding.left, rect.top + m_rcTextPadding.top, rect.right - m_rcTextPadding.right,
                 rect.bottom - m_rcTextPadding.bottom};
  const CString caption = Caption();
  if (caption.IsEmpty()) return;
  canvas->SetBkMode(TRANSPARENT);
  canvas->SetTextColor(Pick(m_crText, kUnset));
  CFont* font = m_pFont;
  if (m_pSmallFont) {
    CDC* dc = canvas->GetDC();
    HGDIOBJ old = m_pFont && m_pFont->m_hObject ? dc->SelectObject(static_cast<HGDIOBJ>(m_pFont->m_hObject)) : nullptr;
    const SIZE size = dc->GetTextExtent(caption.GetString(), caption.GetLength());
    if (old) dc->SelectObject(old);
    if (size.cx > box.right - box.left) font = m_pSmallFont;
  }
  canvas->DrawText(caption.GetString(), &box, m_nFormat, font);
}

// ---- strips of TButtonP and TCheckBox ----

bool DrawButtonStripCell(CDC* dc, Gdiplus::Image* image, int x, int y, int cells, int index) {
  CComPtr<CSysDPI> dpi = SkinServices::Dpi();
  if (!dpi || !image || cells <= 0) return false;
  double s = 1.0;
  if (dpi->m_nScaleMode != 0) {
    s = dpi->GetScalePercent() / 100.0;
    if (s > 1.0) s /= 2.0;  // the palette hands out double-size pictures above 100 %
  }
  const int cell = static_cast<int>(image->GetWidth()) / cells;
  const int height = static_cast<int>(image->GetHeight());
  Gdiplus::Graphics graphics(dc->GetSafeHdc());
  graphics.DrawImage(image, Gdiplus::Rect(x, y, static_cast<int>(cell * s), static_cast<int>(height * s)),
                     index * cell, 0, cell, height, Gdiplus::UnitPixel);
  return true;
}

int TButtonP::CellIndex() const {
  if (m_bSingleStatus) return 0;
  if (m_dwState & kStatePressed) return 2;
  if (m_dwState & kStateHover) return 1;
  return m_bSelected ? 2 : 0;
}

void TButtonP::SetImage(std::shared_ptr<Gdiplus::Image> normal, std::shared_ptr<Gdiplus::Image> hover,
                        std::shared_ptr<Gdiplus::Image> pressed, std::shared_ptr<Gdiplus::Image> disabled) {
  AssignFour(m_spImagesP, std::move(normal), std::move(hover), std::move(pressed), std::move(disabled));
}

void TButtonP::SetImage(std::shared_ptr<Gdiplus::Image> normal, Type type) {
  m_spImagesP[0] = std::move(normal);
  m_eType = type;
}

int TButtonP::OnPaint(CPaintDC* dc) { return PaintLayers(dc, true, false); }

void TButtonP::PaintImage(CLightCanvas* canvas, const RECT& rect) {
  if ((m_eType == kThreeCells || m_eType == kFourCells) && m_spImagesP[0]) {
    DrawButtonStripCell(canvas->GetDC(), m_spImagesP[0].get(), rect.left + m_ptImagePadding.x,
                        rect.top + m_ptImagePadding.y, m_eType == kFourCells ? 4 : 3, CellIndex());
    return;
  }
  std::shared_ptr<Gdiplus::Image> none;
  DrawNatural(canvas, rect, Pick(m_spImagesP, none));
}

void TCheckBox::SetImage(std::shared_ptr<Gdiplus::Image> normal, std::shared_ptr<Gdiplus::Image> hover,
                         std::shared_ptr<Gdiplus::Image> pressed, std::shared_ptr<Gdiplus::Image> disabled) {
  AssignFour(m_spImagesC, std::move(normal), std::move(hover), std::move(pressed), std::move(disabled));
}

void TCheckBox::SetImage(std::shared_ptr<Gdiplus::Image> normal, Type type) {
  m_spImagesC[0] = std::move(normal);
  m_eType = type;
}

int TCheckBox::OnPaint(CPaintDC* dc) { return PaintLayers(dc, false, false); }

void TCheckBox::PaintImage(CLightCanvas* canvas, const RECT& rect) {
  if (m_eType == kThreeCells && m_spImagesC[0]) {
    int index = m_bSelected ? 2 : 0;
    if (m_dwState & kStatePressed) index = 2;
    else if (m_dwState & kStateHover) index = 1;
    DrawButtonStripCell(canvas->GetDC(), m_spImagesC[0].get(), rect.left + m_ptImagePadding.x,
                        rect.top + m_ptImagePadding.y, 3, index);
    return;
  }
  std::shared_ptr<Gdiplus::Image> none;
  DrawNatural(canvas, rect, Pick(m_spImagesC, none));
}
