// The instrument key used everywhere: a 16-bit market number and the narrow code text.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

struct MarketCode {
  uint16_t market = 0;
  std::string code;

  MarketCode() = default;
  MarketCode(uint16_t m, std::string c) : market(m), code(std::move(c)) {}

  bool operator==(const MarketCode& o) const { return market == o.market && code == o.code; }
  bool operator<(const MarketCode& o) const { return std::tie(market, code) < std::tie(o.market, o.code); }
};
