// The quote server of the demo run: answers on 127.0.0.1 until stopped.
// quote_server_demo [envelope] [--port N]: with --port, the demo script on that port (the shipped
// loopback skeletons name 17400); otherwise the default answers on an ephemeral port.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "QuoteScript.h"
#include "QuoteServer.h"

int main(int argc, char** argv) {
  bool envelope = false;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "envelope") == 0) envelope = true;
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) port = std::atoi(argv[++i]);
  }
  const qpeer::Framing framing = envelope ? qpeer::Framing::Envelope : qpeer::Framing::Header17;
  std::unique_ptr<qpeer::QuoteServer> plain;
  std::unique_ptr<qpeer::ScriptedServer> scripted;
  uint16_t bound = 0;
  if (port > 0 && port < 65536) {
    scripted = std::make_unique<qpeer::ScriptedServer>(qpeer::DemoScript(), framing, static_cast<uint16_t>(port));
    bound = scripted->Port();
  } else {
    plain = std::make_unique<qpeer::QuoteServer>(framing);
    bound = plain->Port();
  }
  std::printf("%u\n", bound);
  std::fflush(stdout);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  int sig = 0;
  sigwait(&set, &sig);
  return 0;
}
