#include <cstdarg>
#include <cstdio>

#include "QuoteEngines.h"
#include "win/clock.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/sync.h"
#include "win/thread.h"
#include "win/timer.h"

namespace {

constexpr size_t kLogChars = 20480;

// A line on the stack: the engines' lines are short plain ASCII, and one is written per packet.
struct LineBuf {
  static constexpr size_t kCap = 512;
  char text[kCap];
  size_t size = 0;
  bool Put(uint32_t c) {
    if (c >= 0x80 || size == kCap) return false;
    text[size++] = static_cast<char>(c);
    return true;
  }
};

bool AppendDecimal(LineBuf& out, long long value) {
  char buf[24];
  int n = 0;
  unsigned long long v = value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (value < 0) buf[n++] = '-';
  while (n > 0)
    if (!out.Put(static_cast<unsigned char>(buf[--n]))) return false;
  return true;
}

// The engines' lines use only %d, %u, %s, %S and %%; those are formatted here when the line is
// short plain ASCII, a line per packet being the common case. False for anything else, which the
// general formatter then does.
bool FormatPlain(LineBuf& out, const wchar_t* f, va_list ap) {
  out.size = 0;
  for (; *f; ++f) {
    bool ok = true;
    if (*f != L'%') {
      ok = out.Put(static_cast<uint32_t>(*f));
    } else {
      switch (*++f) {
        case L'd': ok = AppendDecimal(out, va_arg(ap, int)); break;
        case L'u': ok = AppendDecimal(out, va_arg(ap, unsigned)); break;
        case L'%': ok = out.Put('%'); break;
        case L's': {
          const wchar_t* s = va_arg(ap, const wchar_t*);
          if (s == nullptr) return false;
          for (; *s && ok; ++s) ok = out.Put(static_cast<uint32_t>(*s));
          break;
        }
        case L'S': {
          const char* s = va_arg(ap, const char*);
          if (s == nullptr) return false;
          for (; *s && ok; ++s) ok = out.Put(static_cast<unsigned char>(*s));
          break;
        }
        default: return false;
      }
    }
    if (!ok) return false;
  }
  return true;
}

// An answer no live window can fetch is taken back out of the store at once; that it happened is
// logged once per process.
void DropUnposted(CQuoteMsgDatas* store, int id) {
  store->Pop(nullptr, id);
  static std::atomic<bool> logged{false};
  if (!logged.exchange(true)) WriteTransLog(L"CQuoteMsgDatas", L"no live window takes answers: dropped");
}

void Publish(CUnknown* answer, UINT msg) {
  answer->AddRef();
  CQuoteMsgDatas* store = CQuoteMsgDatas::GetInstance();
  const int id = store->Push(answer);
  CQuoteTransOper* facade = TheQuoteTransOper();
  if (facade == nullptr || !facade->PostToWindow(msg, 0, id)) DropUnposted(store, id);
  answer->Release();
}

// Data answers of one receive pass go out together, at most this many at a time (or this many body
// bytes), so the first of a long run is not held back for long.
constexpr size_t kOutboxAnswers = 64;
constexpr size_t kOutboxBytes = 256 * 1024;

}  // namespace

void CQuoteEngineBase::TransTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  CQuoteTransOper* facade = TheQuoteTransOper();
  if (facade == nullptr) return;
  if (CQuoteEngineBase* engine = facade->FindEngineByThreadId(GetCurrentThreadId())) engine->OnTimer(id);
}

CQuoteEngineBase::CQuoteEngineBase(int channel)
    : channel_(channel), loopEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

CQuoteEngineBase::~CQuoteEngineBase() {
  // The owner took it out of the reactor before deleting it (a derived destructor has run by now).
  LeaveReactor();
  Close();
  for (QuoteReqPack* r : pendingReqs_) delete r;
  pendingReqs_.clear();
  for (CUnknown* answer : outbox_) answer->Release();
  outbox_.clear();
  delete link_;
  link_ = nullptr;
  if (loopEvent_) CloseHandle(loopEvent_);
}

void CQuoteEngineBase::WaitMsgLoop() {
  if (loopEvent_) WaitForSingleObject(loopEvent_, StartupWaitMs());
}

BOOL CQuoteEngineBase::InitInstance() {
  Log(L"thread begin");
  std::printf("%s::InitInstance\r\n", ClassName());
  std::fflush(stdout);
  MSG msg;
  PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  if (loopEvent_) SetEvent(loopEvent_);
  return TRUE;
}

