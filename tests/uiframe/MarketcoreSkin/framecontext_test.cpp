// The frame context functions over a started environment and a user configuration root: records made from
// their INI files, the share rules, saving, resets, DPI scaling, the logon page request and the quote menu.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "Marketcore/ColorStyle.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FrameContext.h"
#include "SysDPI.h"
#include "loadwell/ModuleLoaderManager.h"
#include "win/profile.h"
#include "win/sysparams.h"
#include "http/ConfigFixture.h"

namespace {


class FrameContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = frametest::StartEnvironment();
    ASSERT_TRUE(env_);
    dpi_ = dynamic_cast<CSysDPI*>(env_->m_pSysDPI.p);
    ASSERT_TRUE(dpi_);
    dpi_->m_nScaleMode = 0;
    ColorStyle::GetInstance();
    g_pDPI = dpi_;  // the function-local table was made by an earlier environment in this process
    pf::SetWorkArea(RECT{0, 0, 1600, 1000});
    folder_ = ConfigCopyHelper::GetInstance()->GetModuleDir(false);
    ASSERT_EQ(folder_, root_.root().wstring());
    std::filesystem::create_directories(root_.root() / "trade" / "config");
  }
  void TearDown() override {
    if (env_) env_->ReleaseObject();
    g_pDPI = nullptr;
  }
  std::wstring Ini(const wchar_t* file) const { return folder_ + L"/trade/config/" + file; }
  std::wstring Value(const wchar_t* file, const wchar_t* section, const wchar_t* key) const {
    wchar_t buffer[64] = {};
    GetPrivateProfileStringW(section, key, L"<none>", buffer, 64, Ini(file).c_str());
    return buffer;
  }
  static QuickTradeDlgInfo* QuickTrade() {
    QuickTradeDlgInfo* info = nullptr;
    EXPECT_TRUE(GetQuickTradeDlgInfoContext(&info));
    return info;
  }

  frametest::ShippedConfigCopy config_;
  mctest::UserRoot root_;
  CComPtr<CGlobalEnv> env_;
  CSysDPI* dpi_ = nullptr;
  std::wstring folder_;
};

TEST_F(FrameContextTest, QuickTradeRecordDefaultsAndShareRules) {
  EXPECT_EQ(GetQuickTradeShowType(), 1);  // before any load
  EXPECT_EQ(GetEmbedQuickDlgHeight(), 320);
  LoadQuickTradeContext();
  QuickTradeDlgInfo* info = QuickTrade();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->m_nShowType, 2);
  EXPECT_EQ(info->m_nLastShowType, 2);
  EXPECT_EQ(info->m_nEmbedHeight, 400);  // 40 % of the work area's height
  EXPECT_EQ(info->m_rcPop.right, 1110);
  EXPECT_EQ(info->m_rcPop.bottom, 400);
  EXPECT_FLOAT_EQ(info->m_fPositionHeight, 0.6f);
  EXPECT_EQ(info->m_bOrderUnfold, 1);

  struct Case {
    const wchar_t* share;
    const wchar_t* embed;
    float expected;
  };
  const Case cases[] = {
      {L"150", L"400", 150.0f / 338}, {L"150", L"200", 0.5f}, {L"0", L"400", 0.5f},
      {L"0.0005", L"400", 0.5f},      {L"1", L"400", 1.0f},   {L"abc", L"400", 0.5f},
  };
  for (const Case& c : cases) {
    WritePrivateProfileStringW(L"QuickTrade", L"PositionHeight", c.share, Ini(L"defaultQuickTrade.ini").c_str());
    WritePrivateProfileStringW(L"QuickTrade", L"EmbedHeight", c.embed, Ini(L"defaultQuickTrade.ini").c_str());
    LoadQuickTradeContext();
    EXPECT_FLOAT_EQ(QuickTrade()->m_fPositionHeight, c.expected) << c.share << " " << c.embed;
  }
}

