#include "win/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "win/codepage.h"
#include "win/sync.h"

namespace fs = std::filesystem;

namespace {

// This test program doubles as the child it starts: with VZ_PROCESS_TEST_CHILD
// set it writes its folder and arguments to that file and exits at once with
// the code in VZ_PROCESS_TEST_EXIT.
const bool kIsChild = [] {
  const char* out = getenv("VZ_PROCESS_TEST_CHILD");
  if (!out) return false;
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  std::ostringstream args;
  args << cmdline.rdbuf();
  char cwd[PATH_MAX] = {};
  std::ofstream(out, std::ios::binary) << getcwd(cwd, sizeof cwd) << '\n' << args.str();
  const char* code = getenv("VZ_PROCESS_TEST_EXIT");
  _exit(code ? atoi(code) : 0);
}();

std::string Utf8(const std::wstring& w) { return win::WideToMultiByte(w, CP_UTF8); }
std::wstring Wide(const std::string& s) { return win::MultiByteToWide(s, CP_UTF8); }

std::string SelfPath() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  return std::string(buf, static_cast<size_t>(n));
}

struct ChildReport {
  std::string cwd;
  std::vector<std::string> argv;
};

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_);
    setenv("VZ_PROCESS_TEST_CHILD", report_.c_str(), 1);
    unsetenv("VZ_PROCESS_TEST_EXIT");
  }
  void TearDown() override {
    unsetenv("VZ_PROCESS_TEST_CHILD");
    unsetenv("VZ_PROCESS_TEST_EXIT");
    unsetenv("VZ_URL_OPENER");
    fs::remove_all(dir_);
  }

  // Waits for the process, closes its handles and returns its exit code.
  static DWORD Finish(PROCESS_INFORMATION& pi) {
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(pi.hThread, 0), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_TRUE(CloseHandle(pi.hThread));
    EXPECT_TRUE(CloseHandle(pi.hProcess));
    return code;
  }

  ChildReport ReadReport() const {
    std::ifstream in(report_, std::ios::binary);
    ChildReport r;
    std::getline(in, r.cwd);
    for (std::string arg; std::getline(in, arg, '\0');) r.argv.push_back(arg);
    return r;
  }

  // Runs this program as the child with the given tail after its quoted path.
  ChildReport RunSelf(const std::wstring& tail, DWORD* exitCode = nullptr) {
    fs::remove(report_);
    std::wstring line = L"\"" + Wide(self_) + L"\"" + tail;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    EXPECT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        << GetLastError();
    const DWORD code = Finish(pi);
    if (exitCode) *exitCode = code;
    return ReadReport();
  }

  const std::string self_ = SelfPath();
  const fs::path dir_ = fs::temp_directory_path() / ("process_test_" + std::to_string(getpid()));
  const std::string report_ = (dir_ / "report").string();
};

