#include "win/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "win/codepage.h"
#include "win/path.h"

extern char** environ;

namespace {

// What a process handle stands for; found again through the handle table.
struct ProcessRecord {
  pid_t pid = 0;
  std::atomic<DWORD> exitCode{STILL_ACTIVE};
};

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The original platform's rules for turning one command line into argv.
std::vector<std::wstring> SplitCommandLine(const wchar_t* p) {
  std::vector<std::wstring> args;
  // The program name: quotes group, nothing else is special.
  std::wstring first;
  bool quoted = false;
  for (; *p && (quoted || !IsBlank(*p)); ++p) {
    if (*p == L'"')
      quoted = !quoted;
    else
      first += *p;
  }
  args.push_back(first);

  quoted = false;
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (!*p) break;
    std::wstring arg;
    for (;;) {
      size_t backslashes = 0;
      while (*p == L'\\') ++p, ++backslashes;
      bool literal = true;
      if (*p == L'"') {
        if (backslashes % 2 == 0) {
          if (quoted && p[1] == L'"')
            ++p;  // "" inside a group: one literal quote
          else
            literal = false, quoted = !quoted;
        }
        backslashes /= 2;
      }
      arg.append(backslashes, L'\\');
      if (!*p || (!quoted && IsBlank(*p))) break;
      if (literal) arg += *p;
      ++p;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

DWORD ErrorFromSpawn(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENOEXEC:
      return ERROR_BAD_EXE_FORMAT;
    case ENOMEM:
    case EAGAIN:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

DWORD ExitCodeOf(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return 128u + static_cast<DWORD>(WTERMSIG(status));
  return 0xFFFFFFFFu;
}

// Starts `program` (searched on PATH when `search`) with `args`; the child
// starts with default signal dispositions and an empty signal mask. Returns
// 0 or an errno value.
int Spawn(const std::string& program, bool search, const std::vector<std::string>& args, const std::string& folder,
          pid_t* pid) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const int err = search ? posix_spawnp(pid, program.c_str(), &actions, &attr, argv.data(), environ)
                         : posix_spawn(pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return err;
}

// Spawns and registers the process: its handles are signalled and its exit
// code set by a thread that reaps it, so no child is left a zombie even when
// nobody waits. Sets the last error on failure.
bool Start(const std::string& program, bool search, const std::vector<std::string>& args, const std::string& folder,
           PROCESS_INFORMATION* info) {
  pid_t pid = 0;
  if (const int err = Spawn(program, search, args, folder, &pid)) {
    SetLastError(ErrorFromSpawn(err));
    return false;
  }
  auto record = std::make_shared<ProcessRecord>();
  record->pid = pid;
  pf::WaitableRef finished = pf::MakeWaitable(record);
  try {
    std::thread([record, finished] {
      int status = 0;
      pid_t r;
      do r = waitpid(record->pid, &status, 0);
      while (r < 0 && errno == EINTR);
      record->exitCode = r < 0 ? 0xFFFFFFFFu : ExitCodeOf(status);
      pf::SignalWaitable(finished);
    }).detach();
  } catch (const std::system_error&) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  if (info) {
    info->hProcess = pf::CreateWaitableHandle(finished);
    info->hThread = pf::CreateWaitableHandle(finished);
    info->dwProcessId = static_cast<DWORD>(pid);
    info->dwThreadId = static_cast<DWORD>(pid);
  }
  SetLastError(ERROR_SUCCESS);
  return true;
}

bool HasSlash(const std::string& path) { return path.find('/') != std::string::npos; }

// The child changes folder before it starts the program, so a relative
// program path is made absolute against ours first.
std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

bool IsOpenableUrl(std::wstring_view url) {
  auto startsNoCase = [&](std::wstring_view prefix) {
    if (url.size() <= prefix.size()) return false;  // an address needs more than its scheme
    for (size_t i = 0; i < prefix.size(); ++i)
      if (static_cast<wchar_t>(towlower(url[i])) != prefix[i]) return false;
    return true;
  };
  if (!startsNoCase(L"http://") && !startsNoCase(L"https://")) return false;
  // Control characters and blanks have no place in an address; refusing them
  // keeps the opener from seeing anything but one address.
  for (wchar_t c : url)
    if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return false;
  return true;
}

HINSTANCE ShellResult(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

}  // namespace

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION processInformation) {
  const bool hasApp = applicationName && *applicationName;
  const bool hasLine = commandLine && *commandLine;
  if (!processInformation || creationFlags != 0 || environment || (!hasApp && !hasLine)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::vector<std::wstring> wide =
      hasLine ? SplitCommandLine(commandLine) : std::vector<std::wstring>{applicationName};
  std::vector<std::string> args;
  for (const auto& w : wide) args.push_back(win::WideToMultiByte(w, CP_UTF8));

  std::string program;
  bool search = false;
  if (hasApp) {
    program = Absolute(win::ToNativePath(applicationName));
  } else if (wide[0].find_first_of(L"/\\") == std::wstring::npos) {
    program = args[0];
    search = true;
  } else {
    program = Absolute(win::ToNativePath(wide[0]));
  }
  if (program.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }

  std::string folder;
  if (currentDirectory && *currentDirectory) {
    folder = win::ToNativePath(currentDirectory);
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_DIRECTORY);
      return FALSE;
    }
  }
  return Start(program, search, args, folder, processInformation) ? TRUE : FALSE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  auto record = pf::GetHandleOwner<ProcessRecord>(process);
  if (!record || !exitCode) {
    SetLastError(record ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = record->exitCode;
  return TRUE;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

HINSTANCE ShellExecuteW(HWND, LPCWSTR operation, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
  std::wstring verb = operation ? operation : L"";
  for (wchar_t& c : verb) c = static_cast<wchar_t>(towlower(c));
  if (!verb.empty() && verb != L"open") {
    SetLastError(ERROR_NO_ASSOCIATION);
    return ShellResult(SE_ERR_NOASSOC);
  }
  return pf::ShellOpenUrl(file, nullptr);
}

namespace pf {

HINSTANCE ShellOpenUrl(LPCWSTR url, HANDLE* process) {
  if (!url || !IsOpenableUrl(url)) {
    SetLastError(ERROR_NO_ASSOCIATION);
    return ShellResult(SE_ERR_NOASSOC);
  }
  const char* configured = getenv("VZ_URL_OPENER");
  const std::string opener = configured && *configured ? configured : "xdg-open";
  PROCESS_INFORMATION info{};
  if (!Start(opener, !HasSlash(opener), {opener, win::WideToMultiByte(url, CP_UTF8)}, {}, &info)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return ShellResult(SE_ERR_FNF);
  }
  CloseHandle(info.hThread);
  if (process)
    *process = info.hProcess;
  else
    CloseHandle(info.hProcess);
  return ShellResult(42);
}

}  // namespace pf
