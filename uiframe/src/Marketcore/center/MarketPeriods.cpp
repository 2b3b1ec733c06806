// The trading periods of MarketInfoV2: the server period tables, trade dates, the stock-market period
// text (MarketPeriods.ini), built-in periods, the period lookups and the process-wide code time table.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/TradeLog.h"
#include "win/codepage.h"
#include "win/path.h"

namespace {

constexpr wchar_t kPeriodFile[] = L".\\config\\MarketPeriods.ini";

std::map<MarketCode, MarketCodeDateTime>& CodeTimes() {
  static std::map<MarketCode, MarketCodeDateTime> table;
  return table;
}

std::wstring Trim(const std::wstring& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::iswspace(s[a])) ++a;
  while (b > a && std::iswspace(s[b - 1])) --b;
  return s.substr(a, b - a);
}

std::vector<std::wstring> Split(const std::wstring& s, wchar_t sep) {
  std::vector<std::wstring> out;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
    if (at == std::wstring::npos) break;
    start = at + 1;
  }
  return out;
}

// Trimmed, non-empty parts.
std::vector<std::wstring> Parts(const std::wstring& s, wchar_t sep) {
  std::vector<std::wstring> out;
  for (const std::wstring& p : Split(s, sep)) {
    std::wstring t = Trim(p);
    if (!t.empty()) out.push_back(std::move(t));
  }
  return out;
}

// A leading decimal integer; 0 when there is none.
int LeadingInt(const std::wstring& s) {
  const wchar_t* p = s.c_str();
  while (*p && std::iswspace(*p)) ++p;
  return static_cast<int>(std::wcstol(p, nullptr, 10));
}

// Dates are yyyymmdd (0 while not known), times HHMM; the periods come from servers and replay files, so
// anything outside these (or a span beyond int) is refused and counts no minutes instead of overflowing.
constexpr int64_t kLastDate = 99991231;
constexpr int64_t kLastTime = 9999;

bool UsableDate(int64_t date) { return date >= 0 && date <= kLastDate; }
bool UsableTime(int64_t hhmm) { return hhmm >= 0 && hhmm <= kLastTime; }

// Minutes between (date, hhmm) moments in local time, truncated; nullopt when refused.
std::optional<int> MinutesBetween(int64_t startDate, int startTime, int64_t endDate, int endTime) {
  if (!UsableDate(startDate) || !UsableDate(endDate) || !UsableTime(startTime) || !UsableTime(endTime))
    return std::nullopt;
  const auto moment = [](int64_t date, int hhmm) {
    tm t{};
    t.tm_year = static_cast<int>(date / 10000 - 1900);
    t.tm_mon = static_cast<int>(date / 100 % 100 - 1);
    t.tm_mday = static_cast<int>(date % 100);
    t.tm_hour = hhmm / 100;
    t.tm_min = hhmm % 100;
    t.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&t));
  };
  const int64_t minutes = (moment(endDate, endTime) - moment(startDate, startTime)) / 60;
  if (minutes < std::numeric_limits<int>::min() || minutes > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(minutes);
}

