#include "TradeEngine.h"

#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "win/clock.h"
#include "win/codepage.h"
#include "win/message.h"
#include "win/sync.h"
#include "win/thread.h"
#include "win/timer.h"
#include "win/window.h"

using dealwire::Frame;
using dealwire::PackView;

namespace {

constexpr UINT kRequestTickMs = 3000;
constexpr UINT kHeartTickMs = 6000;
constexpr UINT kSpeedTestMs = 12000;
constexpr int32_t kKeyExchangeWaitMs = 30000;
constexpr int32_t kResponseWaitMs = 60000;
constexpr int kMaxTimeouts = 3;
constexpr int kMaxMissedHeartbeats = 4;
constexpr uint16_t kHeartbeatFunction = 98;

std::mutex g_threadsMutex;
std::unordered_map<DWORD, CExTradeTransEngine*> g_threads;

std::string Narrow(const std::wstring& w) { return win::WideToMultiByte(w, CP_ACP); }

}  // namespace

void CExTradeTransEngine::TransTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  CExTradeTransEngine* engine = nullptr;
  {
    std::lock_guard lock(g_threadsMutex);
    auto it = g_threads.find(GetCurrentThreadId());
    if (it != g_threads.end()) engine = it->second;
  }
  if (engine) engine->OnTimer(id);
}

CExTradeTransEngine::CExTradeTransEngine() : loopEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
}

CExTradeTransEngine::~CExTradeTransEngine() {
  // The owner joined the thread and took us out of the reactor before deleting.
  LeaveReactor();
  Close();
  if (loopEvent_) CloseHandle(loopEvent_);
}

void CExTradeTransEngine::WaitMsgLoop() {
  // A per-engine event: two engines started at once never take each other's signal.
  if (loopEvent_) WaitForSingleObject(loopEvent_, 10000);
}

BOOL CExTradeTransEngine::InitInstance() {
  {
    std::lock_guard lock(g_threadsMutex);
    g_threads[m_nThreadID] = this;
  }
  Log("trans engine thread begin");
  MSG msg;
  PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  if (loopEvent_) SetEvent(loopEvent_);
  return TRUE;
}

int CExTradeTransEngine::ExitInstance() {
  {
    std::lock_guard lock(g_threadsMutex);
    g_threads.erase(m_nThreadID);
  }
  finished_ = true;
  return CWinThread::ExitInstance();
}

int CExTradeTransEngine::Run() {
  for (;;) {
    if (IsConnected()) {
      if (!connectedStepDone_) ConnectSuccess();
      SendQueued();
    }
    if (!PumpMessage()) break;
  }
  Log("disable connection");
  StopTimer(reqTimer_);
  StopTimer(heartTimer_);
  StopTimer(speedTimer_);
  Close();
  ResetConnection();
  MSG msg;
  while (PeekMessage(&msg, reinterpret_cast<HWND>(static_cast<intptr_t>(-1)), 0, 0, PM_REMOVE)) {
    if (msg.message == TM_TRANS_SEND || msg.message == TM_TRANS_CANCEL)
      delete reinterpret_cast<TRANS_SEND_INFO*>(msg.lParam);
    else if (msg.message == TM_TRANS_CONNECT || msg.message == TM_TRANS_SPEED_TEST)
      delete reinterpret_cast<TRANS_CONNECT_INFO*>(msg.lParam);
  }
  return ExitInstance();
}

BOOL CExTradeTransEngine::PreTranslateMessage(MSG* msg) {
  if (msg->hwnd != nullptr) return FALSE;
  switch (msg->message) {
    case TM_TRANS_RECV: OnReceive(); return TRUE;
    case TM_TRANS_SEND: OnQueue(reinterpret_cast<TRANS_SEND_INFO*>(msg->lParam)); return TRUE;
    case TM_TRANS_COM_ERROR:
      LogError("com error and handle error");
      ForceClose();
      return TRUE;
    case TM_TRANS_CONNECT: OnConnect(reinterpret_cast<TRANS_CONNECT_INFO*>(msg->lParam)); return TRUE;
    case TM_TRANS_SPEED_TEST: OnSpeedTest(reinterpret_cast<TRANS_CONNECT_INFO*>(msg->lParam)); return TRUE;
    case TM_TRANS_CLOSED: OnConnectionClosed(static_cast<int>(msg->wParam), msg->lParam); return TRUE;
    case TM_TRANS_CANCEL: OnCancel(reinterpret_cast<TRANS_SEND_INFO*>(msg->lParam)); return TRUE;
    case WM_NULL: return TRUE;  // a wake-up: the loop looks at the socket again
    default: return FALSE;
  }
}

