// The trading edits' character filter and their parent messages.
#include "TradeEdit.h"

#include "win/input.h"
#include "win/message.h"

bool TradeEditAdmits(const TradeEditRules& r, const std::wstring& text, int s, int e, wchar_t c) {
  if (r.editType == 0) return true;
  if (c == 8 || c == 9) return true;
  const bool digit = c >= L'0' && c <= L'9';
  if (!digit && c != L'.' && c != L'-') return false;
  const int n = static_cast<int>(text.size());
  const size_t dot = text.find(L'.');
  const int p = dot == std::wstring::npos ? -1 : static_cast<int>(dot);
  const bool selection = s != e;
  if (c == L'-') {
    if (!r.minus || r.codeOnly || text.find(L'-') != std::wstring::npos || s != 0 || selection) return false;
  }
  if (digit || c == L'-') {
    if (p >= 0 && !selection && n - p - 1 >= r.decimals && s > p) return false;
    if (r.editType == 2 && r.integerLen > 0) {
      if (p < 0 && n >= r.integerLen) return false;
      if (p >= 0 && s <= p && p >= r.integerLen) return false;
    }
  }
  if (c == L'.') {
    if (r.codeOnly || n == 0) return false;
    // a second point only over a selection in the middle that holds the old one
    if (p >= 0 && !(selection && s <= p && p < e && s != 0 && e != n)) return false;
  }
  if (r.codeOnly && n >= r.codeLen && !selection) return false;
  return true;
}

int CTradeEdit::SendMsgToParent(UINT msg) {
  if (HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr)
    ::SendMessage(parent, msg, static_cast<WPARAM>(GetDlgCtrlID()), 0);
  return 1;
}

int CTradeEdit::InsertChar(UINT ch) {
  std::wstring text;
  GetText(text);
  const int s = std::min(GetSelStart(), GetSelEnd()), e = std::max(GetSelStart(), GetSelEnd());
  const int start = s == e ? GetCaretIndex() : s;
  if (!TradeEditAdmits(m_rules, text, start, s == e ? start : e, static_cast<wchar_t>(ch))) return 0;
  if (!CEditCtrl::InsertChar(ch)) return 0;
  if (m_hWnd) SetTimer(kChangeTimer, 100);
  if (m_rules.codeOnly) {
    GetText(text);
    // a full code is selected so that the next digit starts a new one
    // (the filter keeps a code at most its length long, so the whole text is the code)
    if (static_cast<int>(text.size()) >= m_rules.codeLen) {
      GetTextInfo();  // the selection is bounded by the recorded length, brought up to date here
      SetSel(0, m_rules.codeLen);
    }
  }
  return 1;
}

LRESULT CTradeEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
      if (wParam == 13) {
        if (HWND parent = ::GetParent(m_hWnd))
          ::PostMessage(parent, kTradeEditEnterTyped, reinterpret_cast<WPARAM>(m_hWnd), 0);
        return 0;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        SendMsgToParent(kTradeEditEnterDown);
        return 0;
      }
      break;
    case WM_KEYUP: {
      const LRESULT r = CEditCtrl::WindowProc(message, wParam, lParam);
      if (wParam == VK_BACK || wParam == VK_DELETE) SendMsgToParent(kTradeEditChanged);
      return r;
    }
    case WM_TIMER:
      if (wParam == kChangeTimer) {
        KillTimer(kChangeTimer);
        SendMsgToParent(kTradeEditChanged);
        return 0;
      }
      break;
    default:
      break;
  }
  return CEditCtrl::WindowProc(message, wParam, lParam);
}

void CTradeEditWithBorder::DrawFrame() {
  if (!m_hWnd) return;
  HDC hdc = ::GetWindowDC(m_hWnd);
  CDC* dc = CDC::FromHandle(hdc);
  RECT rc;
  GetWindowRect(&rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  const COLORREF color = m_bHovered ? m_crHovered : m_bFocused ? m_crFocused : m_crNormal;
  dc->FillSolidRect(0, 0, w, 1, color);
  dc->FillSolidRect(w - 1, 0, 1, h, color);
  dc->FillSolidRect(0, h - 1, w, 1, color);
  dc->FillSolidRect(0, 0, 1, h, color);
  ::ReleaseDC(m_hWnd, hdc);
}

LRESULT CTradeEditWithBorder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
    case WM_NCPAINT: {
      const LRESULT r = CTradeEdit::WindowProc(message, wParam, lParam);
      DrawFrame();
      return r;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const LRESULT r = CTradeEdit::WindowProc(message, wParam, lParam);
      m_bFocused = message == WM_SETFOCUS;
      DrawFrame();
      return r;
    }
    case WM_MOUSEMOVE:
      if (!m_bTracking) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER | TME_LEAVE, m_hWnd, 50};
        m_bTracking = ::TrackMouseEvent(&tme) != 0;
      }
      break;
    case WM_MOUSEHOVER:
      m_bHovered = true;
      DrawFrame();
      break;
    case WM_MOUSELEAVE:
      m_bTracking = false;
      m_bHovered = false;
      DrawFrame();
      break;
    default:
      break;
  }
  return CTradeEdit::WindowProc(message, wParam, lParam);
}
