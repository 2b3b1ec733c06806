#include "win/shellfolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "win/path.h"

namespace fs = std::filesystem;

namespace {

class ShellFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vz_shell_XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("VZ_SHELL_ROOT", root_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VZ_SHELL_ROOT");
    fs::remove_all(root_);
  }
  std::string root_;
};

TEST_F(ShellFolderTest, FoldersLiveUnderTheOverrideRoot) {
  struct Case {
    int csidl;
    const char* rel;
  } cases[] = {
      {CSIDL_PROFILE, "/home"},
      {CSIDL_PERSONAL, "/home/Documents"},
      {CSIDL_DESKTOPDIRECTORY, "/home/Desktop"},
      {CSIDL_APPDATA, "/home/AppData/Roaming"},
      {CSIDL_LOCAL_APPDATA, "/home/AppData/Local"},
      {CSIDL_COMMON_APPDATA, "/ProgramData"},
      {CSIDL_COMMON_DOCUMENTS, "/Public/Documents"},
  };
  for (const auto& c : cases) {
    wchar_t buf[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, buf, c.csidl, FALSE)) << c.rel;
    EXPECT_EQ(win::ToNativePath(buf), root_ + c.rel);
    EXPECT_FALSE(fs::exists(root_ + c.rel)) << "created without being asked";
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, buf, c.csidl, TRUE));
    EXPECT_TRUE(fs::is_directory(root_ + c.rel));
  }
  for (int csidl : {CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_PROGRAM_FILES, CSIDL_PROGRAMS}) {
    wchar_t buf[MAX_PATH] = L"x";
    EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, buf, csidl, TRUE)) << csidl;
    EXPECT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf), E_INVALIDARG);
  }
}

TEST_F(ShellFolderTest, KnownFolders) {
  wchar_t* p = nullptr;
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_PublicDocuments, KF_FLAG_CREATE, nullptr, &p), S_OK);
  EXPECT_EQ(win::ToNativePath(p), root_ + "/Public/Documents");
  EXPECT_TRUE(fs::is_directory(root_ + "/Public/Documents"));
  CoTaskMemFree(p);
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &p), S_OK);
  EXPECT_EQ(win::ToNativePath(p), root_ + "/home/Documents");
  CoTaskMemFree(p);
  const GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(SHGetKnownFolderPath(unknown, 0, nullptr, &p), E_INVALIDARG);
  EXPECT_EQ(p, nullptr);
}

TEST(ShellFolder, XdgFoldersWithoutOverride) {
  unsetenv("VZ_SHELL_ROOT");
  setenv("XDG_CONFIG_HOME", "/cfg/x", 1);
  setenv("XDG_DATA_HOME", "/data/x", 1);
  wchar_t buf[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, buf, CSIDL_APPDATA, FALSE));
  EXPECT_STREQ(buf, L"/cfg/x");
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, buf, CSIDL_LOCAL_APPDATA, FALSE));
  EXPECT_STREQ(buf, L"/data/x");
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, buf, CSIDL_COMMON_DOCUMENTS, FALSE));
  EXPECT_STREQ(buf, L"/data/x/vz/Public/Documents");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
