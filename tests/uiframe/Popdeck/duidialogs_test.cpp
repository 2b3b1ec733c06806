// The DuiLib windows of the common dialog factory: opened by dialog id, answering modally, and the shipped
// skins holding every control the windows look up, of the kind they use.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "../../../uiframe/src/Popdeck/DAbout.h"
#include "../../../uiframe/src/Popdeck/DChartSettingMenus.h"
#include "../../../uiframe/src/Popdeck/DMessageBox.h"
#include "../../../uiframe/src/Popdeck/DOptionMarkMenu.h"
#include "../../../uiframe/src/Popdeck/DYesNoCancel.h"
#include "DuiTestApp.h"
#include "DialogFactory.h"
#include "DuidlgFactory.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/DuiDialogOps.h"
#include "Marketcore/MessageBoxData.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/dict/StockAdjust.h"
#include "SysDPI.h"
#include "TestEnvironment.h"
#include "win/crt.h"
#include "win/paint.h"
#include "win/timer.h"
#include "win/window.h"
#include "win/windowpos.h"

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId);

using namespace DuiLib;

namespace {

constexpr wchar_t kFactoryId[] = L"{B964E42A-6FCE-7FD3-DBCD-95BA001AD372}";

class DuiDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(frametest::ProcessEnvironment(), nullptr);
    CGlobalEnv::SetProgramFolder(std::filesystem::path(VZ_SOURCE_DIR).wstring().c_str());
    IUnknown* made = nullptr;
    ASSERT_EQ(GetClassObject(&made, kFactoryId), S_OK);
    factory_.Attach(dynamic_cast<IDuidlgFactory*>(made));
    ASSERT_TRUE(factory_);
    // In slot 17 as the host keeps it: windows tell it when they go.
    frametest::ProcessEnvironment()->m_pDuidlgFactory = factory_.p;
  }
  void TearDown() override {
    frametest::ProcessEnvironment()->m_pDuidlgFactory.Release();
    factory_.Release();
    CGlobalEnv::SetProgramFolder(nullptr);
  }
  CComPtr<IDuidlgFactory> factory_;
};

// A box still open long after its answer was posted is closed with a code no button gives, so a missed
// click fails the test instead of hanging it.
HWND g_open = nullptr;
constexpr UINT kStuck = 99;
void CloseStuck(HWND, UINT, UINT_PTR, DWORD) {
  if (IsWindow(g_open)) PostMessage(g_open, WM_CLOSE, kStuck, 0);
}

// Clicks the named control of a factory window once its modal loop runs.
void PostClick(CWindowWnd* window, LPCTSTR name) {
  auto* impl = dynamic_cast<WindowImplBase*>(window);
  ASSERT_NE(impl, nullptr);
  CControlUI* c = impl->GetPaintManager()->FindControl(name);
  ASSERT_NE(c, nullptr) << duitest::Utf8(name);
  const RECT r = c->GetPos();
  ASSERT_GT(r.right, r.left) << "not laid out";
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  const HWND h = window->GetHWND();
  PostMessage(h, WM_MOUSEMOVE, 0, at);
  PostMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessage(h, WM_LBUTTONUP, 0, at);
}

TEST_F(DuiDialogsTest, YesNoCancelReturnsTheButtonPressed) {
  const struct {
    LPCTSTR button;  // null: Escape
    UINT result;
  } cases[] = {{L"yes_no_yes", 2}, {L"yes_no_no", 1}, {L"yes_no_cancel", 0}, {L"yes_no_close", 0}, {nullptr, 0}};
  for (const auto& c : cases) {
    CWindowWnd* box = factory_->GetModalDialog(33, nullptr, false);
    ASSERT_NE(box, nullptr);
    const HWND h = box->GetHWND();
    ASSERT_TRUE(IsWindow(h));
    RECT rc{};
    GetWindowRect(h, &rc);
    EXPECT_EQ(rc.right - rc.left, 320);  // sized by its skin
    EXPECT_EQ(rc.bottom - rc.top, 150);
    ShowWindow(h, SW_SHOWNOACTIVATE);  // laid out before the clicks are placed
    UpdateWindow(h);
    g_open = h;
    const UINT_PTR guard = SetTimer(nullptr, 0, 30000, CloseStuck);
    if (c.button == nullptr) {
      PostMessage(h, WM_KEYDOWN, VK_ESCAPE, 1);
    } else {
      if (c.result == 1) duitest::SaveScreen(h, "popdeck_yes_no_cancel");
      PostClick(box, c.button);
    }
    // Through the modal operation other libraries use, as they would.
    ASSERT_TRUE(GetDuiDialogOps().Complete());
    EXPECT_EQ(UINT(GetDuiDialogOps().doModal(box)), c.result) << (c.button ? duitest::Utf8(c.button) : "Escape");
    KillTimer(nullptr, guard);
    duitest::Pump();
    EXPECT_FALSE(IsWindow(h));  // the box deleted itself; the factory forgot it
    EXPECT_EQ(factory_->IsModalDialogAlive(33), 0);
  }
}

