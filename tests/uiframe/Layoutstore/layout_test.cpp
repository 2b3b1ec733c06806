// Panel layout and panel editing of page styles.
#include <gtest/gtest.h>

#include "WorkspaceConfig.h"

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::ostream& operator<<(std::ostream& o, const RECT& r) {
  return o << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

struct Expect {
  const wchar_t* id;
  RECT rect;
};

CComPtr<CWorkspaceStyleNode> Read(const wchar_t* text, const wchar_t* name = L"s") {
  CMarkup doc(text);
  CComPtr<CWorkspaceStyleNode> style(new CWorkspaceStyleNode);
  style->InitObject(name, doc);
  return style;
}

void Check(CWorkspaceStyleNode* style, std::initializer_list<Expect> table) {
  for (const Expect& e : table) {
    CComPtr<CPanelNode> panel = style->GetPanelById(e.id);
    ASSERT_TRUE(panel) << e.id;
    EXPECT_EQ(*panel->GetRect(), e.rect) << e.id;
  }
}

// Two children under the root; `a` and `b` are their attributes.
std::wstring Pair(const std::wstring& a, const std::wstring& b) {
  return L"<style name=\"s\"><panel id=\"root\"><panel id=\"a\" type=\"V\" " + a + L"/><panel id=\"b\" type=\"V\" " +
         b + L"/></panel></style>";
}

// A quote page of four panels: list and chart on the left, ticket and positions on the right.
constexpr wchar_t kFourPanelStyle[] = LR"xml(<workspace name="main">
  <style name="quote" LogicalUUID="{8D1E4A27-0C6B-4F93-B5A8-2E7D19C3F046}" layer="0" focus="QuoteList" full_page="false">
    <action method="show" style="quote" operation="focus" param="QuoteList"/>
    <panel id="root">
      <panel id="left" type="V" width="70%" minwidth="200">
        <panel id="list" type="H" height="60%">
          <element name="QuoteList" param="MARKET=SHFE" uuid="{5C2B7E10-9A4D-4E61-8F37-B06D2C1A9E84}" property="" event="QuoteListEvents"/>
        </panel>
        <panel id="chart" type="H" height="40%">
          <element name="MinuteChart" param="" uuid="{A47E02D9-6B3C-4F18-9D25-E8C1B70F3A62}" property="" event="ChartEvents"/>
        </panel>
      </panel>
      <panel id="right" type="V" width="30%" maxwidth="400">
        <panel id="ticket" type="H" height="180px">
          <element name="OrderTicket" param="" uuid="{E2914C6F-7D0A-4B3E-A158-3F6B92D07C41}" property="" event=""/>
        </panel>
        <panel id="positions" type="H">
          <element name="Positions" param="" uuid="{0F6D3B92-C8E1-4A57-B24D-91A7E53C6F08}" property="" event=""/>
        </panel>
      </panel>
    </panel>
  </style>
</workspace>)xml";

TEST(PanelLayout, FourPanelQuoteStyleAt1000x600) {
  CMarkup doc(kFourPanelStyle);
  CComPtr<CWorkspaceStyleNode> style(new CWorkspaceStyleNode);
  style->InitObject(L"quote", doc);
  Check(style, {{L"root", {1, 1, 599, 600}}});
  EXPECT_EQ(style->SetScreenSize(1000, 600), 200);  // the first minimum met: "left"
  Check(style, {{L"root", {1, 1, 999, 600}},
                {L"left", {1, 1, 699, 600}},
                {L"right", {700, 1, 999, 600}},
                {L"list", {1, 1, 699, 360}},
                {L"chart", {1, 361, 699, 600}},
                {L"ticket", {700, 1, 999, 181}},
                {L"positions", {700, 182, 999, 600}}});
}

