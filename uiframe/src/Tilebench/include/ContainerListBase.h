// The base of the list elements that show their rows in the owner-drawn grid: it makes and owns the grid in
// virtual mode (the grid asks the list for every cell), gives it the skin's colours and the fonts of the
// user's grid font size, turns the grid's sort requests into SortByColumn and offers the export menu.
// UI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "ElementContainerTrade.h"
#include "GridCtrl.h"
#include "Marketcore/ColorConfig.h"

class CTVPalette;

class FRAME_EXPORT CContainerListBase : public CElementContainerCtrlMsgDispatch {
 public:
  CContainerListBase();
  ~CContainerListBase() override;

  int InitObject(const wchar_t* name, _CONTAINER_INFO* info) override;
  int OnMenuCommand(DWORD command) override;
  // The right button passes on to the grid over the list, which selects the row and notifies the list;
  // the element default would consume it before the grid sees it.
  int OnRButtonDown(POINT) override { return 1; }
  int OnRButtonUp(POINT) override { return 1; }
  int OnBroadcast21(long parameter) override;
  int ResetSelection() override;

  virtual int GetCellInfo(tagTGV_DISPINFO* cell) = 0;
  virtual int OnGridPainted() { return 1; }
  virtual bool SortByColumn(int, bool) { return false; }
  // A header click the grid has taken (its sort column and direction already changed).
  virtual bool OnHeaderClick(int column, bool ascending) { return SortByColumn(column, ascending); }
  virtual void OnBeforeSort() {}
  virtual int OnSelectionCleared() { return 0; }
  virtual bool ShowExportMenu(int x, int y);
  virtual TScrollBarType GetScrollBarType() { return TSB_BOTH; }
  virtual int OnListHook(DWORD, DWORD) { return 1; }
  virtual void ExportData();
  // What the export hands to the data export dialog: the header texts, then every data row.
  std::vector<std::vector<CString>> CollectExportRows();

  // The cell extent of a cell carrying a tag image, by grid font size, DPI-scaled.
  static int GetFontScaledExtent();
  void SetCellFontByField(tagTGV_DISPINFO* cell, unsigned field) const;
  int ApplyGridColors(CLIENT_SKIN_COLOR skin);
  bool ApplyGridFonts();

  CTGridCtrl* GetGrid() const { return m_pGrid; }
  int GetRowHeight() const { return m_nRowHeight; }
  float GetSizeFactor() const { return m_fSizeFactor; }
  bool GetBroadcastFlag() const { return m_bBroadcastFlag; }

 protected:
  // The grid's three callbacks; the context is the list.
  static int CellCallback(tagTGV_DISPINFO* cell, LPARAM context);
  static int PaintedCallback(LPARAM context);
  static bool SortCallback(LPARAM context);
  void MakeGrid(_CONTAINER_INFO* info);

  CTVPalette* m_pPalette = nullptr;
  CComPtr<CTGridCtrl> m_pGrid;
  CFont* m_pHeaderFont = nullptr;
  CFont* m_pTextFont = nullptr;
  CFont* m_pNumberFont = nullptr;
  CFont* m_pTextFont2 = nullptr;
  CFont* m_pStaticFont = nullptr;
  CFont* m_pArrowFont = nullptr;
  int m_nRowHeight = 26;
  float m_fSizeFactor = 1.0f;
  bool m_bBroadcastFlag = false;
  int m_nSpecialBtnStyle = 0;
  std::vector<uint32_t> m_vecFieldIds;
};

// Rise/fall colour of a quote text: the change decides, then the second change, else the plain text colour.
FRAME_EXPORT COLORREF GetQuoteTextColor(double change, double secondChange, bool selected);
// Whether a sorts before b: kind 0 text (no case), 1 numbers, 2 numbers with a 万/亿/万亿 unit.
FRAME_EXPORT bool CompareSortText(const CString& a, const CString& b, int kind);
// A number with an optional 万, 亿 or 万亿 unit; 0 for text that is no number.
FRAME_EXPORT double ParseUnitNumber(const CString& text);
