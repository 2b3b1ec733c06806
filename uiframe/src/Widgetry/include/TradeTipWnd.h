// The one tip window of the whole terminal: a top-most pop-up that shows a short text beside the mouse after
// it rested 300 ms over something with a tip. Every control of every library shares the instance from
// GetInstance(), so the last caller's text, index and colour keys are in force. The object lives until
// CleanUp at exit: callers keep the pointer, so a destroyed window is only made again on the next
// GetInstance. UI thread only.
#pragma once

#include "gfx/afxgdi.h"
#include "mfc/cstring.h"
#include "mfc/wnd.h"

class CTradeTipWnd : public CWnd {
 public:
  static constexpr UINT_PTR kTipTimer = 1;
  static constexpr UINT kDelayMs = 300;

  // The process-wide instance, its window made (hidden) when it has none; null when it cannot be made.
  static CTradeTipWnd* GetInstance();
  // Deletes the instance (at exit).
  static void CleanUp();

  virtual int Create(CWnd* parent, bool flag);

  void SetTipText(const CString& text);
  void SetBKColor(const CString& key) { m_strBkKey = key; }
  void SetBorderColor(const CString& key) { m_strBorderKey = key; }
  void SetToolTipColor(const CString& key) { m_strTextKey = key; }
  void SetCurrentIndex(int index) { m_nCurrentIndex = index; }
  void SetDotEvent(const CString& text);
  void RelayEvent(UINT message, POINT point, bool relay, bool atCursor);
  void Hide();
  bool IsVisible() const { return m_bShown; }

  const CString& GetTipText() const { return m_strText; }
  RECT GetTipRect() const { return m_rcTip; }
  const CString& GetBkKey() const { return m_strBkKey; }
  const CString& GetBorderKey() const { return m_strBorderKey; }
  const CString& GetTextKey() const { return m_strTextKey; }

 protected:
  CTradeTipWnd();
  ~CTradeTipWnd() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void CreateGDIObject();
  int CreateSelf();

 private:
  void StartTip();
  void StopAndHide();
  void Display();
  void Paint();
  COLORREF KeyColor(const CString& key) const;

  static CTradeTipWnd* m_pNewTipWnd;

  POINT m_ptLast{-1, -1};
  RECT m_rcTip{0, 0, 0, 0};
  bool m_bShown = false;
  bool m_bAtCursor = true;
  CString m_strText;
  CFont* m_pFont = nullptr;  // the palette's
  int m_nCurrentIndex = -1;
  int m_nShownIndex = -1;
  CString m_strDotEvent;
  CString m_strBorderKey = L"Frame.Tip.Border";
  CString m_strBkKey = L"Frame.Tip.Bk";
  CString m_strTextKey = L"Frame.Tip.Text";
  CBrush m_brBackground;
};
