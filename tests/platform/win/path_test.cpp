#include "win/path.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

class PathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vz_path_XXXXXX";
    root_ = mkdtemp(tmpl);
    rootW_ = win::FromNativePath(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Touch(const std::string& rel, const std::string& content = "x") {
    fs::create_directories(fs::path(root_ + "/" + rel).parent_path());
    std::ofstream(root_ + "/" + rel) << content;
  }
  std::string root_;
  std::wstring rootW_;
};

TEST_F(PathTest, WindowsPathsReachExistingFoldersWhateverTheirCase) {
  fs::create_directories(root_ + "/data/his");
  Touch("config/Template/free/a.xml");
  struct Case {
    const wchar_t* windowsPath;
    const char* native;
  } cases[] = {
      {L"\\Data\\HIS", "/data/his"},
      {L"\\data\\his\\", "/data/his/"},
      {L"\\CONFIG\\template\\Free\\A.XML", "/config/Template/free/a.xml"},
      {L"\\config\\Template\\new\\Sub\\x.ini", "/config/Template/new/Sub/x.ini"},  // created paths keep spelling
      {L"\\Data\\.\\his\\..\\HIS", "/data/./his/../his"},
      {L"\\\\data\\\\his", "/data/his"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.windowsPath)));
    EXPECT_EQ(win::ToNativePath(rootW_ + c.windowsPath), root_ + c.native);
  }
  EXPECT_EQ(win::ToNativePath(L"C:\\no\\such"), "/no/such");
  EXPECT_EQ(win::ToNativePath(L""), "");
}

TEST_F(PathTest, ExactSpellingWinsAndCreatedFolderKeepsGivenSpelling) {
  fs::create_directories(root_ + "/Data");
  fs::create_directories(root_ + "/data");
  EXPECT_EQ(win::ToNativePath(rootW_ + L"\\data"), root_ + "/data");
  EXPECT_EQ(win::ToNativePath(rootW_ + L"\\DATA"), root_ + "/Data");  // first in name order

  EXPECT_TRUE(CreateDirectoryW((rootW_ + L"\\NewFolder").c_str(), nullptr));
  EXPECT_TRUE(fs::is_directory(root_ + "/NewFolder"));
  EXPECT_TRUE(PathIsDirectoryW((rootW_ + L"\\newfolder").c_str()));
  EXPECT_FALSE(CreateDirectoryW((rootW_ + L"\\NEWFOLDER").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryW((rootW_ + L"\\a\\b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, (rootW_ + L"\\a\\B\\c").c_str(), nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(fs::is_directory(root_ + "/a/B/c"));
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, (rootW_ + L"\\A\\b").c_str(), nullptr), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, L"relative\\x", nullptr), ERROR_BAD_PATHNAME);
  Touch("file");
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, (rootW_ + L"\\FILE").c_str(), nullptr), ERROR_FILE_EXISTS);
}

TEST(PathFunctions, ShellPathOperations) {
  struct Case {
    const wchar_t* dir;
    const wchar_t* file;
    const wchar_t* combined;
  } combine[] = {
      {L"C:\\prog", L"config\\Template\\free", L"C:\\prog\\config\\Template\\free"},
      {L"C:\\prog\\", L".\\config\\..\\x.xml", L"C:\\prog\\x.xml"},
      {L"/opt/vz", L"config\\kpool.dat", L"/opt/vz/config/kpool.dat"},
      {L"config", L"kpool.dat", L"config\\kpool.dat"},
      {L"C:\\prog", L"\\abs\\x", L"\\abs\\x"},
      {L"C:\\prog", nullptr, L"C:\\prog"},
  };
  for (const auto& c : combine) {
    wchar_t buf[MAX_PATH];
    ASSERT_NE(PathCombineW(buf, c.dir, c.file), nullptr);
    EXPECT_STREQ(buf, c.combined);
  }
  struct RemoveCase {
    const wchar_t* in;
    const wchar_t* out;
    BOOL result;
  } remove[] = {
      {L"/opt/vz/host", L"/opt/vz", TRUE}, {L"C:\\host.exe", L"C:\\", TRUE}, {L"C:\\", L"C:\\", FALSE},
      {L"a\\b\\", L"a\\b", TRUE},          {L"file", L"", TRUE},             {L"/x", L"/", TRUE},
  };
  for (const auto& c : remove) {
    wchar_t buf[MAX_PATH];
    wcscpy(buf, c.in);
    EXPECT_EQ(PathRemoveFileSpecW(buf), c.result) << testing::PrintToString(std::wstring(c.in));
    EXPECT_STREQ(buf, c.out);
  }
  wchar_t buf[MAX_PATH] = L"D:\\data\\line";
  EXPECT_TRUE(PathAddExtensionW(buf, L".dat"));
  EXPECT_STREQ(buf, L"D:\\data\\line.dat");
  EXPECT_FALSE(PathAddExtensionW(buf, L".bak"));
  EXPECT_STREQ(buf, L"D:\\data\\line.dat");
  wcscpy(buf, L"D:\\app\\2.0");
  EXPECT_TRUE(PathAppendW(buf, L"\\..\\"));
  EXPECT_STREQ(buf, L"D:\\app\\");
  EXPECT_TRUE(PathCanonicalizeW(buf, L"D:\\Apps\\T\\2.0.1\\..\\"));
  EXPECT_STREQ(buf, L"D:\\Apps\\T\\");
  EXPECT_TRUE(PathIsRelativeW(L".\\config"));
  EXPECT_FALSE(PathIsRelativeW(L"\\config"));
  EXPECT_FALSE(PathIsRelativeW(L"/opt"));
  EXPECT_STREQ(PathFindFileNameW(L"a\\b/c.txt"), L"c.txt");
  EXPECT_STREQ(PathFindExtensionW(L"a.d\\c"), L"");
  std::wstring tooLong(300, L'a');
  EXPECT_EQ(PathCombineW(buf, L"x", tooLong.c_str()), nullptr);
}

