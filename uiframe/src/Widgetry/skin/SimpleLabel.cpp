#include "SimpleLabel.h"

#include <algorithm>

#include "ElementSupport.h"
#include "Marketcore/TextConv.h"
#include "PaletteImages.h"
#include "SkinBitmap.h"
#include "SkinServices.h"
#include "gfx/gdiplus.h"
#include "mfc/dcwnd.h"
#include "mfc/wnd.h"
#include "ui/cursor.h"
#include "win/message.h"

namespace {

constexpr int kMaxTextLength = 1025;

using ElementSupport::Inside;

LOGFONTW LogFontOf(const TVFontInfo& font) {
  LOGFONTW lf{};
  lf.lfHeight = font.m_nHeight;
  lf.lfWeight = font.m_nWeight;
  lf.lfEscapement = font.m_nEscapement;
  lf.lfUnderline = font.m_bUnderline ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  const size_t n = std::min<size_t>(font.m_strFace.size(), LF_FACESIZE - 1);
  std::wmemcpy(lf.lfFaceName, font.m_strFace.c_str(), n);
  return lf;
}

Gdiplus::Color Opaque(COLORREF c) { return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

CSimpleLabel::~CSimpleLabel() { ElementSupport::StopAllTimers(*this); }

RECT CSimpleLabel::DrawRect() const { return ElementSupport::DrawRectOf(*this); }

bool CSimpleLabel::InLabel(POINT p) const { return Inside(DrawRect(), p) || Inside(m_rcImage, p); }

void CSimpleLabel::Notify(UINT code) {
  NMHDR header{nullptr, GetID(), code};
  SendControlMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

int CSimpleLabel::InitObject(const wchar_t* name, _CONTAINER_INFO* info) {
  if (!CElementControl::InitObject(name, info)) return 0;
  for (UINT m : {WM_PAINT, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SIZE, WM_KEYDOWN}) RegisterMessage(m);
  if (info->pParent) SetLayer(info->pParent->GetLayer() + 1);
  return 1;
}

int CSimpleLabel::SetImage(const wchar_t* normal, const wchar_t* hover, const wchar_t* pressed, const wchar_t* fourth) {
  if (!normal) return 0;
  m_strImages[0] = normal;
  m_strImages[1] = hover ? hover : normal;
  m_strImages[2] = pressed ? pressed : normal;
  m_strImages[3] = fourth ? fourth : normal;
  return 1;
}

void CSimpleLabel::SetText(const std::string& gbk) { CElementControl::SetText(GbkToWString(gbk.c_str()).c_str()); }

void CSimpleLabel::GetText(std::wstring& out) const {
  const DWORD length = CElementControl::GetText(nullptr, 0);
  out.clear();
  if (length >= kMaxTextLength) return;
  std::wstring buffer(length + 1, L'\0');
  CElementControl::GetText(buffer.data(), length + 1);
  out.assign(buffer.c_str());
}

void CSimpleLabel::GetText(CString& out) const {
  std::wstring text;
  GetText(text);
  out = text.c_str();
}

void CSimpleLabel::GetText(std::string& gbk) const {
  std::wstring text;
  GetText(text);
  gbk = WStringToGbk(text);
}

RECT CSimpleLabel::CircleTipBox(const RECT& box, const std::wstring& text) {
  RECT r = box;
  if (text == L"99+") r.left -= 5, r.right += 4;
  return r;
}

void CSimpleLabel::PaintBk(CLightCanvas* canvas, const RECT& rect) {
  const COLORREF fills[] = {m_crBk, m_crHoverBk, m_crFocusBk};
  if (m_nStatus >= 0 && m_nStatus <= 2) canvas->FillRectWithBorder(&rect, CLR_INVALID, fills[m_nStatus]);
}

void CSimpleLabel::PaintBorder(CLightCanvas* canvas, const RECT& rect) {
  if (!m_bShowBorder) return;
  const COLORREF c = m_bHoverBorder && m_nStatus == kHover ? m_crHoverBorder : m_crBorder;
  canvas->FillRectWithBorder(&rect, c, CLR_INVALID);
}

void CSimpleLabelEx::PaintBorder(CLightCanvas* canvas, const RECT& rect) {
  const COLORREF c = m_bHoverBorder && m_nStatus == kHover ? m_crHoverBorder : m_crBorder;
  const RECT strips[] = {{rect.left, rect.top, rect.left + m_rcBorder.left, rect.bottom},
                         {rect.left, rect.top, rect.right, rect.top + m_rcBorder.top},
                         {rect.right - m_rcBorder.right, rect.top, rect.right, rect.bottom},
                         {rect.left, rect.bottom - m_rcBorder.bottom, rect.right, rect.bottom}};
  const LONG widths[] = {m_rcBorder.left, m_rcBorder.top, m_rcBorder.right, m_rcBorder.bottom};
  for (int i = 0; i < 4; ++i)
    if (widths[i] > 0) canvas->FillRectWithBorder(&strips[i], c, c);
}

int CSimpleLabel::OnPaint(CPaintDC* dc) {
  if (!dc) return 1;
  const RECT draw = DrawRect();
  {
    CMemoryDC buffer(dc, &draw);
    CLightCanvas canvas(&buffer);
    PaintBk(&canvas, draw);
    PaintBorder(&canvas, draw);

    LOGFONTW lf{};
    GetFont(&lf);
    if (m_nStatus == kHover && m_bFontChangeOnHover) {
      TVFontInfo font;
      if (CComPtr<CTVPalette> palette = SkinServices::ColorPalette();
          palette && palette->GetFont(L"Trade.FontST12.Undline", font))
        lf = LogFontOf(font);
    }
    canvas.SelectFont(lf);
    if (m_nStatus == kNormal) canvas.SetTextColor(m_crText);
    else if (m_nStatus == kHover) canvas.SetTextColor(m_bShowHoverColor ? m_crTextHover : m_crText);
    else if (m_nStatus == kFocus) canvas.SetTextColor(m_crTextPressed);

    GetText(m_strText);
    m_nTextLength = static_cast<int>(m_strText.size());
    const int cx = (draw.left + draw.right) / 2;
    int w = 0;
    UINT code = 0;
    if (m_strText.empty()) {
      m_rcText = draw;
    } else {
      const SIZE size = buffer.GetTextExtent(m_strText.c_str(), m_nTextLength);
      w = size.cx;
      if (m_nAlign == kLeft) m_rcText.left = draw.left, m_rcText.right = draw.left + w, code = 0;
      else if (m_nAlign == kCenter) m_rcText.left = cx - w / 2, m_rcText.right = cx + w / 2, code = 1;
      else m_rcText.left = draw.right - w, m_rcText.right = draw.right, code = 2;
      m_rcText.top = draw.top + (draw.bottom - draw.top - size.cy) / 2;
      m_rcText.bottom = m_rcText.top + size.cy;
    }

    if (!m_strImages[0].empty() && m_bShowImage) {
      const int slot = m_nImageState == 1 ? 1 : m_nImageState == 2 ? 2 : 0;
      std::shared_ptr<CBitmap> bitmap = PaletteImages::GetBitmap(m_strImages[slot]);
      if (bitmap) {
        const SIZE b = SkinBitmap::SizeOf(bitmap);
        const int g = m_nImageGap;
        int left = 0;
        const bool right = m_nImagePos == kImageRight;
        if (m_nAlign == kLeft) {
          if (right) {
            left = m_rcText.right + g;
          } else {
            OffsetRect(&m_rcText, g + b.cx, 0);
            left = draw.left;
          }
        } else if (m_nAlign == kCenter) {
          if (right) {
            m_rcText.left = cx - (w + g + b.cx) / 2;
            m_rcText.right = m_rcText.left + w;
            left = m_rcText.right + g;
          } else {
            left = cx - (w + g + b.cx) / 2;
            m_rcText.left = left + g + b.cx;
            m_rcText.right = m_rcText.left + w;
          }
        } else if (right) {
          m_rcText.right = draw.right - g - b.cx;
          m_rcText.left = m_rcText.right - w;
          left = draw.right - b.cx;
        } else {
          left = draw.right - g - b.cx - w;
        }
        left = std::max(left, 0);
        const int top = draw.top + (draw.bottom - draw.top - b.cy) / 2;
        m_rcImage = {left, top, left + b.cx, top + b.cy};
        if (canvas.EnsureMemoryDC()) canvas.DrawBitmap(left, top, bitmap.get(), CLR_INVALID);
      }
    }
    canvas.SetBkMode(TRANSPARENT);
    RECT box = m_rcText;
    buffer.DrawText(m_strText.c_str(), &box, code | DT_VCENTER);
  }

  if (m_bShowCircleTip && !m_strCircleTip.empty()) {
    const RECT box = CircleTipBox(m_rcCircleTip, m_strCircleTip);
    const int h = box.bottom - box.top, span = box.right - h - box.left;
    Gdiplus::Graphics graphics(dc->GetSafeHdc());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::SolidBrush fill(Opaque(m_crCircleFill));
    graphics.FillRectangle(&fill, Gdiplus::Rect(box.left + h / 2, box.top, span, h));
    graphics.FillEllipse(&fill, static_cast<Gdiplus::REAL>(box.left), static_cast<Gdiplus::REAL>(box.top),
                         static_cast<Gdiplus::REAL>(h), static_cast<Gdiplus::REAL>(h));
    graphics.FillEllipse(&fill, static_cast<Gdiplus::REAL>(box.left + span), static_cast<Gdiplus::REAL>(box.top),
                         static_cast<Gdiplus::REAL>(h), static_cast<Gdiplus::REAL>(h));
    Gdiplus::FontFamily family(L"宋体");
    Gdiplus::Font font(&family, 8, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush text(Opaque(m_crCircleText));
    graphics.DrawString(m_strCircleTip.c_str(), static_cast<INT>(m_strCircleTip.size()), &font,
                        Gdiplus::RectF(static_cast<Gdiplus::REAL>(box.left), static_cast<Gdiplus::REAL>(box.top),
                                       static_cast<Gdiplus::REAL>(box.right - box.left + 1),
                                       static_cast<Gdiplus::REAL>(h + 1)),
                        &format, &text);
  }
  if (m_bShowBottomLine && (m_nStatus == kHover || m_nStatus == kFocus)) {
    Gdiplus::Graphics graphics(dc->GetSafeHdc());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(Opaque(m_crBottomLine), static_cast<Gdiplus::REAL>(m_nBottomLineWidth));
    const int y = draw.bottom - m_nBottomLineWidth;
    graphics.DrawLine(&pen, static_cast<INT>(draw.left), y, static_cast<INT>(draw.right), y);
  }
  ::SetCursor(::LoadCursor(nullptr, m_nImageState == 1 || m_nImageState == 2 ? IDC_HAND : IDC_ARROW));
  return 1;
}

int CSimpleLabel::OnLButtonDown(POINT p) {
  Notify(kCodePress);
  if (!IsEnable()) {
    SkipMsg();
    return 0;
  }
  if (m_bRepeatOnHold) StartTimer(kRepeatTimer, 500);
  m_bPressed = 1;
  if (m_bNotifyParent)
    if (CElementContainer* parent = GetParent()) parent->InvalidContainerRect(TRUE, nullptr);
  if (InLabel(p)) {
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    m_nImageState = 2;
    Notify(kCodeClick);
    InvalidContainerRect(FALSE, nullptr);
  }
  return SkipMsg();
}

int CSimpleLabel::OnLButtonUp(POINT p) {
  if (m_nRepeatCount > 0) Notify(kCodeRepeatEnd);
  m_bFirstRepeat = 1;
  m_nRepeatCount = 0;
  StopTimer(kRepeatTimer);
  if (!IsEnable()) return 0;
  m_bPressed = 0;
  if (InLabel(p)) {
    m_nImageState = 1;
    InvalidContainerRect(FALSE, nullptr);
  }
  return 1;
}

int CSimpleLabel::OnMouseMove(int x, int y, DWORD) {
  if (!IsEnable()) return 0;
  bool changed = false;
  if (m_nStatus == kNormal) m_nStatus = kHover, changed = true;
  if (InLabel({x, y})) {
    if (m_nImageState != 1) m_nImageState = 1, changed = true;
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
  } else if (m_nImageState != 0) {
    m_nImageState = 0;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    changed = true;
  }
  if (changed) InvalidContainerRect(FALSE, nullptr);
  return SkipMsg();
}

int CSimpleLabel::OnMouseLeave() {
  if (!IsEnable()) return 0;
  if (m_nRepeatCount > 0) Notify(kCodeRepeatEnd);
  if (m_bRepeatOnHold) {
    m_bFirstRepeat = 1;
    m_nRepeatCount = 0;
    StopTimer(kRepeatTimer);
  }
  if (m_nStatus == kHover) m_nStatus = kNormal;
  m_nImageState = 0;
  InvalidContainerRect(FALSE, nullptr);
  return 1;
}

int CSimpleLabel::OnTimer(DWORD id) {
  if (!m_bPressed) {
    m_bFirstRepeat = 1;
    m_nRepeatCount = 0;
    StopTimer(kRepeatTimer);
    return 0;
  }
  if (id != kRepeatTimer) return 1;
  if (m_bFirstRepeat) {
    ++m_nRepeatCount;
    if (m_nRepeatCount >= 1) {
      m_bFirstRepeat = 0;
      StartTimer(kRepeatTimer, 100);
    }
  }
  Notify(kCodeRepeat);
  return 1;
}

int CSimpleLabel::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == 13) Notify(kCodeEnter);
  else if (key == 9) Notify(kCodeTab);
  return CElementControl::OnKeyDown(key, repeat, flags);
}

void CreateButton(CComPtr<CSimpleLabel>& label, CElementContainer* parent, _CONTAINER_INFO*& info, const wchar_t* text,
                  const wchar_t* name, CFont* font) {
  label = new CSimpleLabel;
  if (!info) return;
  _CONTAINER_INFO copy = *info;
  CString full;
  full.Format(L"%s_%s", info->pszName ? info->pszName : L"", name ? name : L"");
  copy.pszName = full.GetString();
  copy.pParent = parent;
  copy.bShow = TRUE;
  label->InitObject(full.GetString(), &copy);
  label->SetText(std::wstring(text ? text : L""));
  LOGFONTW lf{};
  if (font && font->m_hObject) font->GetLogFont(&lf);
  else ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  label->SetFont(lf);
  label->SetAlign(CSimpleLabel::kCenter);
}
