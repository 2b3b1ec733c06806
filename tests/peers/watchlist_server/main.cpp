// The watch-list service for the demo run: users and the application key come from a settings file
// (section "Service" key "AppKey"; section "Users", one "ut=uid" line per demo passport user).
// Runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "WatchListPeer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  const size_t b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  const char* settings = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0) port = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--users") == 0) settings = argv[i + 1];
  }
  std::ifstream in(settings != nullptr ? settings : "");
  if (!in) {
    std::fprintf(stderr, "watchlist_server: no settings file (--users)\n");
    return 1;
  }
  std::string appKey;
  std::string section;
  std::vector<std::pair<std::string, std::string>> users;
  for (std::string line; std::getline(in, line);) {
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      section = line;
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    if (section == "[Service]" && key == "AppKey") appKey = value;
    if (section == "[Users]") users.emplace_back(key, value);
  }
  peers::WatchListPeer peer(appKey);
  for (const auto& [ut, uid] : users) peer.AddUser(ut, uid);
  if (!peer.Start(false, port)) {
    std::fprintf(stderr, "watchlist_server: cannot listen\n");
    return 1;
  }
  std::printf("%d\n", peer.Port());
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
