// What the common dialogs of this library share on their DuiLib window: skins read from the shipped
// "resource" folder, the DPI scale of the DPI service, colours of the client skin (again on each skin
// change), Escape closing with 0, and self-deletion when the native window goes (after telling the
// factory, so no registry keeps the freed object). UI thread only.
#pragma once

#include "dui/UIlib.h"

class DuiDialogBase : public DuiLib::WindowImplBase {
 public:
  // The folder the skins are read from: "config/resource/" under the program folder.
  static DuiLib::CDuiString ResourceFolder();
  // The DPI percentage the paint manager should use: 0 leaves its scale alone (service missing, or 100 %
  // or less).
  static int DpiScaleOfService();
  // The client skin now (2 white, 3 black, otherwise gray).
  static int ClientSkin();

  // The library's one way of telling the user something: a common message box owned by this window,
  // posted through the business function "MessageBox.Dialog"; the caller neither waits nor learns the
  // answer. False when the business-function registry is not there (noted once).
  bool ShowMessage(const DuiLib::CDuiString& text);
  // The text of the named control; empty when the skin has no such control.
  DuiLib::CDuiString GetControlText(LPCTSTR name);

 protected:
  void PreInitWindow() override;
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  void ApplySkinColors();
  LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  LRESULT ResponseDefaultKeyEvent(WPARAM key) override;
  void OnFinalMessage(HWND hWnd) override;
};

// The attribute list of the library's thin vertical scroll bar for the current skin; with `scaleByDpi` its
// width and thumb padding follow the DPI service.
DuiLib::CDuiString GetThinVScrollStyle(bool scaleByDpi);

// Makes a dialog of type T for the factory: with `create` its pop-up window on `parent`, sized by its skin
// and centred there.
template <class T>
DuiLib::CWindowWnd* MakeDuiDialog(bool create, HWND parent) {
  auto* dialog = new T;
  if (create && !dialog->Create(parent, L"", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW, 0, 0,
                                0, 0)) {
    delete dialog;
    return nullptr;
  }
  if (create) dialog->CenterWindow();
  return dialog;
}
