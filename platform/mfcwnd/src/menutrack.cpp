// TrackPopupMenu: the popup windows of a tracked menu (one per open level)
// and the modal loop that takes keyboard and mouse input for them. Runs on
// the owner window's thread.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "gfx/gdi.h"
#include "menudata.h"
#include "win/input.h"
#include "win/modal.h"
#include "ui/screen.h"
#include "win/windowpos.h"

using namespace pf::mfc;

namespace {

constexpr int kBorder = 2;
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 8;
constexpr int kTextLeft = 24;   // room for the check mark
constexpr int kTextRight = 20;  // room for the submenu arrow
constexpr int kTabGap = 24;
constexpr int kMinWidth = 80;
constexpr wchar_t kPopupClass[] = L"PfPopupMenu";

struct Item {
  MenuEntry entry;
  RECT rc;
};

struct Level {
  HMENU menu = nullptr;
  HWND wnd = nullptr;
  std::vector<Item> items;
  int hot = -1;
};

struct Tracker {
  HWND owner = nullptr;
  UINT flags = 0;
  std::vector<Level> levels;
  bool done = false;
  UINT chosen = 0;
};

thread_local Tracker* t_tracker = nullptr;

bool Notifies(const Tracker& t) { return !(t.flags & TPM_NONOTIFY); }

UINT ItemId(const MenuEntry& e) {
  return (e.flags & MF_POPUP) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(e.sub)) : e.id;
}
bool IsSeparator(const MenuEntry& e) { return (e.flags & MF_SEPARATOR) != 0; }
bool IsEnabled(const MenuEntry& e) { return !(e.flags & (MF_GRAYED | MF_DISABLED)); }

Level* LevelOf(Tracker& t, HWND wnd) {
  for (Level& lv : t.levels)
    if (lv.wnd == wnd) return &lv;
  return nullptr;
}

