// The links of the quote connection module: creation, connecting, the check timer, the transport's
// messages. Logons and rights are in QuoteLogons.cpp, the server list in QuoteServerListLink.cpp.
#include "Marketcore/QuoteDownloadManager.h"
#include "Marketcore/HqModule.h"

#include <algorithm>

#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/Download.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteOperGetter.h"
#include "Marketcore/QuoteServerMgr.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "tickwire/QuoteTransOper.h"
#include "win/clock.h"
#include "win/message.h"
#include "win/path.h"
#include "win/timer.h"
#include "win/window.h"

// The module's hidden window: surfaceless, on the thread that made the module.
class HqModuleWindow : public CMessageTarget {
 public:
  explicit HqModuleWindow(HqModule* owner) : owner_(owner) { pf::CreateTargetWindow(this); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return owner_->WindowProc(message, wParam, lParam);
  }
  HWND Handle() const { return m_hWnd; }

 private:
  HqModule* owner_;
};

namespace {

HqModule* g_instance = nullptr;

struct LinkNames {
  int type;
  const char* connectName;  // nullptr: none
  const char* errorName;
  int listKind;             // QuoteServerMgr kind; 0: none
};

const LinkNames kLinkNames[] = {
    {4, "Ser", "neipan", 1},        {5, "GssSer", "mds", 2},
    {6, "history", "hist", 3},      {7, nullptr, "switch", 0},
    {8, "future", "fut", 8},        {9, "fin", "fin", 4},
    {10, "dict", "stockdict", 10},  {11, "future2", "fut2", 88},
    {12, "historyBackend", "histBackend", 3}, {13, "extend", "ext", 9},
    {14, "mine", "mine", 0},
};

const LinkNames* NamesOf(int type) {
  for (const auto& n : kLinkNames)
    if (n.type == type) return &n;
  return nullptr;
}

std::wstring Wide(const char* s) { return s ? std::wstring(s, s + std::strlen(s)) : std::wstring(); }

bool Elapsed(uint32_t since, uint32_t ms) { return static_cast<uint32_t>(GetTickCount() - since) > ms; }

}  // namespace

long& HqLastLogonWindow() {
  static long window = 0;
  return window;
}

HqModule* HqModule::GetInstance() {
  if (!g_instance) {
    g_instance = new HqModule();
    g_instance->OnInitDialog();
  }
  return g_instance;
}

bool HqModule::IsInstanced() { return g_instance != nullptr; }

void HqModule::ReleaseInstance() {
  if (!g_instance) return;
  HqModule* m = g_instance;
  m->OnDestroy();
  if (m->hwnd_) DestroyWindow(m->hwnd_);
  g_instance = nullptr;
  delete m;
  CQuoteOperGetterImpl::ReleaseInstance();
}

HqModule::HqModule() {
  LoadGrayUserInfo();
  LoadQuoteDelayFlag();
  LoadTradeUserFlag();
  window_ = std::make_unique<HqModuleWindow>(this);
  hwnd_ = window_->Handle();
  if (const auto& center = GetQuoteNeighbourHooks().quoteCenterWindow) messageWnd_ = center();
}

HqModule::~HqModule() = default;

void HqModule::OnInitDialog() {
  const std::string tradePath = CallNeighbour(GetQuoteNeighbourHooks().tradePath, "trade path (DERURIR::GetTradePath)",
                                              std::string());
  if (!tradePath.empty()) {
    const std::wstring data = Utf8ToWString(tradePath.c_str()) + L"\\data";
    if (!PathIsDirectoryW(data.c_str())) SHCreateDirectoryExW(nullptr, data.c_str(), nullptr);
  }
  servers_ = QuoteServerMgr::GetInstance();
  trans_ = CQuoteOperGetterImpl::GetInstance();
  trans_->RegisterWindow(hwnd_);
}

