// Shared vocabulary of the skinned-dialog kit: strings, events, notification
// records, control flags and the small parsers every control uses.
#pragma once

#include <utility>
#include <vector>

#include "mfc/cstring.h"
#include "win/input.h"
#include "win/message.h"
#include "win/rect.h"
#include "win/types.h"
#include "win/window.h"
#include "gfx/gdi.h"

namespace DuiLib {

using CDuiString = CString;

class CControlUI;
class CPaintManagerUI;

// Event numbers seen by CControlUI::DoEvent. Button-up (14) and timer (27)
// are fixed because derived controls compare against the numbers.
enum EVENTTYPE_UI {
  UIEVENT__FIRST = 1,
  UIEVENT__KEYBEGIN = 2,
  UIEVENT_KEYDOWN = 3,
  UIEVENT_KEYUP = 4,
  UIEVENT_CHAR = 5,
  UIEVENT_SYSKEY = 6,
  UIEVENT__KEYEND = 7,
  UIEVENT__MOUSEBEGIN = 8,
  UIEVENT_MOUSEMOVE = 9,
  UIEVENT_MOUSELEAVE = 10,
  UIEVENT_MOUSEENTER = 11,
  UIEVENT_MOUSEHOVER = 12,
  UIEVENT_BUTTONDOWN = 13,
  UIEVENT_BUTTONUP = 14,
  UIEVENT_RBUTTONDOWN = 15,
  UIEVENT_RBUTTONUP = 16,
  UIEVENT_DBLCLICK = 17,
  UIEVENT_CONTEXTMENU = 18,
  UIEVENT_SCROLLWHEEL = 19,  // wParam: low word SB_LINEUP/SB_LINEDOWN, high word the signed wheel delta
  UIEVENT__MOUSEEND = 20,
  UIEVENT_KILLFOCUS = 21,
  UIEVENT_SETFOCUS = 22,
  UIEVENT_WINDOWSIZE = 23,
  UIEVENT_SETCURSOR = 24,
  UIEVENT_IME = 25,  // wParam/lParam of WM_IME_COMPOSITION, for the focused control
  UIEVENT_NOTIFY = 26,
  UIEVENT_TIMER = 27,  // wParam = the control's timer id
  UIEVENT_COMMAND = 28,
  UIEVENT__LAST = 29,
};
static_assert(UIEVENT_BUTTONUP == 14 && UIEVENT_TIMER == 27);

// Line steps a wheel event carries
#ifndef SB_LINEUP
#define SB_LINEUP 0
#endif
#ifndef SB_LINEDOWN
#define SB_LINEDOWN 1
#endif

// Control flags (GetControlFlags)
#define UIFLAG_TABSTOP 0x00000001u
#define UIFLAG_SETCURSOR 0x00000002u
#define UIFLAG_WANTRETURN 0x00000004u

// FindControl walk flags
#define UIFIND_ALL 0x00000000u
#define UIFIND_VISIBLE 0x00000001u
#define UIFIND_ENABLED 0x00000002u
#define UIFIND_HITTEST 0x00000004u
#define UIFIND_UPDATETEST 0x00000008u
#define UIFIND_TOP_FIRST 0x00000010u
#define UIFIND_ME_FIRST 0x80000000u

// Control states (GetButtonState and friends)
#define UISTATE_FOCUSED 0x00000001u
#define UISTATE_SELECTED 0x00000002u
#define UISTATE_DISABLED 0x00000004u
#define UISTATE_HOT 0x00000008u
#define UISTATE_PUSHED 0x00000010u
#define UISTATE_READONLY 0x00000020u
#define UISTATE_CAPTURED 0x00000040u

// Notification types
#define DUI_MSGTYPE_MENU L"menu"
#define DUI_MSGTYPE_LINK L"link"
#define DUI_MSGTYPE_TIMER L"timer"
#define DUI_MSGTYPE_CLICK L"click"
#define DUI_MSGTYPE_DBCLICK L"dbclick"
#define DUI_MSGTYPE_RETURN L"return"
#define DUI_MSGTYPE_TAB L"tab"
#define DUI_MSGTYPE_SCROLL L"scroll"
#define DUI_MSGTYPE_DRAGFINISH L"dragfinish"
#define DUI_MSGTYPE_WINDOWINIT L"windowinit"
#define DUI_MSGTYPE_WINDOWSIZE L"windowsize"
#define DUI_MSGTYPE_SETFOCUS L"setfocus"
#define DUI_MSGTYPE_KILLFOCUS L"killfocus"
#define DUI_MSGTYPE_EDITSETFOCUS L"editsetfocus"
#define DUI_MSGTYPE_EDITKILLFOCUS L"editkillfocus"
#define DUI_MSGTYPE_EDITCLICK L"editclick"
#define DUI_MSGTYPE_TEXTCHANGED L"textchanged"
#define DUI_MSGTYPE_SELECTCHANGED L"selectchanged"
#define DUI_MSGTYPE_TABSELECT L"tabselect"
#define DUI_MSGTYPE_ITEMSELECT L"itemselect"
#define DUI_MSGTYPE_ITEMCLICK L"itemclick"
#define DUI_MSGTYPE_ITEMDBCLICK L"itemdbclick"
#define DUI_MSGTYPE_ITEMACTIVATE L"itemactivate"
#define DUI_MSGTYPE_MOUSEENTER L"mouseenter"
#define DUI_MSGTYPE_MOUSELEAVE L"mouseleave"
#define DUI_MSGTYPE_MOUSEWHEEL L"mousewheel"
#define DUI_MSGTYPE_PRESSCONTINUE L"presscontinue"
#define DUI_MSGTYPE_VKUP L"vkup"
#define DUI_MSGTYPE_VKDOWN L"vkdwon"  // the spelling the handlers compare with

// Press-and-hold timer of buttons.
constexpr UINT_PTR kPressContinueTimerId = 9999;

// A control event as DoEvent sees it.
struct TEventUI {
  int Type = 0;
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;
  POINT ptMouse{};
  TCHAR chKey = 0;
  WORD wKeyState = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// A notification as INotifyUI::Notify sees it.
typedef struct tagTNotifyUI {
  CDuiString sType;
  CDuiString sVirtualWnd;
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;
  POINT ptMouse{};
  WPARAM wParam = 0;
  LPARAM lParam = 0;
} TNotifyUI;

// Attribute value parsers shared by controls, builder and recolouring.
// Colours: "#AARRGGBB", "0xAARRGGBB", "#RRGGBB" (opaque) or decimal; `ok`
// false (and 0) for anything else.
DWORD ParseColor(LPCTSTR value, bool* ok = nullptr);
// "l,t,r,b" (missing numbers are 0); a single number fills all four when
// `single` is set (bordersize="1").
RECT ParseRect(LPCTSTR value, bool single = false);
SIZE ParseSize(LPCTSTR value);
bool ParseBool(LPCTSTR value);
// Splits an attribute list `name="value" name2="value2"` (quotes may be `"`
// or the entity `&quot;`) into pairs in order; false when the text is
// malformed (the pairs before the fault are still returned).
bool ParseAttributeList(LPCTSTR list, std::vector<std::pair<CDuiString, CDuiString>>* out);

// Colour 0xAARRGGBB to COLORREF (alpha dropped) and back (opaque).
inline COLORREF ArgbToColorRef(DWORD argb) {
  return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}
inline DWORD ColorRefToArgb(COLORREF c, BYTE alpha = 0xFF) {
  return (DWORD(alpha) << 24) | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace DuiLib

