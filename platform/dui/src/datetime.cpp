// Date controls, their month pop-up, and the hot-key field.
#include "dui/UIDateTime.h"

#include <algorithm>

#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "dui/UIWindow.h"
#include "internal.h"
#include "popup.h"
#include "win/windowpos.h"
#include "win/wintime.h"

namespace DuiLib {

using detail::Same;

// --- calendar arithmetic -------------------------------------------------------

namespace {

long long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = unsigned((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + (long long)doe - 719468;
}

UINT CivilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = (long long)yoe + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return UINT((y + (m <= 2)) * 10000 + m * 100 + d);
}

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return kDays[m - 1];
}

UINT Today() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return UINT(st.wYear) * 10000 + st.wMonth * 100 + st.wDay;
}

void Text(HDC dc, CPaintManagerUI* pm, HFONT font, RECT rc, LPCTSTR text, DWORD color, UINT format) {
  HFONT f = font;
  if (!f && pm && pm->GetDefaultFontInfo()) f = pm->GetDefaultFontInfo()->hFont;
  HGDIOBJ old = f ? SelectObject(dc, f) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ArgbToColorRef(color));
  DrawText(dc, text, -1, &rc, format | DT_SINGLELINE | DT_NOPREFIX);
  if (old) SelectObject(dc, old);
}

}  // namespace

