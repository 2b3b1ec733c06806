// Modal dialogs from templates made in code: Enter/Esc/close/EndDialog
// results, the owner disabled only while the loop runs, nested dialogs,
// controls that want the keys, and the template's size in dialog units.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mfc/dialog.h"
#include "ui/screen.h"

namespace {

constexpr UINT kTemplate = 4100;
constexpr UINT kCenteredTemplate = 4101;
constexpr UINT WM_DIALOG_RELEASE = 1321;
constexpr UINT WM_OPEN_NESTED = WM_USER + 50;

const bool g_templates = [] {
  PfDialogTemplate t{};
  t.head = DLGTEMPLATE{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 10, 10, 299, 249};
  t.caption = L"\u6d4b\u8bd5";
  pf::RegisterDialogTemplate(kTemplate, t);
  PfDialogTemplate c{};
  c.head = DLGTEMPLATE{WS_POPUP | DS_CENTER | DS_SETFONT, 0, 0, 0, 0, 100, 40};
  pf::RegisterDialogTemplate(kCenteredTemplate, c);
  return true;
}();

class CKeyEdit : public CWnd {
 public:
  std::string log;
  UINT code = DLGC_WANTALLKEYS;

 protected:
  UINT OnGetDlgCode() { return code; }
  void OnKeyDown(UINT ch, UINT, UINT) { log += "key" + std::to_string(ch) + ";"; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyEdit, CWnd)
  ON_WM_GETDLGCODE()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class CTestDialog : public CDialog {
 public:
  CTestDialog(UINT id, CWnd* parent) : CDialog(id, parent) {}
  std::function<void(CTestDialog&)> onInit;
  std::function<void(CTestDialog&)> onNested;
  std::string log;
  HWND owner = nullptr;
  BOOL ownerEnabledInLoop = -1;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (onInit) onInit(*this);
    return TRUE;
  }
  void OnOK() override {
    ownerEnabledInLoop = ::IsWindowEnabled(owner);
    log += "ok;";
    CDialog::OnOK();
  }
  void OnCancel() override {
    ownerEnabledInLoop = ::IsWindowEnabled(owner);
    log += "cancel;";
    CDialog::OnCancel();
  }
  LRESULT OnRelease(WPARAM, LPARAM lParam) {
    EndDialog(static_cast<int>(lParam));
    return 0;
  }
  LRESULT OnOpenNested(WPARAM, LPARAM) {
    if (onNested) onNested(*this);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
  ON_MESSAGE(WM_DIALOG_RELEASE, OnRelease)
  ON_MESSAGE(WM_OPEN_NESTED, OnOpenNested)
END_MESSAGE_MAP()

struct ModalDialog : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 800, 600, nullptr, nullptr));
  }
  CWnd owner;
};

void PostKey(HWND h, WPARAM vk) { ::PostMessage(h, WM_KEYDOWN, vk, 1); }

TEST_F(ModalDialog, EachWayOfEndingGivesItsResult) {
  struct Case {
    const char* name;
    std::function<void(CTestDialog&)> act;
    INT_PTR result;
    const char* log;
  } cases[] = {
      {"enter", [](CTestDialog& d) { PostKey(d.m_hWnd, VK_RETURN); }, IDOK, "ok;"},
      {"escape", [](CTestDialog& d) { PostKey(d.m_hWnd, VK_ESCAPE); }, IDCANCEL, "cancel;"},
      {"close", [](CTestDialog& d) { d.PostMessage(WM_CLOSE); }, IDCANCEL, "cancel;"},
      {"release", [](CTestDialog& d) { d.PostMessage(WM_DIALOG_RELEASE, 0, 42); }, 42, ""},
      {"at once", [](CTestDialog& d) { d.EndDialog(7); }, 7, ""},
  };
  for (const Case& c : cases) {
    CTestDialog dlg(kTemplate, &owner);
    dlg.owner = owner.m_hWnd;
    dlg.onInit = c.act;
    EXPECT_EQ(dlg.DoModal(), c.result) << c.name;
    EXPECT_EQ(dlg.log, c.log) << c.name;
    if (*c.log) {  // disabled while the loop ran
      EXPECT_EQ(dlg.ownerEnabledInLoop, FALSE) << c.name;
    }
    EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd)) << c.name;          // and enabled again after it
    EXPECT_EQ(dlg.m_hWnd, nullptr) << c.name;                         // the window is gone
  }
}

