// Switching page styles, the history of visited pages and the parameter texts.
#include <algorithm>
#include <cwchar>

#include "ElementEvents.h"
#include "FrameInterfaces.h"
#include "GlobalContext.h"
#include "Marketcore/QuoteMarketInfo.h"
#include "Marketcore/QuoteReqInfo.h"
#include "Marketcore/StyleManager.h"
#include "StyleManagerInternal.h"
#include "markup/Markup.h"
#include "win/message.h"
#include "win/window.h"

// The two element kinds the host's layout service is instantiated over.
class CElementContainer;

using namespace pagestyle;

namespace {

constexpr size_t kMaxHistory = 6;  // the home entry and the five newest pages

// Whole number of a text; empty or not numeric counts as 0.
int Number(const std::wstring& text) { return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)); }

template <class E>
bool NodeNameFrom(IUnknown* service, std::wstring& out) {
  auto* bed = dynamic_cast<ICustomLayoutBed<E>*>(service);
  if (!bed) return false;
  CWorkspaceStyleNode* node = nullptr;
  if (bed->GetCurrentStyle(&node, 0) && node) {
    out = node->GetStyleName();
    node->Release();
  }
  return true;
}

template <class E>
bool ChangeStyleOn(IUnknown* service, const std::wstring& node, int flag) {
  auto* bed = dynamic_cast<ICustomLayoutBed<E>*>(service);
  if (!bed) return false;
  int changed = 0;
  bed->ChangeStyle(node.c_str(), nullptr, &changed, flag);
  return true;
}

int RunEvent(const std::wstring& element, const std::wstring& event, const std::wstring& param, const wchar_t* kind) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* processor = env ? dynamic_cast<IElementEventProcessor*>(env->m_pEventProcessor.p) : nullptr;
  if (!processor) return 0;
  return processor->EventProcessor(element.empty() ? nullptr : element.c_str(), event.c_str(), param.c_str(), kind,
                                   nullptr);
}

bool HasEventProcessor() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env && dynamic_cast<IElementEventProcessor*>(env->m_pEventProcessor.p);
}

}  // namespace

namespace pagestyle {

std::wstring Replace(std::wstring text, wchar_t from, wchar_t to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

MainFrameInfo* MainFrame(CComPtr<IUnknown>& holder) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return nullptr;
  holder = env->AccessContext(CONTEXT_MAINFRAME_INFO, CONTEXT_MAINFRAME_INFO, nullptr, 0, nullptr);
  auto* package = dynamic_cast<CPackager<MainFrameInfo>*>(holder.p);
  return package ? &package->m_data : nullptr;
}

}  // namespace pagestyle

std::wstring StyleManager::GetCurrentStyleNodeName() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env || !env->m_pCustomLayoutBed) return {};
  std::wstring name;
  if (!NodeNameFrom<IElementEventTarget>(env->m_pCustomLayoutBed.p, name))
    NodeNameFrom<CElementContainer>(env->m_pCustomLayoutBed.p, name);
  return name;
}

int StyleManager::SwitchToStyle(const std::wstring& nodeName, int flag) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env || !env->m_pCustomLayoutBed) return 0;
  return ChangeStyleOn<IElementEventTarget>(env->m_pCustomLayoutBed.p, nodeName, flag) ||
                 ChangeStyleOn<CElementContainer>(env->m_pCustomLayoutBed.p, nodeName, flag)
             ? 1
             : 0;
}

std::wstring StyleManager::GetCurStyle() const { return m_history.empty() ? L"" : m_history.back().style; }
std::wstring StyleManager::GetCurStyleParam() const { return m_history.empty() ? L"" : m_history.back().param; }
std::wstring StyleManager::GetCurNav() const {
  return m_history.empty() ? L"" : GetParamPath(m_history.back().param, L"params/nav");
}

std::wstring StyleManager::AddStyleParam(const std::wstring& param, const std::wstring& key, const std::wstring& value) {
  CMarkup doc;
  if (doc.SetDoc(param.c_str()) && doc.FindElem(L"params")) {
    doc.IntoElem();
    doc.ResetMainPos();
    if (doc.FindElem(key.c_str())) doc.RemoveElem();
    doc.ResetMainPos();
    doc.AddElem(key.c_str(), value.c_str());
    return std::wstring(doc.GetDoc().GetString());
  }
  // No "params" root: a fresh text; CMarkup escapes the value on the path above, so escape it here too.
  CMarkup fresh;
  fresh.AddElem(L"params");
  fresh.IntoElem();
  fresh.AddElem(key.c_str(), value.c_str());
  return std::wstring(fresh.GetDoc().GetString());
}

