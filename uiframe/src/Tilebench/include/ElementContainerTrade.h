// The base of every page element of the element library: named commands arriving as element events
// (user message 1283 with the ticket of a CPackager<_ELEMENT_EVENT_INFO>) are parsed and handed to typed
// hooks; user messages and broadcast commands go to hooks of their own; FireElementEvent raises an event
// through the outermost trade element to the environment's event processor. UI thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "ElementContainer.h"
#include "ElementEvents.h"
#include "Marketcore/ColorConfig.h"
#include "mfc/cstring.h"
#include "win/comptr.h"

class CTradeCoperation;
struct TradeUserInfo;

class FRAME_EXPORT CElementContainerTrade : public CElementContainer {
 public:
  using CommandHandler = int (CElementContainerTrade::*)(_ELEMENT_EVENT_INFO&);

  CElementContainerTrade();
  ~CElementContainerTrade() override;

  int InitObject(const wchar_t* name, _CONTAINER_INFO* info) override;
  // Keeps the element as it is, except that its timers stop: a released element must not be timed again.
  int ReleaseObject() override;
  int OnPaint(CPaintDC*) override { return 1; }
  int OnShow(BOOL shown) override;
  int OnSize(UINT, int, int) override { return 1; }
  int OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnBroadcastCommand(UINT command, LPARAM parameter) override;

  virtual CComPtr<CElementContainer> GetInnerElement() { return {}; }
  virtual int OnSkinColorChanged(CLIENT_SKIN_COLOR) { return 1; }
  virtual int OnElementEvent(DWORD ignored, DWORD ticket);
  virtual int OnSetParamCommand(_ELEMENT_EVENT_INFO& event);
  virtual int OnRefreshCommand(_ELEMENT_EVENT_INFO& event);
  virtual int OnRefreshPositionCommand(_ELEMENT_EVENT_INFO& event);
  virtual int OnChangeMoneyCommand(_ELEMENT_EVENT_INFO& event);
  virtual int OnChangeCbjCommand(_ELEMENT_EVENT_INFO& event);
  virtual int OnChangeYxdCommand(_ELEMENT_EVENT_INFO& event);
  virtual int OnPostYxdDataCommand(_ELEMENT_EVENT_INFO& event);
  virtual int OnPositionResponseCommand(_ELEMENT_EVENT_INFO&) { return ApplyPositionResponse(), 1; }
  virtual int OnChangeVzhyCommand(_ELEMENT_EVENT_INFO& event);
  virtual int OnPostNewPriceCommand(_ELEMENT_EVENT_INFO& event);
  virtual int OnConfirmVzJsdCommand(_ELEMENT_EVENT_INFO&) { return ApplyConfirmVzJsd(), 1; }
  virtual int OnStyleBackCommand(_ELEMENT_EVENT_INFO&) { return 1; }
  virtual int OnStyleLeaveCommand(_ELEMENT_EVENT_INFO&) { return 1; }
  virtual int ApplySetParam(int) { return 1; }
  virtual int ApplyRefresh(int) { return 1; }
  virtual int ApplyChangeMoney(int) { return 1; }
  virtual int ApplyChangeVzhy(CString, int, int, int) { return 1; }
  virtual int ApplyPostNewPrice(CString, CString) { return 1; }
  virtual int ApplyConfirmVzJsd() { return 1; }
  virtual int ApplyChangeCbj(int) { return 1; }
  virtual int ApplyChangeYxd(CString, CString, bool) { return 1; }
  virtual int ApplyPostYxdData(CString, CString, CString) { return 1; }
  virtual int ApplyPositionResponse() { return 1; }
  virtual int ApplyRefreshPosition(int) { return 1; }
  virtual int OnBroadcast20(long) { return 1; }
  virtual int OnBroadcast21(long) { return 1; }
  virtual int OnBroadcast23(long) { return 1; }
  virtual int OnBroadcast24(long) { return 1; }
  virtual int OnMessage2051(WPARAM, LPARAM) { return 1; }
  virtual int OnSpareMessage(WPARAM, LPARAM) { return 1; }
  virtual int OnMessage1326(WPARAM, LPARAM) { return 1; }
  virtual int OnMessage1137(WPARAM, LPARAM, int*) { return 0; }
  virtual int OnSpareCommand() { return 1; }
  virtual bool IsTradeUserAbsent();
  virtual int RaiseClearCode() { return FireElementEvent(L"clear_code", L""); }
  virtual bool IsCurrentTradeUser(TradeUserInfo* user);
  virtual int ResetSelection() { return 1; }
  virtual void OnSpareNotify(DWORD, DWORD) {}

  // Raises a named event of this element; 1 when handed to the event processor, 0 when the environment
  // has none (the event is dropped), else the result of the trade parent that raised it instead.
  int FireElementEvent(const CString& event, const CString& params);
  CLIENT_SKIN_COLOR GetClientSkinColor() const;

 protected:
  std::map<std::wstring, CommandHandler> m_commands;
  CTradeCoperation* m_pTradeCoperation = nullptr;
};

class FRAME_EXPORT CElementContainerCtrlMsgDispatch : public CElementContainerTrade {
 public:
  using ControlHandler = std::function<int(WPARAM, LPARAM)>;

  ~CElementContainerCtrlMsgDispatch() override;
  int OnControlMessage(DWORD sender, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Fills the control handler table; run once, at the first WM_NOTIFY.
  virtual int RegisterControlHandlers() { return 1; }

 protected:
  std::map<UINT, ControlHandler> m_controlHandlers;
  bool m_bHandlersRegistered = false;
};