TEST(PanelLayout, ShippedQuoteStyleFillsTheViewWithItsList) {
  CMarkup doc;
  ASSERT_TRUE(doc.Load((std::wstring(VZ_SOURCE_DIR L"/config/Template/free/main.xml")).c_str()));
  CComPtr<CWorkspaceStyleNode> style(new CWorkspaceStyleNode);
  style->InitObject(L"quote", doc);
  style->SetScreenSize(1000, 600);
  Check(style, {{L"root", {1, 1, 999, 600}}, {L"list", {1, 1, 999, 600}}});
}

TEST(PanelLayout, SizeTextRules) {
  struct Case {
    const char* what;
    std::wstring doc;
    int width;
    RECT a, b;
  };
  const RECT unset{0, 0, 0, 0};
  const Case cases[] = {
      {"percentages", Pair(L"width=\"30%\"", L"width=\"70%\""), 1002, {1, 1, 301, 600}, {302, 1, 1001, 600}},
      {"not adding up", Pair(L"width=\"30%\"", L"width=\"60%\""), 1002, unset, unset},
      {"pixel sibling", Pair(L"", L"width=\"200px\""), 1002, {1, 1, 801, 600}, {802, 1, 1001, 600}},
      {"half up", Pair(L"", L"width=\"70%\""), 803, {1, 1, 241, 600}, {242, 1, 802, 600}},
      {"truncated", Pair(L"width=\"30%\"", L""), 803, {1, 1, 241, 600}, {242, 1, 802, 600}},
      {"sibling maximum", Pair(L"", L"width=\"40%\" maxwidth=\"300\""), 1002, {1, 1, 701, 600}, {702, 1, 1001, 600}},
      {"whole width", Pair(L"width=\"0%\"", L"width=\"100%\""), 1002, {1, 1, 1, 600}, {1, 1, 1001, 600}},
      {"lower-case type", L"<style name=\"s\"><panel id=\"root\"><panel id=\"a\" type=\"V\" width=\"50%\"/>"
                          L"<panel id=\"b\" type=\"h\"/></panel></style>",
       1002, {1, 1, 501, 600}, {1, 2, 1001, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CComPtr<CWorkspaceStyleNode> style = Read(c.doc.c_str());
    for (auto* id : {L"a", L"b"}) *style->GetPanelById(id)->GetRect() = unset;
    style->SetScreenSize(c.width, 600);
    Check(style, {{L"a", c.a}, {L"b", c.b}});
  }
}

TEST(PanelLayout, ScaledLimitsAndUninitialisedStyle) {
  CComPtr<CWorkspaceStyleNode> fresh(new CWorkspaceStyleNode);
  EXPECT_EQ(fresh->SetScreenSize(100, 100), 0);
  std::vector<CComPtr<CElementNode>> list;
  EXPECT_EQ(fresh->GetElementNodeList(&list), 0);

  CComPtr<CWorkspaceStyleNode> style(new CWorkspaceStyleNode);
  style->SetDPI(true, 144);
  CMarkup doc(Pair(L"width=\"10%\" minwidth=\"200\"", L"width=\"90%\"").c_str());
  style->InitObject(L"s", doc);
  EXPECT_EQ(style->SetScreenSize(1002, 600), 300);
  Check(style, {{L"a", {1, 1, 301, 600}}});
}

std::wstring Saved(CWorkspaceStyleNode* style) {
  CMarkup doc(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  doc.AddElem(L"workspace");
  doc.IntoElem();
  style->SaveCfgXml(&doc);
  doc.OutOfElem();
  return doc.GetDoc().GetString();
}

TEST(PanelEditing, SplitResizeLockDeleteRoundTripThroughSaveAndReload) {
  CMarkup page(kFourPanelStyle);
  CComPtr<CWorkspaceStyleNode> style(new CWorkspaceStyleNode);
  style->InitObject(L"quote", page);
  style->SetScreenSize(1000, 600);

  CComPtr<CPanelNode> ticket = style->GetPanelById(L"ticket");
  CComPtr<CElementNode> order = ticket->GetElementNode();
  _PANEL_DATA_ data{L"news", L"40%", L"", L"", L"", L"", L"", L""};
  CComPtr<CPanelNode> news = ticket->AddLeft(&data);
  EXPECT_EQ(data.m_strType, L"V");
  EXPECT_FALSE(ticket->GetElementNode());
  CComPtr<CPanelNode> moved = ticket->GetSecond();
  EXPECT_EQ(moved->GetElementNode().p, order.p);
  EXPECT_EQ(order->GetParentPanel().p, static_cast<IUnknown*>(moved.p));
  EXPECT_EQ(style->GetPanelById(L"news").p, news.p);
  EXPECT_EQ(style->GetPanelById(moved->GetId()).p, moved.p);
  EXPECT_EQ(ticket->GetSplitMethod(), SPLIT_SIDE_BY_SIDE);

  // Two splits in one millisecond still give distinct ids.
  _PANEL_DATA_ top{L"top", L"", L"50%", L"", L"", L"", L"", L""};
  _PANEL_DATA_ top2{L"top2", L"", L"50%", L"", L"", L"", L"", L""};
  CComPtr<CPanelNode> one = news->AddTop(&top);
  CComPtr<CPanelNode> two = one->AddBottom(&top2);
  EXPECT_NE(news->GetSecond()->GetId(), one->GetFirst()->GetId());
  EXPECT_EQ(style->GetPanelById(one->GetFirst()->GetId()).p, one->GetFirst().p);

  // Resizing a panel gives its sibling the rest; a lock pins the current height.
  tag_PANEL_SIZECHANGE change{L"", L"55%", L"", L"", L"", L"", L""};
  CComPtr<CPanelNode> list = style->GetPanelById(L"list");
  EXPECT_EQ(list->SetInfo(change), 1);
  style->GetPanelById(L"chart")->GetInfo(data);
  EXPECT_EQ(data.m_strHeight, L"45%");
  style->SetPanelsPos();
  EXPECT_EQ(style->GetPanelById(L"left")->LockHeight(L"chart"), 1);
  style->GetPanelById(L"chart")->GetInfo(data);
  const RECT chartRect = *style->GetPanelById(L"chart")->GetRect();
  EXPECT_EQ(data.m_strMinHeight, std::to_wstring(chartRect.bottom - chartRect.top) + L"px");
  EXPECT_EQ(style->GetPanelById(L"chart")->IsHeightLocked(), TRUE);
  style->GetPanelById(L"root")->MoveSplitLine(0.333f);
  style->GetPanelById(L"left")->GetInfo(data);
  EXPECT_EQ(data.m_strWidth, L"33%");
  style->GetPanelById(L"right")->GetInfo(data);
  EXPECT_EQ(data.m_strWidth, L"67%");

  // Deleting: an unknown id deletes nothing, a split child is refused, a leaf merges into its parent.
  EXPECT_EQ(one->DeleteChildPanel(L"no such panel"), 0);
  EXPECT_TRUE(one->GetFirst());
  EXPECT_EQ(news->DeleteChildPanel(one->GetId().c_str()), 0);
  EXPECT_EQ(two->DeleteChildPanel(L"x"), 0);  // a leaf has nothing to delete
  const std::wstring gone = one->GetFirst()->GetId();
  EXPECT_EQ(one->DeleteChildPanel(gone.c_str()), 1);
  EXPECT_FALSE(one->GetFirst());
  EXPECT_FALSE(style->GetPanelById(gone));
  EXPECT_EQ(ticket->DeleteChildPanel(L"news"), 0);  // still split below

  const std::wstring text = Saved(style);
  CMarkup reread(text.c_str());
  CComPtr<CWorkspaceStyleNode> back(new CWorkspaceStyleNode);
  back->InitObject(L"quote", reread);
  EXPECT_EQ(Saved(back), text);
  back->SetScreenSize(1000, 600);
  style->SetPanelsPos();
  for (const wchar_t* id : {L"root", L"left", L"right", L"list", L"chart", L"ticket", L"news", L"positions"}) {
    ASSERT_TRUE(back->GetPanelById(id)) << id;
    EXPECT_EQ(*back->GetPanelById(id)->GetRect(), *style->GetPanelById(id)->GetRect()) << id;
  }
  EXPECT_EQ(back->GetElementByName(L"OrderTicket")->GetParentPanel().p,
            static_cast<IUnknown*>(back->GetPanelById(moved->GetId()).p));
  EXPECT_EQ(back->GetFocusName(), L"QuoteList");
  ASSERT_EQ(back->GetActionData()->size(), 1u);
  EXPECT_EQ(back->GetActionData()->front().m_strParam, L"QuoteList");
}

TEST(StyleNode, ReadingRulesAndKeptAttributes) {
  CComPtr<CWorkspaceStyleNode> late = Read(
      L"<style name=\"s\" frame_color=\"Frame.X\" user_style=\"true\" wnd_style=\"true\"><panel id=\"p\"/>"
      L"<action method=\"m\"/></style>");
  EXPECT_TRUE(late->GetPanelRoot());
  EXPECT_FALSE(late->GetPanelById(L"p"));  // a panel before the actions is not found
  EXPECT_EQ(late->GetPanelRoot()->GetId().size(), 38u);
  EXPECT_TRUE(late->IsUserPage());
  CComPtr<CWorkspaceStyleNode> back = Read(Saved(late).c_str());
  EXPECT_TRUE(back->IsUserPage());
  EXPECT_TRUE(back->IsWndPage());
  EXPECT_EQ(back->GetPanelRoot()->GetId(), late->GetPanelRoot()->GetId());
  EXPECT_EQ(back->GetFrameColor(), 3947580u);  // nothing published

  CComPtr<CWorkspaceStyleNode> third =
      Read(L"<xml/><workspace><style name=\"other\"/><style name=\"s\"><panel id=\"r\"><panel id=\"a\"/>"
           L"<panel id=\"b\"/><panel id=\"c\"/></panel></style></workspace>");
  EXPECT_EQ(third->GetPanelRoot()->GetFirst()->GetId(), L"c");
  EXPECT_FALSE(third->GetPanelById(L"a"));
}

TEST(ElementNode, TabSettings) {
  CComPtr<CElementNode> tabs(new CElementNode);
  EXPECT_EQ(tabs->InitObject(L"t", L"{65724182-A1C7-2761-15F5-95CBA4C3AAD2}",
                             L" TABSTYLE = 1 ;SUB_COUNT=3;TABNAME_1='A';STYLENAME_1='P1';TABNAME_2=B;STYLENAME_2=P2",
                             L"", L"", nullptr),
            1);
  std::vector<std::wstring>* list = nullptr;
  std::map<std::wstring, std::wstring>* map = nullptr;
  tabs->GetTabStyleNameList(&list);
  tabs->GetTabAndStyleNameMap(&map);
  EXPECT_EQ(*list, (std::vector<std::wstring>{L"P1", L"P2"}));
  EXPECT_EQ(*map, (std::map<std::wstring, std::wstring>{{L"A", L"P1"}, {L"B", L"P2"}}));
  CComPtr<CElementNode> lower(new CElementNode);
  EXPECT_EQ(lower->InitObject(L"t", L"{65724182-a1c7-2761-15f5-95cba4c3aad2}", L"", L"", L"", nullptr), 1);
  CComPtr<CElementNode> noStyle(new CElementNode);
  EXPECT_EQ(noStyle->InitObject(L"t", L"{65724182-A1C7-2761-15F5-95CBA4C3AAD2}", L"SUB_COUNT=1", L"", L"", nullptr), 0);
  RECT r{};
  EXPECT_EQ(noStyle->GetElementRect(r), 0);
}

}  // namespace
