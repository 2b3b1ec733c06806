// The render window that holds the chart: one pane with its grids, the bars
// of the shown contract and period, drawn into a main layer (re-rendered
// while dirty) and a float layer (the cross-hair, every paint).
// Thread: the chart window's UI thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChartPane.h"
#include "RenderWindow.h"

class RenderKLineWindow : public RenderWindow {
 public:
  RenderKLineWindow(RenderContext* context, const char* name, float left, float top, int width, int height,
                    int zOrder, int dpiPercent);
  ~RenderKLineWindow() override;

  void OnMouseMove(UINT flags, int x, int y, int* handled) override;
  int OnMouseWheel(UINT flags, short delta, int x, int y, int* handled) override;
  void OnMouseLeave(int* handled) override;
  void OnLButtonDown(UINT flags, int x, int y, int* handled) override;
  void OnLButtonUp(UINT flags, int x, int y, int* handled) override;
  void Draw() override;
  void DrawFloat() override;
  void SetRect(int x, int y, int width, int height) override;
  void SetCode(const CodePeriod& code) override;

  // Reads the bars of `cp` from the quote center and hands them to the pane.
  void LoadData(const CodePeriod& cp);
  // The hand-over to the pane: bars (newest last) of `cp`.
  void SetData(const CodePeriod& cp, std::vector<tagQuoteKLine> bars);
  // A tick of the shown contract: the last bar replaced or a new one added.
  void UpdateLastBar(const tagQuoteKLine& bar);
  void OnKeyDown(UINT key, unsigned modifiers);
  void ShowErrorMessage(const std::wstring& text) { m_errorText = text; }
  ChartPane* Pane() const { return m_pane.get(); }
  const std::vector<tagQuoteKLine>& GetBars() const { return m_pane->Bars(); }

 private:
  void FillVolumeGrids(const std::vector<tagQuoteKLine>& bars);

  std::wstring m_errorText;
  std::unique_ptr<ChartPane> m_pane;
  bool m_leftButtonDown = false;
  int m_downX = 0, m_downY = 0;
};
