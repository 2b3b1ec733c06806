#include "win/registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cwchar>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vz_reg_XXXXXX";
    dir_ = mkdtemp(tmpl);
    setenv("VZ_REGISTRY_DIR", (dir_ + "/store").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VZ_REGISTRY_DIR");
    fs::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(RegistryTest, CreateSetQueryAcrossHandles) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\VZ\\abc", 0, KEY_ALL_ACCESS, &key), ERROR_FILE_NOT_FOUND);
  DWORD disp = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\VZ\\abc", 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, &disp),
            ERROR_SUCCESS);
  EXPECT_EQ(disp, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  const wchar_t root[] = L"/home/u/\u914D\u7F6E \"quoted\"\\x\n";
  ASSERT_EQ(RegSetValueExW(key, L"configPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(root), sizeof root), ERROR_SUCCESS);
  const DWORD n = 42;
  ASSERT_EQ(RegSetValueExW(key, L"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"dflt"), 5 * sizeof(wchar_t)), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

  // Another handle, other letter case, a parent key and a relative sub-key.
  HKEY parent = nullptr, child = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"software\\vz", 0, KEY_READ, &parent), ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKeyExW(parent, L"ABC", 0, KEY_READ, &child), ERROR_SUCCESS);
  wchar_t buf[512] = {};
  DWORD type = 0, size = sizeof buf;
  ASSERT_EQ(RegQueryValueExW(child, L"CONFIGPATH", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(buf, root);
  EXPECT_EQ(size, sizeof root);
  DWORD got = 0;
  size = sizeof got;
  ASSERT_EQ(RegQueryValueExW(child, L"count", nullptr, &type, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(got, 42u);
  size = sizeof buf;
  ASSERT_EQ(RegQueryValueExW(child, L"", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, L"dflt");

  // Size query and a short buffer.
  size = 0;
  EXPECT_EQ(RegQueryValueExW(child, L"configPath", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, sizeof root);
  wchar_t small[4];
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExW(child, L"configPath", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof root);

  EXPECT_EQ(RegDeleteValueW(child, L"Count"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(child, L"Count"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExW(child, L"Count", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\VZ\\ABC", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disp),
            ERROR_SUCCESS);
  EXPECT_EQ(disp, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);
  RegCloseKey(child);
  RegCloseKey(parent);

  // Hives are separate; the store is one file per hive and no temporary file is left.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\VZ", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(fs::exists(dir_ + "/store/HKCU.reg"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ + "/store"), fs::directory_iterator()), 1);
}

TEST_F(RegistryTest, BadHandlesAndArguments) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(reinterpret_cast<HKEY>(0x1234), L"x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, L"x", nullptr, nullptr, reinterpret_cast<BYTE*>(&key), nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

}  // namespace
