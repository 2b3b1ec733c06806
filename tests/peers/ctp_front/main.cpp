// The simulated CTP front for the demo run: ctp_front_demo --fronts <trade server list> --investors <ini>
// [--varieties <csv>] [--seed n] [--push-ms n]. Listens on every CTP front of the list on 127.0.0.1,
// prints "ready" once it does, and runs until it is stopped.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CtpFront.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  ctpfront::FrontOptions options;
  std::string frontsPath, investorsPath;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--fronts")) frontsPath = argv[i + 1];
    else if (!std::strcmp(argv[i], "--investors")) investorsPath = argv[i + 1];
    else if (!std::strcmp(argv[i], "--varieties")) options.varietiesPath = argv[i + 1];
    else if (!std::strcmp(argv[i], "--seed")) options.seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (!std::strcmp(argv[i], "--push-ms")) options.pushMs = std::atoi(argv[i + 1]);
  }
  options.fronts = ctpfront::ReadFrontList(qpeer::ReadTextFile(frontsPath));
  options.investors = ctpfront::ReadInvestors(qpeer::ReadTextFile(investorsPath));
  if (options.fronts.empty() || options.investors.passwords.empty()) {
    std::fprintf(stderr, "ctp_front_demo: no CTP fronts in %s or no investors in %s\n", frontsPath.c_str(),
                 investorsPath.c_str());
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  ctpfront::CtpFront front(options);
  std::printf("ready");
  for (uint16_t p : front.Ports()) std::printf(" %u", p);
  std::printf("\n");
  std::fflush(stdout);
  while (!g_stop) pause();
  return 0;
}
