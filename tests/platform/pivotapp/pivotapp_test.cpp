#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>

#include "win/codepage.h"
#include "win/process.h"
#include "win/sync.h"

namespace fs = std::filesystem;

namespace {

const fs::path kLog = fs::path(VZ_BIN_DIR) / "log" / "Pivotapp.log";

// What the host added to its log file since `before` bytes.
std::string LogSince(uintmax_t before) {
  std::ifstream in(kLog, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(before));
  return std::string(std::istreambuf_iterator<char>(in), {});
}

uintmax_t LogSize() {
  std::error_code ec;
  return fs::exists(kLog) ? fs::file_size(kLog, ec) : 0;
}

// Runs the host with `args` and returns its exit code; `lines` gets what it added to its log file.
// When `stopAt` is given, the host is sent SIGTERM once that text is in its log.
// `folder`, when given, is the host's working folder.
DWORD RunHost(const std::wstring& args, std::string* lines, const std::string& stopAt = {},
              const std::wstring& folder = {}) {
  const uintmax_t before = LogSize();
  std::wstring line = L"\"" VZ_BIN_DIR L"/Pivotapp\" " + args;
  STARTUPINFOW si{};
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
    ADD_FAILURE() << "cannot start the host: " << GetLastError();
    return 0xFFFFFFFFu;
  }
  if (!stopAt.empty()) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (LogSince(before).find(stopAt) == std::string::npos &&
           WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT && std::chrono::steady_clock::now() < deadline) {
    }
    kill(static_cast<pid_t>(pi.dwProcessId), SIGTERM);
  }
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 120000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  *lines = LogSince(before);
  return code;
}

// A copy of the shipped configuration in a folder named "config", whose parent becomes the program folder.
struct ConfigCopy {
  ConfigCopy() {
    fs::create_directories(root);
    fs::copy(fs::path(VZ_SOURCE_DIR) / "config", root / "config", fs::copy_options::recursive);
  }
  ~ConfigCopy() { fs::remove_all(root); }
  std::wstring Arg() const { return L"--config \"" + win::MultiByteToWide((root / "config").string(), CP_UTF8) + L"\""; }
  const fs::path root = fs::temp_directory_path() / ("pivotapp_根_" + std::to_string(getpid()));
};

TEST(PivotappTest, RunsTheStartUpLoopsUntilTerminatedAndReleases) {
  const ConfigCopy copy;
  const fs::path& root = copy.root;
  const fs::path kTradeLog = fs::path(VZ_BIN_DIR) / "log" / "VuradAR.log";
  std::error_code noTradeLog;
  const uintmax_t tradeBefore = fs::exists(kTradeLog) ? fs::file_size(kTradeLog, noTradeLog) : 0;
  std::string log;
  EXPECT_EQ(RunHost(copy.Arg(), &log, "Step MessageLoop"), 0u);

  EXPECT_NE(log.find("[Pivotapp] Pivotapp starting"), std::string::npos) << log;
  EXPECT_NE(log.find("Step LoadEnvironmentModule: Contextor.dll"), std::string::npos) << log;
  EXPECT_NE(log.find("Step StartUp: InitObject with the program folder " + root.string()), std::string::npos) << log;
  EXPECT_NE(log.find("[CStartrelApp] ********** Successed InitDPI**********"), std::string::npos) << log;
  EXPECT_NE(log.find("[CGlobalEnvLite::LoadModules] Load Module Successed: Layoutstore.dll, LoadTime: "),
            std::string::npos)
      << log;
  // Every start line has its success line, the loop runs, and the signal leads to the release.
  size_t at = 0;
  while ((at = log.find("[CStartrelApp] ********** Start ", at)) != std::string::npos) {
    at += 32;
    std::string step = log.substr(at, log.find('*', at) - at);
    while (!step.empty() && step.back() == ' ') step.pop_back();
    EXPECT_NE(log.find("[CStartrelApp] ********** Successed " + step), std::string::npos) << step;
  }
  EXPECT_EQ(log.find("Step StartUp failed"), std::string::npos) << log;
  // The main frame opens on the workspace's default page before the loop runs.
  const size_t frame = log.find("Step MainFrame: the main window with the workspace main");
  const size_t page = log.find("[CWorkspaceFrame::SetWorkspaceStyle] Change Style to quote");
  const size_t loop = log.find("Step MessageLoop");
  const size_t release = log.find("Step Release: ReleaseObject");
  ASSERT_NE(frame, std::string::npos) << log;
  ASSERT_NE(page, std::string::npos) << log;
  ASSERT_NE(loop, std::string::npos) << log;
  ASSERT_NE(release, std::string::npos) << log;
  EXPECT_LT(frame, page);
  EXPECT_LT(page, loop);
  EXPECT_LT(loop, release);
  // The start-up login follows the frame; without the login dialog the terminal goes on as the guest.
  const size_t logon = log.find("Step Logon: no passport login dialog in this build; the quote links start as the guest");
  ASSERT_NE(logon, std::string::npos) << log;
  EXPECT_LT(page, logon);
  EXPECT_LT(logon, loop);
  // Log lines end as their formats say: the main log's with LF, the trade log's with CR LF.
  EXPECT_EQ(log.find('\r'), std::string::npos);
  std::ifstream tradeIn(kTradeLog, std::ios::binary);
  tradeIn.seekg(static_cast<std::streamoff>(tradeBefore));
  const std::string trade(std::istreambuf_iterator<char>(tradeIn), {});
  EXPECT_NE(trade.find("\r\n"), std::string::npos) << trade;
  EXPECT_EQ(trade.find("\r\r"), std::string::npos) << trade;
  // With no display the window opens as on a common desktop screen: maximized, so every column has room.
  const std::string said = "a picture of the main window is in ";
  const size_t pictureAt = log.find(said);
  ASSERT_NE(pictureAt, std::string::npos) << log;
  const std::string picture = log.substr(pictureAt + said.size(), log.find('\n', pictureAt) - pictureAt - said.size());
  std::ifstream png(picture, std::ios::binary);
  unsigned char header[24] = {};
  ASSERT_TRUE(png.read(reinterpret_cast<char*>(header), sizeof header)) << picture;
  const auto bigEndian = [&](int at) {
    return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) | header[at + 3];
  };
  EXPECT_GE(bigEndian(16), 1900u) << "width";
  EXPECT_GE(bigEndian(20), 1000u) << "height";
}

