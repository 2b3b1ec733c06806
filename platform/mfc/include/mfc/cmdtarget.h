// Message maps and command routing: CCmdTarget and the macros that build a
// class's static table of handlers. A table entry holds a small function
// that casts the target to the class that declared the entry and calls its
// handler with the message's arguments unpacked, so a handler is called with
// exactly the types it declares. Tables are built once and only read; a
// target is used on the thread that owns it.
#pragma once

#include "mfc/object.h"
#include "win/message.h"

class CCmdTarget;
class CCmdUI;
struct NMHDR;

// One message or command on its way through a table entry.
struct AFX_MSGCALL {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT nID;       // commands and notifications: the control or command id
  void* pExtra;   // CCmdUI* for command updates, AFX_NOTIFY* for notifications
  LRESULT result;
};

// TRUE when the entry handled the call (the _EX handlers may decline).
using AFX_PMSGTHUNK = BOOL (*)(CCmdTarget* target, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;             // window message, WM_COMMAND/WM_NOTIFY (+ reflection), or 0xC000 for registered ones
  UINT nCode;                // notification code; CN_UPDATE_COMMAND_UI for update handlers
  UINT nID;                  // first control or command id
  UINT nLastID;              // last id of a range
  const UINT* pRegistered;   // the variable holding a registered message number
  AFX_PMSGTHUNK pfn;         // null ends the table
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
};

#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (static_cast<UINT>(-1))
#define WM_REFLECT_BASE 0xBC00
#define PF_REGISTERED_MESSAGE 0xC000u

// Entries of a table, for the lookup in CCmdTarget::OnCmdMsg and CWnd::OnWndMsg.
// pRegistered entries match `message` through their variable.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID);

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget() = default;

  // nCode: low word the notification code, high word the message (0 for
  // WM_COMMAND). Looks through this class's table and its bases'; derived
  // classes route on to other targets (view -> document, frame -> view -> app).
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The target's own handler for a command, or the update handler for it.
BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const AFX_MSGMAP_ENTRY* entry, void* pExtra);

// The state of a user-interface item (menu entry, button) asked through an
// update handler.
class CCmdUI {
 public:
  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);
  // Asks the target; without an update handler the item is enabled when the
  // target has a command handler, else disabled when bDisableIfNoHndler.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  UINT m_nIndexMax = 0;
  void* m_pMenu = nullptr;      // CMenu* for menu entries
  void* m_pOther = nullptr;     // CWnd* for other items
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
};

#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const AFX_MSGMAP* GetThisMessageMap();        \
  virtual const AFX_MSGMAP* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }           \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                           \
    using ThisClass [[maybe_unused]] = theClass;                                              \
    typedef baseClass TheBaseClass;                                                           \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                     \
  {0, 0, 0, 0, nullptr, nullptr}                                                              \
  };                                                                                          \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                         \
  }

// The handler call inside an entry: `t` is the target, `c` the call.
#define PF_THUNK(...) [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL { \
    auto* self = static_cast<ThisClass*>(t);                        \
    (void)self; (void)c;                                            \
    __VA_ARGS__                                                     \
  }

// void fn()
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), nullptr, PF_THUNK(self->memberFxn(); return TRUE;)},
// void fn(UINT nID)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                  \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr,           \
   PF_THUNK(self->memberFxn(c.nID); return TRUE;)},
// BOOL fn(UINT nID): FALSE routes the command on
#define ON_COMMAND_EX(id, memberFxn)                                                             \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), nullptr,               \
   PF_THUNK(return self->memberFxn(c.nID) ? TRUE : FALSE;)},
// void fn(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                      \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id), nullptr,     \
   PF_THUNK(self->memberFxn(static_cast<CCmdUI*>(c.pExtra)); return TRUE;)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                        \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr, \
   PF_THUNK(self->memberFxn(static_cast<CCmdUI*>(c.pExtra)); return TRUE;)},
// A control's WM_COMMAND notification to its parent: void fn()
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                   \
  {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id),    \
   nullptr, PF_THUNK(self->memberFxn(); return TRUE;)},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                     \
  {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(idLast),\
   nullptr, PF_THUNK(self->memberFxn(c.nID); return TRUE;)},
// WM_NOTIFY from a control to its parent: void fn(NMHDR*, LRESULT*)
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                    \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id),     \
   nullptr, PF_THUNK(auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);                               \
                     self->memberFxn(n->pNMHDR, n->pResult); return TRUE;)},
// void fn(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                      \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(idLast), \
   nullptr, PF_THUNK(auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);                               \
                     self->memberFxn(c.nID, n->pNMHDR, n->pResult); return TRUE;)},
// BOOL fn(UINT id, NMHDR*, LRESULT*): FALSE routes the notification on
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                 \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id),     \
   nullptr, PF_THUNK(auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);                               \
                     return self->memberFxn(c.nID, n->pNMHDR, n->pResult) ? TRUE : FALSE;)},

// Control notifications the terminal's dialogs handle, as ON_CONTROL.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)

// Notification codes, with the original platform's values.
#ifndef BN_CLICKED
#define BN_CLICKED 0
#endif
#ifndef EN_SETFOCUS
#define EN_SETFOCUS 0x0100
#endif
#ifndef EN_KILLFOCUS
#define EN_KILLFOCUS 0x0200
#endif
#ifndef EN_CHANGE
#define EN_CHANGE 0x0300
#endif
#ifndef EN_UPDATE
#define EN_UPDATE 0x0400
#endif
#ifndef CBN_SELCHANGE
#define CBN_SELCHANGE 1
#endif
#ifndef CBN_SETFOCUS
#define CBN_SETFOCUS 3
#endif
#ifndef CBN_KILLFOCUS
#define CBN_KILLFOCUS 4
#endif
#ifndef CBN_EDITCHANGE
#define CBN_EDITCHANGE 5
#endif
#ifndef CBN_EDITUPDATE
#define CBN_EDITUPDATE 6
#endif
#ifndef CBN_DROPDOWN
#define CBN_DROPDOWN 7
#endif
#ifndef CBN_CLOSEUP
#define CBN_CLOSEUP 8
#endif
#ifndef CBN_SELENDOK
#define CBN_SELENDOK 9
#endif
#ifndef CBN_SELENDCANCEL
#define CBN_SELENDCANCEL 10
#endif
