// 10,000 gateway pushes (order reports and trades, as the demo trade server writes them) parsed into the
// trading protocol's stores, against the same JSON parsed with RapidJSON into a plain struct.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Marketcore/TradeAnswers.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirInterface.h"

using namespace DERURIR;

namespace {

constexpr int kPushes = 10000;

// 2,500 orders, each accepted and filled (two reports) with one trade and one more report of part fills.
const std::vector<std::string>& Pushes() {
  static const std::vector<std::string> pushes = [] {
    std::vector<std::string> out;
    char buf[2048];
    for (int i = 0; out.size() < kPushes; ++i) {
      const int order = i / 4;
      const int step = i % 4;
      if (step == 2) {
        std::snprintf(buf, sizeof buf,
                      R"({"messageID":40002,"resultCode":0,"Message":"","ServerVersion":"demo-1","data":[{"BrokerID":"7070","InvestorID":"800001","OrderRef":"%d","UserID":"800001","ExchangeID":"DCE","TradeID":"%12d","Direction":48,"OrderSysID":"%12d","OffsetFlag":48,"HedgeFlag":49,"Price":2931,"Volume":1,"TradeDate":"20250102","TradeTime":"09:31:02","TradeType":48,"PriceSource":48,"TradingDay":"20250102","InstrumentID":"m2505","ExchangeInstID":"m2505","ClientOrderSysID":"%d","InsName":"豆粕2505"}]})",
                      order, i, order, order);
      } else {
        const char status = step == 0 ? '3' : step == 1 ? '1' : '0';
        std::snprintf(buf, sizeof buf,
                      R"({"messageID":40001,"resultCode":0,"Message":"","ServerVersion":"demo-1","data":[{"BrokerID":"7070","InvestorID":"800001","OrderRef":"%d","UserID":"800001","OrderPriceType":50,"Direction":48,"CombOffsetFlag":"0","CombHedgeFlag":"1","LimitPrice":2931.5,"VolumeTotalOriginal":2,"TimeCondition":51,"VolumeCondition":49,"MinVolume":1,"ContingentCondition":49,"StopPrice":0,"ForceCloseReason":48,"OrderLocalID":"%d","ExchangeID":"DCE","TraderID":"demo","OrderSubmitStatus":51,"TradingDay":"20250102","OrderSysID":"%12d","OrderSource":48,"OrderStatus":%d,"OrderType":48,"VolumeTraded":%d,"VolumeTotal":%d,"InsertDate":"20250102","InsertTime":"09:31:01","CancelTime":"","SequenceNo":%d,"FrontID":1,"SessionID":3,"StatusMsg":"未成交","InstrumentID":"m2505","ExchangeInstID":"m2505","ClientOrderSysID":"%d","InsName":"豆粕2505"}]})",
                      order, order, order, status, step == 0 ? 0 : step == 1 ? 1 : 2, step == 0 ? 2 : step == 1 ? 1 : 0,
                      order, order);
      }
      out.push_back(buf);
    }
    return out;
  }();
  return pushes;
}

DerurirUser g_user;

void Install() {
  g_user.account = L"800001";
  auto& h = GetDerurirHooks();
  h.findUser = [](const wchar_t*, DerurirUser& out) {
    out = g_user;
    return true;
  };
  h.sessionAccount = [](const TradeUserInfo*) { return g_user.account; };
  h.requestQuote8110 = [](long, char, const std::vector<MarketCode>&, int) { return 1u; };  // the quote center's
}

void IntoStores(benchmark::State& state) {
  Install();
  const auto& pushes = Pushes();
  for (auto _ : state) {
    DerurirInterface* e = DerurirInterface::GetInstance();
    e->ResetData();
    for (const std::string& p : pushes) {
      tagTradeRequestResponse r;
      r.user = reinterpret_cast<TradeUserInfo*>(&g_user);
      r.data = p.data();
      r.length = static_cast<uint32_t>(p.size());
      RspInfo info;
      benchmark::DoNotOptimize(e->ParseDerurirData(&r, info));
    }
    if (e->m_orders.size() != 2500 || e->m_trades.size() != 2500) state.SkipWithError("stores do not hold the pushes");
  }
  state.SetItemsProcessed(state.iterations() * kPushes);
}

// The baseline: the same text into a plain struct, one walk of the record's members.
struct Plain {
  int messageId = 0, resultCode = 0;
  std::string texts[32];
  double numbers[24] = {};
};

void PlainStruct(benchmark::State& state) {
  const auto& pushes = Pushes();
  static const std::unordered_map<std::string_view, int> fields = [] {
    std::unordered_map<std::string_view, int> m;
    const char* names[] = {"BrokerID", "InvestorID", "OrderRef", "UserID", "CombOffsetFlag", "CombHedgeFlag",
                           "OrderLocalID", "ExchangeID", "TraderID", "TradingDay", "OrderSysID", "InsertDate",
                           "InsertTime", "CancelTime", "StatusMsg", "InstrumentID", "ExchangeInstID",
                           "ClientOrderSysID", "InsName", "TradeID", "TradeDate", "TradeTime",
                           "OrderPriceType", "Direction", "LimitPrice", "VolumeTotalOriginal", "TimeCondition",
                           "VolumeCondition", "MinVolume", "ContingentCondition", "StopPrice", "ForceCloseReason",
                           "OrderSubmitStatus", "OrderSource", "OrderStatus", "OrderType", "VolumeTraded",
                           "VolumeTotal", "SequenceNo", "FrontID", "SessionID", "OffsetFlag", "HedgeFlag", "Price",
                           "Volume", "TradeType", "PriceSource"};
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) m.emplace(names[i], i);
    return m;
  }();
  std::vector<Plain> kept;
  for (auto _ : state) {
    kept.clear();
    kept.reserve(pushes.size());
    for (const std::string& p : pushes) {
      rapidjson::Document d;
      d.Parse(p.c_str(), p.size());
      Plain out;
      out.messageId = d["messageID"].GetInt();
      out.resultCode = d["resultCode"].GetInt();
      const rapidjson::Value& rec = d["data"][0];
      for (auto m = rec.MemberBegin(); m != rec.MemberEnd(); ++m) {
        auto it = fields.find(std::string_view(m->name.GetString(), m->name.GetStringLength()));
        if (it == fields.end()) continue;
        if (m->value.IsString())
          out.texts[it->second % 32].assign(m->value.GetString(), m->value.GetStringLength());
        else if (m->value.IsNumber())
          out.numbers[it->second % 24] = m->value.GetDouble();
      }
      kept.push_back(std::move(out));
    }
    benchmark::DoNotOptimize(kept.data());
  }
  state.SetItemsProcessed(state.iterations() * kPushes);
}

}  // namespace

BENCHMARK(PlainStruct)->Unit(benchmark::kMillisecond);
BENCHMARK(IntoStores)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
