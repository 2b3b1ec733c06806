// One band of a chart pane: the main price area or an indicator sub-pane.
// Its geometry, the bar/time/value transforms, the value range of every
// axis kind, and its painting (frame, candles or lines, marks, series).
// Thread: the chart window's UI thread.
#pragma once

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "Marketcore/QuoteKLine.h"
#include "gfx/d2d.h"

struct RenderContext;
class ChartPane;
class D2DResources;
class ValueAxis;
class TimeAxisLayout;

// The pane's view of the time axis plus a grid's value axis.
struct ChartViewState {
  int count = 0;
  double barWidth = 4.0;
  double minBarWidth = 1.0;
  int lastVisible = 0;
  int firstVisible = 0;
  int capacity = 0;
  int barsPerStep = 1;
  int rightSlots = 0;
  double upperBound = 100.0;
  double lowerBound = 0;
  double topValue = 0;
  double bottomValue = 0;
  double priceOffset = 0;
  int pixelOffset = 0;
  int lowestBar = 0;
  int highestBar = 0;
};

// One output line of the grid's indicator: values per bar (DBL_MAX = none).
// Line types: 0 polyline, 1 volume sticks by close, 2 sticks about zero,
// 100 hidden helper.
struct ChartOutputLine {
  std::string name;
  int type = 0;
  DWORD color = 0xFFFFFF;  // 0x00RRGGBB
  float width = 1.f;
  bool plain = true;
  std::vector<double> values;
};

// One figure of an overlay or drawing tool, in pixels (see DrawMarker).
struct ChartShape {
  int kind = 0;  // 0/1 line, 100 arc, 200/201 circle, 300 rect, 301 framed rect, 400 text, 500 polygon, 600 ellipse
  std::vector<double> points;  // x, y pairs
  DWORD color = 0;             // 0x00RRGGBB
  DWORD color2 = 0;            // frame of kind 301
  int width = 1;               // font size for kind 400
  int lineType = 0;            // alignment for kind 400
  float radiusX = 0, radiusY = 0;
  unsigned char sweep = 0;
  unsigned char fill = 0;
  float opacity = 1.f;
  std::wstring text;
};

// Remembers the target's antialias mode, sets `mode`, restores on exit.
class AntialiasModeGuard {
 public:
  AntialiasModeGuard(CRenderTarget* target, D2D1_ANTIALIAS_MODE mode);
  ~AntialiasModeGuard();
  AntialiasModeGuard(const AntialiasModeGuard&) = delete;
  AntialiasModeGuard& operator=(const AntialiasModeGuard&) = delete;

 private:
  CRenderTarget* m_target;
  D2D1_ANTIALIAS_MODE m_saved = D2D1_ANTIALIAS_MODE_PER_PRIMITIVE;
};

bool IsNearZero(double x);

class ChartGrid {
 public:
  ChartGrid(RenderContext* context, ChartPane* pane, bool main);
  ~ChartGrid();
  ChartGrid(const ChartGrid&) = delete;
  ChartGrid& operator=(const ChartGrid&) = delete;

  void SetCodePeriod(const CodePeriod& cp) { m_codePeriod = cp; }
  void SetIndex(int index);
  void SetMain(bool main) { m_main = main; }
  void SetChartStyle(int style) { m_chartStyle = style; }
  void SetLastPriceMarkShown(bool shown) { m_lastPriceMarkShown = shown; }
  void SetLastPriceMarkMode(int mode) { m_lastPriceMarkMode = mode; }
  void SetRect(const RECT& r);
  void SetRectCompact(const RECT& r);
  void UpdateScale(const ChartViewState& view);

