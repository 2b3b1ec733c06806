// The edit box's window: messages (keys, characters, mouse, focus, input method, menu), hit tests, the
// horizontal scroll and the double-buffered paint.
#include <algorithm>
#include <cwctype>

#include "EditCtrl.h"
#include "mfc/dcwnd.h"
#include "mfc/menu.h"
#include "mfc/winmenu.h"
#include "ui/caret.h"
#include "ui/cursor.h"
#include "win/input.h"
#include "win/message.h"

namespace {

bool CtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x80) != 0; }

}  // namespace

int CEditCtrl::NotifyParentMsg(UINT msg, UINT wParam, LONG lParam) {
  HWND parent = ParentWnd();
  if (!parent) return 0;
  EDITCTRL_NOTIFY nm;
  nm.hwndFrom = m_hWnd;
  nm.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.code = msg;
  EDITCTRL_KEY_DATA key;
  EDITCTRL_WHEEL_DATA wheel;
  switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_LBUTTONDOWN:
      break;
    case WM_KEYDOWN:
      key.key = wParam;
      key.repeat = static_cast<int16_t>(LOWORD(lParam));
      key.flags = static_cast<int16_t>(HIWORD(lParam));
      nm.data = &key;
      break;
    case WM_MOUSEWHEEL:
      wheel.keys = LOWORD(wParam);
      wheel.delta = static_cast<int16_t>(HIWORD(wParam));
      wheel.x = static_cast<int16_t>(LOWORD(lParam));
      wheel.y = static_cast<int16_t>(HIWORD(lParam));
      nm.data = &wheel;
      break;
    default:
      return 1;
  }
  ::SendMessage(parent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
  return 1;
}

int CEditCtrl::TextWidth(CDC* dc, const std::wstring& s, int n) const {
  if (n <= 0) return 0;
  return dc->GetTextExtent(s.c_str(), std::min<int>(n, static_cast<int>(s.size()))).cx;
}

int CEditCtrl::CalcTextPos(const wchar_t* text, int x) {
  const std::wstring s = text ? text : L"";
  if (s.empty() || !m_hWnd) return 0;
  const int target = x + m_nOffset - m_rcText.left + 1;
  CClientDC dc(this);
  CFont* old = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
  const int n = static_cast<int>(s.size());
  int index = n, b = 0, w = 0;
  bool found = false;
  for (int k = 1; k <= n; ++k) {
    const int width = TextWidth(&dc, s, k);
    if (width >= target) {
      index = k - 1, w = width, found = true;
      break;
    }
    b = width;
  }
  if (!found) b = w = TextWidth(&dc, s, n);
  if (old) dc.SelectObject(old);
  if (w == 0) return 0;
  return (target - b >= (w - b) / 2 && index != n) ? index + 1 : index;
}

void CEditCtrl::ComputeOffset(CDC* dc, int view) {
  const std::wstring shown = GetShowText();
  const int n = static_cast<int>(shown.size()), c = std::clamp(m_nCaret, 0, n), o = m_nOffset;
  const int W = TextWidth(dc, shown, n), X = TextWidth(dc, shown, c);
  if (c == 0) m_nOffset = m_nCaretDistance;
  else if (c == n || W - o < view) m_nOffset = W - view > 0 ? W - view : m_nCaretDistance;
  else if (X < o) m_nOffset = X;
  else if (X <= o + view) m_nOffset = o;
  else m_nOffset = X - view;
}