// --- socket events (reactor thread)

void CExTradeTransEngine::OnClose(int err) {
  Close();
  ::PostThreadMessage(m_nThreadID, TM_TRANS_CLOSED, static_cast<WPARAM>(err), linkEpoch_.load());
}

void CExTradeTransEngine::OnData(const char* data, int len, int flags) {
  SelectClient::OnData(data, len, flags);
  ::PostThreadMessage(m_nThreadID, TM_TRANS_RECV, 0, 0);
}

void CExTradeTransEngine::OnConnected() { ::PostThreadMessage(m_nThreadID, WM_NULL, 0, 0); }

// --- engine thread

void CExTradeTransEngine::StopTimer(UINT_PTR& id) {
  if (id != 0) KillTimer(nullptr, id);
  id = 0;
}

void CExTradeTransEngine::EndThread() { ::PostThreadMessage(m_nThreadID, WM_QUIT, 0, 0); }

void CExTradeTransEngine::ConnectSuccess() {
  connectedStepDone_ = true;
  if (!connect_) return;
  Log("connect %s:%d success", Narrow(connect_->host).c_str(), connect_->port);
  if (speedTest_) {
    handshaked_ = true;
    auto* info = new RET_SHAKEHAND_INFO;
    info->account = account_;
    info->packType = 0;
    info->requestId = connect_->context;
    dealwire::PostRecord(connect_->wnd, WM_TRADE_TRANS_CONNECTED, info);
    QueueHeartbeat(connect_->wnd, connect_->context);
  } else {
    Log("request public key...");
    Entry e;
    e.packId = connect_->context;
    e.wnd = connect_->wnd;
    e.functionNumber = dealwire::kPackPublicKey;
    e.packType = dealwire::kPackPublicKey;
    e.queuedTick = GetTickCount64();
    e.bytes = dealwire::BuildPlainPack(dealwire::kPackPublicKey, connect_->context);
    sendQueue_.push_back(std::move(e));
  }
  lossReported_ = false;
  reqTimer_ = SetTimer(nullptr, reqTimer_, kRequestTickMs, TransTimerProc);
  timeoutCount_ = 0;
}

void CExTradeTransEngine::SendQueued() {
  while (!sendQueue_.empty()) {
    Entry e = std::move(sendQueue_.front());
    sendQueue_.pop_front();
    if (e.state != 0) continue;
    QueueSend(e.bytes.data(), e.bytes.size());
    Log("sent req pack. msgId=%d, packid=%d, size:%d", e.functionNumber, e.packId, static_cast<int>(e.bytes.size()));
    e.bytes.clear();
    e.bytes.shrink_to_fit();
    e.waitMs = 0;
    if (e.packType == dealwire::kPackHeartbeat)
      heartbeats_.push_back(std::move(e));
    else
      awaiting_[e.packId] = std::move(e);
  }
}

bool dealwire::MapProxy(const TRANS_PROXY_INFO& in, ProxySettings* out) {
  *out = ProxySettings{};
  switch (in.nProxyType) {
    case 1: out->type = kProxyHttp; break;
    case 2: out->type = kProxySocks4a; break;
    case 3: out->type = kProxySocks5; break;
    default: return true;
  }
  auto copy = [](char (&dst)[260], const wchar_t* src) {
    const std::string s = win::WideToMultiByte(std::wstring(src, wcsnlen(src, 256)), CP_ACP);
    if (s.size() > 258) return false;
    std::memcpy(dst, s.data(), s.size());
    dst[s.size()] = '\0';
    return true;
  };
  if (!copy(out->host, in.szHost) || out->host[0] == '\0') return false;
  out->port = static_cast<uint16_t>(in.nPort & 0xFFFF);
  // SOCKS4 has no password exchange: its credentials stay here.
  if (out->type != kProxySocks4a && in.szUser[0] != L'\0') {
    out->useCredentials = 1;
    if (!copy(out->user, in.szUser) || !copy(out->password, in.szPassword)) return false;
  }
  return true;
}

