// The code-input element over the shipped demo dictionary: typing "rb" lists the rebar contracts, keys
// move in the list and Enter picks, a whole code completes and closes the list while deleting does not,
// every user change reaches the parent as 768 and set texts do not, and an element released while its
// list is open takes the list with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/dict/StockDictCenter.h"
#include "SkinFixture.h"
#include "SmartKeyBoard.h"
#include "win/input.h"
#include "win/message.h"

namespace {

class SmartKeyBoardTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    user = std::filesystem::temp_directory_path() / ("smartkb_" + std::to_string(::getpid()));
    std::filesystem::create_directories(user);
    GetDictFolders() = DictFolders{user.wstring(), std::filesystem::path(VZ_BIN_DIR).wstring()};
    SkinTest::SetUp();
    parent = MakeParent();
    element = Make(new CElementSmartKeyBorad, L"code", {20, 20, 200, 44}, parent);
    element->SetMatchedMarketType(4);
    ASSERT_NE(element->GetEditWnd(), nullptr);
    edit = element->GetEditWnd()->m_hWnd;
    list = element->GetListWnd()->m_hWnd;
  }
  void TearDown() override {
    SkinTest::TearDown();
    StockDictCenter::ReleaseInstance();
    GetDictFolders() = DictFolders{};
    std::filesystem::remove_all(user);
  }
  void Type(const std::wstring& s) {
    for (wchar_t c : s) ::PostMessage(edit, WM_CHAR, c, 1);
    uitest::Pump();
  }
  void Key(UINT vk) {
    ::PostMessage(edit, WM_KEYDOWN, vk, 1);
    if (vk == VK_BACK) ::PostMessage(edit, WM_CHAR, 8, 1);
    uitest::Pump();
  }
  std::wstring Text() {
    CString t;
    element->GetText(t);
    return t.GetString();
  }
  std::vector<std::wstring> Listed() {
    std::vector<std::wstring> out;
    for (const auto& item : element->GetListWnd()->Proposals()) out.emplace_back(item.code);
    return out;
  }
  int Changes() {
    const auto codes = parent->Codes();
    return static_cast<int>(std::count(codes.begin(), codes.end(), kSmartCodeChanged));
  }

  std::filesystem::path user;
  skintest::Parent* parent = nullptr;
  CElementSmartKeyBorad* element = nullptr;
  HWND edit = nullptr, list = nullptr;
};

TEST_F(SmartKeyBoardTest, TypingRbListsTheRebarContractsAndEnterPicksOne) {
  Type(L"rb");
  std::vector<std::wstring> expected;
  for (int m = 1; m <= 12; ++m) expected.push_back(L"rb25" + std::wstring(m < 10 ? L"0" : L"") + std::to_wstring(m));
  EXPECT_EQ(Listed(), expected);
  for (const auto& item : element->GetListWnd()->Proposals()) EXPECT_EQ(item.market, 113);
  EXPECT_TRUE(::IsWindowVisible(list));
  EXPECT_EQ(Changes(), 2) << "one per change of the text";
  EXPECT_FALSE(element->IsMatchComplete());
  uitest::Pump();
  uitest::SaveScreen(list, "smart_keyboard_rb");
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_UP);
  EXPECT_EQ(element->GetListWnd()->GetCurSel(), 1);
  Key(VK_RETURN);
  EXPECT_EQ(Text(), L"rb2502");
  EXPECT_TRUE(element->IsMatchComplete());
  EXPECT_FALSE(::IsWindowVisible(list));
  EXPECT_EQ(Changes(), 3);
  tagTradeStockName picked{};
  element->GetText(picked);
  EXPECT_EQ(picked.market, 113);
  EXPECT_STREQ(picked.code, "rb2502");
}

TEST_F(SmartKeyBoardTest, AWholeCodeCompletesAndClosesTheListDeletingLeavesTheText) {
  Type(L"RB2505");
  EXPECT_EQ(Text(), L"rb2505") << "completed to the dictionary's code";
  EXPECT_TRUE(element->IsMatchComplete());
  EXPECT_FALSE(::IsWindowVisible(list));
  Key(VK_BACK);
  EXPECT_EQ(Text(), L"rb250");
  EXPECT_FALSE(element->IsMatchComplete());
  EXPECT_TRUE(::IsWindowVisible(list));
  const int before = Changes();
  element->SetText(L"rb2507");
  element->SetText(L"zz");
  uitest::Pump();
  EXPECT_EQ(Changes(), before) << "set texts are not the user's changes";
  EXPECT_EQ(Text(), L"zz");
  element->SetMatchedMarketType(9);
  element->SetText(L"");
  Type(L"rb");
  EXPECT_TRUE(Listed().empty()) << "an unknown market choice gives an empty market set";
  EXPECT_FALSE(::IsWindowVisible(list));
}

TEST_F(SmartKeyBoardTest, AnElementReleasedWithItsListOpenTakesTheListWithIt) {
  Type(L"rb");
  ASSERT_TRUE(::IsWindowVisible(list));
  // a click already on its way to the list
  ::PostMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 30));
  auto it = std::find_if(made.begin(), made.end(), [&](const auto& p) { return p.p == element; });
  ASSERT_NE(it, made.end());
  element->ReleaseObject();
  host.elements.erase(element->GetID());
  made.erase(it);
  element = nullptr;
  parent->ReleaseObject();  // drops the last reference to its child
  uitest::Pump();
  EXPECT_FALSE(::IsWindow(list));
  EXPECT_FALSE(::IsWindow(edit));
}

}  // namespace
