// The DCs a window hands out, as objects that give them back when they go:
// CPaintDC (BeginPaint/EndPaint, inside WM_PAINT), CClientDC (GetDC) and
// CWindowDC (GetWindowDC). m_hDC is NULL for a window without a surface.
// On the window's thread.
#pragma once

#include "mfc/wnd.h"

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  HWND m_hWnd;
  PAINTSTRUCT m_ps{};
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;
  CClientDC(const CClientDC&) = delete;
  CClientDC& operator=(const CClientDC&) = delete;

  HWND m_hWnd;
};

class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;
  CWindowDC(const CWindowDC&) = delete;
  CWindowDC& operator=(const CWindowDC&) = delete;

  HWND m_hWnd;
};
