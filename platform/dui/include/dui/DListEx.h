// A virtual list: the rows live with the derived class, the list keeps one
// row view per visible slot and re-binds the views as it scrolls. Derived
// classes give the row count, build a view and fill a view for a row; the
// list does scrolling, hit testing, hover, the current row and keys.
#pragma once

#include <vector>

#include "dui/UILayouts.h"
#include "dui/UIManager.h"

namespace DuiLib {

class DListEx : public CVerticalLayoutUI, public INotifyUI {
 public:
  DListEx();
  ~DListEx() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  // What derived classes provide, in this order.
  virtual int GetItemCount();
  // A new row view (owned by the list); null leaves the slot empty.
  virtual CControlUI* CreateItemView();
  // Fills `view` for row `index`; called when a slot is bound to another
  // row and for every visible slot after InvalidateList.
  virtual void UpdateItemView(CControlUI* view, int index);
  virtual void OnItemClick(int index);
  virtual void OnItemActivate(int index);
  virtual void OnItemDbClick(int index);
  virtual void OnItemRClick(int index);
  virtual bool DoAction(int code);
  virtual void OnSkinChanged();

  // Refills every visible row (the count may have changed).
  void InvalidateList();
  // Height of one row: SetItemHeight, else the first view's fixed height.
  void SetItemHeight(int height);
  int GetItemHeight() const;
  int GetFirstVisibleIndex() const;
  int GetVisibleCount() const;  // slots shown, partly visible ones included
  // The row under a window point, -1 for none.
  int HitTestItem(POINT pt) const;
  int GetHotItem() const;
  int GetCurSel() const;
  // Makes `index` current (-1 clears); false outside the rows.
  bool SelectItem(int index);
  void EnsureVisible(int index);
  // The view bound to `index`, null when the row is not shown.
  CControlUI* GetItemView(int index) const;

  void DoInit() override;
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  void SetPos(RECT rc, bool needInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  void Notify(TNotifyUI& msg) override;

  void SetScrollPos(SIZE szPos) override;
  void LineUp() override;
  void LineDown() override;
  void PageUp() override;
  void PageDown() override;

 protected:
  RECT ListArea() const;  // inside the inset, left of a shown bar
  void Arrange(bool refill);
  int SlotOf(CControlUI* view) const;
  void SetHot(int index);

  std::vector<CControlUI*> m_views;  // slot k shows row m_bound[k]
  std::vector<int> m_bound;
  int m_nItemHeight = 0;
  int m_iCurSel = -1;
  int m_iHot = -1;
  int m_iPressed = -1;
  int m_iFirst = 0;
  int m_nShown = 0;
  int m_nLastCount = -1;
  bool m_bRefill = true;
  bool m_bArranging = false;
  bool m_bNotifier = false;
};

}  // namespace DuiLib
