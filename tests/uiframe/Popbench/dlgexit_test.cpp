// The exit prompt from the factory: its answer on each button, Escape and a press released elsewhere, the
// extra main frames' clear flag around it, and what it draws.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../../../uiframe/src/Popbench/DlgExit.h"
#include "Marketcore/MultiMainFrmManager.h"
#include "PopbenchFixture.h"

namespace {

using popbenchtest::Middle;
using popbenchtest::PostClick;

// An extra main frame as the manager sees it: records the clear flags it is given.
class FrameRecorder : public MultiMainFrmManagerCallback {
 public:
  explicit FrameRecorder(HWND h) : hwnd(h) {}
  void TradeTimeRefresh(const CString&) override {}
  std::string GetScreenName() override { return "2"; }
  HWND GetWindowHandle() override { return hwnd; }
  void EnableWindow(bool) override {}
  void SetWindowInfoClear(bool clear) override { flags.push_back(clear); }
  HWND hwnd;
  std::vector<bool> flags;
};

class DlgExitTest : public popbenchtest::PopbenchTest {
 protected:
  int Run(std::function<void(HWND)> act) {
    CDialog* dialog = factory_->GetModalDialog(CDlgExit::kDialogId, owner_, 0);
    EXPECT_NE(dynamic_cast<CDlgExit*>(dialog), nullptr);
    if (!dialog) return -1;
    const int result = popbenchtest::ModalDriver::Run(
        dialog, [dialog] { return ::IsWindow(dialog->GetSafeHwnd()) && ::IsWindowVisible(dialog->GetSafeHwnd()); },
        [dialog, act] { act(dialog->GetSafeHwnd()); });
    factory_->DestroyModalDialog(CDlgExit::kDialogId, 0);
    return result;
  }
  static RECT ItemRect(HWND h, const wchar_t* name) {
    auto* dialog = dynamic_cast<CDlgExit*>(CWnd::FromHandle(h));
    for (const HotItem& item : dialog->Items())
      if (item.strName == name) return item.rcItem;
    return {};
  }
};

TEST_F(DlgExitTest, AnswersByButtonAndKeyAndGivesFramesTheirFlagBackUnlessConfirmed) {
  const struct {
    const char* what;
    std::function<void(HWND)> act;
    int result;
  } cases[] = {
      {"confirm", [](HWND h) { PostClick(h, Middle(ItemRect(h, L"confirm")), Middle(ItemRect(h, L"confirm"))); }, 6},
      {"cancel", [](HWND h) { PostClick(h, Middle(ItemRect(h, L"cancel")), Middle(ItemRect(h, L"cancel"))); }, 7},
      {"close", [](HWND h) { PostClick(h, Middle(ItemRect(h, L"close")), Middle(ItemRect(h, L"close"))); }, 7},
      {"escape", [](HWND h) { PostMessage(h, WM_KEYDOWN, VK_ESCAPE, 0); }, 7},
      {"press confirm, release on cancel, then cancel",
       [](HWND h) {
         PostClick(h, Middle(ItemRect(h, L"confirm")), Middle(ItemRect(h, L"cancel")));
         PostClick(h, Middle(ItemRect(h, L"cancel")), Middle(ItemRect(h, L"cancel")));
       },
       7},
  };
  HWND frameWindow = frametest::TestWindow(L"PopbenchExtraFrame", DefWindowProc);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRecorder frame(frameWindow);
    MultiMainFrmManager::GetInstance().RegisterMultiMainFrm(&frame);
    EXPECT_EQ(Run(c.act), c.result);
    MultiMainFrmManager::GetInstance().UnRegisterMultiMainFrm(&frame);
    const std::vector<bool> want = c.result == 6 ? std::vector<bool>{false} : std::vector<bool>{false, true};
    EXPECT_EQ(frame.flags, want);
  }
  DestroyWindow(frameWindow);
}

TEST_F(DlgExitTest, DrawsItsPrompt) {
  EXPECT_EQ(Run([this](HWND h) {
              PostMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(Middle(ItemRect(h, L"confirm")).x, Middle(ItemRect(h, L"confirm")).y));
              SavePicture(h, "popbench_exit_prompt_hover_confirm");
              PostMessage(h, WM_KEYDOWN, VK_ESCAPE, 0);
            }),
            7);
}

}  // namespace
