// Lists: a header of column items over a scrolling body of elements (label,
// multi-column text, or any controls in a row), one current element, keys,
// and the "itemselect"/"itemclick"/"itemactivate" notifications; the
// list with editable cells.
#pragma once

#include <vector>

#include "dui/UIEdit.h"
#include "dui/UILayouts.h"
#include "win/crt.h"

namespace DuiLib {

class CListHeaderUI;

constexpr int kUIListMaxColumns = 32;

// What every element of a list paints with.
struct TListInfoUI {
  int nColumns = 0;
  RECT rcColumn[kUIListMaxColumns]{};
  int nFont = -1;
  UINT uTextStyle = DT_VCENTER | DT_SINGLELINE;
  RECT rcTextPadding{};
  DWORD dwTextColor = 0xFF000000;
  DWORD dwBkColor = 0;
  DWORD dwSelectedTextColor = 0xFF000000;
  DWORD dwSelectedBkColor = 0xFFC1E3FF;
  DWORD dwHotTextColor = 0xFF000000;
  DWORD dwHotBkColor = 0xFFE9F5FF;
  DWORD dwDisabledTextColor = 0xFFCCCCCC;
  DWORD dwDisabledBkColor = 0;
  DWORD dwLineColor = 0;  // a line under each element when set
  bool bShowHtml = false;
};

// The "item..." attributes of lists and combos (itemfont, itemalign,
// itemtextpadding, item*color, itemshowhtml, ...); false for other names.
bool ApplyListInfoAttribute(TListInfoUI& info, CPaintManagerUI* pm, LPCTSTR name, LPCTSTR value);

// Texts of text elements asked for at paint time instead of stored.
class IListCallbackUI {
 public:
  virtual ~IListCallbackUI() = default;
  virtual LPCTSTR GetItemText(CControlUI* list, int item, int subItem) = 0;
};

class IListOwnerUI {
 public:
  virtual ~IListOwnerUI() = default;
  virtual TListInfoUI* GetListInfo() = 0;
  virtual int GetCurSel() const = 0;
  virtual bool SelectItem(int index, bool takeFocus = false, bool sendNotify = true) = 0;
  virtual void DoEvent(TEventUI& event) = 0;
};

class IListItemUI {
 public:
  virtual ~IListItemUI() = default;
  virtual int GetIndex() const = 0;
  virtual void SetIndex(int index) = 0;
  virtual IListOwnerUI* GetOwner() = 0;
  virtual void SetOwner(CControlUI* owner) = 0;
  virtual bool IsSelected() const = 0;
  virtual bool Select(bool select = true) = 0;
  virtual void DrawItemText(HDC hDC, const RECT& rcItem) = 0;
};

// The body of a list: the scrolling column of elements.
class CListBodyUI : public CVerticalLayoutUI {
 public:
  explicit CListBodyUI(IListOwnerUI* owner);
  LPCTSTR GetClass() const override;
  void DoEvent(TEventUI& event) override;
  void SetScrollPos(SIZE szPos) override;

 protected:
  IListOwnerUI* m_pOwner;
};

class CListUI : public CVerticalLayoutUI, public IListOwnerUI {
 public:
  CListUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  CListHeaderUI* GetHeader() const;
  CContainerUI* GetList() const;
  IListCallbackUI* GetTextCallback() const;
  void SetTextCallback(IListCallbackUI* callback);

  // Elements (header items passed to Add go to the header).
  CControlUI* GetItemAt(int index) const override;
  int GetItemIndex(CControlUI* control) const override;
  bool SetItemIndex(CControlUI* control, int newIndex) override;
  int GetCount() const override;
  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool doNotDestroy = false) override;
  bool RemoveAt(int index, bool doNotDestroy = false) override;
  void RemoveAll() override;

  TListInfoUI* GetListInfo() override;
  int GetCurSel() const override;
  // -1 clears the selection (no notification). "itemselect" carries the
  // new index in wParam and the previous one in lParam.
  bool SelectItem(int index, bool takeFocus = false, bool sendNotify = true) override;
  void EnsureVisible(int index);
  void Scroll(int dx, int dy);

