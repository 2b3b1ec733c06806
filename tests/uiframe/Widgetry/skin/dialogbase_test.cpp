// The trading dialog base: neutral answers of the extension points, and deletion with a live window.
#include "DialogBaseEx.h"
#include "SkinFixture.h"

namespace {

struct Plain : CDialogBaseEx {
  using CDialogBaseEx::CDialogBaseEx;
};

using DialogBaseTest = skintest::SkinTest;

TEST_F(DialogBaseTest, ExtensionPointsAnswerNeutrallyAndDeletionDestroysTheWindow) {
  auto* dlg = new Plain(&host);
  EXPECT_EQ(dlg->SetParam(nullptr), 1);
  EXPECT_EQ(dlg->ResetDlgStatus(L"busy"), 1);
  EXPECT_EQ(dlg->OnTradeHttpRecvDataEvent(1, 2), 1);
  EXPECT_EQ(dlg->OnTradeRecvDataEvent(1, 2), 1);
  EXPECT_EQ(dlg->OnRecvUserData(1, 2), 1);
  CString text = L"unchanged";
  dlg->VListCtrlGetItemText(nullptr, 0, 0, text);
  EXPECT_EQ(text, L"unchanged");
  EXPECT_TRUE(dlg->IsKindOf(RUNTIME_CLASS(CTVXNewDialog)));

  DLGTEMPLATE tmpl{};
  tmpl.style = WS_POPUP | WS_VISIBLE;
  tmpl.cx = 80;
  tmpl.cy = 40;
  ASSERT_TRUE(dlg->CreateIndirect(&tmpl, &host));
  HWND wnd = dlg->m_hWnd;
  EXPECT_EQ(dlg->OnSetUIFocus(0, 0), 0);
  EXPECT_EQ(::GetFocus(), wnd);
  delete dlg;
  EXPECT_FALSE(::IsWindow(wnd));
}

}  // namespace
