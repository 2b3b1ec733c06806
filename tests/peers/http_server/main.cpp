// The loopback HTTP peer for the demo run: the fixed routes and plain answers of the configuration
// bundle and the agreement service. Runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HttpPeer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0) port = std::atoi(argv[i + 1]);
  }
  peers::HttpPeer peer;
  peer.Script("/api/appconfig/commonData/", {200, R"({"status":1,"msg":"","data":{}})", "application/json", {}});
  peer.Script("/agreementSvc/useragreement/queryStatus",
              {200, R"({"code":0,"message":"ok","data":{"uid":"demo","status":1}})", "application/json", {}});
  peer.Script("/agreementSvc/useragreement/sign", {200, R"({"code":0,"message":"ok","data":{}})", "application/json", {}});
  if (!peer.Start(false, port)) {
    std::fprintf(stderr, "http_peer: cannot listen\n");
    return 1;
  }
  std::printf("http_peer listening on 127.0.0.1:%d\n", peer.Port());
  std::fflush(stdout);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  sigset_t blocked, none;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGTERM);
  sigprocmask(SIG_BLOCK, &blocked, nullptr);
  sigemptyset(&none);
  while (g_stop == 0) sigsuspend(&none);
  peer.Stop();
  return 0;
}
