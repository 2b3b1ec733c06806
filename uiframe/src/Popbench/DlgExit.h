// The exit confirmation: saves the working data that must survive the exit while it opens, then answers
// 6 on confirm and 7 on close, cancel or Escape. Extra main frames keep their screens unless the user
// confirms. UI thread only.
#pragma once

#include "DialogBases.h"
#include "gfx/gdiplus.h"

inline constexpr UINT WM_FORMULA_SAVE_INDEX = 1277;

class CDlgExit : public CTVXDialogEx {
  DECLARE_DYNAMIC(CDlgExit)

 public:
  static constexpr UINT kDialogId = 10;
  static constexpr UINT kTemplateId = 30037;
  static constexpr int kConfirm = 6;
  static constexpr int kCancel = 7;

  explicit CDlgExit(CWnd* parent);
  ~CDlgExit() override;

  INT_PTR DoModal() override;

 protected:
  void OnInitItems() override;
  void OnEscape() override;
  void DrawBackground(CDC* dc, CRect* client) override;
  void DrawItem(CDC* dc, HotItem& item) override;
  void OnItemClick(HotItem* item) override;

 private:
  int D(int n) const { return MulDiv(n, m_nPercent, 100); }

  int m_nPercent = 100;
  CFont* m_pFont = nullptr;
  Gdiplus::Image* m_pBackground = nullptr;
  Gdiplus::Image* m_pClose = nullptr;
  COLORREF m_clrText = RGB(51, 51, 51);
  COLORREF m_clrCancel[3] = {RGB(238, 239, 244), RGB(228, 229, 234), RGB(218, 219, 224)};  // normal, hover, pressed
  int m_nResult = 0;
};