void CEditCtrl::Paint() {
  CPaintDC paint(this);
  RECT client;
  GetClientRect(&client);
  if (client.right <= client.left || client.bottom <= client.top || !m_pFont) return;
  const int cw = client.right - client.left, ch = client.bottom - client.top;
  CDC dc;
  dc.CreateCompatibleDC(&paint);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&paint, cw, ch);
  CBitmap* oldBitmap = dc.SelectObject(&bitmap);
  dc.FillSolidRect(&client, m_crBk);
  if (m_bShowBorder) {
    CBrush border(m_bFocus ? m_crBorderFocus : m_crBorder);
    dc.FrameRect(&client, &border);
  }
  RECT inner = {client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  dc.FillSolidRect(&inner, m_crTextBk);
  CFont* oldFont = dc.SelectObject(m_pFont);
  RECT T = {client.left + 3, client.top + 3, client.right - 3, client.bottom - 2};
  dc.IntersectClipRect(&T);
  T.left += 1, T.right -= 1;
  GetTextInfo();
  ComputeOffset(&dc, T.right - T.left);
  const std::wstring shown = GetShowText();
  const int W = TextWidth(&dc, shown, static_cast<int>(shown.size()));
  RECT R = {T.left - m_nOffset, T.top, T.left - m_nOffset + W, T.bottom};
  m_selected.clear();
  if (!shown.empty()) {
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(m_crTextBk);
    dc.SetTextColor(m_crText);
    dc.DrawText(shown.c_str(), static_cast<int>(shown.size()), &R, DT_SINGLELINE | DT_VCENTER);
    if (m_nSelStart != m_nSelEnd) {
      const int lo = std::min(m_nSelStart, m_nSelEnd), n = std::abs(m_nSelEnd - m_nSelStart);
      m_selected = shown.substr(lo, n);
      const int xs = TextWidth(&dc, shown, m_nSelStart), xe = TextWidth(&dc, shown, m_nSelEnd);
      RECT S = {std::min(xs, xe) + T.left - m_nOffset, T.top, std::max(xs, xe) + T.left - m_nOffset, T.bottom};
      dc.SetBkColor(m_crSelBk);
      dc.SetTextColor(m_crSelText);
      dc.DrawText(m_selected.c_str(), static_cast<int>(m_selected.size()), &S, DT_SINGLELINE | DT_VCENTER);
    }
  }
  if (m_text.empty() && !m_defaultText.empty() && !(m_bDefaultByFocus && m_bFocus)) {
    if (m_pDefaultFont) dc.SelectObject(m_pDefaultFont);
    dc.SetTextColor(m_crDefaultText);
    RECT D = {R.left, R.top, R.left + 500, R.bottom};
    dc.DrawText(m_defaultText.c_str(), static_cast<int>(m_defaultText.size()), &D, DT_SINGLELINE | DT_VCENTER);
  }
  if (m_bCaretVisible && m_bFocus) {
    LOGFONTW lf{};
    m_fontNormal.GetLogFont(&lf);
    const int h = std::abs(lf.lfHeight);
    const int x = T.left + TextWidth(&dc, shown, std::clamp(m_nCaret, 0, static_cast<int>(shown.size()))) - m_nOffset;
    const int y = (ch - h) / 2;
    RECT caret = {x, y, x + 1, y + h + 1};
    dc.FillSolidRect(&caret, RGB(0, 0, 0));
  }
  dc.SelectClipRgn(nullptr);
  paint.BitBlt(0, 0, cw, ch, &dc, 0, 0, SRCCOPY);
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBitmap);
}

void CEditCtrl::OnChar(UINT ch) {
  if (m_bReadOnly) return;
  if (ch == 8) Backspace();
  else if (std::iswgraph(static_cast<wint_t>(ch)) || ch == L' ') InsertChar(ch);
  Repaint();
}

