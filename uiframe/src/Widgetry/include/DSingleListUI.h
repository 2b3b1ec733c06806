// A virtual list control of the kit: rows of one or more lines of cells,
// each cell filled by the owner's draw delegate; selection and hover, whole-
// row scrolling with wrap-around keys, tips for cut first-column texts and
// for a cell icon, icon clicks, row drag, and an optional special button row
// or empty-state picture. UI thread only.
#pragma once

#include <map>
#include <vector>

#include "CellInfoItem.h"
#include "Marketcore/Delegate.h"
#include "dui/DGridCtrl.h"
#include "dui/UIContainer.h"

class CTradeTipWnd;
enum CLIENT_SKIN_COLOR : int;

namespace DuiLib {

class DSingleListUI : public CContainerUI {
 public:
  using DrawDelegate = vex::delegate<void(CellInfo_Item*)>;
  using SpecialDrawDelegate = vex::delegate<bool(HDC const&, CellInfo_Item*, CRect)>;

  DSingleListUI();
  ~DSingleListUI() override;

  void SetPos(RECT rc, bool needInvalidate = true) override;
  void Init() override;
  void DoEvent(TEventUI& event) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  void SetScrollPos(SIZE szPos) override;

  // Configuration
  void SetColWidths(const std::vector<std::vector<int>>& widths);
  std::vector<std::vector<int>> GetColWidths() const { return m_colWidths; }
  void SetCol2Field(std::map<int, int> map) { m_col2Field = std::move(map); }
  void SetPerLineHeight(int height) { m_nLineHeight = height; }
  void SetListLeftPadding(int padding) { m_nLeftPadding = padding; }
  int GetListLeftPadding() const { return m_nLeftPadding; }
  void SetRowCount(int rows);
  int GetRowCount() const { return m_nRowCount; }
  int GetDataNum() const;
  int GetRowHeight(int) const { return m_nRowHeight; }
  void SetSelectedRow(int row, bool notify);
  int GetSelectedRow() const { return m_nSelectedRow; }
  void SetDrag(bool enabled, bool allowed);
  void SetAddChoiceBtnMode(int mode);
  void SetSpecialBtnText(const CString& text, const DWORD& format);
  void SetSpecialBtnRect(const CRect& rect) { m_rcSpecialBtn = rect; }
  void SetSpecialBtnFont(int font) { m_nSpecialFont = font; }
  void RegistDrawCallback(DrawDelegate callback);
  void RegistSpecialDrawCallback(SpecialDrawDelegate callback);
  bool ReloadPallete(CLIENT_SKIN_COLOR skin);
  void ClearTextDatas() { m_textCut.clear(); }

  // Scrolling and geometry
  void ScrollToline(int line);
  void OnVScroll(UINT code, UINT pos = 0, void* bar = nullptr);
  void SetScrollPos32(int bar, int pos, int redraw = 1);
  int GetScrollPos32(int bar, int = 0) const;
  void ResetScrollBars(int reset);
  void RecalScrollBarState();
  void SetVScrollBarPos(UINT = 0);
  void GetScrollOffsetCount(int& top, int& shown) const;
  int GetVirtualHeight() const { return m_nRowCount * m_nRowHeight; }
  int GetVirtualWidth() const;
  bool IsVisibleVScroll() const;
  void UpdateScrollPos();
  // Rows {first, 0, last, 3}; last is -1 for an empty list.
  DCellRange GetVisibleNonFixedCellRange(RECT* rect = nullptr, int = 0);
  DCellRange GetVisibleNonFixedAndSpecialCellRange(RECT* rect = nullptr, int = 0);
  POINT GetTopleftNonFixedCell(int = 0) const;
  bool IsCellVisible(int row);
  int GetCellIDFromPt(const POINT& point);
  bool GetCellOrigin(int row, POINT* point) const;
  bool GetCellRect(int row, RECT* rect) const;
  bool IsValid(int row) const { return row >= 0 && row < m_nRowCount; }
  bool IsCursorInActiveArea(const POINT& point) const;
  RECT GetListRect() const;
  int GetListHeight() const { return m_rcItem.bottom - m_rcItem.top; }
  RECT GetGridClientRect() const;
  int GetRowsShow() const;
  int GetRowsEndToEdge() const { return m_nRowCount - GetRowsShow(); }
  void EnsureVisible(int row);
  int GetVScrollPos() const { return m_nVPos; }
  int GetTopRow() const { return m_nTopRow; }
  int GetHoverRow() const { return m_nHoverRow; }

