// Win32 menus: menu handles with their entries, the owner-draw records, and
// TrackPopupMenu's modal popup. A menu belongs to no thread, but is tracked
// and drawn on the thread of its owner window; its data is guarded by one
// lock, so building a menu on another thread is safe.
#pragma once

#include "win/paint.h"
#include "win/window.h"

#ifndef WM_INITMENUPOPUP
#define WM_INITMENUPOPUP 0x0117
#endif
#ifndef WM_ENTERIDLE
#define WM_ENTERIDLE 0x0121
#endif

// Entry flags (AppendMenu, InsertMenu, ModifyMenu, GetMenuState)
#define MF_STRING 0x0000u
#define MF_BYCOMMAND 0x0000u
#define MF_ENABLED 0x0000u
#define MF_UNCHECKED 0x0000u
#define MF_GRAYED 0x0001u
#define MF_DISABLED 0x0002u
#define MF_BITMAP 0x0004u
#define MF_CHECKED 0x0008u
#define MF_POPUP 0x0010u
#define MF_MENUBARBREAK 0x0020u
#define MF_MENUBREAK 0x0040u
#define MF_HILITE 0x0080u
#define MF_OWNERDRAW 0x0100u
#define MF_BYPOSITION 0x0400u
#define MF_SEPARATOR 0x0800u
#define MF_DEFAULT 0x1000u

// TrackPopupMenu flags
#define TPM_LEFTBUTTON 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_LEFTALIGN 0x0000u
#define TPM_CENTERALIGN 0x0004u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_TOPALIGN 0x0000u
#define TPM_VCENTERALIGN 0x0010u
#define TPM_BOTTOMALIGN 0x0020u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

// Owner-draw records
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001u
#define ODA_SELECT 0x0002u
#define ODA_FOCUS 0x0004u
#define ODS_SELECTED 0x0001u
#define ODS_GRAYED 0x0002u
#define ODS_DISABLED 0x0004u
#define ODS_CHECKED 0x0008u
#define ODS_FOCUS 0x0010u

#define MSGF_MENU 2

struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;  // for menus: the HMENU
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

HMENU CreatePopupMenu();
HMENU CreateMenu();
// Destroys the menu and its submenus. FALSE (ERROR_INVALID_MENU_HANDLE) for an unknown handle.
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);
// newItem: the command id, or the submenu's HMENU with MF_POPUP. MF_OWNERDRAW
// entries carry `item` as their item data instead of a text.
BOOL AppendMenu(HMENU hMenu, UINT flags, UINT_PTR newItem, LPCWSTR item);
BOOL InsertMenu(HMENU hMenu, UINT position, UINT flags, UINT_PTR newItem, LPCWSTR item);
BOOL ModifyMenu(HMENU hMenu, UINT position, UINT flags, UINT_PTR newItem, LPCWSTR item);
// Removes the entry; a submenu is kept (RemoveMenu) or destroyed (DeleteMenu).
BOOL RemoveMenu(HMENU hMenu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU hMenu, UINT position, UINT flags);
int GetMenuItemCount(HMENU hMenu);
// -1 for a submenu entry or a bad position; 0 for a separator.
UINT GetMenuItemID(HMENU hMenu, int pos);
HMENU GetSubMenu(HMENU hMenu, int pos);
// The MF_* state bits; (UINT)-1 when there is no such entry.
UINT GetMenuState(HMENU hMenu, UINT id, UINT flags);
int GetMenuString(HMENU hMenu, UINT id, LPWSTR buffer, int maxCount, UINT flags);
// Returns the previous state; (DWORD)-1 when there is no such entry.
DWORD CheckMenuItem(HMENU hMenu, UINT id, UINT check);
BOOL EnableMenuItem(HMENU hMenu, UINT id, UINT enable);

// Shows the popup at the screen point (x, y) as a window of the owner's
// thread and runs a modal loop until an entry is chosen or the menu is
// dismissed (Esc, a click outside, WM_CANCELMODE, the owner going away).
// The owner gets WM_INITMENUPOPUP, WM_MEASUREITEM/WM_DRAWITEM for
// MF_OWNERDRAW entries, WM_ENTERIDLE(MSGF_MENU, popup window) when the loop
// is idle, and the chosen command as a posted WM_COMMAND (unless
// TPM_NONOTIFY). With TPM_RETURNCMD the chosen id is returned (0 for none)
// and no WM_COMMAND is posted; otherwise nonzero on success. Keys: Up/Down
// move, Enter chooses, Esc dismisses; a left click (either button with
// TPM_RIGHTBUTTON) on an enabled entry chooses it.
BOOL TrackPopupMenu(HMENU hMenu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
BOOL TrackPopupMenuEx(HMENU hMenu, UINT flags, int x, int y, HWND owner, const void* params);
// Dismisses the menu the calling thread is tracking.
BOOL EndMenu();
