#include <gtest/gtest.h>

#include "ElementControl.h"
#include "PropertyObject.h"

namespace {

struct Watched : CPropertyObject {
  std::vector<std::wstring> calls;
  int OnBeforeSetValue(const wchar_t* k) override { return calls.push_back(L"before " + std::wstring(k)), 1; }
  int OnCompleteSetValue(const wchar_t* k) override { return calls.push_back(L"after " + std::wstring(k)), 1; }
  int OnBeforeSetValues(std::vector<_KEY_VALUE_NODE>& n) override {
    return calls.push_back(L"begin " + std::to_wstring(n.size())), 1;
  }
  int OnCompleteSetValues(std::vector<_KEY_VALUE_NODE>& n) override {
    return calls.push_back(L"end " + std::to_wstring(n.size())), 1;
  }
};

TEST(PropertyObject, TypesAreStrictAndTextIsReplaced) {
  CPropertyObject p;
  p.SetValue(L"w", 5);
  EXPECT_EQ(p.GetInt(L"w", -1), 5);
  EXPECT_EQ(p.GetInt64(L"w", -1), -1);
  EXPECT_EQ(p.GetType(L"w"), 22);
  p.SetValue(L"t", L"abc");
  p.SetValue(L"t", 2.5);
  EXPECT_EQ(p.GetType(L"t"), 5);
  EXPECT_EQ(p.GetString(L"t"), L"");
  p.SetValue(L"b", true);
  EXPECT_EQ(p.GetBool(L"b", 0), 1);
  EXPECT_EQ(p.GetType(L"b"), 11);
  p.SetValue(L"n", static_cast<const wchar_t*>(nullptr));
  EXPECT_EQ(p.GetType(L"n"), 8);
  EXPECT_EQ(p.GetString(L"n"), L"");
  EXPECT_EQ(p.GetType(L"never"), 1);
  EXPECT_EQ(p.IsSet(L"never"), 0);
  EXPECT_EQ(p.RemoveProperty(L"never"), 1);
}

TEST(PropertyObject, KeysInOrderAndCopiesOwnTheirText) {
  CPropertyObject p;
  p.SetValue(L"b", L"x");
  p.SetValue(L"a", 1);
  p.SetValue(L"c", 1.0f);
  EXPECT_EQ(p.GetKey(0), L"a");
  EXPECT_EQ(p.GetKey(2), L"c");
  EXPECT_EQ(p.GetKey(3), L"");
  CPropertyObject copy(p);
  p.Reset();
  EXPECT_EQ(p.GetCount(), 0);
  EXPECT_EQ(copy.GetString(L"b"), L"x");
  EXPECT_EQ(copy.GetFloat(L"c", 0), 1.0f);
}

TEST(PropertyObject, SetValuesParsesItemsAndCallsHooks) {
  Watched w;
  w.SetValues(L"x=1;y=2");
  EXPECT_EQ(w.calls, (std::vector<std::wstring>{L"begin 2", L"before x", L"after x", L"before y", L"after y", L"end 2"}));
  EXPECT_EQ(w.GetString(L"y"), L"2");
  EXPECT_EQ(w.GetType(L"y"), 8);
  struct Case {
    const wchar_t* text;
    const wchar_t* key;
    const wchar_t* value;
    int count;
  } cases[] = {{L"flag", L"flag", L"", 1}, {L"a=b=c", L"a", L"b", 1}, {L"a=1;;b=2;", L"b", L"2", 2}, {L"=x", L"x", L"", 1}};
  for (const Case& c : cases) {
    CPropertyObject p;
    p.SetValues(c.text);
    EXPECT_EQ(p.GetCount(), c.count) << c.text;
    EXPECT_EQ(p.IsSet(c.key), 1) << c.text;
    EXPECT_EQ(p.GetString(c.key), c.value) << c.text;
  }
}

TEST(ElementControl, ColourTableDefaultsAndMasks) {
  CElementControl c;
  struct Case {
    DWORD colour, state;
    COLORREF want;
  } cases[] = {{1, 1, 0xBBBBBB}, {1, 16, 0x8B622C}, {32, 2, 0xBBBBBB}, {0, 1, 0xFFFFFFFF},
               {1, 64, 0xFFFFFFFF}, {1 | 8, 2 | 4, 0xBBBBBB}, {8, 8, 0xFFE9D2}};
  for (const Case& k : cases) EXPECT_EQ(c.GetColor(k.colour, k.state), k.want) << k.colour << "/" << k.state;
  c.SetColor(0x0000FF, 1, 0xFFFFFF);
  for (DWORD row = 1; row <= 32; row <<= 1) EXPECT_EQ(c.GetColor(1, row), 0x0000FFu);
}

TEST(ElementControl, GetTextNeverWritesPastTheBuffer) {
  CElementControl c;
  c.SetText(L"abcd");
  wchar_t buf[5] = {L'z', L'z', L'z', L'z', L'z'};
  EXPECT_EQ(c.GetText(buf, 0), 4u);
  EXPECT_EQ(c.GetText(buf, 4), 4u);
  EXPECT_EQ(buf[0], L'z');
  EXPECT_EQ(c.GetText(buf, 5), 4u);
  EXPECT_STREQ(buf, L"abcd");
  c.Enable(0);
  EXPECT_EQ(c.IsEnable(), 0);
  LOGFONTW f{};
  c.GetFont(&f);
  EXPECT_EQ(f.lfHeight, -12);
  EXPECT_STREQ(f.lfFaceName, L"Microsoft YaHei");
}

}  // namespace
