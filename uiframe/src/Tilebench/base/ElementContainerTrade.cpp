#include "ElementContainerTrade.h"

#include "FrameInterfaces.h"
#include "GlobalEnv.h"
#include "MissingPiece.h"
#include "XmlPath.h"
#include "win/message.h"

namespace {

constexpr UINT kBroadcastMessage = 61025;

CString Read(const _ELEMENT_EVENT_INFO& event, const wchar_t* path) {
  return GetXmlTextByPath(CMarkup(event.m_strParam.GetString()), path);
}

int ToInt(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

}  // namespace

CElementContainerTrade::CElementContainerTrade() {
  m_commands = {
      {L"SetParam", &CElementContainerTrade::OnSetParamCommand},
      {L"Refresh", &CElementContainerTrade::OnRefreshCommand},
      {L"RefreshPosition", &CElementContainerTrade::OnRefreshPositionCommand},
      {L"change_money", &CElementContainerTrade::OnChangeMoneyCommand},
      {L"ChangeCbj", &CElementContainerTrade::OnChangeCbjCommand},
      {L"change_yxd", &CElementContainerTrade::OnChangeYxdCommand},
      {L"post_yxddata", &CElementContainerTrade::OnPostYxdDataCommand},
      {L"PositionResponse", &CElementContainerTrade::OnPositionResponseCommand},
      {L"ChangeVzhy", &CElementContainerTrade::OnChangeVzhyCommand},
      {L"PostNewPrice", &CElementContainerTrade::OnPostNewPriceCommand},
      {L"ConfirmVzJsd", &CElementContainerTrade::OnConfirmVzJsdCommand},
      {L"StyleLeave", &CElementContainerTrade::OnStyleLeaveCommand},
      {L"StyleBack", &CElementContainerTrade::OnStyleBackCommand},
  };
  if (CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv()) m_pTradeCoperation = env->m_pTradeCoperation;
}

CElementContainerTrade::~CElementContainerTrade() { m_commands.clear(); }

int CElementContainerTrade::InitObject(const wchar_t* name, _CONTAINER_INFO* info) {
  CElementContainer::InitObject(name, info);
  RegisterMessage(WM_KEYDOWN);
  RegisterMessage(kBroadcastMessage);
  return 1;
}

int CElementContainerTrade::ReleaseObject() {
  const auto timers = GetTimers();
  for (const Timer& t : timers) StopTimer(t.id);
  return 1;
}

int CElementContainerTrade::OnShow(BOOL shown) {
  if (CComPtr<CElementContainer> inner = GetInnerElement()) inner->Show(shown, 0);
  return 1;
}

int CElementContainerTrade::OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case 1137: {
      int handled = 1;
      OnMessage1137(wParam, lParam, &handled);
      return 0;
    }
    case WM_ELEMENT_EVENT:
      return OnElementEvent(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
    case 1326:
      OnMessage1326(wParam, lParam);
      return 0;
    case 2051:
      return OnMessage2051(wParam, lParam);
    default:
      return 0;
  }
}

int CElementContainerTrade::OnBroadcastCommand(UINT command, LPARAM parameter) {
  switch (command) {
    case 17: return OnSkinColorChanged(GetClientSkinColor());
    case 20: return OnBroadcast20(static_cast<long>(parameter));
    case 21: return OnBroadcast21(static_cast<long>(parameter));
    case 23: return OnBroadcast23(static_cast<long>(parameter));
    case 24: return OnBroadcast24(static_cast<long>(parameter));
    default: return 0;
  }
}

CLIENT_SKIN_COLOR CElementContainerTrade::GetClientSkinColor() const {
  return ColorConfig::GetInstance()->GetClientSkinColor();
}

int CElementContainerTrade::OnElementEvent(DWORD, DWORD ticket) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return E_FAIL;
  CComPtr<IUnknown> taken = env->TakeObject(static_cast<int>(ticket));
  auto* package = dynamic_cast<CPackager<_ELEMENT_EVENT_INFO>*>(taken.p);
  if (!package) return E_FAIL;
  _ELEMENT_EVENT_INFO& event = package->m_data;
  if (event.m_dwElementId != GetID()) return 0;
  const auto command = m_commands.find(event.m_strCommand.GetString());
  if (command != m_commands.end() && (this->*command->second)(event)) return 1;
  CComPtr<CElementContainer> inner = GetInnerElement();
  auto* trade = dynamic_cast<CElementContainerTrade*>(inner.p);
  if (!trade) return 1;
  CComPtr<CPackager<_ELEMENT_EVENT_INFO>> handOn = new CPackager<_ELEMENT_EVENT_INFO>;
  handOn->m_data = event;
  handOn->m_data.m_dwElementId = trade->GetID();
  const int next = env->DepositObject(handOn);
  trade->OnElementEvent(0, static_cast<DWORD>(next));
  return 1;
}

