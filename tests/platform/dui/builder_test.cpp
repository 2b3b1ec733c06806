// Skin XML to control trees: shapes, callbacks, includes, child layouts,
// defaults, attribute lists and the failures that must not crash.
#include <gtest/gtest.h>

#include "DuiTestApp.h"

using namespace DuiLib;

namespace {

class Custom : public CLabelUI {
 public:
  LPCTSTR GetClass() const override { return L"CustomUI"; }
};

struct Callback : IDialogBuilderCallback {
  std::vector<std::wstring> asked;
  CControlUI* CreateControl(LPCTSTR className) override {
    asked.emplace_back(className);
    return std::wstring(className) == L"Custom" ? new Custom : nullptr;
  }
};

// The tree as text: Class(name)[children], for comparing shapes at a glance.
std::string Shape(CControlUI* c) {
  if (!c) return "null";
  std::string s = duitest::Utf8(c->GetClass()) + "(" + duitest::Utf8(c->GetName()) + ")";
  if (auto* box = static_cast<CContainerUI*>(c->GetInterface(L"Container"))) {
    if (box->GetCount() == 0) return s;
    s += "[";
    for (int i = 0; i < box->GetCount(); ++i) s += (i ? "," : "") + Shape(box->GetItemAt(i));
    s += "]";
  }
  return s;
}

class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = duitest::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    CPaintManagerUI::SetResourcePath(dir.c_str());
  }
  void TearDown() override { CPaintManagerUI::SetResourcePath(L""); }
  std::wstring dir;
};

TEST_F(BuilderTest, BuildsTheTreeWithStandardAndCallbackClasses) {
  CPaintManagerUI pm;
  Callback cb;
  CDialogBuilder b;
  CControlUI* root = b.Create(LR"(<Window size="300,200" caption="0,0,0,30" sizebox="4,4,4,4">
      <VerticalLayout name="root">
        <HorizontalLayout name="bar"><Label name="title" text="标题"/><Button name="closebtn"/></HorizontalLayout>
        <Custom name="mine"/>
        <Nonsense name="lost"><Label name="inner"/></Nonsense>
        <TabLayout name="tabs"><Option name="a" group="g"/><CheckBox name="b"/></TabLayout>
      </VerticalLayout></Window>)",
                              nullptr, &cb, &pm);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Shape(root),
            "VerticalLayoutUI(root)[HorizontalLayoutUI(bar)[LabelUI(title),ButtonUI(closebtn)],CustomUI(mine),"
            "TabLayoutUI(tabs)[OptionUI(a),CheckBoxUI(b)]]");
  // Standard names never reach the callback; unknown ones do, once each.
  EXPECT_EQ(cb.asked, (std::vector<std::wstring>{L"Custom", L"Nonsense"}));
  ASSERT_EQ(b.GetErrors().size(), 1u);
  EXPECT_NE(b.GetErrors()[0].Find(L"Nonsense"), -1);
  EXPECT_EQ(pm.GetInitSize().cx, 300);
  EXPECT_EQ(pm.GetCaptionRect().bottom, 30);
  EXPECT_EQ(pm.GetSizeBox().left, 4);
  EXPECT_STREQ(root->GetInterface(L"VerticalLayout") ? L"ok" : L"", L"ok");
  pm.AttachDialog(root);
  EXPECT_EQ(pm.FindControl(L"TITLE"), static_cast<CContainerUI*>(root->GetInterface(L"Container"))
                                           ->FindSubControl(L"title"));
  EXPECT_EQ(pm.FindControl(L"TITLE")->GetText(), CDuiString(L"标题"));
}

TEST_F(BuilderTest, IncludesAndChildLayoutsComeFromFilesUnderTheResourcePath) {
  duitest::WriteFile(dir + L"fonts.xml",
                     R"(<Window><Font id="11" name="Noto Sans CJK SC" size="12"/>)"
                     R"(<Font id="2011" name="Noto Sans CJK SC" size="12"/></Window>)");
  duitest::WriteFile(dir + L"row.xml", R"(<HorizontalLayout name="row"><Label name="cell"/></HorizontalLayout>)");
  duitest::WriteFile(dir + L"page.xml", R"(<VerticalLayout name="page"><Button name="pageBtn"/></VerticalLayout>)");
  duitest::WriteFile(dir + L"main.xml", R"(<Window><Include source="fonts.xml"/>
      <VerticalLayout name="root"><Include source="row.xml" count="2"/>
      <ChildLayout name="child" xmlfile="page.xml"/></VerticalLayout></Window>)");
  CPaintManagerUI pm;
  pm.SetDPIScale(150);
  CDialogBuilder b;
  CControlUI* root = b.Create(L"main.xml", nullptr, nullptr, &pm);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(b.GetErrors().empty());
  pm.AttachDialog(root);  // child layouts load when initialised
  EXPECT_EQ(Shape(root),
            "VerticalLayoutUI(root)[HorizontalLayoutUI(row)[LabelUI(cell)],HorizontalLayoutUI(row)[LabelUI(cell)],"
            "ChildLayoutUI(child)[VerticalLayoutUI(page)[ButtonUI(pageBtn)]]]");
  ASSERT_NE(pm.GetFontInfo(11), nullptr);
  ASSERT_NE(pm.GetFontInfo(2011), nullptr);
  EXPECT_EQ(pm.GetFontInfo(11)->iSize, 12);
  EXPECT_EQ(pm.GetFontInfo(2011)->iSize, 18);  // twins scale with the manager
}

