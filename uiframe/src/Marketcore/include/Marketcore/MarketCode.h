// The instrument key shared by the quote center and the reference data: a market number and a code text.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

struct MarketCode {
  uint16_t market = 0;
  std::string code;

  MarketCode() = default;
  MarketCode(uint16_t m, std::string c) : market(m), code(std::move(c)) {}

  // Market first (unsigned), then the code bytes over the shorter length, the shorter code first on a tie.
  friend bool operator<(const MarketCode& a, const MarketCode& b) {
    if (a.market != b.market) return a.market < b.market;
    return a.code < b.code;
  }
  friend bool operator==(const MarketCode& a, const MarketCode& b) {
    return a.market == b.market && a.code == b.code;
  }
};
