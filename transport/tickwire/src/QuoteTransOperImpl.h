// Inside the quote transport: the records handed to a channel thread, the message store, the
// facade and the log entry point.
#pragma once

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "tickwire/QuoteTransOper.h"
#include "transport/ProxyHandler.h"

// Thread messages of the channel engines.
#define WM_QUOTE_ENGINE_RECV 1280
#define WM_QUOTE_ENGINE_SEND 1281
#define WM_QUOTE_ENGINE_CONNECT 1286
#define WM_QUOTE_ENGINE_CLOSED 1289
#define WM_QUOTE_ENGINE_SENT 1296
#define WM_QUOTE_ENGINE_CANCEL 1297

// A connect request, owned by the engine thread once posted.
struct QuoteLinkRequest {
  std::wstring host;
  int32_t port = 0;
  ProxySettings proxy;  // proxy type (0, 2, 3, 4) to password
  int32_t linkId = 0;
};

// Request states.
constexpr int32_t kReqQueued = 0;
constexpr int32_t kReqHandedOver = 1;
constexpr int32_t kReqSent = 2;
constexpr int32_t kReqCancelled = 3;

struct QuoteReqPack {
  uint16_t packId = 0;
  int32_t waited = 0;
  int32_t reserveVal = 0;
  uint32_t created = 0;
  std::vector<char> bytes;
  int32_t state = kReqQueued;
  uint64_t handle = 0;  // what Send hands out and Cancel names: never reused
};

inline QuoteReqPack* HandleToPointer(uint64_t h) { return reinterpret_cast<QuoteReqPack*>(static_cast<uintptr_t>(h)); }
inline uint64_t PointerToHandle(const QuoteReqPack* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

// Held for a few instructions by the engines and the owner at once: a contender spins briefly
// before it sleeps, so a busy channel does not put the owner to sleep on every answer.
class BriefLock {
 public:
  BriefLock() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&m_, &attr);
    pthread_mutexattr_destroy(&attr);
  }
  ~BriefLock() { pthread_mutex_destroy(&m_); }
  BriefLock(const BriefLock&) = delete;
  BriefLock& operator=(const BriefLock&) = delete;
  void lock() { pthread_mutex_lock(&m_); }
  void unlock() { pthread_mutex_unlock(&m_); }

 private:
  pthread_mutex_t m_;
};

// Requests handed to one engine and not yet done with; Send fails beyond it.
constexpr int kMaxQueuedReqs = 100000;

class CQuoteMsgDatas {
 public:
  static CQuoteMsgDatas* GetInstance();
  ~CQuoteMsgDatas();
  int Push(CUnknown* answer);
  // Pushes n answers under one lock; their ids into ids[0..n).
  void PushAll(CUnknown* const* answers, int* ids, size_t n);
  void Pop(CUnknown** out, int id);

 private:
  CQuoteMsgDatas();
  bool Held(int32_t id) const;
  int PushLocked(CUnknown* answer);

  using Map = std::unordered_map<int32_t, CUnknown*>;
  BriefLock mutex_;
  // Ids are handed out in order and most are fetched soon: an answer sits in the slot of its id
  // (id 0: free) and goes to the map only when that slot is still taken.
  struct Slot {
    int32_t id = 0;
    CUnknown* answer = nullptr;
  };
  static constexpr size_t kSlots = 4096;
  std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
  Map entries_;
  // Map nodes of fetched answers, reused for the next ones: no allocation under the lock.
  std::vector<Map::node_type> spare_;
  int32_t counter_ = 0;
};

class CQuoteEngineBase;

class CQuoteTransOper final : public IQuoteTransOper {
 public:
  CQuoteTransOper();

  void RegisterWindow(HWND wnd) override;
  void SetParam(int value) override;
  int Connect(std::wstring host, int port, const TRANS_PROXY_INFO* proxy, int channel) override;
  QuoteReqPack* Send(const char* data, int length, int packId, int reserveVal, int channel) override;
  void Cancel(QuoteReqPack* handle, int channel) override;
  void Disconnect(int channel) override;
  int PutAnswer(CUnknown* answer) override;
  CUnknown** GetAnswer(CUnknown** out, int id) override;
  void Release() override;

  // False when no live window is registered to take it.
  bool PostToWindow(UINT msg, WPARAM w, LPARAM l);
  // msg with each of ls[0..n) in order; how many were posted.
  size_t PostAllToWindow(UINT msg, const LPARAM* ls, size_t n);
  CQuoteEngineBase* FindEngineByThreadId(DWORD id);

  // The request bytes Send puts on the wire for a channel.
  static std::vector<char> BuildRequestBytes(const char* data, int length, int packId, int channel);

 private:
  ~CQuoteTransOper();
  static int Slot(int channel);
  CQuoteEngineBase* CreateEngine(int channel);
  // Asks the engine's loop to end: out of its slot and WM_QUIT posted, under postMutex_.
  void RetireEngine(int slot, CQuoteEngineBase* engine);
  static void DestroyEngine(CQuoteEngineBase* engine);

  std::atomic<HWND> wnd_{nullptr};
  std::atomic<int> param_{0};
  std::atomic<CQuoteEngineBase*> engines_[14] = {};
  std::atomic<DWORD> threadIds_[14] = {};
  std::mutex connectMutex_;  // engine creation and removal
  // Held around every post to an engine and around taking one out of its slot (WM_QUIT posted before
  // it is let go): whatever Send hands over is ahead of the WM_QUIT in the engine's queue.
  // Lock order: connectMutex_, then postMutex_.
  std::mutex postMutex_;
  std::mutex waitersMutex_;
  std::vector<std::thread> waiters_;  // engines being stopped after Disconnect
};

// The process-wide facade (null once destroyed).
CQuoteTransOper* TheQuoteTransOper();

// One line of the transport log; an urgent one (an error) reaches the file at once, the others within
// a tenth of a second.
int WriteTransLog(const wchar_t* tag, const wchar_t* text, bool urgent = false);
// The same for a line of plain ASCII (the common case: no conversion).
int WriteTransLog(const wchar_t* tag, std::string_view asciiText, bool urgent = false);
// Writes out the lines still waiting.
void FlushTransLog();
