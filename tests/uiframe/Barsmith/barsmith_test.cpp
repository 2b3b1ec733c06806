// The window tool factory over stand-in tool bar classes, the pop-up flag block and the text helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "../../../uiframe/src/Barsmith/CWToolFactory.h"
#include "../../../uiframe/src/Barsmith/PopupDlgShare.h"
#include "../../../uiframe/src/Barsmith/ToolWindowTable.h"
#include "../../../uiframe/src/Barsmith/WideText.h"
#include "mfc/winthread.h"
#include "mfc/wnd.h"
#include "win/comptr.h"
#include "win/mapping.h"
#include <thread>

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId);

namespace {

constexpr wchar_t kFactoryId[] = L"{D07D8A0C-DBB5-58a6-0131-34C6590C7EB1}";
const wchar_t* const kClasses[] = {L"CCaptionBarWnd", L"CBottomBarWnd", L"CNaviToolBarWndTop", L"CCaptionBarWndCtp"};

class ToolBar : public CWnd {
 public:
  explicit ToolBar(bool f) : flag(f) { ++alive; }
  ~ToolBar() override { --alive; }
  bool flag;
  static inline int alive = 0;
};

CWnd* MakeToolBar(bool flag) { return new ToolBar(flag); }

class ToolFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const wchar_t* name : kClasses) RegisterToolWindowClass(name, MakeToolBar);
    ASSERT_TRUE(main_.CreateEx(0, nullptr, L"main", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr));
    thread_.m_pMainWnd = &main_;
    pf::SetCurrentWinThread(&thread_);
    IUnknown* made = nullptr;
    ASSERT_EQ(GetClassObject(&made, kFactoryId), S_OK);
    factory_.Attach(dynamic_cast<IWindowToolFactory*>(made));
  }
  void TearDown() override {
    factory_.Release();
    EXPECT_EQ(ToolBar::alive, 0);
    pf::SetCurrentWinThread(nullptr);
    main_.DestroyWindow();
    for (const wchar_t* name : kClasses) UnregisterToolWindowClass(name);
  }
  CWinThread thread_;
  CWnd main_;
  CComPtr<IWindowToolFactory> factory_;
};

TEST_F(ToolFactoryTest, WindowTypesMakeTheirChildWindowsOnce) {
  struct Case {
    UINT type;
    const wchar_t* name;
    UINT id;
    bool flag;
  };
  for (const Case& c : {Case{1, L"Caption", 3000, false}, Case{3, L"Bottom", 3002, false},
                        Case{5, L"ToolBar", 3012, false}, Case{11, L"CaptionCtp", 3000, false},
                        Case{12, L"CaptionCtp", 3000, true}}) {
    CWnd* window = factory_->GetToolWindow(c.type);
    ASSERT_NE(window, nullptr) << c.type;
    EXPECT_EQ(factory_->GetToolWindow(c.type), window);
    EXPECT_EQ(static_cast<ToolBar*>(window)->flag, c.flag);
    HWND h = window->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(h)) << c.type;
    EXPECT_EQ(GetParent(h), main_.GetSafeHwnd());
    EXPECT_EQ(static_cast<UINT>(GetDlgCtrlID(h)), c.id);
    EXPECT_TRUE(GetWindowLongPtr(h, GWL_STYLE) & WS_VISIBLE);
    wchar_t text[32] = {};
    GetWindowText(h, text, 32);
    EXPECT_STREQ(text, c.name);
  }
  EXPECT_NE(factory_->GetToolWindow(11), factory_->GetToolWindow(12));
  // Outside the table, or a class not built yet: null, and the next call tries again.
  for (UINT type : {0u, 2u, 8u, 13u, 4u, 7u}) EXPECT_EQ(factory_->GetToolWindow(type), nullptr) << type;
  EXPECT_EQ(ToolBar::alive, 5);
  EXPECT_EQ(factory_->DestroyAllToolWindows(), 1);
  EXPECT_EQ(ToolBar::alive, 0);
  EXPECT_EQ(factory_->DestroyAllToolWindows(), 1);
  EXPECT_NE(factory_->GetToolWindow(1), nullptr);
}