int CQuoteEngineBase::Run() {
  for (;;) {
    if (IsConnected()) {
      if (!notified_) {
        notified_ = true;
        linkUp_ = true;
        if (link_) {
          Log(L"connect %s:%d success", link_->host.c_str(), link_->port);
          // Timers first: once the owner hears of the link, its time-outs are running.
          OnLinkUp();
          reqTimer_ = SetTimer(nullptr, 0, 3000, TransTimerProc);
          if (HasHeartTimer()) {
            heartTimer_ = SetTimer(nullptr, heartTimer_, HeartIntervalMs(), TransTimerProc);
            if (heartTimer_ == 0) LogError(L"reset heart timer failed.");
          }
          auto* info = new RET_QUOTE_CONNECT_INFO;
          info->linkId = link_->linkId;
          info->channel = channel_;
          info->connectMs = static_cast<int32_t>(GetConnectTime());
          Deliver();
          Publish(info, WM_QUOTE_TRANS_CONNECTED);
        }
      }
      HandOver();
    } else {
      notified_ = false;
    }
    if (!PumpMessage()) break;
  }
  Log(L"disable connection");
  KillTimers(true);
  Close();
  ResetLink();
  DrainPosted();
  return ExitInstance();
}

BOOL CQuoteEngineBase::PreTranslateMessage(MSG* msg) {
  if (msg->hwnd != nullptr) return FALSE;
  switch (msg->message) {
    case WM_QUOTE_ENGINE_RECV:
      OnRecvPack();
      Deliver();
      return TRUE;
    case WM_QUOTE_ENGINE_SEND: OnQueueReq(reinterpret_cast<QuoteReqPack*>(msg->lParam)); return TRUE;
    case WM_QUOTE_ENGINE_CONNECT: OnConnectServer(reinterpret_cast<QuoteLinkRequest*>(msg->lParam)); return TRUE;
    case WM_QUOTE_ENGINE_CLOSED: OnConnectionClosed(static_cast<int>(msg->wParam), msg->lParam); return TRUE;
    case WM_QUOTE_ENGINE_SENT: OnReqSent(); return TRUE;
    case WM_QUOTE_ENGINE_CANCEL: OnCancelReq(static_cast<uint64_t>(msg->lParam)); return TRUE;
    case WM_NULL: return TRUE;  // a wake-up: the loop looks at the link again
    default: return FALSE;
  }
}

// --- socket events (reactor thread)

void CQuoteEngineBase::OnClose(int err) {
  Close();
  ::PostThreadMessage(m_nThreadID, WM_QUOTE_ENGINE_CLOSED, static_cast<WPARAM>(err), linkEpoch_.load());
}

void CQuoteEngineBase::OnData(const char* data, int len, int flags) {
  SelectClient::OnData(data, len, flags);
  ::PostThreadMessage(m_nThreadID, WM_QUOTE_ENGINE_RECV, static_cast<WPARAM>(len), 0);
}

void CQuoteEngineBase::OnSent(const char*, int len) {
  ::PostThreadMessage(m_nThreadID, WM_QUOTE_ENGINE_SENT, static_cast<WPARAM>(len), 0);
}

void CQuoteEngineBase::OnConnected() { ::PostThreadMessage(m_nThreadID, WM_NULL, 0, 0); }

// --- engine thread

void CQuoteEngineBase::FreeReq(QuoteReqPack* req) {
  delete req;
  --queuedReqs_;
}

bool CQuoteEngineBase::AdmitReq() {
  if (queuedReqs_.fetch_add(1) < kMaxQueuedReqs) return true;
  --queuedReqs_;
  if (!capLogged_.exchange(true)) Log(L"request refused: %d requests are waiting already", kMaxQueuedReqs);
  return false;
}