  // Look of the elements
  void SetItemFont(int index);
  void SetItemTextStyle(UINT style);
  void SetItemTextPadding(RECT padding);
  void SetItemTextColor(DWORD color);
  void SetItemBkColor(DWORD color);
  void SetSelectedItemTextColor(DWORD color);
  void SetSelectedItemBkColor(DWORD color);
  void SetHotItemTextColor(DWORD color);
  void SetHotItemBkColor(DWORD color);
  void SetDisabledItemTextColor(DWORD color);
  void SetItemLineColor(DWORD color);
  void SetItemShowHtml(bool show = true);
  bool IsItemShowHtml() const;

  // Scrolling goes to the body.
  SIZE GetScrollPos() const override;
  SIZE GetScrollRange() const override;
  void SetScrollPos(SIZE szPos) override;
  void LineUp() override;
  void LineDown() override;
  void PageUp() override;
  void PageDown() override;
  void HomeUp() override;
  void EndDown() override;
  void LineLeft() override;
  void LineRight() override;
  void EnableScrollBar(bool enableVertical = true, bool enableHorizontal = false) override;
  CScrollBarUI* GetVerticalScrollBar() const override;
  CScrollBarUI* GetHorizontalScrollBar() const override;
  void SetScrollStepSize(int size) override;
  int GetScrollStepSize() const override;

  void SetPos(RECT rc, bool needInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

 protected:
  // Float children of the list itself (the cell editor), not of the body.
  void SetFloatPos(int index) override;
  void Reindex(int from);
  int StepSelectable(int from, int step) const;  // the nearest enabled element

  int m_iCurSel = -1;
  CListBodyUI* m_pList;
  CListHeaderUI* m_pHeader;
  TListInfoUI m_ListInfo;
  IListCallbackUI* m_pCallback = nullptr;
};

// The header row: column items side by side.
class CListHeaderUI : public CHorizontalLayoutUI {
 public:
  CListHeaderUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  SIZE EstimateSize(SIZE available) override;
};

// One column of the header: its text, and a separator at its right edge
// that resizes the column when dragged. A click raises "headerclick".
class CListHeaderItemUI : public CControlUI {
 public:
  CListHeaderItemUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  void SetTextStyle(UINT style);
  void SetTextColor(DWORD color);
  void SetFont(int index);
  void SetTextPadding(RECT padding);
  void SetSepWidth(int width);
  int GetSepWidth() const;
  void SetDragable(bool dragable);
  bool IsDragable() const;

  SIZE EstimateSize(SIZE available) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintText(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;

 protected:
  RECT GetThumbRect() const;

  UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE | DT_CENTER;
  DWORD m_dwTextColor = 0;
  int m_iFont = -1;
  RECT m_rcTextPadding{};
  int m_iSepWidth = 4;
  bool m_bDragable = true;
  UINT m_uButtonState = 0;
  POINT m_ptLastMouse{};
  DWORD m_dwSepColor = 0;
};

// What every element kind shares over its control base: index, owner,
// selected and hot states. "selected" in skins selects the element.
template <class Base>
class CListItemBaseUI : public Base, public IListItemUI {
 public:
  int GetIndex() const override { return m_iIndex; }
  void SetIndex(int index) override { m_iIndex = index; }
  IListOwnerUI* GetOwner() override { return m_pOwner; }
  void SetOwner(CControlUI* owner) override {
    m_pOwner = owner ? static_cast<IListOwnerUI*>(owner->GetInterface(L"IListOwner")) : nullptr;
  }
  bool IsSelected() const override { return m_bSelected; }
  bool Select(bool select = true) override {
    if (!this->IsEnabled()) return false;
    if (select == m_bSelected) return true;
    m_bSelected = select;
    this->Invalidate();
    return true;
  }
  // A hidden element cannot stay selected.
  void SetVisible(bool visible = true) override {
    Base::SetVisible(visible);
    if (!this->IsVisible() && m_bSelected && m_pOwner) {
      m_bSelected = false;
      m_pOwner->SelectItem(-1);
    }
  }
  bool Activate() override {
    if (!CControlUI::Activate()) return false;
    if (this->m_pManager) this->m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE);
    return true;
  }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override {
    if (_wcsicmp(name, L"selected") == 0) Select(ParseBool(value));
    else Base::SetAttribute(name, value);
  }
  // Background of the element's state in the owner's colours.
  void DrawItemBk(HDC hDC, const RECT& rcItem);

