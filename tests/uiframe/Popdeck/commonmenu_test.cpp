// The general pop-up menu: opened through the factory with its context record, answering its owner once
// with the chosen row, and closing without an answer on focus loss and Escape.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../../uiframe/src/Popdeck/DCommonMenu.h"
#include "../../../uiframe/src/Popdeck/DKlinePeriodMenu.h"
#include "../../../uiframe/src/Popdeck/DMLineMenu.h"
#include "DuiTestApp.h"
#include "DialogFactory.h"
#include "DuidlgFactory.h"
#include "GlobalContext.h"
#include "Marketcore/QuoteCenter.h"
#include "SysDPI.h"
#include "TestEnvironment.h"
#include "win/input.h"
#include "win/paint.h"
#include "win/window.h"
#include "win/windowpos.h"

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId);

using namespace DuiLib;

namespace {

constexpr wchar_t kFactoryId[] = L"{B964E42A-6FCE-7FD3-DBCD-95BA001AD372}";
constexpr wchar_t kKey[] = L"CONTEXT_MENU_TEST_LIST";

QuoteListMenuItem Item(const wchar_t* text, int id = 0) {
  QuoteListMenuItem item;
  item.m_strText = text;
  item.m_nId = id;
  return item;
}
QuoteListMenuItem Separator() {
  QuoteListMenuItem item;
  item.m_bSeparator = 1;
  return item;
}

class CommonMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(frametest::ProcessEnvironment(), nullptr);
    CGlobalEnv::SetProgramFolder(std::filesystem::path(VZ_SOURCE_DIR).wstring().c_str());
    IUnknown* made = nullptr;
    ASSERT_EQ(GetClassObject(&made, kFactoryId), S_OK);
    factory_.Attach(dynamic_cast<IDuidlgFactory*>(made));
    frametest::ProcessEnvironment()->m_pDuidlgFactory = factory_.p;
    menu_ = dynamic_cast<Menu::DCommonMenu*>(factory_->GetSingleDialog(3, 0));
    ASSERT_NE(menu_, nullptr);
    ASSERT_TRUE(IsWindow(menu_->GetHWND()));
    other_ = (new Menu::DCommonMenu)->GetHWND();  // any other window that can take the focus
    ShowWindow(other_, SW_SHOWNOACTIVATE);
  }
  void TearDown() override {
    if (menu_) DestroyWindow(menu_->GetHWND());
    DestroyWindow(other_);
    duitest::Pump();
    EXPECT_EQ(factory_->FindSingleDialog(3, 0), nullptr);  // the menu told the factory it went
    frametest::ProcessEnvironment()->AccessContext(kKey, kKey, __FILE__, __LINE__, nullptr);
    frametest::ProcessEnvironment()->m_pDuidlgFactory.Release();
    frametest::ProcessEnvironment()->m_pSysDPI.Release();
    factory_.Release();
    CGlobalEnv::SetProgramFolder(nullptr);
  }

  // Stores the items under the key, as a caller does, and opens the menu at (x, y).
  BOOL Open(std::vector<QuoteListMenuItem> items, int x = 200, int y = 100, int placement = 1, int skin = -1) {
    CComPtr<CPackager<tagMenuQuoteListParam>> stored(new CPackager<tagMenuQuoteListParam>);
    stored->m_data.m_vecItems = std::move(items);
    stored->m_data.m_fnFirst = [this](const CString& data, int tag) {
      chosen_.push_back(std::string(duitest::Utf8(data.GetString())) + "#" + std::to_string(tag));
    };
    frametest::ProcessEnvironment()->AccessContext(kKey, kKey, __FILE__, __LINE__, stored);
    CComPtr<CPackager<tagMenuQuoteListParam>> param(new CPackager<tagMenuQuoteListParam>);
    param->m_data.m_nX = x;
    param->m_data.m_nY = y;
    param->m_data.m_strContextKey = kKey;
    param->m_data.m_nPlacement = placement;
    param->m_data.m_nSkin = skin;
    const BOOL shown = menu_->SetParam(param);
    duitest::Pump();
    UpdateWindow(menu_->GetHWND());
    return shown;
  }
  RECT Rect(HWND h) {
    RECT rc{};
    GetWindowRect(h, &rc);
    return rc;
  }
  // The centre of button row i in the menu's client area.
  POINT RowPoint(Menu::DCommonMenu* m, int i) {
    const RECT r = m->Buttons().at(size_t(i))->GetPos();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void ClickRow(Menu::DCommonMenu* m, int i) {
    const POINT p = RowPoint(m, i);
    duitest::MouseMove(m->GetHWND(), p.x, p.y);
    duitest::Click(m->GetHWND(), p.x, p.y);
    duitest::Pump();
  }
  bool Shown() { return IsWindowVisible(menu_->GetHWND()); }

  CComPtr<IDuidlgFactory> factory_;
  Menu::DCommonMenu* menu_ = nullptr;
  HWND other_ = nullptr;
  std::vector<std::string> chosen_;
};

