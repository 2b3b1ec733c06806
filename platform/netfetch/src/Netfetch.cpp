#include "netfetch/Netfetch.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ThreadPoster.h"
#include "win/codepage.h"
#include "win/thread.h"

namespace {

std::string ToUtf8(const wchar_t* text) {
  if (text == nullptr || *text == 0) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

std::mutex g_settingsMutex;
netfetch::Settings g_settings;

netfetch::Settings CurrentSettings() {
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  return g_settings;
}

// Everything the worker and the owning object share about one transfer.
struct TransferState {
  enum Phase { kIdle, kRunning, kEnded };

  std::mutex mutex;
  std::condition_variable ended;
  Phase phase = kIdle;
  bool abandoned = false;  // the object is being deleted: no end procedure, no completion
  bool completed = false;  // the completion was taken for delivery (it runs once at most)
  // The thread running the completion procedure now (0: none); a delete elsewhere waits for it.
  DWORD deliveringOn = 0;

  // Set before the start, read by the worker.
  uint64_t serial = 0;
  HttpTransferEndProc endProc = nullptr;
  HttpTransferSyncProc completion = nullptr;
  void* user = nullptr;
  int requestId = 0;
  HWND replyWindow = nullptr;
  unsigned timeoutMs = 0;
  bool collectCookies = false;
  std::string cookies;
  TRANS_PROXY_INFO proxy;
  bool hasProxy = false;
  size_t maxBody = 0;

  // Written by the worker until the end procedure has run.
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string body;
  std::string header;
  std::string receivedCookies;
  long status = 0;
  int endReason = kNetfetchEndNormal;
  unsigned endResult = 0;
  std::string failure;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* s = static_cast<TransferState*>(user);
  const size_t n = size * count;
  if (s->body.size() + n > s->maxBody) {
    s->failure = "answer larger than the body limit";
    return 0;  // CURLE_WRITE_ERROR ends the transfer
  }
  s->body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* s = static_cast<TransferState*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  // Every response (a proxy's CONNECT answer, an interim 100) starts afresh; the last one counts.
  if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
    s->header.clear();
    s->receivedCookies.clear();
  }
  s->header.append(data, n);
  if (line == "\r\n" || line == "\n") {
    // End of a header block: room for the announced body at once rather than growing by doubling.
    curl_off_t length = -1;
    if (curl_easy_getinfo(s->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0 &&
        static_cast<uint64_t>(length) <= s->maxBody) {
      s->body.reserve(static_cast<size_t>(length));
    }
  }
  if (s->collectCookies && line.size() > 11 && strncasecmp(line.data(), "Set-Cookie:", 11) == 0) {
    std::string_view value = line.substr(11);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    size_t end = value.find_first_of(";\r\n");
    if (end != std::string_view::npos) value = value.substr(0, end);
    if (!value.empty()) {
      if (!s->receivedCookies.empty()) s->receivedCookies += "; ";
      s->receivedCookies.append(value);
    }
  }
  return n;
}

class Worker {
 public:
  static Worker& Instance() {
    static Worker worker;
    return worker;
  }

  bool Add(const std::shared_ptr<TransferState>& state) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_multi == nullptr) return false;
    m_commands.push_back({Command::kAdd, state});
    Wake();
    return true;
  }

