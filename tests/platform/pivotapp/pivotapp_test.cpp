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

TEST(PivotappTest, StopsAtTheMissingEnvironmentAndSaysWhere) {
  const fs::path config = fs::temp_directory_path() / ("pivotapp_配置_" + std::to_string(getpid()));
  fs::create_directories(config);
  std::string log;
  EXPECT_EQ(RunHost(L"--config \"" + win::MultiByteToWide(config.string(), CP_UTF8) + L"\"", &log), 1u);
  fs::remove_all(config);

  EXPECT_NE(log.find("[Pivotapp] Pivotapp starting"), std::string::npos) << log;
  EXPECT_NE(log.find("configuration folder " + config.string()), std::string::npos) << log;
  EXPECT_EQ(log.find("does not exist"), std::string::npos) << log;
  EXPECT_NE(log.find("Step LoadEnvironmentModule: Contextor.dll"), std::string::npos) << log;
  EXPECT_NE(log.find("[CModuleLoaderManager::AddMoudle] Cannot load Contextor.dll: no libContextor.so"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Step LoadEnvironmentModule failed: Contextor.dll could not be loaded (error 126)"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Step CreateEnvironment"), std::string::npos) << log;
}

TEST(PivotappTest, MissingConfigurationFolderIsReported) {
  std::string log;
  EXPECT_EQ(RunHost(L"--config /nonexistent/config", &log), 1u);
  EXPECT_NE(log.find("The configuration folder /nonexistent/config does not exist"), std::string::npos) << log;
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
