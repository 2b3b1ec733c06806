// The dialog ids every trading library hard-codes, the class behind each and how its window is parented,
// and the creation switch that follows the table. UI thread only.
#pragma once

#include "DialogFactory.h"
#include "ModuleProtocol.h"

class CDialog;
class CWnd;

enum class ParentRule { kCaller, kFrame, kDesktop };

struct DialogRow {
  UINT id;
  const wchar_t* className;
  ParentRule parent;
  UINT templateId;
};

// The row of a dialog id, or null.
const DialogRow* FindDialogRow(UINT id);

// Constructs one dialog class on its parent window (no window yet).
using DialogMaker = CDialog* (*)(CWnd* parent);
// A dialog class joins the switch by name when its library part is built; a name registered twice keeps the
// first maker.
FRAME_EXPORT bool RegisterDialogClass(const wchar_t* className, DialogMaker maker);
FRAME_EXPORT void UnregisterDialogClass(const wchar_t* className);

// The creation switch: null for an id without a row, without environment, or whose class is not built.
// In created mode the window is made on the row's template, hidden.
CDialog* CreateDialogById(UINT id, bool created, HWND caller);