void StyleManager::AddCurStyleParam(const std::wstring& key, const std::wstring& value) {
  if (m_history.empty()) return;
  m_history.back().param = AddStyleParam(m_history.back().param, key, value);
}

std::wstring StyleManager::GetParamPath(const std::wstring& param, const std::wstring& path) {
  std::vector<std::wstring> segments;
  std::wstring part;
  for (wchar_t c : path) {
    if (c == L'/' || c == L'\\') {
      if (!part.empty()) segments.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) segments.push_back(part);
  CMarkup doc;
  if (segments.empty() || !doc.SetDoc(param.c_str())) return {};
  for (size_t i = 0; i + 1 < segments.size(); ++i) {
    if (!doc.FindElem(segments[i].c_str())) return {};
    doc.IntoElem();
  }
  if (!doc.FindElem(segments.back().c_str())) return {};
  return std::wstring(doc.GetData().GetString());
}

bool StyleManager::IsMainKlineStyle(const std::wstring& name) { return KLinePages().count(name) > 0; }

bool StyleManager::IsSamePageStyle(const std::wstring& a, const std::wstring& b) {
  if (a == b) return true;
  for (const std::set<std::wstring>* group : {&QuoteBriefPages(), &OwnBriefPages(), &OwnFullLists(), &QuoteFullLists()})
    if (group->count(a) && group->count(b)) return true;
  return false;
}

void StyleManager::CheckUniqueStyleNav() {
  if (m_history.size() <= 2) return;
  const RollBackItem& newest = m_history.back();
  const std::wstring nav = GetParamPath(newest.param, L"params/nav");
  const bool multi = Number(GetParamPath(newest.param, L"params/multi")) != 0;
  auto it = std::next(m_history.begin());
  const auto last = std::prev(m_history.end());
  while (it != last) {
    const bool same = it->style == newest.style && GetParamPath(it->param, L"params/nav") == nav &&
                      (Number(GetParamPath(it->param, L"params/multi")) != 0) == multi;
    it = same ? m_history.erase(it) : std::next(it);
  }
}

void StyleManager::CheckMaxRollStep() {
  while (m_history.size() > kMaxHistory) m_history.erase(std::next(m_history.begin()));
}

void StyleManager::SendToBars(UINT message, WPARAM wParam, LPARAM lParam) const {
  CComPtr<IUnknown> holder;
  const MainFrameInfo* frame = MainFrame(holder);
  if (!frame || !IsWindow(CaptionBar(*frame))) return;
  // Sent, not posted: each bar acts on the still current history entry before the page changes.
  SendMessage(CaptionBar(*frame), message, wParam, lParam);
  SendMessage(LeftToolBar(*frame), message, wParam, lParam);
}

int StyleManager::InvokeToStyle(const std::wstring& style, const std::wstring& paramIn, bool rollback,
                                bool requestQuoteList) {
  const std::wstring node = Replace(style, L'.', L'_');
  const std::wstring command = Replace(node, L'_', L'.');
  if (!HasEventProcessor()) return 0;
  if (!IsMainKlineStyle(node) && !IsSamePageStyle(GetCurrentStyleNodeName(), node))
    CallNeighbourVoid(GetStyleManagerNeighbours().hideReplayChart, "market replay chart (CTradeCoperation::HideReplayChart)");
  std::wstring param = paramIn;
  int result = 0;
  bool done = false;
  if (rollback) {
    CMarkup doc;
    if (doc.SetDoc(param.c_str()) && doc.FindElem(L"params")) {
      doc.IntoElem();
      doc.AddElem(L"isesc", L"1");
      param = doc.GetDoc().GetString();
    }
    if (node != L"行情_综合屏") {
      result = SwitchToStyle(node, 0);
      done = true;
    }
  } else {
    PostEvent(L"style_leave", param, L"");
    SendToBars(WM_STYLE_INVOKE, 0, node == L"模拟交易_交易_列表" ? 1 : 0);
    if (requestQuoteList && m_bReqItemSet)
      QuoteReqInfo::GetInstance()->SetCurrentReqQuoteListInfo(m_reqItem.reqType, m_reqItem.market, m_reqItem.plate);
  }
  if (!done) result = RunEvent(L"", command, param, L"COMMAND");
  if (result == 0) return 0;
  CallNeighbourVoid(GetStyleManagerNeighbours().changeStylePanelMaxWidth, "panel widths (ChangeStylePanelMaxWidth)");
  CallNeighbourVoid(GetStyleManagerNeighbours().saveKLineSetInfo, "K-line settings (SQLiteDataManager::SaveKLineSetInfo)");
  if (rollback) return 1;
  if (!m_history.empty() && IsSamePageStyle(m_history.back().style, node)) {
    RollBackItem& cur = m_history.back();
    const auto same = [&](const wchar_t* path, bool numeric) {
      const std::wstring a = GetParamPath(param, path), b = GetParamPath(cur.param, path);
      return numeric ? Number(a) == Number(b) : a == b;
    };
    if (same(L"params/nav", false) && same(L"params/hotchart", true) && same(L"params/multi", true)) {
      cur = {node, param};
      return 1;
    }
  }
  m_history.push_back({node, param});
  CheckUniqueStyleNav();
  CheckMaxRollStep();
  return 1;
}

int StyleManager::SyncInvokeToStyle(const std::wstring& style, bool flag) {
  if (!flag) {
    InvokeToStyle(style, L"", false, false);
    return 1;
  }
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return 1;
  CComPtr<CSmartString> name(new CSmartString(Replace(style, L'_', L'.')));
  const int ticket = env->DepositObject(name);
  if (m_history.size() > 1) m_history.back().style = style;
  if (auto* center = dynamic_cast<ICommandCenter*>(env->m_pCommandCenter.p)) {
    int result = 0;
    center->HandleFrameMessage(1300, 0, ticket, &result);
  }
  CallNeighbourVoid(GetStyleManagerNeighbours().changeStylePanelMaxWidth, "panel widths (ChangeStylePanelMaxWidth)");
  return 1;
}

int StyleManager::InvokeToCommand(const std::wstring& command, const std::wstring& param, const std::wstring& element) {
  CallNeighbourVoid(GetStyleManagerNeighbours().saveKLineSetInfo, "K-line settings (SQLiteDataManager::SaveKLineSetInfo)");
  return RunEvent(element, command, param, L"COMMAND");
}

int StyleManager::PostEvent(const std::wstring& event, const std::wstring& param, const std::wstring& element) {
  return RunEvent(element, event, param, nullptr);
}

StyleManager::RollBackItem StyleManager::GetMainStyle() {
  const std::wstring command = GetDefaultQuoteListStyleCommand();
  m_strLastQuoteList = m_eQuoteListStyleType == 1 ? L"行情.列表.无K线" : L"行情.列表.全功能";
  return {command, L"<params><nav>0</nav></params>"};
}

void StyleManager::InvokeToMainStyle() {
  const RollBackItem main = GetMainStyle();
  InvokeToStyle(main.style, main.param, false, false);
  CallNeighbourVoid(GetStyleManagerNeighbours().sendBroadcastCommand, "broadcasts (CTradeCoperation::SendBroadcaseCommand)",
                    28u, 2L);
  CComPtr<IUnknown> holder;
  if (const MainFrameInfo* frame = MainFrame(holder)) {
    SendMessage(CaptionBar(*frame), 1292, 0, 2);
    SendMessage(LeftToolBar(*frame), 1293, 0, 2);
  }
}

int StyleManager::RollbackStyle() {
  if (m_history.size() <= 1) return 1;
  const std::wstring left = m_history.back().style;
  m_history.pop_back();
  const RollBackItem target = m_history.back();
  const StyleManagerNeighbours& n = GetStyleManagerNeighbours();
  const auto guest = [&] { return CallNeighbour(n.isCurrentGuestUser, "passport users (PassUserMgr)", false); };
  if ((target.style.find(L"模拟交易_交易_列表") != std::wstring::npos && guest()) ||
      (target.style.find(L"交易_账户_K线_列表") != std::wstring::npos &&
       !CallNeighbour(n.isTradeUserOnline, "trading logon state (TradeModule::IsUserOnLine)", false)) ||
      (target.style.find(L"DIY_PAGE") != std::wstring::npos && guest()))
    return RollbackStyle();
  SendToBars(WM_STYLE_ROLLBACK, 0, 0);
  if (InvokeToStyle(target.style, L"", true, false) == 1) {
    PostEvent(L"style_back", target.param, L"");
    _ELEMENT_EVENT_INFO info;
    info.m_strSourceStyle = left.c_str();
    info.m_strTargetStyle = target.style.c_str();
    CallNeighbour(n.showQuickTradeByLastStatus, "quick trade window (QuickTradeDlgManager)", 0, info);
  }
  return 1;
}

int StyleManager::SwitchStyle2KLineByMarketCode(const MarketCode& code, bool flag, int number, const std::wstring& text) {
  return QuoteMarketInfo::GetInstance().SwitchStyle2KLineByMarketCode(code, flag, number, text) ? 1 : 0;
}
