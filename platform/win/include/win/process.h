// Processes: starting programs (CreateProcessW over posix_spawn, never
// through a shell), their exit codes, and opening web addresses with the
// desktop's opener. Process and thread handles live in the kernel-object
// handle table: wait on them with WaitForSingleObject, close them with
// CloseHandle.
#pragma once

#include "win/handle.h"
#include "win/types.h"

#define STILL_ACTIVE 259u
#ifndef ERROR_BAD_EXE_FORMAT
#define ERROR_BAD_EXE_FORMAT 193L
#endif
#ifndef ERROR_DIRECTORY
#define ERROR_DIRECTORY 267L
#endif
#ifndef ERROR_NO_ASSOCIATION
#define ERROR_NO_ASSOCIATION 1155L
#endif
#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// The program is `applicationName` when given (relative to the current
// folder, never searched), else the first word of the command line (searched
// on PATH when it has no slash); both are Windows-style paths. The command
// line becomes the new program's argv by the original platform's rules
// (whitespace separates, "..." groups, 2n backslashes before a quote give n
// and a quote that groups, 2n+1 give n and a literal quote, "" inside a
// group is a literal quote, other backslashes are literal; the first word
// knows only quotes). Supported: flags 0, the inherited environment (null),
// an optional working folder; the security attributes, handle inheritance
// and the start-up information are accepted and ignored. Fails with
// ERROR_INVALID_PARAMETER for anything else, ERROR_DIRECTORY for a working
// folder that is not one, ERROR_FILE_NOT_FOUND / ERROR_ACCESS_DENIED /
// ERROR_BAD_EXE_FORMAT when the program cannot be started. On success the
// process handle and a thread handle (both signalled when the program ends)
// are the caller's to close; the thread id is the process id.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);

// STILL_ACTIVE while running; then the exit status, or 128 + the signal
// number for a program ended by a signal. Accepts process and thread handles
// of CreateProcessW; others fail with ERROR_INVALID_HANDLE.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

DWORD GetCurrentProcessId();
// The pseudo handle (-1) as on the original platform; not in the table.
HANDLE GetCurrentProcess();

// Only the "open" verb (or none) of an http:// or https:// address is
// carried out, by the desktop's opener ($VZ_URL_OPENER, else xdg-open) with
// the address as its one argument. Everything else is refused with
// SE_ERR_NOASSOC (last error ERROR_NO_ASSOCIATION); SE_ERR_FNF when the
// opener cannot be started. Success is a value above 32. Parameters,
// folder and show command do not apply to an address and are ignored.
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        INT showCommand);

namespace pf {
// ShellExecuteW's "open" of an address; when `process` is not null it also
// receives the opener's process handle (to be closed by the caller).
HINSTANCE ShellOpenUrl(LPCWSTR url, HANDLE* process);
}  // namespace pf