  void Stop(const std::shared_ptr<TransferState>& state) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_multi == nullptr) return;
    m_commands.push_back({Command::kStop, state});
    Wake();
  }

  bool IsWorkerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

  // Finished easy handles are reset and kept: a fresh handle per transfer costs a good part of a
  // small request's time on loopback.
  CURL* TakeEasy() {
    {
      std::lock_guard<std::mutex> lock(m_poolMutex);
      if (!m_pool.empty()) {
        CURL* e = m_pool.back();
        m_pool.pop_back();
        return e;
      }
    }
    return curl_easy_init();
  }
  void PutEasy(CURL* easy) {
    curl_easy_reset(easy);
    std::lock_guard<std::mutex> lock(m_poolMutex);
    if (m_pool.size() < kPoolSize) {
      m_pool.push_back(easy);
      return;
    }
    curl_easy_cleanup(easy);
  }

  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_quit = true;
      if (m_multi != nullptr) curl_multi_wakeup(m_multi);
    }
    if (m_thread.joinable()) m_thread.join();
    if (m_multi != nullptr) curl_multi_cleanup(m_multi);
    for (CURL* e : m_pool) curl_easy_cleanup(e);
    curl_global_cleanup();
  }

 private:
  struct Command {
    enum Kind { kAdd, kStop } kind;
    std::shared_ptr<TransferState> state;
  };

  Worker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    if (m_multi != nullptr) m_thread = std::thread([this] { Run(); });
  }

  // With m_mutex held. A worker that is watching (see Run) sees the command without the wake-up.
  void Wake() {
    m_commandCount.fetch_add(1, std::memory_order_release);
    if (!m_watching.load(std::memory_order_acquire)) curl_multi_wakeup(m_multi);
  }

  // After any event the worker keeps watching for a while instead of sleeping in poll: the answer
  // of a small request on a near server, or the next request of a caller that starts one from the
  // completion of the last, usually comes within it, and a sleeping thread's wake-up would cost
  // more than the answer itself.
  static constexpr auto kWatchFor = std::chrono::microseconds(150);

  void Run() {
    auto watchUntil = std::chrono::steady_clock::now();
    uint64_t seenCommands = 0;
    for (;;) {
      std::deque<Command> commands;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_quit) break;
        commands.swap(m_commands);
        seenCommands = m_commandCount.load(std::memory_order_relaxed);
      }
      bool event = !commands.empty();
      for (Command& c : commands) {
        if (c.kind == Command::kAdd) {
          AddNow(c.state);
        } else {
          StopNow(c.state);
        }
      }
      int running = 0;
      curl_multi_perform(m_multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        event = true;
        auto it = m_active.find(msg->easy_handle);
        if (it == m_active.end()) continue;
        std::shared_ptr<TransferState> state = it->second;
        const CURLcode code = msg->data.result;
        m_active.erase(it);
        curl_multi_remove_handle(m_multi, state->easy);
        if (code == CURLE_OK) {
          End(state, kNetfetchEndNormal);
        } else {
          if (state->failure.empty()) {
            state->failure = state->errorBuffer[0] != 0 ? state->errorBuffer : curl_easy_strerror(code);
          }
          End(state, kNetfetchEndFailed);
        }
      }
      const auto now = std::chrono::steady_clock::now();
      if (event) watchUntil = now + kWatchFor;
      if (now < watchUntil) {
        // Watching: the sockets without waiting, and new commands through their count.
        m_watching.store(true, std::memory_order_release);
        int ready = 0;
        curl_multi_poll(m_multi, nullptr, 0, 0, &ready);
        if (ready == 0 && m_commandCount.load(std::memory_order_acquire) == seenCommands) {
#if defined(__x86_64__) || defined(__i386__)
          __builtin_ia32_pause();
#endif
        }
        continue;
      }
      {
        // A command counted before this store was seen while watching or is seen by the next round;
        // one counted after it wakes the poll.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_watching.store(false, std::memory_order_release);
        if (m_quit || !m_commands.empty()) continue;
      }
      curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
    // Ending the process: whatever still runs ends as stopped, without callbacks.
    for (auto& [easy, state] : m_active) {
      curl_multi_remove_handle(m_multi, easy);
      {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->abandoned = true;
      }
      End(state, kNetfetchEndStopped);
    }
    m_active.clear();
  }

  void AddNow(const std::shared_ptr<TransferState>& state) {
    if (curl_multi_add_handle(m_multi, state->easy) != CURLM_OK) {
      state->failure = "the transfer could not join the worker";
      End(state, kNetfetchEndLibraryError);
      return;
    }
    m_active.emplace(state->easy, state);
  }

  void StopNow(const std::shared_ptr<TransferState>& state) {
    auto it = m_active.find(state->easy);
    if (it == m_active.end()) return;  // ended already
    m_active.erase(it);
    curl_multi_remove_handle(m_multi, state->easy);
    End(state, kNetfetchEndStopped);
  }

  // The one place a transfer ends: status, end procedure, then the completion is posted.
  static void End(const std::shared_ptr<TransferState>& state, int reason) {
    long status = 0;
    curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
    state->status = status;
    state->endReason = reason;
    bool abandoned;
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      abandoned = state->abandoned;
    }
    unsigned result = 0;
    if (!abandoned && state->endProc != nullptr) {
      result = state->endProc(state->user, reason != kNetfetchEndNormal ? 1 : 0, state->requestId);
    }
    bool post;
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->endResult = result;
      state->phase = TransferState::kEnded;
      post = !state->abandoned && state->completion != nullptr && state->replyWindow != nullptr;
      state->ended.notify_all();
    }
    if (post) netfetch::detail::ThreadPoster::PostCompletion(state->replyWindow, state->serial);
  }

  std::mutex m_mutex;
  std::deque<Command> m_commands;
  bool m_quit = false;
  std::atomic<uint64_t> m_commandCount{0};  // commands ever queued
  std::atomic<bool> m_watching{false};      // the worker is watching rather than asleep in poll
  CURLM* m_multi = nullptr;
  std::unordered_map<CURL*, std::shared_ptr<TransferState>> m_active;  // worker thread only
  static constexpr size_t kPoolSize = 16;
  std::mutex m_poolMutex;
  std::vector<CURL*> m_pool;
  std::thread m_thread;
};