  // Painting, input and tips
  void DrawContext(HDC hdc);
  void Draw(HDC hdc, CellInfo_Item* cell, RECT rc, int colIndex, int);
  void OnKeyDown(UINT key);
  void OnKeyUp(UINT key);
  void OnLButtonDown(POINT point);
  void OnMouseMove(POINT point);
  void OnRButtonDown(POINT point);
  void OnNextCode();
  void OnPriorCode();
  bool IsKeyDown();
  static bool IsSendKeyDownToParent(UINT key, bool ctrl);
  void SendMessageToParent(LPCTSTR name, int row, int second, int third, int value);
  void ShowDragDlg(bool moving, POINT point);
  void ShowTextAllTip(POINT point, int row);
  void ShowToolTip(const CString& text);
  void HideTextAllTip();

  static HCURSOR m_hCursorDrag;

 private:
  int TopRowOf(int p) const;
  int AlignedMax() const;  // the bottom-most position that shows the last row whole
  int ViewHeight() const { return m_rcItem.bottom - m_rcItem.top; }
  void RowUp();
  void FillCell(CellInfo_Item* cell, int row, int field);
  int FieldOf(int column) const;
  void Notify(LPCTSTR name, int row, int second, int value);

  CTradeTipWnd* m_pTipWnd = nullptr;
  COLORREF m_clrListBk = RGB(255, 255, 255);
  COLORREF m_clrSeparator = RGB(220, 220, 220);
  COLORREF m_clrSelected = RGB(204, 228, 247);
  COLORREF m_clrHover = RGB(235, 243, 251);
  COLORREF m_clrInsertLine = RGB(30, 120, 220);
  DrawDelegate m_drawDelegate;
  SpecialDrawDelegate m_specialDelegate;
  bool m_bDragEnabled = false;
  bool m_bDragAllowed = true;
  bool m_bButtonDown = false;
  int m_nLeftPadding = 13;
  int m_nRowCount = 0;
  int m_nTopRow = 0;
  int m_nHPos = 0;
  int m_nVPos = 0;
  int m_nScrollBarWidth = 12;
  int m_nRowsBeyond = 0;
  int m_nLineHeight = 22;
  int m_nRowHeight = 22;
  int m_nSelectedRow = 0;
  int m_nDragRow = -1;
  int m_nHoverRow = -1;
  int m_nLastX = 0, m_nLastY = 0;
  int m_nHand = 0;
  std::vector<std::vector<int>> m_colWidths;
  std::map<CString, bool> m_textCut;
  std::map<int, int> m_col2Field;
  RECT m_rcIcons[3]{};
  int m_nExtent = 0;
  bool m_bNavKeyDown = false;
  CString m_strSpecialText;
  int m_nSpecialFont = 11;
  DWORD m_dwSpecialFormat = 0;
  RECT m_rcSpecialBtn{};
  RECT m_rcSpecialPlaced{};
  int m_nSpecialState = 0;  // 1 hover, 16 pressed
  COLORREF m_clrSpecialText[3] = {RGB(60, 60, 60), RGB(30, 100, 220), RGB(20, 70, 180)};
  int m_nAddChoiceMode = 0;
  RECT m_rcEmptyPic{};
  int m_nEmptyState = 0;
  COLORREF m_clrEmptyText = RGB(60, 60, 60);
  Gdiplus::Image* m_pEmptyPic = nullptr;
};

}  // namespace DuiLib