// The library's shared operations on any of its windows: a control's text by name, and the message that
// goes through the business-function registry (not built: refused, noted once).
TEST_F(DuiDialogsTest, SharedOperationsReadControlsAndRefuseMessagesWithoutTheRegistry) {
  auto* box = dynamic_cast<DuiDialogBase*>(factory_->GetModalDialog(33, nullptr, false));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(duitest::Utf8(box->GetControlText(L"yes_no_yes")), "是");
  EXPECT_EQ(duitest::Utf8(box->GetControlText(L"no_such_control")), "");
  EXPECT_FALSE(box->ShowMessage(L"交易密码修改成功"));
  DestroyWindow(box->GetHWND());
  duitest::Pump();
}

TEST_F(DuiDialogsTest, SkinChangeNoticeRecoloursTheOpenBox) {
  ColorConfig* colors = ColorConfig::GetInstance();
  ASSERT_EQ(colors->GetClientSkinColor(), CLIENT_SKIN_COLOR_BLACK);  // switching needs the skin services
  CWindowWnd* box = factory_->GetModalDialog(33, nullptr, false);
  ASSERT_NE(box, nullptr);
  const HWND h = box->GetHWND();
  ShowWindow(h, SW_SHOWNOACTIVATE);
  UpdateWindow(h);
  EXPECT_EQ(duitest::Pixel(h, 160, 60), RGB(0x1A, 0x1C, 0x20));  // black skin from the start
  // The notice applies the skin again over what was painted meanwhile.
  auto* impl = dynamic_cast<WindowImplBase*>(box);
  impl->GetPaintManager()->FindControl(L"yes_no_bk")->SetBkColor(0xFFFF0000);
  UpdateWindow(h);
  EXPECT_EQ(duitest::Pixel(h, 160, 60), RGB(0xFF, 0, 0));
  PostMessage(h, WM_CLIENT_SKIN_CHANGED, 0, 0);
  duitest::Pump();
  UpdateWindow(h);
  EXPECT_EQ(duitest::Pixel(h, 160, 60), RGB(0x1A, 0x1C, 0x20));
  duitest::SaveScreen(h, "popdeck_yes_no_cancel_black");
  DestroyWindow(h);
  duitest::Pump();
}

TEST_F(DuiDialogsTest, DpiServiceScalesTheWindowsAndTheThinScrollBar) {
  CGlobalEnv* env = frametest::ProcessEnvironment();
  auto attrs = [](bool scale) {
    std::vector<std::pair<CDuiString, CDuiString>> out;
    EXPECT_TRUE(ParseAttributeList(GetThinVScrollStyle(scale), &out));
    std::map<std::string, std::string> m;
    for (auto& [k, v] : out) m[duitest::Utf8(k)] = duitest::Utf8(v);
    return m;
  };
  auto unscaled = attrs(true);
  EXPECT_EQ(unscaled["width"], "12");
  EXPECT_EQ(unscaled["trumbPadding"], "2,2,2,2");
  EXPECT_EQ(unscaled["showbutton1"], "false");
  EXPECT_EQ(unscaled["thumbnormalimage"], "");
  CComPtr<CSysDPI> dpi(new CSysDPI);
  dpi->m_nScalePercent = 150;
  dpi->m_nFirstScalePercent = 125;
  dpi->m_nScaleMode = 2;
  env->m_pSysDPI = dpi.p;
  auto scaled = attrs(true);
  EXPECT_EQ(scaled["width"], "18");
  EXPECT_EQ(scaled["trumbPadding"], "3,3,3,3");
  EXPECT_EQ(attrs(false)["width"], "12");
  // Mode 1 takes the alternative percentage, mode 0 keeps 100.
  for (const auto& [mode, percent] : std::vector<std::pair<int, int>>{{2, 150}, {1, 125}, {0, 100}}) {
    dpi->m_nScaleMode = mode;
    CWindowWnd* box = factory_->GetModalDialog(33, nullptr, false);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(dynamic_cast<WindowImplBase*>(box)->GetPaintManager()->GetDPIScale(), percent) << "mode " << mode;
    DestroyWindow(box->GetHWND());
    duitest::Pump();
  }
  env->m_pSysDPI.Release();
}