class HttpTransfer;

// Live transfers by serial, so a completion for a deleted object finds nothing. Lock order: the
// registry, then a transfer's state.
std::mutex g_registryMutex;
std::map<uint64_t, std::shared_ptr<TransferState>> g_registry;
std::atomic<uint64_t> g_nextSerial{1};

class HttpTransfer final : public IHttpAsyncTransfer {
 public:
  HttpTransfer() : m_state(std::make_shared<TransferState>()) {
    m_state->serial = g_nextSerial++;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    g_registry.emplace(m_state->serial, m_state);
  }

  ~HttpTransfer() override {
    {
      std::lock_guard<std::mutex> lock(g_registryMutex);
      g_registry.erase(m_state->serial);
    }
    bool running;
    {
      std::unique_lock<std::mutex> lock(m_state->mutex);
      m_state->abandoned = true;
      // A completion running on another thread ends before the object goes; one running on this
      // thread is the caller of this delete.
      const DWORD self = GetCurrentThreadId();
      m_state->ended.wait(lock, [&] { return m_state->deliveringOn == 0 || m_state->deliveringOn == self; });
      running = m_state->phase == TransferState::kRunning;
    }
    if (running && !Worker::Instance().IsWorkerThread()) {
      Worker::Instance().Stop(m_state);
      std::unique_lock<std::mutex> lock(m_state->mutex);
      m_state->ended.wait(lock, [&] { return m_state->phase == TransferState::kEnded; });
    }
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (m_state->phase != TransferState::kRunning) Release(*m_state);
    // else: deleted inside its own end procedure; the handle leaks rather than being pulled away.
  }

  void SetCallbacks(HttpTransferSyncProc completion, void* user, int requestId, HttpTransferEndProc end) override {
    m_state->completion = completion;
    m_state->user = user;
    m_state->requestId = requestId;
    m_state->endProc = end;
  }

  int StartGetWithHeaders(const wchar_t* url, const wchar_t* headers) override {
    return Begin(url, headers, nullptr, 0, false);
  }
  int StartGet(const wchar_t* url) override { return Begin(url, nullptr, nullptr, 0, false); }
  int StartPost(const wchar_t* url, const wchar_t* headers, const char* body, unsigned length) override {
    return Begin(url, headers, body, length, true);
  }

