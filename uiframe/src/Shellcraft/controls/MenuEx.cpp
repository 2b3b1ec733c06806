// The owner-drawn menu: entry records, sub-menu copies, colours, the command route to elements, and
// the drawing steps for owner-drawn entries.
#include "MenuEx.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "FrameInterfaces.h"
#include "GlobalEnv.h"
#include "LightCanvas.h"
#include "MissingPiece.h"
#include "ViewManager.h"

IMPLEMENT_DYNAMIC(CMenuEx, CMenu)

OPEN_MODE CMenuEx::nMenuOpenFlag = OPEN_MODE_DEFAULT;
MENUBK_MODE CMenuEx::nMenuBackGroundMode = MENUBK_LIGHT;

namespace {

constexpr wchar_t kReceiverName[] = L"{E5058E17-D7FA-300a-B40C-6D1A326DE002}";
constexpr UINT kReceiverId = 50001;
constexpr COLORREF kLightBack = 0xFDFDFD;
constexpr COLORREF kDarkBack = 0x484848;

// Reachable for the process's life, as the receiver lives that long.
CMsgRecvWnd* g_receiver = nullptr;

void ColoursOfMode(MENUBK_MODE mode, COLORREF& back, COLORREF& left) {
  if (mode == MENUBK_LIGHT) back = left = kLightBack;
  if (mode == MENUBK_DARK) back = left = kDarkBack;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMsgRecvWnd, CWnd)
  ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

BOOL CMsgRecvWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (env && m_dwContainerID)
    CViewManager::SendExDataMessage(env->m_hMainViewWnd, m_dwContainerID, WM_COMMAND, wParam, lParam);
  return CWnd::OnCommand(wParam, lParam);
}

CMenuEx::CMenuEx(OPEN_MODE open, MENUBK_MODE back) : m_crText(::GetSysColor(COLOR_MENUTEXT)) {
  SetItemBackBmp(L"menu_pic.bmp");
  nMenuOpenFlag = open;
  nMenuBackGroundMode = back;
  ColoursOfMode(back, m_crBack, m_crLeft);
}

CMenuEx::~CMenuEx() {
  m_imageList.DeleteImageList();
  m_bmpLeft.DeleteObject();
  // Each copy destroys its own handle; this menu's handle then goes with what is left under it.
  for (CMenuEx* m : m_subMenus) delete m;
  m_subMenus.clear();
  for (tagMENUITEM* r : m_entries) delete r;
  m_entries.clear();
  if (m_hMenu) DestroyMenu();
}

CMsgRecvWnd* CMenuEx::GetReceiver() { return g_receiver; }

void CMenuEx::SetItemBackBmp(const wchar_t* file) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* factory = env ? dynamic_cast<IBitmapFactory*>(env->m_pBitmapFactory.p) : nullptr;
  m_pItemBack = factory ? factory->GetDirBitmap(L"menu", file) : nullptr;
}

int CMenuEx::AppendMenuEx(UINT flags, UINT_PTR id, const wchar_t* text) { return ::AppendMenu(m_hMenu, flags, id, text); }

int CMenuEx::CreateMneuPopupWnd(CWnd* owner, DWORD containerId) {
  if (!g_receiver) g_receiver = new (std::nothrow) CMsgRecvWnd;
  if (!g_receiver) return 0;
  // Made again when it went with its former parent.
  if (!::IsWindow(g_receiver->m_hWnd)) {
    g_receiver->m_hWnd = nullptr;
    g_receiver->Create(nullptr, kReceiverName, WS_CHILD, RECT{0, 0, 0, 0}, owner, kReceiverId);
  }
  g_receiver->SetTarget(owner, containerId);
  return 1;
}

int CMenuEx::TrackPopupMenuWithContainerID(UINT flags, int x, int y, CWnd* owner, DWORD containerId,
                                          const RECT* exclude) {
  if (!CreateMneuPopupWnd(owner, containerId)) return 0;
  TrackPopupMenu(flags, x, y, g_receiver, exclude);
  return 1;
}