TEST(BarsmithModule, ServesItsExactClassIdOnly) {
  IUnknown* out = nullptr;
  EXPECT_EQ(GetClassObject(&out, L"{d07d8a0c-dbb5-58a6-0131-34c6590c7eb1}"), E_FAIL);
  EXPECT_EQ(GetClassObject(&out, L"{A3513E96-E324-98e7-E3C5-40A2FE2310D1}"), E_FAIL);  // element not built
  EXPECT_EQ(out, nullptr);
}

std::string ReadBlock(size_t* size) {
  HANDLE h = OpenFileMappingW(FILE_MAP_READ, FALSE, kPopupFlagMappingName);
  if (!h) return "<none>";
  const char* view = static_cast<const char*>(MapViewOfFile(h, FILE_MAP_READ, 0, 0, 0));
  std::string text = view ? std::string(view) : "<no view>";
  if (view) UnmapViewOfFile(view);
  CloseHandle(h);
  struct stat st {};
  if (stat(pf::NamedObjectFile(kPopupFlagMappingName).c_str(), &st) == 0) *size = static_cast<size_t>(st.st_mode);
  return text;
}

TEST(PopupDlgShare, PublishesTheFlagForThisUserOnly) {
  size_t mode = 0;
  {
    CPopupDlgShare share;
    share.WritePopupFlag(true);
    EXPECT_EQ(ReadBlock(&mode), R"({"popupDlg":true})");
    EXPECT_EQ(mode & 0777, 0600u);
    share.WritePopupFlag(false);  // replaces the first block
    EXPECT_EQ(ReadBlock(&mode), R"({"popupDlg":false})");
    // A reader still holding the shorter block: the longer text is not written past its end.
    share.WritePopupFlag(true);
    HANDLE reader = OpenFileMappingW(FILE_MAP_READ, FALSE, kPopupFlagMappingName);
    ASSERT_NE(reader, nullptr);
    share.WritePopupFlag(false);
    const std::string now = ReadBlock(&mode);
    EXPECT_TRUE(now == R"({"popupDlg":true})" || now == R"({"popupDlg":false})") << now;
    CloseHandle(reader);
  }
  EXPECT_EQ(ReadBlock(&mode), "<none>");  // the share's end lets the block go
}

TEST(PopupDlgShare, GivesUpWhileTheUpdaterHoldsTheMutex) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, kPopupFlagMutexName);
  ASSERT_NE(mutex, nullptr);
  std::thread writer([] {
    CPopupDlgShare share;
    share.WritePopupFlag(true);
    size_t mode = 0;
    EXPECT_EQ(ReadBlock(&mode), "<none>");
  });
  writer.join();
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

TEST(WideText, SplitAndTrim) {
  struct Case {
    std::wstring text;
    bool trim;
    std::vector<std::wstring> pieces;
  };
  for (const Case& c : {Case{L"a,,b", false, {L"a", L"", L"b"}}, Case{L" a ,\u3000b\t", true, {L"a", L"b"}},
                        Case{L" a ,b", false, {L" a ", L"b"}}, Case{L"", false, {L""}}, Case{L",,", true, {L"", L"", L""}}}) {
    std::vector<std::wstring> pieces;
    SplitWideText(c.text, L',', c.trim, pieces);
    EXPECT_EQ(pieces, c.pieces);
  }
  struct TrimCase {
    std::wstring text;
    int sides;
    std::wstring result;
    int removed;
  };
  for (const TrimCase& c : {TrimCase{L"  x ", 1, L"x ", 1}, TrimCase{L"  x ", 2, L"  x", 2}, TrimCase{L"  x ", 3, L"x", 3},
                            TrimCase{L"x", 3, L"x", 0}, TrimCase{L"   ", 3, L"", 3}, TrimCase{L"", 3, L"", 0}}) {
    std::wstring result = L"old";
    EXPECT_EQ(TrimWideText(c.text, WideTrimSet(), c.sides, result), c.removed) << c.sides;
    EXPECT_EQ(result, c.result);
  }
  EXPECT_EQ(WideFromGbk("\xd6\xd0\xce\xc4"), L"中文");
}

}  // namespace
