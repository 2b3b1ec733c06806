// The element library's entry: the class-id table id by id, the checks before creation, and creation through
// a registered class.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ElementClassRegistry.h"
#include "win/module.h"

namespace {

using GetClassObjectFn = int (*)(IUnknown**, const wchar_t*);
using PlainFn = int (*)();

HMODULE Library() {
  static HMODULE module = LoadLibraryW(L"libTilebench.so");
  return module;
}
int GetClassObject(IUnknown** out, const wchar_t* id) {
  static auto fn = reinterpret_cast<GetClassObjectFn>(GetProcAddress(Library(), "GetClassObject"));
  return fn(out, id);
}

// Counts its destructions.
struct Made : CUnknown {
  static inline int destroyed = 0;
  ~Made() override { ++destroyed; }
};
CUnknown* MakeMade() { return new Made; }
CUnknown* MakeNothing() { return nullptr; }

constexpr wchar_t kTestId[] = L"{0A1B2C3D-TEST-4e5f-8899-AABBCCDDEEFF}";

TEST(ElementFactory, EntryPointsAreExported) {
  ASSERT_TRUE(Library());
  EXPECT_TRUE(GetProcAddress(Library(), "GetClassObject"));
  for (const char* name : {"Init", "Release"}) {
    auto fn = reinterpret_cast<PlainFn>(GetProcAddress(Library(), name));
    ASSERT_TRUE(fn) << name;
    EXPECT_EQ(fn(), 0) << name;
    EXPECT_EQ(fn(), 0) << name;
  }
}

TEST(ElementFactory, TableHoldsTheTwentyOneIdsAsWritten) {
  size_t count = 0;
  const ElementClassEntry* table = ElementClassTable(&count);
  ASSERT_EQ(count, 21u);
  std::set<std::wstring> ids;
  for (size_t i = 0; i < count; ++i) ids.insert(table[i].classId);
  EXPECT_EQ(ids.size(), 21u);
  EXPECT_STREQ(table[0].classId, L"{48F24F7E-E59C-1c62-5560-D2703C3898B8}");
  EXPECT_STREQ(table[0].className, L"ECDIYPage");
  EXPECT_STREQ(table[12].classId, L"{B3C03669-0BC5-1e10-CEF4-2D24793846AC}");
  EXPECT_STREQ(table[12].className, L"ECQuoteList");
  EXPECT_STREQ(table[19].classId, L"{82d5c59a-5302-ae69-6ebe-6e091b3aef44}");
  EXPECT_STREQ(table[20].className, L"ECWebZixun");
}

// An id whose class is not built yet is known but fails as an unknown id does; a built one makes its element.
TEST(ElementFactory, EveryIdOfTheTableFailsUntilItsClassIsBuilt) {
  size_t count = 0;
  const ElementClassEntry* table = ElementClassTable(&count);
  for (size_t i = 0; i < count; ++i) {
    IUnknown* out = nullptr;
    const bool built = table[i].creator != nullptr;
    EXPECT_EQ(GetClassObject(&out, table[i].classId), built ? S_OK : E_FAIL) << table[i].className;
    EXPECT_EQ(out != nullptr, built) << table[i].className;
    if (out) out->Release();
  }
  EXPECT_NE(table[12].creator, nullptr) << "the quote list is built";
}

TEST(ElementFactory, RefusedRequests) {
  RegisterElementClass(kTestId, &MakeMade);
  Made holder;
  holder.AddRef();
  const struct {
    const char* what;
    bool nullOut, setOut;
    const wchar_t* id;
  } cases[] = {
      {"null out", true, false, kTestId},
      {"out already set", false, true, kTestId},
      {"null id", false, false, nullptr},
      {"unknown id", false, false, L"{ED71EFFC-197B-7d22-16B9-60538EFD16F5}"},
      {"another letter case", false, false, L"{0A1B2C3D-TEST-4E5F-8899-AABBCCDDEEFF}"},
      {"upper-case form of a lower-case id", false, false, L"{82D5C59A-5302-AE69-6EBE-6E091B3AEF44}"},
      {"table id with its lower-case group upper-cased", false, false, L"{B3C03669-0BC5-1E10-CEF4-2D24793846AC}"},
      {"empty id", false, false, L""},
  };
  for (const auto& c : cases) {
    const int before = Made::destroyed;
    IUnknown* out = c.setOut ? static_cast<IUnknown*>(&holder) : nullptr;
    EXPECT_EQ(GetClassObject(c.nullOut ? nullptr : &out, c.id), E_FAIL) << c.what;
    EXPECT_EQ(out, c.setOut ? static_cast<IUnknown*>(&holder) : nullptr) << c.what;
    EXPECT_EQ(Made::destroyed, before) << c.what;
  }
  // The held object's count was left alone.
  EXPECT_EQ(holder.AddRef(), 2u);
}

TEST(ElementFactory, TwoCallsGiveTwoObjectsOfOneReference) {
  RegisterElementClass(kTestId, &MakeMade);
  IUnknown* first = nullptr;
  IUnknown* second = nullptr;
  ASSERT_EQ(GetClassObject(&first, kTestId), S_OK);
  ASSERT_EQ(GetClassObject(&second, kTestId), S_OK);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_TRUE(dynamic_cast<Made*>(first));
  const int before = Made::destroyed;
  EXPECT_EQ(first->Release(), 0u);  // one reference: the first release frees it
  EXPECT_EQ(Made::destroyed, before + 1);
  EXPECT_EQ(second->AddRef(), 2u);
  second->Release();
  second->Release();
  EXPECT_EQ(Made::destroyed, before + 2);
}

TEST(ElementFactory, MissingOrEmptyCreatorFails) {
  for (ElementCreator creator : {static_cast<ElementCreator>(nullptr), &MakeNothing}) {
    RegisterElementClass(L"{11111111-2222-3333-4444-555555555555}", creator);
    IUnknown* out = nullptr;
    EXPECT_EQ(GetClassObject(&out, L"{11111111-2222-3333-4444-555555555555}"), E_FAIL);
    EXPECT_EQ(out, nullptr);
  }
  // The last registration wins.
  RegisterElementClass(L"{11111111-2222-3333-4444-555555555555}", &MakeMade);
  IUnknown* out = nullptr;
  ASSERT_EQ(GetClassObject(&out, L"{11111111-2222-3333-4444-555555555555}"), S_OK);
  out->Release();
}

}  // namespace