bool IsCalendarDay(UINT v) {
  const int y = int(v / 10000), m = int(v / 100 % 100), d = int(v % 100);
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

UINT CalendarAddDays(UINT v, int days) {
  if (!IsCalendarDay(v)) return 0;
  return CivilFromDays(DaysFromCivil(int(v / 10000), int(v / 100 % 100), int(v % 100)) + days);
}

int CalendarDayOfWeek(UINT v) {
  if (!IsCalendarDay(v)) return -1;
  const long long z = DaysFromCivil(int(v / 10000), int(v / 100 % 100), int(v % 100));
  return int(((z % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

// --- month pop-up -----------------------------------------------------------------

namespace {

constexpr int kTitleH = 28, kWeekH = 22, kCellW = 30, kCellH = 24;

class MonthViewUI : public CControlUI {
 public:
  TCalendarColors colors;
  std::function<bool(UINT)> enabled;
  std::function<void(UINT)> picked;
  UINT selected = 0;
  UINT cursor = 0;
  int year = 2000, month = 1;
  UINT hot = 0;

  UINT FirstCell() const {
    const UINT first = UINT(year) * 10000 + month * 100 + 1;
    return CalendarAddDays(first, -CalendarDayOfWeek(first));
  }
  RECT Arrow(bool next) const {
    const RECT& r = m_rcItem;
    return next ? RECT{r.right - 1 - 28, r.top + 1, r.right - 1, r.top + 1 + kTitleH}
                : RECT{r.left + 1, r.top + 1, r.left + 1 + 28, r.top + 1 + kTitleH};
  }
  RECT Cell(int k) const {
    const int x = m_rcItem.left + 1 + (k % 7) * kCellW, y = m_rcItem.top + 1 + kTitleH + kWeekH + (k / 7) * kCellH;
    return RECT{x, y, x + kCellW, y + kCellH};
  }
  UINT DayAt(POINT pt) const {
    for (int k = 0; k < 42; ++k)
      if (detail::Contains(Cell(k), pt)) return CalendarAddDays(FirstCell(), k);
    return 0;
  }
  void Show(UINT day) {
    year = int(day / 10000);
    month = int(day / 100 % 100);
    Invalidate();
  }
  void StepMonth(int step) {
    month += step;
    if (month < 1) { month = 12; --year; }
    if (month > 12) { month = 1; ++year; }
    const int d = std::min<int>(int(cursor % 100), DaysInMonth(year, month));
    cursor = UINT(year) * 10000 + month * 100 + d;
    Invalidate();
  }
  bool Enabled(UINT day) const { return !enabled || enabled(day); }
  void MoveCursor(int days) {
    cursor = CalendarAddDays(cursor, days);
    Show(cursor);
  }

  void DoEvent(TEventUI& event) override {
    switch (event.Type) {
      case UIEVENT_BUTTONDOWN:
        if (detail::Contains(Arrow(false), event.ptMouse)) StepMonth(-1);
        else if (detail::Contains(Arrow(true), event.ptMouse)) StepMonth(1);
        else if (UINT day = DayAt(event.ptMouse); day && Enabled(day) && picked) picked(day);
        return;
      case UIEVENT_MOUSEMOVE:
        if (UINT day = DayAt(event.ptMouse); day != hot) {
          hot = day;
          Invalidate();
        }
        return;
      case UIEVENT_MOUSELEAVE:
        hot = 0;
        Invalidate();
        return;
      default:
        CControlUI::DoEvent(event);
    }
  }

  void PaintText(HDC dc) override {
    const RECT& r = m_rcItem;
    CRenderEngine::DrawColor(dc, r, colors.background);
    CRenderEngine::DrawColor(dc, RECT{r.left, r.top, r.right, r.top + 1 + kTitleH}, colors.top[0]);
    CRenderEngine::DrawColor(dc, RECT{r.left, r.top + 1 + kTitleH, r.right, r.top + 1 + kTitleH + kWeekH}, colors.top[2]);
    CRenderEngine::DrawColor(dc, RECT{r.left, r.top + kTitleH + kWeekH, r.right, r.top + 1 + kTitleH + kWeekH},
                             colors.top[3]);
    CDuiString title;
    title.Format(L"%d年%d月", year, month);
    Text(dc, m_pManager, colors.font, RECT{r.left, r.top + 1, r.right, r.top + 1 + kTitleH}, title, colors.top[1],
         DT_CENTER | DT_VCENTER);
    Text(dc, m_pManager, colors.font, Arrow(false), L"<", colors.button[0], DT_CENTER | DT_VCENTER);
    Text(dc, m_pManager, colors.font, Arrow(true), L">", colors.button[0], DT_CENTER | DT_VCENTER);
    static const wchar_t* kWeek[] = {L"日", L"一", L"二", L"三", L"四", L"五", L"六"};
    for (int i = 0; i < 7; ++i) {
      const int x = r.left + 1 + i * kCellW;
      Text(dc, m_pManager, colors.font, RECT{x, r.top + 1 + kTitleH, x + kCellW, r.top + 1 + kTitleH + kWeekH}, kWeek[i],
           colors.block[5], DT_CENTER | DT_VCENTER);
    }
    const UINT first = FirstCell();
    const UINT today = Today();
    for (int k = 0; k < 42; ++k) {
      const UINT day = CalendarAddDays(first, k);
      const RECT cell = Cell(k);
      const bool inMonth = int(day / 100 % 100) == month;
      const bool on = Enabled(day);
      DWORD text = colors.block[3];
      if (!inMonth) text = colors.other[0];
      if (!on) text = colors.other[1];
      else if (day == today) text = colors.other[2];
      if (day == selected) {
        CRenderEngine::DrawColor(dc, cell, colors.block[2]);
        text = 0xFFFFFFFF;
      } else if (on && (day == hot || day == cursor)) {
        CRenderEngine::DrawColor(dc, cell, colors.block[4]);
      }
      if (day == today && colors.brush[3])
        CRenderEngine::DrawColor(dc, RECT{cell.left + 4, cell.bottom - 3, cell.right - 4, cell.bottom - 2}, colors.brush[3]);
      CDuiString n;
      n.Format(L"%u", day % 100);
      Text(dc, m_pManager, colors.font, cell, n, text, DT_CENTER | DT_VCENTER);
    }
    CRenderEngine::DrawRect(dc, r, 1, colors.block[0]);
  }
};

class MonthWnd : public detail::PopupWnd {
 public:
  MonthViewUI* view = nullptr;
  std::function<void()> closed;

 protected:
  void OnCreate() override { m_pm.AttachDialog(view); }
  void OnFinish() override {
    auto fn = std::move(closed);
    if (fn) fn();
  }
  bool OnKey(WPARAM vk) override {
    switch (vk) {
      case VK_LEFT: view->MoveCursor(-1); return true;
      case VK_RIGHT: view->MoveCursor(1); return true;
      case VK_UP: view->MoveCursor(-7); return true;
      case VK_DOWN: view->MoveCursor(7); return true;
      case VK_PRIOR: view->StepMonth(-1); return true;
      case VK_NEXT: view->StepMonth(1); return true;
      case VK_RETURN:
        if (view->Enabled(view->cursor) && view->picked) view->picked(view->cursor);
        return true;
      case VK_ESCAPE: ::PostMessage(m_hWnd, WM_CLOSE, 0, 0); return true;
      default: return false;
    }
  }
};

}  // namespace

HWND OpenMonthPopup(CControlUI* owner, UINT date, const TCalendarColors& colors, std::function<bool(UINT)> enabled,
                    std::function<void(UINT)> picked, std::function<void()> closed) {
  if (!owner || !owner->GetManager()) return nullptr;
  if (!IsCalendarDay(date)) date = Today();
  auto* w = new MonthWnd;
  w->view = new MonthViewUI;
  w->view->colors = colors;
  w->view->enabled = std::move(enabled);
  w->view->selected = date;
  w->view->cursor = date;
  w->view->Show(date);
  w->closed = std::move(closed);
  // A pick closes the pop-up after the click that made it.
  w->view->picked = [w, picked = std::move(picked)](UINT day) {
    if (w->IsFinished()) return;
    w->view->selected = day;
    if (picked) picked(day);
    ::PostMessage(w->GetHWND(), WM_CLOSE, 0, 0);
  };
  if (!w->Open(owner, 7 * kCellW + 2, kTitleH + kWeekH + 6 * kCellH + 2)) {
    if (!w->GetHWND()) {
      delete w->view;
      delete w;
    }
    return nullptr;
  }
  return w->GetHWND();
}

// --- date picker ---------------------------------------------------------------------

CDateTimeUI::CDateTimeUI() {
  GetLocalTime(&m_sysTime);
  m_uTextStyle = DT_VCENTER | DT_SINGLELINE | DT_LEFT;
  UpdateText();
}
CDateTimeUI::~CDateTimeUI() {
  if (m_hDrop && ::IsWindow(m_hDrop)) ::DestroyWindow(m_hDrop);
}
LPCTSTR CDateTimeUI::GetClass() const { return L"DateTimeUI"; }
LPVOID CDateTimeUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"DateTime")) return this;
  return CLabelUI::GetInterface(name);
}
UINT CDateTimeUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_TABSTOP : 0; }

SYSTEMTIME& CDateTimeUI::GetTime() { return m_sysTime; }
void CDateTimeUI::SetTime(SYSTEMTIME* time) {
  if (!time) return;
  m_sysTime = *time;
  UpdateText();
}
void CDateTimeUI::SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
bool CDateTimeUI::IsReadOnly() const { return m_bReadOnly; }
bool CDateTimeUI::IsDropped() const { return m_hDrop != nullptr; }
HWND CDateTimeUI::GetDropWindow() const { return m_hDrop; }

void CDateTimeUI::UpdateText() {
  CDuiString s;
  s.Format(L"%04d-%02d-%02d", m_sysTime.wYear, m_sysTime.wMonth, m_sysTime.wDay);
  CLabelUI::SetText(s);
}

void CDateTimeUI::Pick(UINT day) {
  if (!IsCalendarDay(day)) return;
  const UINT old = UINT(m_sysTime.wYear) * 10000 + m_sysTime.wMonth * 100 + m_sysTime.wDay;
  m_sysTime.wYear = WORD(day / 10000);
  m_sysTime.wMonth = WORD(day / 100 % 100);
  m_sysTime.wDay = WORD(day % 100);
  m_sysTime.wDayOfWeek = WORD(CalendarDayOfWeek(day));
  UpdateText();
  if (day != old && m_pManager) m_pManager->SendNotify(this, L"datetimechange");
}

void CDateTimeUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  const UINT cur = UINT(m_sysTime.wYear) * 10000 + m_sysTime.wMonth * 100 + m_sysTime.wDay;
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
      if (IsEnabled() && !m_bReadOnly && !m_hDrop) {
        SetFocus();
        TCalendarColors colors;
        m_hDrop = OpenMonthPopup(this, cur, colors, nullptr, [this](UINT day) { Pick(day); },
                                 [this] { m_hDrop = nullptr; });
      }
      return;
    case UIEVENT_KEYDOWN:
      if (!IsEnabled() || m_bReadOnly) return;
      if (event.chKey == VK_UP || event.chKey == VK_DOWN) {
        Pick(CalendarAddDays(cur, event.chKey == VK_UP ? 1 : -1));
        return;
      }
      break;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CDateTimeUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (Same(name, L"readonly")) SetReadOnly(ParseBool(value));
  else CLabelUI::SetAttribute(name, value);
}

