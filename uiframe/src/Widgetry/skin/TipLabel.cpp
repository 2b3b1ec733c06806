#include "TipLabel.h"

#include "ElementSupport.h"
#include "SkinServices.h"
#include "TradeTipWnd.h"
#include "gfx/gdi.h"
#include "ui/cursor.h"
#include "win/message.h"

CTipLabel::~CTipLabel() {
  // a label that goes while its tip is up takes the tip down
  if (m_bTipShown)
    if (CTradeTipWnd* tip = CTradeTipWnd::GetInstance(); tip && tip->m_hWnd) tip->Hide();
}

int CTipLabel::OnMouseMove(int x, int y, DWORD) {
  if (!IsEnable()) return FALSE;
  bool changed = false;
  if (m_nStatus != kHover) {
    m_nStatus = kHover;
    changed = true;
  }
  const POINT pt{x, y};
  if (ElementSupport::Inside(DrawRect(), pt) && m_bTip) {
    CTradeTipWnd* tip = CTradeTipWnd::GetInstance();
    if (!tip) return FALSE;
    tip->SetCurrentIndex(0);
    CString text;
    text.Format(L"%s\n", m_strTip.GetString());
    tip->SetTipText(text);
    tip->RelayEvent(WM_MOUSEMOVE, pt, true, true);
    tip->SetCurrentIndex(-1);
    m_bTipShown = true;
  }
  const bool overImage = ElementSupport::Inside(m_rcImage, pt);
  if (overImage && m_nImageState != 1) {
    m_nImageState = 1;
    changed = true;
  }
  if (!overImage && m_nImageState != 0) {
    m_nImageState = 0;
    InvalidContainerRect(FALSE, nullptr);
  } else if (changed) {
    InvalidContainerRect(FALSE, nullptr);
  }
  SkipMsg();
  return TRUE;
}

int CTipLabel::OnMouseLeave() {
  if (!IsEnable()) return FALSE;
  CTradeTipWnd* tip = CTradeTipWnd::GetInstance();
  if (!tip || !tip->m_hWnd) return FALSE;
  tip->Hide();
  m_bTipShown = false;
  m_nStatus = kNormal;
  m_nImageState = 0;
  InvalidContainerRect(FALSE, nullptr);
  return TRUE;
}

void CTipMsgWnd::LoadPalette() {
  CComPtr<CTVPalette> palette = SkinServices::ColorPalette();
  m_pFont = nullptr;
  m_crBk = m_crText = 0;
  if (!palette) return;
  palette->GetColor(L"Solodeal.TipMsgWnd.Background", m_crBk);
  palette->GetColor(L"Solodeal.TipMsgWnd.TextNormal", m_crText);
  TVFontInfo info;
  if (palette->GetFont(L"Trade.Info.HSONGTI12", info)) {
    // one GDI font per process for the key; the palette describes fonts, it does not hand them out
    static CFont font;
    if (!font.GetSafeHandle()) {
      LOGFONTW lf{};
      lf.lfHeight = info.m_nHeight;
      lf.lfWeight = info.m_nWeight;
      lf.lfCharSet = DEFAULT_CHARSET;
      wcsncpy(lf.lfFaceName, info.m_strFace.c_str(), LF_FACESIZE - 1);
      font.CreateFontIndirect(&lf);
    }
    m_pFont = &font;
  }
}

BOOL CTipMsgWnd::Create(CWnd* parent) {
  LoadPalette();
  m_pParent = parent;
  // the paint fills the background itself: no class brush to leak per window
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
  if (parent) return CWnd::Create(cls, L"", WS_CHILD, {0, 0, 0, 0}, parent, 0);
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
}

BOOL CTipMsgWnd::ShowSingleLineText(const wchar_t* text, CPoint& pos) {
  if (!text) return FALSE;
  const bool moved = pos.x != m_nLastX || pos.y != m_nLastY;
  m_nLastX = pos.x;
  m_nLastY = pos.y;
  m_strText.Format(L"%s", text);
  if (!m_hWnd) return FALSE;
  SetWindowText(m_strText);
  if (m_strText.IsEmpty()) {
    ShowWindow(SW_HIDE);
    return TRUE;
  }
  int w = 150, h = 24;
  if (HDC hdc = ::GetDC(m_hWnd)) {
    CDC* dc = CDC::FromHandle(hdc);
    CFont* old = m_pFont ? dc->SelectObject(m_pFont) : nullptr;
    const SIZE sz = dc->GetTextExtent(m_strText.GetString(), m_strText.GetLength());
    if (old) dc->SelectObject(old);
    ::ReleaseDC(m_hWnd, hdc);
    w = sz.cx < 151 ? 150 : sz.cx + 2;
    h = sz.cy < 25 ? 24 : sz.cy + 2;
  }
  RECT client;
  GetClientRect(&client);
  if (!IsWindowVisible() || moved || client.right != w || client.bottom != h)
    ::SetWindowPos(m_hWnd, HWND_TOP, pos.x, pos.y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return TRUE;
}

void CTipMsgWnd::DrawSingleLineText(CDC* dc, CRect& rc) {
  if (!dc || rc.IsRectEmpty()) return;
  dc->FillSolidRect(&rc, m_crBk);
  CFont* old = m_pFont ? dc->SelectObject(m_pFont) : nullptr;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_crText);
  dc->DrawText(m_strText.GetString(), m_strText.GetLength(), &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (old) dc->SelectObject(old);
}

LRESULT CTipMsgWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    RECT meet;
    if (::IntersectRect(&meet, &ps.rcPaint, &client)) {
      CMemoryDC buffer(CDC::FromHandle(hdc), &ps.rcPaint);
      DrawSingleLineText(&buffer, client);
    }
    ::EndPaint(m_hWnd, &ps);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
