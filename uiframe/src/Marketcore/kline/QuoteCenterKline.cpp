#include "Marketcore/QuoteCenterKline.h"

#include <algorithm>
#include <memory>
#include <set>

#include "Marketcore/MarketRules.h"
#include "Marketcore/RequestKLineData.h"
#include "Marketcore/TradeLog.h"
#include "win/codepage.h"
#include "win/message.h"
#include "win/window.h"

namespace {

std::unique_ptr<QuoteCenterKline>& Slot() {
  static std::unique_ptr<QuoteCenterKline> instance;
  return instance;
}

int32_t& Counter() {
  static int32_t counter = 3000;
  return counter;
}

void NoteMissing(const char* what) { NoteMissingNeighbourOnce(L"QuoteCenterKline", what); }

// 0 domestic, 1 futures server, 2 other.
int ClassOf(uint16_t market) {
  if (IsNeipanVariety(market)) return 0;
  if (IsDeruriRerverVariety(market)) return 1;
  return 2;
}

int ServerOfClass(int c) { return c == 0 ? QUOTE_SERVER_NEIPAN : c == 1 ? QUOTE_SERVER_DERURIR : QUOTE_SERVER_MDS; }

HWND AsWindow(long key) { return reinterpret_cast<HWND>(static_cast<intptr_t>(key)); }
bool IsWindowKey(long key) { return key != 0 && IsWindow(AsWindow(key)); }

// The periods the registry knows (the period manager's own list is not here yet).
bool IsPeriodSupport(int p) {
  return p == 0 || (p >= 1 && p <= 12) || (p >= 100 && p <= 103) || (p >= 501 && p <= 506) || p == 600 ||
         (p >= 1001 && p <= 4999 && p % 1000 != 0);
}

}  // namespace

QuoteCenterKline* QuoteCenterKline::GetInstance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new QuoteCenterKline());
  return slot.get();
}

void QuoteCenterKline::ReleaseInstance() { Slot().reset(); }

void QuoteCenterKline::SetIdCounterForTest(int32_t value) { Counter() = value; }

// ---- request ids ----

int32_t QuoteCenterKline::GenUniqueID() {
  int32_t& c = Counter();
  if (c > 300000) c = 3000;
  return ++c;
}

std::map<int32_t, int32_t>& QuoteCenterKline::PoolOf(const CodePeriod& cp) {
  return pools_[(cp.period == 0 ? 0 : 3) + ClassOf(cp.market)];
}

int32_t QuoteCenterKline::GetUnusedUniqueID(const CodePeriod& cp) { return GetUnusedUniqueID(PoolOf(cp)); }

int32_t QuoteCenterKline::GetUnusedUniqueID(std::map<int32_t, int32_t>& pool) {
  const auto free = std::find_if(pool.begin(), pool.end(), [](const auto& e) { return e.second == 0; });
  if (free != pool.end() && free->first > 0) {
    free->second = 1;
    return free->first;
  }
  const int32_t id = GenUniqueID();
  pool[id] = 1;
  return id;
}

void QuoteCenterKline::FreeUniqueID(int32_t id) {
  for (auto& pool : pools_) {
    const auto it = pool.find(id);
    if (it != pool.end()) it->second = 0;
  }
}

bool QuoteCenterKline::IsUniqueIDInUsing(int32_t id) const {
  for (const auto& pool : pools_) {
    const auto it = pool.find(id);
    if (it != pool.end() && it->second > 0) return true;
  }
  return false;
}

// ---- registrations ----

