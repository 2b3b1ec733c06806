// Containers: children, inset, child padding, scroll bars, and the find walk.
#pragma once

#include <vector>

#include "dui/UIControl.h"

namespace DuiLib {

class CScrollBarUI;

class IContainerUI {
 public:
  virtual ~IContainerUI() = default;
  virtual CControlUI* GetItemAt(int index) const = 0;
  virtual int GetItemIndex(CControlUI* control) const = 0;
  virtual bool SetItemIndex(CControlUI* control, int newIndex) = 0;
  virtual int GetCount() const = 0;
  virtual bool Add(CControlUI* control) = 0;
  virtual bool AddAt(CControlUI* control, int index) = 0;
  // Deletes the control unless `doNotDestroy` (or auto-destroy is off).
  virtual bool Remove(CControlUI* control, bool doNotDestroy = false) = 0;
  virtual bool RemoveAt(int index, bool doNotDestroy = false) = 0;
  virtual void RemoveAll() = 0;
};

class CContainerUI : public CControlUI, public IContainerUI {
 public:
  CContainerUI();
  ~CContainerUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  CControlUI* GetItemAt(int index) const override;
  int GetItemIndex(CControlUI* control) const override;
  bool SetItemIndex(CControlUI* control, int newIndex) override;
  int GetCount() const override;
  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool doNotDestroy = false) override;
  bool RemoveAt(int index, bool doNotDestroy = false) override;
  void RemoveAll() override;

  void DoEvent(TEventUI& event) override;
  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;
  void SetMouseEnabled(bool enable = true) override;

  virtual RECT GetInset() const;
  virtual void SetInset(RECT inset);
  void SetInset_DPI(RECT inset);
  virtual int GetChildPadding() const;
  virtual void SetChildPadding(int padding);
  virtual bool IsAutoDestroy() const;
  virtual void SetAutoDestroy(bool autoDestroy);
  virtual bool IsDelayedDestroy() const;
  virtual void SetDelayedDestroy(bool delayed);
  virtual bool IsMouseChildEnabled() const;
  virtual void SetMouseChildEnabled(bool enable = true);

  // Position among the visible children, for keyboard stepping.
  virtual int FindSelectable(int index, bool forward = true) const;

  void SetPos(RECT rc, bool needInvalidate = true) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  CControlUI* FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags) override;

  // Sets children's positions from their float settings (the float walk of SetPos).
  bool SetSubControlText(LPCTSTR subControlName, LPCTSTR text);
  CControlUI* FindSubControl(LPCTSTR subControlName);

  // Scrolling
  virtual SIZE GetScrollPos() const;
  virtual SIZE GetScrollRange() const;
  virtual void SetScrollPos(SIZE szPos);
  virtual void SetScrollStepSize(int size);
  virtual int GetScrollStepSize() const;
  virtual void LineUp();
  virtual void LineDown();
  // A page is the view height (width) less insets and the crossing bar; a container with a header
  // pages by what it shows below the header.
  virtual void PageUp();
  virtual void PageDown();
  virtual void HomeUp();
  virtual void EndDown();
  virtual void LineLeft();
  virtual void LineRight();
  virtual void PageLeft();
  virtual void PageRight();
  virtual void HomeLeft();
  virtual void EndRight();
  virtual void EnableScrollBar(bool enableVertical = true, bool enableHorizontal = false);
  virtual CScrollBarUI* GetVerticalScrollBar() const;
  virtual CScrollBarUI* GetHorizontalScrollBar() const;
  int ViewExtent(bool horizontal) const;
  // Background painted while the pointer is over this container or any of its children.
  void SetHotBkColor(DWORD color);
  DWORD GetHotBkColor() const { return m_dwHotBkColor; }
  bool IsHot() const;
  void PaintBkColor(HDC hDC) override;

 protected:
  // Places the float children (fixed xy and size inside the inset).
  virtual void SetFloatPos(int index);
  // Shows/hides and sizes the bars for a content of cxRequired x cyRequired.
  virtual void ProcessScrollBar(RECT rc, int cxRequired, int cyRequired);
  // Lays the visible children out in a row or column inside the inset:
  // fixed sizes kept, the rest shared among the others within their
  // min/max, child padding between; the cross axis fills or keeps a fixed size.
  void StackItems(bool vertical);

  std::vector<CControlUI*> m_items;
  RECT m_rcInset{};
  int m_iChildPadding = 0;
  bool m_bAutoDestroy = true;
  bool m_bDelayedDestroy = true;
  bool m_bMouseChildEnabled = true;
  bool m_bScrollProcess = false;  // guards ProcessScrollBar against re-entry
  int m_nScrollStepSize = 0;
  DWORD m_dwHotBkColor = 0;
  CScrollBarUI* m_pVerticalScrollBar = nullptr;
  CScrollBarUI* m_pHorizontalScrollBar = nullptr;
};

}  // namespace DuiLib
