// The quote server of the demo run: answers on 127.0.0.1 until stopped.
// quote_server_demo [envelope] [--port N]: with --port, the demo script on that port (the shipped
// loopback skeletons name 17400); otherwise the default answers on an ephemeral port.
// quote_server_demo --demo [--port N] [--seed N] [--push-ms N] [--date yyyymmdd] [--varieties FILE]:
// the demo market, whose quotes move and are pushed every N ms (default 500).
// The bound port is printed on the first line of the output.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "DemoServer.h"
#include "QuoteScript.h"
#include "QuoteServer.h"

int main(int argc, char** argv) {
  bool envelope = false;
  bool demo = false;
  int port = 0;
  qpeer::DemoOptions options;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "envelope") == 0) envelope = true;
    else if (std::strcmp(argv[i], "--demo") == 0) demo = true;
    else if (std::strcmp(argv[i], "--port") == 0 && hasValue) port = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) options.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--push-ms") == 0 && hasValue) options.pushMs = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--date") == 0 && hasValue) options.tradeDate = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--varieties") == 0 && hasValue) options.varietiesPath = argv[++i];
  }
  if (port < 0 || port > 65535) {
    std::fprintf(stderr, "quote_server_demo: bad port %d\n", port);
    return 2;
  }
  // Signals are taken by sigwait below, not by whichever thread they happen to hit.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigprocmask(SIG_BLOCK, &set, nullptr);

  const qpeer::Framing framing = envelope ? qpeer::Framing::Envelope : qpeer::Framing::Header17;
  std::unique_ptr<qpeer::QuoteServer> plain;
  std::unique_ptr<qpeer::ScriptedServer> scripted;
  std::unique_ptr<qpeer::DemoServer> market;
  uint16_t bound = 0;
  if (demo) {
    options.port = static_cast<uint16_t>(port);
    market = std::make_unique<qpeer::DemoServer>(options);
    if (market->InstrumentCount() == 0) {
      std::fprintf(stderr, "quote_server_demo: no contracts (varieties file %s)\n",
                   options.varietiesPath.empty() ? qpeer::DefaultVarietiesPath().c_str() : options.varietiesPath.c_str());
      return 1;
    }
    bound = market->Port();
  } else if (port > 0) {
    scripted = std::make_unique<qpeer::ScriptedServer>(qpeer::DemoScript(), framing, static_cast<uint16_t>(port));
    bound = scripted->Port();
  } else {
    plain = std::make_unique<qpeer::QuoteServer>(framing);
    bound = plain->Port();
  }
  if (port > 0 && bound != port) {
    std::fprintf(stderr, "quote_server_demo: port %d is taken\n", port);
    return 1;
  }
  std::printf("%u\n", bound);
  std::fflush(stdout);
  int sig = 0;
  sigwait(&set, &sig);
  return 0;
}
