// The suggestion list: instruments of the chosen markets whose code or pinyin starts with the typed text.
#include <algorithm>
#include <cwctype>

#include "SmartKeyBoard.h"
#include "gfx/gdi.h"
#include "win/message.h"

namespace {

bool StartsWithNoCase(const wchar_t* s, const std::wstring& prefix) {
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (!s[i] || std::towlower(static_cast<wint_t>(s[i])) != std::towlower(static_cast<wint_t>(prefix[i])))
      return false;
  }
  return true;
}

bool EqualsNoCase(const wchar_t* s, const std::wstring& text) {
  return StartsWithNoCase(s, text) && s[text.size()] == 0;
}

}  // namespace

CSuggestListWnd::~CSuggestListWnd() {
  if (m_hWnd) DestroyWindow();
}

BOOL CSuggestListWnd::CreateList(CWnd* owner) {
  return CreateEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 0, 0,
                  CWnd::SafeHwnd(owner), nullptr);
}

bool CSuggestListWnd::Match(const std::wstring& text, DictKeyboardItem* exact) {
  m_proposals.clear();
  m_nSel = -1;
  bool complete = false;
  if (text.empty()) return false;
  for (const DictKeyboardItem& item : m_items) {
    if (std::find(m_markets.begin(), m_markets.end(), item.market) == m_markets.end()) continue;
    if (!StartsWithNoCase(item.code, text) && !StartsWithNoCase(item.pinyin, text)) continue;
    if (!complete && EqualsNoCase(item.code, text)) {
      complete = true;
      if (exact) *exact = item;
    }
    if (m_proposals.size() < kMaxProposals) m_proposals.push_back(item);
  }
  std::stable_sort(m_proposals.begin(), m_proposals.end(), [](const DictKeyboardItem& a, const DictKeyboardItem& b) {
    return std::wcscmp(a.code, b.code) < 0;
  });
  if (!m_proposals.empty()) m_nSel = 0;
  if (m_hWnd) Invalidate(FALSE);
  return complete;
}

void CSuggestListWnd::MoveSel(int delta) {
  if (m_proposals.empty()) return;
  const int n = static_cast<int>(m_proposals.size());
  m_nSel = ((m_nSel < 0 ? 0 : m_nSel + delta) % n + n) % n;
  if (m_hWnd) Invalidate(FALSE);
}

LRESULT CSuggestListWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWnd, &ps);
      CDC* dc = CDC::FromHandle(hdc);
      RECT client;
      GetClientRect(&client);
      dc->FillSolidRect(&client, RGB(255, 255, 255));
      dc->SetBkMode(TRANSPARENT);
      CFont* old = dc->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
      for (size_t i = 0; i < m_proposals.size(); ++i) {
        const int top = static_cast<int>(i) * kRowHeight;
        if (top >= client.bottom) break;
        RECT row{0, top, client.right, top + kRowHeight};
        const bool sel = static_cast<int>(i) == m_nSel;
        if (sel) dc->FillSolidRect(&row, RGB(0, 121, 213));
        dc->SetTextColor(sel ? RGB(255, 255, 255) : RGB(51, 51, 51));
        RECT code{row.left + 6, row.top, row.left + client.right / 2, row.bottom};
        dc->DrawText(m_proposals[i].code, -1, &code, DT_SINGLELINE | DT_VCENTER);
        RECT name{row.left + client.right / 2, row.top, row.right - 6, row.bottom};
        dc->DrawText(m_proposals[i].name, -1, &name, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
      }
      const COLORREF frame = RGB(180, 180, 180);
      dc->FillSolidRect(0, 0, client.right, 1, frame);
      dc->FillSolidRect(0, client.bottom - 1, client.right, 1, frame);
      dc->FillSolidRect(0, 0, 1, client.bottom, frame);
      dc->FillSolidRect(client.right - 1, 0, 1, client.bottom, frame);
      dc->SelectObject(old);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      const int row = static_cast<int16_t>(HIWORD(lParam)) / kRowHeight;
      if (row >= 0 && row < static_cast<int>(m_proposals.size())) {
        m_nSel = row;
        // the pick may hide or destroy this list: copy the item first
        const DictKeyboardItem item = m_proposals[static_cast<size_t>(row)];
        if (onPick) onPick(item);
      }
      return 0;
    }
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
