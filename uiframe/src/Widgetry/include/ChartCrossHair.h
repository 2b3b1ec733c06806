// The cross-hair of a chart pane: the bar and point the user points at, moved
// by the pointer, the Left/Right keys and new bars; draws its two dotted
// lines and the value, change and time labels on the axes.
// Thread: the chart window's UI thread.
#pragma once

#include <string>

#include "gfx/d2d.h"

struct RenderContext;
class ChartPane;
class ChartGrid;

class ChartCrossHair {
 public:
  ChartCrossHair(RenderContext* context, ChartPane* pane);

  bool IsVisible() const { return m_visible; }
  void SetVisible(bool visible);
  int GetSelectedIndex() const { return m_visible && m_inGrid ? m_index : -1; }
  bool IsIndexMode() const { return m_followPointer == 0; }
  void FollowPointer() { m_followPointer = 1; }
  void GetPosition(double& x, double& y) const {
    x = m_x;
    y = m_y;
  }
  bool InGrid() const { return m_inGrid; }
  int Index() const { return m_index; }
  void GetBarPrices(double& close, double& second) const;
  void MoveTo(int x, int y);
  void MoveToPoint(POINT p, int index);
  void Reapply() { MoveTo(m_pointerX, m_pointerY); }
  void Sync();
  void SetIndex(int i);
  void Reselect();
  void StepLeft();
  void StepRight();
  int MoveToLast();
  void Reset();
  void OnDataChanged();
  void OnLayoutChanged();
  void Draw(CRenderTarget* target);
  void UpdateContractLabel(int index);
  const std::wstring& ContractLabel() const { return m_contractLabel; }

  // The text of a bar time for the period, as the time-axis label shows it.
  static std::wstring BarTimeText(uint64_t time, int period);

 private:
  int Count() const;
  int XToIndex(int x) const;
  double IndexToX(int i) const;

  bool m_visible = false;
  bool m_inGrid = false;
  std::wstring m_contractLabel;
  int m_pointerX = 0, m_pointerY = 0;
  double m_x = 0, m_y = 0;
  RenderContext* m_context;
  ChartGrid* m_grid = nullptr;
  ChartPane* m_pane;
  int m_followPointer = 1;
  int m_index = 0;
};