  unsigned GetAnswerLength() override { return static_cast<unsigned>(m_state->body.size()); }
  const char* GetAnswerData() override { return m_state->body.data(); }
  unsigned GetHeaderLength() override { return static_cast<unsigned>(m_state->header.size()); }
  const char* GetHeaderData() override { return m_state->header.data(); }

  void SetProxy(const TRANS_PROXY_INFO* proxy) override {
    m_state->hasProxy = proxy != nullptr;
    if (proxy != nullptr) m_state->proxy = *proxy;
  }
  void SetTimeout(unsigned milliseconds) override { m_state->timeoutMs = milliseconds; }
  void SetCookies(const char* cookies, unsigned length) override {
    m_state->cookies.assign(cookies != nullptr ? cookies : "", cookies != nullptr ? length : 0);
  }
  void SetCollectCookies(bool collect) override { m_state->collectCookies = collect; }
  unsigned GetCookieLength() override { return static_cast<unsigned>(m_state->receivedCookies.size()); }
  void CopyCookies(char* buffer, unsigned length) override {
    if (buffer == nullptr) return;
    const size_t n = std::min<size_t>(length, m_state->receivedCookies.size());
    std::copy_n(m_state->receivedCookies.data(), n, buffer);
  }
  long GetStatus() override { return m_state->status; }

  int Stop() override {
    bool running;
    {
      std::lock_guard<std::mutex> lock(m_state->mutex);
      running = m_state->phase == TransferState::kRunning;
    }
    if (running) Worker::Instance().Stop(m_state);
    return 1;
  }

  int Wait(unsigned milliseconds) override {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    if (m_state->phase == TransferState::kIdle) return kNetfetchWaitLibraryError;
    auto done = [&] { return m_state->phase == TransferState::kEnded; };
    if (milliseconds == 0xFFFFFFFFu) {
      m_state->ended.wait(lock, done);
    } else if (!m_state->ended.wait_for(lock, std::chrono::milliseconds(milliseconds), done)) {
      return kNetfetchWaitTimeout;
    }
    switch (m_state->endReason) {
      case kNetfetchEndNormal: return kNetfetchWaitEnded;
      case kNetfetchEndStopped: return kNetfetchWaitStopped;
      case kNetfetchEndLibraryError: return kNetfetchWaitLibraryError;
      default: return kNetfetchWaitTransferFailed;
    }
  }

  int GetEndReason() override { return m_state->endReason; }
  unsigned GetEndResult() override { return m_state->endResult; }
  std::string GetFailureText() override {
    return m_state->endReason == kNetfetchEndNormal ? std::string() : m_state->failure;
  }

 private:
  static void Release(TransferState& s) {
    if (s.easy != nullptr) Worker::Instance().PutEasy(s.easy);
    s.easy = nullptr;
    if (s.headerList != nullptr) curl_slist_free_all(s.headerList);
    s.headerList = nullptr;
  }