void CExTradeTransEngine::OnConnect(TRANS_CONNECT_INFO* raw) {
  std::unique_ptr<TRANS_CONNECT_INFO> info(raw);
  if (!info || info->host.empty() || info->port < 1 || info->wnd == nullptr || !IsWindow(info->wnd)) return;
  ResetConnection();
  Close();
  StopTimer(heartTimer_);
  connect_ = std::move(info);
  connectedStepDone_ = false;
  handshaked_ = false;
  lastError_ = 0;
  lastErrorText_.clear();
  ProxySettings proxy;
  const bool proxyFits = dealwire::MapProxy(connect_->proxy, &proxy);
  if (proxy.type != kProxyNone) Log("begin proxy type=%d server=%s:%d", proxy.type, proxy.host, proxy.port);
  const std::string host = Narrow(connect_->host);
  Log("begin connect %s:%d", host.c_str(), connect_->port);
  if (!proxyFits || host.size() > 254) {
    // Never a direct connection in place of the proxy asked for.
    LogError("server or proxy settings too long");
    lastError_ = WSAEINVAL;
    ForceClose();
    return;
  }
  if (!StartConnect(host.c_str(), static_cast<uint16_t>(connect_->port & 0xFFFF),
                    proxy.type != kProxyNone ? &proxy : nullptr)) {
    lastError_ = WSAGetLastError();
    Close();
    ForceClose();
  }
}

void CExTradeTransEngine::OnSpeedTest(TRANS_CONNECT_INFO* raw) {
  if (raw == nullptr || raw->host.empty() || raw->port < 1) {
    delete raw;
    EndThread();
    return;
  }
  speedTimer_ = SetTimer(nullptr, speedTimer_, kSpeedTestMs, TransTimerProc);
  OnConnect(raw);
  if (!connect_) EndThread();  // refused (the window is gone): nothing will ever end the test
}

void CExTradeTransEngine::QueueHeartbeat(HWND wnd, int32_t packId) {
  Entry e;
  e.packId = packId;
  e.wnd = wnd;
  e.functionNumber = kHeartbeatFunction;
  e.packType = dealwire::kPackHeartbeat;
  e.queuedTick = GetTickCount64();
  e.bytes = dealwire::BuildPlainPack(dealwire::kPackHeartbeat, packId);
  sendQueue_.push_back(std::move(e));
}

void CExTradeTransEngine::OnQueue(TRANS_SEND_INFO* raw) {
  std::unique_ptr<TRANS_SEND_INFO> info(raw);
  if (!info) return;
  if (!IsConnected()) {
    Log("server not connect,drop package");
    return;
  }
  for (const Entry& e : sendQueue_) {
    if (e.state != 2 && e.wnd == info->wnd && e.functionNumber == static_cast<uint32_t>(info->functionNumber) &&
        e.packId == info->requestId) {
      Log("package is duplicates,msgid=%d", info->functionNumber);
      return;
    }
  }
  Entry e;
  e.packId = info->requestId;
  e.wnd = info->wnd;
  e.functionNumber = static_cast<uint16_t>(info->functionNumber);
  e.packType = static_cast<uint8_t>(info->packType);
  e.queuedTick = GetTickCount64();
  bool built = false;
  if (info->packType == dealwire::kPackBusiness) {
    built = sessionKey_ && dealwire::BuildBusinessPack(e.packId, info->body, *sessionKey_, &e.bytes);
  } else if (info->packType == dealwire::kPackHeartbeat) {
    e.bytes = dealwire::BuildPlainPack(dealwire::kPackHeartbeat, e.packId);
    built = true;
  }
  if (!built) {
    LogError("combine send pack failed");
    return;
  }
  sendQueue_.push_back(std::move(e));
}

