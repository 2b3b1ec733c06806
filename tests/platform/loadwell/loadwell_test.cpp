#include "loadwell/ModuleLoaderManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Lumberly/Logger.h"
#include "testobjects.h"
#include "win/comptr.h"
#include "win/module.h"

namespace fs = std::filesystem;

namespace {

// Takes the one reference GetClassObject hands over.
CComPtr<IUnknown> Make(CModuleLoaderManager& manager, const wchar_t* classId) {
  void* raw = nullptr;
  if (!manager.GetClassObject(classId, &raw)) return {};
  CComPtr<IUnknown> object;
  object.Attach(static_cast<IUnknown*>(raw));
  return object;
}

std::wstring MakerOf(CModuleLoaderManager& manager, const wchar_t* classId) {
  CComPtr<IUnknown> object = Make(manager, classId);
  auto* packaged = dynamic_cast<CPackager<MadeBy>*>(object.p);
  return packaged ? packaged->m_data.module : L"(none)";
}

int CountLines(const std::wstring& logger, const std::wstring& needle) {
  int n = 0;
  for (const auto& r : Lumberly::TakeMemoryRecords())
    if (r.logger == logger && r.text.find(needle) != std::wstring::npos) ++n;
  return n;
}

class LoadwellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Lumberly::SetConsoleOutput(false);
    Lumberly::SetMemoryOutput(true);
    Lumberly::TakeMemoryRecords();
  }
  void TearDown() override {
    Lumberly::SetMemoryOutput(false);
    Lumberly::SetConsoleOutput(true);
  }
};

