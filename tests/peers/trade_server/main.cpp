// The demo trade server: `trade_server_demo [--port N] [--bits 1024|2048] --accounts FILE [--seed N]
// [--push-ms N] [--date yyyymmdd] [--varieties FILE] [--table FILE]`. Seed, pace, date and varieties are
// those of the demo quote server, so both walk the same market.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "DemoMarketDesk.h"
#include "DemoTrade.h"
#include "TradeServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int32_t NowHhmmss() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
}
}  // namespace

int main(int argc, char** argv) {
  tpeer::TradeServerOptions options;
  options.port = 17500;
  std::string accounts;
  tpeer::DemoDeskOptions desk;
  int pushMs = 500;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--port" && more) options.port = static_cast<uint16_t>(std::atoi(argv[++i]));
    else if (a == "--bits" && more) options.rsaBits = std::atoi(argv[++i]);
    else if (a == "--accounts" && more) accounts = argv[++i];
    else if (a == "--seed" && more) desk.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--push-ms" && more) pushMs = std::max(10, std::atoi(argv[++i]));
    else if (a == "--date" && more) desk.tradeDate = std::atoi(argv[++i]);
    else if (a == "--varieties" && more) desk.varietiesPath = argv[++i];
    else if (a == "--table" && more) desk.tablePath = argv[++i];
  }
  tpeer::DemoTrade demo;
  if (accounts.empty() || !demo.LoadAccounts(accounts)) {
    std::fprintf(stderr, "trade_server_demo: no accounts file (--accounts)\n");
    return 2;
  }
  tpeer::DemoMarketDesk market(desk);
  demo.SetDesk(&market);
  market.SetPusher([&](const std::string& account, const std::string& body) { demo.PushTo(account, body); });
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  tpeer::TradeServer server(options);
  server.OnBusiness([&](tpeer::TradeSession& s, int32_t packId, const std::string& body) {
    demo.Handle(s, packId, body);
    return std::string();
  });
  std::printf("trade_server_demo: listening on 127.0.0.1:%u\n", server.Port());
  std::fflush(stdout);
  auto next = std::chrono::steady_clock::now();
  while (!g_stop) {
    next += std::chrono::milliseconds(pushMs);
    std::this_thread::sleep_until(next);
    market.Step(NowHhmmss());
  }
  return 0;
}
