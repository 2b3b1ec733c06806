// The trade dialog factory over test dialog classes registered under the table's class names.
#include <gtest/gtest.h>

#include "../../../uiframe/src/Popbench/CDialogFactory.h"
#include "../../../uiframe/src/Popbench/DialogIdTable.h"
#include "GlobalEnv.h"
#include "TestEnvironment.h"
#include "Lumberly/Logger.h"
#include "loadwell/ModuleLoaderManager.h"
#include "mfc/dialog.h"

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId);

namespace {

constexpr wchar_t kFactoryId[] = L"{ED71EFFC-197B-7d22-16B9-60538EFD16F5}";

class TestDialog : public CDialog {
 public:
  explicit TestDialog(CWnd* parent) : parentAtBirth(parent ? parent->GetSafeHwnd() : nullptr) { ++alive; }
  ~TestDialog() override { --alive; }
  HWND parentAtBirth;
  static inline int alive = 0;
};

// Deletes itself when its window goes, telling the factory first.
class SelfDeletingDialog : public TestDialog {
 public:
  using TestDialog::TestDialog;
  static inline IDialogFactory* factory = nullptr;

 protected:
  void PostNcDestroy() override {
    factory->ForgetDialog(this);
    delete this;
  }
};

CDialog* MakeTest(CWnd* parent) { return new TestDialog(parent); }
CDialog* MakeSelfDeleting(CWnd* parent) { return new SelfDeletingDialog(parent); }

class DialogFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(frametest::ProcessEnvironment(), nullptr);
    frame_ = frametest::TestWindow(L"PopbenchTestFrame", DefWindowProc);
    caller_ = frametest::TestWindow(L"PopbenchTestCaller", DefWindowProc);
    ASSERT_TRUE(frame_ && caller_);
    frametest::ProcessEnvironment()->m_hMainFrameWnd = frame_;
    for (const wchar_t* name : {L"CDlgExit", L"CDlgOrderConfirm", L"CDlgTradeTip", L"CDlgWkeBrowser",
                                L"CDlgWebBrowser", L"CDlgQuoteAssistant", L"CDlgQuickTrade", L"CDlgCommonMessageBox"})
      RegisterDialogClass(name, MakeTest);
    RegisterDialogClass(L"CDlgMessageCenter", MakeSelfDeleting);
    IUnknown* made = nullptr;
    ASSERT_EQ(GetClassObject(&made, kFactoryId), S_OK);
    factory_.Attach(dynamic_cast<IDialogFactory*>(made));
    SelfDeletingDialog::factory = factory_;
  }
  void TearDown() override {
    factory_.Release();
    EXPECT_EQ(TestDialog::alive, 0);
    for (const wchar_t* name : {L"CDlgExit", L"CDlgOrderConfirm", L"CDlgTradeTip", L"CDlgWkeBrowser", L"CDlgWebBrowser",
                                L"CDlgQuoteAssistant", L"CDlgQuickTrade", L"CDlgCommonMessageBox", L"CDlgMessageCenter"})
      UnregisterDialogClass(name);
    DestroyWindow(caller_);
    DestroyWindow(frame_);
    frametest::ProcessEnvironment()->m_hMainFrameWnd = nullptr;
  }
  static CComPtr<CPackager<CommonParam::CommonDialogBoxParam>> Box(const wchar_t* content, const wchar_t* title,
                                                                  int style = 0) {
    CComPtr<CPackager<CommonParam::CommonDialogBoxParam>> p(new CPackager<CommonParam::CommonDialogBoxParam>);
    p->m_data.strContent = content;
    p->m_data.strTitle = title;
    p->m_data.nStyle = style;
    return p;
  }
  CDialog* ShowBox(IUnknown* p) {
    if (p) p->AddRef();  // the call owns the reference it is handed
    return factory_->ShowCommonMessageBox(168, p, caller_);
  }

  HWND frame_ = nullptr;
  HWND caller_ = nullptr;
  CComPtr<IDialogFactory> factory_;
};

