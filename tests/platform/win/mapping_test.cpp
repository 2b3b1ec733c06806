#include "win/mapping.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "win/sync.h"

extern char** environ;

namespace {

std::wstring UniqueName(const wchar_t* tag) {
  static std::atomic<int> counter{0};
  return L"vztest-" + std::to_wstring(getpid()) + L"-" + tag + L"-" + std::to_wstring(++counter);
}

bool FileExists(const std::wstring& name) {
  struct stat st;
  return stat(pf::NamedObjectFile(name.c_str()).c_str(), &st) == 0;
}

HANDLE NewMapping(DWORD size, LPCWSTR name = nullptr, DWORD protect = PAGE_READWRITE) {
  return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, protect, 0, size, name);
}

TEST(FileMapping, ViewsOfOneMappingShareTheirBytes) {
  HANDLE m = NewMapping(200000);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  auto* whole = static_cast<char*>(MapViewOfFile(m, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  auto* tail = static_cast<char*>(MapViewOfFile(m, FILE_MAP_WRITE, 0, 65536, 1000));
  auto* reader = static_cast<const char*>(MapViewOfFile(m, FILE_MAP_READ, 0, 0, 100));
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(tail, nullptr);
  ASSERT_NE(reader, nullptr);
  EXPECT_NE(static_cast<void*>(whole), static_cast<const void*>(reader));
  EXPECT_EQ(whole[0], 0);  // starts zeroed
  EXPECT_EQ(whole[199999], 0);

  std::strcpy(whole, "hello");
  std::strcpy(tail, "tail");
  EXPECT_STREQ(reader, "hello");
  EXPECT_STREQ(whole + 65536, "tail");

  // A view keeps the mapping alive after its last handle is closed.
  EXPECT_TRUE(CloseHandle(m));
  std::strcpy(whole, "still");
  EXPECT_STREQ(reader, "still");
  EXPECT_TRUE(UnmapViewOfFile(reader));
  EXPECT_TRUE(UnmapViewOfFile(tail));
  EXPECT_TRUE(UnmapViewOfFile(whole));
  EXPECT_FALSE(UnmapViewOfFile(whole));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
}

TEST(FileMapping, RefusesBadArgumentsAndAccess) {
  int local = 0;
  EXPECT_FALSE(UnmapViewOfFile(&local));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));

  struct {
    const char* what;
    HANDLE file;
    DWORD protect;
    DWORD size;
    DWORD error;
  } creates[] = {
      {"size 0", INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, ERROR_INVALID_PARAMETER},
      {"a file handle", reinterpret_cast<HANDLE>(0x1234), PAGE_READWRITE, 100, ERROR_INVALID_HANDLE},
      {"execute protection", INVALID_HANDLE_VALUE, 0x40, 100, ERROR_INVALID_PARAMETER},
      {"unknown flag", INVALID_HANDLE_VALUE, PAGE_READWRITE | 0x100000, 100, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : creates) {
    EXPECT_EQ(CreateFileMappingW(c.file, nullptr, c.protect, 0, c.size, nullptr), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  HANDLE committed = NewMapping(100, nullptr, PAGE_READWRITE | SEC_COMMIT);
  EXPECT_NE(committed, nullptr);
  CloseHandle(committed);

  HANDLE m = NewMapping(100000);
  HANDLE readOnly = NewMapping(100, nullptr, PAGE_READONLY);
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  struct {
    const char* what;
    HANDLE mapping;
    DWORD access;
    DWORD offset;
    SIZE_T bytes;
    DWORD error;
  } views[] = {
      {"offset not on 64 KiB", m, FILE_MAP_READ, 4096, 0, ERROR_MAPPED_ALIGNMENT},
      {"past the end", m, FILE_MAP_READ, 0, 100001, ERROR_ACCESS_DENIED},
      {"offset past the end", m, FILE_MAP_READ, 131072, 0, ERROR_ACCESS_DENIED},
      {"no access asked", m, 0, 0, 0, ERROR_INVALID_PARAMETER},
      {"write to read-only", readOnly, FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
      {"not a mapping", event, FILE_MAP_READ, 0, 0, ERROR_INVALID_HANDLE},
  };
  for (const auto& v : views) {
    EXPECT_EQ(MapViewOfFile(v.mapping, v.access, 0, v.offset, v.bytes), nullptr) << v.what;
    EXPECT_EQ(GetLastError(), v.error) << v.what;
  }
  void* read = MapViewOfFile(readOnly, FILE_MAP_READ, 0, 0, 0);
  EXPECT_NE(read, nullptr);
  UnmapViewOfFile(read);
  for (HANDLE h : {m, readOnly, event}) CloseHandle(h);
}

TEST(FileMapping, NamedMappingKeepsItsFirstSizeAndLivesWhileReferenced) {
  const std::wstring name = UniqueName(L"map");
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  HANDLE first = NewMapping(100, name.c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  HANDLE second = NewMapping(65536 * 2, name.c_str());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(MapViewOfFile(second, FILE_MAP_READ, 0, 0, 101), nullptr);  // still 100 bytes
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  auto* writer = static_cast<char*>(MapViewOfFile(first, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(writer, nullptr);
  std::strcpy(writer, "12345");
  HANDLE reading = OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str());
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(MapViewOfFile(reading, FILE_MAP_WRITE, 0, 0, 0), nullptr);  // the handle only reads
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  auto* reader = static_cast<const char*>(MapViewOfFile(reading, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(reader, nullptr);
  EXPECT_STREQ(reader, "12345");

  for (HANDLE h : {first, second, reading}) CloseHandle(h);
  HANDLE again = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());  // the views hold it
  ASSERT_NE(again, nullptr);
  CloseHandle(again);
  EXPECT_TRUE(FileExists(name));
  UnmapViewOfFile(writer);
  UnmapViewOfFile(reader);
  EXPECT_FALSE(FileExists(name));
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
}

TEST(FileMapping, AForkedChildDoesNotGiveUpItsParentsNames) {
  const std::wstring name = UniqueName(L"fork");
  HANDLE m = NewMapping(100, name.c_str());
  ASSERT_NE(m, nullptr);
  const pid_t child = fork();
  if (child == 0) std::exit(0);  // runs the exit handlers
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(FileExists(name));
  CloseHandle(m);
  EXPECT_FALSE(FileExists(name));
}

// The objects of one cross-process test: a 100-byte mapping and its
// ".locker" mutex, as the shared colour table uses them, and two events.
class TwoProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = UniqueName(L"xproc");
    mapping_ = NewMapping(100, base_.c_str());
    mutex_ = CreateMutexW(nullptr, FALSE, (base_ + L".locker").c_str());
    ready_ = CreateEventW(nullptr, FALSE, FALSE, (base_ + L".ready").c_str());
    go_ = CreateEventW(nullptr, FALSE, FALSE, (base_ + L".go").c_str());
    ASSERT_TRUE(mapping_ && mutex_ && ready_ && go_);
    view_ = static_cast<char*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(view_, nullptr);
    ASSERT_EQ(WaitForSingleObject(mutex_, 60000), WAIT_OBJECT_0);
    std::strcpy(view_, "ping");
    ASSERT_TRUE(ReleaseMutex(mutex_));
  }

  void TearDown() override { CloseAll(); }

  void CloseAll() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Join();
    }
    if (view_) UnmapViewOfFile(view_);
    for (HANDLE h : {mapping_, mutex_, ready_, go_}) {
      if (h) CloseHandle(h);
    }
    mapping_ = mutex_ = ready_ = go_ = nullptr;
    view_ = nullptr;
  }

  std::wstring Name(const wchar_t* suffix) const { return base_ + suffix; }

  // Starts the peer and waits until it holds the mutex and has answered.
  void StartPeerHoldingTheMutex() {
    const std::string exe = std::string(VZ_BIN_DIR) + "/platform_win_sync_peer";
    const std::string arg(base_.begin(), base_.end());
    char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(arg.c_str()), nullptr};
    ASSERT_EQ(posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv, environ), 0);
    ASSERT_EQ(WaitForSingleObject(ready_, 60000), WAIT_OBJECT_0) << "peer exit code " << Join();
    EXPECT_STREQ(view_, "pong:ping");
  }

  // The peer's exit code, or minus the signal that ended it.
  int Join() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1000;
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  std::wstring base_;
  HANDLE mapping_ = nullptr, mutex_ = nullptr, ready_ = nullptr, go_ = nullptr;
  char* view_ = nullptr;
  pid_t pid_ = 0;
};

TEST_F(TwoProcesses, ShareAMappingUnderANamedMutex) {
  StartPeerHoldingTheMutex();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(mutex_, 100), WAIT_TIMEOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

  ASSERT_TRUE(SetEvent(go_));
  EXPECT_EQ(WaitForSingleObject(mutex_, 60000), WAIT_OBJECT_0);
  EXPECT_STREQ(view_, "done");
  EXPECT_TRUE(ReleaseMutex(mutex_));
  EXPECT_EQ(Join(), 0);

  CloseAll();
  for (const wchar_t* suffix : {L"", L".locker", L".ready", L".go"}) EXPECT_FALSE(FileExists(Name(suffix)));
}

TEST_F(TwoProcesses, AHolderThatDiedLeavesTheMutexAbandoned) {
  StartPeerHoldingTheMutex();
  kill(pid_, SIGKILL);
  EXPECT_EQ(Join(), -SIGKILL);

  EXPECT_EQ(WaitForSingleObject(mutex_, 60000), WAIT_ABANDONED_0);  // and it is ours now
  EXPECT_STREQ(view_, "pong:ping");
  EXPECT_TRUE(ReleaseMutex(mutex_));
  EXPECT_EQ(WaitForSingleObject(mutex_, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex_));

  // The killed process never let go of its names: they stay until removed.
  CloseAll();
  for (const wchar_t* suffix : {L"", L".locker", L".ready", L".go"}) {
    EXPECT_TRUE(FileExists(Name(suffix)));
    EXPECT_TRUE(pf::UnlinkNamedObject(Name(suffix).c_str()));
  }
}

}  // namespace
