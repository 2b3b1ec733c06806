// The chart window: one window drawn with Direct2D, split into render
// windows (the K-line area always), composing their layers on every paint
// and routing mouse and keys to them.
// Thread: its UI thread.
#pragma once

#include <memory>

#include "D2DResources.h"
#include "RenderKLineWindow.h"
#include "RenderWindow.h"
#include "mfc/wnd.h"

class CD2DWnd : public CWnd {
 public:
  explicit CD2DWnd(int dpiPercent = 100);
  ~CD2DWnd() override;

  // kind: the chart-window kind (5 multi-instrument, 6 stock information, ...).
  BOOL Create(CWnd* parent, long hostTarget, const RECT& rect, unsigned char kind);
  void SetCode(const CodePeriod& code);
  // Re-sends the requests of the shown contract (bars and snapshot).
  void RefreshQuoteRequest();
  void ResizePosition();
  RenderKLineWindow* KLineWindow() const { return m_kline.get(); }
  RenderWindowManager& Manager() { return *m_manager; }
  RenderContext& Context() { return m_context; }
  D2DResources& Resources() { return *m_resources; }
  void ZoomIn() { if (m_kline) m_kline->Pane()->ZoomIn(); }
  void ZoomOut() { if (m_kline) m_kline->Pane()->ZoomOut(); }
  bool IsCrossShow() const { return m_kline && m_kline->Pane()->CrossHair().IsVisible(); }

 protected:
  LRESULT OnDraw2D(WPARAM, LPARAM lParam);
  void OnSize(UINT type, int cx, int cy);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnMouseLeave();
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnTimer(UINT_PTR id);
  // The quote center's data-ready message: packet id in wParam.
  LRESULT OnQuoteData(WPARAM packet, LPARAM value);
  DECLARE_MESSAGE_MAP()

 private:
  void OnTimerMouseMove();
  bool Reset() const { return m_kline && m_kline->IsResetState(); }

  int m_dpiPercent;
  long m_hostTarget = 0;
  unsigned char m_kind = 0;
  RenderContext m_context;
  std::unique_ptr<D2DResources> m_resources;
  std::unique_ptr<RenderWindowManager> m_manager;
  std::shared_ptr<RenderKLineWindow> m_kline;
  CPoint m_mousePoint{-1, -1}, m_lastSeen{-10000, -10000};
  UINT m_mouseFlags = 0;
  bool m_firstDraw = true;
  CodePeriod m_code;
  bool m_quoteArrived = false, m_kLineArrived = false;
  bool m_dataDirty = false;  // consumed by the 60-ms timer: one reload per tick
  bool m_tracking = false;
};
