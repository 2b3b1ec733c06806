#include "Marketcore/dict/StockUtil.h"

#include <cstdlib>
#include <ctime>

#include "Marketcore/dict/DictHooks.h"

namespace {

struct PrefixRule {
  const char* prefix;
  size_t drop;
  uint16_t market;
};

// Tried in this order around the suffix rules (see dealStockToLocal).
constexpr PrefixRule kHead[] = {{"CZCE|", 5, 115}, {"DCE|", 4, 114},       {"GFEX|", 5, 225},
                                {"INE|", 4, 142},  {"SHFE|", 5, 113},      {"INEOPTION", 9, 163},
                                {"QQZS|", 5, 100}};
constexpr PrefixRule kTail[] = {
    {"COMEX", 6, 101},      {"NYMEX", 6, 102},       {"COBOT", 6, 103},       {"LME", 4, 109},
    {"NYBOT", 6, 108},      {"IPE", 4, 112},         {"SGX|", 4, 104},        {"SGXDT|", 6, 246},
    {"SGE", 4, 118},        {"FORPM", 6, 122},       {"HKPM", 5, 123},        {"EFI|", 4, 159},
    {"TOCOM", 6, 111},      {"MDEX", 5, 110},        {"HKINDEXF", 9, 134},    {"HKSTOCKF", 9, 130},
    {"HKMETALFS", 10, 132}, {"HKCNYF", 7, 131},      {"SHFEOPTION|", 11, 151}, {"SZ", 2, 0},
    {"SH", 2, 1},           {"DCEOPTION|", 10, 140}, {"CZCEOPTION|", 11, 141}, {"CNYFOREX|", 9, 121},
    {"CNYRATE|", 8, 120},   {"FOREX|", 6, 119},      {"HKUSDCNHOP|", 11, 139}, {"SO", 2, 10},
    {"CNYOFFS|", 8, 133}};

bool Match(const std::string& id, const PrefixRule& r, MarketCode& out) {
  if (!StockUtil::startsWith(id, r.prefix) || id.size() < r.drop) return false;
  out = MarketCode(r.market, id.substr(r.drop));
  return true;
}

bool StartsWithAny(const std::string& s, std::initializer_list<const char*> prefixes) {
  for (const char* p : prefixes)
    if (StockUtil::startsWith(s, p)) return true;
  return false;
}

constexpr const char* kZjs[][2] = {
    {"060120", "ICM0"}, {"060121", "ICM1"}, {"060122", "ICS1"}, {"060123", "ICS2"}, {"060130", "ICM"}, {"060131", "ICS"},
    {"040120", "IFM0"}, {"040121", "IFM1"}, {"040122", "IFS1"}, {"040123", "IFS2"}, {"040130", "IFM"}, {"040131", "IFS"},
    {"070120", "IHM0"}, {"070121", "IHM1"}, {"070122", "IHS1"}, {"070123", "IHS2"}, {"070130", "IHM"}, {"070131", "IHS"},
    {"130120", "TSS0"}, {"130121", "TSS1"}, {"130122", "TSS2"}, {"130130", "TSM"},  {"130131", "TSS"},
    {"050120", "TFS0"}, {"050121", "TFS1"}, {"050122", "TFS2"}, {"050130", "TFM"},  {"050131", "TFS"},
    {"110120", "TS0"},  {"110121", "TS1"},  {"110122", "TS2"},  {"110130", "TM"},   {"110131", "TS"}};

// The two-digit contract year of a month text: next year when the month has passed.
std::string YearAndMonth(const std::string& mm) {
  int year = 0, month = 0;
  const auto& date = GetDictHooks().serverDate;
  if (date) {
    const int d = date();
    year = d / 10000;
    month = d % 10000 / 100;
  } else {
    dictlog::MissingOnce("quote server date");
  }
  if (year == 0) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
  }
  const int contractYear = std::atoi(mm.c_str()) < month ? year + 1 : year;
  const std::string y = std::to_string(contractYear);
  return y.size() >= 4 ? y.substr(2, 2) + mm : mm;
}

}  // namespace

bool StockUtil::startsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool StockUtil::endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

