// The MFC dialog base and the file dialog whose modal loops run inside the modal bracket (ModalBracket.h),
// so the main frames stay disabled and the environment counts the dialog while it is open. UI thread only.
#pragma once

#include <string>

#include "BaseWindows.h"

class CTVXNewDialog : public CTVXDialog {
  DECLARE_DYNAMIC(CTVXNewDialog)

 public:
  CTVXNewDialog(UINT templateId, CWnd* parent);
  ~CTVXNewDialog() override;

  // The dialog's end code, also -1 when its window could not be made.
  INT_PTR DoModal() override;

 protected:
  DECLARE_MESSAGE_MAP()
};

#ifndef OFN_READONLY
#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#endif

namespace DuiLib {
class CPaintManagerUI;
}

// The skinned file open/save dialog. The platform has no system file dialog, so it is the kit's own
// window (skin "TVXFileDialog.xml"): the folder, its entries (folders first), a file name and OK/Cancel;
// a folder entry opens it. DoModal gives IDOK with a path chosen, else IDCANCEL; -1 when the window
// cannot be made. Saving over a file with OFN_OVERWRITEPROMPT asks first; opening wants an existing file.
class CTVXFileDialog {
 public:
  // The fields of the system's dialog record that callers set before DoModal.
  struct OpenFileName {
    DWORD Flags = 0;
    LPCWSTR lpstrInitialDir = nullptr;  // a folder, or a folder with a proposed file name
    LPCWSTR lpstrTitle = nullptr;
  };

  CTVXFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension = nullptr, const wchar_t* fileName = nullptr,
                 DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const wchar_t* filter = nullptr,
                 CWnd* parent = nullptr, DWORD structSize = 0, BOOL vistaStyle = TRUE);
  virtual ~CTVXFileDialog();

  virtual INT_PTR DoModal();
  CString GetPathName() const { return m_strPath.c_str(); }
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFolderPath() const;

  OpenFileName m_ofn;

  // While DoModal runs (tests): the window and its paint manager, else null.
  HWND GetSafeHwnd() const;
  DuiLib::CPaintManagerUI* PaintManager() const;

 private:
  class Window;
  friend class Window;
  bool m_bOpen;
  std::wstring m_strDefExt;
  std::wstring m_strFileName;
  std::wstring m_strFilter;
  HWND m_hParent = nullptr;
  std::wstring m_strPath;
  Window* m_pWindow = nullptr;
};