TEST_F(ProcessTest, CommandLineSplitsByTheOriginalRules) {
  struct Case {
    const wchar_t* tail;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {L" a \"b c\" d\\\"e", {"a", "b c", "d\"e"}},
      {L" \"a b\" c", {"a b", "c"}},
      {L" a\\\\\"b c\" d", {"a\\b c", "d"}},       // a\\"b c" d
      {L" a\\\\\\\"b", {"a\\\"b"}},               // a\\\"b
      {L" a\\b c\\\\d", {"a\\b", "c\\\\d"}},       // backslashes before no quote stay
      {L" \"\" x", {"", "x"}},
      {L" \"a\"\"b\" c", {"a\"b", "c"}},          // "" inside a group
      {L" a\tb   ", {"a", "b"}},
      {L" \"open ended", {"open ended"}},
      {L" 中文 \"路径 名\"", {"中文", "路径 名"}},
      {L"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.tail));
    const ChildReport r = RunSelf(c.tail);
    ASSERT_FALSE(r.argv.empty());
    EXPECT_EQ(r.argv[0], self_);
    EXPECT_EQ(std::vector<std::string>(r.argv.begin() + 1, r.argv.end()), c.args);
  }
}

TEST_F(ProcessTest, ProgramNameExitCodeAndWorkingFolder) {
  setenv("VZ_PROCESS_TEST_EXIT", "7", 1);
  const std::wstring app = Wide(self_);
  // The first word knows only quotes; the program comes from the application name.
  std::wstring line = L"\"my prog\\\\\" x";
  const std::wstring folder = Wide(dir_.string());
  STARTUPINFOW si{};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(app.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi));
  EXPECT_NE(pi.dwProcessId, GetCurrentProcessId());
  EXPECT_EQ(pi.dwThreadId, pi.dwProcessId);
  EXPECT_EQ(Finish(pi), 7u);
  ChildReport r = ReadReport();
  EXPECT_EQ(r.cwd, dir_.string());
  EXPECT_EQ(r.argv, (std::vector<std::string>{"my prog\\\\", "x"}));

  // Without a command line the program alone is argv.
  unsetenv("VZ_PROCESS_TEST_EXIT");
  ASSERT_TRUE(CreateProcessW(app.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(Finish(pi), 0u);
  EXPECT_EQ(ReadReport().argv, std::vector<std::string>{self_});
}

TEST_F(ProcessTest, RunningProcessAndOneEndedBySignal) {
  std::wstring line = L"sleep 600";  // found on PATH
  STARTUPINFOW si{};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_TIMEOUT);
  ASSERT_EQ(kill(static_cast<pid_t>(pi.dwProcessId), SIGTERM), 0);
  EXPECT_EQ(Finish(pi), 128u + SIGTERM);
}

TEST_F(ProcessTest, FailuresSetTheLastError) {
  const std::string text = (dir_ / "text.txt").string();
  const std::string garbage = (dir_ / "garbage").string();
  std::ofstream(text) << "hello";
  std::ofstream(garbage) << "\x01\x02 not a program";
  chmod(garbage.c_str(), 0755);
  const std::wstring textW = Wide(text), garbageW = Wide(garbage), self = Wide(self_);
  int dummy = 0;
  struct Case {
    const wchar_t* app;
    const wchar_t* line;
    DWORD flags;
    void* env;
    const wchar_t* folder;
    DWORD error;
  };
  const Case cases[] = {
      {L"/nonexistent/program", nullptr, 0, nullptr, nullptr, ERROR_FILE_NOT_FOUND},
      {nullptr, L"no-such-program-anywhere x", 0, nullptr, nullptr, ERROR_FILE_NOT_FOUND},
      {textW.c_str(), nullptr, 0, nullptr, nullptr, ERROR_ACCESS_DENIED},
      {garbageW.c_str(), nullptr, 0, nullptr, nullptr, ERROR_BAD_EXE_FORMAT},
      {self.c_str(), nullptr, 0, nullptr, L"/nonexistent/folder", ERROR_DIRECTORY},
      {self.c_str(), nullptr, 0, nullptr, textW.c_str(), ERROR_DIRECTORY},
      {self.c_str(), nullptr, 0x4 /* suspended */, nullptr, nullptr, ERROR_INVALID_PARAMETER},
      {self.c_str(), nullptr, 0, &dummy, nullptr, ERROR_INVALID_PARAMETER},
      {nullptr, nullptr, 0, nullptr, nullptr, ERROR_INVALID_PARAMETER},
      {nullptr, L"", 0, nullptr, nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.app ? Utf8(c.app) : c.line ? Utf8(c.line) : "(none)");
    std::wstring line = c.line ? c.line : L"";
    STARTUPINFOW si{};
    PROCESS_INFORMATION pi{};
    SetLastError(0);
    EXPECT_FALSE(CreateProcessW(c.app, c.line ? line.data() : nullptr, nullptr, nullptr, FALSE, c.flags, c.env,
                                c.folder, &si, &pi));
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(pi.hProcess, nullptr);
  }
  STARTUPINFOW si{};
  std::wstring line = L"sleep 0";
  SetLastError(0);
  EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  DWORD code = 0;
  SetLastError(0);
  EXPECT_FALSE(GetExitCodeProcess(GetCurrentProcess(), &code));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetCurrentProcess(), reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)));
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

TEST_F(ProcessTest, ShellOpensOnlyWebAddresses) {
  setenv("VZ_URL_OPENER", self_.c_str(), 1);  // would write a report if started
  struct Case {
    const wchar_t* verb;
    const wchar_t* file;
  };
  const Case refused[] = {
      {L"open", L"file:///etc/passwd"},
      {L"open", L"/usr/bin/xterm"},
      {L"Open", L"DealdeskSim.exe"},
      {L"open", L"javascript:alert(1)"},
      {L"open", L"mailto:someone@example.com"},
      {L"open", L"ftp://example.com/"},
      {L"open", L"http://"},
      {L"open", L"https://"},
      {L"open", L"http:/example.com"},
      {L"open", L" http://example.com"},
      {L"open", L"http://example.com/a b"},
      {L"open", L"http://example.com/\n--new-window"},
      {L"open", L""},
      {L"open", nullptr},
      {L"edit", L"http://example.com"},
      {L"print", L"https://example.com"},
      {L"runas", L"https://example.com"},
      {L"explore", L"https://example.com"},
      {L"opennew", L"https://example.com"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(Utf8(c.verb) + " " + (c.file ? Utf8(c.file) : "(null)"));
    SetLastError(0);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, c.verb, c.file, nullptr, nullptr, 3)),
              SE_ERR_NOASSOC);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));
  }
  EXPECT_FALSE(fs::exists(report_));  // the opener never ran

  // The address reaches the opener as its one argument, untouched.
  const std::wstring url = L"HTTPS://example.com/路径?a=1&b=$(x);c=`y`|z";
  HANDLE process = nullptr;
  EXPECT_GT(reinterpret_cast<INT_PTR>(pf::ShellOpenUrl(url.c_str(), &process)), 32);
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, 60000), WAIT_OBJECT_0);
  CloseHandle(process);
  EXPECT_EQ(ReadReport().argv, (std::vector<std::string>{self_, Utf8(url)}));

  setenv("VZ_URL_OPENER", "/bin/true", 1);
  const Case accepted[] = {{L"open", L"http://example.com"}, {L"OPEN", L"https://example.com/x"},
                           {nullptr, L"https://example.com/"}, {L"", L"http://127.0.0.1:8080/a"}};
  for (const Case& c : accepted) {
    SCOPED_TRACE(Utf8(c.file));
    EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, c.verb, c.file, nullptr, nullptr, 3)), 32);
  }

  setenv("VZ_URL_OPENER", "/nonexistent/opener", 1);
  SetLastError(0);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", L"http://example.com", nullptr, nullptr, 3)),
            SE_ERR_FNF);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