void CEditCtrl::OnKeyDown(UINT key, LPARAM lParam) {
  const int len = static_cast<int>(m_text.size());
  const UINT upper = static_cast<UINT>(std::towupper(static_cast<wint_t>(key)));
  const bool ctrl = CtrlHeld();
  if (key == VK_LEFT) {
    if (m_nCaret > 0) --m_nCaret;
  } else if (key == VK_RIGHT) {
    if (m_nCaret < len) ++m_nCaret;
  } else if (key == VK_UP || key == VK_DOWN) {
    Collapse();
  } else if (ctrl && upper == 'Z') {
    Undo();
  } else if (ctrl && upper == 'X') {
    if (m_nSelStart != m_nSelEnd) CutOperation();
  } else if (ctrl && upper == 'C') {
    if (m_nSelStart != m_nSelEnd) CopyToChipboard();
  } else if (ctrl && upper == 'V') {
    PasteOperation();
  } else if (key == VK_DELETE) {
    DeleteSelect();
  } else if (key == VK_HOME) {
    m_nCaret = m_nSelStart = m_nSelEnd = 0;
  } else if (key == VK_END) {
    m_nCaret = m_nSelStart = m_nSelEnd = len;
  }
  Repaint();
  switch (key) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_TAB:
      NotifyParentMsg(WM_KEYDOWN, key, static_cast<LONG>(lParam));
      return;
    case VK_ESCAPE: case VK_HOME: case VK_END: case VK_RETURN:
      NotifyParentMsg(WM_KEYDOWN, key, static_cast<LONG>(lParam));
      break;
    default:
      break;
  }
  CWnd::WindowProc(WM_KEYDOWN, key, lParam);
}

void CEditCtrl::OnSetFocus(bool focused) {
  if (focused) {
    SetTimer(kCaretTimer, ::GetCaretBlinkTime(), nullptr);
    m_bFocus = 1;
    GetTextInfo();
    // A password box keeps no copy of its text for undo.
    if (m_bPassword) Wipe(m_undo);
    else m_undo = m_text;
    Repaint();
    if (m_bInputCharOnly) m_hSavedImc = ::ImmAssociateContext(m_hWnd, nullptr);
    NotifyParentMsg(WM_SETFOCUS, 0, 0);
  } else {
    KillTimer(kCaretTimer);
    m_bCaretVisible = 0;
    m_bFocus = 0;
    m_nSelStart = m_nSelEnd = 0;
    Repaint();
    if (m_hSavedImc) {
      ::ImmAssociateContext(m_hWnd, m_hSavedImc);
      m_hSavedImc = nullptr;
    }
    NotifyParentMsg(WM_KILLFOCUS, 0, 0);
  }
}

int CEditCtrl::GetIMMString(std::wstring& out) {
  out.clear();
  HWND focus = ::GetFocus();
  HIMC imc = ::ImmGetContext(focus ? focus : m_hWnd);
  if (!imc) return 0;
  const LONG bytes = ::ImmGetCompositionStringW(imc, GCS_RESULTSTR, nullptr, 0);
  if (bytes > 0) {
    out.resize(bytes / sizeof(wchar_t));
    ::ImmGetCompositionStringW(imc, GCS_RESULTSTR, out.data(), static_cast<DWORD>(bytes));
  }
  ::ImmReleaseContext(focus ? focus : m_hWnd, imc);
  return static_cast<int>(out.size());
}

void CEditCtrl::ShowMenu(POINT pt) {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  const bool any = !m_text.empty() && m_nSelStart != m_nSelEnd;
  menu.AppendMenu(MF_STRING, 1, L"撤销");
  menu.AppendMenu(MF_STRING | (any ? 0 : MF_GRAYED), 2, L"剪切");
  menu.AppendMenu(MF_STRING | (any ? 0 : MF_GRAYED), 3, L"拷贝");
  menu.AppendMenu(MF_STRING, 4, L"粘贴");
  if (!m_text.empty()) menu.AppendMenu(MF_STRING, 5, L"删除");
  menu.AppendMenu(MF_STRING, 6, L"全选");
  RECT window;
  GetWindowRect(&window);
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, pt.x + window.left, pt.y + window.top, this);
}

int CEditCtrl::OnMenuCommand(DWORD id) {
  const int len = static_cast<int>(m_text.size());
  switch (id) {
    case 1: Undo(); break;
    case 2: CopyToChipboard(), DeleteSelect(); break;
    case 3: CopyToChipboard(); break;
    case 4: PasteOperation(); break;
    case 5: SetSelectedStart(0), SetSelectedEnd(len), DeleteSelect(); break;
    case 6: SetSelectedStart(0), SetSelectedEnd(len); break;
    default: break;
  }
  Repaint();
  return 1;
}

