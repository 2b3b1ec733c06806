#include <zlib.h>

#include <cwchar>
#include <iterator>
#include <string>

#include "QuoteEngines.h"
#include "QuoteTransOperImpl.h"
#include "transport/TransLog.h"
#include "win/clock.h"
#include "win/codepage.h"
#include "win/message.h"
#include "win/thread.h"

namespace {

std::atomic<CQuoteTransOper*> g_facade{nullptr};
std::mutex g_createMutex;
std::atomic<int32_t> g_linkSerial{0};
std::atomic<uint64_t> g_nextHandle{0};

constexpr size_t kSpareNodes = 64;

// Channel numbers in the order the engines are kept and walked.
constexpr int kStoredOrder[14] = {1, 2, 3, 4, 5, 8, 11, 6, 12, 7, 9, 14, 10, 13};

void CopyAnsi(char (&dst)[260], const wchar_t* src, size_t maxChars) {
  std::string s = win::WideToMultiByte(src, CP_ACP);
  if (s.size() > maxChars) s.resize(maxChars);
  std::memcpy(dst, s.data(), s.size());
  dst[s.size()] = '\0';
}

void PutU16(std::vector<char>& v, uint16_t x) {
  v.push_back(static_cast<char>(x & 0xFF));
  v.push_back(static_cast<char>(x >> 8));
}

}  // namespace

CQuoteTransOper* TheQuoteTransOper() { return g_facade.load(); }

namespace {

TransLogWriter& TheTransLog() {
  static TransLogWriter writer({L"\\QuoteTransOper.log", L"\\QuoteTransOperOld.log", 16777216ull, {}});
  return writer;
}

// "thread id-tag" in ASCII on the stack; false for a tag that is not short plain ASCII.
bool AsciiPrefix(const wchar_t* tag, char (&out)[96], size_t* len) {
  char digits[12];
  int d = 0;
  for (unsigned long id = GetCurrentThreadId(); d == 0 || id != 0; id /= 10) digits[d++] = static_cast<char>('0' + id % 10);
  size_t n = 0;
  while (d > 0) out[n++] = digits[--d];
  out[n++] = '-';
  for (const wchar_t* t = tag ? tag : L""; *t; ++t) {
    if (n == sizeof out || static_cast<uint32_t>(*t) >= 0x80) return false;
    out[n++] = static_cast<char>(*t);
  }
  *len = n;
  return true;
}

}  // namespace

int WriteTransLog(const wchar_t* tag, const wchar_t* text, bool urgent) {
  TheTransLog().Write((std::to_wstring(GetCurrentThreadId()) + L"-" + (tag ? tag : L"")).c_str(), text, urgent);
  return 0;
}

int WriteTransLog(const wchar_t* tag, std::string_view asciiText, bool urgent) {
  char prefix[96];
  size_t n = 0;
  if (AsciiPrefix(tag, prefix, &n))
    TheTransLog().Write(std::string_view(prefix, n), asciiText, urgent);
  else
    WriteTransLog(tag, std::wstring(asciiText.begin(), asciiText.end()).c_str(), urgent);
  return 0;
}

void FlushTransLog() { TheTransLog().Flush(); }

void SetQuotePacketLimits(uint32_t maxPacket, uint32_t maxInflated) {
  SetTransportLimits(TransportLimits{maxPacket, maxInflated});
}

// --- message store

CQuoteMsgDatas::CQuoteMsgDatas() {
  spare_.reserve(kSpareNodes);
  entries_.reserve(kSpareNodes);  // answers waiting for the owner are few: no rehash on the way
  WriteTransLog(L"CQuoteMsgDatas", L"Init");
}

CQuoteMsgDatas::~CQuoteMsgDatas() {
  for (Slot& slot : slots_)
    if (slot.id != 0 && slot.answer) slot.answer->Release();
  for (auto& [id, answer] : entries_)
    if (answer) answer->Release();
  entries_.clear();
  WriteTransLog(L"CQuoteMsgDatas", L"Destroy");
}

CQuoteMsgDatas* CQuoteMsgDatas::GetInstance() {
  static CQuoteMsgDatas store;
  return &store;
}

bool CQuoteMsgDatas::Held(int32_t id) const {
  return slots_[static_cast<uint32_t>(id) % kSlots].id == id || (!entries_.empty() && entries_.count(id) != 0);
}