void CQuoteEngineBase::DrainPosted() {
  MSG msg;
  while (PeekMessage(&msg, reinterpret_cast<HWND>(static_cast<intptr_t>(-1)), 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    if (msg.message == WM_QUOTE_ENGINE_SEND) FreeReq(reinterpret_cast<QuoteReqPack*>(msg.lParam));
    if (msg.message == WM_QUOTE_ENGINE_CONNECT) delete reinterpret_cast<QuoteLinkRequest*>(msg.lParam);
  }
}

void CQuoteEngineBase::OnQueueReq(QuoteReqPack* req) {
  if (req) pendingReqs_.push_back(req);
}

void CQuoteEngineBase::HandOver() {
  while (!pendingReqs_.empty()) {
    QuoteReqPack* r = pendingReqs_.front();
    if (r->state == kReqQueued) {
      Log(L"sent req unReserveVal=%d pack.packId=%d length=%d", r->reserveVal, r->packId,
          static_cast<int>(r->bytes.size()));
      if (r->bytes.empty()) {  // nothing goes out, so no socket notice will come for it
        pendingReqs_.pop_front();
        FreeReq(r);
        continue;
      }
      r->state = kReqHandedOver;
      QueueSend(r->bytes.data(), r->bytes.size());
      return;
    }
    pendingReqs_.pop_front();
    FreeReq(r);
  }
}

void CQuoteEngineBase::OnReqSent() {
  if (pendingReqs_.empty() || pendingReqs_.front()->state != kReqHandedOver) return;
  QuoteReqPack* r = pendingReqs_.front();
  Log(L"has sent req pack.packId=%d", r->packId);
  // Answers are matched by the owner, not against sent requests: a sent request is done with.
  pendingReqs_.pop_front();
  FreeReq(r);
}

void CQuoteEngineBase::OnCancelReq(uint64_t handle) {
  if (handle == 0) return;
  for (auto it = pendingReqs_.begin(); it != pendingReqs_.end(); ++it) {
    QuoteReqPack* r = *it;
    if (r->handle != handle) continue;
    Log(L"cancel req pack.packId=%d length=%d", r->packId, static_cast<int>(r->bytes.size()));
    if (r->state == kReqQueued) {
      pendingReqs_.erase(it);
      FreeReq(r);
    } else {
      r->state = kReqCancelled;
    }
    return;
  }
}

void CQuoteEngineBase::OnConnectServer(QuoteLinkRequest* link) {
  if (link == nullptr || link->host.empty() || link->port < 1) {
    delete link;
    return;
  }
  ResetLink();
  if (IsValidSocket(GetSocket())) {
    if (LogsForceReconnect()) Log(L"IsConnected and force reconnect %s:%d", link->host.c_str(), link->port);
    KillTimers(true);
  }
  // The old socket goes quietly; a close notice of it still queued is recognised as stale.
  Close();
  ++linkEpoch_;
  notified_ = false;
  {
    Locker<CriticalSection> lock(&recvLock_);
    RecvClear();
  }
  inbox_.clear();
  inboxHead_ = 0;
  carry_.clear();
  link_ = link;
  if (link->proxy.type != kProxyNone)
    Log(L"begin proxy type=%d server=%S:%d", link->proxy.type, link->proxy.host, link->proxy.port);
  Log(L"begin connect %s:%d", link->host.c_str(), link->port);
  const std::string host = win::WideToMultiByte(link->host, CP_ACP);
  const ProxySettings* proxy = link->proxy.type != kProxyNone ? &link->proxy : nullptr;
  if (!StartConnect(host.c_str(), static_cast<uint16_t>(link->port & 0xFFFF), proxy)) {
    // Failed before anything was under way (no address, no socket): the owner hears of it as of any
    // other failed connect.
    const int err = WSAGetLastError();
    Close();
    OnConnectionClosed(err, linkEpoch_.load());
  }
}

void CQuoteEngineBase::OnConnectionClosed(int err, LPARAM epoch) {
  if (epoch != linkEpoch_.load()) return;  // the notice of a socket replaced since
  wchar_t text[1024] = {};
  GetSocketErrorText(err, text, 1024);
  LogError(L"socket connection closed,err=[%d]%s", err, text);
  ForceClose();
}

void CQuoteEngineBase::ForceClose() {
  if (link_ == nullptr) return;
  const bool wasUp = linkUp_;
  if (!wasUp) {
    LogError(L"connect failed and force close");
    PostTransError(kQuoteConnectFailed, L"connect failed", 0, link_->linkId, 0);
  } else {
    LogError(L"force disable connection and reconnection");
  }
  DisableConnection();
  if (wasUp) {
    LogError(L"send exception error msg");
    PostTransError(kQuoteConnectionLost, L"", 0, 0, 0);
  }
}

void CQuoteEngineBase::KillTimers(bool heartToo) {
  if (heartToo && heartTimer_) {
    KillTimer(nullptr, heartTimer_);
    heartTimer_ = 0;
  }
  if (reqTimer_) {
    KillTimer(nullptr, reqTimer_);
    reqTimer_ = 0;
  }
}

void CQuoteEngineBase::DisableConnection() {
  Log(L"disable connection");
  KillTimers(true);
  Close();
  ResetLink();
}

void CQuoteEngineBase::ResetLink() {
  for (QuoteReqPack* r : pendingReqs_) FreeReq(r);
  pendingReqs_.clear();
  linkUp_ = false;
  delete link_;
  link_ = nullptr;
}

void CQuoteEngineBase::OnTimer(UINT_PTR id) {
  if (id != 0 && id == reqTimer_)
    OnRequestTimerTick();
  else if (id != 0 && id == heartTimer_)
    OnHeartTick();
}

void CQuoteEngineBase::OnRequestTimerTick() {
  if (pendingReqs_.empty()) return;
  QuoteReqPack* r = pendingReqs_.front();
  if (r->state == kReqQueued) return;
  if (r->waited >= 60000) {
    PostTransError(kQuoteResponseTimeout, L"recv response pkg timeout", r->packId, r->reserveVal, 0);
    LogError(L"recv timeout,discard pack.packId=%d ReserveVal=%d", r->packId, r->reserveVal);
    ForceClose();
  } else {
    r->waited += 3000;
  }
}

void CQuoteEngineBase::PostTransError(int kind, const std::wstring& text, int packId, int reserveVal, int errorId) {
  auto* info = new RET_QUOTE_TRANS_ERROR_INFO;
  info->kind = kind;
  info->packId = packId;
  info->reserveVal = reserveVal;
  info->errorId = errorId;
  info->text = text;
  info->channel = channel_;
  info->linkSerial = linkSerial_;
  Deliver();
  Publish(info, WM_QUOTE_TRANS_ERROR);
}

void CQuoteEngineBase::PublishData(std::vector<char>&& body, int packId, int reserveVal, int elapsed,
                                   int headerWord, int linkSerial) {
  auto* data = new RET_QUOTE_TRANS_MSG_DATA;
  data->body = std::move(body);
  data->packId = packId;
  data->reserveVal = reserveVal;
  data->channel = channel_;
  data->elapsed = elapsed;
  data->linkSerial = linkSerial;
  data->headerWord = headerWord;
  data->AddRef();  // the creator's reference, given back once the answer is out
  outboxBytes_ += data->body.size();
  outbox_.push_back(data);
  if (outbox_.size() >= kOutboxAnswers || outboxBytes_ >= kOutboxBytes) Deliver();
}

void CQuoteEngineBase::Deliver() {
  if (outbox_.empty()) return;
  outboxIds_.resize(outbox_.size());
  CQuoteMsgDatas* store = CQuoteMsgDatas::GetInstance();
  store->PushAll(outbox_.data(), outboxIds_.data(), outbox_.size());
  outboxParams_.assign(outboxIds_.begin(), outboxIds_.end());
  CQuoteTransOper* facade = TheQuoteTransOper();
  // One message per answer, all posted under one lock of the owner's queue.
  const size_t posted = facade ? facade->PostAllToWindow(WM_QUOTE_TRANS_DATA, outboxParams_.data(), outbox_.size()) : 0;
  for (size_t i = 0; i < outbox_.size(); ++i) {
    if (i >= posted) DropUnposted(store, outboxIds_[i]);
    outbox_[i]->Release();
  }
  outbox_.clear();
  outboxBytes_ = 0;
}

void CQuoteEngineBase::Log(const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  LogV(false, format, ap);
  va_end(ap);
}

void CQuoteEngineBase::LogError(const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  LogV(true, format, ap);
  va_end(ap);
}

void CQuoteEngineBase::LogV(bool urgent, const wchar_t* format, va_list ap) {
  LineBuf line;
  va_list copy;
  va_copy(copy, ap);
  const bool plain = FormatPlain(line, format, copy);
  va_end(copy);
  if (plain) {
    if (line.size != 0) WriteTransLog(LogTag(), std::string_view(line.text, line.size), urgent);
    return;
  }
  std::wstring text = win::FormatV(format, ap);
  if (text.size() > kLogChars - 1) text.resize(kLogChars - 1);
  if (!text.empty()) WriteTransLog(LogTag(), text.c_str(), urgent);
}
