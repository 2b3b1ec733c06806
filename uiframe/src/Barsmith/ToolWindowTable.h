// The tool window types the host frame asks for, and the seam through which the tool bar classes join
// (a maker per class). UI thread only.
#pragma once

#include "ModuleProtocol.h"
#include "win/types.h"

class CWnd;

struct ToolWindowRow {
  UINT type;
  const wchar_t* className;
  bool flag;  // the CTP caption bar's constructor argument
  const wchar_t* windowName;
  UINT controlId;
};

const ToolWindowRow* FindToolWindowRow(UINT type);

using ToolWindowMaker = CWnd* (*)(bool flag);
FRAME_EXPORT bool RegisterToolWindowClass(const wchar_t* className, ToolWindowMaker maker);
FRAME_EXPORT void UnregisterToolWindowClass(const wchar_t* className);

// Constructs the type's class and creates its window as a visible child of the calling thread's main
// window; null for a type outside the table or a class not built yet.
CWnd* CreateToolWindow(UINT type);
