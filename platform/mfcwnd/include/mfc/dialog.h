// CDialog without resource files: a dialog's template (style, size in dialog
// units, caption, font) is registered from code under its id, or handed over
// in memory (CreateIndirect); controls are made in code, usually in
// OnInitDialog. DoModal runs a nested loop that disables the owner until
// EndDialog. UI thread.
#pragma once

#include "mfc/wnd.h"

// Dialog styles (low word of a template's style)
#ifndef DS_SETFONT
#define DS_ABSALIGN 0x01u
#define DS_SYSMODAL 0x02u
#define DS_LOCALEDIT 0x20u
#define DS_SETFONT 0x40u
#define DS_MODALFRAME 0x80u
#define DS_NOIDLEMSG 0x100u
#define DS_SETFOREGROUND 0x200u
#define DS_3DLOOK 0x0004u
#define DS_FIXEDSYS 0x0008u
#define DS_NOFAILCREATE 0x0010u
#define DS_CONTROL 0x0400u
#define DS_CENTER 0x0800u
#define DS_CENTERMOUSE 0x1000u
#define DS_CONTEXTHELP 0x2000u
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)
#endif

#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#endif

#ifndef WM_NEXTDLGCTL
#define WM_NEXTDLGCTL 0x0028
#endif
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// WM_GETDLGCODE answers
#ifndef DLGC_WANTARROWS
#define DLGC_WANTARROWS 0x0001u
#define DLGC_WANTTAB 0x0002u
#define DLGC_WANTALLKEYS 0x0004u
#define DLGC_WANTMESSAGE 0x0004u
#define DLGC_HASSETSEL 0x0008u
#define DLGC_DEFPUSHBUTTON 0x0010u
#define DLGC_UNDEFPUSHBUTTON 0x0020u
#define DLGC_RADIOBUTTON 0x0040u
#define DLGC_WANTCHARS 0x0080u
#define DLGC_STATIC 0x0100u
#define DLGC_BUTTON 0x2000u
#endif

// The fixed head of a dialog template, as the original platform lays it out.
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;  // controls: always 0 here, they are made in code
  short x;
  short y;
  short cx;   // dialog units
  short cy;
};
using LPCDLGTEMPLATE = const DLGTEMPLATE*;

// A dialog template made in code: what a resource script would say.
struct PfDialogTemplate {
  DLGTEMPLATE head;
  LPCWSTR caption = nullptr;
  LPCWSTR faceName = L"MS Shell Dlg";
  WORD pointSize = 8;
};

namespace pf {
// Registers the template of dialog `id` for the process. FALSE when the id
// holds a different template already (the first one stays).
BOOL RegisterDialogTemplate(UINT id, const PfDialogTemplate& tmpl);
// Dialog units to pixels for a font size: the base units of the original
// platform's dialog fonts at 96 DPI (8 pt: 6 x 13 pixels per 4 x 8 units).
SIZE DialogBaseUnits(WORD pointSize);
}  // namespace pf

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog() = default;
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Modeless: the window of the registered template `nIDTemplate`, owned
  // by pParentWnd; WM_INITDIALOG is handled before it returns.
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
  // The template DoModal will use instead of the registered one.
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);

  // Creates the dialog, disables its owner (the parent's top-level window,
  // else the main window), runs the loop until EndDialog, destroys the
  // window and re-enables the owner. The EndDialog value; -1 when the
  // window could not be made (or WM_QUIT ended the loop).
  virtual INT_PTR DoModal();
  // Ends a modal loop with nResult (the window goes when DoModal returns);
  // a modeless dialog is only hidden, as on the original platform.
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  // UpdateData(TRUE), then EndDialog(IDOK).
  virtual void OnOK();
  virtual void OnCancel();
  virtual BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(class CDataExchange* pDX);

  // Enter: WM_COMMAND of the default button (IDOK unless DM_SETDEFID);
  // Esc: WM_COMMAND IDCANCEL; unless the focused control asks for the keys
  // (WM_GETDLGCODE DLGC_WANTALLKEYS).
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The dialog manager's defaults: WM_CLOSE sends the command IDCANCEL;
  // DM_GETDEFID/DM_SETDEFID.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void MapDialogRect(LPRECT lpRect) const;
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID) { m_nDefID = nID; }
  DWORD GetDefID() const { return MAKELONG(static_cast<WORD>(m_nDefID), DC_HASDEFID); }

  UINT m_nIDHelp = 0;

 protected:
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  UINT m_nIDTemplate = 0;
  LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
  CWnd* m_pParentWnd = nullptr;
  int m_nModalResult = -1;
  bool m_bModalLoop = false;
  UINT m_nDefID = IDOK;

 private:
  BOOL CreateFromTemplate(const PfDialogTemplate& tmpl, HWND hWndOwner);
};
