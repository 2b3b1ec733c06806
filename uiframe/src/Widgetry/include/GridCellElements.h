// The in-cell elements a grid cell with SPE_CUSTOMDRAW hands its content to: a row of small bitmap
// buttons, and a text with a risk image and a tip. Owned by whoever made them; one element may serve
// every cell of a column, since each call carries the row. UI thread only.
#pragma once

#include "GridCell.h"
#include "Marketcore/Delegate.h"
#include "gfx/atlimage.h"

struct __GV_BTNS {
  int nOffsetX = 0;  // from the cell's left edge
  CBitmap* pBmp = nullptr;
  CBitmap* pBmpSelected = nullptr;
};

class TGridCombiBtns : public TGridElement {
 public:
  TGridCombiBtns() = default;
  TGridCombiBtns(const TGridCombiBtns&) = default;
  TGridCombiBtns& operator=(const TGridCombiBtns&) = default;

  void SetPauseBtn(int x, CBitmap* normal, CBitmap* selected) { m_pause = {x, normal, selected}; }
  void SetResumeBtn(int x, CBitmap* normal, CBitmap* selected) { m_resume = {x, normal, selected}; }
  void SetModifyBtn(int x, CBitmap* normal, CBitmap* selected) { m_modify = {x, normal, selected}; }
  void SetDeleteBtn(int x, CBitmap* normal, CBitmap* selected) { m_delete = {x, normal, selected}; }
  void SetRunning(bool running) { m_bRunning = running; }
  void SetLButtonDown(vex::delegate<void(int, int)> callbacks) { m_onClick = std::move(callbacks); }

  void DrawItem(CTGridCellBase* cell, CDC* pDC, CRect rect, bool selected, int row, int col) override;
  void OnLButtonDown(int row, CRect rect, CPoint pt) override;
  void OnMouseMove(int, CRect, CPoint) override {}

 private:
  void DrawCellBmp(CDC* pDC, __GV_BTNS& btn, CRect rect, bool selected);
  bool PtInRect(__GV_BTNS& btn, CRect rect, CPoint pt);

  __GV_BTNS m_pause, m_resume, m_modify, m_delete;
  vex::delegate<void(int, int)> m_onClick;
  bool m_bRunning = true;
};

class TGridRiskTip : public TGridElement {
 public:
  TGridRiskTip();
  TGridRiskTip(const TGridRiskTip&) = default;
  TGridRiskTip& operator=(const TGridRiskTip&) = default;

  void SetImage(ATL::CImage* image) { m_pImage = image; }
  void ResetAllData() { m_pImage = nullptr; }
  void SetCallBack(vex::delegate<CString(int)> callbacks) { m_getTip = std::move(callbacks); }
  void HideTipDlg();

  void DrawItem(CTGridCellBase* cell, CDC* pDC, CRect rect, bool selected, int row, int col) override;
  void OnLButtonDown(int, CRect, CPoint) override {}
  void OnMouseMove(int row, CRect rect, CPoint pt) override;

 private:
  ATL::CImage* m_pImage = nullptr;
  // The tip area as offsets from the cell's top-left corner.
  int m_nTipLeft = 54, m_nTipTop = 6, m_nTipRight = 92, m_nTipBottom = 18;
  vex::delegate<CString(int)> m_getTip;
};