TEST(CommonMenuCaption, SplitsTextAndMarker) {
  const struct {
    const wchar_t* caption;
    const char* text;
    const char* right;
    int image;
  } cases[] = {
      {L"查看行情", "查看行情", "", Menu::kImageNone},     {L"查看行情,回车", "查看行情", "回车", Menu::kImageNone},
      {L"加入自选分组,>", "加入自选分组", "", Menu::kImageArrow}, {L"默认自选,√", "默认自选", "", Menu::kImageTick},
      {L",,刷新,,F11", "刷新", "F11", Menu::kImageNone},   {L"a,b,c", "", "", Menu::kImageNone},
      {L"", "", "", Menu::kImageNone},
  };
  for (const auto& c : cases) {
    const Menu::CaptionParts parts = Menu::ParseCaption(c.caption);
    EXPECT_EQ(duitest::Utf8(parts.text.GetString()), c.text) << duitest::Utf8(c.caption);
    EXPECT_EQ(duitest::Utf8(parts.rightText.GetString()), c.right) << duitest::Utf8(c.caption);
    EXPECT_EQ(parts.image, c.image) << duitest::Utf8(c.caption);
  }
}

TEST_F(CommonMenuTest, ClickAnswersTheOwnerOnceAndHides) {
  ASSERT_TRUE(Open({Item(L"查看行情,回车", 1), Item(L"交易下单,空格", 2), Separator(), Item(L"刷新数据,F11", 7)}));
  ASSERT_TRUE(Shown());
  const RECT rc = Rect(menu_->GetHWND());
  EXPECT_EQ(rc.left, 200);
  EXPECT_EQ(rc.top, 100);
  EXPECT_EQ(rc.right - rc.left, 150);
  EXPECT_EQ(rc.bottom - rc.top, 3 * 30 + 1 + 2);
  EXPECT_EQ(GetFocus(), menu_->GetHWND());
  EXPECT_EQ(GetWindowLong(menu_->GetHWND(), GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW),
            WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  duitest::SaveScreen(menu_->GetHWND(), "popdeck_common_menu");
  ClickRow(menu_, 3);
  EXPECT_EQ(chosen_, std::vector<std::string>{"刷新数据,F11#7"});  // the caption unchanged, the item's id
  EXPECT_FALSE(Shown());
  // The separator row takes no click.
  ASSERT_TRUE(Open({Item(L"甲", 1), Separator(), Item(L"乙", 2)}));
  chosen_.clear();
  const RECT sep = menu_->Buttons()[1]->GetPos();
  duitest::Click(menu_->GetHWND(), (sep.left + sep.right) / 2, sep.top);
  duitest::Pump();
  EXPECT_TRUE(chosen_.empty());
}

TEST_F(CommonMenuTest, ClosedWithoutChoosingAnswersNothing) {
  const std::vector<QuoteListMenuItem> items{Item(L"查看行情", 1), Item(L"价格提醒", 3)};
  // Escape, the focus going elsewhere (a click on another window), the focus dropped.
  const std::vector<std::function<void()>> closers{
      [&] { duitest::Key(menu_->GetHWND(), VK_ESCAPE); },
      [&] { SetFocus(other_); },
      [&] { SetFocus(nullptr); },
  };
  for (size_t i = 0; i < closers.size(); ++i) {
    ASSERT_TRUE(Open(items));
    const POINT p = RowPoint(menu_, 1);
    duitest::MouseMove(menu_->GetHWND(), p.x, p.y);  // hovered, not chosen
    duitest::Pump();
    closers[i]();
    duitest::Pump();
    EXPECT_FALSE(Shown()) << "closer " << i;
    EXPECT_TRUE(IsWindow(menu_->GetHWND())) << "kept for the next time";
  }
  EXPECT_TRUE(chosen_.empty());
}

TEST_F(CommonMenuTest, RefusesAWrongParameterOrAMissingContext) {
  EXPECT_FALSE(menu_->SetParam(nullptr));
  CComPtr<CPackager<int>> wrong(new CPackager<int>);
  EXPECT_FALSE(menu_->SetParam(wrong));
  CComPtr<CPackager<tagMenuQuoteListParam>> param(new CPackager<tagMenuQuoteListParam>);
  param->m_data.m_strContextKey = L"CONTEXT_MENU_NOBODY_STORED_THIS";
  EXPECT_FALSE(menu_->SetParam(param));
  frametest::ProcessEnvironment()->AccessContext(kKey, kKey, __FILE__, __LINE__, wrong);
  param->m_data.m_strContextKey = kKey;
  EXPECT_FALSE(menu_->SetParam(param));
  EXPECT_FALSE(Shown());
}

TEST_F(CommonMenuTest, SubMenuAnswersGroupAndKeyAndOpensLeftAtTheEdge) {
  QuoteListMenuItem groups = Item(L"加入自选分组,>", 5);
  for (const wchar_t* name : {L"默认自选,√", L"农产品"}) {
    QuoteListMenuItem sub = Item(name, 9);
    sub.m_strGroup = L"加入自选分组";
    groups.m_vecSubItems.push_back(sub);
  }
  groups.m_vecSubItems[1].m_strKey = L"agri";
  ASSERT_TRUE(Open({Item(L"查看行情", 1), groups}));
  const POINT p = RowPoint(menu_, 1);
  duitest::MouseMove(menu_->GetHWND(), p.x, p.y);
  duitest::Pump();
  Menu::DCommonMenu* sub = menu_->SubMenu();
  ASSERT_NE(sub, nullptr);
  ASSERT_TRUE(IsWindowVisible(sub->GetHWND()));
  const RECT top = Rect(menu_->GetHWND()), side = Rect(sub->GetHWND());
  EXPECT_EQ(side.left, top.right - 1);
  EXPECT_EQ(side.top, top.top + 1 + 30);
  EXPECT_EQ(GetFocus(), menu_->GetHWND());  // the focus stays on the top menu
  UpdateWindow(sub->GetHWND());
  UpdateWindow(menu_->GetHWND());
  EXPECT_EQ(menu_->Buttons()[1]->m_bSelected, 1);  // the open row stays marked
  EXPECT_EQ(duitest::Pixel(menu_->GetHWND(), 5, 1 + 30 + 3), RGB(0x2C, 0x31, 0x3A));
  duitest::SaveScreen(menu_->GetHWND(), "popdeck_common_menu_parent");
  duitest::SaveScreen(sub->GetHWND(), "popdeck_common_menu_sub");
  // The row with sub-items itself is never chosen.
  duitest::Click(menu_->GetHWND(), p.x, p.y);
  duitest::Pump();
  EXPECT_TRUE(chosen_.empty());
  ClickRow(sub, 1);
  EXPECT_EQ(chosen_, std::vector<std::string>{"加入自选分组,agri#9"});
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(IsWindowVisible(sub->GetHWND()));

  // Near the right edge of the work area: the menu moves left, the sub-menu opens on its left.
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  ASSERT_TRUE(Open({Item(L"查看行情", 1), groups}, area.right - 20, 100));
  EXPECT_EQ(Rect(menu_->GetHWND()).right, area.right);
  duitest::MouseMove(menu_->GetHWND(), p.x, p.y);
  duitest::Pump();
  EXPECT_LT(Rect(menu_->SubMenu()->GetHWND()).right, Rect(menu_->GetHWND()).left + 10);
}

TEST_F(CommonMenuTest, KeysWalkChoosableRowsAndEnterSubMenus) {
  QuoteListMenuItem more = Item(L"更多,>", 4);
  QuoteListMenuItem deep = Item(L"以收盘价计算", 8);
  deep.m_strGroup = L"更多";
  more.m_vecSubItems = {deep};
  QuoteListMenuItem off = Item(L"不可用", 2);
  off.m_bSeparator = 1;  // a separator row is skipped
  ASSERT_TRUE(Open({Item(L"查看行情", 1), off, Item(L"价格提醒", 3), more}));
  const HWND h = menu_->GetHWND();
  duitest::Key(h, VK_DOWN);
  duitest::Key(h, VK_DOWN);
  duitest::Pump();
  EXPECT_EQ(menu_->KeyRow(), 2);
  duitest::Key(h, VK_UP);
  duitest::Key(h, VK_UP);  // wraps to the last row, which opens its sub-menu
  duitest::Pump();
  EXPECT_EQ(menu_->KeyRow(), 3);
  ASSERT_NE(menu_->SubMenu(), nullptr);
  EXPECT_TRUE(menu_->IsSubMenuShown());
  duitest::Key(h, VK_RIGHT);
  duitest::Key(h, VK_RETURN);
  duitest::Pump();
  EXPECT_EQ(chosen_, std::vector<std::string>{"更多,以收盘价计算#8"});
  EXPECT_FALSE(Shown());
  // Return on a plain row chooses it.
  chosen_.clear();
  ASSERT_TRUE(Open({Item(L"查看行情", 1), Item(L"价格提醒", 3)}));
  duitest::Key(h, VK_DOWN);
  duitest::Key(h, VK_RETURN);
  duitest::Pump();
  EXPECT_EQ(chosen_, std::vector<std::string>{"查看行情#1"});
}

TEST_F(CommonMenuTest, PaintedRowsHonourEnabledAndDimmed) {
  auto painted = [](const wchar_t* text, int id, bool enabled, bool dimmed) {
    QuoteListMenuItem item = Item(text, id);
    item.m_bPainted = 1;
    item.m_bEnabled = enabled;
    item.m_bDimmed = dimmed;
    return item;
  };
  QuoteListMenuItem sep = Separator();
  sep.m_bPainted = 1;
  ASSERT_TRUE(Open({painted(L"画线", 1, true, false), sep, painted(L"锁定", 2, false, false),
                    painted(L"隐藏,√", 3, true, true)}));
  Menu::CCommonMenuLayoutUI* layout = menu_->GetLayout();
  ASSERT_EQ(layout->m_vecRows.size(), 4u);
  const HWND h = menu_->GetHWND();
  auto rowY = [](int before, int separators) { return 1 + before * 30 + separators + 15; };
  EXPECT_EQ(layout->HitTest({50, rowY(0, 0)}), 0);
  EXPECT_EQ(layout->HitTest({50, 1 + 30}), -1);  // the separator line
  EXPECT_EQ(layout->HitTest({50, rowY(1, 1)}), -1);  // disabled
  EXPECT_EQ(layout->HitTest({50, rowY(2, 1)}), 3);
  duitest::MouseMove(h, 50, rowY(2, 1));
  duitest::Pump();
  UpdateWindow(h);
  duitest::SaveScreen(h, "popdeck_common_menu_painted");
  duitest::Click(h, 50, rowY(1, 1));  // disabled: nothing
  duitest::MouseMove(h, 50, rowY(2, 1));
  duitest::Click(h, 50, rowY(2, 1));  // dimmed but choosable
  duitest::Pump();
  EXPECT_EQ(chosen_, std::vector<std::string>{"隐藏,√#3"});
}

TEST_F(CommonMenuTest, PlacementAndScaleFollowTheRecordAndTheDpiService) {
  const std::vector<QuoteListMenuItem> items{Item(L"查看行情", 1), Separator(), Item(L"行情设置", 2)};
  // Placement 0: the bottom edge at y, never above the screen top.
  ASSERT_TRUE(Open(items, 300, 400, 0));
  EXPECT_EQ(Rect(menu_->GetHWND()).bottom, 400);
  ASSERT_TRUE(Open(items, 300, 20, 0));
  EXPECT_EQ(Rect(menu_->GetHWND()).top, 0);
  // A list taller than the work area is as tall as the area and scrolls.
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  std::vector<QuoteListMenuItem> many;
  for (int i = 0; i < 60; ++i) many.push_back(Item((L"合约" + std::to_wstring(i)).c_str(), i));
  ASSERT_TRUE(Open(many, 10, 10));
  EXPECT_EQ(Rect(menu_->GetHWND()).bottom - Rect(menu_->GetHWND()).top, area.bottom - area.top);
  EXPECT_GT(menu_->GetLayout()->GetScrollRange().cy, 0);

  CComPtr<CSysDPI> dpi(new CSysDPI);
  dpi->m_nScalePercent = 150;
  dpi->m_nScaleMode = 2;
  frametest::ProcessEnvironment()->m_pSysDPI = dpi.p;
  ASSERT_TRUE(Open(items, 200, 100, 1, 1));  // light
  EXPECT_EQ(Rect(menu_->GetHWND()).right - Rect(menu_->GetHWND()).left, 225);
  EXPECT_EQ(Rect(menu_->GetHWND()).bottom - Rect(menu_->GetHWND()).top, 2 * 45 + 1 + 2);
  EXPECT_TRUE(menu_->IsLight());
  EXPECT_EQ(duitest::Pixel(menu_->GetHWND(), 100, 20), RGB(0xFA, 0xFA, 0xFA));
  duitest::SaveScreen(menu_->GetHWND(), "popdeck_common_menu_light_150");
}

}  // namespace