// Receives the detail requests of the notices box.
class Target : public CMessageTarget {
 public:
  Target() { handle = pf::CreateTargetWindow(this); }
  ~Target() override { DestroyWindow(handle); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_MESSAGE_BOX_DETAIL) details.push_back({int(wParam), int(lParam)});
    return DefWindowProc(handle, message, wParam, lParam);
  }
  HWND handle = nullptr;
  std::vector<std::pair<int, int>> details;
};

MessageBoxItem Notice(int id, int type, const wchar_t* text, int64_t startTime, bool link = true) {
  MessageBoxItem item;
  item.id = id;
  item.type = type;
  item.content = WideToGbk(text);
  item.startTime = startTime;
  item.endTime = 4813027047000LL;
  if (link) item.link = "https://example.invalid/notice";
  else item.linkText.clear();
  return item;
}

TEST_F(DuiDialogsTest, MessageBoxListsTheNoticesOfTheContractAndAsksForDetails) {
  QuoteCenter::GetInstance()->SetServerDataTime(20261218, 100000);
  const MarketCode code(113, "rb2410");
  MessageBoxData::ResetStore();
  Target target;
  ASSERT_EQ(reinterpret_cast<intptr_t>(target.handle), int32_t(reinterpret_cast<intptr_t>(target.handle)));
  CWindowWnd* window = factory_->CreateModelessDialog(36, 0, false);
  auto* box = dynamic_cast<DMessageBox*>(window);
  ASSERT_NE(box, nullptr);
  const HWND h = box->GetHWND();
  ASSERT_TRUE(IsWindow(h));  // made with the object
  EXPECT_EQ(GetWindowLong(h, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW), WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  auto open = [&]() {
    CComPtr<CPackager<tagMessageMenu>> param(new CPackager<tagMessageMenu>);
    param->m_data = {int32_t(reinterpret_cast<intptr_t>(target.handle)), 200, 150, code};
    EXPECT_TRUE(box->SetParam(param));
    ShowWindow(h, SW_SHOWNOACTIVATE);
    UpdateWindow(h);
  };
  auto size = [&] {
    RECT rc{};
    GetWindowRect(h, &rc);
    return std::make_pair(int(rc.right - rc.left), int(rc.bottom - rc.top));
  };
  auto visibleRows = [&] {
    int n = 0;
    for (int i = 0; i < DMessageBox::kRows; ++i)
      if (box->GetPaintManager()->FindControl((L"message" + std::to_wstring(i)).c_str())->IsVisible()) ++n;
    return n;
  };
  EXPECT_FALSE(box->SetParam(nullptr));

  // No notices: every row hidden, a box two pixels high.
  open();
  EXPECT_EQ(visibleRows(), 0);
  EXPECT_EQ(size(), std::make_pair(552, 2));
  EXPECT_EQ(MessageBoxInterface::GetInstance()->GetMessageBoxContainerHwnd(), h);

  // Ten notices (one of kind 0 without a stop time, left out): eight rows high, newest first, and the
  // list scrolls.
  std::vector<MessageBoxItem>& stored = MessageBoxData::GetInstance()->ReadMessageBoxData(code).items;
  for (int i = 0; i < 10; ++i)
    stored.push_back(Notice(100 + i, 3, (L"通知" + std::to_wstring(i)).c_str(), 1000 + i, i != 6));
  stored.push_back(Notice(99, 0, L"停牌", 5000));
  open();
  EXPECT_EQ(box->Items().size(), 10u);
  EXPECT_EQ(box->Items()[0].id, 109);
  EXPECT_EQ(visibleRows(), 10);
  EXPECT_EQ(size(), std::make_pair(552, 32 * 8 + 2));
  auto* list = dynamic_cast<CContainerUI*>(box->GetPaintManager()->FindControl(L"message_box_list"));
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->GetScrollRange().cy, 0);
  // The library's thin bar of the black skin inside the window, its thumb at the top.
  ASSERT_NE(list->GetVerticalScrollBar(), nullptr);
  EXPECT_EQ(list->GetVerticalScrollBar()->GetFixedWidth(), 12);
  EXPECT_EQ(duitest::Pixel(h, 545, 20), RGB(0x2C, 0x31, 0x3A));
  EXPECT_TRUE(box->GetPaintManager()->FindControl(L"hideArrow0")->IsVisible());
  EXPECT_FALSE(box->GetPaintManager()->FindControl(L"hideArrow1")->IsVisible());
  EXPECT_FALSE(box->GetPaintManager()->FindControl(L"detail3")->IsVisible());  // id 106 has no link
  EXPECT_TRUE(box->GetPaintManager()->FindControl(L"detail2")->IsVisible());
  duitest::SaveScreen(h, "popdeck_message_box");

  // Detail of the fourth row: its id and kind to the target; an index past the list does nothing.
  PostClick(box, L"detail2");
  duitest::Pump();
  ASSERT_EQ(target.details.size(), 1u);
  EXPECT_EQ(target.details[0], std::make_pair(107, 3));
  TNotifyUI beyond;
  beyond.sType = DUI_MSGTYPE_CLICK;
  CButtonUI fake;
  fake.SetName(L"detail12");
  beyond.pSender = &fake;
  dynamic_cast<INotifyUI*>(box)->Notify(beyond);
  duitest::Pump();
  EXPECT_EQ(target.details.size(), 1u);

  // The arrow hides the box; it stays alive and refills.
  PostClick(box, L"hideArrow0");
  duitest::Pump();
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_TRUE(IsWindow(h));
  DestroyWindow(h);
  duitest::Pump();
  MessageBoxData::ResetStore();
  QuoteCenter::ReleaseInstance();
}

