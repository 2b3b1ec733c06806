// User common settings over a user configuration root: cached values, written-through changes, notice
// confirmation counts, and round trips in code page 936 and UTF-16 files.
#include <gtest/gtest.h>

#include "Marketcore/CommonConfig.h"
#include "Marketcore/TextConv.h"
#include "http/ConfigFixture.h"
#include "win/profile.h"

namespace {

// The singleton as it is before any read, kept to start each test afresh.
const CCommonConfig& Pristine() {
  static const CCommonConfig pristine = CCommonConfig::GetInstance();
  return pristine;
}

class CommonConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Pristine();
    std::filesystem::create_directories(root_.root() / "config/user");
    CCommonConfig::GetInstance() = Pristine();
  }
  void TearDown() override { CCommonConfig::GetInstance() = Pristine(); }

  std::wstring Ini() const { return (root_.root() / "config/user/CommonConfig.ini").wstring(); }
  std::wstring Value(const wchar_t* section, const wchar_t* key) const {
    wchar_t buffer[512] = {};
    GetPrivateProfileStringW(section, key, L"<none>", buffer, 512, Ini().c_str());
    return buffer;
  }
  void Restart() { CCommonConfig::GetInstance() = Pristine(); }

  mctest::UserRoot root_;
  CCommonConfig& config_ = CCommonConfig::GetInstance();
};

TEST_F(CommonConfigTest, DefaultsWithoutAFileAndCachedValuesAfterTheFirstRead) {
  EXPECT_FALSE(config_.IsConfirmRiskByUser());
  EXPECT_TRUE(config_.IsTradeAccountInfoShow());
  EXPECT_TRUE(config_.IsSimulateAccountInfoShow());
  EXPECT_EQ(config_.GetTradeFiveRangeDisplayMode(), 0);
  EXPECT_EQ(config_.IsUpLoadAgreePrivacyPassport2Server(), 0);
  unsigned long time = 7;
  config_.LoadDerurirServerConfigTime(time);
  EXPECT_EQ(time, 0u);

  // Another writer's change is not seen while a value is cached.
  WritePrivateProfileStringW(L"RiskNotice", L"Confirm", L"1", Ini().c_str());
  EXPECT_FALSE(config_.IsConfirmRiskByUser());
  // A time of 0 is read again on every call.
  WritePrivateProfileStringW(L"DerurirLoginServerCfgTime", L"Time", L"1700000000", Ini().c_str());
  config_.LoadDerurirServerConfigTime(time);
  EXPECT_EQ(time, 1700000000u);
}

TEST_F(CommonConfigTest, SettersWriteThroughAndSurviveARestart) {
  config_.SetConfirmRiskByUser(true);
  config_.SetTradeAccountInfoShow(false);
  config_.SetTradeFiveRangeDisplayMode(static_cast<TradeFiveRangeDisplayMode>(2));
  config_.SetUpLoadAgreePrivacyPassport2Server(true);
  config_.SaveDerurirServerConfigTime(1234);
  EXPECT_EQ(Value(L"RiskNotice", L"Confirm"), L"1");
  EXPECT_EQ(Value(L"TradeAccountInfoShow", L"Trade"), L"0");
  EXPECT_EQ(Value(L"TradeFiveRangeDisplayMode", L"mode"), L"2");
  Restart();
  EXPECT_TRUE(config_.IsConfirmRiskByUser());
  EXPECT_FALSE(config_.IsTradeAccountInfoShow());
  EXPECT_EQ(config_.GetTradeFiveRangeDisplayMode(), 2);
  EXPECT_EQ(config_.IsUpLoadAgreePrivacyPassport2Server(), 1);
  unsigned long time = 0;
  config_.LoadDerurirServerConfigTime(time);
  EXPECT_EQ(time, 1234u);
}

TEST_F(CommonConfigTest, FunctionTipsOptionRisksAndReadNotices) {
  WritePrivateProfileStringW(L"FunctionTip", L"two", L"2", Ini().c_str());
  EXPECT_FALSE(config_.IsConfirmFunctionTip(L"two"));  // only 1 confirms
  config_.SetConfirmFunctionTip(L"fresh", true);     // not asked yet: file only
  EXPECT_EQ(Value(L"FunctionTip", L"fresh"), L"1");
  EXPECT_TRUE(config_.IsConfirmFunctionTip(L"fresh"));
  config_.SetConfirmFunctionTip(L"fresh", false);
  EXPECT_FALSE(config_.IsConfirmFunctionTip(L"fresh"));
  config_.SetConfirmFunctionTip(L"", true);
  config_.SetConfirmFunctionTip(L"kept", true);
  EXPECT_TRUE(config_.IsConfirmFunctionTip(L"kept"));
  config_.DeleteConfirmFunctionTip(L"kept");
  EXPECT_EQ(Value(L"FunctionTip", L"kept"), L"<none>");
  EXPECT_TRUE(config_.IsConfirmFunctionTip(L"kept"));  // the answer stays for this run

  EXPECT_FALSE(config_.GetTradeOptionPriceRiskNo(L"m2409-C-3000"));
  config_.SetTradeOptionPriceRiskNo(L"m2409-C-3000");
  EXPECT_TRUE(config_.GetTradeOptionPriceRiskNo(L"m2409-C-3000"));

  config_.SaveTradeNoticeReadInfo({L"N1", L"N2", L"N3"});
  EXPECT_EQ(Value(L"TradeNotice", L"read"), L"N1,N2,N3");
  WritePrivateProfileStringW(L"TradeNotice", L"read", L",a,,b,", Ini().c_str());
  std::vector<CStringW> ids{L"stale"};
  config_.ReadTradeNoticeReadInfo(ids);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], L"a");
  EXPECT_EQ(ids[1], L"b");

  std::wstring longText;
  for (int i = 0; i < 60; ++i) longText += L"N" + std::to_wstring(1000 + i) + L",";
  WritePrivateProfileStringW(L"TradeNotice", L"read", longText.c_str(), Ini().c_str());
  config_.ReadTradeNoticeReadInfo(ids);
  std::wstring joined;
  for (const auto& id : ids) joined += std::wstring(id.GetString()) + L",";
  EXPECT_EQ(joined.substr(0, 259), longText.substr(0, 259));  // cut at 259 characters
  EXPECT_LT(joined.size(), longText.size());
}

