// The window tool factory: the host frame's tool windows (caption bars, bottom bar, navigation and tool
// bars) by window type, each made once. Kept in the environment's member m_pWindowToolFactory.
#pragma once

#include "Unknown.h"

class CWnd;

// UI thread only.
class IWindowToolFactory : public CUnknown {
 public:
  // The kept window of the type, made on first use; null for a type that makes nothing.
  virtual CWnd* GetToolWindow(UINT type) = 0;
  // Destroys and deletes every kept window; 1.
  virtual int DestroyAllToolWindows() = 0;
};
