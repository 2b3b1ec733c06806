#include "DCommonMenu.h"

#include <algorithm>

#include "DuiDialogBase.h"
#include "DuidlgFactory.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/TradeLog.h"
#include "MissingPiece.h"
#include "win/input.h"
#include "win/message.h"
#include "win/window.h"
#include "win/windowpos.h"

namespace Menu {

namespace {

constexpr DWORD kStyle = 0x80020000;  // WS_POPUP | WS_MINIMIZEBOX
constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;

bool IsClientType2() {
  int* type = nullptr;
  return GetContextClientType(&type) && type && *type == 2;
}

// The glyph drawn where the skin's tick and arrow images go.
LPCTSTR ImageGlyph(int kind) { return kind == kImageTick ? L"√" : kind == kImageArrow ? L">" : L""; }

void DrawRight(HDC hDC, DuiLib::CPaintManagerUI* pm, RECT rc, const CString& text, DWORD color, int font) {
  if (text.IsEmpty()) return;
  rc.left += pm->ScaleValue(10);
  rc.right -= pm->ScaleValue(7);
  DuiLib::CRenderEngine::DrawText(hDC, pm, rc, text.GetString(), color, font, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

struct Colours {
  DWORD bk, border, text, hotText, dimText, hotBk, separator;
};

Colours MenuColours(bool light, int skin, int accent) {
  Colours c{};
  c.separator = light ? 0xFFDCE3EB : 0xFF373E4D;
  if (IsClientType2()) {
    c.bk = 0xFFF2F2F2;
    c.border = 0xFF81848A;
    c.text = c.hotText = 0xFF333B47;
    c.dimText = 0xFFC2C5C9;
    c.hotBk = 0xFFE9E9E9;
    return c;
  }
  c.bk = light ? 0xFFFAFAFA : 0xFF21262D;
  c.border = light ? (accent ? 0xFF3AA5FD : 0xFFFFA385) : (accent ? 0xFF325B8A : 0xFF984C33);
  if (skin == 1) c.text = 0xFF6A707A;
  else if (skin == 0) c.text = 0xFFFFFFFF;
  else {
    const int client = DuiDialogBase::ClientSkin();
    c.text = client == CLIENT_SKIN_COLOR_WHITE ? 0xFF6A707A : client == CLIENT_SKIN_COLOR_BLACK ? 0xFFFFFFFF : 0xFFABAEB6;
  }
  c.hotText = light ? 0xFF111111 : 0xFFFFFFFF;
  c.dimText = light ? 0xFFC2C5C9 : 0xFF565965;
  c.hotBk = light ? 0xFFEBECF5 : 0xFF2C313A;
  return c;
}

}  // namespace

bool FrameMessage(HWND hwnd, UINT msg, WPARAM wParam, LRESULT* result) {
  switch (msg) {
    case WM_MOUSEACTIVATE: *result = MA_NOACTIVATE; return true;
    case WM_NCCALCSIZE:
    case WM_NCPAINT: *result = 0; return true;
    case WM_NCACTIVATE:
      if (::IsIconic(hwnd)) return false;
      *result = wParam == 0 ? TRUE : FALSE;
      return true;
    default: return false;
  }
}

CaptionParts ParseCaption(const CString& caption) {
  std::vector<CString> parts;
  const std::wstring all = caption.GetString();
  size_t from = 0;
  while (from <= all.size()) {
    const size_t comma = all.find(L',', from);
    const std::wstring part = all.substr(from, comma == std::wstring::npos ? std::wstring::npos : comma - from);
    if (!part.empty()) parts.emplace_back(part.c_str());
    if (comma == std::wstring::npos) break;
    from = comma + 1;
  }
  CaptionParts out;
  if (parts.size() == 1) out.text = parts[0];
  if (parts.size() == 2) {
    out.text = parts[0];
    if (parts[1] == L">") out.image = kImageArrow;
    else if (parts[1] == L"√") out.image = kImageTick;
    else out.rightText = parts[1];
  }
  return out;
}

// --- rows -------------------------------------------------------------------------------------------------

void MenuItemBtn::DoPaint(HDC hDC, const RECT& rcPaint) {
  const UINT saved = m_uButtonState;
  if (m_bSelected) m_uButtonState |= UISTATE_HOT;
  CButtonUI::DoPaint(hDC, rcPaint);
  m_uButtonState = saved;
}

void MenuItemBtn::PaintStatusImage(HDC hDC) {
  if (m_bSelected || (m_uButtonState & UISTATE_HOT)) {
    if (GetHotBkColor()) DuiLib::CRenderEngine::DrawColor(hDC, m_rcPaint, GetHotBkColor());
  }
  CButtonUI::PaintStatusImage(hDC);
}

void MenuItemBtn::PaintText(HDC hDC) {
  CButtonUI::PaintText(hDC);
  const bool hot = m_bSelected || (m_uButtonState & UISTATE_HOT);
  const DWORD color = hot && GetHotTextColor() ? GetHotTextColor() : GetTextColor();
  DrawRight(hDC, m_pManager, m_rcItem, m_nImage ? CString(ImageGlyph(m_nImage)) : m_strRightText, color, GetFont());
}

int CCommonMenuLayoutUI::HitTest(POINT pt) const {
  if (pt.x < m_rcItem.left || pt.x >= m_rcItem.right) return -1;
  int top = m_rcItem.top + 1 - GetScrollPos().cy;
  for (const PaintedRow& row : m_vecRows) {
    const int height = row.separator ? 1 : m_pManager->ScaleValue(DCommonMenu::kRowHeight);
    if (pt.y >= top && pt.y < top + height) return row.separator || !row.enabled ? -1 : row.id;
    top += height;
  }
  return -1;
}

void CCommonMenuLayoutUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  CVerticalLayoutUI::DoPaint(hDC, rcPaint);
  if (m_vecRows.empty()) return;
  DuiLib::CRenderClip clip;
  DuiLib::CRenderClip::GenerateClip(hDC, m_rcItem, clip);
  int top = m_rcItem.top + 1 - GetScrollPos().cy;
  for (const PaintedRow& row : m_vecRows) {
    const int height = row.separator ? 1 : m_pManager->ScaleValue(DCommonMenu::kRowHeight);
    RECT band{m_rcItem.left + 1, top, m_rcItem.right - 1, top + height};
    top += height;
    if (row.separator) {
      DuiLib::CRenderEngine::DrawColor(hDC, band, m_dwSeparator);
      continue;
    }
    const bool hot = row.enabled && (row.id == m_nHover || row.id == m_nPressed);
    if (hot) DuiLib::CRenderEngine::DrawColor(hDC, band, m_dwHotBk);
    const DWORD color = hot ? m_dwHotText : row.dimmed ? m_dwDimText : m_dwText;
    RECT text = band;
    text.left += m_pManager->ScaleValue(10);
    DuiLib::CRenderEngine::DrawText(hDC, m_pManager, text, row.text.GetString(), color, 11,
                                    DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    DrawRight(hDC, m_pManager, band, row.image ? CString(ImageGlyph(row.image)) : row.rightText, color, 11);
  }
}

LRESULT CCommonMenuLayoutUI::MessageHandler(UINT msg, WPARAM, LPARAM lParam, bool&) {
  if (m_vecRows.empty() || !IsMouseEnabled()) return 0;
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const HWND window = m_pManager->GetPaintWindow();
  switch (msg) {
    case WM_LBUTTONDOWN:
      m_nPressed = HitTest(pt);
      Invalidate();
      break;
    case WM_LBUTTONUP:
      if (m_nPressed >= 0 && m_nPressed == m_nHover) ::PostMessage(window, DCommonMenu::kChoosePainted, 0, m_nPressed);
      m_nPressed = -1;
      Invalidate();
      break;
    case WM_MOUSEMOVE: {
      const int id = HitTest(pt);
      if (id != m_nHover) {
        m_nHover = id;
        if (id >= 0) ::PostMessage(window, DCommonMenu::kOpenRow, 0, id);
        Invalidate();
      }
      break;
    }
    case WM_MOUSELEAVE:
      if (m_pOwner && (!m_pOwner->IsSubMenuShown() || m_pOwner->SubMenu() == nullptr)) m_nHover = -1;
      Invalidate();
      break;
    default:
      break;
  }
  return 0;
}

// --- the menu window ----------------------------------------------------------------------------------------

DCommonMenu::DCommonMenu(DCommonMenu* parent) : m_pParentMenu(parent), m_bIsSubMenu(parent != nullptr) {
  Create(parent ? parent->GetHWND() : nullptr, L"", kStyle, kExStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
         CW_USEDEFAULT);
}

void DCommonMenu::OnCreate() {
  LONG style = ::GetWindowLong(m_hWnd, GWL_STYLE);
  ::SetWindowLong(m_hWnd, GWL_STYLE, (style & ~LONG(WS_CAPTION)) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  m_pm.Init(m_hWnd);
  DuiLib::CPaintManagerUI::SetResourcePath(DuiDialogBase::ResourceFolder());
  m_pm.SetInitSize(m_nWidth, 124);
  // The fonts the rows use, as the shared skin fonts define them.
  for (int id : {0, 11, 2000, 2011})
    m_pm.AddFont(id, L"Microsoft YaHei", id % 2000 == 11 ? 13 : 12, false, false, false);
  m_pm.SetDefaultFont(L"Microsoft YaHei", 12, false, false, false);
  m_pLayout = new CCommonMenuLayoutUI(this);
  m_pLayout->SetBorderSize(1);
  m_pm.AttachDialog(m_pLayout);
  m_pm.AddMessageFilter(m_pLayout);
  m_pm.AddNotifier(this);
}

void DCommonMenu::OnFinalMessage(HWND) {
  if (!m_bIsSubMenu) {
    if (CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv())
      if (auto* factory = dynamic_cast<IDuidlgFactory*>(env->m_pDuidlgFactory.p)) factory->ForgetDialog(this);
  }
  m_pm.RemoveNotifier(this);
  m_pm.RemoveMessageFilter(m_pLayout);
  if (m_pParentMenu && m_pParentMenu->m_pSubMenu == this) m_pParentMenu->m_pSubMenu = nullptr;
  delete this;
}

BOOL DCommonMenu::SetParam(IUnknown* param) {
  auto* package = dynamic_cast<CPackager<tagMenuQuoteListParam>*>(param);
  if (!package || !m_hWnd) return FALSE;
  if (const int percent = DuiDialogBase::DpiScaleOfService()) m_pm.SetDPIScale(percent);
  const tagMenuQuoteListParam& p = package->m_data;
  m_nSkin = p.m_nSkin;
  m_nAccent = p.m_nAccent;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return FALSE;
  CComPtr<IUnknown> value =
      env->AccessContext(p.m_strContextKey.GetString(), p.m_strContextKey.GetString(), nullptr, 0, nullptr);
  CComPtr<CPackager<tagMenuQuoteListParam>> context(dynamic_cast<CPackager<tagMenuQuoteListParam>*>(value.p));
  if (!context) return FALSE;
  CloseSubMenu();
  SetItems(context->m_data.m_vecItems, context->m_data.m_fnFirst);
  if (p.m_nPlacement) {
    ShowAt(p.m_nX, p.m_nY);
    return TRUE;
  }
  RECT area{};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  int x = p.m_nX;
  const int w = ScaledWidth();
  if (x + w > area.right)
    x = m_bIsSubMenu ? x - m_pm.ScaleValue(m_nWidth + 150) + 2 : int(area.right) - w;
  const int h = std::min(int(area.bottom - area.top), GetMenuHeight());
  const int y = std::max(0, p.m_nY - h);
  ::SetWindowPos(m_hWnd, nullptr, m_bIsSubMenu ? x - 1 : x, y, w, h, SWP_NOZORDER);
  ShowWindow(true, true);
  return TRUE;
}

void DCommonMenu::SetItems(const std::vector<QuoteListMenuItem>& items,
                           const std::function<void(const CString&, int)>& callback) {
  m_bLight = m_nSkin == -1 ? DuiDialogBase::ClientSkin() == CLIENT_SKIN_COLOR_WHITE : m_nSkin == 1;
  const Colours c = MenuColours(m_bLight, m_nSkin, m_nAccent);
  m_pLayout->SetBkColor(c.bk);
  m_pLayout->SetBorderColor(c.border);
  m_pLayout->m_dwText = c.text;
  m_pLayout->m_dwHotText = c.hotText;
  m_pLayout->m_dwDimText = c.dimText;
  m_pLayout->m_dwHotBk = c.hotBk;
  m_pLayout->m_dwSeparator = c.separator;
  m_pLayout->SetAttribute(L"inset", L"1,1,1,1");
  m_pLayout->SetAttribute(L"vscrollbar", L"true");
  m_pLayout->RemoveAll();
  if (DuiLib::CScrollBarUI* bar = m_pLayout->GetVerticalScrollBar())
    bar->ApplyAttributeList(GetThinVScrollStyle(true));

  m_fnCallback = callback;
  m_vecItems = items;
  m_pLayout->m_vecRows.clear();
  m_pLayout->m_nHover = m_pLayout->m_nPressed = -1;
  m_vecButtons.clear();
  m_nKeyRow = -1;
  int id = 0;
  for (const QuoteListMenuItem& item : m_vecItems) {
    PaintedRow row;
    row.id = id++;
    row.tag = item.m_nId;
    row.enabled = item.m_bEnabled;
    row.dimmed = item.m_bDimmed;
    if (item.m_bSeparator) {
      row.separator = 1;
    } else {
      const CaptionParts parts = ParseCaption(item.m_strText);
      row.image = parts.image;
      row.text = parts.text;
      row.rightText = parts.rightText;
      if (m_bIsSubMenu) {
        CString data;
        data.Format(L"%s,%s", item.m_strGroup.GetString(),
                    (item.m_strKey.IsEmpty() ? item.m_strText : item.m_strKey).GetString());
        row.userData = data;
      } else {
        row.userData = item.m_strText;
      }
    }
    if (item.m_bPainted) {
      m_pLayout->m_vecRows.push_back(row);
      m_pLayout->Invalidate();
      continue;
    }
    auto* button = new MenuItemBtn;
    m_pLayout->Add(button);
    m_vecButtons.push_back(button);
    if (row.separator) {
      button->SetFixedHeight(1);
      button->SetBkColor(c.separator);
      button->SetEnabled(false);
      continue;
    }
    button->SetFixedHeight_DPI(kRowHeight);
    button->SetFont_DPI(11);
    button->SetText(row.text.GetString());
    button->m_strRightText = row.rightText;
    button->m_nImage = row.image;
    button->SetAttribute(L"align", L"left");
    button->SetAttribute(L"dpi_textpadding", L"10");
    button->SetTextColor(c.text);
    button->SetHotTextColor(c.hotText);
    button->SetHotBkColor(c.hotBk);
    button->SetUserData(row.userData.GetString());
    button->SetTag(UINT_PTR(row.tag));
  }
  m_pLayout->NeedUpdate();
}

int DCommonMenu::GetMenuHeight() const {
  int height = 2;
  for (const QuoteListMenuItem& item : m_vecItems) height += item.m_bSeparator ? 1 : m_pm.ScaleValue(kRowHeight);
  return height;
}

int DCommonMenu::RowsHeightBefore(int index) const {
  int height = 0;
  for (int i = 0; i < index && i < int(m_vecItems.size()); ++i)
    height += m_vecItems[size_t(i)].m_bSeparator ? 1 : m_pm.ScaleValue(kRowHeight);
  return height;
}

void DCommonMenu::ShowAt(int x, int y) {
  RECT area{};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  const int w = ScaledWidth();
  if (x + w > area.right) x = m_bIsSubMenu ? x + 2 - m_pm.ScaleValue(m_nWidth + 150) : int(area.right) - w;
  const int h = std::min(int(area.bottom - area.top), GetMenuHeight());
  if (y + h > area.bottom) y = int(area.bottom) - h;
  ::SetWindowPos(m_hWnd, nullptr, m_bIsSubMenu ? x - 1 : x, y, w, h, SWP_NOZORDER);
  ShowWindow(true, !m_bIsSubMenu);
}

void DCommonMenu::CloseSubMenu() {
  if (m_pSubMenu && ::IsWindow(m_pSubMenu->GetHWND())) m_pSubMenu->ShowWindow(false, false);
  m_bSubMenuShown = false;
  for (MenuItemBtn* button : m_vecButtons) {
    button->m_bSelected = 0;
    button->Invalidate();
  }
  m_nOpenIndex = -1;
}

void DCommonMenu::Hide() {
  m_bSubMenuShown = false;
  ShowWindow(false, false);
  CloseSubMenu();
}

void DCommonMenu::OpenRow(int index) {
  if (index < 0 || index >= int(m_vecItems.size())) return CloseSubMenu();
  const QuoteListMenuItem& item = m_vecItems[size_t(index)];
  if (!m_bIsSubMenu && !item.m_vecSubItems.empty()) {
    m_bBusy = true;
    if (!m_pSubMenu) m_pSubMenu = new DCommonMenu(this);
    m_pSubMenu->m_nSkin = m_nSkin;
    m_pSubMenu->m_nAccent = m_nAccent;
    m_pSubMenu->m_nWidth = item.m_nSubMenuWidth < 151 ? 150 : item.m_nSubMenuWidth;
    m_pSubMenu->m_pm.SetDPIScale(m_pm.GetDPIScale());
    m_pSubMenu->SetItems(item.m_vecSubItems, m_fnCallback);
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    int right = window.right;
    if (DuiLib::CScrollBarUI* bar = m_pLayout->GetVerticalScrollBar(); bar && bar->IsVisible())
      right -= bar->GetFixedWidth();
    const int top = size_t(index) < m_vecButtons.size() ? window.top + m_vecButtons[size_t(index)]->GetPos().top
                                                         : window.top + RowsHeightBefore(index);
    m_pSubMenu->ShowAt(right, top);
    for (size_t i = 0; i < m_vecButtons.size(); ++i) {
      m_vecButtons[i]->m_bSelected = int(i) == index;
      m_vecButtons[i]->Invalidate();
    }
    if (index != m_nOpenIndex) {
      m_nOpenIndex = index;
      m_pSubMenu->m_pLayout->SetScrollPos(SIZE{0, 0});
    }
    ::SetFocus(m_hWnd);
    m_bBusy = false;
    m_bSubMenuShown = true;
  } else {
    CloseSubMenu();
  }
  if (item.m_bTradeLinePanel) NoteMissingPiece(L"Popdeck", L"[menu]:trade-line settings panel (Menu::DTradeLineMenu)");
}

void DCommonMenu::Choose(int index) {
  if (index < 0 || index >= int(m_vecItems.size()) || size_t(index) >= m_vecButtons.size()) return;
  if (!m_vecItems[size_t(index)].m_vecSubItems.empty() || !m_fnCallback) return;
  MenuItemBtn* button = m_vecButtons[size_t(index)];
  if (!button->IsEnabled()) return;
  const CString data(button->GetUserData().GetString());
  const int tag = int(button->GetTag());
  // The callback may open another menu or destroy this one: copy first, hide first.
  const auto callback = m_fnCallback;
  DCommonMenu* top = m_pParentMenu ? m_pParentMenu : this;
  ::SetFocus(nullptr);
  top->Hide();
  callback(data, tag);
}

void DCommonMenu::ChoosePainted(int id) {
  const auto row = std::find_if(m_pLayout->m_vecRows.begin(), m_pLayout->m_vecRows.end(),
                                [&](const PaintedRow& r) { return r.id == id; });
  if (row == m_pLayout->m_vecRows.end() || id >= int(m_vecItems.size())) return;
  const QuoteListMenuItem& item = m_vecItems[size_t(id)];
  if (!item.m_vecSubItems.empty() || !m_fnCallback || item.m_bTradeLinePanel || !row->enabled) return;
  const CString data = row->userData;
  const int tag = row->tag;
  const auto callback = m_fnCallback;
  DCommonMenu* top = m_pParentMenu ? m_pParentMenu : this;
  ::SetFocus(nullptr);
  top->Hide();
  CString line;
  line.Format(L"[menu]:function %s", data.GetString());
  CTradeLog::GetInstance()->TradeLog(line.GetString());
  callback(data, tag);
}

void DCommonMenu::Notify(DuiLib::TNotifyUI& msg) {
  auto* button = dynamic_cast<MenuItemBtn*>(msg.pSender);
  if (!button) return;
  const auto at = std::find(m_vecButtons.begin(), m_vecButtons.end(), button);
  if (at == m_vecButtons.end()) return;
  const int index = int(at - m_vecButtons.begin());
  if (msg.sType == DUI_MSGTYPE_MOUSEENTER) {
    m_nKeyRow = index;
    OpenRow(index);
  } else if (msg.sType == DUI_MSGTYPE_CLICK) {
    Choose(index);
  }
}

// Up/Down walk the choosable rows, Right/Return open or choose, Left and Escape step back.
bool DCommonMenu::OnKey(WPARAM vk) {
  DCommonMenu* target = m_bSubMenuShown && m_pSubMenu && m_pSubMenu->m_nKeyRow >= 0 ? m_pSubMenu : this;
  auto choosable = [&](DCommonMenu* m, int i) {
    return i >= 0 && size_t(i) < m->m_vecButtons.size() && m->m_vecButtons[size_t(i)]->IsEnabled();
  };
  auto highlight = [](DCommonMenu* m) {
    for (size_t i = 0; i < m->m_vecButtons.size(); ++i) {
      MenuItemBtn* b = m->m_vecButtons[i];
      b->m_bSelected = int(i) == m->m_nKeyRow || (m->m_bSubMenuShown && int(i) == m->m_nOpenIndex);
      b->Invalidate();
    }
  };
  switch (vk) {
    case VK_UP:
    case VK_DOWN: {
      const int n = int(target->m_vecButtons.size());
      if (n == 0) return true;
      const int step = vk == VK_UP ? -1 : 1;
      int i = target->m_nKeyRow;
      for (int k = 0; k < n; ++k) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (choosable(target, i)) break;
      }
      if (!choosable(target, i)) return true;
      target->m_nKeyRow = i;
      if (target == this) OpenRow(i);
      highlight(target);
      return true;
    }
    case VK_RIGHT:
      if (target == this && m_bSubMenuShown && m_pSubMenu && !m_pSubMenu->m_vecButtons.empty()) {
        m_pSubMenu->m_nKeyRow = -1;
        m_pSubMenu->OnKey(VK_DOWN);
      }
      return true;
    case VK_LEFT:
      if (target != this) {
        target->m_nKeyRow = -1;
        highlight(target);
      }
      return true;
    case VK_RETURN:
      if (target->m_nKeyRow >= 0) {
        if (target == this && !m_vecItems[size_t(m_nKeyRow)].m_vecSubItems.empty()) return OnKey(VK_RIGHT);
        target->Choose(target->m_nKeyRow);
      }
      return true;
    case VK_ESCAPE:
      ::SetFocus(nullptr);
      Hide();
      return true;
    default:
      return false;
  }
}

LRESULT DCommonMenu::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_KILLFOCUS:
      // The focus going to this menu's own sub-menu (the window system may hand it over when the
      // sub-menu shows) comes back at once; anywhere else closes the menu.
      if (!m_bIsSubMenu && !m_bBusy && reinterpret_cast<HWND>(wParam) != m_hWnd &&
          !(m_pSubMenu && reinterpret_cast<HWND>(wParam) == m_pSubMenu->GetHWND()))
        Hide();
      return 0;
    case WM_SETFOCUS:
      if (m_bIsSubMenu && m_pParentMenu && ::IsWindowVisible(m_pParentMenu->GetHWND()))
        ::SetFocus(m_pParentMenu->GetHWND());
      return 0;
    case WM_KEYDOWN:
      if (!m_bIsSubMenu && OnKey(wParam)) return 0;
      break;
    case kOpenRow:
      OpenRow(int(lParam));
      return 0;
    case kChoosePainted:
      ChoosePainted(int(lParam));
      return 0;
    default:
      break;
  }
  LRESULT res = 0;
  if (Menu::FrameMessage(m_hWnd, msg, wParam, &res)) return res;
  if (m_pm.MessageHandler(msg, wParam, lParam, res)) return res;
  return CWindowWnd::HandleMessage(msg, wParam, lParam);
}

}  // namespace Menu