// The about box: versions from the trade cooperation, every way out closes with 0, the logo switches the
// debug log on and the library list goes through the business-function registry, both leaving it open.
TEST_F(DuiDialogsTest, AboutShowsTheVersionsAndClosesWithZero) {
  DAboutNeighbours& hooks = GetDAboutNeighbours();
  int debugOpened = 0;
  hooks.tradeVersion = [] { return std::wstring(L"交易版本 V1.0.3"); };
  hooks.innerVersion = [] { return std::wstring(L"1.0.3.17"); };
  hooks.openDebugLog = [&] { ++debugOpened; };
  CComPtr<CSysDPI> dpi(new CSysDPI);
  dpi->m_nScaleMode = 2;
  frametest::ProcessEnvironment()->m_pSysDPI = dpi.p;
  const struct {
    int percent;
    std::vector<LPCTSTR> clicks;  // clicks that leave the box open, then the closer (null: Escape)
    LPCTSTR closer;
  } cases[] = {{100, {L"about_logo", L"about_logo", L"thirdparty_lib"}, L"about_confirm"},
               {150, {}, L"about_close"},
               {100, {}, nullptr}};
  for (const auto& c : cases) {
    dpi->m_nScalePercent = c.percent;
    CWindowWnd* box = factory_->GetModalDialog(19, nullptr, false);
    ASSERT_NE(box, nullptr);
    const HWND h = box->GetHWND();
    RECT rc{};
    GetWindowRect(h, &rc);
    EXPECT_EQ(rc.right - rc.left, 400 * c.percent / 100);
    EXPECT_EQ(rc.bottom - rc.top, 240 * c.percent / 100);
    ShowWindow(h, SW_SHOWNOACTIVATE);
    UpdateWindow(h);
    auto* about = dynamic_cast<DuiDialogBase*>(box);
    EXPECT_EQ(duitest::Utf8(about->GetControlText(L"about_version")), "交易版本 V1.0.3");
    EXPECT_EQ(duitest::Utf8(about->GetControlText(L"about_internal_version")), "内部版本：1.0.3.17");
    duitest::SaveScreen(h, "popdeck_about_" + std::to_string(c.percent));
    g_open = h;
    const UINT_PTR guard = SetTimer(nullptr, 0, 30000, CloseStuck);
    for (LPCTSTR click : c.clicks) PostClick(box, click);
    if (c.closer) PostClick(box, c.closer);
    else PostMessage(h, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(UINT(GetDuiDialogOps().doModal(box)), 0u);
    KillTimer(nullptr, guard);
    duitest::Pump();
    EXPECT_FALSE(IsWindow(h));
  }
  EXPECT_EQ(debugOpened, 2);
  // Without the internal version the label holds its caption alone.
  hooks.innerVersion = nullptr;
  auto* box = dynamic_cast<DuiDialogBase*>(factory_->GetModalDialog(19, nullptr, false));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(duitest::Utf8(box->GetControlText(L"about_internal_version")), "内部版本：");
  DestroyWindow(box->GetHWND());
  duitest::Pump();
  hooks = DAboutNeighbours{};
  frametest::ProcessEnvironment()->m_pSysDPI.Release();
}

// Records the chart messages the drop-downs post.
class Recorder : public CMessageTarget {
 public:
  Recorder() { handle = pf::CreateTargetWindow(this); }
  ~Recorder() override { DestroyWindow(handle); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CHART_RELOAD_KLINE || message == WM_REGION_MENU_CLOSED) got.push_back(int(message));
    return DefWindowProc(handle, message, wParam, lParam);
  }
  int32_t Id() const { return int32_t(reinterpret_cast<intptr_t>(handle)); }
  HWND handle = nullptr;
  std::vector<int> got;
};