int CQuoteMsgDatas::Push(CUnknown* answer) {
  std::lock_guard lock(mutex_);
  return PushLocked(answer);
}

void CQuoteMsgDatas::PushAll(CUnknown* const* answers, int* ids, size_t n) {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < n; ++i) ids[i] = PushLocked(answers[i]);
}

int CQuoteMsgDatas::PushLocked(CUnknown* answer) {
  // After the counter wraps, ids still held are skipped rather than reused.
  int32_t id;
  do {
    counter_ = static_cast<int32_t>(static_cast<uint32_t>(counter_) + 1);
    id = counter_;
  } while (id == 0 || Held(id));
  if (answer) answer->AddRef();
  Slot& slot = slots_[static_cast<uint32_t>(id) % kSlots];
  if (slot.id == 0) {
    slot.id = id;
    slot.answer = answer;
  } else if (spare_.empty()) {
    entries_.emplace(id, answer);
  } else {
    Map::node_type node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = id;
    node.mapped() = answer;
    entries_.insert(std::move(node));
  }
  return id;
}

void CQuoteMsgDatas::Pop(CUnknown** out, int id) {
  if (out) *out = nullptr;
  if (id == 0) return;
  CUnknown* answer = nullptr;
  {
    std::lock_guard lock(mutex_);
    Slot& slot = slots_[static_cast<uint32_t>(id) % kSlots];
    if (slot.id == id) {
      answer = slot.answer;
      slot = Slot{};
    } else {
      auto it = entries_.find(id);
      if (it == entries_.end()) return;
      answer = it->second;
      Map::node_type node = entries_.extract(it);
      if (spare_.size() < kSpareNodes) spare_.push_back(std::move(node));
    }
  }
  if (out)
    *out = answer;  // the store's reference passes to the caller
  else if (answer)
    answer->Release();
}

// --- facade

IQuoteTransOper* IQuoteTransOper::CreateQuoteTransOper() {
  std::lock_guard lock(g_createMutex);
  if (CQuoteTransOper* existing = g_facade.load()) return existing;
  auto* facade = new (std::nothrow) CQuoteTransOper;
  g_facade = facade;
  return facade;
}

void IQuoteTransOper::DestroyQuoteTransOper(IQuoteTransOper* p) {
  if (p == nullptr) return;
  {
    std::lock_guard lock(g_createMutex);
    CQuoteTransOper* expected = static_cast<CQuoteTransOper*>(p);
    g_facade.compare_exchange_strong(expected, nullptr);
  }
  p->Release();
}

CQuoteTransOper::CQuoteTransOper() { AcquireTaskPool(); }

CQuoteTransOper::~CQuoteTransOper() = default;

int CQuoteTransOper::Slot(int channel) {
  for (int i = 0; i < 14; ++i)
    if (kStoredOrder[i] == channel) return i;
  return -1;
}

void CQuoteTransOper::RegisterWindow(HWND wnd) { wnd_ = wnd; }

void CQuoteTransOper::SetParam(int value) { param_ = value; }

CQuoteEngineBase* CQuoteTransOper::CreateEngine(int channel) {
  CQuoteEngineBase* engine = nullptr;
  switch (channel) {
    case 1: case 2: case 3: engine = new CQuoteTransEngine; break;
    case 4: engine = new CQuotePcEngine; break;
    case 5: case 8: case 11: engine = new CQuoteMdsWpEngine; break;
    case 6: case 12: engine = new CQuotePCHistoryEngine; break;
    case 7: engine = new CQuoteServerListEngine; break;
    case 9: case 14: engine = new CQuoteMineEngine; break;
    case 10: engine = new CQuoteStockDictEngine; break;
    case 13: engine = new CQuoteExtendEngine; break;
    default: return nullptr;
  }
  engine->SetChannel(channel);
  engine->SetParam(param_);
  // Every engine has a serial of its own: its failure notices carry it, so the owner can tell the
  // notices of an engine it has replaced. Only the MdsWp kind also puts it on its data.
  engine->SetLinkSerial(++g_linkSerial);
  engine->JoinReactor();  // built to the last derived class: the reactor may call it now
  if (!engine->CreateThread(CREATE_SUSPENDED)) {
    engine->LeaveReactor();
    delete engine;
    return nullptr;
  }
  engine->ResumeThread();
  engine->WaitMsgLoop();
  return engine;
}