  int Begin(const wchar_t* url, const wchar_t* headers, const char* body, unsigned length, bool post) {
    TransferState& s = *m_state;
    if (s.phase != TransferState::kIdle || url == nullptr) return 0;
    if (s.completion != nullptr) {
      netfetch::detail::ThreadPoster* poster = netfetch::detail::ThreadPoster::ForCurrentThread();
      if (poster == nullptr) return 0;
      s.replyWindow = poster->Window();
    }
    const netfetch::Settings settings = CurrentSettings();
    s.maxBody = settings.maxBodyBytes;
    s.easy = Worker::Instance().TakeEasy();
    if (s.easy == nullptr) return 0;
    CURL* e = s.easy;
    const std::string u = ToUtf8(url);
    curl_easy_setopt(e, CURLOPT_URL, u.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &s);
    if (s.timeoutMs != 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(s.timeoutMs));
    if (!settings.caFile.empty()) {
      curl_easy_setopt(e, CURLOPT_CAINFO, settings.caFile.c_str());
      curl_easy_setopt(e, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    if (!settings.verifyPeer) {
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    if (!s.cookies.empty()) curl_easy_setopt(e, CURLOPT_COOKIE, s.cookies.c_str());
    SetProxyOptions(e, s);
    if (headers != nullptr) {
      const std::string all = ToUtf8(headers);
      size_t pos = 0;
      while (pos < all.size()) {
        size_t end = all.find("\r\n", pos);
        if (end == std::string::npos) end = all.size();
        if (end > pos) s.headerList = curl_slist_append(s.headerList, all.substr(pos, end - pos).c_str());
        pos = end + 2;
      }
      if (s.headerList != nullptr) curl_easy_setopt(e, CURLOPT_HTTPHEADER, s.headerList);
    }
    if (post) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(length));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body != nullptr ? body : "");
    }
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      s.phase = TransferState::kRunning;
    }
    if (!Worker::Instance().Add(m_state)) {
      std::lock_guard<std::mutex> lock(s.mutex);
      s.phase = TransferState::kIdle;
      Release(s);
      return 0;
    }
    return 1;
  }

  static void SetProxyOptions(CURL* e, TransferState& s) {
    if (!s.hasProxy) return;
    long type;
    switch (s.proxy.nProxyType) {
      case 1: type = CURLPROXY_HTTP; break;
      case 2: type = CURLPROXY_SOCKS4A; break;
      case 3: type = CURLPROXY_SOCKS5_HOSTNAME; break;
      default: return;
    }
    const std::string host = ToUtf8(s.proxy.szHost);
    if (host.empty()) return;
    curl_easy_setopt(e, CURLOPT_PROXY, host.c_str());
    curl_easy_setopt(e, CURLOPT_PROXYPORT, static_cast<long>(s.proxy.nPort));
    curl_easy_setopt(e, CURLOPT_PROXYTYPE, type);
    if (type == CURLPROXY_HTTP) curl_easy_setopt(e, CURLOPT_HTTPPROXYTUNNEL, 1L);
    const std::string user = ToUtf8(s.proxy.szUser);
    if (!user.empty()) {
      curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, user.c_str());
      curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, ToUtf8(s.proxy.szPassword).c_str());
    }
  }

  std::shared_ptr<TransferState> m_state;
};

}  // namespace

namespace netfetch::detail {

// On the starting thread, from its message loop. The completion is claimed under the registry lock,
// so a delete on another thread either comes first (nothing runs) or waits until it has returned.
void DeliverCompletion(uint64_t serial) {
  std::shared_ptr<TransferState> state;
  HttpTransferSyncProc proc = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = g_registry.find(serial);
    if (it == g_registry.end()) return;
    state = it->second;
    std::lock_guard<std::mutex> stateLock(state->mutex);
    if (state->phase != TransferState::kEnded || state->completed || state->abandoned) return;
    state->completed = true;
    proc = state->completion;
    if (proc != nullptr) state->deliveringOn = GetCurrentThreadId();
  }
  if (proc == nullptr) return;
  struct Done {  // also when the procedure throws
    TransferState& s;
    ~Done() {
      std::lock_guard<std::mutex> lock(s.mutex);
      s.deliveringOn = 0;
      s.ended.notify_all();
    }
  } done{*state};
  proc(state->user, 0, state->requestId);  // may delete the transfer
}

}  // namespace netfetch::detail

IHttpAsyncTransfer* CreateHttpAsyncTransfer(int kind) {
  if (kind != 1) return nullptr;
  return new HttpTransfer();
}

namespace netfetch {

void SetSettings(const Settings& settings) {
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  g_settings = settings;
}

Settings GetSettings() { return CurrentSettings(); }

}  // namespace netfetch
