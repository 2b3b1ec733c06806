// Custom-period K-lines (multiples of minutes, hours, days and longer, and second-based periods) from the
// HTTP history service: the query that asks for the bars older than those in the disk cache, the pool of
// HTTP objects, and the JSON answer saved to the disk cache and announced like a quote-link answer.
//
// Thread affinity: UI thread. The transfers end on the HTTP library's worker, but their completion runs on
// the thread that started them (AsyncHttpBase), so the disk cache and the registry are never entered from
// the HTTP thread.
#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>

#include "Marketcore/KLineData.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/ReqHttpToJson.h"
#include "Marketcore/RequestKLineData.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "kline/WireFields.h"
#include "win/codepage.h"

namespace {

void NoteMissing(const char* what) { NoteMissingNeighbourOnce(L"RequestKLineData", what); }

// The end time of a first request: later than any bar.
constexpr char kFarFuture[] = "20501205235959";
constexpr unsigned kMostBars = 6000;

// The code as a query value: bytes other than letters, digits and ".-_" travel percent-encoded, so a code
// can never add or change a key of the query.
std::string QueryValue(const std::string& utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : utf8) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
        c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// "kpunit" and "kpnum" of a period; periods 504 and 505 send both keys empty.
std::pair<std::string, std::string> PeriodUnit(int period) {
  if (period >= 1001 && period <= 4999) return {std::to_string(period / 1000), std::to_string(period % 1000)};
  switch (period) {
    case 501: return {"5", "1"};
    case 502: return {"5", "2"};
    case 503: return {"5", "3"};
    case 506: return {"5", "6"};
    default: return {"", ""};
  }
}

struct DateTime {
  int y = -1, mo = -1, d = -1, h = -1, mi = -1, s = -1;
};

// "year-month-day hour:minute:second"; false for anything that is not a real date-time.
bool ParseDateTime(const std::string& text, DateTime& out) {
  DateTime t;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &t.y, &t.mo, &t.d, &t.h, &t.mi, &t.s) != 6) return false;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.y < 1900 || t.y > 9999 || t.mo < 1 || t.mo > 12 || t.d < 1 || t.d > kDays[t.mo - 1] || t.h < 0 ||
      t.h > 23 || t.mi < 0 || t.mi > 59 || t.s < 0 || t.s > 59)
    return false;
  const bool leap = (t.y % 4 == 0 && t.y % 100 != 0) || t.y % 400 == 0;
  if (t.mo == 2 && t.d == 29 && !leap) return false;
  out = t;
  return true;
}

// The bar time: yyyymmdd for periods of days and longer (3001..4999), else yymmddHHMM.
uint32_t BarTime(int period, const DateTime& t) {
  if (period >= 3001 && period <= 4999) return static_cast<uint32_t>(t.y * 10000 + t.mo * 100 + t.d);
  return static_cast<uint32_t>((t.y % 100) * 100000000u + static_cast<uint32_t>(t.mo) * 1000000u +
                               static_cast<uint32_t>(t.d) * 10000u + static_cast<uint32_t>(t.h) * 100u +
                               static_cast<uint32_t>(t.mi));
}

// Number texts that do not parse read as 0.
double Decimal(std::string_view text) {
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  return r.ec == std::errc() ? v : 0;
}
template <class T>
T Integer(std::string_view text) {
  T v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  return r.ec == std::errc() ? v : 0;
}
float ToFloat(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(v, -kMax, kMax));
}

std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

const rapidjson::Value* Member(const rapidjson::Value& obj, const char* name) {
  if (!obj.IsObject()) return nullptr;
  const auto it = obj.FindMember(name);
  return it == obj.MemberEnd() ? nullptr : &it->value;
}

}  // namespace

CustomPeriodKLineSettings& GetCustomPeriodKLineSettings() {
  static CustomPeriodKLineSettings settings;
  return settings;
}

CRequestKLineData::CRequestKLineData() = default;
CRequestKLineData::~CRequestKLineData() = default;

bool CRequestKLineData::IsCustomPeriod(int period) {
  return (period >= 1001 && period <= 4999) || (period >= 501 && period <= 506);
}

