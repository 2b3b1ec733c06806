// Sessions, night flags, closed days and the break / next-opening texts of futures and futures options.
#include <algorithm>
#include <cstdarg>
#include <cwchar>

#include "Marketcore/CodeConfigDataMgr.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "Marketcore/refdata/TradeDayData.h"
#include "refdata/VarietyState.h"

namespace DERURIR {

namespace {

const NightCodeInfo& EmptyNightCode() {
  static const NightCodeInfo k;
  return k;
}

// Leading decimal digits of the text; 0 without any.
int LeadingDigits(const std::wstring& text) {
  int v = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') break;
    v = v * 10 + (c - L'0');
  }
  return v;
}

// 0 Monday ... 6 Sunday, for yyyymmdd.
int WeekDay(int date) {
  int y = date / 10000, m = date / 100 % 100;
  const int d = date % 100;
  if (m < 3) {
    m += 12;
    y -= 1;
  }
  return (d + 2 * m + 3 * (m + 1) / 5 + y + y / 4 - y / 100 + y / 400) % 7;
}

CString Text(const wchar_t* format, ...) {
  wchar_t buf[128];
  va_list args;
  va_start(args, format);
  vswprintf(buf, sizeof buf / sizeof buf[0], format, args);
  va_end(args);
  return CString(buf);
}

}  // namespace

const NightCodeInfo& QuoteVarietyData::GetNightCodeInfo(const MarketCode& code) {
  const std::optional<RefStock> stock = RefStockOf(code);
  if (!stock) return EmptyNightCode();
  std::shared_lock lock(varietystate::Get().mutex);
  const auto& table = varietystate::Get().tables->m_mapNightCode;
  const auto it = table.find(MarketType(stock->code.market, stock->type));
  return it == table.end() ? EmptyNightCode() : it->second;
}

const std::map<MarketType, NightCodeInfo>& QuoteVarietyData::GetNightCodeMap() {
  std::shared_lock lock(varietystate::Get().mutex);
  return varietystate::Get().tables->m_mapNightCode;
}

bool QuoteVarietyData::IsNightCode(const MarketCode& code) {
  const std::optional<RefStock> stock = RefStockOf(code);
  return stock && IsNightCode(stock->code.market, stock->type);
}

bool QuoteVarietyData::IsNightCode(int market, int type) {
  std::shared_lock lock(varietystate::Get().mutex);
  const auto& table = varietystate::Get().tables->m_mapNightCode;
  const auto it = table.find(MarketType(market & 0xFF, type));
  return it != table.end() && it->second.tradeType == 1;
}

bool QuoteVarietyData::IsMarketHaveNightCode(int market) {
  std::shared_lock lock(varietystate::Get().mutex);
  return varietystate::Get().tables->m_setNightMarket.count(market) != 0;
}

bool QuoteVarietyData::IsHoliday(int date) {
  std::shared_lock lock(varietystate::Get().mutex);
  return varietystate::Get().tables->m_setHoliday.count(date) != 0;
}

bool QuoteVarietyData::IsNoNightWorkDay(int date) {
  std::shared_lock lock(varietystate::Get().mutex);
  return varietystate::Get().tables->m_setNoNightWorkDay.count(date) != 0;
}

std::vector<int> QuoteVarietyData::GetTradeTime(const MarketCode& code) {
  const std::wstring text = GbkToWString(GetNightCodeInfo(code).tradeTime.c_str());
  std::vector<int> out;
  for (size_t at = 0; at < text.size(); at += 5) out.push_back(LeadingDigits(text.substr(at, 4)));
  return out;
}

bool QuoteVarietyData::DayState(const MarketCode& code, int& date, int& time, bool& closed, bool& evening,
                                std::vector<int>& sessions) {
  const RefDataHooks& h = GetRefDataHooks();
  if (!h.isFutureVariety || !h.isDerurirOptionMarket) {
    NoteMissingRefData("market predicates (IsFutureVariety, IsDerurirOptionMarket)");
    return false;
  }
  const bool futures = h.isFutureVariety(code.market);
  if (!futures && !h.isDerurirOptionMarket(code.market)) return false;
  if (!RefStockOf(code)) return false;
  if (!h.serverDateTime) {
    NoteMissingRefData("server clock (QuoteCenter::GetServerDateTime)");
    return false;
  }
  if (!h.serverDateTime(date, time)) return false;
  const int weekday = WeekDay(date);
  closed = weekday == 6 || (weekday == 5 && time > 30000) || IsHoliday(date);
  evening = !closed && IsNoNightWorkDay(date) && time > 180000;
  sessions = futures ? GetTradeTime(code) : CodeConfigDataMgr::GetInstance()->GetOptionTradeTime(code);
  return true;
}

namespace {

// First session value from 06:00 on, else 09:00.
int OpeningOf(std::vector<int> sessions) {
  std::sort(sessions.begin(), sessions.end());
  for (int v : sessions)
    if (v >= 600) return v;
  return 900;
}

}  // namespace

CString QuoteVarietyData::GetStopTime(const MarketCode& code) {
  int date = 0, time = 0;
  bool closed = false, evening = false;
  std::vector<int> s;
  if (!DayState(code, date, time, closed, evening, s)) return CString();
  if (closed || evening) {
    const int n = TradeDayData::GetInstance()->GetNextTradeDay(closed ? date : date + 1);
    const int v = OpeningOf(s);
    return Text(L"下次开盘时间为 %02d/%02d %02d:%02d", n % 10000 / 100, n % 100, v / 100, v % 100);
  }
  if (s.size() < 2) return CString();
  std::rotate(s.begin(), s.end() - 1, s.end());
  const int now = time / 100;
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    const int from = s[i], to = s[i + 1];
    if (from == 2400 && to == 0) continue;
    if (from < to) {
      if (from <= now && now < to) {
        const wchar_t* format = from == 1015   ? L"盘中休市时间为 %02d:%02d-%02d:%02d"
                                : from == 1130 ? L"午间休市时间为 %02d:%02d-%02d:%02d"
                                               : L"休市时间为 %02d:%02d-%02d:%02d";
        return Text(format, from / 100, from % 100, to / 100, to % 100);
      }
    } else if (from > to) {
      if (now >= from || now < to)
        return Text(L"休市时间为 %02d:%02d-次日%02d:%02d", from / 100, from % 100, to / 100, to % 100);
    }
  }
  return CString();
}

CString QuoteVarietyData::GetNextTradeOpenTime(const MarketCode& code, int& /*value*/) {
  int date = 0, time = 0;
  bool closed = false, evening = false;
  std::vector<int> s;
  if (!DayState(code, date, time, closed, evening, s)) return CString();
  if (closed || evening) {
    const int v = OpeningOf(s);
    return Text(L"%02d:%02d:00", v / 100, v % 100);
  }
  std::vector<int> starts;
  for (size_t i = 0; i < s.size(); i += 2)
    if (s[i] != 0) starts.push_back(s[i]);
  if (starts.size() < 2) return CString();
  starts.insert(starts.begin(), starts.back());
  const int now = time / 100;
  for (size_t i = 0; i + 1 < starts.size(); ++i) {
    const int a = starts[i], b = starts[i + 1];
    if ((a < b && a <= now && now < b) || (a > b && (now >= a || now < b)))
      return Text(L"%02d:%02d:00", b / 100, b % 100);
  }
  return CString();
}

}  // namespace DERURIR