int CMenuEx::LoadMenuW(UINT resourceId) {
  NoteMissingPiece(L"CMenuEx", L"Loading menu resource " + std::to_wstring(resourceId));
  return 0;
}

int CMenuEx::LoadMenuW(const wchar_t* resourceName) {
  NoteMissingPiece(L"CMenuEx", std::wstring(L"Loading menu resource ") + (resourceName ? resourceName : L""));
  return 0;
}

void CMenuEx::LoadToolBar(UINT toolBarId, UINT) {
  NoteMissingPiece(L"CMenuEx", L"Loading tool-bar resource " + std::to_wstring(toolBarId));
}

int CMenuEx::GetImageFromToolBar(UINT bitmapId, void* toolBar, COLORREF, UINT) {
  if (!toolBar) return 0;
  NoteMissingPiece(L"CMenuEx", L"Loading bitmap resource " + std::to_wstring(bitmapId));
  return 0;
}

void CMenuEx::SetImageLeft(UINT bitmapId, UINT) {
  NoteMissingPiece(L"CMenuEx", L"Loading bitmap resource " + std::to_wstring(bitmapId));
}

tagMENUITEM* CMenuEx::FindRecord(UINT id) const {
  const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const tagMENUITEM* r) { return r->uID == id; });
  return it == m_entries.end() ? nullptr : *it;
}

UINT CMenuEx::KeyOf(UINT position, UINT flags) const {
  return (flags & MF_BYPOSITION) ? ::GetMenuItemID(m_hMenu, static_cast<int>(position)) : position;
}

int CMenuEx::GetMenuItem(UINT id, tagMENUITEM* out) const {
  const tagMENUITEM* r = FindRecord(id);
  if (!r || !out) return 0;
  *out = *r;
  return 1;
}

int CMenuEx::ModifyMenuEx(UINT position, UINT flags, UINT newId, const wchar_t* text) {
  tagMENUITEM* r = FindRecord(KeyOf(position, flags));
  if (r) {
    r->strText = text ? text : L"";
    if (newId != 0) r->uID = newId;
  } else {
    r = new tagMENUITEM;
    r->strText = text ? text : L"";
    r->uID = newId;
    r->pImageList = &m_imageList;
    m_entries.push_back(r);
  }
  // A new id of 0 keeps the id, for the entry as for its record (0 would make the entry a separator's).
  return ::ModifyMenu(m_hMenu, position, flags | MF_OWNERDRAW, r->uID, reinterpret_cast<LPCWSTR>(r));
}

int CMenuEx::RemoveMenuEx(UINT position, UINT flags) {
  const UINT key = KeyOf(position, flags);
  if (static_cast<int>(key) >= 0) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const tagMENUITEM* r) { return r->uID == key; });
    if (it != m_entries.end()) {
      delete *it;
      m_entries.erase(it);
    }
  }
  return ::RemoveMenu(m_hMenu, position, flags);
}

void CMenuEx::SetBackColor(COLORREF c) {
  m_crBack = c;
  ForEachSubMenu([c](CMenuEx* m) { m->SetBackColor(c); });
}
void CMenuEx::SetHighLightTextColor(COLORREF c) {
  m_crHighlightText = c;
  ForEachSubMenu([c](CMenuEx* m) { m->SetHighLightTextColor(c); });
}
void CMenuEx::SetLeftColor(COLORREF c) {
  m_crLeft = c;
  ForEachSubMenu([c](CMenuEx* m) { m->SetLeftColor(c); });
}
void CMenuEx::SetTextColor(COLORREF c) {
  m_crText = c;
  ForEachSubMenu([c](CMenuEx* m) { m->SetTextColor(c); });
}
void CMenuEx::SetHightLightRectColor(COLORREF first, COLORREF second) {
  m_crHighlightRect1 = first;
  m_crHighlightRect2 = second;
  ForEachSubMenu([=](CMenuEx* m) { m->SetHightLightRectColor(first, second); });
}

