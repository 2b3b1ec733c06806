#include <gtest/gtest.h>

#include "WatchFixture.h"

namespace {

using namespace wltest;

class PreferTest : public WatchTest {
 protected:
  fs::path Folder() const { return Root() / "trade/config/PreferSetting"; }
  int Stored(const char* file, const wchar_t* section, const wchar_t* key) const {
    return static_cast<int>(
        GetPrivateProfileIntW(section, key, -999, (Folder() / (std::string(file) + ".ini")).wstring().c_str()));
  }
  void Store(const char* file, const wchar_t* section, const wchar_t* key, const wchar_t* value) const {
    fs::create_directories(Folder());
    WritePrivateProfileStringW(section, key, value, (Folder() / (std::string(file) + ".ini")).wstring().c_str());
  }
  CPreferSetting* prefs_ = CPreferSetting::GetInstance();
};

TEST_F(PreferTest, ReadersGiveTheirDefaultsAndCreateOnlyTheFolder) {
  int v = 0;
  EXPECT_EQ(prefs_->GetKLineHighLowParam(v), 1);
  EXPECT_EQ(v, 50);
  EXPECT_EQ(prefs_->GetCMEMarketSignInfo("acc", v), 1);
  EXPECT_EQ(v, -1);
  EXPECT_EQ(prefs_->GetOpenBackHandStatus("acc", v), 1);
  EXPECT_EQ(v, -3);
  int buy = 0, sell = 0;
  EXPECT_EQ(prefs_->GetCjMinUnit("acc", buy, sell, L"rb"), 1);
  EXPECT_EQ(buy, 1);
  EXPECT_EQ(sell, -1);
  int active = 5;
  unsigned key = 0, flags = 0;
  EXPECT_EQ(prefs_->GetHotKey(active, key, flags), 1);
  EXPECT_EQ(active, 0);
  EXPECT_EQ(key, 90u);
  EXPECT_EQ(flags, 1u);
  EXPECT_TRUE(fs::is_directory(Folder()));
  EXPECT_TRUE(fs::is_empty(Folder()));
}

TEST_F(PreferTest, WrittenForms) {
  prefs_->SetCancelConfirm("acc", 7);
  prefs_->SetKLineGap(7);
  prefs_->SetCjBasePrice("acc", -2);
  prefs_->SetDefaultKLineStyle(5);
  EXPECT_EQ(Stored("acc", L"Derurir", L"CancelConfirm"), 1);
  EXPECT_EQ(Stored("common", L"Chart_Set", L"KLineGap"), 7);
  EXPECT_EQ(Stored("acc", L"Derurir", L"CjBasePrice"), -2);
  EXPECT_EQ(Stored("common", L"Chart_Set", L"DefaultKLineStyle"), 2);
  int v = 0;
  prefs_->GetCjBasePrice("acc", v);
  EXPECT_EQ(v, -2);
  // The owner "common" is the common file.
  prefs_->SetBSPointShow("common", 0);
  EXPECT_EQ(Stored("common", L"Chart_Set", L"BSPointShow"), 0);
  unsigned sound = 9;
  EXPECT_EQ(prefs_->GetTradeRepaySound(2, sound), 0);
  EXPECT_EQ(sound, 9u);
  prefs_->SetTradeRepaySound(2, 4);
  prefs_->SetTradeRepaySound(1, 4);
  EXPECT_EQ(Stored("common", L"TradeSound", L"CloudOrderSound"), 4);
  std::string account;
  prefs_->SetSimTradeDefaultAccount("u1", Gbk("模拟一号"));
  EXPECT_EQ(prefs_->GetSimTradeDefaultAccount("u1", account), 1);
  EXPECT_EQ(account, Gbk("模拟一号"));
}

TEST_F(PreferTest, AnEmptyOwnerHasNoFile) {
  int v = 4;
  EXPECT_EQ(prefs_->GetOrderConfirm("", v), 0);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(prefs_->GetTradeDrawTime("", v), 0);
  EXPECT_EQ(v, 0);
  v = 4;
  EXPECT_EQ(prefs_->GetTradeOrderPrice("", v), 0);
  EXPECT_EQ(v, 1);
  prefs_->SetOrderConfirm("", 0);
  EXPECT_FALSE(fs::exists(Folder() / ".ini"));
  EXPECT_EQ(prefs_->GetPreferSettingFunctionInt(PREFER_SETTING_POSITION_COLOR, "", 2), 2);
  // The tip file of an empty owner is "_t".
  EXPECT_EQ(prefs_->GetTipAboutFirstChangeCode("", v), 0);
  EXPECT_EQ(v, 0);
}

TEST_F(PreferTest, PriceTypesAreTranslated) {
  struct Row {
    const wchar_t* stored;
    int close, reverse;
  };
  const Row rows[] = {{L"0", 1, 1}, {L"1", 0, 2}, {L"2", 5, 5}, {L"3", 3, 3}, {L"4", 2, 0}, {L"7", 1, 1}};
  for (const Row& row : rows) {
    Store("acc", L"Derurir", L"ClosePositionPriceType", row.stored);
    Store("acc", L"Derurir_Reverse", L"PriceType", row.stored);
    int close = -1, reverse = -1;
    prefs_->GetClosePositionPrice("acc", close);
    prefs_->GetReverseOrderPrice("acc", reverse);
    EXPECT_EQ(close, row.close) << "stored " << row.stored;
    EXPECT_EQ(reverse, row.reverse) << "stored " << row.stored;
  }
  Store("acc", L"Derurir", L"TradeOrderPriceType", L"4");
  int order = 0;
  prefs_->GetTradeOrderPrice("acc", order);
  EXPECT_EQ(order, 1);
}

TEST_F(PreferTest, RememberedAnswersForTheRun) {
  Store("common", L"MsgPushDlg", L"Popup", L"5");
  int v = 0;
  prefs_->GetMsgPushDlg(v);
  EXPECT_EQ(v, 5);
  Store("common", L"MsgPushDlg", L"Popup", L"0");
  prefs_->GetMsgPushDlg(v);
  EXPECT_EQ(v, 1);

  EXPECT_EQ(prefs_->GetTipAboutFirstChangeCode("newowner", v), 1);
  EXPECT_EQ(v, 1);
  prefs_->GetTipAboutFirstChangeCode("newowner", v);
  EXPECT_EQ(v, 0);
  Store("zero", L"Derurir", L"TipAboutFirstChangeCode", L"0");
  prefs_->GetTipAboutFirstChangeCode("zero", v);
  EXPECT_EQ(v, 0);

  prefs_->SetTipAboutFirstBSPoint("acc", 0);
  prefs_->SetTipAboutFirstBSPoint("acc", 1);
  EXPECT_EQ(Stored("acc_t", L"Derurir", L"TipAboutFirstBSPoint"), 1);
  prefs_->GetTipAboutFirstBSPoint("acc", v);
  EXPECT_EQ(v, 0);

  prefs_->SetPreferSettingFunctionBool(PREFER_SETTING_TREND_SHOW, true);
  Store("common", L"HqLeftListMode", L"TrendShow", L"-1");
  EXPECT_TRUE(prefs_->GetPreferSettingFunctionBool(PREFER_SETTING_TREND_SHOW, false));
  prefs_->ClearPreferSetting();
  EXPECT_FALSE(prefs_->GetPreferSettingFunctionBool(PREFER_SETTING_TREND_SHOW, false));
  prefs_->GetMsgPushDlg(v);
  EXPECT_EQ(v, 1);

  Store("acc", L"AFTER_TRADED", L"CLEARTYPE", L"3");
  EXPECT_EQ(prefs_->GetTradedClearDataType("acc"), 0);
  Store("acc", L"AFTER_TRADED", L"CLEARTYPE", L"1");
  EXPECT_EQ(prefs_->GetTradedClearDataType("acc"), 1);
  EXPECT_EQ(prefs_->GetTradedClearDataType("absent"), 0);
}

TEST_F(PreferTest, PositionColours) {
  EXPECT_EQ(CPreferSetting::GetPositionColor(5), 0xFFBB55FFu);
  EXPECT_EQ(CPreferSetting::GetPositionColor(9), 0xFFBB55FFu);
  auto& hooks = GetPreferSettingHooks();
  hooks.currentTradeAccount = [](std::wstring& account) {
    account = L"acc";
    return true;
  };
  hooks.isPositionCode = [](const std::wstring&, const MarketCode& code) { return code.code == "rb2601"; };
  DWORD colour = 0;
  EXPECT_FALSE(prefs_->GetPositionColor(colour, C("rb2601"), true));
  prefs_->SetPreferSettingFunctionInt(PREFER_SETTING_POSITION_TAG, "acc", 1);
  prefs_->SetPreferSettingFunctionInt(PREFER_SETTING_POSITION_COLOR, "acc", 1);
  EXPECT_TRUE(prefs_->GetPositionColor(colour, C("rb2601"), true));
  EXPECT_EQ(colour, 0x00008CE4u);
  EXPECT_FALSE(prefs_->GetPositionColor(colour, C("cu2601"), true));
  hooks = PreferSettingHooks();
}

}  // namespace