// --- hot-key field -------------------------------------------------------------------

CHotKeyUI::CHotKeyUI() { m_uTextStyle = DT_VCENTER | DT_SINGLELINE | DT_LEFT; }
LPCTSTR CHotKeyUI::GetClass() const { return L"HotKeyUI"; }
LPVOID CHotKeyUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"HotKey")) return this;
  return CLabelUI::GetInterface(name);
}
UINT CHotKeyUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_TABSTOP : 0; }

void CHotKeyUI::GetHotKey(WORD& virtualKey, WORD& modifiers) const {
  virtualKey = m_wKey;
  modifiers = m_wModifiers;
}
DWORD CHotKeyUI::GetHotKey() const { return MAKEWORD(m_wKey, m_wModifiers); }

void CHotKeyUI::SetHotKey(WORD virtualKey, WORD modifiers, bool notify) {
  m_wKey = virtualKey;
  m_wModifiers = modifiers;
  CLabelUI::SetText(KeyText(virtualKey, modifiers));
  if (notify && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
}

void CHotKeyUI::SetRules(WORD invalid, WORD modifiers) {
  m_wInvalidComb = invalid;
  m_wInvalidModifiers = modifiers;
}

CDuiString CHotKeyUI::KeyText(WORD vk, WORD mods) {
  if (vk == 0) return CDuiString();
  CDuiString s;
  if (mods & kControl) s += L"Ctrl + ";
  if (mods & kShift) s += L"Shift + ";
  if (mods & kAlt) s += L"Alt + ";
  CDuiString key;
  if ((vk >= L'0' && vk <= L'9') || (vk >= L'A' && vk <= L'Z')) key.Format(L"%c", wchar_t(vk));
  else if (vk >= VK_F1 && vk <= VK_F24) key.Format(L"F%d", vk - VK_F1 + 1);
  else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) key.Format(L"Num %d", vk - VK_NUMPAD0);
  else {
    static const std::pair<WORD, const wchar_t*> kNames[] = {
        {VK_SPACE, L"Space"}, {VK_RETURN, L"Enter"},   {VK_ESCAPE, L"Esc"},     {VK_BACK, L"Backspace"},
        {VK_DELETE, L"Del"},  {VK_INSERT, L"Ins"},     {VK_HOME, L"Home"},      {VK_END, L"End"},
        {VK_PRIOR, L"PgUp"},  {VK_NEXT, L"PgDn"},      {VK_LEFT, L"Left"},      {VK_RIGHT, L"Right"},
        {VK_UP, L"Up"},       {VK_DOWN, L"Down"},      {0xBB, L"="},            {0xBD, L"-"},
        {0xBC, L","},         {0xBE, L"."},            {0xBF, L"/"},            {0xC0, L"`"},
        {0xBA, L";"},         {0xDE, L"'"},            {0xDB, L"["},            {0xDD, L"]"},
        {0xDC, L"\\"},        {VK_MULTIPLY, L"Num *"}, {VK_ADD, L"Num +"},      {VK_SUBTRACT, L"Num -"},
        {VK_DIVIDE, L"Num /"}, {VK_DECIMAL, L"Num ."}};
    key.Format(L"0x%02X", vk);
    for (const auto& [code, name] : kNames)
      if (code == vk) key = name;
  }
  return s + key;
}

void CHotKeyUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (IsEnabled()) SetFocus();
      return;
    case UIEVENT_KEYDOWN:
    case UIEVENT_SYSKEY: {
      if (!IsEnabled()) return;
      const WORD vk = WORD(event.chKey);
      if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return;  // wait for the key itself
      WORD mods = 0;
      if (GetKeyState(VK_SHIFT) < 0) mods |= kShift;
      if (GetKeyState(VK_CONTROL) < 0) mods |= kControl;
      if (GetKeyState(VK_MENU) < 0 || event.Type == UIEVENT_SYSKEY) mods |= kAlt;
      if (event.lParam & (1 << 24)) mods |= kExt;
      if ((vk == VK_BACK || vk == VK_DELETE) && (mods & ~kExt) == 0) {
        SetHotKey(0, 0, true);  // clears the field
        return;
      }
      const WORD plain = WORD(mods & ~kExt);
      WORD comb = 0;
      if (plain == 0) comb = kCombNone;
      else if (plain == kShift) comb = kCombShift;
      else if (plain == kControl) comb = kCombCtrl;
      else if (plain == kAlt) comb = kCombAlt;
      if (comb & m_wInvalidComb) mods = WORD((mods & kExt) | m_wInvalidModifiers);
      SetHotKey(vk, mods, true);
      return;
    }
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
      m_bFocused = event.Type == UIEVENT_SETFOCUS;
      Invalidate();
      return;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CHotKeyUI::PaintText(HDC hDC) {
  CLabelUI::PaintText(hDC);
  if (m_bFocused) {
    // A caret after the text while the field takes keys.
    RECT rc{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
    const SIZE sz = m_sText.IsEmpty() ? SIZE{0, 0} : CRenderEngine::GetTextSize(hDC, m_pManager, m_sText, m_iFont, m_uTextStyle);
    const int x = std::min<int>(rc.left + sz.cx + 1, rc.right - 1);
    CRenderEngine::DrawColor(hDC, RECT{x, rc.top + 4, x + 1, rc.bottom - 4}, 0xFF000000);
  }
}

// --- calendars ---------------------------------------------------------------------------

CCalendarUI::CCalendarUI() {
  m_nToday = m_nLatest = Today();
  m_nDate = m_nToday;
}
CCalendarUI::~CCalendarUI() {
  if (m_hDrop && ::IsWindow(m_hDrop)) ::DestroyWindow(m_hDrop);
}
LPCTSTR CCalendarUI::GetClass() const { return L"CalendarUI"; }
LPVOID CCalendarUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"Calendar")) return this;
  return CLabelUI::GetInterface(name);
}
UINT CCalendarUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_TABSTOP : 0; }

