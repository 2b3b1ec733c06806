// The element event processor over a page configured from elementevent.xml: events resolved through the
// configured jumps and the visited styles, and delivered as 1283 packages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EventPage.h"
#include "EventProcessor.h"

namespace eventtest {
namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Expected {
  const wchar_t* element;
  const wchar_t* command;
  const wchar_t* argument;
  const wchar_t* addition;
  const wchar_t* target;
};

class EventTest : public EventPage {
 protected:
  CEventProcessor* Processor() { return dynamic_cast<CEventProcessor*>(m_processor.p); }
  std::string ReadVisitedFile() { return ReadText(std::filesystem::path(VisitedFile())); }
  std::vector<std::wstring> SavedNames() {
    CMarkup doc;
    std::vector<std::wstring> names;
    if (!doc.Load(VisitedFile().c_str())) return names;
    doc.FindElem(L"sysstyle_list");
    doc.IntoElem();
    while (doc.FindElem(L"sysstyle")) names.push_back(doc.GetAttrib(L"name").GetString());
    return names;
  }
  void WriteVisitedFile(const std::string& entries) {
    m_config.Write("config/user/SystemStyleConfiguration.xml",
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<sysstyle_list>" + entries + "</sysstyle_list>");
  }
};

TEST_F(EventTest, EventsAreResolvedAndDeliveredAsPackages) {
  const wchar_t* kParam = L"<params><code>cu2409</code></params>";
  struct Case {
    const char* what;
    const wchar_t* source;
    const wchar_t* event;
    const wchar_t* kind;
    const wchar_t* addition;
    int result;
    const wchar_t* shownAfter;
    std::vector<Expected> deliveries;
  } const cases[] = {
      {"own event, two targets", L"QuoteList", L"SetParam", nullptr, nullptr, 1, L"QUOTE:list",
       {{L"MinuteChart", L"SetParam", L"5", L"from=list", L""}, {L"OrderTicket", L"Refresh", L"", L"from=list", L""}}},
      {"focus element answers, command completed by the page's jump", L"MinuteChart", L"DoubleClick", L"", nullptr, 1,
       L"TRADE:main", {{L"OrderTicket", L"SetParam", L"1", L"cmd", L"TRADE:main"}}},
      {"every element of the page once", L"QuoteList", L"Broadcast", nullptr, nullptr, 1, L"QUOTE:list",
       {{L"QuoteList", L"Refresh", L"", L"", L""},
        {L"MinuteChart", L"Refresh", L"", L"", L""},
        {L"OrderTicket", L"Refresh", L"", L"", L""}}},
      {"all but the source", L"QuoteList", L"Others", nullptr, nullptr, 1, L"QUOTE:list",
       {{L"MinuteChart", L"Refresh", L"", L"", L""}, {L"OrderTicket", L"Refresh", L"", L"", L""}}},
      {"no source: all", nullptr, L"Others", nullptr, nullptr, 1, L"QUOTE:list",
       {{L"QuoteList", L"Refresh", L"", L"", L""},
        {L"MinuteChart", L"Refresh", L"", L"", L""},
        {L"OrderTicket", L"Refresh", L"", L"", L""}}},
      {"by class id", L"QuoteList", L"ByClass", nullptr, nullptr, 1, L"QUOTE:list",
       {{L"MinuteChart", L"Redraw", L"", L"", L""}}},
      {"missing target stops the list", nullptr, L"Ghost", L"COMMAND", nullptr, 0, L"QUOTE:list",
       {{L"QuoteList", L"Refresh", L"", L"", L""}}},
      {":MAIN target taken as it stands, not a page here", nullptr, L"OpenFrame", L"command", nullptr, 1,
       L"QUOTE:list", {{L"QuoteList", L"Refresh", L"", L"", L"main:quote"}}},
      {"target outside custompage dropped", nullptr, L"Unknown", L"COMMAND", nullptr, 1, L"QUOTE:list",
       {{L"QuoteList", L"Refresh", L"", L"", L""}}},
      {"caller's addition wins in command mode", nullptr, L"OpenTrade", L"COMMAND", L"extra", 1, L"TRADE:main",
       {{L"OrderTicket", L"SetParam", L"1", L"extra", L"TRADE:main"}}},
      {"event naming a missing command", L"QuoteList", L"Missing", nullptr, nullptr, 0, L"QUOTE:list", {}},
      {"unknown event", L"QuoteList", L"NoSuchEvent", nullptr, nullptr, 0, L"QUOTE:list", {}},
      {"unknown command", nullptr, L"NoSuchCommand", L"COMMAND", nullptr, 0, L"QUOTE:list", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(L"QUOTE:list");
    m_deliveries.clear();
    EXPECT_EQ(m_processor->EventProcessor(c.source, c.event, kParam, c.kind, c.addition), c.result);
    EXPECT_EQ(m_bed->m_current->GetStyleName(), c.shownAfter);
    ASSERT_EQ(m_deliveries.size(), c.deliveries.size());
    for (size_t i = 0; i < c.deliveries.size(); ++i) {
      const Delivery& d = m_deliveries[i];
      const Expected& e = c.deliveries[i];
      EXPECT_EQ(d.element, e.element);
      EXPECT_EQ(d.id, Element(e.element)->GetID());
      EXPECT_EQ(d.command, e.command);
      EXPECT_EQ(d.argument, e.argument);
      EXPECT_EQ(d.param, kParam);
      EXPECT_EQ(d.addition, e.addition);
      EXPECT_EQ(d.source, L"QUOTE:list");
      EXPECT_EQ(d.target, e.target);
    }
  }
  // Every package was taken by its element: the hand-off table holds nothing.
  for (int ticket = 1; ticket < 40; ++ticket) EXPECT_FALSE(m_env->TakeObject(ticket)) << ticket;
}

TEST_F(EventTest, PropertiesAndFocusFollowAnEvent) {
  Show(L"QUOTE:list");
  EXPECT_EQ(m_processor->EventProcessor(L"QuoteList", L"SetParam", L"", nullptr, nullptr), 1);
  // 'color=red;bad;x=1=2' gives one value; the other items are not key=value.
  using Values = std::vector<std::pair<std::wstring, std::wstring>>;
  EXPECT_EQ(Element(L"QuoteList")->m_values, (Values{{L"color", L"red"}}));
  EXPECT_EQ(Element(L"QuoteList")->m_focus, 0);  // no target style: focus stays
  EXPECT_EQ(m_processor->EventProcessor(nullptr, L"OpenTrade", L"", L"COMMAND", nullptr), 1);
  EXPECT_EQ(Element(L"OrderTicket")->m_focus, 1);
  EXPECT_EQ(m_processor->SetDefaultFocusForCurrentStyle(), 1);
  EXPECT_EQ(Element(L"OrderTicket")->m_focus, 2);
  Show(L"blank");
  EXPECT_EQ(m_processor->SetDefaultFocusForCurrentStyle(), 0);
  EXPECT_EQ(m_processor->ExcuteBackSpace(), 0);
}

TEST_F(EventTest, ElementWithoutAWindowGetsNothingAndLeavesNoPackage) {
  m_bed->m_elements[L"MinuteChart"] = new TestElement(L"MinuteChart", false, &m_deliveries);
  Show(L"QUOTE:list");
  EXPECT_EQ(m_processor->EventProcessor(L"QuoteList", L"SetParam", L"", nullptr, nullptr), 1);
  ASSERT_EQ(m_deliveries.size(), 1u);
  EXPECT_EQ(m_deliveries[0].element, L"OrderTicket");
  for (int ticket = 1; ticket < 5; ++ticket) EXPECT_FALSE(m_env->TakeObject(ticket)) << ticket;
}

TEST_F(EventTest, BareStyleNamesCompleteToPrefixesOnly) {
  // Newest last: the trade page's jump "TRADE:KLINE" holds "KLINE" but is not a K-line page.
  WriteVisitedFile(R"(<sysstyle name="KLINE:day"/><sysstyle name="NOT:custom"/><sysstyle name="TRADE:main"/>)");
  ASSERT_TRUE(Processor()->LoadVisitedStyles());
  EXPECT_EQ(Processor()->VisitedStyles(), (std::vector<std::wstring>{L"KLINE:day", L"TRADE:main"}));
  struct Case {
    const wchar_t* target;
    const wchar_t* resolved;
  } const cases[] = {
      {L"KLINE", L"KLINE:day"},       {L"KLINE:", L"KLINE:day"},   {L"TRADE", L"TRADE:main"},
      {L"KLINE:week", L"KLINE:week"}, {L"QUOTE:list", L"QUOTE:list"}, {L"", L""},
      {L"NONE", L"NONE"},             {L"KLIN", L"KLIN"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Processor()->ResolveTargetStyle(L"QUOTE:list", c.target), c.resolved) << c.target;
}

TEST_F(EventTest, VisitedStylesPersistAndCompleteOnTheNextRun) {
  Show(L"QUOTE:list");
  EXPECT_EQ(m_processor->EventProcessor(nullptr, L"OpenDayKline", L"", L"COMMAND", nullptr), 1);
  EXPECT_EQ(m_processor->EventProcessor(nullptr, L"OpenTrade", L"", L"COMMAND", nullptr), 1);
  Show(L"KLINE:day");
  EXPECT_EQ(m_processor->EventProcessor(L"KChart", L"ChangeCode", L"", nullptr, nullptr), 1);
  // Switches only: the page shown by hand is not a visited entry.
  EXPECT_EQ(Processor()->VisitedStyles(), (std::vector<std::wstring>{L"QUOTE:list", L"KLINE:day", L"TRADE:main"}));
  Show(L"TRADE:main");
  m_bed->ChangeStyle(L"KLINE:week", nullptr, nullptr, 1);
  EXPECT_EQ(m_processor->EventProcessor(nullptr, L"OpenTrade", L"", L"COMMAND", nullptr), 1);
  ReleaseProcessor();
  // One entry per main style, the newest of each, oldest first.
  const std::string saved = ReadVisitedFile();
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << saved;
  EXPECT_EQ(SavedNames(), (std::vector<std::wstring>{L"QUOTE:list", L"KLINE:day", L"TRADE:main"}));

  // The next run completes a bare "KLINE" from the file.
  MakeProcessor();
  Show(L"TRADE:main");
  m_deliveries.clear();
  EXPECT_EQ(m_processor->EventProcessor(nullptr, L"OpenKline", L"", L"COMMAND", nullptr), 1);
  EXPECT_EQ(m_bed->m_current->GetStyleName(), L"KLINE:day");
  ASSERT_EQ(m_deliveries.size(), 1u);
  EXPECT_EQ(m_deliveries[0].target, L"KLINE:day");
}

TEST_F(EventTest, ReleaseWithoutEventsWritesNothing) {
  ReleaseProcessor();
  EXPECT_FALSE(std::filesystem::exists(VisitedFile()));
  MakeProcessor();
  Show(L"QUOTE:list");
  EXPECT_EQ(m_processor->EventProcessor(L"QuoteList", L"SetParam", L"", nullptr, nullptr), 1);
  ReleaseProcessor();  // the shown page was appended on the first event
  EXPECT_EQ(SavedNames(), std::vector<std::wstring>{L"QUOTE:list"});
}

}  // namespace
}  // namespace eventtest

namespace eventtest {
namespace {

constexpr char kTabPages[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<workspace name="tabcustompage">
	<style name="tabA" LogicalUUID="" layer="0" focus="" full_page="false">
		<panel id="root">
			<panel id="a" type="V" width="50%"><element name="InnerList" param="" uuid="{5C2B7E10-9A4D-4E61-8F37-B06D2C1A9E84}" property="" event=""/></panel>
			<panel id="b" type="V" width="50%"><element name="InnerTabs" param="TABSTYLE=1;SUB_COUNT=1;TABNAME_1='b';STYLENAME_1='tabB'" uuid="{65724182-A1C7-2761-15F5-95CBA4C3AAD2}" property="" event=""/></panel>
		</panel>
	</style>
	<style name="tabB" LogicalUUID="" layer="0" focus="" full_page="false">
		<panel id="root">
			<panel id="a" type="V" width="50%"><element name="DeepChart" param="" uuid="{A47E02D9-6B3C-4F18-9D25-E8C1B70F3A62}" property="" event=""/></panel>
			<panel id="b" type="V" width="50%"><element name="LoopTabs" param="TABSTYLE=1;SUB_COUNT=1;TABNAME_1='a';STYLENAME_1='tabA'" uuid="{65724182-A1C7-2761-15F5-95CBA4C3AAD2}" property="" event=""/></panel>
		</panel>
	</style>
</workspace>
)xml";

constexpr char kTabPage[] = R"xml(
	<style name="TAB:page" LogicalUUID="" layer="0" focus="QuoteList" full_page="false">
		<panel id="root">
			<panel id="a" type="V" width="50%"><element name="QuoteList" param="" uuid="{5C2B7E10-9A4D-4E61-8F37-B06D2C1A9E84}" property="" event="QuoteListEvents"/></panel>
			<panel id="b" type="V" width="50%"><element name="Tabs" param="TABSTYLE=1;SUB_COUNT=2;TABNAME_1='a';STYLENAME_1='tabA';TABNAME_2='x';STYLENAME_2='nosuch'" uuid="{65724182-A1C7-2761-15F5-95CBA4C3AAD2}" property="" event=""/></panel>
		</panel>
	</style>
</workspace>)xml";

class TabEventTest : public EventTest {
 protected:
  void SetUp() override {
    EventPage::SetUp();
    // Re-open the configuration with the tab pages and a page holding a tab element.
    std::string pages = ReadFile("config/Template/free/custompage_template.xml");
    pages.replace(pages.rfind("</workspace>"), std::string::npos, kTabPage);
    m_config.Write("config/Template/free/custompage_template.xml", pages);
    m_config.Write("config/Template/free/tabcustompage.xml", kTabPages);
    std::string workspace = ReadFile("config/Template/free/workspace.xml");
    workspace.insert(workspace.rfind("</root>"),
                     "<workspace name=\"tabcustompage\" path=\"config/Template/free/tbcmpe.dat\" uuid=\"\" "
                     "defaultstyle=\"tabA\"/>\n");
    m_config.Write("config/Template/free/workspace.xml", workspace);
    m_operator->ReleaseObject();
    m_operator = new CConfigOperator;
    m_operator->InitObject();
    ASSERT_EQ(m_operator->OpenWorkspaceConfig((m_config.Free() / "workspace.xml").wstring().c_str(), nullptr), 1);
    m_env->m_pConfigOperator = m_operator;
    m_bed->m_workspace = m_operator->GetWorkspace(L"custompage");
    for (const wchar_t* name : {L"Tabs", L"InnerList", L"InnerTabs", L"DeepChart", L"LoopTabs"})
      m_bed->m_elements[name] = new TestElement(name, true, &m_deliveries);
  }
  std::string ReadFile(const char* relative) { return ReadText(m_config.Root() / relative); }
};

TEST_F(TabEventTest, TabPagesJoinThePageAndTabElementsGetTheirParameter) {
  Show(L"TAB:page");
  CEventProcessor::NodeList own;
  CEventProcessor::PageElementMap* map = Processor()->GetPageElementMap(m_bed->m_current, &own);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(own.size(), 2u);
  struct Entry {
    const wchar_t* name;
    const wchar_t* host;
  } const entries[] = {{L"DeepChart", L"InnerTabs"}, {L"InnerList", L"Tabs"}, {L"InnerTabs", L"Tabs"},
                       {L"LoopTabs", L"InnerTabs"},  {L"QuoteList", L""},     {L"Tabs", L""}};
  ASSERT_EQ(map->size(), std::size(entries));
  for (const Entry& e : entries) {
    const auto it = map->find(e.name);
    ASSERT_NE(it, map->end()) << e.name;
    EXPECT_EQ(it->second.second ? it->second.second->GetName() : L"", e.host) << e.name;
  }

  // From another page: the switch hands every tab element its own parameter inside the event's.
  Show(L"QUOTE:list");
  _EVENT_DATA_ record;
  record.m_strChangeStyle = L"TAB:page";
  record.m_strDispatch = L"{65724182-A1C7-2761-15F5-95CBA4C3AAD2}:Refresh";
  EXPECT_EQ(m_processor->EventProcessorEx(&record, L"<params><code>cu</code></params>"), 1);
  ASSERT_EQ(m_deliveries.size(), 3u);
  const std::wstring inner = L"<params><TABPARAMETER>TABSTYLE=1;SUB_COUNT=1;TABNAME_1='b';STYLENAME_1='tabB'"
                             L"</TABPARAMETER><code>cu</code></params>";
  EXPECT_EQ(m_deliveries[0].element, L"InnerTabs");
  EXPECT_EQ(m_deliveries[0].param, inner);
  EXPECT_EQ(m_deliveries[1].element, L"LoopTabs");
  EXPECT_EQ(m_deliveries[2].element, L"Tabs");
  // Without a switch the parameter is passed unchanged.
  m_deliveries.clear();
  EXPECT_EQ(m_processor->EventProcessorEx(&record, L"<params/>"), 1);
  ASSERT_EQ(m_deliveries.size(), 3u);
  EXPECT_EQ(m_deliveries[0].param, L"<params/>");
}

}  // namespace
}  // namespace eventtest