// The day after a usable date, or -1 (not usable) when there is none.
int64_t NextDay(int64_t date) {
  if (!UsableDate(date)) return -1;
  tm t{};
  t.tm_year = static_cast<int>(date / 10000 - 1900);
  t.tm_mon = static_cast<int>(date / 100 % 100 - 1);
  t.tm_mday = static_cast<int>(date % 100 + 1);
  t.tm_hour = 12;
  t.tm_isdst = -1;
  mktime(&t);
  return (static_cast<int64_t>(t.tm_year) + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

int PeriodMinutes(const MarketPeriod& p, int startDate, int endDate) {
  const std::optional<int> minutes =
      p.endTime < p.startTime ? MinutesBetween(startDate, p.startTime, NextDay(startDate), p.endTime)
                              : MinutesBetween(startDate, p.startTime, endDate, p.endTime);
  return minutes.value_or(0);
}

// Summed wide and saturated: many long periods must not wrap.
int32_t SumMinutes(const std::vector<MarketPeriod>& periods) {
  int64_t total = 0;
  for (const MarketPeriod& p : periods) total += p.minutes;
  return static_cast<int32_t>(
      std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int MarketGroup(const std::wstring& name) {
  if (name == L"SH") return 1;
  if (name == L"SZ") return 0;
  if (name == L"GZVZ") return 8;
  if (name == L"OTHER") return -1;
  return LeadingInt(name);
}

}  // namespace

// ---- server tables and trade dates ----

int MarketInfoV2::ClearPeriodInfo(uint8_t market) {
  std::lock_guard lock(lock_);
  (IsDeruriRerverVariety(market) ? periods8_ : periods5_).erase(market);
  return 1;
}

int MarketInfoV2::UpdatePeriodInfo(int market, const std::wstring& key, const std::vector<MarketPeriod>& periods) {
  MarketPeriodInfo info;
  info.key = key;
  info.market = market;
  info.periods = periods;
  UpdatePeriodCount(info.periods);
  UpdateTradeTotalCount(info);
  std::lock_guard lock(lock_);
  (IsDeruriRerverVariety(static_cast<uint16_t>(market)) ? periods8_ : periods5_)[market][key] = std::move(info);
  return 1;
}

void MarketInfoV2::SetMarketTradeDate(uint16_t market, uint32_t date) {
  const uint16_t key = IsNeipanVariety(market) ? 1 : market;
  (IsDeruriRerverVariety(key) ? tradeDates8_ : tradeDates5_)[key] = date;
}

uint32_t MarketInfoV2::GetMarketTradeDate(uint16_t market) const {
  const uint16_t key = IsNeipanVariety(market) ? 1 : market;
  const auto& table = IsDeruriRerverVariety(key) ? tradeDates8_ : tradeDates5_;
  auto it = table.find(key);
  return it == table.end() ? 0 : it->second;
}

int MarketInfoV2::ServerDate() const {
  return QuoteCenter::IsInstanced() ? QuoteCenter::GetInstance()->GetServerDate() : 0;
}

// ---- minute rules ----

void MarketInfoV2::UpdatePeriodCount(std::vector<MarketPeriod>& periods) {
  for (MarketPeriod& p : periods) p.minutes = PeriodMinutes(p, p.startDate, p.endDate);
}

void MarketInfoV2::UpdatePeriodCount_HS(std::vector<MarketPeriod>& periods) const {
  for (MarketPeriod& p : periods) {
    int start = p.startDate, end = p.endDate;
    if (p.endTime >= p.startTime && (start == 0 || end == 0)) {
      const uint32_t trade = GetMarketTradeDate(1);
      start = end = trade ? static_cast<int>(trade) : ServerDate();
    }
    p.minutes = PeriodMinutes(p, start, end);
  }
}

void MarketInfoV2::UpdateTradeTotalCount(MarketPeriodInfo& info) {
  info.totalMinutes = SumMinutes(info.periods);
}

void MarketInfoV2::RemovePeriod_JHJJ(MarketPeriodInfo& info) {
  std::erase_if(info.periods, [](const MarketPeriod& p) { return p.callAuction; });
}

void MarketInfoV2::UpdateHSMarketTradeDate(const StockInfo* stock, MarketPeriodInfo& info) const {
  uint32_t date = GetMarketTradeDate(stock ? stock->market : 1);
  if (date == 0) date = static_cast<uint32_t>(ServerDate());
  for (MarketPeriod& p : info.periods) p.startDate = p.endDate = static_cast<int32_t>(date);
}

// ---- stock-market period text ----

std::map<std::wstring, std::vector<std::wstring>> MarketInfoV2::GetMarketPeriodMapWithString(const std::wstring& text) {
  std::map<std::wstring, std::vector<std::wstring>> sections;
  if (text.empty() || text.find(L'[') == std::wstring::npos) return sections;
  std::wstring currentName;
  bool inSection = false;
  for (const std::wstring& raw : Split(text, L'\n')) {
    std::wstring line = Trim(raw);
    if (line.empty() || line[0] == L'#') continue;
    line = line.substr(0, line.find(L';'));
    line = line.substr(0, line.find(L'\r'));
    line = Trim(line);
    if (line.empty()) continue;
    if (line[0] == L'[') {
      if (line.size() > 2 && line.back() == L']') {
        currentName = line.substr(1, line.size() - 2);
        inSection = true;
      } else {
        inSection = false;
      }
      continue;
    }
    if (inSection) sections[currentName].push_back(line);
  }
  return sections;
}

std::vector<MarketPeriod> MarketInfoV2::GetMarketPeriodWithString(const std::wstring& text, bool callAuction,
                                                                  bool spareFlag) {
  std::vector<MarketPeriod> out;
  for (const std::wstring& item : Parts(text, L',')) {
    const size_t dash = item.find(L'-');
    if (dash == std::wstring::npos || dash == 0 || dash + 1 == item.size()) continue;
    const std::wstring a = Trim(item.substr(0, dash));
    const std::wstring b = Trim(item.substr(dash + 1));
    if (a.empty() || b.empty()) continue;
    MarketPeriod p;
    p.startTime = LeadingInt(a);
    p.endTime = LeadingInt(b);
    p.callAuction = callAuction;
    p.spareFlag = spareFlag;
    out.push_back(p);
  }
  return out;
}

void MarketInfoV2::AnalysisHsPeriod(const std::wstring& input) {
  std::wstring md5;
  std::wstring rest = input;
  const size_t at = input.find(L"md5=");
  if (at != std::wstring::npos) {
    const size_t end = input.find(L'\n', at);
    md5 = Trim(input.substr(at + 4, end == std::wstring::npos ? std::wstring::npos : end - at - 4));
    rest = end == std::wstring::npos ? std::wstring() : input.substr(end + 1);
  }
  HsPeriodTable table;
  for (const auto& [name, lines] : GetMarketPeriodMapWithString(rest)) {
    const int group = MarketGroup(name);
    std::map<int32_t, MarketPeriodInfo> entries;
    for (const std::wstring& line : lines) {
      if (line.find(L"time=") == std::wstring::npos) continue;
      const std::vector<std::wstring> halves = Parts(line, L'=');
      if (halves.size() != 2) continue;
      const std::vector<std::wstring> fields = Parts(halves[1], L'|');
      if (fields.size() < 4) continue;
      const int kind = LeadingInt(fields[0]);
      const int subKind = LeadingInt(fields[1]);
      std::wstring trading = fields[3];
      if ((fields.size() == 4 || fields.size() == 5) && group == 1 && kind == 23) {
        const size_t comma = trading.rfind(L',');
        if (comma != std::wstring::npos) trading = trading.substr(0, comma);
      }
      std::vector<MarketPeriod> periods = GetMarketPeriodWithString(fields[2], true, false);
      for (const MarketPeriod& p : GetMarketPeriodWithString(trading, false, false)) periods.push_back(p);
      if (periods.empty()) continue;
      // Kinds come from a downloaded file: the key wraps rather than overflows.
      const int32_t key = static_cast<int32_t>(static_cast<int64_t>(kind) * 10000 + subKind);
      MarketPeriodInfo info;
      info.key = std::to_wstring(key);
      info.market = group;
      info.periods = std::move(periods);
      entries[key] = std::move(info);
    }
    if (entries.empty()) continue;
    table[group] = std::move(entries);
  }
  for (auto& [group, entries] : table) {
    for (auto& [key, info] : entries) {
      UpdatePeriodCount_HS(info.periods);
      UpdateTradeTotalCount(info);
    }
  }
  hsPeriods_.swap(table);
  hsPeriodMd5_ = md5;
}

std::string MarketInfoV2::GetHSMarketPeriodFileMd5() const { return win::WideToMultiByte(hsPeriodMd5_, 936); }

std::wstring MarketInfoV2::GetHSMarketPeriodFilePath(bool useExeFolder) {
  wchar_t out[4096] = {};
  const std::wstring folder = ConfigCopyHelper::GetInstance()->GetModuleDir(useExeFolder);
  if (!PathCombineW(out, folder.c_str(), kPeriodFile)) return folder + L"\\" + kPeriodFile;
  return out;
}

int MarketInfoV2::SaveHSMarketPeriod(const char* text, unsigned long length, const char* md5) {
  const std::string body = text ? std::string(text, strnlen(text, length)) : std::string();
  const std::string md5Text = md5 ? std::string(md5, strnlen(md5, 64)) : std::string();
  const std::string whole = "[md5]\nmd5=" + md5Text + "\n" + body;
  AnalysisHsPeriod(win::MultiByteToWide(whole, 936));
  const std::wstring path = GetHSMarketPeriodFilePath(false);
  std::wstring folder = path;
  PathRemoveFileSpecW(folder.data());
  SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  std::ofstream out(win::ToNativePath(path), std::ios::binary | std::ios::trunc);
  if (out) out.write(whole.data(), static_cast<std::streamsize>(whole.size()));
  return 1;
}

bool MarketInfoV2::DoLoadHSMarketPeriod(const std::wstring& path) {
  std::ifstream in(win::ToNativePath(path), std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    CTradeLog::GetInstance()->TradeLog(L"CMineData::DoLoadDerurirZixunData read error");
    return false;
  }
  AnalysisHsPeriod(win::MultiByteToWide(bytes, 936));
  return !hsPeriods_.empty();
}

void MarketInfoV2::LoadHsPeriodFile() {
  const std::wstring user = GetHSMarketPeriodFilePath(false);
  const std::wstring install = GetHSMarketPeriodFilePath(true);
  if (!PathFileExistsW(user.c_str()) && PathFileExistsW(install.c_str())) {
    std::wstring folder = user;
    PathRemoveFileSpecW(folder.data());
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    CopyFileW(install.c_str(), user.c_str(), FALSE);
  }
  if (DoLoadHSMarketPeriod(user)) return;
  TradeLogF(L"Load File %s Failed", user.c_str());
  DoLoadHSMarketPeriod(install);
}

// ---- lookups ----

int MarketInfoV2::GetMarketPeriodNp(MarketPeriodInfo& info, int market, const std::wstring& key) const {
  const auto period = [&](int start, int end, int minutes) {
    uint32_t date = GetMarketTradeDate(static_cast<uint16_t>(market));
    if (date == 0) date = static_cast<uint32_t>(ServerDate());
    MarketPeriod p;
    p.startDate = p.endDate = static_cast<int32_t>(date);
    p.startTime = start;
    p.endTime = end;
    p.minutes = minutes;
    return p;
  };
  switch (market) {
    case 0: case 1: case 2: case 10: case 11: case 12: case 47: case 90:
      info.key = key;
      info.market = market;
      info.periods = {period(930, 1130, 0), period(1300, 1500, 0)};
      info.totalMinutes = 240;
      return 1;
    case 8:
      if (key == L"169") {
        info.key = key;
        info.market = market;
        info.periods = {period(930, 1130, 120), period(1300, 1530, 150)};
        info.totalMinutes = 270;
        return 1;
      }
      if (key == L"168") {
        info.key = key;
        info.market = market;
        info.periods = {period(930, 1130, 120), period(1300, 1500, 120)};
        info.totalMinutes = 240;
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

int MarketInfoV2::GetMarketPeriod(MarketPeriodInfo& info, int market, const std::wstring& key) {
  info = MarketPeriodInfo{};
  if (GetMarketPeriodNp(info, market, key)) return 1;
  std::lock_guard lock(lock_);
  const PeriodTable& table =
      market == 100 ? periods5_ : IsDeruriRerverVariety(static_cast<uint16_t>(market)) ? periods8_ : periods5_;
  auto m = table.find(market);
  if (m == table.end()) return 0;
  auto it = m->second.find(key);
  if (it == m->second.end()) it = m->second.find(L"0");
  if (it == m->second.end()) return 0;
  info = it->second;
  return 1;
}

int MarketInfoV2::GetHSMarketPeriod(MarketPeriodInfo& info, const StockInfo* stock) const {
  if (!stock) return 0;
  auto group = hsPeriods_.find(stock->market);
  if (group == hsPeriods_.end()) group = hsPeriods_.find(-1);
  if (group == hsPeriods_.end()) return 0;
  const int32_t kind = stock->kind;
  for (const int32_t key : {kind * 10000 + stock->subType, kind * 10000 - 1, -10001}) {
    auto it = group->second.find(key);
    if (it != group->second.end()) {
      info = it->second;
      return 1;
    }
  }
  return 0;
}

int MarketInfoV2::GetMarketPeriod(MarketPeriodInfo& info, const MarketCode& code) {
  if (code.code.empty()) return 0;
  const StockInfo* s = QuoteCenter::GetInstance()->GetStock(code);
  if (!s) return 0;
  if (IsNeipanVariety(code.market)) {
    if (GetHSMarketPeriod(info, s)) {
      RemovePeriod_JHJJ(info);
      UpdateHSMarketTradeDate(s, info);
      UpdatePeriodCount_HS(info.periods);
      UpdateTradeTotalCount(info);
      return 1;
    }
    return GetMarketPeriodNp(info, s->market, std::to_wstring(s->kind));
  }
  const std::wstring key = code.market == 100 ? win::MultiByteToWide(code.code, 936) : std::to_wstring(s->kind);
  return GetMarketPeriod(info, code.market, key);
}

int MarketInfoV2::GetMarketPeriodWithJHJJ(MarketPeriodInfo& info, const MarketCode& code) {
  if (code.code.empty()) return 0;
  const StockInfo* s = QuoteCenter::GetInstance()->GetStock(code);
  if (!s) return 0;
  if (IsNeipanVariety(code.market)) {
    if (!GetHSMarketPeriod(info, s)) return 0;
    UpdateHSMarketTradeDate(s, info);
    return 1;
  }
  const std::wstring key = code.market == 100 ? win::MultiByteToWide(code.code, 936) : std::to_wstring(s->kind);
  return GetMarketPeriod(info, code.market, key);
}

int MarketInfoV2::GetHSMarketPeriod_ONLY_JHJJ(MarketPeriod& period, const MarketCode& code) {
  if (code.code.empty() || !IsNeipanVariety(code.market)) return 0;
  const StockInfo* s = QuoteCenter::GetInstance()->GetStock(code);
  if (!s) return 0;
  MarketPeriodInfo info;
  if (!GetHSMarketPeriod(info, s)) return 0;
  UpdateHSMarketTradeDate(s, info);
  UpdatePeriodCount_HS(info.periods);
  for (const MarketPeriod& p : info.periods) {
    if (p.callAuction) {
      period = p;
      return 1;
    }
  }
  return 0;
}

int MarketInfoV2::GetDayMinPeriodCount(int market, const std::wstring& key) {
  MarketPeriodInfo info;
  if (!GetMarketPeriod(info, market, key)) return 0;
  return SumMinutes(info.periods);
}

// ---- code times ----

bool MarketInfoV2::SetMarketCodeTime(const MarketCodeDateTime& dateTime, const MarketCode& code) {
  CodeTimes()[code] = dateTime;
  return true;
}

bool MarketInfoV2::SetMarketCodeTime(int tradeDate, int date, int time, const MarketCode& code) {
  return SetMarketCodeTime(MarketCodeDateTime{tradeDate, date, time}, code);
}

bool MarketInfoV2::GetMarketCodeTime(MarketCodeDateTime& dateTime, const MarketCode& code) {
  auto it = CodeTimes().find(code);
  if (it != CodeTimes().end()) {
    dateTime = it->second;
    return true;
  }
  MarketCodeDateTime fresh;
  if (QuoteCenter::IsInstanced()) {
    fresh.date = QuoteCenter::GetInstance()->GetServerDate();
    fresh.time = QuoteCenter::GetInstance()->GetServerTime();
  }
  CodeTimes()[code] = fresh;
  return false;
}

int MarketInfoV2::GetMarketCodeTradeDate(const MarketCode& code) {
  MarketCodeDateTime t;
  GetMarketCodeTime(t, code);
  return t.tradeDate;
}

void MarketInfoV2::ClearMarketCodeTimes() { CodeTimes().clear(); }
