#include "Marketcore/refdata/MarketPrefix.h"

namespace {

struct Prefix {
  uint8_t market;
  const char* text;
  bool bar;  // the exchange-named ones take "|" on request
};

constexpr Prefix kPrefixes[] = {
    {0, "SZ", false},          {1, "SH", false},          {7, "SF", false},          {8, "SF", false},
    {10, "SO", false},         {11, "FO", false},         {12, "ZO", false},         {90, "BI", false},
    {100, "QQZS", true},       {101, "COMEX", true},      {102, "NYMEX", true},      {103, "COBOT", true},
    {104, "SGX", true},        {105, "NASDAQ", true},     {106, "NYSE", true},       {107, "AMEX", true},
    {108, "NYBOT", true},      {109, "LME", true},        {110, "MDEX", true},       {111, "TOCOM", true},
    {112, "IPE", true},        {113, "SHFE", true},       {114, "DCE", true},        {115, "CZCE", true},
    {116, "HK", true},         {118, "SGE", true},        {119, "FOREX", true},      {120, "CNYRATE", true},
    {121, "CNYFOREX", true},   {122, "FORPM", true},      {123, "HKPM", true},       {124, "HS", true},
    {125, "HKIN", true},       {130, "HKSTOCKF", true},   {131, "HKCNYF", true},     {132, "HKMETALFS", true},
    {133, "CNYOFFS", true},    {134, "HKINDEXF", true},   {139, "HKUSDCNHOP", true}, {140, "DCEOPTION", true},
    {141, "CZCEOPTION", true}, {142, "INE", true},        {151, "SHFEOPTION", true}, {159, "EFI", true},
    {163, "INEOPTION", true},  {221, "CFFEXOPTION", true}, {225, "GFEX", true},      {226, "GFEXOPTION", true},
    {246, "SGXDT", true},
};

}  // namespace

std::string GetMarketPrefix(uint8_t market, bool withBar) {
  for (const Prefix& p : kPrefixes) {
    if (p.market != market) continue;
    std::string out = p.text;
    if (withBar && p.bar) out += '|';
    return out;
  }
  return std::string();
}
