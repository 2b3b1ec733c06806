#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "DealwireImpl.h"
#include "TradeEngine.h"
#include "transport/TaskPool.h"
#include "transport/TransLog.h"
#include "win/codepage.h"
#include "win/message.h"
#include "win/thread.h"
#include "win/window.h"

namespace dealwire {

namespace {

std::atomic<HWND> g_dataWindow{nullptr};
std::mutex g_errorMutex;
std::set<HWND> g_errorWindows;

struct Registry {
  std::mutex m;
  int32_t counter = 0;
  std::unordered_map<int32_t, CUnknown*> records;
  ~Registry() {
    for (auto& [id, r] : records)
      if (r) r->Release();
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

TransLogWriter& TheLog() {
  static TransLogWriter writer({L"\\StkTransOper.log", L"\\StkTransOperOld.log", 8388608ull, {}});
  return writer;
}

}  // namespace

void SetDataWindow(HWND wnd) { g_dataWindow = wnd; }
HWND DataWindow() { return g_dataWindow.load(); }

void AddErrorWindow(HWND wnd) {
  std::lock_guard lock(g_errorMutex);
  g_errorWindows.insert(wnd);
}

void RemoveErrorWindow(HWND wnd) {
  std::lock_guard lock(g_errorMutex);
  g_errorWindows.erase(wnd);
}

std::vector<HWND> ErrorWindows() {
  std::lock_guard lock(g_errorMutex);
  return {g_errorWindows.begin(), g_errorWindows.end()};
}

int32_t RegisterRecord(CUnknown* record) {
  Registry& r = TheRegistry();
  if (record) record->AddRef();
  std::lock_guard lock(r.m);
  int32_t id;
  do {
    r.counter = static_cast<int32_t>(static_cast<uint32_t>(r.counter) + 1);
    id = r.counter;
  } while (id <= 0 || r.records.count(id) != 0);  // after a wrap, ids still held are skipped
  r.records.emplace(id, record);
  return id;
}

CUnknown* TakeRecord(int32_t id) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.m);
  auto it = r.records.find(id);
  if (it == r.records.end()) return nullptr;
  CUnknown* record = it->second;
  r.records.erase(it);
  return record;
}

bool PostRecord(HWND wnd, UINT msg, CUnknown* record) {
  record->AddRef();
  const int32_t id = RegisterRecord(record);
  const bool posted = wnd != nullptr && IsWindow(wnd) && PostMessage(wnd, msg, 0, id) != FALSE;
  // A record no window will fetch would stay in the registry for the life of the process.
  if (!posted)
    if (CUnknown* back = TakeRecord(id)) back->Release();
  record->Release();
  return posted;
}

void WriteTradeTransLog(std::string_view source, std::string_view category, std::string_view text, bool urgent) {
  if (text.empty()) return;
  std::string prefix(source);
  prefix += '-';
  prefix += std::to_string(GetCurrentThreadId());
  prefix += '-';
  prefix += category;
  TheLog().Write(prefix, text, urgent);
}

void FlushTradeTransLog() { TheLog().Flush(); }

std::wstring TradeTransLogPath() { return TheLog().LogPath(); }

}  // namespace dealwire

namespace {

std::mutex g_poolMutex;
int g_poolUsers = 0;

void SockLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SockLog(const char* format, ...) {
  char line[512];
  va_list ap;
  va_start(ap, format);
  const int n = std::vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  if (n > 0)
    dealwire::WriteTradeTransLog("sockthread", "socketoper",
                                 std::string_view(line, std::min<size_t>(static_cast<size_t>(n), sizeof line - 1)));
}

class CStkTransOper final : public IStkTransOper {
 public:
  CStkTransOper() {
    std::lock_guard lock(g_poolMutex);
    if (g_poolUsers++ == 0) AcquireTaskPool();
  }
  ~CStkTransOper() override {
    for (auto& [account, engine] : threads_) engine->PostThreadMessage(WM_QUIT, 0, 0);
    for (auto& [account, engine] : threads_) Destroy(engine);
    threads_.clear();
    for (CExTradeTransEngine* e : speedTests_) e->PostThreadMessage(WM_QUIT, 0, 0);
    for (CExTradeTransEngine* e : speedTests_) Destroy(e);
    speedTests_.clear();
    dealwire::FlushTradeTransLog();
    std::lock_guard lock(g_poolMutex);
    if (--g_poolUsers == 0) ReleaseTaskPool();
  }