TEST(PivotappTest, CtpSwitchRunsTheCtpStartUpAndRelease) {
  const ConfigCopy copy;
  // Known and left to its owners: the CTP start-up's two transport getters are plain objects that the
  // environment can only Release (which keeps the object), so they outlive the run.
  const fs::path suppressions = copy.root / "lsan.supp";
  std::ofstream(suppressions) << "leak:CGlobalEnvLite::CreatePlain\n";
  const char* before = getenv("LSAN_OPTIONS");
  const std::string saved = before ? before : "";
  setenv("LSAN_OPTIONS", ("suppressions=" + suppressions.string()).c_str(), 1);
  std::string log;
  EXPECT_EQ(RunHost(copy.Arg() + L" --ctp", &log, "Step MessageLoop"), 0u);
  setenv("LSAN_OPTIONS", saved.c_str(), 1);
  EXPECT_NE(log.find("Step StartUp: InitObjectCTP"), std::string::npos) << log;
  EXPECT_NE(log.find("[CStartrelApp] ********** Successed Init Trade Net"), std::string::npos) << log;
  EXPECT_NE(log.find("Step MainFrame"), std::string::npos) << log;
  EXPECT_NE(log.find("Step Release: ReleaseObjectCTP"), std::string::npos) << log;
  // The CTP client logs on through its own trading front, not the passport login.
  EXPECT_EQ(log.find("Step Logon"), std::string::npos) << log;
  EXPECT_NE(log.find("[CGlobalEnvLiteCTP::ReleaseObject]"), std::string::npos) << log;
}

TEST(PivotappTest, RelativeConfigurationFolderIsTakenFromTheWorkingFolder) {
  const ConfigCopy copy;
  std::string log;
  EXPECT_EQ(RunHost(L"--config config", &log, "Step MessageLoop", win::MultiByteToWide(copy.root.string(), CP_UTF8)),
            0u);
  EXPECT_NE(log.find("Step StartUp: InitObject with the program folder " + copy.root.string()), std::string::npos)
      << log;
  EXPECT_EQ(log.find("Step StartUp failed"), std::string::npos) << log;
}

TEST(PivotappTest, MissingConfigurationFolderIsReported) {
  std::string log;
  EXPECT_EQ(RunHost(L"--config /nonexistent/config", &log), 1u);
  EXPECT_NE(log.find("The configuration folder /nonexistent/config does not exist"), std::string::npos) << log;
  // Without the style file the start-up stops before its first line.
  EXPECT_NE(log.find("Step StartUp failed"), std::string::npos) << log;
  EXPECT_EQ(log.find("[CStartrelApp]"), std::string::npos) << log;
}

TEST(PivotappTest, BadCommandLines) {
  for (const wchar_t* args : {L"--config", L"--bogus", L"extra", L"--ctp --config"}) {
    SCOPED_TRACE(win::WideToMultiByte(args, CP_UTF8));
    std::string log;
    EXPECT_EQ(RunHost(args, &log), 2u);
    EXPECT_TRUE(log.empty()) << log;
  }
}

}  // namespace
