// The drop-down choice: its elements are list elements; a click (or F4)
// opens them in a pop-up window under the control, where the mouse or the
// keys pick one ("itemselect", wParam new index, lParam previous one). The
// pop-up closes on a pick, Return, Escape or when it loses the focus.
#pragma once

#include "dui/UIList.h"

namespace DuiLib {

class CComboWnd;

class CComboUI : public CContainerUI, public IListOwnerUI {
 public:
  CComboUI();
  ~CComboUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  // The current element's text.
  CDuiString GetText() const override;
  void SetEnabled(bool enable = true) override;

  TListInfoUI* GetListInfo() override;
  int GetCurSel() const override;
  bool SelectItem(int index, bool takeFocus = false, bool sendNotify = true) override;

  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool doNotDestroy = false) override;
  bool RemoveAt(int index, bool doNotDestroy = false) override;
  void RemoveAll() override;
  bool SetItemIndex(CControlUI* control, int newIndex) override;

  // Opens the pop-up; false when disabled or open already.
  bool Activate() override;
  bool IsDropped() const;
  // Closes the pop-up if open.
  void CloseDropBox();
  HWND GetDropWindow() const;  // the pop-up, null when closed

  // The pop-up: its size (0 = the control's width / the elements' height)
  // and the attribute list of its layout (border, colours, scroll bar).
  SIZE GetDropBoxSize() const;
  void SetDropBoxSize(SIZE size);
  LPCTSTR GetDropBoxAttributeList() const;
  void SetDropBoxAttributeList(LPCTSTR list);

  void SetTextPadding(RECT padding);
  RECT GetTextPadding() const;
  void SetTextColor(DWORD color);
  void SetFont(int index);
  void SetItemFont(int index);
  void SetNormalImage(LPCTSTR image);
  void SetHotImage(LPCTSTR image);
  void SetPushedImage(LPCTSTR image);
  void SetDisabledImage(LPCTSTR image);

  void SetPos(RECT rc, bool needInvalidate = true) override;
  CControlUI* FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags) override;
  SIZE EstimateSize(SIZE available) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;

 protected:
  friend class CComboWnd;
  void Reindex();
  int StepSelectable(int from, int step) const;

  CComboWnd* m_pWindow = nullptr;
  int m_iCurSel = -1;
  UINT m_uButtonState = 0;
  RECT m_rcTextPadding{2, 0, 2, 0};
  DWORD m_dwTextColor = 0;
  int m_iFont = -1;
  SIZE m_szDropBox{};
  CDuiString m_sDropBoxAttributes;
  CDuiString m_sNormalImage, m_sHotImage, m_sPushedImage, m_sDisabledImage;
  TListInfoUI m_ListInfo;
};

}  // namespace DuiLib
