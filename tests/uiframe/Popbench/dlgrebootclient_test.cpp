// The restart question from the factory: its answer on each page button and Escape, the restart request
// to the host's main window only on confirm, and what it draws.
#include <gtest/gtest.h>

#include <functional>

#include "../../../uiframe/src/Popbench/DlgRebootClient.h"
#include "PopbenchFixture.h"

namespace {

using popbenchtest::Middle;
using popbenchtest::PostClick;

int g_restarts = 0;
LRESULT MainProc(HWND h, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_RESTART_REQUEST) ++g_restarts;
  return DefWindowProc(h, message, w, l);
}

class DlgRebootClientTest : public popbenchtest::PopbenchTest {
 protected:
  void SetUp() override {
    popbenchtest::PopbenchTest::SetUp();
    if (HasFatalFailure()) return;
    main_ = frametest::TestWindow(L"PopbenchMainFrame", MainProc);
    env_->m_hMainFrameWnd = main_;
    g_restarts = 0;
  }
  void TearDown() override {
    if (main_) DestroyWindow(main_);
    popbenchtest::PopbenchTest::TearDown();
  }
  int Run(std::function<void(CDlgRebootClient&)> act) {
    auto* dialog = dynamic_cast<CDlgRebootClient*>(factory_->GetModalDialog(CDlgRebootClient::kDialogId, owner_, 0));
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return -1;
    const int result = popbenchtest::ModalDriver::Run(
        dialog, [dialog] { return dialog->Page() && ::IsWindowVisible(dialog->GetSafeHwnd()); },
        [dialog, act] { act(*dialog); });
    factory_->DestroyModalDialog(CDlgRebootClient::kDialogId, 0);
    return result;
  }
  static void ClickButton(CDlgRebootClient& dialog, const wchar_t* name) {
    DuiLib::CControlUI* button = dialog.Page()->PaintManager().FindControl(name);
    ASSERT_NE(button, nullptr) << name;
    const POINT at = Middle(button->GetPos());
    PostClick(dialog.Page()->GetHWND(), at, at);
  }
  HWND main_ = nullptr;
};

TEST_F(DlgRebootClientTest, AnswersByButtonAndEscapeAndAsksForTheRestartOnlyOnConfirm) {
  const struct {
    const char* what;
    std::function<void(CDlgRebootClient&)> act;
    int result, restarts;
  } cases[] = {
      {"confirm", [](CDlgRebootClient& d) { ClickButton(d, L"reboot_client_confirm"); }, 1, 1},
      {"cancel", [](CDlgRebootClient& d) { ClickButton(d, L"reboot_client_cancel"); }, 0, 0},
      {"close", [](CDlgRebootClient& d) { ClickButton(d, L"reboot_client_close"); }, 0, 0},
      {"escape", [](CDlgRebootClient& d) { PostMessage(d.Page()->GetHWND(), WM_KEYDOWN, VK_ESCAPE, 0); }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_restarts = 0;
    EXPECT_EQ(Run(c.act), c.result);
    EXPECT_EQ(g_restarts, c.restarts);
  }
}

TEST_F(DlgRebootClientTest, DrawsThePage) {
  EXPECT_EQ(Run([this](CDlgRebootClient& d) {
              RECT r{};
              GetWindowRect(d.GetSafeHwnd(), &r);
              if (dpi_->m_nScaleMode == 0) {
                EXPECT_EQ(r.right - r.left, 282);
                EXPECT_EQ(r.bottom - r.top, 162);
              }
              SavePicture(d.GetSafeHwnd(), "popbench_reboot_client");
              PostMessage(d.GetSafeHwnd(), WM_PAGE_RESULT, 0, 0);
            }),
            0);
}

}  // namespace