void CExTradeTransEngine::OnCancel(TRANS_SEND_INFO* raw) {
  std::unique_ptr<TRANS_SEND_INFO> info(raw);
  if (!info) return;
  const bool all = info->functionNumber == 0 && info->requestId == 0;
  for (auto it = sendQueue_.begin(); it != sendQueue_.end();) {
    const bool match = it->wnd == info->wnd &&
                       (all || (it->functionNumber == static_cast<uint32_t>(info->functionNumber) &&
                                it->packId == info->requestId));
    if (!match) {
      ++it;
      continue;
    }
    if (it->state == 0)
      it = sendQueue_.erase(it);
    else
      (it++)->state = 2;
    if (!all) return;
  }
}

void CExTradeTransEngine::OnConnectionClosed(int err, LPARAM epoch) {
  if (epoch != linkEpoch_.load()) return;  // the notice of a socket replaced since
  wchar_t text[1024] = {};
  GetSocketErrorText(err, text, 1024);
  LogError("socket connection closed,err=[%d]%s", err, Narrow(text).c_str());
  if (speedTest_) {
    OnSpeedTick();
    return;
  }
  lastError_ = err;
  lastErrorText_ = text;
  ForceClose();
}

void CExTradeTransEngine::OnReceive() {
  {
    Locker<CriticalSection> lock(&recvLock_);
    RecvTakeAll(taken_);
  }
  if (taken_.empty()) return;
  reader_.Append(taken_);
  const LPARAM epoch = linkEpoch_.load();
  for (;;) {
    PackView pack;
    const Frame f = reader_.Next(&pack);
    if (f == Frame::Incomplete) return;
    if (f == Frame::Bad) {
      LogError("recv pack with a content size no pack may have");
      lastErrorText_ = L"bad pack size from server";
      ForceClose();
      return;
    }
    // A pack that closed the link ends the pass: what follows belonged to that connection.
    if (!Dispatch(pack) || epoch != linkEpoch_.load()) return;
  }
}

bool CExTradeTransEngine::Dispatch(const PackView& pack) {
  switch (pack.type) {
    case dealwire::kPackBusiness:
    case dealwire::kPackPush: return OnBusiness(pack);
    case dealwire::kPackHeartbeat: return OnHeartbeatAnswer(pack);
    case dealwire::kPackPublicKey: return OnPublicKey(pack);
    case dealwire::kPackHandshake: return OnHandshake(pack);
    default:
      LogError("recv unkown pack, size %d", static_cast<int>(pack.total));
      lastErrorText_ = L"unknown pack from server";
      ForceClose();
      return false;
  }
}

bool CExTradeTransEngine::OnBusiness(const PackView& pack) {
  auto* rec = new RET_TRANS_MSG_DATA;
  rec->AddRef();
  rec->account = account_;
  auto fail = [&](const char* line, const wchar_t* text) {
    rec->Release();
    LogError("%s", line);
    lastErrorText_ = text;
    ForceClose();
    return false;
  };
  if (pack.type == dealwire::kPackPush) {
    Log("recv push pack packid=%d contentsize=%d", pack.packId, static_cast<int>(pack.contentSize));
    rec->push = true;
  } else {
    Log("recv business pack packid=%d contentsize=%d", pack.packId, static_cast<int>(pack.contentSize));
    auto it = awaiting_.find(pack.packId);
    if (it == awaiting_.end() || it->second.packType != dealwire::kPackBusiness) {
      LogError("recv pack is not respones of req,reqPackId=%d", pack.packId);
      return fail("close: answer to no request", L"answer to no request");
    }
    if (it->second.state == 2) {
      Log("send is cancel");
      awaiting_.erase(it);
      rec->Release();
      return true;
    }
    rec->requestId = pack.packId;
    rec->answerTime = static_cast<int32_t>(GetTickCount64() - it->second.queuedTick);
    awaiting_.erase(it);
  }
  // A pack that does not open is a broken or hostile stream: the link goes, nothing half-read is delivered.
  if (!sessionKey_ || !dealwire::OpenBusinessPack(pack, *sessionKey_, &rec->data))
    return fail("Resolve business pack failed", L"Resolve business pack failed");
  dealwire::PostRecord(dealwire::DataWindow(), WM_TRADE_TRANS_DATA, rec);
  rec->Release();
  timeoutCount_ = 0;
  return true;
}