TEST_F(CommonConfigTest, NoticeConfirmationCounts) {
  WritePrivateProfileStringW(L"NoticeConfirm", L"Trade", L"N100,3", Ini().c_str());
  int confirmed = -1, run = -1;
  config_.GetNoticeConfirmInfo(NoticeType::Trade, "N100", confirmed, run);
  EXPECT_EQ(confirmed, 3);
  EXPECT_EQ(run, 0);
  config_.SetNoticeConfirmInfo(NoticeType::Trade, "N100");
  EXPECT_EQ(Value(L"NoticeConfirm", L"Trade"), L"N100,4");
  config_.GetNoticeConfirmInfo(NoticeType::Trade, "N100", confirmed, run);
  EXPECT_EQ(confirmed, 3);
  EXPECT_EQ(run, 1);
  config_.MergeNoticeConfirmInfo(NoticeType::Trade);
  config_.GetNoticeConfirmInfo(NoticeType::Trade, "N100", confirmed, run);
  EXPECT_EQ(confirmed, 4);
  EXPECT_EQ(run, 0);
  config_.SetNoticeConfirmInfo(NoticeType::Trade, "N101");
  EXPECT_EQ(Value(L"NoticeConfirm", L"Trade"), L"N101,1");

  for (const wchar_t* stored : {L"N7", L"N7,2,9"}) {
    Restart();
    WritePrivateProfileStringW(L"NoticeConfirm", L"Ctp", stored, Ini().c_str());
    config_.GetNoticeConfirmInfo(NoticeType::Ctp, "N7", confirmed, run);
    EXPECT_EQ(confirmed, 0) << stored;
  }
  Restart();
  WritePrivateProfileStringW(L"NoticeConfirm", L"Normal", L"N9,5", Ini().c_str());
  config_.SetNoticeConfirmInfo(NoticeType::Normal, "N9");  // never read in this run
  EXPECT_EQ(Value(L"NoticeConfirm", L"Normal"), L"N9,1");
  config_.MergeNoticeConfirmInfo(NoticeType::SimTrade);  // not in memory: nothing
  config_.GetNoticeConfirmInfo(static_cast<NoticeType>(9), "X", confirmed, run);
  config_.SetNoticeConfirmInfo(static_cast<NoticeType>(9), "X");
  EXPECT_EQ(Value(L"NoticeConfirm", L"Normal"), L"X,1");  // other kinds use the Normal key
}

// The same settings in a file of each encoding: Chinese tip names and notice ids come back whole, and the
// file keeps its encoding.
TEST_F(CommonConfigTest, RoundTripsInCodePage936AndUtf16Files) {
  for (const bool utf16 : {false, true}) {
    SCOPED_TRACE(utf16);
    std::filesystem::remove(Ini());
    if (utf16) {
      ASSERT_EQ(EnsureUnicodeIniFile(Ini().c_str()), 1);
    }
    Restart();
    config_.SetConfirmFunctionTip(L"条件单提示", true);
    config_.SetNoticeConfirmInfo(NoticeType::SimTrade, WideToGbk(L"公告七"));
    config_.SaveTradeNoticeReadInfo({L"通知1", L"通知2"});
    Restart();
    EXPECT_TRUE(config_.IsConfirmFunctionTip(L"条件单提示"));
    int confirmed = 0, run = 0;
    config_.GetNoticeConfirmInfo(NoticeType::SimTrade, WideToGbk(L"公告七"), confirmed, run);
    EXPECT_EQ(confirmed, 1);
    std::vector<CStringW> ids;
    config_.ReadTradeNoticeReadInfo(ids);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[1], L"通知2");

    const std::string bytes = root_.Read("config/user/CommonConfig.ini");
    if (utf16) {
      ASSERT_GE(bytes.size(), 2u);
      EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    } else {
      EXPECT_NE(bytes.find(WideToGbk(L"条件单提示")), std::string::npos);
    }
  }
}

}  // namespace