void CQuoteTransOper::RetireEngine(int slot, CQuoteEngineBase* engine) {
  std::lock_guard lock(postMutex_);
  engines_[slot] = nullptr;
  threadIds_[slot] = 0;
  engine->PostThreadMessage(WM_QUIT, 0, 0);
}

void CQuoteTransOper::DestroyEngine(CQuoteEngineBase* engine) {
  engine->WaitForExit();
  engine->LeaveReactor();  // before any destructor of the engine runs
  delete engine;
}

int CQuoteTransOper::Connect(std::wstring host, int port, const TRANS_PROXY_INFO* proxy, int channel) {
  const int slot = Slot(channel);
  if (slot < 0) return -1;
  const std::string ansiHost = win::WideToMultiByte(host, CP_ACP);
  if (ansiHost.size() > 254) return -1;  // does not fit the socket's target field
  std::lock_guard lock(connectMutex_);
  CQuoteEngineBase* engine = engines_[slot];
  if (engine == nullptr) {
    engine = CreateEngine(channel);
    if (engine == nullptr) return -1;
    std::lock_guard postLock(postMutex_);
    threadIds_[slot] = engine->m_nThreadID;
    engines_[slot] = engine;
  }
  auto* link = new QuoteLinkRequest;
  link->host = std::move(host);
  link->port = port;
  if (proxy) {
    switch (proxy->nProxyType) {
      case 1: link->proxy.type = kProxyHttp; break;
      case 2: link->proxy.type = kProxySocks4a; break;
      case 3: link->proxy.type = kProxySocks5; break;
      default: link->proxy.type = kProxyNone; break;
    }
    if (link->proxy.type != kProxyNone) {
      CopyAnsi(link->proxy.host, proxy->szHost, 258);
      link->proxy.port = static_cast<uint16_t>(proxy->nPort & 0xFFFF);
      if (proxy->szUser[0] != L'\0') {
        link->proxy.useCredentials = 1;
        CopyAnsi(link->proxy.user, proxy->szUser, 258);
        CopyAnsi(link->proxy.password, proxy->szPassword, 258);
      }
    }
  }
  bool posted;
  {
    std::lock_guard postLock(postMutex_);
    posted = engine->PostThreadMessage(WM_QUOTE_ENGINE_CONNECT, 0, reinterpret_cast<LPARAM>(link));
  }
  if (!posted) delete link;
  return engine->GetLinkSerial();
}

std::vector<char> CQuoteTransOper::BuildRequestBytes(const char* data, int length, int packId, int channel) {
  std::vector<char> out;
  const bool hasData = data != nullptr && length > 0;
  if (channel >= 4) {
    if (hasData) out.assign(data, data + length);
    return out;
  }
  if (!hasData) {
    if (channel == 3) out = {'{', 0, 0, 0, 0, 0, 0, '}'};
    return out;
  }
  if (length > 0xFFFF) return out;  // the item length is a 16-bit field
  uint8_t flags = 0x02 | (channel == 3 ? 0x80 : 0);
  std::vector<char> item;
  if (length >= 64) {
    uLongf cap = static_cast<uLongf>(length < 10 ? 20 : length);
    std::vector<Bytef> packed;
    int rc;
    do {
      packed.resize(cap);
      uLongf got = cap;
      rc = compress2(packed.data(), &got, reinterpret_cast<const Bytef*>(data), static_cast<uLong>(length), 9);
      if (rc == Z_OK) packed.resize(got);
      cap *= 2;
    } while (rc == Z_BUF_ERROR);
    if (rc != Z_OK || packed.size() + 4 > 0xFFFF) return out;
    flags |= 0x04;
    PutU16(item, static_cast<uint16_t>(length));
    PutU16(item, static_cast<uint16_t>(packed.size()));
    item.insert(item.end(), packed.begin(), packed.end());
  } else {
    item.assign(data, data + length);
  }
  out.reserve(8192 > item.size() + 8 ? 8192 : item.size() + 8);
  out.push_back('{');
  PutU16(out, static_cast<uint16_t>(packId));
  out.push_back(static_cast<char>(flags));
  out.push_back(0);
  PutU16(out, static_cast<uint16_t>(item.size()));
  out.insert(out.end(), item.begin(), item.end());
  out.push_back('}');
  return out;
}