bool CExTradeTransEngine::OnHeartbeatAnswer(const PackView& pack) {
  if (pendingHeartbeats_ > 0) --pendingHeartbeats_;
  Log("recv heart pack, recv size %d, packid=%d, packsize=%d", static_cast<int>(pack.total), pack.packId,
      pack.sizeWord);
  if (heartbeats_.empty()) {
    Log("recv pack is not respones of heart req, reqPackId=%d", pack.packId);
    return true;
  }
  Entry e = std::move(heartbeats_.front());
  heartbeats_.pop_front();
  if (!speedTest_ || !connect_) return true;
  auto* result = new TRANS_SPEED_RESULT;
  result->host = connect_->host;
  result->port = connect_->port;
  result->answerTime = static_cast<int32_t>(GetTickCount64() - e.queuedTick);
  result->context = e.packId;
  Log("test speed success!host=%s:%d time=%d", Narrow(result->host).c_str(), result->port, result->answerTime);
  if (e.wnd == nullptr || !IsWindow(e.wnd) ||
      !PostMessage(e.wnd, WM_TRADE_TRANS_SPEED, 0, reinterpret_cast<LPARAM>(result)))
    delete result;
  StopTimer(speedTimer_);
  CloseAndReset();
  EndThread();
  return false;
}

bool CExTradeTransEngine::OnPublicKey(const PackView& pack) {
  if (!connect_) return false;
  const HWND wnd = connect_->wnd;
  const int32_t context = connect_->context;
  if (handshaked_ || publicKey_.size() != 0 || sessionKey_) {
    // A key the exchange did not ask for would change the key under packs in flight.
    LogError("unexpected public key pack");
    lastErrorText_ = L"unexpected public key pack";
    ForceClose();
    return false;
  }
  std::string text;
  if (!dealwire::ReadKeyText(pack, &text)) {
    LogError("request public key content size is not ok");
    const int code = lastError_;
    CloseAndReset();
    PostError(wnd, CONNECT_ERROR_TYPE, dealwire::kPackPublicKey, context, code, kStagePublicKey, L"");
    return false;
  }
  publicKey_ = std::move(text);
  Log("request public key success");
  awaiting_.erase(pack.packId);
  for (auto it = awaiting_.begin(); it != awaiting_.end();)
    it = it->second.packType == dealwire::kPackPublicKey ? awaiting_.erase(it) : std::next(it);
  dealwire::SessionKey key{};
  std::string cipher;
  const dealwire::KeyResult r = dealwire::MakeSessionKey(publicKey_, &key, &cipher);
  if (r != dealwire::KeyResult::Ok) {
    std::string why;
    if (r == dealwire::KeyResult::NoPublicKey)
      LogError("public key error");
    else if (r == dealwire::KeyResult::NoCipher && !dealwire::DesAvailable(&why))
      LogError("encrypt key failed: %s", why.c_str());
    else if (r == dealwire::KeyResult::NoRandom)
      LogError("encrypt key failed: no random bytes");
    else
      LogError("encrypt key failed");
    const int code = lastError_;
    CloseAndReset();
    PostError(wnd, CONNECT_ERROR_TYPE, dealwire::kPackHandshake, context, code, kStageKeyExchange,
              L"encrypt key failed");
    return false;
  }
  sessionKey_ = key;
  Entry e;
  e.packId = context;
  e.wnd = wnd;
  e.functionNumber = dealwire::kPackHandshake;
  e.packType = dealwire::kPackHandshake;
  e.queuedTick = GetTickCount64();
  e.bytes = dealwire::BuildPlainPack(dealwire::kPackHandshake, context, cipher);
  sendQueue_.push_back(std::move(e));
  return true;
}