void CMenuEx::SetBackGroundMode(MENUBK_MODE mode) {
  nMenuBackGroundMode = mode;
  ColoursOfMode(mode, m_crBack, m_crLeft);
}

void CMenuEx::CalculateLeftImagePos(CMenu* menu) {
  if (!menu) return;
  const int count = static_cast<int>(menu->GetMenuItemCount());
  for (int pos = count - 1, fromBottom = 0; pos >= 0; --pos, ++fromBottom) {
    const UINT id = menu->GetMenuItemID(pos);
    for (tagMENUITEM* r : m_entries)
      if (r->uID == id) r->nLeftImagePos = fromBottom;
  }
}

void CMenuEx::ChangeMenuStyle(CMenu* source, HMENU destination) {
  if (!source) return;
  auto* copy = new CMenuEx(nMenuOpenFlag, nMenuBackGroundMode);
  copy->Attach(destination);
  m_subMenus.push_back(copy);
  auto record = [&](const wchar_t* text, UINT id) {
    auto* r = new tagMENUITEM;
    r->strText = text;
    r->uID = id;
    r->pImageList = &m_imageList;
    m_entries.push_back(r);
    return r;
  };
  const int count = static_cast<int>(source->GetMenuItemCount());
  for (int pos = 0; pos < count; ++pos) {
    const UINT id = source->GetMenuItemID(pos);
    const UINT at = static_cast<UINT>(pos);
    if (id == 0) {
      ::AppendMenu(destination, MF_SEPARATOR, 0, nullptr);
      tagMENUITEM* r = record(L"", 0);
      ::ModifyMenu(destination, at, MF_BYPOSITION | MF_OWNERDRAW, static_cast<UINT_PTR>(-1), reinterpret_cast<LPCWSTR>(r));
    } else if (id == static_cast<UINT>(-1)) {
      HMENU popup = ::CreatePopupMenu();
      wchar_t text[1025] = {};
      ::GetMenuString(*source, at, text, 1024, MF_BYPOSITION);
      ::InsertMenu(destination, at, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text);
      tagMENUITEM* r = record(text, static_cast<UINT>(-1));
      ::ModifyMenu(destination, at, MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(popup),
                   reinterpret_cast<LPCWSTR>(r));
      ChangeMenuStyle(source->GetSubMenu(pos), popup);
    } else {
      wchar_t text[1025] = {};
      ::GetMenuString(*source, id, text, 1024, MF_BYCOMMAND);
      tagMENUITEM* r = record(text, id);
      const UINT state = ::GetMenuState(*source, at, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
      ::AppendMenu(destination, state | MF_OWNERDRAW, id, reinterpret_cast<LPCWSTR>(r));
    }
  }
}

COLORREF CMenuEx::LightenColor(COLORREF colour, double factor) {
  if (!(factor > 0 && factor <= 1)) return colour;
  COLORREF out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int b = static_cast<int>((colour >> shift) & 0xFF);
    out |= static_cast<COLORREF>(static_cast<int>(b + (255 - b) * factor)) << shift;
  }
  return out;
}

int CMenuEx::DrawCheck(CDC* dc, int x, int y, COLORREF colour, int narrow) {
  static constexpr int kFrom[7] = {2, 3, 4, 3, 2, 1, 0};
  static constexpr int kTo[7] = {5, 6, 7, 6, 5, 4, 3};
  if (!dc) return 0;
  CPen pen(PS_SOLID, 0, colour);
  HGDIOBJ old = dc->SelectObject(pen.m_hObject);
  const int n = narrow ? 1 : 0;
  for (int i = 0; i < 7; ++i) {
    dc->MoveTo(x + i, y + kFrom[i]);
    dc->LineTo(x + i, y - n + kTo[i]);
  }
  dc->SelectObject(old);
  return 1;
}

int CMenuEx::DrawCheckmark(CDC* dc, RECT rect, COLORREF colour, int flag) {
  if (!dc) return 0;
  dc->FillSolidRect(&rect, LightenColor(colour, flag ? 0.55 : 0.85));
  dc->Draw3dRect(&rect, colour, colour);
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  DrawCheck(dc, rect.left + (w < 6 ? 0 : w / 2 - 3), rect.top + (h < 6 ? 0 : h / 2 - 3), ::GetSysColor(COLOR_MENUTEXT),
            TRUE);
  return 1;
}