LRESULT HqModule::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY: OnDestroy(); break;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_QUOTE_TRANS_DATA: return OnRecvData(wParam, lParam);
    case WM_QUOTE_TRANS_ERROR: return OnTransError(wParam, lParam);
    case WM_QUOTE_TRANS_CONNECTED: return OnConnectSuccess(wParam, lParam);
    case WM_QUOTE_NEW_MINE_SERVER: return OnUpdateNewMineServer(wParam, lParam);
    case WM_HQ_RESTART_LINKS: OnRestartForServerList(); return 0;
    default: break;
  }
  return DefWindowProc(hwnd_, message, wParam, lParam);
}

// ---- links ----

HqModule::LinkInfo* HqModule::Find(int type, bool create) {
  for (auto& l : links_)
    if (l->serverType == type) return l.get();
  if (!create) return nullptr;
  auto link = std::make_unique<LinkInfo>();
  link->serverType = type;
  links_.push_back(std::move(link));
  return links_.back().get();
}

const HqModule::LinkInfo* HqModule::Find(int type) const {
  for (const auto& l : links_)
    if (l->serverType == type) return l.get();
  return nullptr;
}

std::vector<HqModule::LinkInfo> HqModule::Links() const {
  std::vector<LinkInfo> out;
  for (const auto& l : links_) out.push_back(*l);
  return out;
}

void HqModule::Close(LinkInfo* link) {
  if (!link) return;
  const int type = link->serverType;
  links_.erase(std::remove_if(links_.begin(), links_.end(), [&](const auto& p) { return p.get() == link; }),
               links_.end());
  trans_->Disconnect(type);
}

void HqModule::LogOff(LinkInfo* link) {
  if (!link) return;
  CallNeighbourVoid(GetQuoteNeighbourHooks().sendMsgToShell, "shell window (CTradeCoperation::SendMsgToShell)", 21,
                    link->serverType);
  trans_->Disconnect(link->serverType);
  link->state = 0;
  link->stateTime = GetTickCount();
  link->index += 1;
  link->loggedOn = false;
  link->serial = -1;
}

void HqModule::DisConnectAll(bool keepUser) {
  // Each link is logged off before the list is emptied; nothing here changes the list while it is walked.
  for (auto& l : links_) LogOff(l.get());
  links_.clear();
  if (!keepUser) {
    guestUser_.clear();
    guestPassword_.clear();
  }
}

void HqModule::StartQuoteConnect(bool keepUser) {
  timer_ = SetTimer(hwnd_, kTimerId, kCheckMs, nullptr);
  DisConnectAll(keepUser);
  Connect();
}

void HqModule::ClearForConnect(LinkInfo* link, int index) {
  link->reserved1 = link->reserved2 = 0;
  link->lastError.clear();
  link->state = index + 1;
  link->loggedOn = false;
  link->logonSent = false;
  link->stateTime = GetTickCount();
}

void HqModule::Connect() {
  const auto connectIfIdle = [&](int type, bool fetchList) {
    LinkInfo* link = Find(type, true);
    if (link->state != 0) return;
    if (fetchList) servers_->GetSerAddrList();
    Connect(link, link->index, link->index == 0);
  };
  connectIfIdle(QUOTE_SERVER_NEIPAN, true);
  for (int t : {5, 8, 6, 9}) connectIfIdle(t, false);
  LinkInfo* mine = Find(QUOTE_SERVER_MINE, true);
  if (mine->state == 0 && CommonConfigInterface::GetInstance()->IsUseNewMineServer() &&
      IsOnline(QUOTE_SERVER_DERURIR))
    Connect(mine, mine->index, mine->index == 0);
  if (Level2Usable()) connectIfIdle(QUOTE_SERVER_DERURIR_LEVEL2, false);
  connectIfIdle(QUOTE_SERVER_EXTEND, true);
  connectIfIdle(QUOTE_SERVER_STOCKDICT, false);  // the unified dictionary is always in use
}

bool HqModule::Level2Usable() const { return !level2Kicked_ && !level2Perms_.empty(); }

