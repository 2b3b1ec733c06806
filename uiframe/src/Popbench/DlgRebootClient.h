// The restart question after a setting that needs a restart: an MFC dialog hosting the DuiLib page
// "DRebootClient.xml". Answers 1 on confirm (after asking the host's main window to restart with 1375),
// 0 on close, cancel or Escape. UI thread only.
#pragma once

#include "DialogBases.h"
#include "dui/UIlib.h"

inline constexpr UINT WM_PAGE_RESULT = 1025;
inline constexpr UINT WM_RESTART_REQUEST = 1375;

class DRebootClient : public DuiLib::WindowImplBase {
 public:
  DuiLib::CPaintManagerUI& PaintManager() { return m_pm; }

 protected:
  LPCTSTR GetWindowClassName() const override { return L"DRebootClient"; }
  DuiLib::CDuiString GetSkinFile() override { return L"DRebootClient.xml"; }
  LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  void PreInitWindow() override;
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnFinalMessage(HWND hWnd) override;
};

class CDlgRebootClient : public CDialogBase {
  DECLARE_DYNAMIC(CDlgRebootClient)

 public:
  static constexpr UINT kDialogId = 102;
  explicit CDlgRebootClient(CWnd* parent) : CDialogBase(10, parent) {}

  BOOL PreTranslateMessage(MSG* msg) override;
  // While the window lives (tests): the hosted page.
  DRebootClient* Page() const { return m_pPage; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT OnPageResult(WPARAM, LPARAM result);
  DECLARE_MESSAGE_MAP()

 private:
  DRebootClient* m_pPage = nullptr;  // deletes itself with its window
};