void QuoteCenterKline::RequestKlineData(long registrant, const CodePeriod& cp, unsigned count) {
  if (!IsPeriodSupport(cp.period)) return;
  for (auto& [key, list] : registrants_) {
    if (key == cp) continue;
    const auto it = std::find(list.begin(), list.end(), registrant);
    if (it == list.end()) continue;
    list.erase(it);
    if (list.empty()) FreeUniqueID(RequestIdOf(key));
  }
  std::list<long>& list = registrants_[cp];
  if (!list.empty()) {
    if (std::find(list.begin(), list.end(), registrant) == list.end()) list.push_back(registrant);
    OnQuoteReceived(cp, 10000, 0);
    CheckUnRegister();
    return;
  }
  list.push_back(registrant);
  const int32_t id = GetUnusedUniqueID(cp);
  ids_[cp] = id;
  TradeLogF(L"[kline req] hwnd: %d;  market: %d, code: %s, period: %d, count: %d", static_cast<int>(registrant),
            cp.market, win::MultiByteToWide(cp.code, 936).c_str(), cp.period, static_cast<int>(count));
  const unsigned capped = std::min(count, 10000u);
  if (cp.period == 0) {
    RequestQuoteMt(id, cp, 1);
  } else if (cp.period == 600) {
    if (QuoteCenter::IsInstanced())
      QuoteCenter::GetInstance()->RequestCustomCodeDetailsNew(registrant, MarketCode(cp.market, cp.code),
                                                               static_cast<int>(capped));
  } else {
    RequestQuoteKLine(id, {cp}, capped);
  }
  CheckUnRegister();
}

void QuoteCenterKline::RequestQuoteMt(int32_t id, const CodePeriod& cp, int mode) {
  CRequestKLineData* k = CRequestKLineData::GetInstance();
  if (ClassOf(cp.market) == 0) {
    k->SendRequest3020(id, {MarketCode(cp.market, cp.code)}, static_cast<uint8_t>(mode));
    return;
  }
  k->SendRequest8103(id, {MarketCode(cp.market, cp.code)}, static_cast<uint8_t>(mode));
}

void QuoteCenterKline::RequestMlineDataNoPush(long, const MarketCode& code) {
  RequestQuoteMt(0, CodePeriod(code.market, 0, code.code), 5);
}

void QuoteCenterKline::RequestQuoteKLine(int32_t id, const std::vector<CodePeriod>& list, unsigned count) {
  CRequestKLineData* k = CRequestKLineData::GetInstance();
  std::vector<CodePeriod> others, today;
  for (const CodePeriod& entry : list) {
    if (ClassOf(entry.market) != 0) {
      others.push_back(entry);
      continue;
    }
    // Domestic bars longer than a day are built from day bars, so the whole day history is asked for.
    CodePeriod cp = entry;
    if (cp.period > 7) {
      cp.period = 7;
      count = 10000;
    }
    k->RequestHisKLineStock(id, cp, static_cast<int>(count));
    const int t = GetTodayKLinePeriodType(cp.period);
    const CodePeriod sub(cp.market, t, cp.code);
    if (t >= 1 && t <= 6 && std::find(today.begin(), today.end(), sub) == today.end()) today.push_back(sub);
  }
  if (!today.empty()) k->SendRequest784(id, today, 1);
  if (others.empty()) return;
  const CodePeriod& first = others.front();
  const bool futures = ClassOf(first.market) == 1;
  const bool intraday = first.period >= 1 && first.period <= 800 && !(first.period >= 7 && first.period <= 12);
  if ((intraday || (first.period >= 1000 && first.period <= 5000)) && futures)
    k->SendRequest8542(id, first, 1, static_cast<int>(count));
  else if (intraday)
    k->SendRequest8104(id, others, 1);
  for (const CodePeriod& cp : others) {
    const MarketCode code(cp.market, cp.code);
    if (k->Need1070Info(code) && k->IsHisKLineSeparate(cp)) k->SendRequest1070(id, cp);
    if (k->NeedCrossPeriodList(code)) k->SendRequest8537(id, code, 0, 0);
  }
  for (const CodePeriod& cp : others) {
    if ((cp.period >= 501 && cp.period <= 506) || (cp.period >= 1000 && cp.period <= 4999))
      k->RequestCustomPeriodKLine(cp, count);
    else
      k->RequestHisKLine(id, cp, static_cast<int>(count), QUOTE_SERVER_HISTORY);
  }
}