void HqModule::Connect(LinkInfo* link, int index, bool first) {
  ClearForConnect(link, index);
  TRANS_PROXY_INFO proxy{};
  const auto& proxyHook = GetMarketcoreHooks().getQuoteProxy;
  const bool hasProxy = proxyHook && proxyHook(proxy);
  const int type = link->serverType;
  const LinkNames* names = NamesOf(type);
  const QuoteServerAddrInfo* server = &EmptyQuoteServerAddr();
  if (type == QUOTE_SERVER_MINE)
    server = &servers_->GetSelNewMineServer(index, first, Level2Usable());
  else if (names && names->listKind)
    server = &servers_->GetSelServer(names->listKind, index, first);
  link->index = index;
  if (server->host.empty()) {
    CTradeLog::GetInstance()->TradeLog(L"[HqModule] empty IP");
    if (type == QUOTE_SERVER_MINE)
      UpdateMineServer(Level2Usable());
    else
      RequestServerListPC(messageWnd_);
    return;
  }
  TradeLogF(L"[HqModule]Connect Server: %S:%d, type:%S", server->host.c_str(), server->port,
            names && names->connectName ? names->connectName : "");
  link->host = server->host;
  link->port = server->port;
  link->serial = trans_->Connect(AnsiToWString(server->host.data(), static_cast<int>(server->host.size())),
                                 server->port, hasProxy ? &proxy : nullptr, type);
}

void HqModule::ConnectServerList(LinkInfo* link, int index) {
  ClearForConnect(link, index);
  TRANS_PROXY_INFO proxy{};
  const auto& proxyHook = GetMarketcoreHooks().getQuoteProxy;
  const bool hasProxy = proxyHook && proxyHook(proxy);
  const QuoteServerAddrInfo& server = servers_->GetIpRangeServerByRandom();
  if (server.host.empty()) return;  // stays connecting; the check timer logs it off
  // Kept only to know the link's notices from those of an older connection.
  link->serial = trans_->Connect(AnsiToWString(server.host.data(), static_cast<int>(server.host.size())),
                                 server.port, hasProxy ? &proxy : nullptr, QUOTE_SERVER_LIST);
  TradeLogF(L"[HqModule]Connect Server: %S:%d, type: serverList", server.host.c_str(), server.port);
}

bool HqModule::ChangeServer(LinkInfo* link) {
  static const int kChangeable[] = {4, 5, 6, 8, 9, 10, 11, 13, 14};
  const int type = link->serverType;
  if (std::find(std::begin(kChangeable), std::end(kChangeable), type) == std::end(kChangeable)) return false;
  const int index = link->index;
  Close(link);
  LinkInfo* fresh = Find(type, true);
  Connect(fresh, index + 1, false);
  return true;
}

void HqModule::ReConnectServer(int type) {
  Close(Find(type, false));
  Connect(Find(type, true), 0, false);
}

void HqModule::StopConnectServer(int type) { Close(Find(type, false)); }

int HqModule::GetConnectedStatus() const {
  if (links_.empty()) return 0;
  const bool mineCounts = CommonConfigInterface::GetInstance()->IsUseNewMineServer();
  for (const auto& l : links_) {
    if (l->serverType == QUOTE_SERVER_LIST) continue;
    if (l->serverType == QUOTE_SERVER_MINE && !mineCounts) continue;
    if (l->state != kConnected) return l->state;
  }
  return kConnected;
}

bool HqModule::IsOnline(QUOTE_TRANS_SERVER_TYPE type) const {
  const LinkInfo* l = Find(type);
  return l && l->state == kConnected;
}

bool HqModule::IsLogin(QUOTE_TRANS_SERVER_TYPE type) const {
  const LinkInfo* l = Find(type);
  return loginApp_ && l && l->state == kConnected && l->loggedOn;
}

void HqModule::RequestServerListPC(HWND requester) {
  Close(Find(QUOTE_SERVER_LIST, false));
  LinkInfo* link = Find(QUOTE_SERVER_LIST, true);
  listRequester_ = requester;
  ConnectServerList(link, link->index);
}

