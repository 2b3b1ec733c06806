// Exchange ids of the futures and futures-option markets.
#include "Marketcore/UniqueIdCodes.h"

#include <cstdint>
#include <string_view>

namespace {

struct Exchange {
  std::string_view id;
  uint16_t market;
};

constexpr Exchange kExchanges[] = {
    {"SHFE", 113},       {"DCE", 114},        {"CZCE", 115},        {"INE", 142},         {"CFFEX", 220},
    {"GFEX", 225},       {"DCEOPTION", 140},  {"CZCEOPTION", 141},  {"SHFEOPTION", 151},  {"INEOPTION", 163},
    {"CFFEXOPTION", 221}, {"GFEXOPTION", 226},
};

}  // namespace

std::string ConvertMarketCode2UniqueID(const MarketCode& code) {
  for (const Exchange& e : kExchanges)
    if (e.market == code.market) return std::string(e.id) + "|" + code.code;
  return code.code;
}

MarketCode GetMarketCodeFromUniqueID(const std::string& text) {
  const size_t bar = text.find('|');
  if (bar == std::string::npos) return MarketCode(0, text);
  const std::string_view id(text.data(), bar);
  for (const Exchange& e : kExchanges)
    if (e.id == id) return MarketCode(e.market, text.substr(bar + 1));
  return MarketCode(0, "");
}
