#include "EventPage.h"

#include <filesystem>

#include "EventProcessor.h"
#include "win/module.h"

namespace eventtest {
namespace {

constexpr wchar_t kEnvironmentId[] = L"{CF5BBBBB-0E5D-4794-9274-3C36986F9A79}";
constexpr wchar_t kSignalworksId[] = L"{A6A9C4BE-1AF9-8236-957F-1E0DC0575A54}";
using GetClassObjectFn = int (*)(IUnknown**, const wchar_t*);

std::map<HWND, TestElement*>& Windows() {
  static std::map<HWND, TestElement*> windows;
  return windows;
}

LRESULT ElementProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_ELEMENT_EVENT) return DefWindowProc(window, message, wParam, lParam);
  TestElement* element = Windows()[window];
  CComPtr<IUnknown> taken = CGlobalEnv::GetGlobalEnv()->TakeObject(static_cast<int>(lParam));
  auto* package = dynamic_cast<CPackager<_ELEMENT_EVENT_INFO>*>(taken.p);
  if (!element || !package) return 0;
  const _ELEMENT_EVENT_INFO& info = package->m_data;
  element->m_log->push_back({element->m_name, info.m_dwElementId, info.m_strCommand.GetString(),
                             info.m_strArgument.GetString(), info.m_strParam.GetString(),
                             info.m_strAddition.GetString(), info.m_strSourceStyle.GetString(),
                             info.m_strTargetStyle.GetString()});
  return 1;
}

void RegisterElementClass() {
  static bool done = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = ElementProc;
    wc.lpszClassName = L"EventTestElement";
    return RegisterClass(&wc) != 0;
  }();
  ASSERT_TRUE(done);
}

GetClassObjectFn Maker(const wchar_t* library) {
  HMODULE module = LoadLibraryW(library);
  return module ? reinterpret_cast<GetClassObjectFn>(GetProcAddress(module, "GetClassObject")) : nullptr;
}

// Test page styles: a quote list page, K-line and trade pages (a bare main name is a page of its own too); the jump of "TRADE:main"
// names a style that holds "KLINE" after its colon, not before it.
constexpr char kCustomPages[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<workspace name="custompage">
	<style name="blank" LogicalUUID="" layer="0" focus="" full_page="false"><panel id="root"/></style>
	<style name="QUOTE:list" LogicalUUID="" layer="0" focus="QuoteList" full_page="false">
		<panel id="root">
			<panel id="a" type="V" width="40%"><element name="QuoteList" param="MARKET=SHFE" uuid="{5C2B7E10-9A4D-4E61-8F37-B06D2C1A9E84}" property="color=red;bad;x=1=2" event="QuoteListEvents"/></panel>
			<panel id="b" type="V" width="60%">
				<panel id="b1" type="H" height="50%"><element name="MinuteChart" param="" uuid="{A47E02D9-6B3C-4F18-9D25-E8C1B70F3A62}" property="" event="ChartEvents"/></panel>
				<panel id="b2" type="H"><element name="OrderTicket" param="" uuid="{E2914C6F-7D0A-4B3E-A158-3F6B92D07C41}" property="" event=""/></panel>
			</panel>
		</panel>
	</style>
	<style name="KLINE:day" LogicalUUID="" layer="0" focus="KChart" full_page="false">
		<panel id="root"><panel id="all" type="H" height="100%"><element name="KChart" param="" uuid="{A47E02D9-6B3C-4F18-9D25-E8C1B70F3A62}" property="" event="ChartEvents"/></panel></panel>
	</style>
	<style name="KLINE:week" LogicalUUID="" layer="0" focus="KChart" full_page="false">
		<panel id="root"><panel id="all" type="H" height="100%"><element name="KChart" param="" uuid="{A47E02D9-6B3C-4F18-9D25-E8C1B70F3A62}" property="" event="ChartEvents"/></panel></panel>
	</style>
	<style name="KLINE" LogicalUUID="" layer="0" focus="" full_page="false"><panel id="root"/></style>
	<style name="TRADE" LogicalUUID="" layer="0" focus="" full_page="false"><panel id="root"/></style>
	<style name="TRADE:main" LogicalUUID="" layer="0" focus="OrderTicket" full_page="false">
		<panel id="root"><panel id="all" type="H" height="100%"><element name="OrderTicket" param="" uuid="{E2914C6F-7D0A-4B3E-A158-3F6B92D07C41}" property="" event=""/></panel></panel>
	</style>
</workspace>
)xml";

constexpr char kEvents[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<event_list>
	<command_event>
		<command name="OpenTrade" change_style="TRADE" dispatch="OrderTicket:SetParam(1)" addtion_data="cmd"/>
		<command name="OpenKline" change_style="KLINE" dispatch="KChart:Refresh" addtion_data=""/>
		<command name="OpenDayKline" change_style="KLINE:day" dispatch="KChart:Refresh" addtion_data=""/>
		<command name="OpenFrame" change_style="main:quote:MAIN" dispatch="QuoteList:Refresh" addtion_data=""/>
		<command name="Ghost" change_style="" dispatch="QuoteList:Refresh;Nobody:Refresh;MinuteChart:Refresh" addtion_data=""/>
		<command name="Unknown" change_style="ELSEWHERE" dispatch="QuoteList:Refresh" addtion_data=""/>
	</command_event>
	<element_event name="QuoteListEvents">
		<event name="DoubleClick" command="OpenTrade"/>
		<event name="SetParam" change_style="" dispatch="MinuteChart:SetParam(5);OrderTicket:Refresh" addtion_data="from=list"/>
		<event name="Broadcast" change_style="" dispatch=";;*:Refresh;;" addtion_data=""/>
		<event name="Others" change_style="" dispatch="!:Refresh" addtion_data=""/>
		<event name="ByClass" change_style="" dispatch="{A47E02D9-6B3C-4F18-9D25-E8C1B70F3A62}:Redraw" addtion_data=""/>
		<event name="Missing" command="NoSuchCommand"/>
	</element_event>
	<element_event name="ChartEvents">
		<event name="ChangeCode" change_style="" dispatch="QuoteList:ChangeCode(IF2409)" addtion_data=""/>
	</element_event>
</event_list>
)xml";

