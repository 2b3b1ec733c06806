// The common base of the trade list pages built on the skinned-dialog kit: a
// vertical layout owning one virtual grid in list mode, the grid's display and
// sort callbacks routed to the page, skin colours and fonts, the rise/fall
// colour rule, text comparison for sorting and header width persistence.
// UI thread only.
#pragma once

#include <map>

#include "TradeListColItem.h"
#include "dui/DGridCtrl.h"
#include "dui/UILayouts.h"
#include "mfc/cstring.h"

class CTradeCoperation;
class CFont;

class DListBase : public DuiLib::CVerticalLayoutUI, public DuiLib::IMessageFilterUI {
 public:
  DListBase();
  // A copy would share the kit's child and manager pointers: not copyable.
  DListBase(const DListBase&) = delete;
  DListBase& operator=(const DListBase&) = delete;
  ~DListBase() override;

  void SetVisible(bool visible = true) override;
  void Init() override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

  // The page fills one cell's record and says whether it did.
  virtual bool DrawGridItem(DuiLib::tagDGV_DISPINFO* info) = 0;
  // Makes the grid (a plain one here); pages make a subclass.
  virtual void CreateGrid();
  virtual void OnSkinColorChange();
  virtual bool SortItem(int column, bool ascending);
  virtual LRESULT OnCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual void ChangeScrollSkinColor();

  LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

  void SetColorAndFont();
  void ChangeSkinColor();
  COLORREF GetFgColorByValue(double value, bool selected) const;
  void SetFgColorByValue(DuiLib::tagDGV_DISPINFO* info, double value) const;

  static BOOL GridCallbackDrawItem(DuiLib::tagDGV_DISPINFO* info, LPARAM list);
  static bool SortGridData(LPARAM list);
  static bool OnCompareItems(CString a, CString b, SORT_TYPE type);

  void LoadHeaderColWidth(int list, CString path);
  void SaveHeaderColWidth(int list, CString path);
  void LoadCustomHeaderColWidth(int list);
  void SaveCustomHeaderColWidth(int list);
  CString GetCustomHeaderColWidth(int list) const;
  void SetCustomHeaderColWidth(int list, CString text);
  static CString GetListHeaderWidthConfigPath();

  int GetMainFlagOffsetX() const;
  HWND GetVMWindow() const;
  bool IsOffLine() const { return false; }
  bool IsLogonTrade() const { return true; }

  DuiLib::DGridCtrl* GetGrid() const { return m_pGrid; }
  int GetCtrlPosition() const { return m_nCtrlPosition; }
  std::map<int, int>& ColumnWidths() { return m_mapColWidth; }

  // The message of the frame that says the client skin changed.
  static constexpr UINT kSkinChangedMessage = 1231;

 protected:
  CTradeCoperation* m_pTradeCoperation = nullptr;
  bool m_bPageFlag1 = false;
  bool m_bPageFlag2 = false;
  int m_nPageValue = 0;
  DuiLib::DGridCtrl* m_pGrid = nullptr;
  float m_fScale = 0.85f;
  int m_nRowHeight = 23;
  int m_nSortColumn = 0;
  bool m_bSortAscending = false;
  bool m_bPageFlag3 = true;
  CFont* m_pItemFont = nullptr;
  CFont* m_pSecondFont = nullptr;
  CFont* m_pNumberFont = nullptr;
  CFont* m_pThirdFont = nullptr;
  std::map<int, int> m_mapColWidth;  // column -> width in screen pixels
  int m_nCtrlPosition = 0;
  std::map<int, CString> m_mapCustomHeaderWidth;  // list number -> width text

 private:
  // Width text of the width map, widths divided by the DPI factor.
  CString FormatWidths() const;
  void ParseWidths(const CString& text);
};
