// The editing window of a focused skinned edit: a child window over the
// edit's text rectangle that draws one line itself, so every keystroke,
// character and input-method message reaches the (overridable) handlers
// exactly as the window system sends it.
#include <algorithm>
#include <string>

#include "dui/UIEdit.h"
#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "internal.h"
#include "ui/clipboard.h"
#include "ui/cursor.h"
#include "ui/ime.h"
#include "win/globalmem.h"
#include "win/input.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace DuiLib {

namespace {

constexpr DWORD kSelectionBk = 0xFF3399FF;
constexpr DWORD kSelectionText = 0xFFFFFFFF;

bool CtrlHeld() { return ::GetKeyState(VK_CONTROL) < 0; }
bool ShiftHeld() { return ::GetKeyState(VK_SHIFT) < 0; }

std::wstring Str(const CDuiString& s) { return std::wstring(static_cast<LPCTSTR>(s), size_t(s.GetLength())); }

// Whether `s` may stand in an edit of the given number mode, including the
// unfinished forms typed on the way ("-", "1.").
bool NumberAcceptable(const std::wstring& s, int mode, bool negative, int decimals) {
  if (mode == 0) return true;
  size_t i = 0;
  if (negative && !s.empty() && s[0] == L'-') i = 1;
  bool point = false;
  int after = 0;
  for (; i < s.size(); ++i) {
    const wchar_t c = s[i];
    if (c >= L'0' && c <= L'9') {
      if (point) ++after;
      continue;
    }
    if (c == L'.' && mode == 2 && !point) {
      point = true;
      continue;
    }
    return false;
  }
  return !(point && decimals > 0 && after > decimals);
}

}  // namespace

CEditCtrlWnd::CEditCtrlWnd() = default;
CEditCtrlWnd::~CEditCtrlWnd() = default;

CEditCtrlUI* CEditCtrlWnd::GetOwner() const { return m_pOwner; }

LPCTSTR CEditCtrlWnd::GetWindowClassName() const { return L"DuiEditCtrlWnd"; }
LPCTSTR CEditCtrlWnd::GetSuperClassName() const { return nullptr; }