ReqHttpToJson* CRequestKLineData::AcquireHttp() {
  ReqHttpToJson* obj = nullptr;
  const auto idle = std::find_if(m_vecFreeHttp.begin(), m_vecFreeHttp.end(),
                                 [](ReqHttpToJson* r) { return r->IsRunning() == 0; });
  if (idle != m_vecFreeHttp.end()) {
    obj = *idle;
    m_vecFreeHttp.erase(idle);
  } else {
    m_httpObjects.push_back(std::make_unique<ReqHttpToJson>());
    obj = m_httpObjects.back().get();
    obj->OnWorkEnd += vex::delegate<void(int)>(this, &CRequestKLineData::OnHttpEnd);
  }
  m_vecBusyHttp.push_back(obj);
  return obj;
}

void CRequestKLineData::RequestCustomPeriodKLine(const CodePeriod& key, unsigned count) {
  if (!IsCustomPeriod(key.period)) return;
  size_t n = 0;
  std::string end = kFarFuture;
  if (m_mapCustomLastTime.count(key) != 0) {
    const std::vector<tagQuoteKLine>& held = CKLineData::GetInstance()->ReadKLineData(key);
    n = held.size();
    if (n >= count) {
      NotifyKLineQuote(key, 10001, 0);
      return;
    }
    if (n >= kMostBars) return;
    if (n > 0) end = std::to_string(static_cast<int64_t>(held.front().stamp));
  }
  const int64_t limit = static_cast<int64_t>(count <= kMostBars ? count : kMostBars + 2) - static_cast<int64_t>(n);

  const MarketcoreHooks& hooks = GetMarketcoreHooks();
  const CustomPeriodKLineSettings& settings = GetCustomPeriodKLineSettings();
  const std::wstring base = hooks.getTradeServerAddr ? hooks.getTradeServerAddr(settings.serverType) : std::wstring();
  if (base.empty()) {
    NoteMissing("address of the custom-period K-line service (GetTradeServerAddr)");
    return;
  }
  ReqHttpToJson* http = AcquireHttp();
  if (!http) return;
  const int number = ++m_nHttpReqNo;
  m_mapHttpObj[number] = http;
  m_mapHttpCallback[number] =
      vex::delegate<int(const rapidjson::Document&, const ReqInfo&)>(this, &CRequestKLineData::OnCustomPeriodKLineJson);
  m_mapHttpReqInfo[number] = ReqInfo{key.market, key.period, key.code};

  const auto [unit, num] = PeriodUnit(key.period);
  const std::string code = WideToUtf8(win::MultiByteToWide(key.code, 936).c_str());
  std::string query = "?ut=" + QueryValue(settings.accessToken);
  query += "&dpt=vz.his_cpkline&fltt=1&invt=1";
  query += "&secid=" + std::to_string(static_cast<uint16_t>(key.market)) + "." + QueryValue(code);
  query += "&end=" + end;
  query += "&lmt=" + std::to_string(limit);
  query += "&fqt=0";
  query += "&kpunit=" + unit + "&kpnum=" + num;
  query += "&fields1=f1,f2,f3,f4,f5,f6";
  query += "&fields2=f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61,f65,f66";
  const std::wstring url = base + win::MultiByteToWide(query, CP_UTF8);
  std::wstring headers;
  if (hooks.getHttpCommonHeader) headers = hooks.getHttpCommonHeader();
  else NoteMissing("common header of the HTTP services (DERURIR::GetHttpCommmonHeader)");
  if (!http->Start(number, url.c_str(), headers.c_str(), nullptr, 0)) {
    // Only a running object refuses; the pool never hands one out.
    m_mapHttpObj.erase(number);
    m_mapHttpCallback.erase(number);
    m_mapHttpReqInfo.erase(number);
    m_vecBusyHttp.erase(std::find(m_vecBusyHttp.begin(), m_vecBusyHttp.end(), http));
    m_vecFreeHttp.push_back(http);
  }
}

void CRequestKLineData::OnHttpEnd(int n) {
  if (n == 0) return;
  const auto cb = m_mapHttpCallback.find(n);
  const auto obj = m_mapHttpObj.find(n);
  if (cb == m_mapHttpCallback.end() || obj == m_mapHttpObj.end() || obj->second == nullptr) return;
  ReqHttpToJson* http = obj->second;
  // The entries go with the answer (the registries would otherwise grow with every request), and the
  // object goes back to the pool before the callback, which may start the next request.
  auto callback = std::move(cb->second);
  ReqInfo info;
  if (const auto it = m_mapHttpReqInfo.find(n); it != m_mapHttpReqInfo.end()) info = std::move(it->second);
  m_mapHttpCallback.erase(cb);
  m_mapHttpObj.erase(obj);
  m_mapHttpReqInfo.erase(n);
  std::unique_ptr<rapidjson::Document> doc;
  const bool failed = !http->GetErrorMessage().IsEmpty();
  const auto& standing = GetRequestKLineNeighbours().frameStanding;
  if (!failed && (!standing || standing() != 0)) doc.reset(http->ExtractResult());
  if (const auto busy = std::find(m_vecBusyHttp.begin(), m_vecBusyHttp.end(), http); busy != m_vecBusyHttp.end())
    m_vecBusyHttp.erase(busy);
  m_vecFreeHttp.push_back(http);
  if (doc) callback(*doc, info);
}