namespace {

// Receives what the period menu posts to its chart.
class Chart : public CMessageTarget {
 public:
  Chart() { handle = pf::CreateTargetWindow(this); }
  ~Chart() override { DestroyWindow(handle); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KLINE_PERIOD_CHOSEN) periods.push_back(int(wParam));
    if (message == WM_MLINE_DAYS_CHOSEN) days.push_back({int(wParam), int(lParam)});
    return DefWindowProc(handle, message, wParam, lParam);
  }
  HWND handle = nullptr;
  std::vector<int> periods;
  std::vector<std::pair<int, int>> days;
};

}  // namespace

TEST_F(CommonMenuTest, PeriodMenuListsTheLastRowsOfItsTableAndPostsTheChoice) {
  Chart chart;
  QuoteCenter::GetInstance();  // posts to windows and element containers
  auto* menu = dynamic_cast<DKlinePeriodMenu*>(factory_->CreateModelessDialog(22, 0, false));
  ASSERT_NE(menu, nullptr);
  const HWND h = menu->GetHWND();
  auto open = [&](int16_t market, int rows, int current) {
    CComPtr<CPackager<tagMenuKPeriodParam>> param(new CPackager<tagMenuKPeriodParam>);
    param->m_data = {rows, current, market, uint32_t(reinterpret_cast<uintptr_t>(chart.handle)), 300, 120};
    EXPECT_TRUE(menu->SetParam(param));
    duitest::Pump();
    UpdateWindow(h);
  };
  auto captions = [&] {
    std::vector<std::string> out;
    auto* root = dynamic_cast<CContainerUI*>(menu->GetPaintManager()->GetRoot());
    for (int i = 0; root && i < root->GetCount(); ++i) out.push_back(duitest::Utf8(root->GetItemAt(i)->GetText()));
    return out;
  };
  EXPECT_FALSE(menu->SetParam(nullptr));
  // A domestic market: the last five of eleven rows; a click on "年k" posts period 12.
  open(1, 5, 8);
  EXPECT_EQ(captions(), (std::vector<std::string>{"日k", "周k", "月k", "季k", "年k"}));
  EXPECT_EQ(Rect(h).right - Rect(h).left, 75);
  EXPECT_EQ(Rect(h).bottom - Rect(h).top, 5 * 30 + 4);
  duitest::SaveScreen(h, "popdeck_kline_period_menu");
  duitest::Click(h, 30, 1 + 4 * 30 + 15);
  duitest::Pump();
  EXPECT_EQ(chart.periods, std::vector<int>{12});
  EXPECT_FALSE(IsWindowVisible(h)) << "a choice hides the menu";
  // Another market: the whole table of fifteen; the current period draws in orange.
  open(113, 15, 101);
  ASSERT_EQ(captions().size(), 15u);
  EXPECT_EQ(captions()[3], "10分");
  auto* tenMinutes = dynamic_cast<COptionUI*>(menu->GetPaintManager()->FindControl(L"3"));
  ASSERT_NE(tenMinutes, nullptr);
  EXPECT_EQ(tenMinutes->GetTextColor(), 0xFFFF8740u);
  // No rows for 0 or more rows than the table; the window keeps its height; 75 wide at 150 % too.
  CComPtr<CSysDPI> dpi(new CSysDPI);
  dpi->m_nScalePercent = 150;
  dpi->m_nScaleMode = 2;
  frametest::ProcessEnvironment()->m_pSysDPI = dpi.p;
  for (int rows : {0, 16}) {
    open(113, rows, 1);
    EXPECT_TRUE(captions().empty()) << rows;
    EXPECT_EQ(Rect(h).bottom - Rect(h).top, rows * 30 + 4);
    EXPECT_EQ(Rect(h).right - Rect(h).left, 75);
  }
  // Losing the focus hides it without a choice.
  open(1, 3, 7);
  chart.periods.clear();
  SetFocus(other_);
  duitest::Pump();
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_TRUE(chart.periods.empty());
  DestroyWindow(h);
  duitest::Pump();
  QuoteCenter::ReleaseInstance();
}