BOOL CEditCtrl::PreTranslateMessage(MSG* msg) {
  if (msg->hwnd == m_hWnd) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && m_pMsgInterface && m_pMsgInterface->OnTabKeyDown(this))
      return TRUE;
    if (msg->message == WM_KEYDOWN && msg->wParam >= VK_LEFT && msg->wParam <= VK_DOWN) {
      SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
      return TRUE;
    }
    if (msg->message == WM_CHAR) {
      SendMessage(WM_CHAR, msg->wParam, msg->lParam);
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(msg);
}

LRESULT CEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT pt = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  switch (message) {
    case WM_IME_COMPOSITION: {
      // A password is never taken from the input method.
      if (m_bPassword) return 0;
      std::wstring text;
      GetIMMString(text);
      for (wchar_t c : text) InsertChar(c);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnSetFocus(message == WM_SETFOCUS);
      return CWnd::WindowProc(message, wParam, lParam);
    case WM_COMMAND:
      OnMenuCommand(static_cast<DWORD>(wParam));
      return CWnd::WindowProc(message, wParam, lParam);
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SIZE: {
      CWnd::WindowProc(message, wParam, lParam);
      RECT client;
      GetClientRect(&client);
      m_rcText = {client.left + 4, client.top + 4, client.right - 4, client.bottom - 4};
      return 0;
    }
    case WM_KEYDOWN:
      if (!m_bReadOnly) OnKeyDown(static_cast<UINT>(wParam), lParam);
      return 0;
    case WM_CHAR:
      OnChar(static_cast<UINT>(wParam));
      return 0;
    case WM_TIMER:
      m_bCaretVisible = !m_bCaretVisible;
      Repaint();
      return 0;
    case WM_LBUTTONDOWN: {
      CWnd::WindowProc(message, wParam, lParam);
      NotifyParentMsg(WM_LBUTTONDOWN, 0, 0);
      SetCapture();
      m_bDragging = 1;
      m_nCaret = CalcTextPos(GetShowText().c_str(), pt.x);
      Collapse();
      Repaint();
      return 0;
    }
    case WM_MOUSEMOVE:
      CWnd::WindowProc(message, wParam, lParam);
      if (!m_bMouseOver) m_bMouseOver = 1, Repaint();
      if (m_bDragging) {
        m_nCaret = CalcTextPos(GetShowText().c_str(), pt.x);
        SetSelectedEnd(m_nCaret);
        Repaint();
      }
      return 0;
    case WM_LBUTTONUP:
      CWnd::WindowProc(message, wParam, lParam);
      ::ReleaseCapture();
      Repaint();
      m_bDragging = 0;
      if (m_bDblClick) {
        m_bDblClick = 0;
      } else {
        m_nCaret = CalcTextPos(GetShowText().c_str(), pt.x);
        SetSelectedEnd(m_nCaret);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      SetSelectedStart(0);
      SetSelectedEnd(static_cast<int>(m_text.size()));
      m_nCaret = static_cast<int>(m_text.size());
      m_bDblClick = 1;
      return 0;
    case WM_MOUSEACTIVATE:
      SetFocus();
      return CWnd::WindowProc(message, wParam, lParam);
    case WM_MOUSEWHEEL:
      CWnd::WindowProc(message, wParam, lParam);
      NotifyParentMsg(WM_MOUSEWHEEL, static_cast<UINT>(wParam), static_cast<LONG>(lParam));
      return 1;
    case WM_SETCURSOR:
      ::SetCursor(::LoadCursor(nullptr, m_bMouseOver ? IDC_IBEAM : IDC_ARROW));
      return 1;
    case WM_MOUSELEAVE:
      m_bMouseOver = 0;
      Repaint();
      return 0;
    case WM_RBUTTONUP:
      CWnd::WindowProc(message, wParam, lParam);
      if (!m_bReadOnly) ShowMenu(pt);
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}
