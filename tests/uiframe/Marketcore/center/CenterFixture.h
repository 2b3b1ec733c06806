// A private configuration root, a table-backed trade code table and a market unit for the quote center's
// tests; every singleton of the center is released between tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ConfigRoot.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/dict/DictTypes.h"
#include "TempTree.h"
#include "win/registry.h"

namespace ctest {

// Market 113 (futures side): variety 5 with 2 decimals, default item 0 with 1; market 140 variety 7
// with float base 3; market 100 keyed by name.
inline const char kUnits8[] =
    "<root md5_key=\"fut-md5\"><market><id>113</id><name>SHFE</name>"
    "<item><id>5</id><float_base>2</float_base><share_board_lot>10</share_board_lot><decimal>2</decimal></item>"
    "<item><id>0</id><float_base>1</float_base><share_board_lot>5</share_board_lot><decimal>1</decimal></item>"
    "</market><market><id>140</id><name>DCE</name>"
    "<item><id>7</id><float_base>3</float_base><share_board_lot>10</share_board_lot><decimal>3</decimal></item>"
    "</market></root>";
inline const char kUnits5[] =
    "<root md5_key=\"mds-md5\"><market><id>100</id><name>IDX</name>"
    "<item><id>ignored</id><float_base>4</float_base></item>"
    "<item><name>HSI</name><float_base>2</float_base><share_board_lot>1</share_board_lot><decimal>2</decimal></item>"
    "</market><market><id>61</id><name>X</name>"
    "<item><id>9</id><share_board_lot>1</share_board_lot><decimal>3</decimal></item>"
    "</market></root>";

class CenterTest : public ::testing::Test {
 protected:
  CenterTest() {
    ConfigCopyHelper::ReleaseInstance();
    root_ = mctest::TempTree::Wide(tree_.MakeDir("userroot"));
    std::filesystem::copy_file(mctest::Fixture("configroot/cfglog.ini"), tree_.root() / "userroot/cfglog.ini");
    HKEY key = nullptr;
    const std::wstring sub = L"SOFTWARE\\VZ\\" + std::wstring(GetInstallKey().GetString());
    RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, L"configPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(root_.c_str()),
                   static_cast<DWORD>((root_.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    GetQuoteCenterNeighbours() = {};
    GetQuoteCenterNeighbours().findStockByCodeAndMarket = [this](const std::string& code, int market,
                                                                  tagTradeStockName& out) {
      auto it = table_.find(MarketCode(static_cast<uint16_t>(market), code));
      if (it == table_.end()) return false;
      out = it->second;
      return true;
    };
    GetQuoteCenterNeighbours().pricePercentMode = [this] { return mode_; };
  }
  ~CenterTest() override {
    QuoteCenter::ReleaseInstance();
    MarketInfoV2::ReleaseInstance();
    MarketInfoV2::ClearMarketCodeTimes();
    GetQuoteCenterNeighbours() = {};
    GetQuoteNeighbourHooks() = {};
    ConfigCopyHelper::ReleaseInstance();
    CTradeLog::ReleaseInstance();
  }

  void AddCode(uint16_t market, const std::string& code, int16_t type, const char* name = "名称",
               const char* pinyin = "MC", uint8_t flag = 0, int32_t extType = 0) {
    tagTradeStockName e;
    std::memset(&e, 0, sizeof e);
    e.market = static_cast<int16_t>(market);
    std::strncpy(e.code, code.c_str(), sizeof e.code - 1);
    std::strncpy(e.name, name, sizeof e.name - 1);
    std::strncpy(e.pinyin, pinyin, sizeof e.pinyin - 1);
    e.flag = flag;
    e.shortType = type;
    e.bigType = extType;
    e.status = 1;
    table_[MarketCode(market, code)] = e;
  }
  // Loads both units from the fixtures into the market information.
  void LoadUnits() {
    MarketInfoV2* info = MarketInfoV2::GetInstance();
    ASSERT_TRUE(info->SaveMarketUnit(8, kUnits8, sizeof kUnits8 - 1, ""));
    ASSERT_TRUE(info->SaveMarketUnit(5, kUnits5, sizeof kUnits5 - 1, ""));
  }

  mctest::TempTree tree_;
  std::wstring root_;
  std::map<MarketCode, tagTradeStockName> table_;
  int mode_ = 0;
};

}  // namespace ctest