constexpr char kJumps[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<substyle_list>
	<src_substyle name="QUOTE:list"><jump_substyle name="TRADE:main"/></src_substyle>
	<src_substyle name="TRADE:main"><jump_substyle name="TRADE:KLINE"/></src_substyle>
</substyle_list>
)xml";

}  // namespace

TestElement::TestElement(std::wstring name, bool windowed, std::vector<Delivery>* log)
    : m_name(std::move(name)), m_log(log) {
  static DWORD nextId = 0x30000100;
  if (windowed) {
    m_window = CreateWindowEx(0, L"EventTestElement", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    Windows()[m_window] = this;
    m_id = static_cast<DWORD>(reinterpret_cast<uintptr_t>(m_window));
  } else {
    m_id = nextId;
    nextId += 256;
  }
}

TestElement::~TestElement() {
  if (!m_window) return;
  Windows().erase(m_window);
  DestroyWindow(m_window);
}

int TestElement::SetFocus() {
  ++m_focus;
  return 1;
}

int TestElement::SetValue(const wchar_t* key, const wchar_t* value) {
  m_values.emplace_back(key, value);
  return 1;
}

int TestLayoutBed::GetCurrentStyle(CWorkspaceStyleNode** out, int) {
  if (!m_current) return 0;
  return m_current.CopyTo(out) == S_OK;
}

int TestLayoutBed::GetStyleByName(const wchar_t* name, CWorkspaceStyleNode** out) {
  CComPtr<CWorkspaceStyleNode> style = m_workspace->GetStyle(name, 0);
  return style && style.CopyTo(out) == S_OK;
}

int TestLayoutBed::GetElementByName(const wchar_t* name, IElementEventTarget** out) {
  const auto it = m_elements.find(name ? name : L"");
  if (it == m_elements.end()) return 0;
  *out = it->second;
  (*out)->AddRef();
  return 1;
}

int TestLayoutBed::ChangeStyle(const wchar_t* style, const wchar_t*, int* changed, int) {
  CComPtr<CWorkspaceStyleNode> next = m_workspace->GetStyle(style, 0);
  if (!next) return 0;
  m_current = next;
  m_switches.push_back(style);
  if (changed) *changed = 1;
  return 1;
}

void EventPage::SetUp() {
  RegisterElementClass();
  m_config.Write("config/Template/free/custompage_template.xml", kCustomPages);
  m_config.Write("config/Template/free/elementevent.xml", kEvents);
  m_config.Write("config/Template/free/substylejump.xml", kJumps);
  IUnknown* made = nullptr;
  ASSERT_EQ(Maker(L"libContextor.so")(&made, kEnvironmentId), 0);
  m_env = dynamic_cast<CGlobalEnv*>(made);
  made->Release();
  m_operator = new CConfigOperator;
  m_operator->InitObject();
  ASSERT_EQ(m_operator->OpenWorkspaceConfig((m_config.Free() / "workspace.xml").wstring().c_str(), nullptr), 1);
  m_env->m_pConfigOperator = m_operator;
  m_bed = new TestLayoutBed;
  m_bed->m_workspace = m_operator->GetWorkspace(L"custompage");
  ASSERT_TRUE(m_bed->m_workspace);
  m_env->m_pCustomLayoutBed = m_bed;
  for (const wchar_t* name : {L"QuoteList", L"MinuteChart", L"OrderTicket", L"KChart"})
    m_bed->m_elements[name] = new TestElement(name, true, &m_deliveries);
  MakeProcessor();
}

void EventPage::TearDown() {
  ReleaseProcessor();
  m_bed->m_elements.clear();
  m_env->m_pCustomLayoutBed.Release();
  m_env->m_pConfigOperator.Release();
  m_operator->ReleaseObject();
  m_env.Release();
}

void EventPage::MakeProcessor() {
  IUnknown* made = nullptr;
  ASSERT_EQ(Maker(VZ_BIN_DIR L"/libSignalworks.so")(&made, kSignalworksId), 0);
  m_processor = dynamic_cast<IElementEventProcessor*>(made);
  made->Release();
  ASSERT_TRUE(m_processor);
  EXPECT_EQ(m_processor->InitObject(), 1);
  m_env->m_pEventProcessor = m_processor;
}

void EventPage::ReleaseProcessor() {
  if (!m_processor) return;
  m_processor->ReleaseObject();
  m_env->m_pEventProcessor.Release();
  m_processor.Release();
}

void EventPage::Show(const wchar_t* style) {
  m_bed->m_current = m_bed->m_workspace->GetStyle(style, 0);
  ASSERT_TRUE(m_bed->m_current) << style;
}

std::wstring EventPage::VisitedFile() const {
  return (m_config.Root() / "config" / "user" / "SystemStyleConfiguration.xml").wstring();
}

}  // namespace eventtest