TEST_F(DuiDialogsTest, PriceAdjustmentMenuTicksTheTypeAndTellsTheChart) {
  QuoteCenter::GetInstance();
  Recorder refresh, closed;
  auto* menu = dynamic_cast<DFuquanMenu*>(factory_->CreateModelessDialog(48, 0, false));
  ASSERT_NE(menu, nullptr);
  const HWND h = menu->GetHWND();
  ASSERT_TRUE(IsWindow(h));
  EXPECT_FALSE(IsWindowVisible(h)) << "made hidden";
  CStockAdjust* adjust = CStockAdjust::GetInstance();
  auto open = [&] {
    CComPtr<CPackager<tagFuquanMenu>> param(new CPackager<tagFuquanMenu>);
    param->m_data = {refresh.Id(), closed.Id(), 400, 200};
    EXPECT_TRUE(menu->SetParam(param));
    duitest::Pump();
    UpdateWindow(h);
  };
  auto shown = [&](LPCTSTR name) { return menu->GetPaintManager()->FindControl(name)->IsVisible(); };
  auto* vol = dynamic_cast<CCheckBoxUI*>(menu->GetPaintManager()->FindControl(L"fuquan_vol"));
  ASSERT_NE(vol, nullptr);
  EXPECT_FALSE(menu->SetParam(nullptr));
  // No adjustment: the volume box is off and disabled even with the stored flag set.
  adjust->SetFuquanCalType(kFuquanNone);
  adjust->SetFuquanVol(true);
  open();
  RECT rc{};
  GetWindowRect(h, &rc);
  EXPECT_EQ(rc.right, 401);
  EXPECT_EQ(rc.top, 200);
  EXPECT_EQ(rc.right - rc.left, 120);
  EXPECT_TRUE(shown(L"check_fuquan_none"));
  EXPECT_FALSE(shown(L"check_fuquan_forward"));
  EXPECT_FALSE(vol->GetCheck());
  EXPECT_FALSE(vol->IsEnabled());
  duitest::SaveScreen(h, "popdeck_fuquan_menu");
  // Forward: hidden, stored, the chart told to close its region menu and reload.
  PostClick(menu, L"fuquan_forward");
  duitest::Pump();
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_EQ(adjust->GetFuquanCalType(), kFuquanForward);
  EXPECT_EQ(closed.got, std::vector<int>{int(WM_REGION_MENU_CLOSED)});
  EXPECT_EQ(refresh.got, std::vector<int>{int(WM_CHART_RELOAD_KLINE)});
  // Now the volume box is live; unchecking it keeps the menu open and still tells the chart.
  open();
  EXPECT_TRUE(shown(L"check_fuquan_forward"));
  EXPECT_TRUE(vol->IsEnabled());
  EXPECT_TRUE(vol->GetCheck());
  PostClick(menu, L"fuquan_vol");
  duitest::Pump();
  EXPECT_FALSE(adjust->GetFuquanVol());
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_EQ(refresh.got.size(), 2u);
  EXPECT_EQ(closed.got.size(), 2u);
  // Losing the focus hides it.
  SetFocus(refresh.handle);
  duitest::Pump();
  EXPECT_FALSE(IsWindowVisible(h));
  adjust->SetFuquanCalType(kFuquanNone);
  DestroyWindow(h);
  duitest::Pump();
  QuoteCenter::ReleaseInstance();
}

