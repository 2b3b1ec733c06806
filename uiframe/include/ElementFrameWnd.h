// Windows that put a page of elements into any window: CElementFrameWnd (the outer window, with a strip
// for a vertical scroll bar and a scroll position that shifts its content) holds a
// CElementContainerWndFrame, which holds the element container window at its client rectangle moved up
// by an offset. CElementFrameWnd::Create builds the chain; the container window opens its workspace on
// creation. UI thread only.
#pragma once

#include "ElementContainerWnd.h"
#include "ScrollbarWnd.h"
#include "mfc/wnd.h"

class FRAME_EXPORT CElementContainerWndFrame : public CWnd {
 public:
  CElementContainerWndFrame();
  ~CElementContainerWndFrame() override;

  int Create(const RECT& rect, CWnd* parent, UINT id, DWORD style, const wchar_t* name, const wchar_t* text2,
             const wchar_t* text3, qvWorkspaceDefine kind);
  int InitPosition();
  int MoveWindowOffset(int offset);
  CElementContainerWnd* GetContainerWnd() const { return m_pContainerWnd; }

 protected:
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnDestroy();
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

 private:
  CElementContainerWnd* m_pContainerWnd = nullptr;
  RECT m_rcContent{};
};

class FRAME_EXPORT CElementFrameWnd : public CWnd {
 public:
  static constexpr int kMaxScroll = 200;

  CElementFrameWnd();
  ~CElementFrameWnd() override;

  int Create(const RECT& rect, CWnd* parent, UINT id, DWORD style, const wchar_t* name, const wchar_t* text2,
             const wchar_t* text3, qvWorkspaceDefine kind);
  int InitScrollBarPosition();
  int InitPosition() { return 1; }
  LRESULT OnVScrollBarChange(WPARAM action, LPARAM amount);
  int GetScrollPosition() const { return m_nScrollPos; }
  CElementContainerWndFrame* GetContentFrame() const { return m_pFrame; }
  // The bar is made by the window's user; the window owns it from then on.
  void SetScrollBar(CScrollbarWnd* bar) { m_pScrollBar = bar; }

  // Nothing in the system changes it: the content takes the whole width.
  static int s_nScrollBarWidth;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CScrollbarWnd* m_pScrollBar = nullptr;
  CElementContainerWndFrame* m_pFrame = nullptr;
  int m_nScrollPos = 0;
  RECT m_rcContent{};
};