void HqModule::UpdateMineServer(bool level2) {
  const int k = level2 ? 1 : 0;
  if (mineAsked_[k] && !Elapsed(mineAskTime_[k], 30000)) return;
  mineAsked_[k] = true;
  mineAskTime_[k] = GetTickCount();
  CallNeighbourVoid(GetQuoteNeighbourHooks().requestMineServerUpdate,
                    "info-server list update (NewMineServerUpdateMgr)", hwnd_, level2, grayUser_ == 1);
}

// ---- check timer ----

void HqModule::OnTimer(UINT_PTR id) {
  if (id != kTimerId) return;
  bool startDue = false;
  // Walk a copy: logging off and changing servers replace records in the list.
  std::vector<LinkInfo*> snapshot;
  for (auto& l : links_) snapshot.push_back(l.get());
  for (LinkInfo* link : snapshot) {
    const bool present = std::any_of(links_.begin(), links_.end(), [&](const auto& p) { return p.get() == link; });
    if (!present) continue;
    if (link->state == 0) {
      if (Elapsed(link->stateTime, kHangMs)) startDue = true;
    } else if (link->state != kConnected && Elapsed(link->stateTime, kHangMs)) {
      LogOff(link);
      ChangeServer(link);
    }
  }
  if (startDue) Connect();
}

// ---- transport messages ----

