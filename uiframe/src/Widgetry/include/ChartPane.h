// The chart area of one K-line or minute-line render window: the bars of one
// instrument and period, the shared time axis (visible range, bar width) and
// the grids stacked top to bottom (grid 0 the main price area).
// Thread: the chart window's UI thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChartCrossHair.h"
#include "ChartGrid.h"
#include "RenderAxisTitle.h"

class RenderWindow;
class D2DResources;

class ChartPane {
 public:
  ChartPane(RenderWindow* owner, const RECT& rect, RenderContext* context);
  ~ChartPane();
  ChartPane(const ChartPane&) = delete;
  ChartPane& operator=(const ChartPane&) = delete;

  ChartGrid* AddGrid();
  ChartGrid* GetGrid(int index) const;
  int GetGridCount() const { return static_cast<int>(m_grids.size()); }
  ChartGrid* GetMainGrid() const;
  bool HitGrid(int x, int y) const;

  // Replaces the bars and code; a new instrument or period shows the newest bars.
  void SetBars(const CodePeriod& cp, std::vector<tagQuoteKLine> bars);
  // A tick: the last bar is replaced, or a new one appended.
  void UpdateLastBar(const tagQuoteKLine& bar);

  void SetPaneRect(const RECT* rect);
  void LayoutGrids();
  void RecalcVisibleRange();
  void RecalcMinuteRange();
  void ShowNewest();
  void ShowRange(int first, int last);
  // One zoom step, about the cross-hair bar when it is placed; false when
  // the main grid is too narrow to anchor.
  bool ZoomStep(bool out, int anchor);
  void ZoomIn();
  void ZoomOut();
  // Moves the visible range by `bars` (positive: to later bars).
  void Scroll(int bars);
  bool IsAtMaxZoom() const { return m_view.barWidth >= m_maxBarWidth; }

  void Paint(CRenderTarget* target);
  // The second pass: cross-hair and its labels, aliased.
  void PaintOverlays(CRenderTarget* target);

  // Input, in coordinates local to the owning render window.
  void OnMouseMove(int x, int y);
  void OnLButtonDown(int x, int y);
  void OnLButtonUp(int x, int y);
  int OnMouseWheel(int x, int y, short delta);
  void OnMouseLeave();
  // Keys with the modifier mask Ctrl 2, Shift 4, Alt 1.
  void OnKeyDown(UINT key, unsigned modifiers);
  ChartCrossHair& CrossHair() { return *m_crossHair; }
  // Cross-hair data in the title row above the main grid (display mode 2).
  void SetTipInAxisTitle(bool on) { m_tipInAxisTitle = on; }
  RenderAxisTitle& AxisTitle() { return *m_axisTitle; }
  // Fills the title row from the bar under the cross-hair.
  void SyncCrossHairBar();
  bool CrossHairOn() const { return m_crossHairOn; }
  // A message to the hosting element (through the owner's host target).
  void PostToHost(UINT message, WPARAM wParam, LPARAM lParam);

  int IndexToX(int index) const;
  int XToIndexInGrid(int x, int gridIndex) const;

  double GetMinuteRefPrice() const { return m_refPrice; }
  void SetRefPrice(double price) { m_refPrice = price; }
  const std::vector<tagQuoteKLine>& Bars() const { return m_bars; }
  const CodePeriod& GetCodePeriod() const { return m_codePeriod; }
  const ChartViewState& View() const { return m_view; }
  ChartViewState& View() { return m_view; }
  const RECT& Rect() const { return m_rect; }
  int GetDecimals() const { return m_decimals; }
  void SetDecimals(int d) { m_decimals = d; }
  RenderContext* Context() const { return m_context; }
  RenderWindow* Owner() const { return m_owner; }
  int PlotLeft() const { return m_plotLeft; }
  int PlotRight() const { return m_plotRight; }
  double DefaultBarWidth() const { return m_defaultBarWidth; }
  const std::vector<int>& DayBarCounts() const { return m_dayBarCounts; }
  int MinuteDays() const { return m_minuteDays; }
  void SetPriceOffset(double o) { m_view.priceOffset = o; }
  void SetLowestHighest(int lowest, int highest);
  void SetCollapsed(int gridIndex, bool collapsed);
  int RightBlank() const { return m_rightBlank; }

 private:
  int Scale(int v) const;

  RenderWindow* m_owner;
  RenderContext* m_context;
  D2DResources* m_resources;
  std::vector<std::unique_ptr<ChartGrid>> m_grids;
  std::vector<tagQuoteKLine> m_bars;
  CodePeriod m_codePeriod{0, -2, ""};
  RECT m_rect{};
  ChartViewState m_view;
  double m_maxBarWidth, m_defaultBarWidth, m_savedBarWidth, m_plotWidth = 0;
  int m_plotTop = 0, m_plotLeft = 0, m_plotRight = 0, m_plotBottom = 0;
  int m_rightBlank, m_leftAxisWidth, m_rightAxisWidth, m_timeAxisHeight;
  int m_decimals = 2;
  int m_minuteDays = 1;
  std::vector<int> m_dayBarCounts;
  double m_refPrice = 0;
  // minutes of the trading day (the minute line's slot count)
  int m_dayMinutes = 240;
  std::unique_ptr<ChartCrossHair> m_crossHair;
  std::unique_ptr<RenderAxisTitle> m_axisTitle;
  bool m_tipInAxisTitle = false;
  bool m_crossHairOn = false;
  POINT m_mouse{-1, -1};
  POINT m_dragAnchor{0, 0};
  bool m_dragMoved = false;
};
