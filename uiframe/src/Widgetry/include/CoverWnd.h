// Two small windows: a blank child dialog that parents real edit controls of windowless elements, and the dark
// translucent cover laid over a window while a blocking step runs. UI thread only.
#pragma once

#include <memory>

#include "mfc/dialog.h"
#include "mfc/wnd.h"

// Paints nothing and never closes on Enter or Escape.
class CBkDlg : public CDialog {
 public:
  BOOL Create(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CCoverWnd : public CWnd {
 public:
  static const wchar_t* const m_szCoverWndClassName;
  static constexpr COLORREF kCoverColor = 0x261F1D;
  static constexpr BYTE kCoverAlpha = 179;

  CCoverWnd();
  explicit CCoverWnd(HWND covered);
  ~CCoverWnd() override;

  virtual BOOL Create();
  // Counts every call; only the first shows the window (its handle), later ones answer null.
  HWND ShowWnd();
  // Hides the window once as many hides as shows were made.
  void HideWnd();
  void ResetWndPosition();

  int GetShowCount() const { return m_nShowCount; }
  static CCoverWnd* GetInstance();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND CoveredWindow() const;
  bool PlaceOverCovered(UINT flags);

  int m_nShowCount = 0;
  HWND m_hCovered = nullptr;
};

class CoverManager {
 public:
  static CoverManager* GetInstance();
  // A new cover over `covered` (null: the main frame), held in place of any earlier one.
  HWND ShowWnd(HWND covered);
  void HideWnd();
  void ResetWndPosition();
  CCoverWnd* GetCover() const { return m_pCover.get(); }

  ~CoverManager();

 private:
  CoverManager() = default;
  std::unique_ptr<CCoverWnd> m_pCover;
};
