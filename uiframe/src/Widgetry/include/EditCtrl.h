// A single-line text box drawn by itself on a plain child window: its own text, caret, selection, undo copy
// and horizontal scroll, input filters (digits, decimals, length), password masking, a placeholder, the
// clipboard keys and menu, input-method text, double-buffered painting. It tells its parent of changes
// with WM_COMMAND/EN_CHANGE and of focus, key, click and wheel events with one WM_NOTIFY record.
// In password mode the text is never copied anywhere: no undo copy, no input-method text, only mask
// characters on the clipboard, and the buffer is wiped when cleared and on destruction.
// Runs on the thread that owns the window.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/afxgdi.h"
#include "mfc/cstring.h"
#include "mfc/wnd.h"
#include "ui/ime.h"

class CEditCtrl;

class EditCtrlMsgInterface {
 public:
  // True when the owner handled the Tab key (it moved the focus).
  virtual bool OnTabKeyDown(CEditCtrl* edit) = 0;

 protected:
  ~EditCtrlMsgInterface() = default;
};

struct EDITCTRL_NOTIFY {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
  void* data = nullptr;
};

struct EDITCTRL_KEY_DATA {
  uint32_t key = 0;
  int32_t repeat = 0;
  int32_t flags = 0;
};

struct EDITCTRL_WHEEL_DATA {
  uint32_t keys = 0;
  int16_t delta = 0;
  int16_t zero = 0;
  int32_t x = 0;
  int32_t y = 0;
};

class CEditCtrl : public CWnd {
 public:
  enum InputType { kAnyChar = 0, kDigits = 1, kDecimal = 2 };
  static constexpr UINT_PTR kCaretTimer = 4113;

  CEditCtrl() : CEditCtrl(100) {}
  explicit CEditCtrl(const int& dpiPercent);
  ~CEditCtrl() override;

  void SetText(const CString& text);
  void SetText(const std::string& gbk);
  CString GetText() const { return CString(m_text.c_str()); }
  void GetText(CString& out) const { out = m_text.c_str(); }
  void GetText(std::wstring& out) const { out = m_text; }
  void GetText(std::string& gbk) const;

  void SetDefaultText(const std::wstring& text) { m_defaultText = text; }
  void SetDefaultTextFont(CFont* font) { m_pDefaultFont = font; }
  void SetShowDefaultTextByFocus(const bool& b) { m_bDefaultByFocus = b ? 1 : 0; }
  void SetPwdFlag(int flag);
  void SetPasswordChar(const std::wstring& mask) { m_passwordChar = mask; }
  void SetPasswordTextFont(int size, CString face);
  void SetNormalTextFont(int size, CString face);
  CFont* GetTextNormalFont() { return &m_fontNormal; }
  void SetInputType(InputType type) { m_inputType = type; }
  void SetFloatPrecision(int digits) { m_nFloatPrecision = digits; }
  void SetMaxNumLen(int n) { m_nMaxLen = n; }
  void SetInputCharOnly(int b) { m_bInputCharOnly = b; }
  void SetStandardPasteText(const bool& b) { m_bStandardPaste = b; }
  int SetReadOnly(int b) { return m_bReadOnly = b, 1; }
  void ShowBorder(int b) { m_bShowBorder = b; }
  void SetDistanceCaretPos(int d) { m_nCaretDistance = d; }
  void SetMsgInterface(EditCtrlMsgInterface* p) { m_pMsgInterface = p; }
  int SetSel(int start, int end);
  int SelectAllText();
  bool IsFocus() const { return m_bFocus != 0; }
  bool IsEnable() const { return true; }

  // What tests and derived boxes read.
  int GetCaretIndex() const { return m_nCaret; }
  int GetSelStart() const { return m_nSelStart; }
  int GetSelEnd() const { return m_nSelEnd; }
  int GetScrollOffset() const { return m_nOffset; }
  std::wstring GetShowText() const;
  const std::wstring& GetUndoCopy() const { return m_undo; }

  BOOL PreTranslateMessage(MSG* msg) override;
  virtual int InsertChar(UINT ch);
  virtual void OnSetFocus(bool focused);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int Backspace();
  int DeleteSelect();
  int CutOperation();
  int CopyToChipboard();
  int PasteOperation();
  int GetDataFromClipboard(std::wstring& out);
  int Undo();
  int SetSelectedStart(int value);
  int SetSelectedEnd(int value);
  void GetTextInfo();
  int CalcTextPos(const wchar_t* text, int x);
  void TextChange();
  int NotifyParentMsg(UINT msg, UINT wParam, LONG lParam);
  int GetIMMString(std::wstring& out);
  int OnMenuCommand(DWORD id);
  int OnEnable() { return Repaint(), 1; }

 private:
  void Repaint() {
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
  void Collapse() {
    SetSelectedStart(m_nCaret);
    SetSelectedEnd(m_nCaret);
  }
  // Removes [from, to) of the text, zeroing the freed characters of a password.
  void Erase(int from, int to);
  // Removes the selected range and puts the caret at its start.
  void EraseSelection();
  // Overwrites a string's characters before it lets them go.
  static void Wipe(std::wstring& s);
  int TextWidth(CDC* dc, const std::wstring& s, int n) const;
  void Paint();
  void ComputeOffset(CDC* dc, int view);
  void OnKeyDown(UINT key, LPARAM lParam);
  void OnChar(UINT ch);
  void ShowMenu(POINT pt);
  HWND ParentWnd() const { return m_hWnd ? ::GetParent(m_hWnd) : nullptr; }

  EditCtrlMsgInterface* m_pMsgInterface = nullptr;
  CFont* m_pFont = nullptr;
  CFont* m_pDefaultFont = nullptr;
  CFont m_fontNormal;
  CFont m_fontPassword;
  int m_bMouseOver = 0;
  int m_bDragging = 0;
  int m_bDblClick = 0;
  int m_bCaretVisible = 0;
  int m_bShowBorder = 0;
  int m_bInputCharOnly = 0;
  int m_bDefaultByFocus = 0;
  bool m_bStandardPaste = false;
  int m_nCaret = 0;
  int m_nOffset = 0;
  int m_nSelEnd = 0;
  int m_nSelStart = 0;
  RECT m_rcText{0, 0, 0, 0};
  COLORREF m_crBk = 0xFFFFFF;
  COLORREF m_crBorder = 0xCCCCCC;
  COLORREF m_crBorderFocus = 0xD77800;
  COLORREF m_crText = 0x333333;
  COLORREF m_crDefaultText = 0x999999;
  COLORREF m_crTextBk = 0xFFFFFF;
  COLORREF m_crSelBk = 0xD77800;
  COLORREF m_crSelText = 0xFFFFFF;
  std::wstring m_text;
  std::wstring m_selected;
  std::wstring m_defaultText;
  std::wstring m_passwordChar = L"●";
  int m_nRecordedLen = 0;
  std::wstring m_undo;
  InputType m_inputType = kAnyChar;
  int m_bReadOnly = 0;
  int m_bFocus = 0;
  int m_nFloatPrecision = 0;
  int m_nMaxLen = 100;
  int m_nCaretDistance = 0;
  int m_bPassword = 0;
  HIMC m_hSavedImc = nullptr;
};