std::pair<std::wstring, std::wstring> SplitAtTab(const std::wstring& text) {
  const size_t tab = text.find(L'\t');
  if (tab == std::wstring::npos) return {text, L""};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

SIZE TextSize(HDC dc, const std::wstring& text) {
  RECT rc{0, 0, 0, 0};
  if (!text.empty()) DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rc, DT_SINGLELINE | DT_CALCRECT);
  return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

// Measures the entries (asking the owner for owner-drawn ones) and returns
// the popup's size.
SIZE Layout(Tracker& t, Level& lv) {
  lv.items.clear();
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc) SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  int width = kMinWidth;
  int y = kBorder;
  for (const MenuEntry& e : MenuEntries(lv.menu)) {
    int w = 0;
    int h = kItemHeight;
    if (IsSeparator(e)) {
      h = kSeparatorHeight;
    } else if (e.flags & MF_OWNERDRAW) {
      MEASUREITEMSTRUCT mis{ODT_MENU, 0, ItemId(e), 0, 0, e.data};
      ::SendMessage(t.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      w = static_cast<int>(mis.itemWidth);
      h = static_cast<int>(mis.itemHeight);
    } else if (dc) {
      const auto [label, accel] = SplitAtTab(e.text);
      const SIZE a = TextSize(dc, label);
      const SIZE b = TextSize(dc, accel);
      w = kTextLeft + a.cx + (accel.empty() ? 0 : kTabGap + b.cx) + kTextRight;
      h = std::max<int>(kItemHeight, std::max(a.cy, b.cy) + 8);
    }
    lv.items.push_back(Item{e, RECT{kBorder, y, 0, y + h}});
    y += h;
    width = std::max(width, w);
  }
  if (dc) DeleteDC(dc);
  for (Item& it : lv.items) it.rc.right = kBorder + width;
  return SIZE{width + 2 * kBorder, y + kBorder};
}

void Paint(Tracker& t, Level& lv) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(lv.wnd, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(lv.wnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < lv.items.size(); ++i) {
    const Item& it = lv.items[i];
    const MenuEntry& e = it.entry;
    const bool hot = static_cast<int>(i) == lv.hot;
    if (e.flags & MF_OWNERDRAW) {
      UINT state = hot ? ODS_SELECTED : 0;
      if (!IsEnabled(e)) state |= ODS_GRAYED | ODS_DISABLED;
      if (e.flags & MF_CHECKED) state |= ODS_CHECKED;
      DRAWITEMSTRUCT dis{ODT_MENU, 0, ItemId(e), ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(lv.menu), dc, it.rc,
                         e.data};
      const int saved = SaveDC(dc);
      ::SendMessage(t.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      RestoreDC(dc, saved);
      continue;
    }
    if (IsSeparator(e)) {
      const int mid = (it.rc.top + it.rc.bottom) / 2;
      RECT line{it.rc.left + 4, mid, it.rc.right - 4, mid + 1};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      continue;
    }
    if (hot && IsEnabled(e)) FillRect(dc, &it.rc, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, !IsEnabled(e) ? GetSysColor(COLOR_GRAYTEXT)
                                   : GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const auto [label, accel] = SplitAtTab(e.text);
    RECT text{it.rc.left + kTextLeft, it.rc.top, it.rc.right - kTextRight, it.rc.bottom};
    DrawText(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!accel.empty())
      DrawText(dc, accel.c_str(), static_cast<int>(accel.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    if (e.flags & MF_CHECKED) {
      RECT mark{it.rc.left, it.rc.top, it.rc.left + kTextLeft, it.rc.bottom};
      DrawText(dc, L"\u221A", 1, &mark, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    if (e.flags & MF_POPUP) {
      RECT arrow{it.rc.right - kTextRight, it.rc.top, it.rc.right, it.rc.bottom};
      DrawText(dc, L"\u203A", 1, &arrow, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
  }
  EndPaint(lv.wnd, &ps);
}

LRESULT PopupProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Level* lv = t_tracker ? LevelOf(*t_tracker, hWnd) : nullptr;
  switch (msg) {
    case WM_PAINT:
      if (lv) {
        Paint(*t_tracker, *lv);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      return 1;  // the paint fills everything
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      break;
  }
  return DefWindowProc(hWnd, msg, wParam, lParam);
}

bool EnsureClass() {
  static const bool ok = [] {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = &PopupProc;
    wc.lpszClassName = kPopupClass;
    return RegisterClass(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return ok;
}

// Opens a level for `menu` with its top-left (or the corner the flags name)
// at the screen point.
bool OpenLevel(Tracker& t, HMENU menu, POINT at, UINT align, int indexInParent, int flipLeftOf = INT_MIN) {
  if (Notifies(t)) ::SendMessage(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(indexInParent, FALSE));
  Level lv;
  lv.menu = menu;
  const SIZE size = Layout(t, lv);
  int x = at.x;
  int y = at.y;
  if (align & TPM_RIGHTALIGN) x -= size.cx;
  else if (align & TPM_CENTERALIGN) x -= size.cx / 2;
  if (align & TPM_BOTTOMALIGN) y -= size.cy;
  else if (align & TPM_VCENTERALIGN) y -= size.cy / 2;
  // stay on the screen's work area: open to the left (of the parent entry) or
  // upwards where there is no room, as the original does
  MONITORINFO mi{sizeof(MONITORINFO), {}, {}, 0};
  if (GetMonitorInfo(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &mi)) {
    const RECT& work = mi.rcWork;
    if (x + size.cx > work.right) x = (flipLeftOf != INT_MIN ? flipLeftOf : at.x) - size.cx;
    if (y + size.cy > work.bottom) y = std::min<int>(at.y, work.bottom) - size.cy;
    x = std::max<int>(work.left, std::min<int>(x, work.right - size.cx));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - size.cy));
  }
  lv.wnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kPopupClass, L"", WS_POPUP, x, y,
                          size.cx, size.cy, t.owner, nullptr, nullptr, nullptr);
  if (!lv.wnd) return false;
  t.levels.push_back(std::move(lv));
  SetWindowPos(t.levels.back().wnd, HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return true;
}

void CloseLevel(Tracker& t) {
  if (t.levels.empty()) return;
  HWND wnd = t.levels.back().wnd;
  t.levels.pop_back();
  if (IsWindow(wnd)) DestroyWindow(wnd);
}

void SetHot(Level& lv, int index) {
  if (lv.hot == index) return;
  if (lv.hot >= 0) InvalidateRect(lv.wnd, &lv.items[static_cast<size_t>(lv.hot)].rc, FALSE);
  lv.hot = index;
  if (index >= 0) InvalidateRect(lv.wnd, &lv.items[static_cast<size_t>(index)].rc, FALSE);
}

// Opens the hot entry's submenu, or chooses the hot entry.
void Activate(Tracker& t, size_t levelIndex) {
  Level& lv = t.levels[levelIndex];
  if (lv.hot < 0) return;
  const Item& it = lv.items[static_cast<size_t>(lv.hot)];
  if (IsSeparator(it.entry) || !IsEnabled(it.entry)) return;
  if (it.entry.flags & MF_POPUP) {
    while (t.levels.size() > levelIndex + 1) CloseLevel(t);
    POINT at{it.rc.right, it.rc.top};
    ClientToScreen(lv.wnd, &at);
    RECT parent;
    GetWindowRect(lv.wnd, &parent);
    const int index = lv.hot;
    OpenLevel(t, it.entry.sub, at, 0, index, parent.left);
    return;
  }
  t.chosen = it.entry.id;
  t.done = true;
}

void Step(Level& lv, int delta) {
  const int n = static_cast<int>(lv.items.size());
  if (n == 0) return;
  int i = lv.hot;
  for (int tries = 0; tries < n; ++tries) {
    i = i < 0 ? (delta > 0 ? 0 : n - 1) : (i + delta + n) % n;
    if (!IsSeparator(lv.items[static_cast<size_t>(i)].entry)) {
      SetHot(lv, i);
      return;
    }
  }
}

int HitItem(const Level& lv, POINT pt) {
  for (size_t i = 0; i < lv.items.size(); ++i)
    if (PtInRect(&lv.items[i].rc, pt)) return static_cast<int>(i);
  return -1;
}

// The menu's share of the input: true when the message was taken.
bool HandleInput(Tracker& t, const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      Level& lv = t.levels.back();
      switch (msg.wParam) {
        case VK_DOWN: Step(lv, 1); break;
        case VK_UP: Step(lv, -1); break;
        case VK_RETURN: Activate(t, t.levels.size() - 1); break;
        case VK_RIGHT:
          if (lv.hot >= 0 && (lv.items[static_cast<size_t>(lv.hot)].entry.flags & MF_POPUP)) Activate(t, t.levels.size() - 1);
          break;
        case VK_LEFT:
          if (t.levels.size() > 1) CloseLevel(t);
          break;
        case VK_ESCAPE:
          if (t.levels.size() > 1) CloseLevel(t);
          else t.done = true;
          break;
        default: break;
      }
      return true;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
      return true;
    default:
      break;
  }
  if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) {
    if (msg.message == WM_NCLBUTTONDOWN) t.done = true;  // a click on some window's frame
    return false;
  }
  for (size_t li = 0; li < t.levels.size(); ++li) {
    Level& lv = t.levels[li];
    if (msg.hwnd != lv.wnd) continue;
    const POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    const int hit = HitItem(lv, pt);
    switch (msg.message) {
      case WM_MOUSEMOVE:
        if (hit >= 0 && !IsSeparator(lv.items[static_cast<size_t>(hit)].entry) && hit != lv.hot) {
          SetHot(lv, hit);
          // pointing at another entry closes deeper levels; at a submenu entry opens it
          while (t.levels.size() > li + 1) CloseLevel(t);
          if (t.levels[li].items[static_cast<size_t>(hit)].entry.flags & MF_POPUP) Activate(t, li);
        }
        break;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
        if (msg.message == WM_RBUTTONUP && !(t.flags & TPM_RIGHTBUTTON)) break;
        if (hit >= 0) {
          SetHot(lv, hit);
          Activate(t, li);
        }
        break;
      default:
        break;
    }
    return true;
  }
  // a click anywhere else dismisses the menu; the menu has the mouse meanwhile
  if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN) t.done = true;
  return true;
}

}  // namespace

BOOL TrackPopupMenu(HMENU hMenu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!IsMenu(hMenu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(owner) || GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (t_tracker) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  if (!EnsureClass()) return FALSE;
  Tracker t;
  t.owner = owner;
  t.flags = flags;
  t_tracker = &t;
  struct Reset {
    Tracker& t;
    ~Reset() {
      while (!t.levels.empty()) CloseLevel(t);
      t_tracker = nullptr;
    }
  } reset{t};
  if (!OpenLevel(t, hMenu, POINT{x, y}, flags, 0)) return FALSE;
  bool idleSent = false;
  while (!t.done) {
    if (!IsWindow(owner)) break;
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!idleSent && Notifies(t)) {
        idleSent = true;
        ::SendMessage(owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(t.levels.back().wnd));
        continue;
      }
      WaitMessage();
      continue;
    }
    idleSent = false;
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
      break;
    }
    if (HandleInput(t, msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  const UINT chosen = t.done ? t.chosen : 0;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && Notifies(t) && IsWindow(owner)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  return TRUE;
}

BOOL TrackPopupMenuEx(HMENU hMenu, UINT flags, int x, int y, HWND owner, const void*) {
  return TrackPopupMenu(hMenu, flags, x, y, 0, owner, nullptr);
}

BOOL EndMenu() {
  if (!t_tracker) return FALSE;
  t_tracker->done = true;
  t_tracker->chosen = 0;
  return TRUE;
}
