#include <gtest/gtest.h>

#include <filesystem>

#include "Marketcore/ConfigRoot.h"
#include "Marketcore/Md5.h"
#include "TempTree.h"
#include "win/profile.h"
#include "win/registry.h"

namespace {

using mctest::TempTree;
namespace fs = std::filesystem;

class ConfigRootTest : public ::testing::Test {
 protected:
  ConfigRootTest() : exeDir_(TempTree::Wide(tree_.MakeDir("install/2.0.1"))) {}

  // A user root holding the shipped complete copy log.
  std::wstring MakeRoot(const std::string& name) {
    const fs::path dir = tree_.MakeDir(name);
    fs::copy_file(mctest::Fixture("configroot/cfglog.ini"), dir / "cfglog.ini");
    return TempTree::Wide(dir);
  }
  void SetCopyLog(const std::wstring& root, const wchar_t* item, const wchar_t* value) {
    ASSERT_TRUE(WritePrivateProfileStringW(L"ConfigCopyLog", item, value, (root + L"\\cfglog.ini").c_str()));
  }
  void SetRegistryRoot(const std::wstring& exeDir, const std::wstring& value) {
    HKEY key = nullptr;
    const std::wstring sub = L"SOFTWARE\\VZ\\" + configroot::InstallKeyOf(exeDir);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, L"configPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static void SetSettingsFileRoot(const TempTree& tree, const std::wstring& exeDir, const std::wstring& value) {
    const fs::path file = tree.MakeDir("shell/Public/Documents/QvDerurir") / "UserConfig.ini";
    ASSERT_TRUE(WritePrivateProfileStringW(configroot::InstallKeyOf(exeDir).c_str(), L"UserConfigSavePath",
                                           value.c_str(), file.wstring().c_str()));
  }

