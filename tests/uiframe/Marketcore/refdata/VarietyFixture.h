// A configuration root with the variety file, fresh variety tables and a stand-in quote center (the
// instrument records, server clock and market predicates these tables ask for) per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ConfigFixture.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "Marketcore/refdata/RefDataHooks.h"
#include "Marketcore/refdata/TradeDayData.h"

namespace reftest {

inline std::string ShippedFile(const char* rel) {
  std::ifstream in(std::filesystem::path(VZ_SOURCE_DIR) / "config" / rel, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class VarietyTest : public ::testing::Test {
 protected:
  VarietyTest() {
    DERURIR::QuoteVarietyData::ClearForTest();
    TradeDayData::ClearTradeDaysForTest();
    RefDataHooks& h = GetRefDataHooks();
    h = RefDataHooks{};
    h.getStock = [this](const MarketCode& c) -> std::optional<RefStock> {
      const auto it = stocks_.find(c);
      if (it == stocks_.end()) return std::nullopt;
      return it->second;
    };
    h.serverDateTime = [this](int& d, int& t) {
      d = date_;
      t = time_;
      return true;
    };
    h.isFutureVariety = [](int m) { return m == 113 || m == 114 || m == 115 || m == 220; };
    h.isDerurirOptionMarket = [](int m) { return m == 225; };
  }
  ~VarietyTest() override {
    GetRefDataHooks() = RefDataHooks{};
    DERURIR::QuoteVarietyData::ReleaseInstance();
    DERURIR::QuoteVarietyData::ClearForTest();
    TradeDayData::ReleaseInstance();
    TradeDayData::ClearTradeDaysForTest();
  }
  void WriteVariety(const std::string& text) { root_.Write("trade/config/derurir_app_peizhi.txt", text); }
  bool Load(const std::string& text, bool all = true) {
    WriteVariety(text);
    return Data()->ReadDerurirTypesData(all);
  }
  static DERURIR::QuoteVarietyData* Data() { return DERURIR::QuoteVarietyData::GetInstance(); }
  void AddStock(uint16_t market, const std::string& code, int16_t type, const std::string& name = "") {
    stocks_[MarketCode(market, code)] = RefStock{MarketCode(market, code), type, name};
  }

  mctest::UserRoot root_;
  std::map<MarketCode, RefStock> stocks_;
  int date_ = 20250106;
  int time_ = 100000;
};

}  // namespace reftest
