#include "Marketcore/ModuleEntry.h"

#include <new>

#include "Marketcore/MineServerMgr.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteOperGetter.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/TradeModule.h"
#include "Marketcore/TradeNoticeData.h"
#include "Marketcore/TradeServerManager.h"
#include "Marketcore/TradeSideHooks.h"
#include "Marketcore/dict/DictHooks.h"
#include "dealwire/StkTransOper.h"
#include "Marketcore/dict/DictLink.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "Marketcore/refdata/OverseasConfig.h"
#include "Marketcore/refdata/RefListHooks.h"
#include "Marketcore/refdata/QuoteVariety.h"

namespace {
CTransOperGetterImpl* g_transGetter = nullptr;

// The services the trade cooperation's start-up creates (quote center, market information, code dictionary
// and reference data) are hooked in before its first object is handed out.
void InstallStartupServices() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  if (!h.sendMsgToShell)
    h.sendMsgToShell = [](int command, int value) {
      if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing()) trade->SendMsgToShell(command, value, false);
    };
  // The trade code table lives in the trade cooperation object; the dictionary fills it, the quote center
  // reads each contract's kind and units from it.
  DictHooks& dict = GetDictHooks();
  if (!dict.updateStockDict)
    dict.updateStockDict = [](const std::vector<tagTradeStockName>& list) {
      if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing()) trade->UpdateStockDict(list);
    };
  QuoteCenterNeighbours& center = GetQuoteCenterNeighbours();
  if (!center.pricePercentMode)
    center.pricePercentMode = [] {
      CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing();
      return trade ? trade->GetPricePercentMode() : 0;
    };
  if (!center.findStockByCodeAndMarket)
    center.findStockByCodeAndMarket = [](const std::string& code, int market, tagTradeStockName& out) {
      CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing();
      if (!trade) return false;
      out = trade->FindStockByCodeAndMarket(code, static_cast<unsigned short>(market));
      return out.code[0] != 0;
    };
  // The trade notices' list travels with the common configuration's requests.
  MarketcoreHooks& services = GetMarketcoreHooks();
  if (!services.tradeNoticeMd5)
    services.tradeNoticeMd5 = [] { return TradeNoticeDataMgr::GetInstance()->GetTradeNoticeMd5(); };
  if (!services.parseTradeNotice)
    services.parseTradeNotice = [](const rapidjson::Value& v) { TradeNoticeDataMgr::GetInstance()->ParseData(v); };
  if (!services.switchToDict)
    services.switchToDict = [](bool useNew) {
      if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing()) trade->SwitchToDict(useNew);
    };
  // The current trading account, for the web services.
  if (!services.getTradeAccount)
    services.getTradeAccount = [] {
      TradeModule* module = TradeModule::Existing();
      TradeUserInfo* u = module ? module->User(nullptr) : nullptr;
      return u ? std::wstring(u->accountId) : std::wstring();
    };
  if (!services.getTradeServerAddr)
    services.getTradeServerAddr = [](int type) { return std::wstring(GetTradeServerAddr(type).GetString()); };
  TradeSideHooks& side = GetTradeSideHooks();
  if (!side.currentTradeLogin)
    side.currentTradeLogin = [](TradeLoginInfo& out) {
      TradeModule* module = TradeModule::Existing();
      TradeUserInfo* u = module ? module->User(nullptr) : nullptr;
      if (!u || u->logonState != kTradeUserOnLine) return false;
      out.account = u->accountId;
      out.brokerId = u->brokerId;
      out.serverAddress = u->serverHost;
      out.serverPort = u->serverPort;
      return true;
    };
  InstallDictionaryLink();
  InstallQuoteCenterStartup();
  DERURIR::InstallDerurirStartup();
  InstallRefDataConfigHooks();
  InstallOptionStoreHooks();
  InstallRefListHooks();
  InstallMineServerHooks();
  InstallQuoteVarietyLookups();
}
}  // namespace

CTransOperGetterImpl::CTransOperGetterImpl() : trans_(CreateStkTransOper()) {}

CTransOperGetterImpl::~CTransOperGetterImpl() { Release(); }

void CTransOperGetterImpl::Release() {
  delete trans_;
  trans_ = nullptr;
}

CTransOperGetterImpl* CTransOperGetterImpl::GetInstance() {
  if (!g_transGetter) g_transGetter = new (std::nothrow) CTransOperGetterImpl();
  return g_transGetter;
}

void CTransOperGetterImpl::ReleaseInstance() {
  if (!g_transGetter) return;
  g_transGetter->Release();
  delete g_transGetter;
  g_transGetter = nullptr;
}

IStkTransOper* CTransOperGetterImpl::StkTransOper() {
  CTransOperGetterImpl* holder = GetInstance();
  return holder ? holder->GetStkTransOper() : nullptr;
}

// The three objects are plain (not counted); the environment stores them as its typed pointers and calls
// their one virtual operation, Release, at shutdown.
extern "C" FRAME_EXPORT int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId)) return E_FAIL;
  InstallStartupServices();
  void* object = nullptr;
  if (IsClassId(classId, TRANS_OPER_GETTER_CLSID)) {
    object = static_cast<CTransOperGetter*>(new (std::nothrow) CTransOperGetterImpl());
  } else if (IsClassId(classId, QUOTE_OPER_GETTER_CLSID)) {
    object = static_cast<CQuoteOperGetter*>(new (std::nothrow) CQuoteOperGetterImpl());
  } else if (IsClassId(classId, TRADE_COPERATION_CLSID)) {
    object = static_cast<CTradeCoperation*>(CTradeCoperationImpl::GetInstance());
  } else {
    return E_FAIL;
  }
  *out = static_cast<IUnknown*>(object);
  return S_OK;
}

extern "C" FRAME_EXPORT int Init() { return 0; }
extern "C" FRAME_EXPORT int Release() { return 0; }