LRESULT HqModule::OnConnectSuccess(WPARAM, LPARAM lParam) {
  CUnknown* obj = nullptr;
  trans_->GetAnswer(obj, static_cast<int>(lParam));
  auto* info = dynamic_cast<RET_QUOTE_CONNECT_INFO*>(obj);
  if (!info) {
    if (obj) obj->Release();
    return 0;
  }
  const int type = info->channel;
  const uint32_t connectMs = static_cast<uint32_t>(info->connectMs);
  obj->Release();
  LinkInfo* link = Find(type, false);
  if (!link) return 0;
  // A success for a connection given up since (the link is no longer connecting, or this connect began
  // before the current attempt) must not mark the current attempt connected.
  if (link->state == 0 || link->state == kConnected ||
      connectMs > static_cast<uint32_t>(GetTickCount() - link->stateTime)) {
    TradeLogF(L"[HqModule] late connect of an abandoned connection ignored, type:%d", type);
    return 0;
  }
  link->state = kConnected;
  link->stateTime = GetTickCount();
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  const long lastWindow = HqLastLogonWindow();
  switch (type) {
    case 3:
      CTradeLog::GetInstance()->TradeLog(L"[HqModule]conn hist success.");
      break;
    case QUOTE_SERVER_NEIPAN:
      CTradeLog::GetInstance()->TradeLog(L"[HqModule]conn nei success.");
      if (loginApp_) {
        if (!user_.token.empty())
          RequestLogonPassNp(lastWindow, "", "");
        else
          RequestLogonGuest(lastWindow, "guest", GetQuoteLogonSettings().guestPassword.c_str());
      }
      break;
    case QUOTE_SERVER_MDS:
      CTradeLog::GetInstance()->TradeLog(L"[HqModule]conn mds success.");
      if (!mds8109Sent_) {
        mds8109Sent_ = true;
        SendMarketUnitCheck(QUOTE_SERVER_MDS);
      }
      if (loginApp_) RequestLogonWP(lastWindow, QUOTE_SERVER_MDS, true);
      break;
    case QUOTE_SERVER_HISTORY:
      CTradeLog::GetInstance()->TradeLog(L"[HqModule]conn hist success.");
      RequestLogonHistory(lastWindow);
      break;
    case QUOTE_SERVER_LIST:
      CTradeLog::GetInstance()->TradeLog(L"[HqModule]conn list success.");
      LoadTradeUserFlag();
      ClearListChanged();
      Request2501(link, hwnd_, false);
      Request2501(link, hwnd_, true);
      break;
    case QUOTE_SERVER_DERURIR:
      CTradeLog::GetInstance()->TradeLog(L"[HqModule]conn fut success.");
      SendMarketUnitCheck(QUOTE_SERVER_DERURIR);
      if (loginApp_) {
        if (level2Wanted_ && !user_.uid.empty() && !user_.level2Acct2.empty() && !user_.level2Acct3.empty()) {
          level2Kicked_ = 0;
          SendLevel2Logon(reinterpret_cast<long>(hwnd_), QUOTE_SERVER_DERURIR);
        } else {
          RequestLogonWP(lastWindow, QUOTE_SERVER_DERURIR, true);
        }
      }
      break;
    case QUOTE_SERVER_FIN:
      CallNeighbourVoid(h.sendMsgToShell, "shell window (CTradeCoperation::SendMsgToShell)", 17, type);
      CTradeLog::GetInstance()->TradeLog(L"[HqModule]连接财务服务器成功.");
      break;
    case QUOTE_SERVER_STOCKDICT: {
      CTradeLog::GetInstance()->TradeLog(L"[HqModule]conn stock dict success.");
      const bool token = !user_.token.empty();
      CallNeighbourVoid(h.stockDictRegister, "code dictionary registration (CRequestStockDict::RequestQuote188)",
                        lastWindow, user_.token, token ? user_.uid : std::string("guest"),
                        token ? std::string() : GetQuoteLogonSettings().guestPassword);
      break;
    }
    case QUOTE_SERVER_DERURIR_LEVEL2:
      CTradeLog::GetInstance()->TradeLog(L"[HqModule]conn lv2 success.");
      if (loginApp_) {
        if (!user_.uid.empty() && !user_.level2Acct2.empty() && !user_.level2Acct3.empty())
          SendLevel2Logon(reinterpret_cast<long>(hwnd_), QUOTE_SERVER_DERURIR_LEVEL2);
        else
          Close(link);
      }
      break;
    case QUOTE_SERVER_EXTEND:
      CTradeLog::GetInstance()->TradeLog(L"[HqModule]conn ext success.");
      break;
    case QUOTE_SERVER_MINE:
      CallNeighbourVoid(h.sendMsgToShell, "shell window (CTradeCoperation::SendMsgToShell)", 17, type);
      CTradeLog::GetInstance()->TradeLog(L"[HqModule]连接资讯服务器成功.");
      RequestLogonPassNewMine(reinterpret_cast<long>(hwnd_), user_.uid.c_str(), nullptr);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT HqModule::OnRecvData(WPARAM, LPARAM lParam) {
  CUnknown* obj = nullptr;
  trans_->GetAnswer(obj, static_cast<int>(lParam));
  auto* d = dynamic_cast<RET_QUOTE_TRANS_MSG_DATA*>(obj);
  if (!d) {
    if (obj) obj->Release();
    return 0;
  }
  const int type = d->channel;
  LinkInfo* link = Find(type, false);
  if (!link) {
    obj->Release();
    return 0;
  }
  if ((type == 5 || type == 8 || type == 11) && d->linkSerial != link->serial) {
    TradeLogF(L"package after offline %d, %d, ", type, d->packId);
    obj->Release();
    return 0;
  }
  QuoteRecvPacket p{};
  p.serverType = static_cast<uint8_t>(type);
  p.packetType = static_cast<uint16_t>(d->packId);
  p.requestId = d->reserveVal;
  p.window = d->headerWord;
  p.count = 1;
  p.body = d->body.empty() ? nullptr : d->body.data();
  p.bodyLength = static_cast<int32_t>(d->body.size());
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  if (messageWnd_ && IsWindow(messageWnd_))
    CallNeighbourVoid(h.quoteRecvProc, "quote center (QuoteCenter::QuoteRecvProc)", p);
  HandleOwnAnswer(p, link);
  if (type == QUOTE_SERVER_STOCKDICT && (p.packetType == 102 || p.packetType == 188))
    CallNeighbourVoid(h.stockDictRecv, "code dictionary answers (CRequestStockDict)", p);
  obj->Release();
  return 0;
}

LRESULT HqModule::OnTransError(WPARAM, LPARAM lParam) {
  CUnknown* obj = nullptr;
  trans_->GetAnswer(obj, static_cast<int>(lParam));
  auto* e = dynamic_cast<RET_QUOTE_TRANS_ERROR_INFO*>(obj);
  if (!e) {
    if (obj) obj->Release();
    return 0;
  }
  const int type = e->channel;
  const int kind = e->kind;
  const int errorId = e->errorId;
  const std::wstring text = e->text;
  const int32_t serial = e->linkSerial;
  QuoteRecvError rec;
  rec.serverType = static_cast<uint8_t>(type);
  rec.packetType = static_cast<uint16_t>(e->packId);
  rec.requestId = e->reserveVal;
  rec.errorKind = kind;
  rec.errorText = text;
  obj->Release();
  LinkInfo* link = Find(type, false);
  if (!link) return 0;
  // A notice of a connection given up since (a restart, a change of server) must not act on the current one.
  if (serial != link->serial) {
    TradeLogF(L"notice after offline %d, %d, ", type, kind);
    return 0;
  }
  const LinkNames* names = NamesOf(type);
  const std::wstring name = Wide(names ? names->errorName : "");
  if (type == QUOTE_SERVER_HISTORY_BACKEND) QuoteDownloadManager::GetInstance()->SetCodeRequestStatus(false);
  link->lastError = text;
  if (messageWnd_ && IsWindow(messageWnd_))
    SendMessage(messageWnd_, WM_QUOTE_RECV_ERROR, 0, reinterpret_cast<LPARAM>(&rec));
  bool logOff = true;
  switch (kind) {
    case kQuoteConnectFailed:
      TradeLogF(L"[HqModule]connect %s server failed", name.c_str());
      if (type == QUOTE_SERVER_DERURIR && loginApp_ && closeButton_ && link->index == 2) {
        closeButton_ = 0;
        CallNeighbour(GetQuoteNeighbourHooks().messageBox, "message box (DlgMessageBox)", 0,
                      std::wstring(L"行情服务器连接失败，请检查网络。"), std::wstring(L"温馨提示"));
      }
      break;
    case kQuoteConnectionLost:
      TradeLogF(L"[HqModule]%s server exception", name.c_str());
      break;
    case kQuoteResponseTimeout:
      TradeLogF(L"[HqModule]%s server timeout", name.c_str());
      break;
    case kQuoteServerError:
      // The server's text is data, never a format.
      TradeLogF(L"[HqModule]%s, %s", name.c_str(), text.c_str());
      if (errorId == 17 && type == QUOTE_SERVER_NEIPAN)
        RequestLogonNp(HqLastLogonWindow(), "guest", GetQuoteLogonSettings().guestPassword.c_str());
      logOff = false;
      break;
    case kQuoteSwitchServer:
      TradeLogF(L"[HqModule]%s server needed switch", name.c_str());
      if (type != QUOTE_SERVER_MINE) {
        logOff = false;
        if (!switchAsked_ || Elapsed(switchAskTime_, 60000)) {
          switchAsked_ = true;
          switchAskTime_ = GetTickCount();
          RequestServerListPC(messageWnd_);
        }
      }
      break;
    default:
      break;
  }
  if (!logOff) return 0;
  LogOff(link);
  if (type == QUOTE_SERVER_DERURIR && kind != kQuoteConnectFailed && (!errorAsked_ || Elapsed(errorAskTime_, 60000))) {
    errorAsked_ = true;
    errorAskTime_ = GetTickCount();
    RequestServerListPC(messageWnd_);
  } else if (type == QUOTE_SERVER_MINE) {
    UpdateMineServer(Level2Usable());
  }
  return 0;
}

LRESULT HqModule::OnUpdateNewMineServer(WPARAM, LPARAM) {
  LinkInfo* link = Find(QUOTE_SERVER_MINE, false);
  if (link && !servers_->IsServerInCurrentMineServerList(link->host, link->port, Level2Usable())) LogOff(link);
  return 0;
}

void HqModule::OnDestroy() {
  if (timer_) {
    KillTimer(hwnd_, kTimerId);
    timer_ = 0;
  }
  CancelRequestHttpFile();
  for (int t : {4, 5, 6, 7, 8, 9, 14, 10, 13}) Close(Find(t, false));
}
