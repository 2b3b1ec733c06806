#include "win/module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::wstring ProgramPath() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  return Wide(std::string(buf, static_cast<size_t>(n)));
}

std::wstring FileNameOf(HMODULE module) {
  wchar_t buf[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(module, buf, MAX_PATH * 4);
  return std::wstring(buf, n);
}

TEST(ModuleTest, ProcAddressFindsOnlyTheModulesOwnExports) {
  HMODULE libm = LoadLibraryW(L"libm.so.6");
  ASSERT_NE(libm, nullptr) << pf::LastModuleLoadError();

  auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(libm, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

  SetLastError(0);
  EXPECT_EQ(GetProcAddress(libm, "no_such_function"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // malloc comes from a library libm links, not from libm.
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(libm, "malloc"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // An ordinal.
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(libm, reinterpret_cast<LPCSTR>(uintptr_t{12})), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

  EXPECT_TRUE(FreeLibrary(libm));
}

TEST(ModuleTest, ReferencesAreCountedAndUnknownHandlesRefused) {
  HMODULE first = LoadLibraryW(L"libm.so.6");
  HMODULE second = LoadLibraryW(L"libm.so.6");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_NE(GetProcAddress(second, "sin"), nullptr);  // still one reference
  EXPECT_TRUE(FreeLibrary(second));

  SetLastError(0);
  EXPECT_FALSE(FreeLibrary(second));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  int notAModule = 0;
  HMODULE bogus = reinterpret_cast<HMODULE>(&notAModule);
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(bogus, "cos"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FreeLibrary(bogus));
  EXPECT_FALSE(FreeLibrary(nullptr));
  wchar_t buf[16];
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameW(bogus, buf, 16), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(ModuleTest, LoadFailuresSetTheLastError) {
  struct Case {
    const wchar_t* name;
    HANDLE file;
    DWORD flags;
    DWORD error;
  };
  int dummy = 0;
  const Case cases[] = {
      {L"libno_such_module.so", nullptr, 0, ERROR_MOD_NOT_FOUND},
      {L"/nonexistent/folder/libx.so", nullptr, 0, ERROR_MOD_NOT_FOUND},
      {nullptr, nullptr, 0, ERROR_INVALID_PARAMETER},
      {L"", nullptr, 0, ERROR_INVALID_PARAMETER},
      {L"libm.so.6", nullptr, 0x2 /* as data file */, ERROR_INVALID_PARAMETER},
      {L"libm.so.6", &dummy, 0, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : L"(null)");
    SetLastError(0);
    EXPECT_EQ(LoadLibraryExW(c.name, c.file, c.flags), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  LoadLibraryW(L"libno_such_module.so");
  EXPECT_NE(pf::LastModuleLoadError().find("libno_such_module.so"), std::string::npos);
}

TEST(ModuleTest, ModuleHandleOfTheProgram) {
  HMODULE self = GetModuleHandleW(nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(FileNameOf(self), ProgramPath());
  EXPECT_EQ(FileNameOf(nullptr), ProgramPath());
  EXPECT_TRUE(FreeLibrary(self));  // holds no reference; nothing to give back
  EXPECT_EQ(GetModuleHandleW(nullptr), self);

  SetLastError(0);
  EXPECT_EQ(GetModuleHandleW(L"Popbench.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(ModuleTest, FileNameIsCutToTheBuffer) {
  const std::wstring full = ProgramPath();
  const DWORD len = static_cast<DWORD>(full.size());
  struct Case {
    DWORD size;
    DWORD result;
    size_t kept;
    DWORD error;
  };
  const Case cases[] = {
      {len + 10, len, len, ERROR_SUCCESS},
      {len + 1, len, len, ERROR_SUCCESS},
      {len, len, len - 1, ERROR_INSUFFICIENT_BUFFER},
      {5, 5, 4, ERROR_INSUFFICIENT_BUFFER},
      {1, 1, 0, ERROR_INSUFFICIENT_BUFFER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::wstring buf(len + 16, L'#');
    SetLastError(12345);
    EXPECT_EQ(GetModuleFileNameW(nullptr, buf.data(), c.size), c.result);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(buf.substr(0, c.kept), full.substr(0, c.kept));
    EXPECT_EQ(buf[c.kept], L'\0');
    EXPECT_EQ(buf[c.size], L'#');  // nothing written past the buffer
  }
  wchar_t one = L'#';
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameW(nullptr, &one, 0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(one, L'#');
}

TEST(ModuleTest, FileNameOfALibraryIsItsFullPath) {
  const std::wstring own = Wide(VZ_BIN_DIR "/libpf_win.so");
  HMODULE byPath = LoadLibraryW(own.c_str());
  ASSERT_NE(byPath, nullptr) << pf::LastModuleLoadError();
  EXPECT_EQ(FileNameOf(byPath), own);
  FreeLibrary(byPath);

  HMODULE bySearch = LoadLibraryW(L"libm.so.6");
  ASSERT_NE(bySearch, nullptr);
  const std::wstring found = FileNameOf(bySearch);
  EXPECT_EQ(found.front(), L'/');
  EXPECT_TRUE(found.ends_with(L"/libm.so.6")) << found.c_str();
  FreeLibrary(bySearch);
}

TEST(ModuleTest, WidePathsAreUtf8OnDisk) {
  HMODULE libm = LoadLibraryW(L"libm.so.6");
  ASSERT_NE(libm, nullptr);
  const std::wstring source = FileNameOf(libm);
  FreeLibrary(libm);

  // The standard library converts wide paths through the C locale, so the
  // test spells the folder both ways.
  const std::string dir = fs::temp_directory_path().string() + "/module_test_" + std::to_string(getpid());
  fs::create_directories(dir + "/模块");
  fs::copy_file(std::string(source.begin(), source.end()), dir + "/模块/数学库.so");
  const std::wstring copy = Wide(dir) + L"/模块/数学库.so";

  HMODULE loaded = LoadLibraryW(copy.c_str());
  ASSERT_NE(loaded, nullptr) << pf::LastModuleLoadError();
  EXPECT_EQ(FileNameOf(loaded), copy);
  EXPECT_NE(GetProcAddress(loaded, "cos"), nullptr);
  FreeLibrary(loaded);
  fs::remove_all(dir);
}

}  // namespace
