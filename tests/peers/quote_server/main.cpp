// The quote server of the demo run: answers on 127.0.0.1 until stopped.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "QuoteServer.h"

int main(int argc, char** argv) {
  const bool envelope = argc > 1 && std::strcmp(argv[1], "envelope") == 0;
  qpeer::QuoteServer server(envelope ? qpeer::Framing::Envelope : qpeer::Framing::Header17);
  std::printf("%u\n", server.Port());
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
