// Process start to a painted main window: the host with the shipped configuration, against a program
// that only starts the window system and paints one window. Each repetition starts a fresh process and
// stops it with SIGTERM once it says its window is painted; the median of the repetitions is reported.
// The run command's second start (scripts/run.sh on a built tree: dependency check, no-op build, demo
// server, host) is measured the same way, against the host started alone.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The shipped configuration, copied once for every run of the host and removed at the end.
std::string ConfigCopy() {
  struct Copy {
    Copy() {
      fs::create_directories(root);
      fs::copy(fs::path(VZ_SOURCE_DIR) / "config", root / "config", fs::copy_options::recursive);
    }
    ~Copy() {
      std::error_code ec;
      fs::remove_all(root, ec);
    }
    const fs::path root = fs::temp_directory_path() / ("startup_bench_" + std::to_string(getpid()));
  };
  static const Copy copy;
  return (copy.root / "config").string();
}

// Seconds from spawning `args` until it writes a line holding `marker`; the process is then stopped.
double TimeToLine(std::vector<std::string> args, const std::string& marker,
                  const std::vector<std::string>& extraEnv = {}) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0x1 /* O_WRONLY */, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0) envText.push_back(v);
  }
  envText.insert(envText.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> env, argv;
  for (auto& v : envText) env.push_back(v.data());
  env.push_back(nullptr);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return -1;
  }
  FILE* in = fdopen(out[0], "r");
  char line[4096];
  double seconds = -1;
  while (fgets(line, sizeof line, in)) {
    if (std::string(line).find(marker) != std::string::npos) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      break;
    }
  }
  kill(pid, SIGTERM);
  while (fgets(line, sizeof line, in)) {
  }
  fclose(in);
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, const std::string& marker,
             const std::vector<std::string>& extraEnv = {}) {
  for (auto _ : state) {
    const double seconds = TimeToLine(args, marker, extraEnv);
    if (seconds < 0) {
      state.SkipWithError("the program never said its window was painted");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_HostStartToPaintedMainWindow(benchmark::State& state) {
  Measure(state, {VZ_BIN_DIR "/Pivotapp", "--config", ConfigCopy()}, "a picture of the main window is in");
}
BENCHMARK(BM_HostStartToPaintedMainWindow)
    ->UseManualTime()->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// A port free on loopback for the run command's demo server, so a terminal already running here is
// left alone.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 17400;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  close(fd);
  return port;
}

// The first start builds (and on a new tree configures) what the run command needs; it is not measured.
void BM_RunCommandSecondStartToPaintedMainWindow(benchmark::State& state) {
  const std::vector<std::string> args = {"/bin/bash", VZ_SOURCE_DIR "/scripts/run.sh"};
  const std::vector<std::string> env = {"VZ_DEMO_QUOTE_PORT=" + std::to_string(FreePort())};
  static const bool warmed = TimeToLine(args, "a picture of the main window is in", env) >= 0;
  if (!warmed) {
    state.SkipWithError("the run command's first start never painted the main window");
    return;
  }
  Measure(state, args, "a picture of the main window is in", env);
}
BENCHMARK(BM_RunCommandSecondStartToPaintedMainWindow)
    ->UseManualTime()->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_BareWindowStartToPaint(benchmark::State& state) {
  Measure(state, {VZ_BIN_DIR "/startup_baseline_window"}, "painted");
}
BENCHMARK(BM_BareWindowStartToPaint)
    ->UseManualTime()->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