TEST(DialogIdTable, HoldsTheFixedIdsAndNothingElse) {
  struct Case {
    UINT id;
    const wchar_t* cls;
    ParentRule parent;
    UINT tmpl;
  };
  const Case rows[] = {{4, L"CTradeTipDlg", ParentRule::kFrame, 32703},
                       {18, L"CDlgQuickTrade", ParentRule::kFrame, 32717},
                       {70, L"CDlgWebBrowser", ParentRule::kCaller, 12},
                       {106, L"CDlgQuoteAssistant", ParentRule::kDesktop, 10},
                       {168, L"CDlgCommonMessageBox", ParentRule::kCaller, 10},
                       {183, L"CDlgShadowZiXun", ParentRule::kCaller, 10}};
  for (const Case& c : rows) {
    const DialogRow* row = FindDialogRow(c.id);
    ASSERT_NE(row, nullptr) << c.id;
    EXPECT_STREQ(row->className, c.cls);
    EXPECT_EQ(row->parent, c.parent);
    EXPECT_EQ(row->templateId, c.tmpl);
  }
  for (UINT id : {0u, 3u, 5u, 81u, 92u, 159u, 184u, 200u}) EXPECT_EQ(FindDialogRow(id), nullptr) << id;
}

TEST(DialogFactoryModule, ServesOnlyItsExactClassId) {
  IUnknown* out = nullptr;
  EXPECT_EQ(GetClassObject(&out, L"{ed71effc-197b-7d22-16b9-60538efd16f5}"), E_FAIL);
  EXPECT_EQ(GetClassObject(nullptr, kFactoryId), E_FAIL);
  EXPECT_EQ(GetClassObject(&out, nullptr), E_FAIL);
  EXPECT_EQ(out, nullptr);
}