int CRequestKLineData::OnCustomPeriodKLineJson(const rapidjson::Document& doc, const ReqInfo& info) {
  const CodePeriod key(info.market, info.period, info.code);
  CustomPeriodAnswer answer;
  const bool ok = ParseCustomPeriodAnswer(doc, info.period, answer);
  if (answer.lastTime >= 0) m_mapCustomLastTime[key] = answer.lastTime;
  if (!ok) {
    if (answer.failed) {
      TradeLogF(L"[custom period] req error : %s", win::MultiByteToWide(answer.message, 936).c_str());
    }
    return 0;
  }
  CKLineData::GetInstance()->SaveKLineData(key, answer.bars, answer.precision, 0, 0, 0);
  NotifyKLineQuote(key, 10001, 0);
  return 1;
}

bool CRequestKLineData::ParseCustomPeriodAnswer(const rapidjson::Value& doc, int period, CustomPeriodAnswer& out) {
  out = CustomPeriodAnswer{};
  const rapidjson::Value* rc = Member(doc, "rc");
  if (rc && rc->IsNumber() && !(rc->IsInt() && rc->GetInt() == 0)) {
    out.failed = true;
    if (const rapidjson::Value* m = Member(doc, "rmsg"); m && m->IsString()) out.message = Utf8ToGbk(m->GetString());
    return false;
  }
  const rapidjson::Value* data = Member(doc, "data");
  if (!data || !data->IsObject()) return false;
  int scale = 0;
  if (const rapidjson::Value* s = Member(*data, "scale"); s && s->IsInt()) scale = s->GetInt();
  out.precision = static_cast<uint8_t>(std::clamp(scale, 0, 255));
  if (const rapidjson::Value* last = Member(*data, "lastRTime"); last && last->IsString()) {
    DateTime t;
    if (last->GetStringLength() > 0 && ParseDateTime(last->GetString(), t)) out.lastTime = ToFullTime(BarTime(period, t));
  }
  const rapidjson::Value* lines = Member(*data, "klines");
  if (!lines || !lines->IsArray()) return false;

  std::vector<tagQuoteKLine>& bars = out.bars;
  bars.reserve(std::min<size_t>(lines->Size(), kMostBars + 2));
  for (const rapidjson::Value& element : lines->GetArray()) {
    if (!element.IsString()) continue;
    const std::vector<std::string_view> f = Split(std::string_view(element.GetString(), element.GetStringLength()));
    if (f.size() <= 9) continue;
    DateTime t;
    // A bar without a real date-time would carry a meaningless time into the cache's ordering.
    if (!ParseDateTime(std::string(f[0]), t)) continue;
    tagQuoteKLine b;
    b.date = static_cast<int32_t>(BarTime(period, t));
    b.stamp = static_cast<uint64_t>(ToFullTime(static_cast<uint32_t>(b.date)) + t.s);
    b.open = ToFloat(Decimal(f[1]));
    b.close = ToFloat(Decimal(f[2]));
    b.high = ToFloat(Decimal(f[3]));
    b.low = ToFloat(Decimal(f[4]));
    b.volume = static_cast<uint64_t>(Integer<int64_t>(f[5]));
    b.amount = klinewire::Saturated<uint64_t>(Decimal(f[6]));
    const double settle = Decimal(f[7]);
    b.settlement = settle <= 0.0001 ? b.close : ToFloat(settle);
    b.openInterest = static_cast<uint64_t>(static_cast<int64_t>(Integer<int32_t>(f[8])));
    b.customValue = Integer<int32_t>(f[9]);
    if (f.size() >= 13) {
      b.prevClose = ToFloat(Decimal(f[11]));
      b.prevSettlement = ToFloat(Decimal(f[12]));
    }
    bars.push_back(b);
  }
  // The cache merges in time order; a service that sends bars out of order must not break it.
  std::stable_sort(bars.begin(), bars.end(),
                   [](const tagQuoteKLine& a, const tagQuoteKLine& b) { return a.stamp < b.stamp; });
  return true;
}
