// The key store of Artbin, made by class id through its own module protocol.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FrameInterfaces.h"
#include "win/comptr.h"
#include "win/module.h"

namespace fs = std::filesystem;

namespace {

constexpr wchar_t kKeyStoreId[] = L"{A9514EDB-7405-54fd-68DA-2629CCBFD00E}";
constexpr wchar_t kBitmapFactoryId[] = L"{F0B0BFAB-E64F-4e34-5C6D-41D622C2441E}";
using GetClassObjectFn = int (*)(IUnknown**, const wchar_t*);

class KeyStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("keystore_" + std::to_string(getpid()));
    fs::create_directories(root_ / "config");
    previous_ = fs::current_path();
    fs::current_path(root_);
    HMODULE module = LoadLibraryW(VZ_BIN_DIR L"/libArtbin.so");
    ASSERT_NE(module, nullptr);
    get_ = reinterpret_cast<GetClassObjectFn>(GetProcAddress(module, "GetClassObject"));
    ASSERT_NE(get_, nullptr);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  CComPtr<IKeyStore> Make() {
    IUnknown* made = nullptr;
    EXPECT_EQ(get_(&made, kKeyStoreId), 0);
    CComPtr<IKeyStore> store(dynamic_cast<IKeyStore*>(made));
    if (made) made->Release();
    return store;
  }
  void WriteFile(const std::string& text) { std::ofstream(root_ / "config" / "kpool.dat", std::ios::binary) << text; }
  std::string ReadFile() {
    std::ifstream in(root_ / "config" / "kpool.dat", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path root_, previous_;
  GetClassObjectFn get_ = nullptr;
};

TEST_F(KeyStoreTest, ServesOnlyItsExactIds) {
  IUnknown* out = nullptr;
  EXPECT_EQ(get_(&out, L"{a9514edb-7405-54fd-68da-2629ccbfd00e}"), static_cast<int>(E_FAIL));
  EXPECT_EQ(out, nullptr);
  // The library's other id makes the bitmap factory, which is no key store.
  ASSERT_EQ(get_(&out, kBitmapFactoryId), 0);
  EXPECT_EQ(dynamic_cast<IKeyStore*>(out), nullptr);
  EXPECT_NE(dynamic_cast<IBitmapFactory*>(out), nullptr);
  out->Release();
  EXPECT_TRUE(Make());
}

TEST_F(KeyStoreTest, ReadsCommentsBlanksAndLineEnds) {
  WriteFile("# note\na = 1\r\nb=\nc\n=x\n\nd=#no\nlong=" + std::string(300, 'v') + "\n" + std::string(300, 'k') +
            "=skipped\n");
  CComPtr<IKeyStore> store = Make();
  std::wstring value = L"untouched";
  struct Case {
    const wchar_t* key;
    int found;
    std::wstring value;
  } cases[] = {{L"a", 1, L"1"}, {L"b", 1, L""}, {L"c", 1, L""}, {L"", 1, L""}, {L"d", 0, L""},
               {L"long", 1, std::wstring(300, L'v')}, {L"note", 0, L""}};
  for (const Case& c : cases) {
    value = L"untouched";
    EXPECT_EQ(store->GetKeyValue(c.key, &value), c.found) << c.key;
    EXPECT_EQ(value, c.found ? c.value : L"untouched") << c.key;
  }
  EXPECT_EQ(store->GetKeyValue(L"a", nullptr), 0);
}

TEST_F(KeyStoreTest, ChineseTextAndKeysWithEqualsRoundTrip) {
  CComPtr<IKeyStore> store = Make();
  EXPECT_EQ(store->SetKeyValue(L"  账户名称 ", L" 张三 😀 "), 1);
  EXPECT_EQ(store->SetKeyValue(L"a=b", L"v"), 1);
  EXPECT_EQ(store->SetKeyValue(L"x", L"1"), 1);
  EXPECT_EQ(store->SetKeyValue(L"x", L"#x"), 0);  // refused; the earlier value stays
  EXPECT_EQ(store->SaveKeyFile(), 1);
  // Each 16-bit unit of the emoji becomes its own three-byte sequence.
  EXPECT_NE(ReadFile().find("\xE8\xB4\xA6\xE6\x88\xB7"), std::string::npos);
  EXPECT_NE(ReadFile().find("\xED\xA0\xBD\xED\xB8\x80"), std::string::npos);

  CComPtr<IKeyStore> reread = Make();
  std::wstring value;
  EXPECT_EQ(reread->GetKeyValue(L"账户名称", &value), 1);
  EXPECT_EQ(value, L"张三 😀");
  EXPECT_EQ(reread->GetKeyValue(L"x", &value), 1);
  EXPECT_EQ(value, L"1");
  EXPECT_EQ(reread->GetKeyValue(L"a", &value), 1);  // cut at its first "="
  EXPECT_EQ(value, L"b=v");
}

TEST_F(KeyStoreTest, EmptyStoreLeavesTheFileAndUnwritableFileFails) {
  WriteFile("kept=1\n");
  CComPtr<IKeyStore> store = Make();
  EXPECT_EQ(store->SaveKeyFile(), 1);
  EXPECT_EQ(ReadFile(), "kept=1\n");

  fs::remove_all(root_ / "config");
  std::ofstream(root_ / "config") << "a file where the folder should be";
  EXPECT_EQ(store->SetKeyValue(L"k", L"v"), 1);
  EXPECT_EQ(store->SaveKeyFile(), 0);
  std::wstring value;
  EXPECT_EQ(store->GetKeyValue(L"k", &value), 1);
}

}  // namespace