TEST_F(DuiDialogsTest, CallAuctionMenuTicksTheStoredDisplayAndStoresTheChoice) {
  QuoteCenter* center = QuoteCenter::GetInstance();
  Recorder chart;
  auto* menu = dynamic_cast<DJhjjMenu*>(factory_->CreateModelessDialog(47, 0, false));
  ASSERT_NE(menu, nullptr);
  const HWND h = menu->GetHWND();
  CComPtr<CSysDPI> dpi(new CSysDPI);
  dpi->m_nScaleMode = 2;
  frametest::ProcessEnvironment()->m_pSysDPI = dpi.p;
  const struct {
    JhjjType stored;
    LPCTSTR tick;
    LPCTSTR click;
    JhjjType chosen;
    int percent;
  } cases[] = {{JHJJ_AUTO, L"p0_check", L"p2", JHJJ_HIDE, 100},
               {JHJJ_HIDE, L"p2_check", L"p1", JHJJ_SHOW, 150},
               {JHJJ_SHOW, L"p1_check", L"p0", JHJJ_AUTO, 100}};
  for (const auto& c : cases) {
    dpi->m_nScalePercent = c.percent;
    center->SetJhjjType(c.stored);
    chart.got.clear();
    CComPtr<CPackager<tagJhjjMenu>> param(new CPackager<tagJhjjMenu>);
    param->m_data = {chart.Id(), 500, 100};
    ASSERT_TRUE(menu->SetParam(param));
    duitest::Pump();
    UpdateWindow(h);
    RECT rc{};
    GetWindowRect(h, &rc);
    EXPECT_EQ(rc.right - rc.left, 180 * c.percent / 100);
    EXPECT_EQ(rc.bottom - rc.top, 90 * c.percent / 100);
    EXPECT_EQ(rc.right, 501);
    for (LPCTSTR tick : {L"p0_check", L"p1_check", L"p2_check"})
      EXPECT_EQ(menu->GetPaintManager()->FindControl(tick)->IsVisible(), _wcsicmp(tick, c.tick) == 0)
          << duitest::Utf8(tick);
    EXPECT_EQ(menu->GetPaintManager()->FindControl(L"region_nemu_bk")->GetBorderColor(), 0xFFFD6B3Au);
    duitest::SaveScreen(h, "popdeck_jhjj_menu_" + std::to_string(c.percent));
    PostClick(menu, c.click);
    duitest::Pump();
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_EQ(center->GetJhjjType(), c.chosen);
    EXPECT_EQ(chart.got, std::vector<int>{int(WM_CHART_RELOAD_KLINE)});
  }
  frametest::ProcessEnvironment()->m_pSysDPI.Release();
  DestroyWindow(h);
  duitest::Pump();
  QuoteCenter::ReleaseInstance();
}