bool CExTradeTransEngine::OnHandshake(const PackView& pack) {
  if (!connect_) return false;
  const HWND wnd = connect_->wnd;
  const int32_t context = connect_->context;
  int32_t status = -1;
  bool sent = false;
  for (const auto& [id, e] : awaiting_) sent = sent || e.packType == dealwire::kPackHandshake;
  if (handshaked_ || !sessionKey_ || !sent) {
    // A verdict on a key never sent establishes nothing.
    LogError("unexpected shake hand pack");
    lastErrorText_ = L"unexpected shake hand pack";
    ForceClose();
    return false;
  }
  if (!dealwire::ReadHandshakeStatus(pack, &status)) {
    LogError("shake hand content size is not ok");
  } else if (status == 0) {
    Log("shake hand success, status=%d", status);
    for (auto it = awaiting_.begin(); it != awaiting_.end();)
      it = it->second.packType == dealwire::kPackHandshake ? awaiting_.erase(it) : std::next(it);
    handshaked_ = true;
    pendingHeartbeats_ = 0;
    auto* info = new RET_SHAKEHAND_INFO;
    info->account = account_;
    info->packType = dealwire::kPackHandshake;
    info->requestId = context;
    dealwire::PostRecord(wnd, WM_TRADE_TRANS_CONNECTED, info);
    heartTimer_ = SetTimer(nullptr, heartTimer_, kHeartTickMs, TransTimerProc);
    if (heartTimer_ == 0) LogError("reset heart timer failed.");
    return true;
  } else {
    LogError("shake hand failed, status=%d", status);
  }
  CloseAndReset();
  PostError(wnd, CONNECT_ERROR_TYPE, dealwire::kPackHandshake, context, 0, kStageKeyExchange, L"");
  return false;
}

void CExTradeTransEngine::OnTimer(UINT_PTR id) {
  if (id == 0) return;
  if (id == reqTimer_)
    OnRequestTick();
  else if (id == heartTimer_)
    OnHeartTick();
  else if (id == speedTimer_)
    OnSpeedTick();
}

void CExTradeTransEngine::OnRequestTick() {
  auto keyExchangeTimeout = [&](const Entry& e) {
    const bool publicKey = e.functionNumber == dealwire::kPackPublicKey;
    const wchar_t* text = publicKey ? L"wait server public key pack timeout" : L"wait server handshake1 pack timeout";
    LogError("%s", Narrow(text).c_str());
    const Entry copy = e;
    if (copy.wnd && IsWindow(copy.wnd))
      PostError(copy.wnd, CONNECT_ERROR_TYPE, copy.functionNumber, copy.packId, 0, kStagePublicKey, text);
    sendQueue_.clear();
    ForceClose();
  };
  auto isKeyExchange = [](const Entry& e) {
    return e.functionNumber == 96 || e.functionNumber == 97 || e.functionNumber == 99;
  };
  if (!sendQueue_.empty()) {
    Entry& e = sendQueue_.front();
    if (isKeyExchange(e) && e.waitMs >= kKeyExchangeWaitMs) {
      keyExchangeTimeout(e);
      return;
    }
    if (e.waitMs < kResponseWaitMs) {
      e.waitMs += static_cast<int32_t>(kRequestTickMs);
    } else {
      const Entry copy = e;
      if (copy.wnd && IsWindow(copy.wnd))
        PostError(copy.wnd, RECV_PACK_TIMEOUT_ERROR_TYPE, copy.functionNumber, copy.packId, 0, kStagePublicKey,
                  L"recv response pkg timeout");
      Log("recv timeout,discard pack(%d:%s)...", copy.functionNumber, account_.c_str());
      sendQueue_.clear();
      if (++timeoutCount_ >= kMaxTimeouts) {
        ForceClose();
        return;
      }
    }
  }
  // Answers that never come are timed out too: the key exchange at 30 s, a request at 60 s.
  for (auto it = awaiting_.begin(); it != awaiting_.end();) {
    Entry& e = it->second;
    if (isKeyExchange(e)) {
      if (e.waitMs >= kKeyExchangeWaitMs) {
        keyExchangeTimeout(e);
        return;
      }
      e.waitMs += static_cast<int32_t>(kRequestTickMs);
      ++it;
      continue;
    }
    if (e.waitMs < kResponseWaitMs) {
      e.waitMs += static_cast<int32_t>(kRequestTickMs);
      ++it;
      continue;
    }
    const Entry copy = e;
    it = awaiting_.erase(it);
    if (copy.wnd && IsWindow(copy.wnd))
      PostError(copy.wnd, RECV_PACK_TIMEOUT_ERROR_TYPE, copy.functionNumber, copy.packId, 0, kStagePublicKey,
                L"recv response pkg timeout");
    Log("recv timeout,discard pack(%d:%s)...", copy.functionNumber, account_.c_str());
    if (++timeoutCount_ >= kMaxTimeouts) {
      ForceClose();
      return;
    }
  }
}