TEST_F(DialogFactoryTest, ModalCacheGivesTheSameObjectUntilReleased) {
  CDialog* first = factory_->GetModalDialog(23, caller_, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(factory_->GetModalDialog(23, nullptr, 0), first);
  EXPECT_EQ(static_cast<TestDialog*>(first)->parentAtBirth, caller_);
  // Finished dialog (no window): not alive, freed, and the next request makes a new one.
  EXPECT_FALSE(factory_->IsModalDialogAlive(23, 0));
  EXPECT_EQ(factory_->FindModalDialog(23, 0), nullptr);
  EXPECT_NE(factory_->GetModalDialog(23, caller_, 0), nullptr);
  EXPECT_EQ(factory_->DestroyModalDialog(23, 0), 0);
  EXPECT_EQ(factory_->DestroyModalDialog(23, 0), 0);
  EXPECT_EQ(factory_->ReleaseModalDialog(99), 0);
}

TEST_F(DialogFactoryTest, UnknownIdsAndUnbuiltClassesGiveNullAndCreateNothing) {
  Lumberly::SetMemoryOutput(true);
  Lumberly::TakeMemoryRecords();
  for (UINT id : {3u, 81u, 159u, 184u}) {
    EXPECT_EQ(factory_->GetModalDialog(id, caller_, 0), nullptr) << id;
    EXPECT_EQ(factory_->CreateModelessDialog(id, caller_, true), nullptr) << id;
    EXPECT_EQ(factory_->FindModalDialog(id, 0), nullptr) << id;
  }
  EXPECT_EQ(factory_->GetModalDialog(8, caller_, 0), nullptr);  // CDlgSoftKey is not built
  EXPECT_EQ(factory_->GetModalDialog(8, caller_, 0), nullptr);
  EXPECT_EQ(factory_->CreateEmbeddedPage(81, 0), nullptr);
  EXPECT_EQ(factory_->CreateControlById(202), nullptr);
  EXPECT_EQ(factory_->CreateMultiMainFrame(159, "screen", 0), nullptr);
  int missing = 0;
  for (const auto& r : Lumberly::TakeMemoryRecords())
    if (r.text.find(L"CDlgSoftKey is not built") != std::wstring::npos) ++missing;
  EXPECT_EQ(missing, 1);
  Lumberly::SetMemoryOutput(false);
  EXPECT_EQ(TestDialog::alive, 0);
}

TEST_F(DialogFactoryTest, ParentRules) {
  // 69 always on the frame, 70 on the caller's window, 106 falls back to the frame.
  struct Case {
    UINT id;
    HWND expected;
  };
  for (const Case& c : {Case{69, frame_}, Case{70, caller_}, Case{106, frame_}, Case{10, frame_}}) {
    CDialog* dialog = factory_->GetModalDialog(c.id, caller_, 0);
    ASSERT_NE(dialog, nullptr) << c.id;
    EXPECT_EQ(static_cast<TestDialog*>(dialog)->parentAtBirth, c.expected) << c.id;
  }
  EXPECT_EQ(static_cast<TestDialog*>(factory_->GetModalDialog(86, nullptr, 0))->parentAtBirth, frame_);
}

TEST_F(DialogFactoryTest, ModelessDialogsAreCachedPerIdAndFreedWhenTheirWindowGoes) {
  CDialog* a = factory_->CreateModelessDialog(86, caller_, true);
  CDialog* b = factory_->CreateModelessDialog(87, caller_, false);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  ASSERT_TRUE(IsWindow(a->GetSafeHwnd()));
  EXPECT_FALSE(a->IsWindowVisible());
  EXPECT_EQ(factory_->CreateModelessDialog(86, caller_, true), a);
  EXPECT_EQ(factory_->FindModelessDialog(86, 0), a);
  // Its window closed by the user: the next lookup frees it and a new request makes another.
  ::DestroyWindow(a->GetSafeHwnd());
  EXPECT_EQ(factory_->FindModelessDialog(86, 0), nullptr);
  EXPECT_EQ(TestDialog::alive, 1);
  CDialog* child = factory_->CreateModelessDialog(18, caller_, false);  // child template on the frame
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(::GetParent(child->GetSafeHwnd()), frame_);
  EXPECT_EQ(factory_->DestroyModelessDialog(87, 0), 0);
  EXPECT_EQ(factory_->FindModelessDialog(87, 0), nullptr);
  EXPECT_TRUE(IsWindow(child->GetSafeHwnd()));
  EXPECT_EQ(factory_->FindModelessDialog(18, 0), child);
}

TEST_F(DialogFactoryTest, ASelfDeletingDialogLeavesNoDanglingEntry) {
  CDialog* dialog = factory_->CreateModelessDialog(75, nullptr, true);
  ASSERT_NE(dialog, nullptr);
  ::DestroyWindow(dialog->GetSafeHwnd());  // the dialog deletes itself
  EXPECT_EQ(TestDialog::alive, 0);
  EXPECT_EQ(factory_->FindModelessDialog(75, 0), nullptr);
  factory_->NotifyClientSkinChange();
  factory_->HideAllDialogs();
  factory_->EnableAllDialogs(TRUE);
  // Closed by the factory, live at its end: deleted exactly once either way.
  ASSERT_NE(factory_->CreateModelessDialog(75, nullptr, true), nullptr);
  EXPECT_EQ(factory_->DestroyModelessDialog(75, 0), 0);
  ASSERT_NE(factory_->CreateModelessDialog(75, nullptr, true), nullptr);
}

TEST_F(DialogFactoryTest, ReleaseWhileShownParksTheDialogUntilItsWindowGoes) {
  CDialog* dialog = factory_->GetModalDialog(23, caller_, 0);
  ASSERT_TRUE(dialog->Create(10, CWnd::FromHandle(caller_)));  // as if inside DoModal
  EXPECT_TRUE(factory_->IsModalDialogAlive(23, 0));
  EXPECT_EQ(factory_->ReleaseModalDialog(23), 0);
  MSG msg{};
  EXPECT_TRUE(PeekMessage(&msg, dialog->GetSafeHwnd(), WM_DIALOG_RELEASE, WM_DIALOG_RELEASE, PM_REMOVE));
  EXPECT_NE(factory_->GetModalDialog(23, caller_, 0), dialog);  // the id is free at once
  EXPECT_EQ(TestDialog::alive, 2);
  dialog->DestroyWindow();
  factory_->ReleaseModalDialog(1);
  EXPECT_EQ(TestDialog::alive, 1);
}

TEST_F(DialogFactoryTest, CommonMessageBoxesAreSingleInstancePerRecord) {
  auto record = Box(L"内容", L"标题");
  CDialog* first = ShowBox(record);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ShowBox(Box(L"内容", L"标题")), nullptr);
  CDialog* other = ShowBox(Box(L"内容", L"标题", 1));  // differs only in style
  ASSERT_NE(other, nullptr);
  CDialog* shifted = ShowBox(Box(L"内", L"容标题"));  // same characters, split differently
  ASSERT_NE(shifted, nullptr);
  CDialog* defaults = ShowBox(nullptr);
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(ShowBox(nullptr), nullptr);
  EXPECT_EQ(record->AddRef(), 2u);  // the call released what it was handed
  record->Release();
  for (CDialog* box : {first, other, shifted, defaults}) {
    factory_->ForgetCommonMessageBox(box);
    box->DestroyWindow();
    delete box;
  }
  CDialog* again = ShowBox(record);
  ASSERT_NE(again, nullptr);
  factory_->ForgetCommonMessageBox(again);
  again->DestroyWindow();
  delete again;
}

}  // namespace
