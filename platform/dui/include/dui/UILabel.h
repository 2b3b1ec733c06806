// Labels (one text with alignment, padding, ellipsis, optional HTML runs)
// and texts with links.
#pragma once

#include "dui/UIControl.h"

namespace DuiLib {

class CLabelUI : public CControlUI {
 public:
  CLabelUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  void SetText(LPCTSTR text) override;

  // DT_* flags of the text (default DT_VCENTER | DT_SINGLELINE).
  void SetTextStyle(UINT style);
  UINT GetTextStyle() const;
  bool IsMultiLine() const;
  void SetMultiLine(bool multiLine = true);
  void SetTextColor(DWORD color);
  DWORD GetTextColor() const;
  void SetDisabledTextColor(DWORD color);
  DWORD GetDisabledTextColor() const;
  // Font id of the manager (-1: the manager's default font).
  void SetFont(int index);
  int GetFont() const;
  // With DPI scaling on, the id's +2000 twin.
  void SetFont_DPI(int index);
  RECT GetTextPadding() const;
  void SetTextPadding(RECT padding);
  void SetTextPadding_DPI(RECT padding);
  bool IsShowHtml() const;
  void SetShowHtml(bool show = true);
  bool IsEndEllipsis() const;
  void SetEndEllipsis(bool ellipsis);

  // Measures with the label's own font when set; EstimateTextWidth gives
  // the width of the current text in that font, padding excluded.
  void UseTextFont(bool use);
  bool IsUseTextFont() const;
  int EstimateTextWidth();

  // autocalcwidth: the fixed width follows the text.
  bool GetAutoCalcWidth() const;
  void SetAutoCalcWidth(bool autoCalc);

  SIZE EstimateSize(SIZE available) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintText(HDC hDC) override;

 protected:
  DWORD m_dwTextColor = 0;
  DWORD m_dwDisabledTextColor = 0;
  int m_iFont = -1;
  UINT m_uTextStyle;
  RECT m_rcTextPadding{};
  bool m_bShowHtml = false;
  bool m_bUseTextFont = false;
  bool m_bAutoCalcWidth = false;
};

// A label whose HTML links (<a>) are hit-tested: a click on a link raises
// "link" with the link's index in wParam.
class CTextUI : public CLabelUI {
 public:
  CTextUI();
  ~CTextUI() override;

  LPCTSTR GetClass() const override;
  UINT GetControlFlags() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  CDuiString* GetLinkContent(int index);
  int GetLinkCount() const;

  void DoEvent(TEventUI& event) override;
  SIZE EstimateSize(SIZE available) override;
  void PaintText(HDC hDC) override;

 protected:
  static constexpr int kMaxLinks = 8;
  int m_nLinks = 0;
  RECT m_rcLinks[kMaxLinks]{};
  CDuiString m_sLinks[kMaxLinks];
  int m_nHoverLink = -1;
};

}  // namespace DuiLib
