// What the element event processor hands to page elements and what it needs of the page it works on.
// UI thread only.
#pragma once

#include "Unknown.h"
#include "WorkspaceConfig.h"
#include "mfc/cstring.h"
#include "win/comptr.h"
#include "win/message.h"

// Sent to a target element; lParam is the hand-off ticket (table 1) of a CPackager<_ELEMENT_EVENT_INFO>.
constexpr UINT WM_ELEMENT_EVENT = WM_USER + 259;  // 1283

struct _ELEMENT_EVENT_INFO {
  DWORD m_dwElementId = 0;
  CString m_strCommand;
  CString m_strArgument;
  CString m_strParam;
  CString m_strAddition;
  CString m_strSourceStyle;
  CString m_strTargetStyle;
};

// The face of an element container that the event processor uses: its id (an element id, or a window
// handle value for an element hosted by its own window), focus and configured properties.
class FRAME_EXPORT IElementEventTarget : public CUnknown {
 public:
  virtual DWORD GetID() = 0;
  virtual int SetFocus() = 0;
  virtual int SetValue(const wchar_t* key, const wchar_t* value) = 0;
};

// The custom-layout service the host keeps in m_pCustomLayoutBed. Each operation answers nonzero for
// success and fills *out with a counted reference.
template <class Element>
class FRAME_EXPORT ICustomLayoutBed : public CUnknown {
 public:
  virtual int GetCurrentStyle(CWorkspaceStyleNode** out, int reserved) = 0;
  virtual int GetStyleByName(const wchar_t* name, CWorkspaceStyleNode** out) = 0;
  virtual int GetElementByName(const wchar_t* name, Element** out) = 0;
  // Shows the page style `style`; *changed says whether the shown page changed.
  virtual int ChangeStyle(const wchar_t* style, const wchar_t* window, int* changed, int kind) = 0;
};