TEST_F(LoadwellTest, RefusesNamesOutsideTheModuleFolder) {
  CModuleLoaderManager manager;
  struct Case {
    const wchar_t* file;
    DWORD error;
  };
  const std::wstring absolute = L"" VZ_BIN_DIR "/libLwTestAlpha.so";  // exists, but a path
  const Case cases[] = {
      {absolute.c_str(), ERROR_ACCESS_DENIED},
      {L"/usr/lib/x86_64-linux-gnu/libm.so.6", ERROR_ACCESS_DENIED},
      {L"../bin/libLwTestAlpha.so", ERROR_ACCESS_DENIED},
      {L"..\\Contextor.dll", ERROR_ACCESS_DENIED},
      {L"sub/LwTestAlpha.dll", ERROR_ACCESS_DENIED},
      {L"sub\\LwTestAlpha.dll", ERROR_ACCESS_DENIED},
      {L"C:LwTestAlpha.dll", ERROR_ACCESS_DENIED},
      {L"..", ERROR_ACCESS_DENIED},
      {L"NoSuchModule.dll", ERROR_MOD_NOT_FOUND},
      {L"libm.so.6", ERROR_MOD_NOT_FOUND},  // not searched for outside the folder
      {L"", ERROR_INVALID_PARAMETER},
      {nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : L"(null)");
    SetLastError(0);
    EXPECT_EQ(manager.AddMoudle(c.file), 0);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(CountLines(L"CModuleLoaderManager::AddMoudle", L"Refused"), 8);
  void* out = nullptr;
  EXPECT_EQ(manager.GetClassObject(ALPHA_ID, &out), 0);  // nothing was loaded
  EXPECT_EQ(out, nullptr);
}

TEST_F(LoadwellTest, LoadsByDllNameOnce) {
  CModuleLoaderManager manager;
  EXPECT_NE(manager.AddMoudle(L"LwTestAlpha.dll"), 0);
  EXPECT_NE(manager.AddMoudle(L"lwtestalpha.DLL"), 0);
  EXPECT_NE(manager.AddMoudle(L"libLwTestAlpha.so"), 0);
  EXPECT_EQ(CountLines(L"CModuleLoaderManager::AddMoudle", L"Loaded"), 1);
  EXPECT_EQ(MakerOf(manager, ALPHA_ID), L"alpha");
}

TEST_F(LoadwellTest, OtherFolderAndUnloadableFiles) {
  const fs::path dir = fs::temp_directory_path() / ("loadwell_test_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy_file(VZ_BIN_DIR "/libLwTestAlpha.so", dir / "Gamma.so");
  std::ofstream(dir / "libBroken.so") << "not a library";
  fs::create_directories(dir / "libFolder.so");

  CModuleLoaderManager manager(std::wstring(dir.native().begin(), dir.native().end()).c_str());
  SetLastError(0);
  EXPECT_EQ(manager.AddMoudle(L"LwTestAlpha.dll"), 0);  // lives in the program folder, not this one
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(manager.AddMoudle(L"Folder.dll"), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(manager.AddMoudle(L"Broken.dll"), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(CountLines(L"CModuleLoaderManager::AddMoudle", L"libBroken.so"), 1);  // with the loader's reason

  EXPECT_NE(manager.AddMoudle(L"Gamma.so"), 0);
  EXPECT_EQ(MakerOf(manager, ALPHA_ID), L"alpha");
  fs::remove_all(dir);
}

TEST_F(LoadwellTest, ClassIdsAreAskedInLoadOrder) {
  CModuleLoaderManager alphaFirst;
  ASSERT_NE(alphaFirst.AddMoudle(L"LwTestAlpha.dll"), 0);
  ASSERT_NE(alphaFirst.AddMoudle(L"LwTestBeta.dll"), 0);
  EXPECT_EQ(MakerOf(alphaFirst, SHARED_ID), L"alpha");
  EXPECT_EQ(MakerOf(alphaFirst, BETA_ID), L"beta");
  EXPECT_EQ(MakerOf(alphaFirst, ALPHA_ID), L"alpha");

  CModuleLoaderManager betaFirst;
  ASSERT_NE(betaFirst.AddMoudle(L"LwTestBeta.dll"), 0);
  ASSERT_NE(betaFirst.AddMoudle(L"LwTestAlpha.dll"), 0);
  EXPECT_EQ(MakerOf(betaFirst, SHARED_ID), L"beta");

  // Every call makes a new object with one reference for the caller.
  CComPtr<IUnknown> a = Make(alphaFirst, ALPHA_ID);
  CComPtr<IUnknown> b = Make(alphaFirst, ALPHA_ID);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.p, b.p);
  EXPECT_EQ(dynamic_cast<IUnknownImpl*>(a.p)->Count(), 1);
}

TEST_F(LoadwellTest, FailedRequestsLeaveTheSlotAlone) {
  CModuleLoaderManager manager;
  ASSERT_NE(manager.AddMoudle(L"LwTestAlpha.dll"), 0);

  void* out = nullptr;
  EXPECT_EQ(manager.GetClassObject(L"{00000000-0000-0000-0000-000000000000}", &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(manager.GetClassObject(L"{a17a0001-0000-0000-0000-000000000001}", &out), 0);  // case matters
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(manager.GetClassObject(nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(manager.GetClassObject(ALPHA_ID, nullptr), 0);

  // A slot that already holds an object is neither replaced nor released.
  CComPtr<IUnknown> held = Make(manager, ALPHA_ID);
  ASSERT_TRUE(held);
  void* slot = held.p;
  SetLastError(0);
  EXPECT_EQ(manager.GetClassObject(ALPHA_ID, &slot), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(slot, static_cast<void*>(held.p));
  EXPECT_EQ(dynamic_cast<IUnknownImpl*>(held.p)->Count(), 1);
}

TEST_F(LoadwellTest, ObjectsCastAcrossModules) {
  CModuleLoaderManager manager;
  ASSERT_NE(manager.AddMoudle(L"LwTestAlpha.dll"), 0);
  ASSERT_NE(manager.AddMoudle(L"LwTestBeta.dll"), 0);
  HMODULE beta = LoadLibraryW(L"" VZ_BIN_DIR "/libLwTestBeta.so");  // the same instance the manager loaded
  ASSERT_NE(beta, nullptr);
  auto readMadeBy = reinterpret_cast<decltype(&ReadMadeBy)>(GetProcAddress(beta, "ReadMadeBy"));
  auto readInt = reinterpret_cast<decltype(&ReadInt)>(GetProcAddress(beta, "ReadInt"));
  auto isManager = reinterpret_cast<decltype(&IsModuleManager)>(GetProcAddress(beta, "IsModuleManager"));
  ASSERT_TRUE(readMadeBy && readInt && isManager);

  // Made in alpha; cast here and in beta, each with its own copy of the template.
  CComPtr<IUnknown> record = Make(manager, ALPHA_ID);
  CComPtr<IUnknown> number = Make(manager, INT_ID);
  ASSERT_TRUE(record && number);
  auto* packaged = dynamic_cast<CPackager<MadeBy>*>(record.p);
  ASSERT_NE(packaged, nullptr);
  EXPECT_EQ(packaged->m_data.module, L"alpha");
  EXPECT_EQ(packaged->m_data.classId, ALPHA_ID);
  EXPECT_EQ(dynamic_cast<CPackager<int>*>(record.p), nullptr);
  EXPECT_EQ(dynamic_cast<CPackager<long>*>(number.p), nullptr);
  ASSERT_NE(dynamic_cast<CPackager<int>*>(number.p), nullptr);
  EXPECT_EQ(dynamic_cast<CPackager<int>*>(number.p)->m_data, 42);

  wchar_t module[16] = {};
  EXPECT_EQ(readMadeBy(record, module, 16), 1);
  EXPECT_STREQ(module, L"alpha");
  EXPECT_EQ(readMadeBy(number, module, 16), 0);
  int value = 0;
  EXPECT_EQ(readInt(number, &value), 1);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(readInt(record, &value), 0);

  // Made here, read in beta.
  CComPtr<IUnknown> local(new CPackager<MadeBy>);
  dynamic_cast<CPackager<MadeBy>*>(local.p)->m_data.module = L"test";
  EXPECT_EQ(readMadeBy(local, module, 16), 1);
  EXPECT_STREQ(module, L"test");

  // The manager travels as an IUnknown and is cast back in the libraries.
  CComPtr<IUnknown> slot(new CModuleLoaderManager);
  EXPECT_EQ(isManager(slot), 1);
  EXPECT_EQ(isManager(record), 0);
  EXPECT_NE(dynamic_cast<CModuleLoaderManager*>(slot.p), nullptr);
  FreeLibrary(beta);
}

TEST_F(LoadwellTest, ManagerIsACountedUnknown) {
  CComPtr<IUnknown> holder(new CModuleLoaderManager);
  void* out = nullptr;
  EXPECT_EQ(holder->QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, static_cast<void*>(holder.p));
  EXPECT_EQ(holder->Release(), 1u);  // the reference QueryInterface added
  const IID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  out = nullptr;
  EXPECT_EQ(holder->QueryInterface(other, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
