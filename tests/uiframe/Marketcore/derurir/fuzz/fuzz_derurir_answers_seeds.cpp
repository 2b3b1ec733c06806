// Writes the demo trade server's answers and pushes into the corpus folder given as the only argument:
// every query after a day of orders (fills, a pending order, a cancel, refusals, transfers, exercise).
#include <fstream>
#include <string>
#include <vector>

#include "DemoMarketDesk.h"
#include "DemoTrade.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  tpeer::DemoDeskOptions o;
  o.tradeDate = 20250102;
  tpeer::DemoMarketDesk desk(o);
  tpeer::DemoTrade demo;
  demo.AddAccount("800001", "pw");
  demo.SetDesk(&desk);
  const std::string code = desk.MainContract("m");
  const auto q = *desk.WithEngine([&](tpeer::MatchEngine& e) { return e.Quote(code); });
  int n = 0;
  auto write = [&](const std::string& body) {
    std::ofstream(dir + "/seed" + std::to_string(++n) + ".json", std::ios::binary) << body;
  };
  auto ask = [&](const std::string& body) {
    std::vector<std::string> pushes;
    write(demo.Answer(R"({"UserID":"800001","BrokerID":"7070",)" + body, &pushes));
    for (const auto& p : pushes) write(p);
  };
  ask(R"("MessageID":"10001","Password":"pw"})");
  ask(R"("MessageID":"30015"})");
  auto order = [&](const char* dir, const char* offset, int64_t price, int volume) {
    ask(std::string(R"("MessageID":"20001","InstrumentID":")") + code + R"(","OrderPriceType":50,"Direction":)" +
        dir + R"(,"OrderRef":"1","CombOffsetFlag":")" + offset + R"(","LimitPrice":)" + std::to_string(price) +
        R"(,"VolumeTotalOriginal":)" + std::to_string(volume) + R"(,"TimeCondition":51})");
  };
  order("48", "0", q.ask, 2);
  order("48", "0", q.lower, 1);
  order("48", "0", q.upper + 1, 1);
  order("49", "1", q.bid, 1);
  ask(R"("MessageID":"20002","OrderRef":"1","FrontID":"1","SessionID":"1"})");
  for (const char* id : {"30001", "30002", "30006", "30009", "30013", "30014", "30025", "30021", "30024", "30011"})
    ask(std::string(R"("MessageID":")") + id + "\"}");
  ask(R"("MessageID":"30017","InstrumentID":")" + code + R"(","Direction":48,"OffsetFlag":48})");
  ask(R"("MessageID":"30020","InstrumentID":")" + code + R"("})");
  ask(R"("MessageID":"10004","TradeAmount":"100.5","Password":"pw","BankID":"1"})");
  ask(R"("MessageID":"10005","TradeAmount":"50","Password":"pw","BankID":"1"})");
  write(R"({"messageID":10001,"resultCode":0,"ServerType":1,"data":[{"TradingDay":"20250102","SHFETime":"--:--:--","Token":"t"}]})");
  write(R"({"messageID":10003,"resultCode":0,"data":[{"ErrorID":3,"ErrorMsg":"x"}]})");
  write(R"({"messageID":40007,"data":[{"InstrumentID":"m2505-C-2900","ExchangeID":"DCE","ExecResult":110}]})");
  return 0;
}