TEST_F(ModalDialog, ControlsThatWantTheKeysGetThem) {
  CTestDialog dlg(kTemplate, &owner);
  dlg.owner = owner.m_hWnd;
  CKeyEdit edit;
  dlg.onInit = [&](CTestDialog& d) {
    ASSERT_TRUE(edit.Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 5, 100, 25), &d, 1000));
    PostKey(edit.m_hWnd, VK_RETURN);  // the edit asks for every key: it gets Enter, no IDOK
    d.PostMessage(WM_OPEN_NESTED);
  };
  dlg.onNested = [&](CTestDialog&) {
    edit.code = 0;  // now it wants none: Esc goes to the dialog manager
    PostKey(edit.m_hWnd, VK_ESCAPE);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(edit.log, "key13;");
  EXPECT_EQ(dlg.log, "cancel;");
}

TEST_F(ModalDialog, ADisabledDefaultButtonIgnoresEnter) {
  CTestDialog dlg(kTemplate, &owner);
  dlg.owner = owner.m_hWnd;
  CWnd button;
  dlg.onInit = [&](CTestDialog& d) {
    ASSERT_TRUE(button.Create(nullptr, L"OK", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(0, 0, 10, 10), &d, IDOK));
    PostKey(d.m_hWnd, VK_RETURN);
    PostKey(d.m_hWnd, VK_ESCAPE);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.log, "cancel;");
}

TEST_F(ModalDialog, NestedDialogsDisableTheirOwnOwners) {
  CTestDialog outer(kTemplate, &owner);
  outer.owner = owner.m_hWnd;
  INT_PTR innerResult = 0;
  BOOL outerEnabledDuringInner = -1;
  BOOL ownerEnabledDuringInner = -1;
  outer.onInit = [](CTestDialog& d) { d.PostMessage(WM_OPEN_NESTED); };
  outer.onNested = [&](CTestDialog& d) {
    CTestDialog inner(kTemplate, &d);
    inner.owner = d.m_hWnd;
    inner.onInit = [&](CTestDialog& i) {
      outerEnabledDuringInner = ::IsWindowEnabled(d.m_hWnd);
      ownerEnabledDuringInner = ::IsWindowEnabled(owner.m_hWnd);
      PostKey(i.m_hWnd, VK_RETURN);
    };
    innerResult = inner.DoModal();
    EXPECT_TRUE(::IsWindowEnabled(d.m_hWnd));
    PostKey(d.m_hWnd, VK_ESCAPE);
  };
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_EQ(innerResult, IDOK);
  EXPECT_EQ(outerEnabledDuringInner, FALSE);
  EXPECT_EQ(ownerEnabledDuringInner, FALSE);
  EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd));
}

TEST_F(ModalDialog, QuitEndsTheLoopAndReachesTheOuterLoop) {
  CTestDialog dlg(kTemplate, &owner);
  dlg.owner = owner.m_hWnd;
  dlg.onInit = [](CTestDialog&) { ::PostQuitMessage(3); };
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd));
  MSG msg;
  ASSERT_TRUE(::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(ModalDialog, TemplatesGiveSizeCaptionAndPlace) {
  CTestDialog dlg(kTemplate, &owner);
  CRect rc;
  CString caption;
  dlg.onInit = [&](CTestDialog& d) {
    d.GetWindowRect(&rc);
    d.GetWindowText(caption);
    d.EndDialog(IDOK);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(rc.Width(), 449);   // 299 units x 6 / 4
  EXPECT_EQ(rc.Height(), 405);  // 249 units x 13 / 8
  EXPECT_EQ(caption, CString(L"\u6d4b\u8bd5"));

  CDialog modeless;
  ASSERT_TRUE(modeless.Create(kCenteredTemplate, &owner));
  modeless.GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(150, 65));
  EXPECT_EQ(rc.TopLeft(), CPoint(100 + (800 - 150) / 2, 100 + (600 - 65) / 2));  // centred on the owner

  CDialog alone;  // no owner and no main window: centred on the work area
  ASSERT_TRUE(alone.Create(kCenteredTemplate, nullptr));
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  alone.GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(work.left + (work.right - work.left - 150) / 2, work.top + (work.bottom - work.top - 65) / 2));

  CTestDialog missing(9999, &owner);
  EXPECT_EQ(missing.DoModal(), -1);  // no such template
  CDialog noTemplate;
  EXPECT_FALSE(noTemplate.Create(9999, &owner));
}

TEST_F(ModalDialog, ModelessEndDialogHides) {
  CDialog dlg;
  DLGTEMPLATE t{WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 40, 40};
  ASSERT_TRUE(dlg.CreateIndirect(&t, &owner));
  EXPECT_TRUE(dlg.IsWindowVisible());
  dlg.EndDialog(IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
  EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd));  // modeless: the owner stays enabled
}

}  // namespace
