// The trade element base: element events by ticket, the command table, hand-on to the inner element, events
// raised through the parents to the event processor, broadcasts, user messages and control dispatch.
#include <gtest/gtest.h>

#include "ElementContainerTrade.h"
#include "FrameInterfaces.h"
#include "TestHost.h"
#include "XmlPath.h"

namespace {

// Records the hooks the commands reach.
struct Probe : CElementContainerTrade {
  std::vector<std::wstring> calls;
  CComPtr<CElementContainer> inner;
  CComPtr<CElementContainer> GetInnerElement() override { return inner; }
  int ApplySetParam(int type) override { return calls.push_back(L"SetParam " + std::to_wstring(type)), 1; }
  int ApplyRefresh(int type) override { return calls.push_back(L"Refresh " + std::to_wstring(type)), 1; }
  int ApplyChangeMoney(int type) override { return calls.push_back(L"ChangeMoney " + std::to_wstring(type)), 1; }
  int ApplyChangeYxd(CString code, CString name, bool one) override {
    return calls.push_back(L"ChangeYxd " + std::wstring(code) + L"|" + std::wstring(name) + L"|" +
                           (one ? L"true" : L"false")),
           1;
  }
  int ApplyChangeVzhy(CString code, int a, int b, int c) override {
    return calls.push_back(L"ChangeVzhy " + std::wstring(code) + L" " + std::to_wstring(a) + L" " +
                           std::to_wstring(b) + L" " + std::to_wstring(c)),
           1;
  }
  int ApplyPostNewPrice(CString code, CString price) override {
    return calls.push_back(L"PostNewPrice " + std::wstring(code) + L"|" + std::wstring(price)), 1;
  }
  int ApplyPostYxdData(CString a, CString b, CString c) override {
    return calls.push_back(L"PostYxdData " + std::wstring(a) + L"|" + std::wstring(b) + L"|" + std::wstring(c)), 1;
  }
  int OnSkinColorChanged(CLIENT_SKIN_COLOR colour) override {
    return calls.push_back(L"Skin " + std::to_wstring(colour)), 7;
  }
  int OnBroadcast21(long p) override { return calls.push_back(L"B21 " + std::to_wstring(p)), 5; }
  int OnMessage1326(WPARAM, LPARAM) override { return calls.push_back(L"1326"), 9; }
  int OnMessage1137(WPARAM, LPARAM, int* handled) override {
    calls.push_back(L"1137 " + std::to_wstring(*handled));
    return 9;
  }
};

// Delivers each event it is given as a command to one target, as the page's event configuration would.
struct Processor : IElementEventProcessor {
  CElementContainerTrade* target = nullptr;
  std::wstring command;
  std::vector<std::wstring> seen;
  int InitObject() override { return 1; }
  int ReleaseObject() override { return 1; }
  int EventProcessor(const wchar_t* source, const wchar_t* event, const wchar_t* param, const wchar_t* kind,
                     const wchar_t* addition) override {
    EXPECT_EQ(kind, nullptr);
    EXPECT_EQ(addition, nullptr);
    seen.push_back(std::wstring(source) + L":" + event);
    if (!target) return 1;
    CComPtr<CPackager<_ELEMENT_EVENT_INFO>> package = new CPackager<_ELEMENT_EVENT_INFO>;
    package->m_data.m_dwElementId = target->GetID();
    package->m_data.m_strCommand = command.c_str();
    package->m_data.m_strParam = param;
    const int ticket = CGlobalEnv::GetGlobalEnv()->DepositObject(package);
    target->OnUserMessage(WM_ELEMENT_EVENT, 0, ticket);
    return 1;
  }
  int EventProcessorEx(_EVENT_DATA_*, const wchar_t*) override { return 0; }
  int SetDefaultFocusForCurrentStyle() override { return 0; }
  void SetExtOperDelegate(IEventProcessorExtOper*) override {}
  int ExcuteBackSpace() override { return 0; }
};

class TradeElementTest : public ::testing::Test {
 protected:
  void SetUp() override { env = wtest::Environment(); }
  void TearDown() override {
    env->m_pEventProcessor.Release();
    for (auto& e : made) e->CElementContainer::ReleaseObject();
    made.clear();
  }
  Probe* Make(const wchar_t* name, CElementContainer* parent = nullptr) {
    auto* e = new Probe;
    made.emplace_back(e);
    _CONTAINER_INFO info;
    info.nWidth = 200, info.nHeight = 100;
    info.pszName = name;
    info.pParent = parent;
    EXPECT_EQ(e->InitObject(name, &info), 1);
    return e;
  }
  int Deliver(CElementContainerTrade* to, DWORD id, const wchar_t* command, const wchar_t* params) {
    CComPtr<CPackager<_ELEMENT_EVENT_INFO>> package = new CPackager<_ELEMENT_EVENT_INFO>;
    package->m_data.m_dwElementId = id;
    package->m_data.m_strCommand = command;
    package->m_data.m_strParam = params;
    return to->OnUserMessage(WM_ELEMENT_EVENT, 0, env->DepositObject(package));
  }
  CComPtr<CGlobalEnv> env;
  std::vector<CComPtr<CElementContainer>> made;
};

TEST_F(TradeElementTest, TicketsAreTypeChecked) {
  Probe* e = Make(L"page");
  CComPtr<CPackager<int>> other = new CPackager<int>;
  EXPECT_EQ(e->OnUserMessage(WM_ELEMENT_EVENT, 0, env->DepositObject(other)), E_FAIL);
  EXPECT_EQ(e->OnUserMessage(WM_ELEMENT_EVENT, 0, 0), E_FAIL);      // no ticket
  EXPECT_EQ(e->OnUserMessage(WM_ELEMENT_EVENT, 0, 99999), E_FAIL);  // beyond the table
  EXPECT_EQ(Deliver(e, e->GetID() + 256, L"Refresh", L"<params/>"), 0);  // another element's event
  EXPECT_TRUE(e->calls.empty());
}

TEST_F(TradeElementTest, CommandTable) {
  const struct {
    const wchar_t* command;
    const wchar_t* params;
    std::vector<std::wstring> calls;
  } cases[] = {
      {L"SetParam", L"<params><tradeparams><type>3</type></tradeparams></params>", {L"SetParam 3"}},
      {L"setparam", L"<params><tradeparams><type>3</type></tradeparams></params>", {}},  // exact names
      {L"Refresh", L"<params><tradeparams><account_type>2</account_type></tradeparams></params>", {L"Refresh 2"}},
      {L"Refresh", L"<params/>", {}},
      {L"change_money", L"<params><tradeparams><money_type>1</money_type><id>other</id></tradeparams></params>",
       {L"ChangeMoney 1"}},
      {L"change_money", L"<params><tradeparams><money_type>1</money_type><id>page</id></tradeparams></params>", {}},
      {L"change_money", L"<params><tradeparams><money_type>1</money_type></tradeparams></params>", {}},
      {L"change_yxd", L"<params><tradeparams><code>cu2501</code><name>铜</name><type>1</type></tradeparams></params>",
       {L"ChangeYxd cu2501|铜|true"}},
      {L"change_yxd", L"<params><tradeparams><type>01</type></tradeparams></params>", {L"ChangeYxd ||false"}},
      {L"change_yxd", L"<params><tradeparams><type> 1</type></tradeparams></params>", {L"ChangeYxd ||false"}},
      {L"post_yxddata", L"<params/>", {L"PostYxdData ||"}},
      {L"ChangeVzhy",
       L"<params><tradeparams><code>m2505</code><vzmk>1</vzmk><vztb>x</vztb><vzActiveType>4</vzActiveType>"
       L"</tradeparams></params>",
       {L"ChangeVzhy m2505 1 0 4"}},
      {L"ChangeVzhy", L"<params><tradeparams><vzmk>1</vzmk></tradeparams></params>", {}},
      {L"PostNewPrice", L"<params><code>IF2503</code><trade_price_value>3999.2</trade_price_value></params>",
       {L"PostNewPrice IF2503|3999.2"}},
      {L"PostNewPrice", L"<params><trade_price_value>1</trade_price_value></params>", {}},
      {L"NoSuchCommand", L"<params/>", {}},
  };
  for (const auto& c : cases) {
    Probe* e = Make(L"page");
    EXPECT_EQ(Deliver(e, e->GetID(), c.command, c.params), 1) << c.command << " " << c.params;
    EXPECT_EQ(e->calls, c.calls) << c.command << " " << c.params;
  }
}

TEST_F(TradeElementTest, UnhandledEventGoesOnToTheInnerElement) {
  Probe* outer = Make(L"outer");
  Probe* inner = Make(L"inner");
  outer->inner = inner;
  // No type: not handled by the outer element; the inner one gets it under its own id.
  EXPECT_EQ(Deliver(outer, outer->GetID(), L"SetParam", L"<params><tradeparams><code>1</code></tradeparams></params>"),
            1);
  EXPECT_TRUE(outer->calls.empty());
  EXPECT_TRUE(inner->calls.empty());
  EXPECT_EQ(Deliver(outer, outer->GetID(), L"Refresh", L"<params/>"), 1);  // handled (returns 1) by the outer
  // A command the outer one does not know reaches the inner one's table.
  EXPECT_EQ(Deliver(outer, outer->GetID(), L"change_yxd", L"<params/>"), 1);
  EXPECT_EQ(outer->calls, (std::vector<std::wstring>{L"ChangeYxd ||false"}));
}

TEST_F(TradeElementTest, CodeWithAmpersandRoundTripsThroughFireElementEvent) {
  CComPtr<Processor> processor = new Processor;
  env->m_pEventProcessor = processor;
  Probe* source = Make(L"quote_list");
  Probe* target = Make(L"order_panel");
  processor->target = target;
  processor->command = L"PostNewPrice";
  const CString code = L"A&B<1>\"'";
  EXPECT_EQ(source->FireElementEvent(L"change_code", MakeCodeEventParams(code, 47, L"list")), 1);
  EXPECT_EQ(processor->seen, (std::vector<std::wstring>{L"quote_list:change_code"}));
  EXPECT_EQ(target->calls, (std::vector<std::wstring>{L"PostNewPrice A&B<1>\"'|"}));
  const CMarkup doc(MakeCodeEventParams(code, 47, L"list").GetString());
  EXPECT_STREQ(GetXmlTextByPath(doc, L"params/market").GetString(), L"47");
  EXPECT_STREQ(GetXmlTextByPath(doc, L"params\\activeby").GetString(), L"list");
  EXPECT_STREQ(GetXmlTextByPath(doc, L"params/nothing").GetString(), L"");
  EXPECT_STREQ(GetXmlTextByPath(doc, L"other/code").GetString(), L"");
}

TEST_F(TradeElementTest, EventsClimbToTheOutermostTradeElement) {
  CComPtr<Processor> processor = new Processor;
  env->m_pEventProcessor = processor;
  Probe* page = Make(L"page");
  Probe* child = Make(L"child", page);
  Probe* grandchild = Make(L"grandchild", child);
  EXPECT_EQ(grandchild->FireElementEvent(L"next_code", L"<params/>"), 1);
  EXPECT_EQ(child->RaiseClearCode(), 1);
  EXPECT_EQ(processor->seen, (std::vector<std::wstring>{L"page:next_code", L"page:clear_code"}));
  // An element with an inner element raises its events itself.
  child->inner = Make(L"inner");
  EXPECT_EQ(grandchild->FireElementEvent(L"next_code", L""), 1);
  EXPECT_EQ(processor->seen.back(), L"child:next_code");
}

TEST_F(TradeElementTest, ReleaseStopsTheTimers) {
  Probe* page = Make(L"page");
  page->StartTimer(3, 100);
  page->StartTimer(4, 500);
  EXPECT_EQ(page->ReleaseObject(), 1);
  EXPECT_TRUE(page->GetTimers().empty());
  EXPECT_STREQ(page->GetContainerName(), L"page");  // otherwise left as it was
}

TEST_F(TradeElementTest, NoEventProcessorDropsTheEvent) {
  Probe* page = Make(L"page");
  EXPECT_EQ(page->FireElementEvent(L"change_code", L"<params/>"), 0);
}

TEST_F(TradeElementTest, BroadcastsAndUserMessages) {
  Probe* e = Make(L"page");
  // 17 passes the skin colour the configuration holds, whatever came with the broadcast.
  EXPECT_EQ(e->OnBroadcastCommand(17, 12345), 7);
  ASSERT_EQ(e->calls.size(), 1u);
  EXPECT_EQ(e->calls[0], L"Skin " + std::to_wstring(ColorConfig::GetInstance()->GetClientSkinColor()));
  ColorConfig::ReleaseInstance();
  e->calls.clear();
  EXPECT_EQ(e->OnBroadcastCommand(21, 42), 5);
  EXPECT_EQ(e->OnBroadcastCommand(20, 1), 1);
  EXPECT_EQ(e->OnBroadcastCommand(99, 1), 0);
  EXPECT_EQ(e->OnUserMessage(1326, 0, 0), 0);
  EXPECT_EQ(e->OnUserMessage(1137, 0, 0), 0);
  EXPECT_EQ(e->OnUserMessage(2051, 0, 0), 1);
  EXPECT_EQ(e->OnUserMessage(4000, 0, 0), 0);
  EXPECT_EQ(e->calls, (std::vector<std::wstring>{L"B21 42", L"1326", L"1137 1"}));
}

struct Dispatch : CElementContainerCtrlMsgDispatch {
  int registrations = 0;
  int RegisterControlHandlers() override {
    ++registrations;
    m_controlHandlers[7] = [](WPARAM w, LPARAM) { return static_cast<int>(w) + 100; };
    return 1;
  }
};

TEST_F(TradeElementTest, ControlHandlersRegisteredAtTheFirstNotify) {
  CComPtr<Dispatch> d = new Dispatch;
  EXPECT_EQ(d->OnControlMessage(7, 1344, 1, 2), 0);  // not WM_NOTIFY
  EXPECT_EQ(d->registrations, 0);
  EXPECT_EQ(d->OnControlMessage(8, WM_NOTIFY, 1, 0), 0);  // no handler
  EXPECT_EQ(d->OnControlMessage(7, WM_NOTIFY, 5, 0), 105);
  EXPECT_EQ(d->registrations, 1);
}

}  // namespace