TEST_F(FrameContextTest, SavingResettingAndScaling) {
  LoadQuickTradeContext();
  QuickTradeDlgInfo* info = QuickTrade();
  info->m_nPopType = 3;
  info->m_fPositionHeight = 0.25f;
  SetQuickTradeShowType(static_cast<QuickTradeDlgShowType>(1));
  SaveQuickTradeContext();
  const wchar_t* file = L"defaultQuickTrade.ini";
  EXPECT_EQ(Value(file, L"QuickTrade", L"ShowType"), L"1");
  EXPECT_EQ(Value(file, L"QuickTrade", L"PopType"), L"3");
  EXPECT_EQ(Value(file, L"QuickTrade", L"PositionHeight"), L"0.250000");
  EXPECT_EQ(Value(file, L"QuickTrade", L"LastShowType"), L"<none>");  // not a saved field

  ResetQuickTradeLayoutHeight();
  EXPECT_EQ(Value(file, L"QuickTrade", L"bResetHeight"), L"1");
  LoadQuickTradeContext();
  EXPECT_EQ(QuickTrade()->m_nEmbedHeight, 0);
  EXPECT_EQ(Value(file, L"QuickTrade", L"EmbedHeight"), L"0");
  EXPECT_EQ(Value(file, L"QuickTrade", L"bResetHeight"), L"0");

  dpi_->m_nScaleMode = 2;
  dpi_->m_nScalePercent = 150;
  SetEmbedQuickDlgHeight(300);
  EXPECT_EQ(QuickTrade()->m_nEmbedHeight, 200);
  EXPECT_EQ(GetEmbedQuickDlgHeight(), 300);
  SetQuickDlgLogonStatus(1);
  EXPECT_EQ(QuickTrade()->m_nLogonStatus, 1);

  LoadMainframeContext();
  MainFrameInfo* frame = nullptr;
  ASSERT_TRUE(GetMainframeContext(&frame));
  EXPECT_EQ(frame->m_nBarSize[0], 54);
  EXPECT_EQ(frame->m_nBarSize[1], 140);  // 93 x 1.5 rounded
  EXPECT_EQ(GetShowToolBarTop(), 1);
  SetShowToolBarTop(0);
  EXPECT_EQ(GetShowToolBarTop(), 1);  // the setter changes nothing
}

TEST_F(FrameContextTest, FirmBargainAndSimulatedTradingLayouts) {
  struct Case {
    const wchar_t* share;
    float expected;
  };
  for (const Case& c : {Case{L"2.5", 1.0f}, Case{L"-1", -1.0f}, Case{L"0.3", 0.3f}}) {
    WritePrivateProfileStringW(L"firmBargain", L"PositionHeight", c.share, Ini(L"firmBargain.ini").c_str());
    LoadFirmBargainContext();
    CComPtr<IUnknown> value = env_->AccessContext(CONTEXT_FIRM_BARGAIN_INFO, CONTEXT_FIRM_BARGAIN_INFO, nullptr, 0, nullptr);
    auto* firm = dynamic_cast<CPackager<FirmBargainDlgInfo>*>(value.p);
    ASSERT_TRUE(firm);
    EXPECT_FLOAT_EQ(firm->m_data.m_fPositionHeight, c.expected) << c.share;
  }
  WritePrivateProfileStringW(L"SimulateTrade", L"nTradeLayoutHieght", L"321", Ini(L"simulateTrade.ini").c_str());
  ResetSimulateTradeLayoutHeight();
  LoadSimulateTradeContext();
  CComPtr<IUnknown> value =
      env_->AccessContext(CONTEXT_SIMULATE_TRADE_INFO, CONTEXT_SIMULATE_TRADE_INFO, nullptr, 0, nullptr);
  auto* sim = dynamic_cast<CPackager<SimulateTradeDlgInfo>*>(value.p);
  ASSERT_TRUE(sim);
  EXPECT_EQ(sim->m_data.m_nTradeLayoutHeight, 0);
  sim->m_data.m_nTradeLayoutHeight = 280;
  SaveSimulateTradeContext();
  EXPECT_EQ(Value(L"simulateTrade.ini", L"SimulateTrade", L"nTradeLayoutHieght"), L"280");
  EXPECT_EQ(Value(L"simulateTrade.ini", L"SimulateTrade", L"bOrderUnfold"), L"1");
}

TEST_F(FrameContextTest, LogonPageRequestAndQuoteMenu) {
  EXPECT_EQ(SetLogonPageType(1), 1);
  ContextLogonPageType* type = nullptr;
  ASSERT_EQ(GetLogonPageType(&type), 1);
  EXPECT_EQ(type->m_nType, 1);

  EXPECT_EQ(SwitchMarketPlate(L"上期所", true), 0);  // no menu record
  CComPtr<CPackager<tagMenuQuoteListParam>> menu(new CPackager<tagMenuQuoteListParam>);
  env_->AccessContext(CONTEXT_QUOTE_MENU, CONTEXT_QUOTE_MENU, __FILE__, __LINE__, menu);
  EXPECT_EQ(SwitchMarketPlate(L"上期所", true), 0);  // no callback
  std::wstring seen;
  menu->m_data.m_fnSwitchPlate = [&](const std::wstring& plate, bool flag) { seen = plate + (flag ? L"+" : L"-"); };
  EXPECT_EQ(SwitchMarketPlate(L"上期所", false), 1);
  EXPECT_EQ(seen, L"上期所-");

  // Another record type under the quick-trade key is refused.
  CComPtr<CPackager<int>> wrong(new CPackager<int>);
  env_->AccessContext(CONTEXT_QUICK_TRADE_INFO, CONTEXT_QUICK_TRADE_INFO, __FILE__, __LINE__, wrong);
  QuickTradeDlgInfo* info = nullptr;
  EXPECT_FALSE(GetQuickTradeDlgInfoContext(&info));
  EXPECT_EQ(GetQuickTradeShowType(), 1);
}

}  // namespace