void CMenuEx::GrayStringW(CDC* dc, const CString& text, RECT rect) {
  if (!dc) return;
  const COLORREF old = dc->SetTextColor(RGB(255, 255, 255));
  RECT shadow = rect;
  ::OffsetRect(&shadow, 1, 1);
  dc->DrawText(text.GetString(), &shadow, DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER);
  dc->SetTextColor(0x7F7F7F);
  dc->DrawText(text.GetString(), &rect, DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER);
  dc->SetTextColor(old);
}

void CMenuEx::DrawMenuItemImage(CDC* dc, RECT& rect, BOOL selected, BOOL checked, BOOL grayed, BOOL hasImage,
                                const tagMENUITEM* item) {
  if (!dc) return;
  const RECT box{rect.left, rect.top, rect.left + m_nImageWidth + 4, rect.top + m_nImageHeight + 4};
  if (checked) {
    if (grayed)
      GrayStringW(dc, CString(L"√"), box);
    else
      DrawCheckmark(dc, box, ::GetSysColor(COLOR_HIGHLIGHT), checked);
    rect.left += m_nImageWidth + 6;
  } else if (hasImage && item && item->pImageList && item->nImageIndex >= 0) {
    const POINT at{rect.left + 2, rect.top + (selected ? 1 : 2)};
    item->pImageList->Draw(dc->m_hDC, item->nImageIndex, at, ILD_TRANSPARENT | (grayed ? ILD_BLEND50 : 0));
  }
}

void CMenuEx::DrawImageLeft(CDC* dc, RECT& rect, const tagMENUITEM* item) {
  if (!dc || !m_bLeftLoaded || !item || item->nLeftImagePos == -1) return;
  CDC mem;
  mem.CreateCompatibleDC(dc);
  HGDIOBJ old = mem.SelectObject(m_bmpLeft.m_hObject);
  dc->BitBlt(rect.left, rect.top, m_nLeftImageWidth, rect.bottom - rect.top, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
  rect.left += m_nLeftImageWidth + 1;
}

void CMenuEx::TextMenu(CDC* dc, RECT back, RECT text, BOOL drawBack, BOOL grayed, const tagMENUITEM* item) {
  if (!dc || !item) return;
  if (drawBack) DrawBackPic(dc, back);
  const CString& s = item->strText;
  if (grayed) {
    ::DrawState(dc->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(s.GetString()), static_cast<WPARAM>(s.GetLength()),
                text.left, text.top, text.right - text.left, text.bottom - text.top, DST_PREFIXTEXT | DSS_DISABLED);
    return;
  }
  if (nMenuBackGroundMode == MENUBK_DARK) dc->SetTextColor(RGB(255, 255, 255));
  dc->DrawText(s.GetString(), &text, DT_EXPANDTABS | DT_VCENTER);
}

void CMenuEx::DrawBackPic(CDC* dc, RECT rect) {
  if (!dc) return;
  auto draw = [&](CDC& target) {
    target.FillSolidRect(&rect, RGB(0, 0, 0));
    if (!m_pItemBack) return;
    CLightCanvas canvas(&target);
    const SIZE size = CLightCanvas::BitmapSize(m_pItemBack);
    // Each copy is cut at the rectangle's right edge, so nothing lands beside it.
    for (int x = rect.left; x < rect.right; ++x) {
      const int w = std::min<int>(size.cx, rect.right - x);
      canvas.StretchBitmapPart(x, rect.top, w, size.cy, m_pItemBack, 0, 0, w, size.cy, 0xFFFFFFFF);
    }
  };
  if (::GetObjectType(dc->m_hDC) == OBJ_MEMDC) {
    draw(*dc);
  } else {
    CMemDC mem(dc, rect);
    draw(mem);
  }
}