  bool IsMainGrid() const { return m_main; }
  int GetIndex() const { return m_index; }
  RenderContext* GetRenderContext() const { return m_context; }
  ChartPane* Pane() const { return m_pane; }
  TimeAxisLayout& TimeAxis() const { return *m_timeAxis; }
  ValueAxis& LeftAxis() const { return *m_leftAxis; }
  ValueAxis& RightAxis() const { return *m_rightAxis; }
  RECT GetDrawRect() const;
  RECT GetFullRect() const { return m_fullRect; }
  RECT GetChartRect() const { return m_chartRect; }
  RECT GetTitleRect() const { return m_titleRect; }
  bool ContainsPoint(int x, int y) const;
  int GetVisibleCount() const;
  const std::vector<tagQuoteKLine>& GetPaneBars() const;
  int ScaleByDpi(int v) const;
  bool IsLogAxis() const;
  bool IsDualAxisIndicator() const;
  const ChartViewState& MainView() const { return *m_view; }
  const ChartViewState& SecondView() const { return *m_secondView; }
  int GetLeadingOffset() const { return m_leadingOffset; }
  const std::vector<int>& LocalHighs() const { return m_localHighs; }
  const std::vector<int>& LocalLows() const { return m_localLows; }
  RECT GetReturnButtonRect() const { return m_returnRect; }

  // Transforms.
  double IndexToX(int i) const;
  double IndexToSlotRight(int i) const;
  int XToIndex(int x) const;
  int PixelsToBars(int p) const;
  int GetRightEdgeIndex() const;
  int GetLastBarX() const;
  int GetFirstBarX() const;
  double ValueToY(double v) const;
  double ValueToY(double v, const ChartViewState& view) const;
  double ValueToY(double v, const RECT& rect) const;
  double ValueToY(double v, const RECT& rect, const ChartViewState& view) const;
  double YToValue(double y) const;
  double YToValue(double y, const ChartViewState& view) const;

  void GetValueRange(double& min, double& max);
  void GetLineValueRange(double& min, double& max, int line) const;

  // The indicator shown (its outputs filled by the indicator computation).
  void SetIndicator(const std::string& name, std::vector<ChartOutputLine> lines, int leadingOffset = 0,
                    std::vector<double> referenceValues = {});
  const std::string& GetIndicatorName() const { return m_indicatorName; }
  std::vector<ChartOutputLine>& OutputLines() { return *m_lines; }

  // Painting.
  void Paint(CRenderTarget* target);
  void DrawCandles(CRenderTarget* target);
  void DrawCloseLine(CRenderTarget* target);
  void DrawMinuteLine(CRenderTarget* target);
  void DrawLocalHighMark(CRenderTarget* target, int i);
  void DrawLocalLowMark(CRenderTarget* target, int i);
  void DrawLastPriceMark(CRenderTarget* target);
  void DrawReturnButton(CRenderTarget* target);
  void DrawSeries(CRenderTarget* target);
  // One shape; a shape with fewer point pairs than its kind reads draws nothing.
  void DrawMarker(CRenderTarget* target, const ChartShape& shape);

 private:
  void UpdateSingleAxisScale(const ChartViewState& view);
  void UpdateDualAxisScale(const ChartViewState& view);
  void FinishLayout(const RECT& r, int titleStrip, bool keepFull, bool compactTitle);
  D2DResources* Res() const;
  double LatestPrice() const;

  CodePeriod m_codePeriod{0, -2, ""};
  int m_lastPriceMarkMode = 0;
  bool m_lastPriceMarkShown = false;
  int m_chartStyle = 0;
  std::unique_ptr<ChartViewState> m_view, m_secondView, m_workView;
  bool m_main;
  int m_index = 0;
  RECT m_fullRect{}, m_chartRect{}, m_titleRect{};
  int m_topMargin = 15, m_bottomMargin = 15;
  int m_replayStrip = 10;
  RenderContext* m_context;
  ChartPane* m_pane;
  std::shared_ptr<std::vector<ChartOutputLine>> m_lines;
  std::string m_indicatorName;
  std::vector<double> m_referenceValues;
  RECT m_valueArea{};  // top, left, right, bottom in RECT form
  int m_leadingOffset = 0;
  std::vector<int> m_localHighs, m_localLows;
  double m_prevLastPrice = 0;
  RECT m_returnRect{-1, -1, -1, -1};
  std::unique_ptr<ValueAxis> m_leftAxis, m_rightAxis;
  std::unique_ptr<TimeAxisLayout> m_timeAxis;
  std::vector<D2D1_POINT_2F> m_points;  // scratch for polylines, kept to avoid allocating per paint
};
