// The axis layers a chart grid owns: the value axis on either side (numbers,
// grid lines, the latest-price tag) and the time-axis label layout (texts
// under the chart and vertical guide lines).
// Thread: the chart window's UI thread.
#pragma once

#include <string>
#include <vector>

#include "gfx/d2d.h"

struct RenderContext;
class ChartGrid;

class ValueAxis {
 public:
  ValueAxis(RenderContext* context, ChartGrid* grid, int side);
  // K-line panes and indicator grids.
  void DrawScale(CRenderTarget* target);
  // The first grid of a minute-line pane.
  void DrawMinuteScale(CRenderTarget* target);
  void SetShowLatestPrice(bool show) { m_showLatestPrice = show; }
  int TickCount() const { return m_tickCount; }

  // The step between K-line axis numbers for a value span and interval count.
  static double ScaleStep(double span, int tickCount);

 private:
  void DrawNumber(CRenderTarget* target, const std::wstring& text, double y, D2D1_COLOR_F colour);
  void DrawLatestPriceTag(CRenderTarget* target, bool minute);
  int S(int v) const;

  int m_side;
  int m_tickCount = 4;
  ChartGrid* m_grid;
  RenderContext* m_context;
  int m_fontSize;
  bool m_showLatestPrice = false;
};

class TimeAxisLayout {
 public:
  struct Label {
    int x;
    std::wstring text;
  };
  TimeAxisLayout(RenderContext* context, ChartGrid* grid);
  // Rebuilds the K-line labels, then draws guide lines and (on the axis
  // carrier) the texts.
  void Draw(CRenderTarget* target, bool axisCarrier);
  void BuildPeriodLabels();
  int SnapToLabel(int x) const;
  const std::vector<Label>& MainLabels() const { return m_main; }
  const std::vector<Label>& PeriodLabels() const { return m_period; }
  const std::vector<int>& DrawnPositions() const { return m_drawn; }

 private:
  int S(int v) const;

  std::vector<Label> m_main, m_hour, m_period;
  std::vector<int> m_dateMarks;
  std::vector<int> m_drawn;
  ChartGrid* m_grid;
  RenderContext* m_context;
  int m_fontSize;
};
