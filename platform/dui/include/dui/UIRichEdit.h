// Read-only display of a text of styled runs: words wrap at the control's
// width, "\n" breaks lines, and a vertical scroll bar shows when the text is
// taller than the control. With "rich" on, the text carries the kit's run
// markup (<c #AARRGGBB>..</c>, <b>..</b>, <f id>..</f>, <n>, &lt; &gt; &amp;).
#pragma once

#include <string>
#include <vector>

#include "dui/UIContainer.h"

namespace DuiLib {

class CRichEditUI : public CContainerUI {
 public:
  CRichEditUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  void SetText(LPCTSTR text) override;
  // Plain text without markup.
  CDuiString GetPlainText();
  void SetRich(bool rich);
  bool IsRich() const;
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const;
  void SetWordWrap(bool wrap);
  bool IsWordWrap() const;
  void SetTextColor(DWORD color);
  DWORD GetTextColor() const;
  void SetFont(int index);
  int GetFont() const;
  void SetTextPadding(RECT padding);
  RECT GetTextPadding() const;
  // Line spacing as paragraph formats give it: rule 0 single, 1 one and a
  // half, 2 double, 3 at least `value` twips, 4 exactly `value` twips,
  // 5 `value` / 20 lines. Lines never get closer than the font's height.
  void SetLineSpacing(int rule, int value);
  // Height of the laid-out text in pixels (after a layout).
  int GetTextHeight() const;

  void SetPos(RECT rc, bool needInvalidate = true) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintText(HDC hDC) override;

 protected:
  struct Run {
    std::wstring text;
    DWORD color;
    int font;
    bool bold;
  };
  struct Piece {
    int x, line;
    size_t run;
    std::wstring text;
  };
  void Parse();
  void Layout(HDC hDC, int width);
  HFONT FontOf(const Run& r) const;
  int LineHeight(int fontHeight) const;

  std::vector<Run> m_runs;
  std::vector<Piece> m_pieces;
  std::vector<int> m_lineTops;
  int m_textHeight = 0;
  int m_layoutWidth = -1;
  bool m_bRich = false;
  bool m_bReadOnly = true;
  bool m_bWordWrap = true;
  DWORD m_dwTextColor = 0;
  int m_iFont = -1;
  RECT m_rcTextPadding{2, 2, 2, 2};
  int m_iSpacingRule = 0;
  int m_iSpacingValue = 0;
};

}  // namespace DuiLib