void CExTradeTransEngine::OnHeartTick() {
  if (++pendingHeartbeats_ > kMaxMissedHeartbeats) {
    LogError("timeout in sending heartpack");
    lastErrorText_ = L"timeout in sending heartpack";
    ForceClose();
    return;
  }
  if (IsConnected()) QueueHeartbeat(nullptr, 0);
}

void CExTradeTransEngine::OnSpeedTick() {
  StopTimer(speedTimer_);
  if (!sendQueue_.empty()) {
    const Entry e = sendQueue_.front();
    LogError("test server speed exception 1");
    PostError(e.wnd, SERVER_EXCEPTION_ERROR_TYPE, e.functionNumber, e.packId, lastError_, kStagePublicKey,
              L"test server speed exception 1");
  } else if (handshaked_ && connect_) {
    LogError("test server speed exception 0");
    PostError(connect_->wnd, SERVER_EXCEPTION_ERROR_TYPE, 0, connect_->context, lastError_, kStagePublicKey,
              L"test server speed exception 0");
  }
  ForceClose();
  EndThread();
}

void CExTradeTransEngine::ForceClose() {
  if (!connect_) return;
  const HWND wnd = connect_->wnd;
  const int32_t context = connect_->context;
  const bool wasUp = handshaked_;
  if (!wasUp) {
    LogError("connect failed and force close");
    PostError(wnd, CONNECT_ERROR_TYPE, 0, context, lastError_, kStageTcp, L"connect failed");
  } else {
    LogError("force disable connection and reconnection");
  }
  CloseAndReset();
  StopTimer(heartTimer_);
  if (speedTest_) {
    EndThread();
    lastError_ = 0;
    return;
  }
  if (lossReported_) return;
  if (wasUp) {
    for (HWND w : dealwire::ErrorWindows()) {
      if (!IsWindow(w)) continue;
      LogError("send exception error msg");
      PostError(w, SERVER_EXCEPTION_ERROR_TYPE, 0, 0, lastError_, kStageLinkLost, lastErrorText_);
    }
    lastErrorText_.clear();
  }
  lossReported_ = true;
  lastError_ = 0;
}

void CExTradeTransEngine::CloseAndReset() {
  Log("disable connection");
  Close();
  ResetConnection();
}

void CExTradeTransEngine::ResetConnection() {
  sendQueue_.clear();
  publicKey_.clear();
  sessionKey_.reset();
  connect_.reset();
  // Answers of an old connection can never come on a new one.
  awaiting_.clear();
  heartbeats_.clear();
  pendingHeartbeats_ = 0;
  ++linkEpoch_;
  reader_.Clear();
  Locker<CriticalSection> lock(&recvLock_);
  RecvClear();
}

void CExTradeTransEngine::PostError(HWND wnd, int kind, int pack, int requestId, int code, int stage,
                                    const std::wstring& text) {
  auto* rec = new RET_TRANS_ERROR_INFO;
  rec->account = account_;
  rec->kind = kind;
  rec->pack = pack;
  rec->requestId = requestId;
  rec->text = text;
  rec->code = code;
  rec->stage = stage;
  dealwire::PostRecord(wnd, WM_TRADE_TRANS_ERROR, rec);
  if (speedTest_) EndThread();
}

void CExTradeTransEngine::Log(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  LogV(false, format, ap);
  va_end(ap);
}

void CExTradeTransEngine::LogError(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  LogV(true, format, ap);
  va_end(ap);
}

void CExTradeTransEngine::LogV(bool urgent, const char* format, va_list ap) {
  char line[1024];
  const int n = std::vsnprintf(line, sizeof line, format, ap);
  if (n <= 0) return;
  const size_t len = static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1;
  dealwire::WriteTradeTransLog(account_, "tradeegn", std::string_view(line, len), urgent);
}