TEST_F(BuilderTest, DefaultsApplyPerClassBeforeTheElementsOwnAttributes) {
  CPaintManagerUI pm;
  CDialogBuilder b;
  CControlUI* root = b.Create(LR"(<Window>
      <Default name="Button" value="bkcolor=&quot;#FF112233&quot; textcolor=&quot;0xFF445566&quot; height=&quot;20&quot;"/>
      <Default name="Button" skin="2" value="bkcolor=&quot;#FFFFFFFF&quot;"/>
      <VerticalLayout vscrollbar="true" vscrollbarstyle="showbutton1=&quot;false&quot; width=&quot;12&quot; trumbPadding=&quot;2,2,2,2&quot; trumbColor=&quot;0xFFEBECF5&quot;">
        <Button name="plain"/><Button name="own" height="30" bkcolor="#FF000000"/>
      </VerticalLayout></Window>)",
                              nullptr, nullptr, &pm);
  ASSERT_NE(root, nullptr);
  pm.AttachDialog(root);
  auto* plain = static_cast<CButtonUI*>(pm.FindControl(L"plain"));
  auto* own = static_cast<CButtonUI*>(pm.FindControl(L"own"));
  EXPECT_EQ(plain->GetBkColor(), 0xFF112233u);
  EXPECT_EQ(plain->GetTextColor(), 0xFF445566u);
  EXPECT_EQ(plain->GetFixedHeight(), 20);
  EXPECT_EQ(own->GetBkColor(), 0xFF000000u);
  EXPECT_EQ(own->GetFixedHeight(), 30);
  EXPECT_STREQ(pm.GetSkinAttributeList(2, L"button"), L"bkcolor=\"#FFFFFFFF\"");
  CScrollBarUI* bar = static_cast<CContainerUI*>(root->GetInterface(L"Container"))->GetVerticalScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->GetShowButton1());
  EXPECT_EQ(bar->GetFixedWidth(), 12);
  EXPECT_EQ(bar->GetTrumbPadding().left, 2);
  EXPECT_EQ(bar->GetTrumbColor(), 0xFFEBECF5u);
}

TEST_F(BuilderTest, FailuresAreLoggedAndNeverCrash) {
  struct Case {
    const char* what;
    const wchar_t* xml;
    bool builds;
    const wchar_t* errorMentions;
  };
  const Case cases[] = {
      {"missing file", L"nowhere.xml", false, L"not found"},
      {"malformed xml", L"<Window><VerticalLayout></Window>", false, L"malformed"},
      {"empty name", L"", false, L"no skin"},
      {"no control", L"<Window><Font id=\"1\" name=\"x\" size=\"9\"/></Window>", false, L"no control"},
      {"missing include keeps the rest",
       L"<Window><VerticalLayout name=\"r\"><Include source=\"gone.xml\"/><Label name=\"l\"/></VerticalLayout></Window>",
       true, L"gone.xml"},
      {"bad colour keeps the rest", L"<Window defaultfontcolor=\"#GG\"><Label name=\"l\"/></Window>", true, L"#GG"},
      {"self include stops", L"<Window><VerticalLayout><Include source=\"self.xml\"/></VerticalLayout></Window>",
       true, L"too deep"},
  };
  duitest::WriteFile(dir + L"self.xml", R"(<VerticalLayout><Include source="self.xml"/></VerticalLayout>)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPaintManagerUI pm;
    CDialogBuilder b;
    CControlUI* root = b.Create(c.xml, nullptr, nullptr, &pm);
    EXPECT_EQ(root != nullptr, c.builds);
    ASSERT_FALSE(b.GetErrors().empty());
    bool mentioned = false;
    for (auto& e : b.GetErrors()) mentioned |= e.Find(c.errorMentions) != -1;
    EXPECT_TRUE(mentioned) << duitest::Utf8(b.GetErrors().back());
    if (root) pm.AttachDialog(root);
  }
}

TEST(AttributeParsing, ColoursRectsAndLists) {
  struct ColourCase {
    const wchar_t* text;
    bool ok;
    DWORD value;
  };
  for (const ColourCase& c : {ColourCase{L"#FF102030", true, 0xFF102030u}, ColourCase{L"0x80102030", true, 0x80102030u},
                              ColourCase{L"#102030", true, 0xFF102030u}, ColourCase{L"255", true, 255u},
                              ColourCase{L"#12345", false, 0}, ColourCase{L"red", false, 0},
                              ColourCase{L"0x1FF102030", false, 0}}) {
    bool ok = true;
    EXPECT_EQ(ParseColor(c.text, &ok), c.value) << duitest::Utf8(c.text);
    EXPECT_EQ(ok, c.ok) << duitest::Utf8(c.text);
  }
  const RECT one = ParseRect(L"1", true);
  EXPECT_EQ(one.left + one.top + one.right + one.bottom, 4);
  const RECT four = ParseRect(L"0,0,0,1");
  EXPECT_EQ(four.bottom, 1);
  EXPECT_EQ(four.left, 0);

  std::vector<std::pair<CDuiString, CDuiString>> pairs;
  EXPECT_TRUE(ParseAttributeList(L"a=&quot;1&quot; b='x y' c=\"\"", &pairs));
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[1].second, CDuiString(L"x y"));
  EXPECT_EQ(pairs[2].second, CDuiString(L""));
  pairs.clear();
  EXPECT_FALSE(ParseAttributeList(L"a=\"1\" b=\"unterminated", &pairs));
  EXPECT_EQ(pairs.size(), 1u);
}

}  // namespace
