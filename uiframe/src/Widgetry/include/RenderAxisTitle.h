// The row of name-value pairs above the main grid showing the bar under the
// cross-hair (open, high, low, close, change, amplitude, volume, ...).
// Thread: the chart window's UI thread.
#pragma once

#include <string>
#include <vector>

#include "Marketcore/QuoteKLine.h"
#include "gfx/d2d.h"

struct RenderContext;
class ChartPane;

class RenderAxisTitle {
 public:
  static constexpr int kSlots = 25;
  // Slot numbers: the minute-line slots, then the K-line slots, then period 600's.
  enum Slot {
    kMinutePrice, kMinuteChange, kMinuteChangePct, kMinuteAverage, kMinuteVolume, kMinuteAmount, kMinuteOI,
    kMinuteOIChange,
    kOpen, kHigh, kLow, kClose, kAverage, kSettlement, kChange, kChangePct, kAmplitude, kVolume, kAmount, kOI,
    kOIChange,
    kTickPrice, kTickVolume, kTickOIChange, kTickOpenClose,
  };
  struct Item {
    std::wstring name, value;
    RECT rect;
  };

  RenderAxisTitle(RenderContext* context, ChartPane* pane);
  void DrawTitleRow(CRenderTarget* target);
  // The update of a K-line bar: the slots of the K-line row and their colours
  // against the reference price.
  void SetBar(const tagQuoteKLine& bar, const tagQuoteKLine& previous, double reference, int decimals);
  static std::wstring FormatAmount(double x);

  int m_enabled = 1;
  int m_top = 0;
  int m_availableWidth = 0;
  bool m_openInterest = false;
  int m_period = 0;
  std::wstring m_values[kSlots];
  std::wstring m_changeNames[2];
  D2D1_COLOR_F m_colors[kSlots];
  std::vector<Item> m_items;

 private:
  int S(int v) const;
  RenderContext* m_context;
  ChartPane* m_pane;
};