 protected:
  int m_iIndex = -1;
  bool m_bSelected = false;
  UINT m_uButtonState = 0;
  IListOwnerUI* m_pOwner = nullptr;
};

class CListElementUI : public CListItemBaseUI<CControlUI> {
 public:
  CListElementUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  void DoEvent(TEventUI& event) override;
};

// An element of one text (combo items, simple lists).
class CListLabelElementUI : public CListElementUI {
 public:
  CListLabelElementUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  SIZE EstimateSize(SIZE available) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  void DrawItemText(HDC hDC, const RECT& rcItem) override;
};

// An element with one text per header column; HTML links in the texts are
// hit-tested ("link" with the link's index in wParam).
class CListTextElementUI : public CListLabelElementUI {
 public:
  CListTextElementUI();
  ~CListTextElementUI() override;
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  LPCTSTR GetText(int column) const;
  void SetText(int column, LPCTSTR text);
  using CListLabelElementUI::GetText;
  using CListLabelElementUI::SetText;
  int GetColumnAt(POINT pt) const;  // the column under a window point, -1 for none
  int GetLinkCount() const;
  CDuiString* GetLinkContent(int index);

  void SetOwner(CControlUI* owner) override;
  void DoEvent(TEventUI& event) override;
  SIZE EstimateSize(SIZE available) override;
  void DrawItemText(HDC hDC, const RECT& rcItem) override;

 protected:
  enum { kMaxLinks = 8 };
  std::vector<CDuiString> m_aTexts;
  int m_nLinks = 0;
  RECT m_rcLinks[kMaxLinks]{};
  CDuiString m_sLinks[kMaxLinks];
  int m_nHoverLink = -1;
};

// An element holding any controls in a row.
class CListContainerElementUI : public CListItemBaseUI<CHorizontalLayoutUI> {
 public:
  CListContainerElementUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  void DrawItemText(HDC hDC, const RECT& rcItem) override;
};

// The text element of the list with editable cells.
class CListTextExtElementUI : public CListTextElementUI {
 public:
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
};

// A list whose cells are edited in place: one editor control named
// "ListEx_Edit" is laid over the cell being edited. Its keys arrive as
// notifications from the editor: "return", "tab", "vkup", "vkdwon", and
// "vkleft"/"vkright" when the caret is at the start/end of the text.
// A click on an element raises "listitemclick" from the list (wParam row,
// lParam column).
class CListExUI : public CListUI {
 public:
  CListExUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  // Creates the cell editor (once); lists built from skins call it before editing.
  bool InitListCtrl();
  CEditUI* GetEditUI() const;
  void SetColumnEditable(int column, bool editable);
  bool IsColumnEditable(int column) const;

  // Opens the editor on (row, column) over `rcCell` (window coordinates;
  // null: the cell's rectangle) with `text` (null: the cell's text).
  void OnListItemClicked(int row, int column, RECT* rcCell = nullptr, LPCTSTR text = nullptr);
  // Writes the editor's text into the cell being edited.
  void SaveCurrentEditText();
  // Ends editing: the text is kept when `save`.
  void HideEditCtrl(bool save = true);
  int GetEditRow() const;
  int GetEditColumn() const;
  bool IsEditing() const;
  RECT GetCellRect(int row, int column);

  void SetPos(RECT rc, bool needInvalidate = true) override;
  void DoEvent(TEventUI& event) override;

 protected:
  void PlaceEditor(const RECT& rcCell);

  CEditUI* m_pEdit = nullptr;
  int m_iEditRow = -1;
  int m_iEditColumn = -1;
  std::vector<bool> m_readOnlyColumns;
};

}  // namespace DuiLib
