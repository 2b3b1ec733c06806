// The edit family: a skinned edit control that draws its text when idle and,
// while focused, hosts a real child window (CEditCtrlWnd) that edits one line
// and draws itself (caret, selection, scrolling, clipboard, password,
// read-only, maximum length, number modes, tip text, input-method preedit).
// DEditBorderLayout is a frame whose border turns "hot" while its edit has
// the focus.
#pragma once

#include "dui/UILabel.h"
#include "dui/UILayouts.h"
#include "dui/UIWindow.h"

namespace DuiLib {

class CEditCtrlUI;

// The child window of a focused CEditCtrlUI. Made by the control's virtual
// CreateEditCtrlWnd so derived edits can bring their own; the hooks below
// are virtual for the same reason.
class CEditCtrlWnd : public CWindowWnd {
 public:
  CEditCtrlWnd();
  ~CEditCtrlWnd() override;

  // Creates the child over the owner's rectangle and takes the focus.
  virtual void Init(CEditCtrlUI* owner);
  CEditCtrlUI* GetOwner() const;
  // Owner rectangle less its text padding, in the manager window's client coordinates.
  RECT CalPos();

  LPCTSTR GetWindowClassName() const override;
  LPCTSTR GetSuperClassName() const override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;

  // Mouse press (WM_LBUTTONDOWN): places the caret; return true when handled.
  virtual bool OnMousePress(UINT msg, WPARAM wParam, LPARAM lParam);
  // Left-button release: ends the drag selection.
  virtual LRESULT OnLButtonUp(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
  // A typed printable character; returns 1 when accepted (inserted), 0 when
  // rejected. Applies number modes, maximum length and read-only.
  virtual int OnCharInput(WCHAR ch);
  // Runs after the text changed: owner text, "textchanged", repaint.
  virtual void OnEditChanged();
  virtual LRESULT OnKeyDown(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT OnKillFocus(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT OnImeComposition(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);

  // The text being edited and the caret/selection (character indexes).
  const CDuiString& GetEditText() const;
  void SetEditText(LPCTSTR text);
  int GetCaretPos() const;
  void SetCaretPos(int pos);
  void GetSel(int& start, int& end) const;
  void SetSel(int start, int end);  // (0, -1) selects all
  void ReplaceSel(LPCTSTR text, bool notify = true);
  int CharFromPoint(POINT pt) const;
  int GetMaxLength() const;
  void SetMaxLength(int maxChars);
  void Copy();
  void Cut();
  void Paste();  // cut at the maximum length

 protected:
  CEditCtrlUI* m_pOwner = nullptr;
  CDuiString m_sText;
  CDuiString m_sPreedit;  // input-method text under composition
  int m_nCaret = 0;
  int m_nSelStart = 0;
  int m_nSelEnd = 0;
  int m_nScrollX = 0;
  int m_nMaxLength = 255;
  bool m_bSelecting = false;
  bool m_bInit = false;

 private:
  friend class CEditCtrlUI;  // drives the drag selection and detaches on its deletion
};

// The skinned edit. "textchanged" (lParam != 0 when SetText asked for it),
// "return", "tab", "vkup", "vkdwon", "mousewheel", "editsetfocus",
// "editkillfocus", "setfocus", "killfocus".
class CEditCtrlUI : public CLabelUI {
 public:
  CEditCtrlUI();
  ~CEditCtrlUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  void SetEnabled(bool enable = true) override;
  void SetText(LPCTSTR text) override;
  // With `notify`, raises "textchanged" with lParam 1.
  virtual void SetText(LPCTSTR text, bool notify);
  void SetMaxChar(UINT max);
  UINT GetMaxChar() const;
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const;
  void SetPasswordMode(bool password);
  bool IsPasswordMode() const;
  void SetPasswordChar(TCHAR ch);
  TCHAR GetPasswordChar() const;
  // 0 any text, 1 digits only, 2 a decimal number.
  void SetNumberMode(int mode);
  int GetNumberMode() const;
  void SetNumberOnly(bool numberOnly);  // mode 1 or 0
  bool IsNumberOnly() const;
  // Digits after the point in decimal mode (0 = unlimited).
  void SetDecimal(int places);
  int GetDecimal() const;
  // A leading '-' is allowed in number modes.
  void SetNegativeSupport(bool support);
  bool IsNegativeSupport() const;
  void SetTipValue(LPCTSTR tip);
  LPCTSTR GetTipValue() const;
  void SetTipValueColor(DWORD color);
  DWORD GetTipValueColor() const;
  void SetNativeEditBkColor(DWORD color);
  DWORD GetNativeEditBkColor() const;
  void SetNativeEditTextColor(DWORD color);
  DWORD GetNativeEditTextColor() const;
  // Whether the edit takes the focus back after its window lost it to a
  // click elsewhere in the same window (default true).
  void SetReFocusOnThis(bool refocus);
  bool IsReFocusOnThis() const;
  // Own-UI mode: Backspace handled by the edit itself, and the window
  // property (SetPropInfo) that tells the host's key routing to stay away.
  void SetPropDealBackspaceKey(bool deal);
  bool IsPropDealBackspaceKey() const;
  void SetPropInfo(LPCTSTR propName);
  LPCTSTR GetPropInfo() const;
  void SetSel(int start, int end);
  void SetSelAll();
  void SetReplaceSel(LPCTSTR replace);
  bool IsFocusForInput() const;  // the child window exists and has the focus

  // Makes the child window on focus; override to bring a derived window.
  virtual CEditCtrlWnd* CreateEditCtrlWnd();
  CEditCtrlWnd* GetEditCtrlWnd() const;

  void SetPos(RECT rc, bool needInvalidate = true) override;
  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;
  SIZE EstimateSize(SIZE available) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;

 protected:
  friend class CEditCtrlWnd;
  CEditCtrlWnd* m_pWindow = nullptr;
  UINT m_uMaxChar = 255;
  bool m_bReadOnly = false;
  bool m_bPasswordMode = false;
  TCHAR m_cPasswordChar = L'*';
  int m_iNumberMode = 0;
  int m_iDecimal = 0;
  bool m_bNegativeSupport = false;
  bool m_bReFocusOnThis = true;
  bool m_bDealBackspace = false;
  CDuiString m_sPropInfo;
  UINT m_uButtonState = 0;
  CDuiString m_sTipValue;
  DWORD m_dwTipValueColor = 0xFFBAC0C5;
  DWORD m_dwEditbkColor = 0xFFFFFFFF;
  DWORD m_dwEditTextColor = 0;
  CDuiString m_sNormalImage;
  CDuiString m_sHotImage;
  CDuiString m_sFocusedImage;
  CDuiString m_sDisabledImage;
  int m_iSelStart = 0;
  int m_iSelEnd = 0;
};

// The plain skinned edit of skins ("Edit").
class CEditUI : public CEditCtrlUI {
 public:
  CEditUI();
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  // The hot border drawn while hovered or focused.
  void SetHotBorderVisible(bool visible);
  bool IsHotBorderVisible() const;
  void PaintBorder(HDC hDC) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

 protected:
  bool m_bHotBorderVisible = true;
};

// A horizontal layout framing an edit: its border takes the hot colour while
// the bound edit has the focus. Only builder callbacks create it.
class DEditBorderLayout : public CHorizontalLayoutUI {
 public:
  DEditBorderLayout();
  ~DEditBorderLayout() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  void SetEditCtrl(CEditCtrlUI* edit);
  CEditCtrlUI* GetEditCtrl() const;
  void SetHotBorderColor(DWORD color);
  DWORD GetHotBorderColor() const;
  bool IsHotBorder() const;  // the edit has the focus now

  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintBorder(HDC hDC) override;

 protected:
  CEditCtrlUI* m_pEdit = nullptr;
  DWORD m_dwHotBorderColor = 0;
};

}  // namespace DuiLib