void CCalendarUI::SetDate(UINT yyyymmdd) {
  if (!IsCalendarDay(yyyymmdd)) return;
  m_nDate = yyyymmdd;
  Invalidate();
}
UINT CCalendarUI::GetDate() const { return m_nDate; }
void CCalendarUI::SetPostDest(HWND hwnd) { m_hPostDest = hwnd; }
HWND CCalendarUI::GetPostDest() const { return m_hPostDest; }
void CCalendarUI::SetParentWnd(HWND hwnd) { m_hParentWnd = hwnd; }
void CCalendarUI::SetTodayTime(UINT today, UINT latest) {
  if (IsCalendarDay(today)) m_nToday = today;
  m_nLatest = IsCalendarDay(latest) ? latest : m_nToday;
  Invalidate();
}
UINT CCalendarUI::GetTodayTime() const { return m_nLatest; }

void CCalendarUI::SetCalendarBackground(DWORD color) { m_colors.background = color | 0xFF000000; }
void CCalendarUI::SetBlockColor(int slot, DWORD color) {
  if (slot >= 1 && slot <= 6) m_colors.block[slot - 1] = color | 0xFF000000;
}
void CCalendarUI::SetBrushColor(int slot, DWORD color) {
  if (slot >= 1 && slot <= 4) m_colors.brush[slot - 1] = color;
}
void CCalendarUI::SetBtnColor(int slot, DWORD color) {
  if (slot >= 1 && slot <= 5) m_colors.button[slot - 1] = color | 0xFF000000;
}
void CCalendarUI::SetTopColor(int slot, DWORD color) {
  if (slot >= 1 && slot <= 4) m_colors.top[slot - 1] = color | 0xFF000000;
}
void CCalendarUI::SetOtherColor(int slot, DWORD color) {
  if (slot >= 1 && slot <= 3) m_colors.other[slot - 1] = color | 0xFF000000;
}
void CCalendarUI::SetFont(HFONT font) {
  m_colors.font = font;
  Invalidate();
}
void CCalendarUI::SetWhiteSkin(bool white) {
  m_bWhiteSkin = white;
  Invalidate();
}
bool CCalendarUI::IsWhiteSkin() const { return m_bWhiteSkin; }
void CCalendarUI::SetDIYColor(DWORD border, DWORD background, DWORD text, DWORD disabledText, DWORD accent) {
  // Colours given without alpha are opaque.
  for (DWORD* c : {&border, &background, &text, &disabledText, &accent})
    if ((*c >> 24) == 0) *c |= 0xFF000000;
  const DWORD v[5] = {border, background, text, disabledText, accent};
  std::copy(v, v + 5, m_diy);
  Invalidate();
}

