// The DPI service: whether and by how much the process scales its drawing.
#pragma once

#include "Unknown.h"

class CSysDPI : public CUnknown {
 public:
  // 0: no scaling; 1: system-DPI aware, scaled by the first percent; other: by the current percent.
  int Scale(int value) const { return m_nScaleMode == 0 ? value : MulDiv(value, PercentOfMode(), 100); }
  int GetScalePercent() const { return m_nScaleMode == 0 ? 100 : PercentOfMode(); }

  int m_nScalePercent = 0;
  int m_nFirstScalePercent = 0;
  int m_nScaleMode = 0;

 private:
  int PercentOfMode() const { return m_nScaleMode == 1 ? m_nFirstScalePercent : m_nScalePercent; }
};