void QuoteCenterKline::OnQuoteReceived(const CodePeriod& cp, int wParam, long lParam) {
  for (const auto& [key, list] : registrants_) {
    if (list.empty() || key.market != cp.market || key.code != cp.code) continue;
    const int dayRead = key.period >= 8 && key.period <= 12 ? 7 : key.period;
    const bool match = key.period == cp.period || GetTodayKLinePeriodType(key.period) == cp.period ||
                       (ClassOf(key.market) == 0 && dayRead == cp.period);
    if (!match) continue;
    for (long k : list) {
      if (IsWindowKey(k)) PostMessage(AsWindow(k), WM_QUOTE_NOTIFY, wParam, lParam);
      else if (IsWindowKey(k - 1)) PostMessage(AsWindow(k - 1), WM_QUOTE_NOTIFY, wParam, lParam);
    }
  }
}

void QuoteCenterKline::CancelRequest(long registrant) {
  for (auto& [key, list] : registrants_) {
    const auto it = std::find(list.begin(), list.end(), registrant);
    if (it == list.end()) continue;
    list.erase(it);
    if (list.empty()) FreeUniqueID(RequestIdOf(key));
  }
  CheckUnRegister();
}

void QuoteCenterKline::CheckUnRegister() {
  std::vector<CodePeriod> empty;
  for (const auto& [key, list] : registrants_)
    if (list.empty()) empty.push_back(key);
  for (const CodePeriod& cp : empty) {
    registrants_.erase(cp);
    UnRegisterRequest(cp);
  }
}

void QuoteCenterKline::UnRegisterRequest(const CodePeriod& cp) {
  const int32_t id = RequestIdOf(cp);
  if (IsUniqueIDInUsing(id)) return;
  const int c = ClassOf(cp.market);
  if (cp.period == 0) {
    RequestQuoteMt(id, cp, 0);
  } else if (c == 1) {
    CRequestKLineData::GetInstance()->SendRequest8542(id, cp, 0, 0);
  } else if (c == 2) {
    CRequestKLineData::GetInstance()->SendRequest8104(id, {cp}, 0);
  } else if (cp.period >= 1 && cp.period <= 6) {
    CRequestKLineData::GetInstance()->SendRequest784(
        id, {CodePeriod(cp.market, GetTodayKLinePeriodType(cp.period), cp.code)}, 0);
  }
}

void QuoteCenterKline::Refresh(bool (*select)(uint16_t, int), int serverType, bool deleteCache) {
  std::vector<long> work;
  for (const auto& [key, list] : registrants_) {
    if (list.empty() || !select(key.market, serverType)) continue;
    if (deleteCache) CRequestKLineData::GetInstance()->DeleteKLineData(MarketCode(key.market, key.code));
    work.insert(work.end(), list.begin(), list.end());
  }
  for (long k : work) CancelRequest(k);
  for (long k : work)
    if (IsWindowKey(k)) PostMessage(AsWindow(k), WM_KLINE_REFRESH, 0, 0);
}

void QuoteCenterKline::RefreshKlineData() {
  Refresh([](uint16_t, int) { return true; }, 0, true);
}

void QuoteCenterKline::RefreshKlineData(QUOTE_TRANS_SERVER_TYPE serverType, bool deleteCache) {
  Refresh([](uint16_t market, int type) { return ServerOfClass(ClassOf(market)) == type; }, serverType, deleteCache);
}

void QuoteCenterKline::PostMsgToKlineWnd(int message, unsigned wParam, long lParam) {
  std::set<long> keys;
  for (const auto& [key, list] : registrants_) keys.insert(list.begin(), list.end());
  for (long k : keys)
    if (IsWindowKey(k)) PostMessage(AsWindow(k), static_cast<UINT>(message), wParam, lParam);
  NoteMissing("market-replay dialog of the dialog factory");
}
