// The K-line render window.
#include "RenderKLineWindow.h"

#include "ChartStyle.h"
#include "D2DResources.h"
#include "Marketcore/MarketCode.h"
#include "Marketcore/QuoteCenter.h"
#include "MissingPiece.h"

RenderKLineWindow::RenderKLineWindow(RenderContext* context, const char* name, float left, float top, int width,
                                     int height, int zOrder, int dpiPercent)
    : RenderWindow(context, name, left, top, width, height, zOrder, dpiPercent) {
  m_hasFloatLayer = true;
  const int l = static_cast<int>(left), t = static_cast<int>(top);
  m_pane = std::make_unique<ChartPane>(this, RECT{l, t, l + width, t + height}, context);
  ChartGrid* main = m_pane->AddGrid();
  main->SetMain(true);
  main->SetIndicator("MA", {});
  main->SetLastPriceMarkShown(true);
  if (!context || context->chartKind != 12) m_pane->AddGrid()->SetIndicator("VOL", {});
}

RenderKLineWindow::~RenderKLineWindow() = default;

void RenderKLineWindow::OnMouseMove(UINT, int x, int y, int* handled) {
  if (handled) *handled = 1;
  m_pane->OnMouseMove(x, y);
  m_dirty = true;
}

int RenderKLineWindow::OnMouseWheel(UINT, short delta, int x, int y, int* handled) {
  const int h = m_pane->OnMouseWheel(x, y, delta);
  if (handled) *handled = h;
  m_dirty = true;
  return 1;
}

void RenderKLineWindow::OnMouseLeave(int*) {
  m_leftButtonDown = false;
  m_pane->OnMouseLeave();
  m_dirty = true;
}

void RenderKLineWindow::OnLButtonDown(UINT, int x, int y, int*) {
  m_leftButtonDown = true;
  m_downX = x;
  m_downY = y;
  m_pane->OnLButtonDown(x, y);
}

void RenderKLineWindow::OnLButtonUp(UINT, int x, int y, int*) {
  m_leftButtonDown = false;
  m_pane->OnLButtonUp(x, y);
  m_dirty = true;
}

void RenderKLineWindow::OnKeyDown(UINT key, unsigned modifiers) {
  m_pane->OnKeyDown(key, modifiers);
  m_dirty = true;
}

void RenderKLineWindow::Draw() {
  if (!m_dirty || !m_mainLayer || !m_mainLayer->IsValid()) return;
  CBitmapRenderTarget& t = *m_mainLayer;
  t.BeginDraw();
  t.Clear(ChartStyle::GetInstance()->D2DColor(chartstyle::kColorBackground));
  if (!m_errorText.empty() && m_resources) {
    m_resources->DrawTextInRect(&t, ChartStyle::GetInstance()->D2DColor(chartstyle::kColorLabel), m_errorText,
                                D2D1::RectF(0, 0, m_width, m_height), 1);
  } else {
    m_pane->Paint(&t);
  }
  t.EndDraw();
  m_dirty = false;
}

void RenderKLineWindow::DrawFloat() {
  if (!m_floatLayer || !m_floatLayer->IsValid()) return;
  CBitmapRenderTarget& t = *m_floatLayer;
  t.BeginDraw();
  t.Clear(D2D1::ColorF(0, 0, 0, 0));
  if (m_errorText.empty()) m_pane->PaintOverlays(&t);
  t.EndDraw();
}

void RenderKLineWindow::SetRect(int x, int y, int width, int height) {
  RenderWindow::SetRect(x, y, width, height);
  // the pane works in the window's own coordinates
  const RECT r{0, 0, std::max(0, width), std::max(0, height)};
  m_pane->SetPaneRect(&r);
  m_pane->RecalcVisibleRange();
}

void RenderKLineWindow::SetCode(const CodePeriod& code) {
  const bool same = code == m_codePeriod;
  RenderWindow::SetCode(code);
  if (same) {
    m_pane->RecalcVisibleRange();
  } else {
    LoadData(code);
  }
  Invalidate();
}

void RenderKLineWindow::LoadData(const CodePeriod& cp) {
  if (m_context && m_context->chartKind == 14) return;
  std::vector<tagQuoteKLine> bars;
  if (!QuoteCenter::IsInstanced()) {
    NoteMissingPiece(L"Chart", L"the quote center for chart data");
    SetData(cp, std::move(bars));
    return;
  }
  QuoteCenter* qc = QuoteCenter::GetInstance();
  if (cp.period == 600) {
    qc->GetKLineData_Tick(bars, cp);
  } else if (cp.period != 0) {
    qc->GetKLineData(bars, cp);
  } else {
    qc->GetMLineData(bars, MarketCode(cp.market, cp.code));
  }
  const int kind = m_context ? m_context->chartKind : 0;
  const size_t limit = (kind == 5 || kind == 9 || kind == 10 || kind == 11) && cp.period != 0 ? 10000 : 99900;
  if (bars.size() > limit) bars.erase(bars.begin(), bars.end() - static_cast<std::ptrdiff_t>(limit));
  SetData(cp, std::move(bars));
}

void RenderKLineWindow::SetData(const CodePeriod& cp, std::vector<tagQuoteKLine> bars) {
  FillVolumeGrids(bars);
  m_pane->SetBars(cp, std::move(bars));
  Invalidate();
}

// The volume grid shows the bars' own volumes as sticks; the formula-driven
// indicators replace this once their computation runs.
void RenderKLineWindow::FillVolumeGrids(const std::vector<tagQuoteKLine>& bars) {
  for (int i = 0; i < m_pane->GetGridCount(); ++i) {
    ChartGrid* g = m_pane->GetGrid(i);
    if (g->IsMainGrid() || g->GetIndicatorName() != "VOL") continue;
    std::vector<ChartOutputLine>& lines = g->OutputLines();
    if (lines.empty()) lines.push_back(ChartOutputLine{"VOL", 1, 0xFFFFFF, 1.f, true, {}});
    std::vector<double>& v = lines[0].values;
    v.resize(bars.size());
    for (size_t k = 0; k < bars.size(); ++k) v[k] = static_cast<double>(bars[k].volume);
  }
}

void RenderKLineWindow::UpdateLastBar(const tagQuoteKLine& bar) {
  m_pane->UpdateLastBar(bar);
  FillVolumeGrids(m_pane->Bars());
  m_pane->RecalcVisibleRange();
}
