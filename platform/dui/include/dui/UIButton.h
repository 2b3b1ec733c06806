// Buttons, options (radio groups), check boxes and the grey-mode button.
#pragma once

#include "dui/UILabel.h"

namespace DuiLib {

class CButtonUI : public CLabelUI {
 public:
  CButtonUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  // Raises "click" (a press and release on the same button).
  bool Activate() override;
  void SetEnabled(bool enable = true) override;
  void DoEvent(TEventUI& event) override;

  LPCTSTR GetNormalImage() const;
  void SetNormalImage(LPCTSTR image);
  LPCTSTR GetHotImage() const;
  void SetHotImage(LPCTSTR image);
  LPCTSTR GetPushedImage() const;
  void SetPushedImage(LPCTSTR image);
  LPCTSTR GetFocusedImage() const;
  void SetFocusedImage(LPCTSTR image);
  LPCTSTR GetDisabledImage() const;
  void SetDisabledImage(LPCTSTR image);
  LPCTSTR GetForeImage() const;
  void SetForeImage(LPCTSTR image);
  LPCTSTR GetHotForeImage() const;
  void SetHotForeImage(LPCTSTR image);

  void SetHotBkColor(DWORD color);
  DWORD GetHotBkColor() const;
  void SetPushedBkColor(DWORD color);
  DWORD GetPushedBkColor() const;
  void SetDisabledBkColor(DWORD color);
  DWORD GetDisabledBkColor() const;
  void SetHotTextColor(DWORD color);
  DWORD GetHotTextColor() const;
  void SetPushedTextColor(DWORD color);
  DWORD GetPushedTextColor() const;
  void SetFocusedTextColor(DWORD color);
  DWORD GetFocusedTextColor() const;
  void SetHotBorderColor(DWORD color);
  void SetPushedBorderColor(DWORD color);
  DWORD GetPushedBorderColor() const;
  void SetDisabledBorderColor(DWORD color);
  DWORD GetDisabledBorderColor() const;
  void SetHotFont(int index);
  int GetHotFont() const;

  // Press and hold: once held `delay` ms, "presscontinue" on every `interval` tick
  // (control timer kPressContinueTimerId) until release.
  void SetPressContinue(bool enable, UINT delay = 500, UINT interval = 100);
  bool IsPressContinue() const;

  // A click selects item `index` of the named tab layout.
  void BindTabIndex(int index);
  void BindTabLayoutName(LPCTSTR tabLayoutName);
  void BindTriggerTabSel(int setSelectIndex = -1);
  void RemoveBindTabIndex();
  int GetBindTabLayoutIndex() const;
  LPCTSTR GetBindTabLayoutName() const;

  UINT GetButtonState() const;

  SIZE EstimateSize(SIZE available) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintBkColor(HDC hDC) override;
  void PaintText(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintBorder(HDC hDC) override;

 protected:
  UINT m_uButtonState = 0;
  DWORD m_dwHotBkColor = 0;
  DWORD m_dwPushedBkColor = 0;
  DWORD m_dwDisabledBkColor = 0;
  DWORD m_dwHotTextColor = 0;
  DWORD m_dwPushedTextColor = 0;
  DWORD m_dwFocusedTextColor = 0;
  DWORD m_dwPushedBorderColor = 0;
  DWORD m_dwDisabledBorderColor = 0;
  int m_iHotFont = -1;
  bool m_bPressContinue = false;
  DWORD m_dwPressTime = 0;
  UINT m_uPressDelay = 500;
  UINT m_uPressInterval = 100;
  CDuiString m_sNormalImage;
  CDuiString m_sHotImage;
  CDuiString m_sHotForeImage;
  CDuiString m_sPushedImage;
  CDuiString m_sPushedForeImage;
  CDuiString m_sFocusedImage;
  CDuiString m_sDisabledImage;
  CDuiString m_sForeImage;
  // dpi_ variants, drawn above 100 % when the control uses DPI images.
  CDuiString m_sDpiNormalImage;
  CDuiString m_sDpiHotImage;
  CDuiString m_sDpiPushedImage;
  CDuiString m_sDpiDisabledImage;
  CDuiString m_sDpiForeImage;
  int m_iBindTabIndex = -1;
  CDuiString m_sBindTabLayoutName;
};

// A button with a selected state; options sharing a group select one at a time.
class COptionUI : public CButtonUI {
 public:
  COptionUI();
  ~COptionUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  bool Activate() override;
  void SetEnabled(bool enable = true) override;

  LPCTSTR GetSelectedImage() const;
  void SetSelectedImage(LPCTSTR image);
  LPCTSTR GetSelectedHotImage() const;
  void SetSelectedHotImage(LPCTSTR image);
  LPCTSTR GetSelectedPushedImage() const;
  void SetSelectedPushedImage(LPCTSTR image);
  void SetSelectedTextColor(DWORD color);
  DWORD GetSelectedTextColor() const;
  void SetSelectedBkColor(DWORD color);
  DWORD GetSelectBkColor() const;
  void SetSelectedBorderColor(DWORD color);
  LPCTSTR GetForeImage() const;
  void SetForeImage(LPCTSTR image);

  LPCTSTR GetGroup() const;
  void SetGroup(LPCTSTR groupName = nullptr);
  bool IsSelected() const;
  // Raises "selectchanged" when the state changes and `triggerEvent`. In a
  // group, selecting one clears the others silently, so a change of the
  // group's choice raises one "selectchanged" (from the new choice).
  virtual void Selected(bool selected, bool triggerEvent = true);

  SIZE EstimateSize(SIZE available) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintBkColor(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;
  void PaintBorder(HDC hDC) override;

 protected:
  bool m_bSelected = false;
  CDuiString m_sGroupName;
  DWORD m_dwSelectedBkColor = 0;
  DWORD m_dwSelectedTextColor = 0;
  DWORD m_dwSelectedBorderColor = 0;
  CDuiString m_sSelectedImage;
  CDuiString m_sSelectedHotImage;
  CDuiString m_sSelectedPushedImage;
  CDuiString m_sSelectedForeImage;
  CDuiString m_sDpiSelectedImage;
  CDuiString m_sDpiSelectedHotImage;
  CDuiString m_sDpiSelectedPushedImage;
};

class CCheckBoxUI : public COptionUI {
 public:
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  void SetCheck(bool check, bool triggerEvent = true);
  bool GetCheck() const;
  // While not valid a click leaves the check unchanged (and raises nothing).
  void SetSelectValid(bool valid);
  bool IsSelectValid() const;
  bool Activate() override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

 protected:
  bool m_bSelectValid = true;
};

// A button with a grey (dimmed) look that keeps it clickable.
class CButtonExUI : public CButtonUI {
 public:
  CButtonExUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  void SetGrayMode(bool gray);
  bool IsGrayMode() const;
  void SetGrayBkColor(DWORD color);
  DWORD GetGrayBkColor() const;
  void SetGrayBorderColor(DWORD color);
  DWORD GetGrayBorderColor() const;
  void SetGrayTextColor(DWORD color);
  DWORD GetGrayTextColor() const;

  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintBkColor(HDC hDC) override;
  void PaintText(HDC hDC) override;
  void PaintBorder(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;

 protected:
  bool m_bGrayMode = false;
  DWORD m_dwGrayBkColor = 0xFFE6E6E6;
  DWORD m_dwGrayBorderColor = 0xFFC8C8C8;
  DWORD m_dwGrayTextColor = 0xFF999999;
};

}  // namespace DuiLib
