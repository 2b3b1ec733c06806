#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "win/codepage.h"
#include "win/process.h"
#include "win/sync.h"

namespace fs = std::filesystem;

namespace {

const fs::path kLog = fs::path(VZ_BIN_DIR) / "log" / "Pivotapp.log";

// Runs the host with `args` and returns its exit code; `lines` gets what it
// added to its log file.
DWORD RunHost(const std::wstring& args, std::string* lines) {
  std::error_code ec;
  const auto before = fs::exists(kLog) ? fs::file_size(kLog, ec) : 0;
  std::wstring line = L"\"" VZ_BIN_DIR L"/Pivotapp\" " + args;
  STARTUPINFOW si{};
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    ADD_FAILURE() << "cannot start the host: " << GetLastError();
    return 0xFFFFFFFFu;
  }
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 120000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  std::ifstream in(kLog, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(before));
  lines->assign(std::istreambuf_iterator<char>(in), {});
  return code;
}

TEST(PivotappTest, RunsTheStartUpUntilAStepStopsAndSaysWhich) {
  // A copy of the shipped configuration in a folder named "config", whose parent becomes the program folder.
  const fs::path root = fs::temp_directory_path() / ("pivotapp_根_" + std::to_string(getpid()));
  fs::create_directories(root);
  fs::copy(fs::path(VZ_SOURCE_DIR) / "config", root / "config", fs::copy_options::recursive);
  std::string log;
  EXPECT_EQ(RunHost(L"--config \"" + win::MultiByteToWide((root / "config").string(), CP_UTF8) + L"\"", &log), 1u);
  fs::remove_all(root);

  EXPECT_NE(log.find("[Pivotapp] Pivotapp starting"), std::string::npos) << log;
  EXPECT_NE(log.find("Step LoadEnvironmentModule: Contextor.dll"), std::string::npos) << log;
  EXPECT_NE(log.find("Step StartUp: InitObject with the program folder " + root.string()), std::string::npos) << log;
  EXPECT_NE(log.find("[CStartrelApp] ********** Successed InitDPI**********"), std::string::npos) << log;
  EXPECT_NE(log.find("[CGlobalEnvLite::LoadModules] Load Module Successed: Layoutstore.dll, LoadTime: "),
            std::string::npos)
      << log;
  // The libraries not built yet stop the start-up: its last line is a start line without its success line.
  const size_t last = log.rfind("[CStartrelApp] ********** Start ");
  ASSERT_NE(last, std::string::npos) << log;
  const std::string step = log.substr(last + 32, log.find(" **********", last + 32) - last - 32);
  EXPECT_EQ(log.find("[CStartrelApp] ********** Successed " + step), std::string::npos) << step;
  EXPECT_NE(log.find("Step StartUp failed"), std::string::npos) << log;
  EXPECT_EQ(log.find("ReleaseObject]"), std::string::npos) << log;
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
  for (const wchar_t* args : {L"--config", L"--bogus", L"extra"}) {
    SCOPED_TRACE(win::WideToMultiByte(args, CP_UTF8));
    std::string log;
    EXPECT_EQ(RunHost(args, &log), 2u);
    EXPECT_TRUE(log.empty()) << log;
  }
}

}  // namespace
