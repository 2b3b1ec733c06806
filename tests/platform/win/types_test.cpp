#include "win/comptr.h"
#include "win/types.h"

#include <gtest/gtest.h>

#include <climits>

TEST(MulDiv, RoundsHalfAwayFromZeroAndFailsOnZeroDivisor) {
  struct Case {
    int n, num, den, expected;
  } cases[] = {
      {10, 1, 4, 3},      // 2.5 -> 3
      {-10, 1, 4, -3},    // -2.5 -> -3
      {10, -1, 4, -3},    //
      {10, 1, -4, -3},    //
      {-10, -1, -4, -3},  //
      {9, 1, 4, 2},       // 2.25 -> 2
      {11, 1, 4, 3},      // 2.75 -> 3
      {96, 144, 96, 144}, // DPI scaling
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // 64-bit intermediate
      {INT_MAX, 2, 1, -1},                   // does not fit
      {INT_MIN, 1, 1, INT_MIN},
      {5, 7, 0, -1},
      {0, 7, 3, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MulDiv(c.n, c.num, c.den), c.expected) << c.n << "*" << c.num << "/" << c.den;
  }
}

TEST(Types, SizesMatchTheOriginalPlatform) {
  EXPECT_EQ(sizeof(DWORD), 4u);
  EXPECT_EQ(sizeof(LONG), 4u);
  EXPECT_EQ(sizeof(WPARAM), sizeof(void*));
  EXPECT_EQ(sizeof(LPARAM), sizeof(void*));
  EXPECT_EQ(sizeof(LRESULT), sizeof(void*));
  EXPECT_EQ(E_FAIL, static_cast<HRESULT>(0x80004005));
  EXPECT_TRUE(FAILED(E_FAIL));
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
  EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
  EXPECT_EQ(GET_X_LPARAM(MAKELPARAM(static_cast<WORD>(-5), 7)), -5);
}

TEST(Guid, ComparesAllSixteenBytes) {
  GUID a = IID_IUnknown;
  GUID b = a;
  EXPECT_TRUE(IsEqualGUID(a, b));
  b.Data4[7] ^= 1;
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(GUID_NULL != IID_IUnknown);
}

TEST(Interlocked, ReturnValues) {
  volatile LONG v = 5;
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchange(&v, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 2), 9);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 0), 11);  // no swap: returns current
  EXPECT_EQ(v, 11);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 11), 11);
  EXPECT_EQ(v, 1);
}

namespace {
struct Counted : IUnknown {
  int refs = 0;
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
};
}  // namespace

TEST(CComPtr, HoldsOneReference) {
  Counted obj;
  {
    CComPtr<Counted> a(&obj);
    EXPECT_EQ(obj.refs, 1);
    CComPtr<Counted> b = a;
    EXPECT_EQ(obj.refs, 2);
    CComPtr<Counted> c = std::move(b);
    EXPECT_EQ(obj.refs, 2);
    EXPECT_FALSE(b);
    b = std::move(c);  // move assignment hands the reference over
    EXPECT_EQ(obj.refs, 2);
    EXPECT_FALSE(c);
    c = std::move(b);
    Counted* raw = c.Detach();
    EXPECT_EQ(obj.refs, 2);
    raw->Release();
    a = nullptr;
    EXPECT_EQ(obj.refs, 0);
    a.Attach(&obj);  // takes over without AddRef
    obj.refs = 1;
  }
  EXPECT_EQ(obj.refs, 0);
}