bool CCalendarUI::IsDayEnabled(UINT day) const { return IsCalendarDay(day) && day <= m_nLatest; }
bool CCalendarUI::IsDropped() const { return m_hDrop != nullptr; }
HWND CCalendarUI::GetDropWindow() const { return m_hDrop; }

bool CCalendarUI::Activate() {
  if (!CControlUI::Activate() || m_hDrop) return false;
  m_hDrop = OpenMonthPopup(
      this, m_nDate, m_colors, [this](UINT day) { return IsDayEnabled(day); },
      [this](UINT day) {
        SetDate(day);
        Post(WPARAM(day), 0);
      },
      [this] { m_hDrop = nullptr; });
  return m_hDrop != nullptr;
}

void CCalendarUI::Post(WPARAM wParam, LPARAM lParam) {
  HWND dest = m_hPostDest ? m_hPostDest : (m_pManager ? m_pManager->GetPaintWindow() : nullptr);
  if (dest) ::PostMessage(dest, kCalendarPickMessage, wParam, lParam);
}

RECT CCalendarUI::StepRect(bool next) const {
  const int w = std::min<int>(20, GetWidth() / 4);
  return next ? RECT{m_rcItem.right - w, m_rcItem.top, m_rcItem.right, m_rcItem.bottom}
              : RECT{m_rcItem.left, m_rcItem.top, m_rcItem.left + w, m_rcItem.bottom};
}

void CCalendarUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
      if (!IsEnabled()) return;
      if (detail::Contains(StepRect(false), event.ptMouse)) Post(0, -1);
      else if (detail::Contains(StepRect(true), event.ptMouse)) Post(0, 1);
      else Activate();
      return;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CCalendarUI::PaintBkColor(HDC hDC) { CRenderEngine::DrawColor(hDC, m_rcItem, GetAdjustColor(m_diy[1])); }

void CCalendarUI::PaintText(HDC hDC) {
  const DWORD text = GetAdjustColor(IsEnabled() ? m_diy[2] : m_diy[3]);
  CDuiString s;
  if (IsCalendarDay(m_nDate)) s.Format(L"%04u-%02u-%02u", m_nDate / 10000, m_nDate / 100 % 100, m_nDate % 100);
  const RECT l = StepRect(false), r = StepRect(true);
  Text(hDC, m_pManager, m_colors.font, RECT{l.right, m_rcItem.top, r.left, m_rcItem.bottom}, s, text,
       DT_CENTER | DT_VCENTER);
  Text(hDC, m_pManager, m_colors.font, l, L"<", GetAdjustColor(m_diy[4]), DT_CENTER | DT_VCENTER);
  Text(hDC, m_pManager, m_colors.font, r, L">", GetAdjustColor(m_diy[4]), DT_CENTER | DT_VCENTER);
}

void CCalendarUI::PaintBorder(HDC hDC) { CRenderEngine::DrawRect(hDC, m_rcItem, 1, GetAdjustColor(m_diy[0])); }

LPCTSTR CTradeCalendarUI::GetClass() const { return L"TradeCalendarUI"; }
LPVOID CTradeCalendarUI::GetInterface(LPCTSTR name) {
  if (Same(name, L"TradeCalendar")) return this;
  return CCalendarUI::GetInterface(name);
}
void CTradeCalendarUI::SetTradeDays(const std::set<UINT>& days) {
  m_tradeDays = days;
  Invalidate();
}
const std::set<UINT>& CTradeCalendarUI::GetTradeDays() const { return m_tradeDays; }
bool CTradeCalendarUI::IsDayEnabled(UINT day) const {
  return CCalendarUI::IsDayEnabled(day) && m_tradeDays.count(day) > 0;
}

}  // namespace DuiLib
