// The demo trade server: `trade_server_demo [--port N] [--bits 1024|2048] [--varieties FILE] --accounts FILE`.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "DemoTrade.h"
#include "TradeServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  tpeer::TradeServerOptions options;
  options.port = 17500;
  std::string accounts;
  std::string varieties;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) options.port = static_cast<uint16_t>(std::atoi(argv[++i]));
    else if (a == "--bits" && i + 1 < argc) options.rsaBits = std::atoi(argv[++i]);
    else if (a == "--accounts" && i + 1 < argc) accounts = argv[++i];
    else if (a == "--varieties" && i + 1 < argc) varieties = argv[++i];
  }
  tpeer::DemoTrade demo;
  if (accounts.empty() || !demo.LoadAccounts(accounts)) {
    std::fprintf(stderr, "trade_server_demo: no accounts file (--accounts)\n");
    return 2;
  }
  if (!varieties.empty() && !demo.LoadVarieties(varieties))
    std::fprintf(stderr, "trade_server_demo: cannot read %s; no instruments listed\n", varieties.c_str());
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  tpeer::TradeServer server(options);
  server.OnBusiness([&](tpeer::TradeSession&, int32_t, const std::string& body) { return demo.Answer(body); });
  std::printf("trade_server_demo: listening on 127.0.0.1:%u\n", server.Port());
  std::fflush(stdout);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}
