// The combo's drop window and its owner-drawn list.
#include "TradeDropWnd.h"

#include <algorithm>

#include "Lumberly/Logger.h"
#include "SkinServices.h"
#include "gfx/gdi.h"
#include "win/input.h"
#include "win/message.h"

namespace {

POINT PointOf(LPARAM l) { return {static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l))}; }

COLORREF PaletteColor(const wchar_t* key) {
  COLORREF c = 0;
  if (CComPtr<CTVPalette> palette = SkinServices::ColorPalette()) palette->GetColor(key, c);
  return c;
}

bool Inside(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

}  // namespace

CTradeDropList::CTradeDropList()
    : m_crText(PaletteColor(L"DropList.CLR.TextCommon")),
      m_crSelText(PaletteColor(L"Frame.Background.Light")),
      m_crItem(PaletteColor(L"DropList.CLR.ItemNormal")),
      m_crSelItem(PaletteColor(L"Trade.BuySell.Common.FocusLineColor")) {}

BOOL CTradeDropList::Create(CWnd* parent, const RECT& rc) {
  return CWnd::Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rc, parent, kId);
}

int CTradeDropList::AddString(const std::wstring& text) {
  m_items.push_back(text);
  if (m_hWnd) Invalidate(FALSE);
  return GetCount() - 1;
}

void CTradeDropList::ResetContent() {
  m_items.clear();
  m_nTop = 0;
  m_nSel = -1;
  if (m_hWnd) Invalidate(FALSE);
}

int CTradeDropList::GetBottomIndex() const {
  RECT rc{0, 0, 0, 0};
  if (m_hWnd) GetClientRect(&rc);
  return m_nTop + (rc.bottom - rc.top) / m_nItemHeight - 1;
}

void CTradeDropList::SetTopIndex(int top) {
  const int rows = GetBottomIndex() - m_nTop + 1;
  m_nTop = std::clamp(top, 0, std::max(0, GetCount() - rows));
  if (m_hWnd) Invalidate(FALSE);
}

void CTradeDropList::SetCurSel(int index) {
  m_nSel = index >= 0 && index < GetCount() ? index : -1;
  if (m_nSel >= 0) {
    if (m_nSel < m_nTop) SetTopIndex(m_nSel);
    else if (m_nSel > GetBottomIndex()) SetTopIndex(m_nSel - (GetBottomIndex() - m_nTop));
  }
  if (m_hWnd) Invalidate(FALSE);
}

void CTradeDropList::SelNextItem() {
  if (m_nSel < GetCount() - 1) SetCurSel(m_nSel + 1);
}

void CTradeDropList::SelPrevItem() {
  if (m_nSel > 0) SetCurSel(m_nSel - 1);
}

int CTradeDropList::SelectedItem() {
  NMHDR nm{nullptr, 0, kPicked};
  if (HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr)
    ::SendMessage(parent, WM_NOTIFY, kId, reinterpret_cast<LPARAM>(&nm));
  return m_nSel;
}

void CTradeDropList::SetDropListColor(COLORREF text, COLORREF selectedText, COLORREF item, COLORREF selected) {
  m_crText = text;
  m_crSelText = selectedText;
  m_crItem = item;
  m_crSelItem = selected;
}

void CTradeDropList::DrawItem(CDC* dc, int index, const RECT& rc) {
  const bool selected = index == m_nSel && m_bSelectColor;
  RECT fill = rc;
  // this entry keeps a line under it
  if (Text(index) == L"融券卖出") --fill.bottom;
  dc->FillSolidRect(&fill, selected ? m_crSelItem : m_crItem);
  dc->SetTextColor(selected ? m_crSelText : m_crText);
  RECT text = rc;
  if (m_bSelectColor) text.left += m_nIndent ? m_nIndent : 8;
  else if (m_nIndent > 0) text.left += m_nIndent;
  const std::wstring& t = Text(index);
  dc->DrawText(t.c_str(), static_cast<int>(t.size()), &text, DT_SINGLELINE | DT_VCENTER);
}