TEST_F(CommonMenuTest, DaysMenuMarksTheChartsChoicePostsEveryChoiceAndCountsChanges) {
  Chart chart;
  QuoteCenter::GetInstance();
  std::vector<std::wstring> counted;
  GetQuoteCenterNeighbours().recordEvent = [&](int kind, const std::wstring& key) {
    if (kind == 203) counted.push_back(key);
  };
  auto* menu = dynamic_cast<DMLineMenu*>(factory_->CreateModelessDialog(21, 0, false));
  ASSERT_NE(menu, nullptr);
  const HWND h = menu->GetHWND();
  auto open = [&](int current, bool halfDay) {
    CComPtr<CPackager<tagMenuMLineParam>> param(new CPackager<tagMenuMLineParam>);
    param->m_data.currentDays = current;
    param->m_data.messageValue = 77;
    param->m_data.container = uint32_t(reinterpret_cast<uintptr_t>(chart.handle));
    param->m_data.x = 250;
    param->m_data.y = 90;
    param->m_data.halfDay = halfDay;
    EXPECT_TRUE(menu->SetParam(param));
    duitest::Pump();
    UpdateWindow(h);
  };
  auto click = [&](int row) {
    duitest::Click(h, 30, 1 + row * 30 + 15);
    duitest::Pump();
  };
  EXPECT_FALSE(menu->SetParam(nullptr));
  const struct {
    bool halfDay;
    int current, rows, selected, clickRow, posted;
    const wchar_t* counted;  // null: the choice did not change
  } cases[] = {
      {false, 2, 5, 2, 2, 2, nullptr},                 // "3日" again: posted, not counted
      {false, 0, 5, 0, 3, 3, L"hq.kline.4ri"},         // "4日"
      {true, -1, 6, 0, 1, 0, L"hq.kline.fenshi"},      // "当日" after "半日"
      {true, 4, 6, 5, 0, -1, L"hq.kline.fenshi"},      // "半日"
  };
  for (const auto& c : cases) {
    chart.days.clear();
    counted.clear();
    open(c.current, c.halfDay);
    EXPECT_EQ(Rect(h).bottom - Rect(h).top, c.rows * 30 + 2);
    EXPECT_EQ(Rect(h).right - Rect(h).left, 66);
    EXPECT_EQ(menu->SelectedRow(), c.selected);
    if (c.halfDay && c.current == 4) duitest::SaveScreen(h, "popdeck_mline_menu");
    click(c.clickRow);
    EXPECT_EQ(chart.days, (std::vector<std::pair<int, int>>{{c.posted, 77}}));
    EXPECT_EQ(counted, c.counted ? std::vector<std::wstring>{c.counted} : std::vector<std::wstring>{});
    EXPECT_FALSE(IsWindowVisible(h));
  }
  // At 150 % the rows grow with the scale.
  CComPtr<CSysDPI> dpi(new CSysDPI);
  dpi->m_nScalePercent = 150;
  dpi->m_nScaleMode = 2;
  frametest::ProcessEnvironment()->m_pSysDPI = dpi.p;
  open(0, false);
  EXPECT_EQ(Rect(h).right - Rect(h).left, 99);
  EXPECT_EQ(Rect(h).bottom - Rect(h).top, 5 * 45 + 2);
  duitest::SaveScreen(h, "popdeck_mline_menu_150");
  DestroyWindow(h);
  duitest::Pump();
  GetQuoteCenterNeighbours().recordEvent = nullptr;
  QuoteCenter::ReleaseInstance();
}
