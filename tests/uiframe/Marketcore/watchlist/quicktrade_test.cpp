#include <gtest/gtest.h>

#include <vector>

#include "ElementEvents.h"
#include "Marketcore/watchlist/QuickTradeDlgManager.h"

namespace {

struct Posted {
  UINT message;
  LPARAM lParam;
  bool operator==(const Posted&) const = default;
};

class QuickTradeTest : public ::testing::Test {
 protected:
  QuickTradeTest() {
    auto& h = GetQuickTradeHooks();
    h = QuickTradeHooks();
    h.record = [this](QuickTradeState& s) {
      s = state_;
      return hasRecord_;
    };
    h.userOnLine = [this] { return online_; };
    h.createPanel = [this] { ++created_; };
    h.isCurrentStyleSimTrade = [this] { return simPage_; };
    h.isStyleFirmTrade = [](const std::wstring& s) { return s == L"firm"; };
    h.isStyleSimTrade = [](const std::wstring& s) { return s == L"sim"; };
    h.logonDialogOpen = [this] { return logonOpen_; };
    h.callLogonUser = [this](HWND, bool) { return logonSucceeds_; };
    h.isWindowVisible = [this](HWND) { return visible_; };
    h.hideWindow = [this](HWND) { ++hidden_; };
    h.post = [this](HWND, UINT m, WPARAM, LPARAM l) { posted_.push_back({m, l}); };
    h.leaveSimulatedPage = [this] { ++leftSim_; };
    state_.panel = reinterpret_cast<HWND>(0x10);
  }
  ~QuickTradeTest() override { GetQuickTradeHooks() = QuickTradeHooks(); }
  QuickTradeDlgManager& M() { return QuickTradeDlgManager::GetInstance(); }

  QuickTradeState state_;
  bool hasRecord_ = true, online_ = true, simPage_ = false, visible_ = false, logonSucceeds_ = false;
  int logonOpen_ = 0, created_ = 0, hidden_ = 0, leftSim_ = 0;
  std::vector<Posted> posted_;
};

TEST_F(QuickTradeTest, ToggleAndShowByLayout) {
  state_.popStyle = true;
  visible_ = true;
  M().ShowQuickDlg(false, false, nullptr);
  EXPECT_EQ(hidden_, 1);
  EXPECT_EQ(posted_, (std::vector<Posted>{{WM_QUICKTRADE_TOGGLE_FOLD, 1}}));
  visible_ = false;
  M().ShowQuickDlg(false, false, nullptr);
  EXPECT_EQ(posted_.back(), (Posted{WM_QUICKTRADE_FLOAT, 1}));
  state_.popStyle = false;
  M().ShowQuickDlg(false, false, nullptr);
  EXPECT_EQ(posted_.back(), (Posted{WM_QUICKTRADE_FOLD, 0}));
  state_.folded = true;
  M().ShowQuickDlg(false, false, nullptr);
  EXPECT_EQ(posted_.back(), (Posted{WM_QUICKTRADE_DOCK, 1}));

  // On the simulated page a floating panel is not re-shown, but ShowQuickDlg leaves the page first.
  state_.popStyle = true;
  simPage_ = true;
  posted_.clear();
  M().ShowQuickTradeDlg();
  EXPECT_TRUE(posted_.empty());
  M().ShowQuickDlg(true, false, nullptr);
  EXPECT_EQ(leftSim_, 1);
}

TEST_F(QuickTradeTest, LoggedOff) {
  online_ = false;
  M().ShowQuickDlg(true, false, nullptr);
  EXPECT_EQ(created_, 0);  // the logon was cancelled
  state_.offlinePanel = true;
  logonOpen_ = 1;
  M().ShowQuickDlg(true, false, nullptr);
  EXPECT_EQ(created_, 1);
  EXPECT_TRUE(posted_.empty());
  state_.offlinePanel = false;
  M().HideTradeDlgByUserOffline();
  EXPECT_EQ(hidden_, 1);
  hasRecord_ = false;
  EXPECT_EQ(M().ShowQuickTradeByLastStatus(L"firm", L""), 0);
}

TEST_F(QuickTradeTest, PagesRestoreTheLastLayout) {
  state_.popStyle = true;
  EXPECT_EQ(M().ShowQuickTradeByLastStatus(L"firm", L""), 1);
  state_.popStyle = false;
  _ELEMENT_EVENT_INFO entering;
  entering.m_strTargetStyle = L"firm";
  EXPECT_EQ(M().ShowQuickTradeByLastStatus(entering), 1);
  state_.lastLayout = 2;
  state_.restore = true;
  EXPECT_EQ(M().ShowQuickTradeByLastStatus(L"", L"sim"), 1);
  state_.lastLayout = 1;
  EXPECT_EQ(M().ShowQuickTradeByLastStatus(L"", L"sim"), 1);
  EXPECT_EQ(posted_, (std::vector<Posted>{{WM_QUICKTRADE_FLOAT, 0},
                                          {WM_QUICKTRADE_DOCK, 1},
                                          {WM_QUICKTRADE_TOGGLE_FOLD, 0},
                                          {WM_QUICKTRADE_DOCK, 1}}));
}

}  // namespace