LRESULT CTradeDropList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWnd, &ps);
      RECT client;
      GetClientRect(&client);
      {
        CMemoryDC dc(CDC::FromHandle(hdc), &client);
        dc.FillSolidRect(&client, m_crItem);
        dc.SetBkMode(TRANSPARENT);
        HFONT f = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
        CFont* old = dc.SelectObject(CFont::FromHandle(f ? f : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        for (int i = m_nTop; i < GetCount() && (i - m_nTop) * m_nItemHeight < client.bottom; ++i) {
          const RECT rc{0, (i - m_nTop) * m_nItemHeight, client.right, (i - m_nTop + 1) * m_nItemHeight};
          DrawItem(&dc, i, rc);
        }
        dc.SelectObject(old);
      }
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return TRUE;
    case WM_MOUSEMOVE: {
      const int i = m_nTop + PointOf(lParam).y / m_nItemHeight;
      if (i >= 0 && i < GetCount() && i != m_nSel) {
        m_nSel = i;
        Invalidate(FALSE);
      }
      break;
    }
    case WM_LBUTTONUP: {
      RECT client;
      GetClientRect(&client);
      if (Inside(client, PointOf(lParam))) SelectedItem();
      return 0;
    }
    case WM_VSCROLL:
      if (LOWORD(wParam) == 0) SetTopIndex(m_nTop - 1);
      else if (LOWORD(wParam) == 1) SetTopIndex(m_nTop + 1);
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

CTradeDropWnd::~CTradeDropWnd() {
  // an open window lets the capture go and closes before the owner reference is dropped
  if (m_hWnd) {
    m_bClosing = true;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    DestroyWindow();
  }
  m_owner.Release();
}

BOOL CTradeDropWnd::CreateDrop() {
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                  nullptr);
}

void CTradeDropWnd::SetDropListColor(COLORREF border) {
  m_crBorder = border;
  if (m_hWnd) RedrawWindow();
}

int CTradeDropWnd::HideMySelf() {
  if (m_hWnd) ShowWindow(SW_HIDE);
  if (m_list.m_hWnd) m_list.ResetContent();
  return 1;
}

void CTradeDropWnd::PosAllDropCtrl() {
  RECT rc;
  GetClientRect(&rc);
  const int n = m_list.GetCount(), h = m_list.GetItemHeight();
  if (rc.bottom - rc.top < n * h) {
    // the skinned scroll bar of the skin controls is not part of this build: the list scrolls by keys and wheel
    static bool logged = false;
    if (!logged)
      if (CComPtr<Lumberly::CLogger> logger = Lumberly::CLogger::GetLogger(L"Widgetry"))
        logger->WriteLogLine(L"drop window: skinned scroll bar missing, list shown without it",
                             Lumberly::LOG_LEVEL_INFO);
    logged = true;
  }
  m_rcList = {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
  m_list.MoveWindow(&m_rcList);
  if (m_pFont) m_list.SetFont(m_pFont, FALSE);
}

bool CTradeDropWnd::Forward(UINT message, WPARAM flags, POINT client) {
  RECT rc;
  GetClientRect(&rc);
  if (!Inside(rc, client)) return false;
  const RECT listRect = m_rcList;
  if (Inside(listRect, client))
    m_list.SendMessage(message, flags, MAKELPARAM(client.x - listRect.left, client.y - listRect.top));
  if (m_hWnd && IsWindowVisible() && ::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
  return true;
}

void CTradeDropWnd::Pick() {
  const int index = m_list.GetCurSel();
  HideMySelf();
  // held counted: the owner cannot go while its callback runs
  CComPtr<CElementContainer> owner = m_owner;
  if (owner && m_callback) m_callback(owner, index);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

int CTradeDropWnd::OnMouseWheel(int delta) {
  m_list.SendMessage(WM_VSCROLL, delta > 0 ? 0 : 1, 0);
  return 1;
}

LRESULT CTradeDropWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      m_crBorder = PaletteColor(L"Trade.BuySell.Common.FocusLineColor_Gray");
      m_list.Create(this, {1, 0, 1, 1});
      if (m_pFont) m_list.SetFont(m_pFont, FALSE);
      return r;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWnd, &ps);
      RECT client;
      GetClientRect(&client);
      CDC::FromHandle(hdc)->FillSolidRect(&client, m_crBorder);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return TRUE;
    case WM_SHOWWINDOW:
      CWnd::WindowProc(message, wParam, lParam);
      if (wParam) {
        PosAllDropCtrl();
        m_list.SetCurSel(m_nOwnerSel);
      }
      if (m_owner) m_owner->InvalidContainerRect(FALSE, nullptr);
      return 0;
    case WM_LBUTTONDOWN:
      if (!Forward(message, wParam, PointOf(lParam))) {
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        HideMySelf();
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      Forward(message, wParam, PointOf(lParam));
      return 0;
    case WM_NOTIFY:
      if (wParam == CTradeDropList::kId && reinterpret_cast<NMHDR*>(lParam)->code == CTradeDropList::kPicked) {
        Pick();
        return TRUE;
      }
      break;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_RETURN:
          m_list.SelectedItem();
          break;
        case VK_ESCAPE:
          if (::GetCapture() == m_hWnd) ::ReleaseCapture();
          HideMySelf();
          break;
        case VK_UP:
        case VK_DOWN: {
          const int sel = m_list.GetCurSel();
          // a selection scrolled out of view starts again at the first visible row
          if (sel < m_list.GetTopIndex() || sel > m_list.GetBottomIndex()) m_list.SetCurSel(m_list.GetTopIndex());
          else if (wParam == VK_DOWN) m_list.SelNextItem();
          else m_list.SelPrevItem();
          return 0;
        }
        default:
          break;
      }
      break;
    case WM_KILLFOCUS:
      if (!m_bClosing) HideMySelf();
      break;
    case WM_CAPTURECHANGED:
      if (!m_bClosing && reinterpret_cast<HWND>(lParam) != m_hWnd && IsWindowVisible()) HideMySelf();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