TEST_F(PathTest, FileOperations) {
  Touch("Src.txt", "hello");
  const std::wstring src = rootW_ + L"\\src.TXT";
  const std::wstring dst = rootW_ + L"\\Copy.txt";
  EXPECT_TRUE(PathFileExistsW(src.c_str()));
  EXPECT_FALSE(PathIsDirectoryW(src.c_str()));
  EXPECT_TRUE(CopyFileW(src.c_str(), dst.c_str(), TRUE));
  EXPECT_FALSE(CopyFileW(src.c_str(), dst.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  WIN32_FILE_ATTRIBUTE_DATA info{};
  ASSERT_TRUE(GetFileAttributesExW(dst.c_str(), GetFileExInfoStandard, &info));
  EXPECT_EQ(info.nFileSizeLow, 5u);
  EXPECT_GT(info.ftLastWriteTime.dwHighDateTime, 0x01D00000u);  // after 2015
  const std::wstring moved = rootW_ + L"\\moved.txt";
  EXPECT_TRUE(MoveFileExW(dst.c_str(), moved.c_str(), 0));
  Touch("again.txt", "other");
  EXPECT_FALSE(MoveFileExW((rootW_ + L"\\again.txt").c_str(), moved.c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileExW((rootW_ + L"\\again.txt").c_str(), moved.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(fs::file_size(root_ + "/moved.txt"), 5u);
  EXPECT_TRUE(DeleteFileW(moved.c_str()));
  EXPECT_FALSE(DeleteFileW(moved.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesW(moved.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(rootW_.c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(PathTest, FindFiles) {
  Touch("Cfg/b.ini");
  Touch("Cfg/A.INI");
  Touch("Cfg/c.txt");
  fs::create_directories(root_ + "/Cfg/sub");
  auto list = [&](const std::wstring& pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      names.push_back(fd.cFileName + std::wstring((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? L"/" : L""));
    } while (FindNextFileW(h, &fd));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
  };
  EXPECT_EQ(list(rootW_ + L"\\cfg\\*.ini"), (std::vector<std::wstring>{L"A.INI", L"b.ini"}));
  EXPECT_EQ(list(rootW_ + L"\\cfg\\*"), (std::vector<std::wstring>{L"./", L"../", L"A.INI", L"b.ini", L"c.txt", L"sub/"}));
  EXPECT_TRUE(list(rootW_ + L"\\cfg\\*.xml").empty());
  EXPECT_TRUE(list(rootW_ + L"\\nothere\\*").empty());
  EXPECT_FALSE(FindClose(reinterpret_cast<HANDLE>(0x1234)));
}

TEST(PathFunctions, CurrentAndTemporaryFolders) {
  wchar_t buf[MAX_PATH];
  const DWORD n = GetCurrentDirectoryW(MAX_PATH, buf);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(buf[0], L'/');
  EXPECT_EQ(GetCurrentDirectoryW(1, buf), n + 1);  // too small: the size needed
  ASSERT_GT(GetTempPathW(MAX_PATH, buf), 0u);
  EXPECT_EQ(buf[wcslen(buf) - 1], L'/');
}

// Replacing keeps the mode; a new file gets the umask like any other; and files other threads create
// meanwhile keep getting the umask too (the process umask is never changed on the way).
TEST_F(PathTest, AtomicWriteModesLeaveTheUmaskAlone) {
  const mode_t mask = ::umask(027);
  const std::string fresh = root_ + "/fresh.ini";
  ASSERT_TRUE(win::WriteFileAtomic(fresh, "a=1"));
  struct stat st;
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_EQ(::chmod(fresh.c_str(), 0604), 0);
  ASSERT_TRUE(win::WriteFileAtomic(fresh, "a=2"));
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);

  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 0; !stop; ++i) {  // new files each time: the path that needs the umask
      const std::string name = root_ + "/w" + std::to_string(i);
      win::WriteFileAtomic(name, "x");
      ::unlink(name.c_str());
    }
  });
  int wrong = 0;
  for (int i = 0; i < 6000; ++i) {
    const std::string other = root_ + "/other";
    const int fd = ::open(other.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0666);
    ASSERT_GE(fd, 0);
    struct stat os;
    ::fstat(fd, &os);
    ::close(fd);
    ::unlink(other.c_str());
    wrong += (os.st_mode & 0777) != 0640;
  }
  stop = true;
  writer.join();
  ::umask(mask);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