TEST_F(DuiDialogsTest, OptionVarietyGridAnswersTheClickedChoiceAndMarksTheCurrentOne) {
  auto* menu = dynamic_cast<DOptionMarkMenu*>(factory_->CreateModelessDialog(54, 0, false));
  ASSERT_NE(menu, nullptr);
  const HWND h = menu->GetHWND();
  std::vector<std::string> answers;
  Option::tagOptionMarkMenu record;
  record.anchorHeight = 24;
  record.x = 100;
  record.y = 80;
  record.currentText = L"铜期权";
  record.currentMarket = 113;
  record.currentId = 7;
  record.groups = {{L"常看品种", {{L"铜期权", 113, 7}}},
                   {L"商品期权",
                    {{L"铜期权", 113, 7}, {L"豆粕期权", 114, 3}, {L"白糖期权", 115, 4}, {L"棉花期权", 115, 5},
                     {L"液化石油气期权超长名称", 114, 9}}},
                   {L"股指期权", {}}};
  record.onSelect = [&](uint16_t market, int32_t id, const CString& text) {
    answers.push_back(std::to_string(market) + "/" + std::to_string(id) + "/" + duitest::Utf8(text.GetString()));
  };
  auto open = [&](const Option::tagOptionMarkMenu& r) {
    CComPtr<CPackager<Option::tagOptionMarkMenu>> param(new CPackager<Option::tagOptionMarkMenu>);
    param->m_data = r;
    EXPECT_TRUE(menu->SetParam(param));
    duitest::Pump();
    UpdateWindow(h);
  };
  EXPECT_FALSE(menu->SetParam(nullptr));
  open(record);
  // Three groups; rows: 1 + 2 + 0.
  const int height = 1 + 3 * (10 + 4 + 6 + 16 + 1) + 3 * 26;
  EXPECT_EQ(DOptionMarkMenu::MenuHeight(record.groups, 1.0), height);
  RECT rc{};
  GetWindowRect(h, &rc);
  EXPECT_EQ(rc.left, 100);
  EXPECT_EQ(rc.top, 80 + 24);
  EXPECT_EQ(rc.right - rc.left, 452);
  EXPECT_EQ(rc.bottom - rc.top, height);
  duitest::SaveScreen(h, "popdeck_option_mark_menu");
  // The buttons in order of the groups; the current choice marked in its own group only; the long name
  // in the small font.
  std::vector<CButtonUI*> buttons;
  auto* layout = dynamic_cast<CContainerUI*>(menu->GetPaintManager()->FindControl(L"option_mark_menu_layout"));
  ASSERT_NE(layout, nullptr);
  for (int i = 0; i < layout->GetCount(); ++i)
    if (auto* row = dynamic_cast<CHorizontalLayoutUI*>(layout->GetItemAt(i)))
      for (int j = 0; j < row->GetCount(); ++j) buttons.push_back(dynamic_cast<CButtonUI*>(row->GetItemAt(j)));
  ASSERT_EQ(buttons.size(), 6u);
  EXPECT_EQ(buttons[0]->GetBkColor(), 0u) << "not marked in the frequently viewed group";
  EXPECT_EQ(buttons[1]->GetBkColor(), 0xFF383E47u);
  EXPECT_EQ(buttons[5]->GetFont(), 8);
  EXPECT_EQ(buttons[2]->GetFont(), 11);
  // A click answers and hides; Escape and losing the focus hide without an answer.
  const RECT b = buttons[2]->GetPos();
  duitest::Click(h, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
  duitest::Pump();
  EXPECT_EQ(answers, std::vector<std::string>{"114/3/豆粕期权"});
  EXPECT_FALSE(IsWindowVisible(h));
  open(record);
  duitest::Key(h, VK_ESCAPE);
  duitest::Pump();
  EXPECT_FALSE(IsWindowVisible(h));
  // Without a callback a click does nothing and the grid stays.
  Option::tagOptionMarkMenu silent = record;
  silent.onSelect = nullptr;
  open(silent);
  duitest::Click(h, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
  duitest::Pump();
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_EQ(answers.size(), 1u);
  // No room below the button: the grid opens above it.
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  Option::tagOptionMarkMenu low = record;
  low.y = area.bottom - 30;
  open(low);
  GetWindowRect(h, &rc);
  EXPECT_EQ(rc.bottom, low.y);
  DestroyWindow(h);
  duitest::Pump();
}

// What the windows look up in their shipped skins: a misspelt name or a wrong kind fails here instead of
// coming back null at run time.
TEST(ShippedSkins, HoldTheControlsTheWindowsBind) {
  const struct {
    const char* file;
    std::vector<std::pair<LPCTSTR, LPCTSTR>> controls;  // name, interface
  } manifest[] = {
      {"DMessageBox.xml",
       [] {
         std::vector<std::pair<LPCTSTR, LPCTSTR>> rows{{L"message_box_list", L"VerticalLayout"},
                                                       {L"textSize", L"Label"}};
         static std::vector<std::wstring> names;
         for (int i = 0; i < 16; ++i)
           for (const auto& [stem, kind] : std::vector<std::pair<const wchar_t*, LPCTSTR>>{
                    {L"message", L"HorizontalLayout"}, {L"hideArrow", L"Button"}, {L"icon", L"DMessageBoxIcon"},
                    {L"edit", L"Label"}, {L"detail", L"Button"}}) {
             names.push_back(stem + std::to_wstring(i));
             rows.emplace_back(nullptr, kind);
           }
         for (size_t i = 0; i < names.size(); ++i) rows[i + 2].first = names[i].c_str();
         return rows;
       }()},
      {"TVXFileDialog.xml",
       {{L"file_dialog_title", L"Label"}, {L"file_dialog_close", L"Button"}, {L"file_dialog_folder", L"Label"},
        {L"file_dialog_up", L"Button"}, {L"file_dialog_list", L"VerticalLayout"}, {L"file_dialog_name", L"Edit"},
        {L"file_dialog_filter", L"Label"}, {L"file_dialog_ok", L"Button"}, {L"file_dialog_cancel", L"Button"}}},
      {"DRebootClient.xml",
       {{L"reboot_client_close", L"Button"}, {L"reboot_client_cancel", L"Button"},
        {L"reboot_client_confirm", L"Button"}}},
      {"About.xml",
       {{L"about_version", L"Label"}, {L"about_internal_version", L"Label"}, {L"about_close", L"Button"},
        {L"about_confirm", L"Button"}, {L"about_logo", L"Button"}, {L"thirdparty_lib", L"Button"}}},
      {"DFuquanMenu.xml",
       {{L"fuquan_none", L"Button"}, {L"fuquan_forward", L"Button"}, {L"fuquan_back", L"Button"},
        {L"fuquan_vol", L"CheckBox"}, {L"check_fuquan_none", L"Label"}, {L"check_fuquan_forward", L"Label"},
        {L"check_fuquan_back", L"Label"}, {L"check_fuquan_vol", L"Label"}}},
      {"DJhjjMenu.xml",
       {{L"region_nemu_bk", L"VerticalLayout"}, {L"p0", L"Button"}, {L"p1", L"Button"}, {L"p2", L"Button"},
        {L"p0_check", L"Label"}, {L"p1_check", L"Label"}, {L"p2_check", L"Label"}}},
      {"OptionMarkMenu.xml", {{L"option_mark_menu_bk", L"VerticalLayout"}, {L"option_mark_menu_layout", L"VerticalLayout"}}},
      {"DYesNoCancel.xml",
       {{L"yes_no_yes", L"Button"}, {L"yes_no_no", L"Button"}, {L"yes_no_cancel", L"Button"},
        {L"yes_no_close", L"Button"}}},
  };
  const std::filesystem::path folder = std::filesystem::path(VZ_SOURCE_DIR) / "config" / "resource";
  // Every skin shipped is in the manifest, and each builds without a fault.
  size_t skins = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".xml" && entry.path().filename() != "DuiFonts.xml") ++skins;
  EXPECT_EQ(skins, std::size(manifest));
  CPaintManagerUI::SetResourcePath((folder.wstring() + L"/").c_str());
  for (const auto& skin : manifest) {
    CDialogBuilder builder;
    CPaintManagerUI pm;
    const std::wstring file = std::filesystem::path(skin.file).wstring();
    // The windows' own control classes, as their CreateControl makes them.
    struct Classes : IDialogBuilderCallback {
      CControlUI* CreateControl(LPCTSTR name) override {
        return _wcsicmp(name, L"DMessageBoxIcon") == 0 ? new DMessageBoxIcon : nullptr;
      }
    } classes;
    CControlUI* root = builder.Create(file.c_str(), nullptr, &classes, &pm);
    ASSERT_NE(root, nullptr) << skin.file;
    for (const auto& e : builder.GetErrors()) ADD_FAILURE() << skin.file << ": " << duitest::Utf8(e);
    pm.AttachDialog(root);
    for (int id : {0, 1, 2, 3, 8, 11, 12, 13}) {
      EXPECT_NE(pm.GetFontInfo(id), nullptr) << skin.file << " font " << id;
      EXPECT_NE(pm.GetFontInfo(id + 2000), nullptr) << skin.file << " font " << id + 2000;
    }
    for (const auto& [name, kind] : skin.controls) {
      CControlUI* c = pm.FindControl(name);
      ASSERT_NE(c, nullptr) << skin.file << ": " << duitest::Utf8(name);
      EXPECT_NE(c->GetInterface(kind), nullptr) << skin.file << ": " << duitest::Utf8(name);
    }
  }
}

}  // namespace