QuoteReqPack* CQuoteTransOper::Send(const char* data, int length, int packId, int reserveVal, int channel) {
  const int slot = Slot(channel);
  if (slot < 0) return nullptr;
  if (engines_[slot].load() == nullptr) return nullptr;
  if (channel <= 3 && data != nullptr && length > 0xFFFF) return nullptr;
  auto* req = new QuoteReqPack;
  req->packId = static_cast<uint16_t>(packId);
  req->reserveVal = reserveVal;
  req->created = GetTickCount();
  req->bytes = BuildRequestBytes(data, length, packId, channel);
  req->handle = ++g_nextHandle;
  const uint64_t handle = req->handle;
  {
    // Handed over only to an engine still in its slot: its loop takes the request before the WM_QUIT
    // of a Disconnect or Release, which is posted under the same lock.
    std::lock_guard lock(postMutex_);
    CQuoteEngineBase* engine = engines_[slot].load();
    if (engine != nullptr && engine->AdmitReq() &&
        ::PostThreadMessage(threadIds_[slot].load(), WM_QUOTE_ENGINE_SEND, 0, reinterpret_cast<LPARAM>(req)))
      return HandleToPointer(handle);
    if (engine != nullptr) engine->ForgetReq();
  }
  delete req;
  return nullptr;
}

void CQuoteTransOper::Cancel(QuoteReqPack* handle, int channel) {
  const int slot = Slot(channel);
  if (slot < 0 || handle == nullptr) return;
  std::lock_guard lock(postMutex_);
  const DWORD thread = threadIds_[slot];
  if (thread == 0 || engines_[slot].load() == nullptr) return;
  ::PostThreadMessage(thread, WM_QUOTE_ENGINE_CANCEL, 0, static_cast<LPARAM>(PointerToHandle(handle)));
}

void CQuoteTransOper::Disconnect(int channel) {
  const int slot = Slot(channel);
  if (slot < 0) return;
  std::lock_guard lock(connectMutex_);
  CQuoteEngineBase* engine = engines_[slot].load();
  if (engine == nullptr) return;
  RetireEngine(slot, engine);
  if (channel <= 3) {
    DestroyEngine(engine);
    return;
  }
  std::lock_guard wl(waitersMutex_);
  waiters_.emplace_back([engine] { DestroyEngine(engine); });
}

int CQuoteTransOper::PutAnswer(CUnknown* answer) { return CQuoteMsgDatas::GetInstance()->Push(answer); }

CUnknown** CQuoteTransOper::GetAnswer(CUnknown** out, int id) {
  CQuoteMsgDatas::GetInstance()->Pop(out, id);
  return out;
}

void CQuoteTransOper::Release() {
  {
    std::lock_guard lock(connectMutex_);
    CQuoteEngineBase* retired[14] = {};
    for (int i = 0; i < 14; ++i)
      if ((retired[i] = engines_[i].load()) != nullptr) RetireEngine(i, retired[i]);
    for (CQuoteEngineBase* engine : retired)
      if (engine != nullptr) DestroyEngine(engine);
  }
  // Engines still stopping after a Disconnect are waited for too: nothing of them may outlive us.
  std::vector<std::thread> waiters;
  {
    std::lock_guard wl(waitersMutex_);
    waiters.swap(waiters_);
  }
  for (auto& t : waiters) t.join();
  ReleaseTaskPool();
  FlushTransLog();  // the engines' last lines are in the file when the owner is done with us
  delete this;
}

bool CQuoteTransOper::PostToWindow(UINT msg, WPARAM w, LPARAM l) {
  HWND wnd = wnd_.load();
  return wnd != nullptr && PostMessage(wnd, msg, w, l) != FALSE;
}

size_t CQuoteTransOper::PostAllToWindow(UINT msg, const LPARAM* ls, size_t n) {
  HWND wnd = wnd_.load();
  return wnd != nullptr ? pf::PostMessages(wnd, msg, 0, ls, n) : 0;
}

CQuoteEngineBase* CQuoteTransOper::FindEngineByThreadId(DWORD id) {
  // Thread ids are compared first, so no other engine's memory is read.
  for (int i = 0; i < 14; ++i)
    if (id != 0 && threadIds_[i].load() == id) return engines_[i].load();
  return nullptr;
}
