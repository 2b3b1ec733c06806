// Run-time class records: kind tests along the base chain, creation by
// record and by name, and refusal for classes that are not creatable.
#include "mfc/object.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
class CBox : public CShape {
  DECLARE_DYNCREATE(CBox)
 protected:
  CBox() = default;  // creatable through the record only, as frames and views are

 public:
  int sides = 4;
};
class CLid : public CBox {
  DECLARE_DYNCREATE(CLid)
};

IMPLEMENT_DYNAMIC(CShape, CObject)
IMPLEMENT_DYNCREATE(CBox, CShape)
IMPLEMENT_DYNCREATE(CLid, CBox)

TEST(RuntimeClass, KindFollowsTheBaseChain) {
  std::unique_ptr<CObject> lid(RUNTIME_CLASS(CLid)->CreateObject());
  ASSERT_NE(lid, nullptr);
  struct Case {
    CRuntimeClass* cls;
    bool kind;
  } cases[] = {{RUNTIME_CLASS(CLid), true},  {RUNTIME_CLASS(CBox), true}, {RUNTIME_CLASS(CShape), true},
               {RUNTIME_CLASS(CObject), true}, {nullptr, false}};
  for (const Case& c : cases) EXPECT_EQ(lid->IsKindOf(c.cls), c.kind) << (c.cls ? c.cls->m_lpszClassName : "null");
  std::unique_ptr<CObject> box(RUNTIME_CLASS(CBox)->CreateObject());
  EXPECT_FALSE(box->IsKindOf(RUNTIME_CLASS(CLid)));
  EXPECT_STREQ(lid->GetRuntimeClass()->m_lpszClassName, "CLid");
  EXPECT_EQ(RUNTIME_CLASS(CLid)->m_nObjectSize, static_cast<int>(sizeof(CLid)));
  EXPECT_EQ(DYNAMIC_DOWNCAST(CLid, box.get()), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CBox, lid.get())->sides, 4);
}

TEST(RuntimeClass, CreationByName) {
  std::unique_ptr<CObject> a(CRuntimeClass::CreateObject("CBox"));
  std::unique_ptr<CObject> b(CRuntimeClass::CreateObject(L"CLid"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetRuntimeClass(), RUNTIME_CLASS(CBox));
  EXPECT_EQ(b->GetRuntimeClass(), RUNTIME_CLASS(CLid));
  EXPECT_EQ(CRuntimeClass::FromName("CShape"), RUNTIME_CLASS(CShape));
  EXPECT_EQ(CRuntimeClass::FromName(L"CObject"), RUNTIME_CLASS(CObject));
  EXPECT_EQ(CRuntimeClass::FromName("cbox"), nullptr);  // exact names only
  EXPECT_EQ(CRuntimeClass::FromName(L"C\u76d2"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(static_cast<LPCSTR>(nullptr)), nullptr);
}

TEST(RuntimeClass, NotCreatableClassesGiveNull) {
  SetLastError(0);
  EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_EQ(CRuntimeClass::CreateObject("CShape"), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
}

}  // namespace