int CElementContainerTrade::OnSetParamCommand(_ELEMENT_EVENT_INFO& event) {
  const CString type = Read(event, L"params/tradeparams/type");
  if (type.IsEmpty()) return 0;
  CComPtr<CElementContainer> before = GetInnerElement();
  ApplySetParam(ToInt(type));
  CComPtr<CElementContainer> after = GetInnerElement();
  if (before != after) {
    if (before) before->Show(0, 0);
    if (after) {
      RECT rc{};
      GetDrawRect(&rc);
      after->MoveContainer(&rc);
      after->Show(1, 0);
    }
  }
  return 1;
}

int CElementContainerTrade::OnRefreshCommand(_ELEMENT_EVENT_INFO& event) {
  const CString type = Read(event, L"params/tradeparams/account_type");
  if (!type.IsEmpty()) ApplyRefresh(ToInt(type));
  return 1;
}

int CElementContainerTrade::OnRefreshPositionCommand(_ELEMENT_EVENT_INFO& event) {
  const CString type = Read(event, L"params/tradeparams/account_type");
  if (!type.IsEmpty()) ApplyRefreshPosition(ToInt(type));
  return 1;
}

int CElementContainerTrade::OnChangeMoneyCommand(_ELEMENT_EVENT_INFO& event) {
  const CString money = Read(event, L"params/tradeparams/money_type");
  const CString id = Read(event, L"params/tradeparams/id");
  const wchar_t* mine = GetContainerName();
  if (id.IsEmpty() || (mine && id.Compare(mine) == 0)) return 1;
  if (!money.IsEmpty()) ApplyChangeMoney(ToInt(money));
  return 1;
}

int CElementContainerTrade::OnChangeCbjCommand(_ELEMENT_EVENT_INFO& event) {
  const CString money = Read(event, L"params/tradeparams/money_type");
  if (!money.IsEmpty()) ApplyChangeCbj(ToInt(money));
  return 1;
}

int CElementContainerTrade::OnChangeYxdCommand(_ELEMENT_EVENT_INFO& event) {
  ApplyChangeYxd(Read(event, L"params/tradeparams/code"), Read(event, L"params/tradeparams/name"),
                 Read(event, L"params/tradeparams/type") == L"1");
  return 1;
}

int CElementContainerTrade::OnPostYxdDataCommand(_ELEMENT_EVENT_INFO& event) {
  ApplyPostYxdData(Read(event, L"params/tradeparams/code"), Read(event, L"params/tradeparams/number"),
                   Read(event, L"params/tradeparams/cjydh"));
  return 1;
}

int CElementContainerTrade::OnChangeVzhyCommand(_ELEMENT_EVENT_INFO& event) {
  const CString code = Read(event, L"params/tradeparams/code");
  if (!code.IsEmpty())
    ApplyChangeVzhy(code, ToInt(Read(event, L"params/tradeparams/vzmk")), ToInt(Read(event, L"params/tradeparams/vztb")),
                    ToInt(Read(event, L"params/tradeparams/vzActiveType")));
  return 1;
}

int CElementContainerTrade::OnPostNewPriceCommand(_ELEMENT_EVENT_INFO& event) {
  const CString code = Read(event, L"params/code");
  if (!code.IsEmpty()) ApplyPostNewPrice(code, Read(event, L"params/trade_price_value"));
  return 1;
}

bool CElementContainerTrade::IsTradeUserAbsent() {
  NoteMissingPiece(L"Tilebench", L"TradeModule (trade session core)");
  return true;
}

bool CElementContainerTrade::IsCurrentTradeUser(TradeUserInfo* user) {
  if (!user) return false;
  NoteMissingPiece(L"Tilebench", L"TradeModule (trade session core)");
  return false;
}

int CElementContainerTrade::FireElementEvent(const CString& event, const CString& params) {
  CComPtr<CElementContainer> inner = GetInnerElement();
  if (!inner)
    if (auto* parent = dynamic_cast<CElementContainerTrade*>(GetParent())) return parent->FireElementEvent(event, params);
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* processor = env ? dynamic_cast<IElementEventProcessor*>(env->m_pEventProcessor.p) : nullptr;
  if (!processor) {
    NoteMissingPiece(L"Tilebench", L"element event processor");
    return 0;
  }
  CComPtr<IElementEventProcessor> hold(processor);
  hold->EventProcessor(GetContainerName(), event.GetString(), params.GetString(), nullptr, nullptr);
  return 1;
}

CElementContainerCtrlMsgDispatch::~CElementContainerCtrlMsgDispatch() { m_controlHandlers.clear(); }

int CElementContainerCtrlMsgDispatch::OnControlMessage(DWORD sender, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NOTIFY) return 0;
  if (!m_bHandlersRegistered) {
    RegisterControlHandlers();
    m_bHandlersRegistered = true;
  }
  const auto it = m_controlHandlers.find(sender);
  return it == m_controlHandlers.end() ? 0 : it->second(wParam, lParam);
}
