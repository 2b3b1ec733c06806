// Layouts: vertical and horizontal stacks (with a drag separator), tabs
// (one visible child) and child layouts (a sub-skin file).
#pragma once

#include "dui/UIContainer.h"

namespace DuiLib {

class IDialogBuilderCallback;

class CVerticalLayoutUI : public CContainerUI {
 public:
  CVerticalLayoutUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  // Height of the separator strip at the bottom edge (negative: top edge);
  // dragging it resizes the layout and raises "dragfinish".
  void SetSepHeight(int height);
  int GetSepHeight() const;
  void SetSepImmMode(bool immediately);
  bool IsSepImmMode() const;

  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void DoEvent(TEventUI& event) override;
  void SetPos(RECT rc, bool needInvalidate = true) override;
  void DoPostPaint(HDC hDC, const RECT& rcPaint) override;
  RECT GetThumbRect(bool useNew = false) const;

 protected:
  int m_iSepHeight = 0;
  UINT m_uButtonState = 0;
  POINT m_ptLastMouse{};
  RECT m_rcNewPos{};
  bool m_bImmMode = false;
};

class CHorizontalLayoutUI : public CContainerUI {
 public:
  CHorizontalLayoutUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  void SetSepWidth(int width);
  int GetSepWidth() const;
  void SetSepImmMode(bool immediately);
  bool IsSepImmMode() const;

  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void DoEvent(TEventUI& event) override;
  void SetPos(RECT rc, bool needInvalidate = true) override;
  void DoPostPaint(HDC hDC, const RECT& rcPaint) override;
  RECT GetThumbRect(bool useNew = false) const;

 protected:
  int m_iSepWidth = 0;
  UINT m_uButtonState = 0;
  POINT m_ptLastMouse{};
  RECT m_rcNewPos{};
  bool m_bImmMode = false;
};

class CTabLayoutUI : public CContainerUI {
 public:
  CTabLayoutUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool doNotDestroy = false) override;
  void RemoveAll() override;
  int GetCurSel() const;
  // Shows child `index`, hides the others, raises "tabselect" (wParam new, lParam old).
  virtual bool SelectItem(int index);
  virtual bool SelectItem(CControlUI* control);

  void SetPos(RECT rc, bool needInvalidate = true) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

 protected:
  int m_iCurSel = -1;
};

// Holds the tree of another skin file ("xmlfile" attribute), built with the
// window's builder callback.
class CChildLayoutUI : public CContainerUI {
 public:
  CChildLayoutUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  void Init() override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void SetChildLayoutXML(LPCTSTR xmlFile);
  CDuiString GetChildLayoutXML() const;
  // The callback for the sub-skin's own class names; defaults to the one of
  // the builder that made this control.
  void SetBuilderCallback(IDialogBuilderCallback* callback);

 protected:
  CDuiString m_pstrXMLFile;
  IDialogBuilderCallback* m_pCallback = nullptr;
};

}  // namespace DuiLib