  TempTree tree_;
  std::wstring exeDir_;
};

TEST(ConfigRootPaths, ProgramFolderOfModulePath) {
  struct Case {
    const wchar_t* module;
    const wchar_t* folder;
  } cases[] = {
      {L"D:\\Apps\\Terminal\\2.0.1\\host.exe", L"D:\\Apps\\Terminal\\2.0.1"},
      {L"D:\\host.exe", L"D:\\"},
      {L"/opt/vz/2.0.1/host", L"/opt/vz/2.0.1"},
      {L"host.exe", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(configroot::ExeDirectoryOf(c.module), c.folder) << c.module;
  EXPECT_EQ(configroot::ExeDirectoryOf(nullptr), L"");
}

TEST(ConfigRootPaths, RunningProgramFolder) {
  EXPECT_EQ(GetExeDirectory(), fs::path(VZ_BIN_DIR).wstring());
  EXPECT_EQ(std::wstring(GetInstallKey().GetString()), configroot::InstallKeyOf(GetExeDirectory()));
}

TEST(ConfigRootPaths, InstallKeyIsMd5OfInstallFolder) {
  EXPECT_EQ(configroot::InstallKeyOf(L"D:\\Apps\\Terminal\\2.0.1"),
            L"" + [] { std::string s = GetMd5String("D:\\Apps\\Terminal"); return std::wstring(s.begin(), s.end()); }());
  EXPECT_EQ(configroot::InstallKeyOf(L"/opt/vz/2.0.1"), configroot::InstallKeyOf(L"/opt/vz/3.0"));
  EXPECT_NE(configroot::InstallKeyOf(L"/opt/vz/2.0.1"), configroot::InstallKeyOf(L"/opt/vz2/2.0.1"));
  // The exact text counts: another letter case is another installation.
  EXPECT_NE(configroot::InstallKeyOf(L"/opt/vz/2.0.1"), configroot::InstallKeyOf(L"/opt/VZ/2.0.1"));
  const std::wstring key = configroot::InstallKeyOf(L"/opt/vz/2.0.1");
  ASSERT_EQ(key.size(), 32u);
  EXPECT_EQ(key.find_first_not_of(L"0123456789abcdef"), std::wstring::npos);
}

TEST(ConfigRootPaths, DriveRootKeepsItsBackslash) {
  TempTree tree;
  EXPECT_EQ(configroot::UserConfigPathFor(L"Z:\\", L"\\data\\loadingfailed.ini"), L"Z:\\\\data\\loadingfailed.ini");
}

// One row per situation: which roots are named where, what the copy log says, and which folder wins.
TEST_F(ConfigRootTest, DecisionTable) {
  struct Case {
    const char* name;
    const char* registry;  // user root named in the registry ("A", "B", a special word), or null
    const char* settings;  // in "UserConfig.ini": null absent, "" empty value
    const wchar_t* item;   // copy-log key to change in both roots, or null
    const wchar_t* value;  // its new value (null removes the key)
    bool testMode;
    bool removeLog;
    const char* expected;  // "exe" or the root's name
  } cases[] = {
      {"no root anywhere", nullptr, nullptr, nullptr, nullptr, false, false, "exe"},
      {"registry root ready", "A", nullptr, nullptr, nullptr, false, false, "A"},
      {"settings root ready", nullptr, "B", nullptr, nullptr, false, false, "B"},
      {"settings wins over registry", "A", "B", nullptr, nullptr, false, false, "B"},
      {"empty settings value keeps registry", "A", "", nullptr, nullptr, false, false, "A"},
      {"test mode beats everything", "A", "B", nullptr, nullptr, true, false, "exe"},
      {"copy log missing", "A", nullptr, nullptr, nullptr, false, true, "exe"},
      {"first item missing", "A", nullptr, L"config\\Template", nullptr, false, false, "exe"},
      {"last item missing", "A", nullptr, L"data\\ownindicator.data", nullptr, false, false, "exe"},
      {"item zero", "A", nullptr, L"config\\navi.xml", L"0", false, false, "exe"},
      {"item not a number", "A", nullptr, L"config\\navi.xml", L"yes", false, false, "exe"},
      {"item minus one", "A", nullptr, L"config\\navi.xml", L"-1", false, false, "A"},
      {"item seven", "A", nullptr, L"js\\config", L"7", false, false, "A"},
      {"relative root", "relative", nullptr, nullptr, nullptr, false, false, "exe"},
      {"root with parent step", "dotdot", nullptr, nullptr, nullptr, false, false, "exe"},
      {"root that does not exist", "missing", nullptr, nullptr, nullptr, false, false, "exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    const std::wstring exeDir = TempTree::Wide(tree.MakeDir("install/2.0.1"));
    auto makeRoot = [&](const std::string& name) {
      const fs::path dir = tree.MakeDir(name);
      fs::copy_file(mctest::Fixture("configroot/cfglog.ini"), dir / "cfglog.ini");
      const std::wstring w = TempTree::Wide(dir);
      if (c.item) SetCopyLog(w, c.item, c.value);
      if (c.removeLog) fs::remove(dir / "cfglog.ini");
      return w;
    };
    auto named = [&](const std::string& which) -> std::wstring {
      if (which == "relative") return L"A";
      if (which == "dotdot") return makeRoot("A") + L"\\..\\A";
      if (which == "missing") return TempTree::Wide(tree.root() / "nowhere");
      return makeRoot(which);
    };
    if (c.registry) SetRegistryRoot(exeDir, named(c.registry));
    if (c.settings) SetSettingsFileRoot(tree, exeDir, *c.settings ? named(c.settings) : std::wstring());
    if (c.testMode) tree.WriteFile("install/2.0.1/testmode.ini", "");

    const std::wstring expected =
        std::string(c.expected) == "exe" ? exeDir : TempTree::Wide(tree.root() / c.expected);
    EXPECT_EQ(configroot::UserConfigPathFor(exeDir, L"\\data\\loadingfailed.ini"),
              expected + L"\\data\\loadingfailed.ini");
  }
}

TEST_F(ConfigRootTest, ReadingTheRootFillsOnlyWhatIsNamed) {
  std::wstring root = L"untouched";
  EXPECT_TRUE(configroot::ReadUserConfigRootFor(exeDir_, root));
  EXPECT_EQ(root, L"untouched");
  // Reading creates the installation's (empty) registry key.
  HKEY key = nullptr;
  const std::wstring sub = L"SOFTWARE\\VZ\\" + configroot::InstallKeyOf(exeDir_);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);

  const std::wstring a = MakeRoot("A");
  SetRegistryRoot(exeDir_, a);
  root.clear();
  configroot::ReadUserConfigRootFor(exeDir_, root);
  EXPECT_EQ(root, a);
  // The root is kept when its copy log is incomplete, but not used.
  SetCopyLog(a, L"Trade\\config", L"0");
  EXPECT_FALSE(configroot::PrepareUserConfigRootIn(exeDir_, root));
}

TEST_F(ConfigRootTest, TwoInstallationsKeepSeparateRoots) {
  const std::wstring other = TempTree::Wide(tree_.MakeDir("elsewhere/2.0.1"));
  EXPECT_NE(configroot::InstallKeyOf(exeDir_), configroot::InstallKeyOf(other));
  const std::wstring a = MakeRoot("A");
  SetRegistryRoot(exeDir_, a);
  EXPECT_EQ(configroot::UserConfigPathFor(exeDir_, L"\\x.ini"), a + L"\\x.ini");
  EXPECT_EQ(configroot::UserConfigPathFor(other, L"\\x.ini"), other + L"\\x.ini");
}

TEST_F(ConfigRootTest, DecidedAfreshOnEveryCall) {
  const std::wstring a = MakeRoot("A");
  SetRegistryRoot(exeDir_, a);
  EXPECT_EQ(configroot::UserConfigPathFor(exeDir_, L"\\x.ini"), a + L"\\x.ini");
  SetCopyLog(a, L"config\\User", nullptr);
  EXPECT_EQ(configroot::UserConfigPathFor(exeDir_, L"\\x.ini"), exeDir_ + L"\\x.ini");
}

}  // namespace

namespace {

TEST(Md5, Rfc1321SuiteAndBlockBoundaries) {
  struct Case {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Padding that just fits, that spills into a second block, and whole blocks.
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetMd5String(c.input), c.digest) << c.input.size();
  EXPECT_EQ(GetMd5String(StringPiece()), "d41d8cd98f00b204e9800998ecf8427e");
  const char withNul[] = {'a', 0, 'b'};
  EXPECT_NE(GetMd5String(StringPiece(withNul, 3)), GetMd5String("a"));
}

}  // namespace