MarketCode StockUtil::dealStockToLocal(std::string id) {
  MarketCode out(0, "");
  for (const PrefixRule& r : kHead)
    if (Match(id, r, out)) return out;
  if (endsWith(id, "SE")) return MarketCode(142, id.substr(0, id.size() - 2));
  if (startsWith(id, "SF"))
    return MarketCode(220, dealZJSCodeToLocal(get_instrument_name_by_code(220, id.substr(2))));
  if (endsWith(id, "IN") && !startsWith(id, "EFI|")) {
    const std::string c = id.substr(0, id.size() - 2);
    return MarketCode(startsWith(c, "000") ? 1 : 0, c);
  }
  if (endsWith(id, "ST")) {
    const std::string c = id.substr(0, id.size() - 2);
    if (c.size() == 6 && StartsWithAny(c, {"6", "9"})) return MarketCode(1, c);
    if (c.size() == 6 && StartsWithAny(c, {"00", "30", "20", "40", "42", "43", "83", "87"})) return MarketCode(0, c);
    return MarketCode(0, "");
  }
  for (const PrefixRule& r : kTail)
    if (Match(id, r, out)) return out;
  return MarketCode(0, "");
}

std::string StockUtil::dealStockToWeb(std::string code, int market) {
  switch (market) {
    case 113: case 114: case 115: case 159: case 225: return code + "QU";
    case 142: return code + "SE";
    case 8: case 220: return get_instr_code_by_name(code, 220) + "IU";
    case 1:
      if (StartsWithAny(code, {"6", "9"})) return code + "ST";
      if (StartsWithAny(code, {"50", "51", "52"})) return code + "SF";
      if (startsWith(code, "000") && code != "000696") return code + "IN";
      if (startsWith(code, "580")) return code + "SW";
      return code + "SB";
    case 0:
      if (StartsWithAny(code, {"00", "30", "20", "40", "42", "43", "83", "87"})) return code + "ST";
      if (StartsWithAny(code, {"399", "395"})) return code + "IN";
      if (StartsWithAny(code, {"15", "16", "17", "18"})) return code + "ZF";
      if (startsWith(code, "03")) return code + "ZW";
      return code + "SB";
    default: break;
  }
  static const struct {
    int market;
    const char* suffix;
  } kSuffix[] = {{10, "OP"},  {100, "OI"}, {101, "CM"}, {102, "NM"}, {103, "CB"}, {104, "SX"}, {108, "NB"},
                 {109, "LM"}, {110, "BM"}, {111, "TO"}, {112, "IC"}, {118, "SG"}, {119, "FX"}, {120, "FC"},
                 {121, "CF"}, {122, "FS"}, {123, "HS"}, {130, "HA"}, {131, "HC"}, {132, "HD"}, {133, "OA"},
                 {134, "OB"}, {139, "HO"}, {140, "DO"}, {141, "ZO"}, {151, "CU"}, {163, "YQ"}, {246, "SI"}};
  for (const auto& s : kSuffix)
    if (s.market == market) return code + s.suffix;
  return code;
}

std::string StockUtil::dealZJSCodeToLocal(std::string code) {
  for (const auto& pair : kZjs)
    if (code == pair[0]) return pair[1];
  return code;
}

std::string StockUtil::dealZJSCodeToWeb(std::string code) {
  for (const auto& pair : kZjs)
    if (code == pair[1]) return pair[0];
  return code;
}

std::string StockUtil::get_instr_code_by_name(std::string name, int market) {
  if (market != 220 || name.size() < 2) return name;
  if (const auto& lookup = GetDictHooks().market8NameOf220) {
    const std::string found = lookup(name);
    if (!found.empty()) return found;
  }
  const std::string month = name.substr(name.size() - 2);
  static const struct {
    const char* product;
    const char* prefix;
  } kProducts[] = {{"IF", "0411"}, {"TF", "0511"}, {"IC", "0611"}, {"IH", "0711"},
                   {"TS", "1311"}, {"T", "1111"},  {"IM", "1511"}};
  for (const auto& p : kProducts)
    if (name.find(p.product) != std::string::npos) return p.prefix + month;
  return name;
}

std::string StockUtil::get_instrument_name_by_code(int market, std::string code) {
  if (market != 220 || code.size() < 6) return code;
  if (const auto& lookup = GetDictHooks().market220NameOf8) {
    const std::string found = lookup(code);
    if (!found.empty()) return found;
  }
  static const struct {
    const char* prefix;
    const char* product;
  } kProducts[] = {{"0411", "IF"}, {"0511", "TF"}, {"0611", "IC"}, {"0711", "IH"},
                   {"1311", "TS"}, {"1111", "T"},  {"1511", "IM"}};
  for (const auto& p : kProducts)
    if (code.compare(0, 4, p.prefix) == 0) return p.product + YearAndMonth(code.substr(4, 2));
  return code;
}

void StockUtil::split(std::vector<std::string>& out, const std::string& text, char separator) {
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  out.push_back(text.substr(start));
}
