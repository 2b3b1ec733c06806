// The render windows of a chart window: rectangles of its client area that
// draw themselves into off-screen layers (a main layer and, for the K-line
// area, a float layer over it), and the manager that orders them, routes the
// mouse to them and composes their layers on every paint.
// Thread: the chart window's UI thread only; no locks.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Marketcore/QuoteKLine.h"
#include "gfx/d2d.h"

class D2DResources;
class CD2DWnd;

// What every render window of one chart window shares.
struct RenderContext {
  D2DResources* resources = nullptr;
  int dpiPercent = 100;
  int chartKind = 0;
  int decimals = 2;
  int chartIndex = 0;
  int tradeDrawType = -1;
  bool indicatorArrow = true;
  // axis and mark preferences of the chart window
  int klineAxisType = 0;   // 0 linear, 1 logarithmic, 2 percentage
  int minuteAxisType = 0;  // 0 default, 1 full range, 2 limit range
  int axisReverse = 0;
  bool highLowMarks = true;
  int highLowParam = 50;
  bool newPriceLine = false;
  bool blink = false;
  bool blinkPhase = false;
  bool topAndBottomPriceLine = false;
  std::vector<RECT> gridRects;
  // the grids' height percentages for K-line periods, the minute line and the tick chart
  std::vector<float> splitPercents[3];
  int ScaleByDpi(int value) const;
};

class RenderWindowManager;

class RenderWindow {
 public:
  RenderWindow(RenderContext* context, const char* name, float x, float y, int width, int height, int zOrder,
               int dpiPercent);
  virtual ~RenderWindow();
  RenderWindow(const RenderWindow&) = delete;
  RenderWindow& operator=(const RenderWindow&) = delete;

  // Slots, in order. Mouse coordinates are local; set *handled to stop routing.
  virtual void OnMouseMove(UINT flags, int x, int y, int* handled);
  virtual int OnMouseWheel(UINT flags, short delta, int x, int y, int* handled);
  virtual void OnMouseLeave(int* handled);
  virtual void OnLButtonDown(UINT flags, int x, int y, int* handled);
  virtual void OnLButtonUp(UINT flags, int x, int y, int* handled);
  virtual void OnLButtonDblClk(UINT flags, int x, int y, int* handled);
  virtual void OnRButtonDown(UINT flags, int x, int y, int* handled);
  virtual void OnRButtonUp(UINT flags, int x, int y, int* handled);
  virtual void OnSetCursor(int* handled, int* cursorKind);
  virtual void OnCreated();
  // Brings the main layer up to date (the K-line area only while dirty).
  virtual void Draw();
  virtual void DrawFloat();
  virtual void SetRect(int x, int y, int width, int height);
  virtual void SetResetState(bool reset);
  virtual bool IsResetState() const;
  virtual void SetCode(const CodePeriod& code);
  virtual CD2DRectF GetRect() const;
  virtual void SetHistoryDay(int day, int flag);
  virtual void OnPercentageChangeModeChanged();

  void Invalidate();
  int ScaleByDpi(int value) const;
  unsigned char GetChartKind() const { return m_chartKind; }
  bool Contains(float x, float y) const;

  std::string m_name;
  float m_left, m_top, m_width, m_height;
  bool m_visible = true;
  bool m_dirty = false;
  bool m_hasFloatLayer = false;
  std::unique_ptr<CBitmapRenderTarget> m_mainLayer;
  std::unique_ptr<CBitmapRenderTarget> m_floatLayer;
  D2DResources* m_resources;
  RenderContext* m_context;
  int m_zOrder;
  int m_dpiPercent;
  long m_hostTarget = 0;
  int m_chartIndex = 0;
  int m_chartSerial = 0;
  HWND m_hChartWnd = nullptr;
  RenderWindowManager* m_manager = nullptr;
  unsigned char m_chartKind = 0;
  bool m_resetState = false;
  CodePeriod m_codePeriod;

 protected:
  // (Re)makes the layers at the size; marks the window dirty.
  void CreateOffscreenTargets(int width, int height);
};

class RenderWindowManager {
 public:
  explicit RenderWindowManager(D2DResources* resources);
  bool AddRenderWindow(std::shared_ptr<RenderWindow> window);
  void SetHostTarget(long id);
  void SetChartKind(unsigned char kind);
  void SetChartWindow(CD2DWnd* wnd, HWND hwnd);
  void NotifyCreated();
  CD2DWnd* GetChartWindow() const { return m_chartWnd; }
  void SetResetState(bool reset);
  void InvalidateAll();
  void OnDraw2D();
  void OnLButtonDown(UINT flags, int x, int y);
  void OnLButtonUp(UINT flags, int x, int y);
  void OnLButtonDblClk(UINT flags, int x, int y, int* handled);
  void OnRButtonDown(UINT flags, int x, int y);
  void OnRButtonUp(UINT flags, int x, int y);
  int OnMouseWheel(UINT flags, short delta, int x, int y);
  void OnMouseMove(UINT flags, int x, int y);
  void OnMouseLeave();
  void OnSetCursor(int* handled, int* cursorKind);
  void SetChartIndex(int index);
  void SetCode(const CodePeriod& code);
  void SetHistoryDay(int day, int flag);
  void SetPercentageChangeMode();
  // Ascending z-order; equal z-orders keep the byte order of their names.
  std::vector<std::shared_ptr<RenderWindow>> GetSortedWindows() const;
  std::shared_ptr<RenderWindow> Find(const std::string& name) const;

 private:
  template <typename Call>
  void Route(int x, int y, Call call);

  std::map<std::string, std::shared_ptr<RenderWindow>> m_windows;
  std::weak_ptr<RenderWindow> m_hovered;
  D2DResources* m_resources;
  unsigned char m_chartKind = 0;
  HWND m_hChartWnd = nullptr;
  CD2DWnd* m_chartWnd = nullptr;
};
