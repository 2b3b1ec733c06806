// The common dialog ids, the window class behind each, and the seam through which the DuiLib window
// classes join: a maker per class and the two window operations the factory needs. UI thread only.
#pragma once

#include "DuidlgFactory.h"
#include "ModuleProtocol.h"

struct DuiWindowRow {
  UINT id;
  const wchar_t* className;
};

const DuiWindowRow* FindDuiWindowRow(UINT id);

// Constructs one window class; with create (modal use) also creates its pop-up window on parent (which may
// be null) and centres it there.
using DuiWindowMaker = DuiLib::CWindowWnd* (*)(bool create, HWND parent);
FRAME_EXPORT bool RegisterDuiWindowClass(const wchar_t* className, DuiWindowMaker maker);
FRAME_EXPORT void UnregisterDuiWindowClass(const wchar_t* className);

// What the factory asks of any window object, given by the DuiLib layer.
struct DuiWindowOps {
  HWND (*handle)(DuiLib::CWindowWnd* window) = nullptr;
  void (*destroy)(DuiLib::CWindowWnd* window) = nullptr;
};
FRAME_EXPORT void SetDuiWindowOps(const DuiWindowOps& ops);
// The native window of an object, null when there is none or the DuiLib layer is missing.
HWND DuiWindowHandle(DuiLib::CWindowWnd* window);
void DestroyDuiWindowObject(DuiLib::CWindowWnd* window);

// Null for an id outside the table, without environment, or whose class is not built.
DuiLib::CWindowWnd* CreateDuiWindowById(UINT id, bool noCreate, HWND parent);