  void ConnectTradeServer(std::string account, HWND wnd, std::wstring host, int port,
                          const TRANS_PROXY_INFO* proxy, int32_t context) override {
    if (host.empty() || port <= 0 || wnd == nullptr || !IsWindow(wnd)) {
      SockLog("connect server return");
      if (wnd != nullptr && IsWindow(wnd)) PostConfigError(wnd, account, context, L"server config is not exist");
      return;
    }
    CExTradeTransEngine* engine = GetTradeComThread(account);
    SockLog("get %s com thread %s", account.c_str(), engine ? "ExTradeComTread" : "null");
    if (engine == nullptr) {
      PostConfigError(wnd, account, context, L"create thread failed");
      return;
    }
    PostConnect(engine, TM_TRANS_CONNECT, wnd, std::move(host), port, proxy, context);
  }

  bool RequestTradeServer(HWND wnd, std::string account, const char* data, unsigned length, unsigned functionNumber,
                          int mode, unsigned requestId) override {
    if (wnd == nullptr || wnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1)) || account.empty() ||
        data == nullptr || length < 1) {
      SockLog("RequestTradeServer failed empty");
      return false;
    }
    CExTradeTransEngine* engine = Find(account);
    if (engine == nullptr) {
      SockLog("FindTradeComThread failed, %s", account.c_str());
      return false;
    }
    auto* info = new TRANS_SEND_INFO;
    info->wnd = wnd;
    info->account = std::move(account);
    info->packType = 1;
    info->functionNumber = static_cast<int32_t>(functionNumber);
    info->mode = mode;
    info->body.assign(data, length);
    info->requestId = static_cast<int32_t>(requestId);
    if (engine->PostThreadMessage(TM_TRANS_SEND, 0, reinterpret_cast<LPARAM>(info))) return true;
    delete info;
    return false;
  }

  bool SetNotifyWnd(HWND wnd) override {
    if (wnd == nullptr || !IsWindow(wnd)) return false;
    dealwire::SetDataWindow(wnd);
    return true;
  }

  void CancelRequests(HWND wnd, std::string account) override { Cancel(wnd, std::move(account), 0, 0); }
  void CancelRequest(HWND wnd, std::string account, unsigned functionNumber, unsigned requestId) override {
    Cancel(wnd, std::move(account), functionNumber, requestId);
  }

  void DisconnectTradeServer(std::string account) override {
    auto it = threads_.find(account);
    if (it == threads_.end()) return;
    CExTradeTransEngine* engine = it->second;
    threads_.erase(it);
    engine->PostThreadMessage(WM_QUIT, 0, 0);
    Destroy(engine);
  }

  void AddErrorNotifyWnd(HWND wnd) override {
    if (wnd) dealwire::AddErrorWindow(wnd);
  }
  void RemoveErrorNotifyWnd(HWND wnd) override {
    if (wnd) dealwire::RemoveErrorWindow(wnd);
  }

  void TestServerSpeed(HWND wnd, std::wstring host, int port, const TRANS_PROXY_INFO* proxy, int32_t context) override {
    ReapSpeedTests();
    if (host.empty() || port <= 0 || wnd == nullptr || !IsWindow(wnd)) {
      SockLog("connect test server return(%d)", context);
      if (wnd != nullptr && IsWindow(wnd)) PostConfigError(wnd, {}, context, L"server config is not exist");
      return;
    }
    CExTradeTransEngine* engine = Start({}, true);
    if (engine == nullptr) return;
    speedTests_.push_back(engine);
    PostConnect(engine, TM_TRANS_SPEED_TEST, wnd, std::move(host), port, proxy, context);
  }

  int32_t RegisterMsgData(CUnknown* record) override { return dealwire::RegisterRecord(record); }
  CUnknown* GetMsgData(int32_t id) override { return dealwire::TakeRecord(id); }

 private:
  static void PostConnect(CExTradeTransEngine* engine, UINT msg, HWND wnd, std::wstring host, int port,
                          const TRANS_PROXY_INFO* proxy, int32_t context) {
    auto* info = new TRANS_CONNECT_INFO;
    info->wnd = wnd;
    info->host = std::move(host);
    info->port = port;
    if (proxy) info->proxy = *proxy;
    info->context = context;
    if (!engine->PostThreadMessage(msg, 0, reinterpret_cast<LPARAM>(info))) delete info;
  }

  static void PostConfigError(HWND wnd, const std::string& account, int32_t context, const wchar_t* text) {
    auto* rec = new RET_TRANS_ERROR_INFO;
    rec->account = account;
    rec->kind = CONNECT_ERROR_TYPE;
    rec->requestId = context;
    rec->text = text;
    rec->stage = kStageKeyExchange;
    dealwire::PostRecord(wnd, WM_TRADE_TRANS_ERROR, rec);
  }

  static CExTradeTransEngine* Start(const std::string& account, bool speedTest) {
    auto* engine = new CExTradeTransEngine;
    engine->SetAccount(account);
    if (speedTest) engine->SetSpeedTest();
    engine->JoinReactor();
    if (!engine->CreateThread(CREATE_SUSPENDED)) {
      SockLog("%s AfxBeginThread failed", account.c_str());
      engine->LeaveReactor();
      delete engine;
      return nullptr;
    }
    engine->ResumeThread();
    engine->WaitMsgLoop();
    return engine;
  }

  static void Destroy(CExTradeTransEngine* engine) {
    engine->WaitForExit();
    engine->LeaveReactor();
    delete engine;
  }

  CExTradeTransEngine* Find(const std::string& account) {
    auto it = threads_.find(account);
    return it == threads_.end() ? nullptr : it->second;
  }

  CExTradeTransEngine* GetTradeComThread(const std::string& account) {
    if (account.empty()) return nullptr;
    auto it = threads_.find(account);
    if (it != threads_.end()) {
      if (!it->second->Finished()) return it->second;
      Destroy(it->second);
      threads_.erase(it);
    }
    CExTradeTransEngine* engine = Start(account, false);
    if (engine) threads_[account] = engine;
    return engine;
  }

  void Cancel(HWND wnd, std::string account, unsigned functionNumber, unsigned requestId) {
    if (wnd == nullptr || wnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1)) || account.empty()) return;
    CExTradeTransEngine* engine = Find(account);
    if (engine == nullptr) return;
    auto* info = new TRANS_SEND_INFO;
    info->wnd = wnd;
    info->account = std::move(account);
    info->functionNumber = static_cast<int32_t>(functionNumber);
    info->requestId = static_cast<int32_t>(requestId);
    if (!engine->PostThreadMessage(TM_TRANS_CANCEL, 0, reinterpret_cast<LPARAM>(info))) delete info;
  }

  // Speed-test engines end by themselves; their objects are deleted here once their thread is done.
  void ReapSpeedTests() {
    for (auto it = speedTests_.begin(); it != speedTests_.end();) {
      if ((*it)->Finished()) {
        Destroy(*it);
        it = speedTests_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::map<std::string, CExTradeTransEngine*> threads_;
  std::vector<CExTradeTransEngine*> speedTests_;
};

}  // namespace

IStkTransOper* CreateStkTransOper() { return new (std::nothrow) CStkTransOper; }