RECT CEditCtrlWnd::CalPos() {
  if (!m_pOwner) return RECT{};
  RECT rc = m_pOwner->GetPos();
  const RECT pad = m_pOwner->GetTextPadding();
  rc.left += pad.left;
  rc.top += pad.top;
  rc.right -= pad.right;
  rc.bottom -= pad.bottom;
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

void CEditCtrlWnd::Init(CEditCtrlUI* owner) {
  m_pOwner = owner;
  CPaintManagerUI* pm = owner ? owner->GetManager() : nullptr;
  if (!pm || !pm->GetPaintWindow()) return;
  m_nMaxLength = int(owner->GetMaxChar());
  m_sText = owner->GetText();
  const int len = m_sText.GetLength();
  if (owner->m_iSelStart >= -1) {
    SetSel(owner->m_iSelStart, owner->m_iSelEnd);
    owner->m_iSelStart = owner->m_iSelEnd = -2;
  } else {
    m_nSelStart = m_nSelEnd = m_nCaret = len;
  }
  const RECT rc = CalPos();
  Create(pm->GetPaintWindow(), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, rc);
  if (!m_hWnd) return;
  // No input method into a password: what it shows would reveal the text.
  if (owner->IsPasswordMode()) ImmAssociateContext(m_hWnd, nullptr);
  m_bInit = true;
  ::SetFocus(m_hWnd);
}

const CDuiString& CEditCtrlWnd::GetEditText() const { return m_sText; }

void CEditCtrlWnd::SetEditText(LPCTSTR text) {
  m_sText = text ? text : L"";
  const int len = m_sText.GetLength();
  m_nSelStart = m_nSelEnd = m_nCaret = len;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

int CEditCtrlWnd::GetCaretPos() const { return m_nCaret; }

void CEditCtrlWnd::SetCaretPos(int pos) {
  m_nCaret = std::clamp(pos, 0, m_sText.GetLength());
  m_nSelStart = m_nSelEnd = m_nCaret;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CEditCtrlWnd::GetSel(int& start, int& end) const {
  start = std::min(m_nSelStart, m_nSelEnd);
  end = std::max(m_nSelStart, m_nSelEnd);
}

void CEditCtrlWnd::SetSel(int start, int end) {
  const int len = m_sText.GetLength();
  if (end < 0) end = len;
  if (start < 0) start = len;
  m_nSelStart = std::clamp(start, 0, len);
  m_nSelEnd = std::clamp(end, 0, len);
  m_nCaret = m_nSelEnd;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

int CEditCtrlWnd::GetMaxLength() const { return m_nMaxLength; }
void CEditCtrlWnd::SetMaxLength(int maxChars) { m_nMaxLength = maxChars; }

void CEditCtrlWnd::ReplaceSel(LPCTSTR text, bool notify) {
  std::wstring in;
  for (const wchar_t* p = text ? text : L""; *p; ++p)
    if (*p >= 0x20) in += *p;  // one line: breaks and controls of a paste are dropped
  std::wstring s = Str(m_sText);
  int a = 0, b = 0;
  GetSel(a, b);
  const int kept = int(s.size()) - (b - a);
  if (m_nMaxLength > 0) {
    const int room = std::max(0, m_nMaxLength - kept);
    if (int(in.size()) > room) in.resize(size_t(room));
  }
  if (in.empty() && a == b) return;
  s.replace(size_t(a), size_t(b - a), in);
  if (m_pOwner && !NumberAcceptable(s, m_pOwner->GetNumberMode(), m_pOwner->IsNegativeSupport(),
                                    m_pOwner->GetDecimal()))
    return;
  m_sText = CDuiString(s);
  m_nCaret = m_nSelStart = m_nSelEnd = a + int(in.size());
  if (notify) OnEditChanged();
  else if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

int CEditCtrlWnd::OnCharInput(WCHAR ch) {
  if (!m_pOwner || m_pOwner->IsReadOnly() || ch < 0x20) return 0;
  std::wstring s = Str(m_sText);
  int a = 0, b = 0;
  GetSel(a, b);
  if (m_nMaxLength > 0 && int(s.size()) - (b - a) + 1 > m_nMaxLength) return 0;
  s.replace(size_t(a), size_t(b - a), 1, ch);
  if (!NumberAcceptable(s, m_pOwner->GetNumberMode(), m_pOwner->IsNegativeSupport(), m_pOwner->GetDecimal()))
    return 0;
  m_sText = CDuiString(s);
  m_nCaret = m_nSelStart = m_nSelEnd = a + 1;
  OnEditChanged();
  return 1;
}

void CEditCtrlWnd::OnEditChanged() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (!m_pOwner) return;
  m_pOwner->m_sText = m_sText;
  if (CPaintManagerUI* pm = m_pOwner->GetManager()) pm->SendNotify(m_pOwner, DUI_MSGTYPE_TEXTCHANGED);
}

void CEditCtrlWnd::Copy() {
  if (!m_hWnd || (m_pOwner && m_pOwner->IsPasswordMode())) return;
  int a = 0, b = 0;
  GetSel(a, b);
  if (a == b) return;
  const std::wstring part = Str(m_sText).substr(size_t(a), size_t(b - a));
  if (!::OpenClipboard(m_hWnd)) return;
  ::EmptyClipboard();
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, (part.size() + 1) * sizeof(wchar_t));
  if (block) {
    auto* p = static_cast<wchar_t*>(::GlobalLock(block));
    std::copy(part.begin(), part.end(), p);
    p[part.size()] = 0;
    ::GlobalUnlock(block);
    if (!::SetClipboardData(CF_UNICODETEXT, block)) ::GlobalFree(block);
  }
  ::CloseClipboard();
}

void CEditCtrlWnd::Cut() {
  if (!m_pOwner || m_pOwner->IsReadOnly() || m_pOwner->IsPasswordMode()) return;
  Copy();
  ReplaceSel(L"");
}

void CEditCtrlWnd::Paste() {
  if (!m_hWnd || !m_pOwner || m_pOwner->IsReadOnly()) return;
  if (!::OpenClipboard(m_hWnd)) return;
  std::wstring text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = p;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  if (!text.empty()) ReplaceSel(text.c_str());
}

// Drawing -------------------------------------------------------------------------

namespace {

struct EditDc {
  HWND hwnd;
  HDC dc;
  HGDIOBJ old;
  EditDc(HWND h, HFONT font) : hwnd(h), dc(::GetDC(h)), old(dc && font ? ::SelectObject(dc, font) : nullptr) {}
  ~EditDc() {
    if (!dc) return;
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
  }
};

int Width(HDC dc, const std::wstring& s, int n) {
  n = std::clamp(n, 0, int(s.size()));
  if (!dc || n == 0) return 0;
  SIZE sz{};
  ::GetTextExtentPoint32(dc, s.c_str(), n, &sz);
  return sz.cx;
}

}  // namespace

namespace {
// The text as shown: the password mask, or the text with the preedit at the caret.
std::wstring Shown(const CEditCtrlUI* owner, const CDuiString& text, const CDuiString& preedit, int caret) {
  std::wstring s = Str(text);
  if (owner && owner->IsPasswordMode()) return std::wstring(s.size(), owner->GetPasswordChar());
  if (!preedit.IsEmpty()) s.insert(size_t(std::clamp(caret, 0, int(s.size()))), Str(preedit));
  return s;
}
HFONT FontOf(CEditCtrlUI* owner) {
  CPaintManagerUI* pm = owner ? owner->GetManager() : nullptr;
  return pm ? pm->GetFont(owner->GetFont()) : nullptr;
}
}  // namespace

int CEditCtrlWnd::CharFromPoint(POINT pt) const {
  const std::wstring s = Shown(m_pOwner, m_sText, CDuiString(), 0);
  EditDc dc(m_hWnd, FontOf(m_pOwner));
  const int x = pt.x + m_nScrollX;
  int prev = 0;
  for (int i = 1; i <= int(s.size()); ++i) {
    const int w = Width(dc.dc, s, i);
    if (x < (prev + w + 1) / 2) return i - 1;
    prev = w;
  }
  return int(s.size());
}

namespace {

void Paint(HWND hwnd, CEditCtrlUI* owner, const CDuiString& text, const CDuiString& preedit, int caret, int selA,
           int selB, int& scrollX, bool focused) {
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  DWORD bk = owner->GetNativeEditBkColor();
  if ((bk >> 24) == 0) bk = 0xFFFFFFFF;
  CRenderEngine::DrawColor(dc, client, bk);
  HFONT font = FontOf(owner);
  HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
  const std::wstring s = Shown(owner, text, preedit, caret);
  const int preLen = owner->IsPasswordMode() ? 0 : preedit.GetLength();
  const int caretShown = caret + preLen;
  const int width = client.right - client.left;
  // Keep the caret in view; no empty room right of the text while it fits.
  const int caretX = Width(dc, s, caretShown);
  const int total = Width(dc, s, int(s.size()));
  if (caretX - scrollX > width - 2) scrollX = caretX - width + 2;
  if (caretX < scrollX) scrollX = caretX;
  if (total - scrollX < width - 2) scrollX = std::max(0, total - width + 2);
  ::SetBkMode(dc, TRANSPARENT);
  DWORD color = owner->GetNativeEditTextColor();
  if ((color >> 24) == 0) color = owner->GetTextColor();
  if ((color >> 24) == 0) color = owner->GetManager() ? owner->GetManager()->GetDefaultFontColor() : 0xFF000000;
  const UINT style = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT;
  RECT rt{client.left - scrollX, client.top, client.left - scrollX + total + 4, client.bottom};
  ::SetTextColor(dc, ArgbToColorRef(color));
  ::DrawText(dc, s.c_str(), int(s.size()), &rt, style);
  const int a = std::min(selA, selB), b = std::max(selA, selB);
  if (a != b) {
    // The selection in its own colours, clipped to its cells.
    const int xa = Width(dc, s, a) - scrollX, xb = Width(dc, s, b) - scrollX;
    RECT sel{client.left + xa, client.top, client.left + xb, client.bottom};
    CRenderEngine::DrawColor(dc, sel, kSelectionBk);
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, sel.left, sel.top, sel.right, sel.bottom);
    ::SetTextColor(dc, ArgbToColorRef(kSelectionText));
    ::DrawText(dc, s.c_str(), int(s.size()), &rt, style);
    ::RestoreDC(dc, saved);
  }
  TEXTMETRIC tm{};
  ::GetTextMetrics(dc, &tm);
  const int h = tm.tmHeight > 0 ? tm.tmHeight : 14;
  const int top = client.top + (client.bottom - client.top - h) / 2;
  if (preLen > 0) {
    const int x0 = Width(dc, s, caret) - scrollX, x1 = Width(dc, s, caretShown) - scrollX;
    CRenderEngine::DrawColor(dc, RECT{x0, top + h - 1, x1, top + h}, color);
  }
  if (focused) {
    const int x = std::clamp(caretX - scrollX, 0, std::max(0, width - 1));
    CRenderEngine::DrawColor(dc, RECT{x, top, x + 1, top + h}, color);
    if (HIMC ctx = ImmGetContext(hwnd)) {
      COMPOSITIONFORM form{CFS_POINT, POINT{x, top}, RECT{}};
      ImmSetCompositionWindow(ctx, &form);
      ImmReleaseContext(hwnd, ctx);
    }
  }
  if (oldFont) ::SelectObject(dc, oldFont);
  ::EndPaint(hwnd, &ps);
}

}  // namespace

// Messages -------------------------------------------------------------------------

bool CEditCtrlWnd::OnMousePress(UINT, WPARAM, LPARAM lParam) {
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const int pos = CharFromPoint(pt);
  if (ShiftHeld()) {
    m_nSelEnd = m_nCaret = pos;
  } else {
    m_nSelStart = m_nSelEnd = m_nCaret = pos;
  }
  m_bSelecting = true;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return true;
}

LRESULT CEditCtrlWnd::OnLButtonUp(UINT, WPARAM, LPARAM, bool& handled) {
  if (m_bSelecting && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_bSelecting = false;
  handled = true;
  return 0;
}

LRESULT CEditCtrlWnd::OnKeyDown(UINT, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  CPaintManagerUI* pm = m_pOwner ? m_pOwner->GetManager() : nullptr;
  const int len = m_sText.GetLength();
  auto move = [&](int to) {
    to = std::clamp(to, 0, len);
    if (ShiftHeld()) {
      m_nSelEnd = m_nCaret = to;
    } else {
      int a = 0, b = 0;
      GetSel(a, b);
      // An arrow over a selection collapses it to its side.
      if (a != b && (wParam == VK_LEFT || wParam == VK_RIGHT)) to = wParam == VK_LEFT ? a : b;
      m_nSelStart = m_nSelEnd = m_nCaret = to;
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
  };
  switch (wParam) {
    case VK_RETURN:
      if (pm) pm->SendNotify(m_pOwner, DUI_MSGTYPE_RETURN, wParam, lParam);
      return 0;
    case VK_TAB: {
      if (!pm) return 0;
      const HWND self = m_hWnd;
      CEditCtrlUI* owner = m_pOwner;
      pm->SendNotify(owner, DUI_MSGTYPE_TAB, wParam, lParam);
      // Tab still moves on unless a handler moved the focus itself.
      if (::IsWindow(self) && pm->GetFocus() == owner) pm->SetNextTabControl(!ShiftHeld());
      return 0;
    }
    case VK_UP:
      if (pm) pm->SendNotify(m_pOwner, DUI_MSGTYPE_VKUP, wParam, lParam);
      return 0;
    case VK_DOWN:
      if (pm) pm->SendNotify(m_pOwner, DUI_MSGTYPE_VKDOWN, wParam, lParam);
      return 0;
    case VK_ESCAPE:
      // The dialog's own Esc (close/cancel) still applies.
      if (pm) ::PostMessage(pm->GetPaintWindow(), WM_KEYDOWN, wParam, lParam);
      return 0;
    case VK_LEFT:
      move(m_nCaret - 1);
      return 0;
    case VK_RIGHT:
      move(m_nCaret + 1);
      return 0;
    case VK_HOME:
      move(0);
      return 0;
    case VK_END:
      move(len);
      return 0;
    case VK_DELETE: {
      if (!m_pOwner || m_pOwner->IsReadOnly()) return 0;
      int a = 0, b = 0;
      GetSel(a, b);
      if (a == b) {
        if (a >= len) return 0;
        m_nSelStart = a;
        m_nSelEnd = a + 1;
      }
      ReplaceSel(L"");
      return 0;
    }
    default:
      break;
  }
  if (CtrlHeld()) {
    switch (wParam) {
      case 'A':
        SetSel(0, -1);
        return 0;
      case 'C':
      case VK_INSERT:
        Copy();
        return 0;
      case 'X':
        Cut();
        return 0;
      case 'V':
        Paste();
        return 0;
      default:
        break;
    }
  }
  handled = false;
  return 0;
}

LRESULT CEditCtrlWnd::OnKillFocus(UINT, WPARAM, LPARAM, bool& handled) {
  handled = true;
  m_bSelecting = false;
  m_sPreedit.Empty();
  if (!m_pOwner) return 0;
  const HWND self = m_hWnd;
  if (CPaintManagerUI* pm = m_pOwner->GetManager()) pm->SendNotify(m_pOwner, DUI_MSGTYPE_EDITKILLFOCUS);
  // The window lives only while it has the focus.
  if (::IsWindow(self)) ::PostMessage(self, WM_CLOSE, 0, 0);
  return 0;
}

LRESULT CEditCtrlWnd::OnImeComposition(UINT, WPARAM, LPARAM lParam, bool& handled) {
  handled = false;  // the default turns the result into WM_CHAR
  m_sPreedit.Empty();  // a result, or a composition dropped (lParam 0), leaves none
  if (!(lParam & GCS_RESULTSTR) && (lParam & GCS_COMPSTR)) {
    if (HIMC ctx = ImmGetContext(m_hWnd)) {
      const LONG bytes = ImmGetCompositionStringW(ctx, GCS_COMPSTR, nullptr, 0);
      if (bytes > 0) {
        std::wstring s(size_t(bytes) / sizeof(wchar_t), L'\0');
        ImmGetCompositionStringW(ctx, GCS_COMPSTR, s.data(), DWORD(bytes));
        m_sPreedit = CDuiString(s);
      }
      ImmReleaseContext(m_hWnd, ctx);
    }
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return 0;
}

LRESULT CEditCtrlWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  bool handled = true;
  LRESULT res = 0;
  switch (msg) {
    case WM_PAINT: {
      int a = 0, b = 0;
      GetSel(a, b);
      if (m_pOwner) Paint(m_hWnd, m_pOwner, m_sText, m_sPreedit, m_nCaret, a, b, m_nScrollX, ::GetFocus() == m_hWnd);
      else {
        PAINTSTRUCT ps{};
        ::BeginPaint(m_hWnd, &ps);
        ::EndPaint(m_hWnd, &ps);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SETCURSOR:
      ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
      return TRUE;
    case WM_SETFOCUS:
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      if (m_pOwner && m_pOwner->GetManager())
        m_pOwner->GetManager()->SendNotify(m_pOwner, DUI_MSGTYPE_EDITSETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      res = OnKillFocus(msg, wParam, lParam, handled);
      break;
    case WM_KEYDOWN:
      res = OnKeyDown(msg, wParam, lParam, handled);
      break;
    case WM_CHAR:
      if (wParam == 8) {  // Backspace
        if (!m_pOwner || m_pOwner->IsReadOnly()) return 0;
        int a = 0, b = 0;
        GetSel(a, b);
        if (a == b) {
          if (a == 0) return 0;
          m_nSelStart = a - 1;
          m_nSelEnd = a;
        }
        ReplaceSel(L"");
        return 0;
      }
      OnCharInput(WCHAR(wParam));
      return 0;
    case WM_IME_COMPOSITION:
      res = OnImeComposition(msg, wParam, lParam, handled);
      break;
    case WM_LBUTTONDOWN:
      if (OnMousePress(msg, wParam, lParam)) {
        ::SetCapture(m_hWnd);
        return 0;
      }
      handled = false;
      break;
    case WM_LBUTTONDBLCLK:
      SetSel(0, -1);
      return 0;
    case WM_MOUSEMOVE:
      if (m_bSelecting) {
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_nSelEnd = m_nCaret = CharFromPoint(pt);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
      }
      handled = false;
      break;
    case WM_LBUTTONUP:
      res = OnLButtonUp(msg, wParam, lParam, handled);
      break;
    case WM_CAPTURECHANGED:
      m_bSelecting = false;
      return 0;
    case WM_MOUSEWHEEL:
      if (m_pOwner && m_pOwner->GetManager())
        m_pOwner->GetManager()->SendNotify(m_pOwner, DUI_MSGTYPE_MOUSEWHEEL, wParam, lParam);
      return 0;
    case WM_CLOSE:
      ::DestroyWindow(m_hWnd);
      return 0;
    default:
      handled = false;
      break;
  }
  if (handled) return res;
  return CWindowWnd::HandleMessage(msg, wParam, lParam);
}

void CEditCtrlWnd::OnFinalMessage(HWND) {
  if (m_pOwner && m_pOwner->m_pWindow == this) {
    m_pOwner->m_pWindow = nullptr;
    m_pOwner->Invalidate();
  }
  delete this;
}

}  // namespace DuiLib
