#include "Marketcore/AsyncHttpBase.h"

#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <memory>

#include "Marketcore/ServiceHooks.h"

namespace {

constexpr wchar_t kNotStarted[] = L"未进行通信工作！";
constexpr wchar_t kBusy[] = L"网络连接模块正在工作，不可重入！";
constexpr wchar_t kCreateFailed[] = L"网络连接模块生成错误！";
constexpr wchar_t kConnectFailed[] = L"服务连接失败，请稍后重试！";
constexpr wchar_t kStopped[] = L"人工停止！";
constexpr wchar_t kNoBody[] = L"接收网络数据解码错误！";
constexpr wchar_t kInflateFailed[] = L"数据解压错误！";
constexpr wchar_t kLibraryError[] = L"网络连接模块错误！";
constexpr wchar_t kCommError[] = L"网络连接通信错误！";

std::atomic<size_t> g_maxInflated{64u << 20};

constexpr size_t kGzipFraming = 18;       // header and trailer of a gzip member
constexpr size_t kFirstRoom = 1024;
constexpr size_t kDeflateMaxRatio = 1032;  // no deflate stream expands more per input byte

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool InflateGzip(const char* data, size_t length, size_t maxBytes, std::string& out) {
  out.clear();
  if (data == nullptr || length < kGzipFraming) return false;
  static thread_local const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  if (!d) return false;
  // The trailer's size field (modulo 4 GiB) is only a first guess at the room needed: a stream with
  // bytes after it, or a lying one, just costs another pass into a bigger buffer. No guess goes past
  // what deflate can expand to.
  const unsigned char* tail = reinterpret_cast<const unsigned char*>(data + length - 4);
  size_t room = static_cast<size_t>(tail[0] | tail[1] << 8 | tail[2] << 16 | static_cast<uint32_t>(tail[3]) << 24);
  room = std::min({std::max<size_t>(room, kFirstRoom), length * kDeflateMaxRatio, maxBytes});
  for (;;) {
    out.resize(room);
    size_t produced = 0;
    const libdeflate_result rc = libdeflate_gzip_decompress(d.get(), data, length, out.data(), room, &produced);
    if (rc == LIBDEFLATE_SUCCESS) {
      out.resize(produced);
      return !out.empty();
    }
    if (rc != LIBDEFLATE_INSUFFICIENT_SPACE || room >= maxBytes) break;
    room = room > maxBytes / 4 ? maxBytes : room * 4;
  }
  out.clear();
  return false;
}

bool HeaderDeclaresGzip(const std::string& header) {
  static constexpr char kName[] = "content-encoding:";
  size_t pos = 0;
  while (pos < header.size()) {
    size_t end = header.find('\n', pos);
    if (end == std::string::npos) end = header.size();
    const std::string_view line(header.data() + pos, end - pos);
    pos = end + 1;
    if (line.size() < sizeof kName - 1) continue;
    bool match = true;
    for (size_t i = 0; i + 1 < sizeof kName && match; ++i) {
      match = std::tolower(static_cast<unsigned char>(line[i])) == kName[i];
    }
    if (!match) continue;
    // Tokens separated by commas: "gzip", "x-gzip".
    std::string_view value = line.substr(sizeof kName - 1);
    size_t start = 0;
    while (start <= value.size()) {
      size_t comma = value.find(',', start);
      if (comma == std::string_view::npos) comma = value.size();
      std::string_view token = value.substr(start, comma - start);
      while (!token.empty() && (IsSpace(token.front()))) token.remove_prefix(1);
      while (!token.empty() && (IsSpace(token.back()) || token.back() == '\r')) token.remove_suffix(1);
      std::string lower(token);
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      if (lower == "gzip" || lower == "x-gzip") return true;
      start = comma + 1;
    }
  }
  return false;
}

void AsyncHttpBase::SetMaxInflatedBytes(size_t bytes) { g_maxInflated = bytes; }
size_t AsyncHttpBase::GetMaxInflatedBytes() { return g_maxInflated; }

AsyncHttpBase::AsyncHttpBase() : m_strError(kNotStarted) {}

AsyncHttpBase::AsyncHttpBase(const AsyncHttpBase& other) : OnWorkEnd(other.OnWorkEnd) { CopySettings(other); }

AsyncHttpBase& AsyncHttpBase::operator=(const AsyncHttpBase& other) {
  if (this != &other) {
    CopySettings(other);
    OnWorkEnd = other.OnWorkEnd;
  }
  return *this;
}

void AsyncHttpBase::CopySettings(const AsyncHttpBase& other) {
  m_bNetfetchTypeSet = other.m_bNetfetchTypeSet;
  m_bProxySet = other.m_bProxySet;
  m_nNetfetchType = other.m_nNetfetchType;
  m_proxy = other.m_proxy;
  m_strError = other.m_strError;
  m_nStatus = other.m_nStatus;
  m_nTimeout = other.m_nTimeout;
  m_bGetCookie = other.m_bGetCookie;
  m_bGetHeader = other.m_bGetHeader;
  m_strReceiveCookie = other.m_strReceiveCookie;
  m_strReceiveHeader = other.m_strReceiveHeader;
  m_strRequestCookie = other.m_strRequestCookie;
  m_bRequireSuccessStatus = other.m_bRequireSuccessStatus;
}

AsyncHttpBase::~AsyncHttpBase() {
  // Deleting the transfer stops it and waits until the worker has let go; no handler is called.
  delete m_pTransfer;
  m_pTransfer = nullptr;
}

void AsyncHttpBase::SetRequestCookies(const char* cookies, int length) {
  if (cookies == nullptr || length <= 0) {
    m_strRequestCookie.clear();
  } else {
    m_strRequestCookie.assign(cookies, static_cast<size_t>(length));
  }
}

void AsyncHttpBase::SetNetfetchType(int kind) {
  m_nNetfetchType = kind;
  m_bNetfetchTypeSet = true;
}

void AsyncHttpBase::SetProxy(const TRANS_PROXY_INFO* proxy) {
  if (proxy != nullptr) m_proxy = *proxy;
  m_bProxySet = true;
}

bool AsyncHttpBase::Start(int requestId, const wchar_t* url, const wchar_t* headers, const char* body,
                          unsigned length) {
  return StartTransfer(Method::kPost, requestId, url, headers, body, length, true);
}

bool AsyncHttpBase::Start(const wchar_t* url, int requestId) {
  return StartTransfer(Method::kGet, requestId, url, nullptr, nullptr, 0, true);
}

bool AsyncHttpBase::StartGet(const wchar_t* url, const wchar_t* headers, int requestId) {
  return StartTransfer(Method::kGetWithHeaders, requestId, url, headers, nullptr, 0, true);
}

int AsyncHttpBase::StartForManual(const wchar_t* url) {
  return StartTransfer(Method::kGet, 0, url, nullptr, nullptr, 0, false) ? 1 : 0;
}

IHttpAsyncTransfer* AsyncHttpBase::MakeTransfer(bool withCallbacks, int requestId) {
  IHttpAsyncTransfer* t = CreateHttpAsyncTransfer(m_nNetfetchType);
  if (t == nullptr) return nullptr;
  // The end procedure runs for the manual form too, so WaitForEnd finds the same result a
  // completion would.
  t->SetCallbacks(withCallbacks ? &OnHttpTransferSyncProc : nullptr, this, requestId, &OnHttpTransferAsyncEndProc);
  t->SetProxy(&m_proxy);
  t->SetTimeout(m_nTimeout);
  if (!m_strRequestCookie.empty()) {
    t->SetCookies(m_strRequestCookie.data(), static_cast<unsigned>(m_strRequestCookie.size()));
  }
  t->SetCollectCookies(withCallbacks && m_bGetCookie);
  return t;
}

bool AsyncHttpBase::StartTransfer(Method method, int requestId, const wchar_t* url, const wchar_t* headers,
                                  const char* body, unsigned length, bool withCallbacks) {
  if (m_pTransfer != nullptr) return false;  // the running transfer is left alone

  const MarketcoreHooks& hooks = GetMarketcoreHooks();
  if (hooks.getQuoteProxy) {
    TRANS_PROXY_INFO proxy;
    m_proxy = hooks.getQuoteProxy(proxy) ? proxy : TRANS_PROXY_INFO{};
  }
  m_strError.Empty();
  m_strReceiveCookie.clear();
  m_strReceiveHeader.clear();
  InitDataBeforeStart();

  m_pTransfer = MakeTransfer(withCallbacks, requestId);
  int started = 0;
  if (m_pTransfer != nullptr && url != nullptr) {
    switch (method) {
      case Method::kPost: started = m_pTransfer->StartPost(url, headers != nullptr ? headers : L"", body, length); break;
      case Method::kGet: started = m_pTransfer->StartGet(url); break;
      case Method::kGetWithHeaders:
        started = m_pTransfer->StartGetWithHeaders(url, headers != nullptr ? headers : L"");
        break;
    }
  }
  if (started == 0) {
    delete m_pTransfer;
    m_pTransfer = nullptr;
    m_strError = kCreateFailed;
    if (withCallbacks) PostFailure(requestId, m_strError);
    return withCallbacks;
  }
  return true;
}

void AsyncHttpBase::PostFailure(int requestId, const CString& text) {
  std::weak_ptr<int> alive = m_alive;
  const bool posted = netfetch::PostToCurrentThread([this, alive, requestId, text] {
    if (alive.expired() || m_pTransfer != nullptr) return;  // gone, or busy with a newer transfer
    m_strError = text;
    vex::delegate<void(int)> handlers(OnWorkEnd);
    handlers(requestId);
  });
  (void)posted;  // a thread without a message queue gets no notice; the error text stays set
}

unsigned AsyncHttpBase::OnHttpTransferAsyncEndProc(void* object, int failed, int /*requestId*/) {
  return static_cast<AsyncHttpBase*>(object)->Accept(failed);
}

unsigned AsyncHttpBase::Accept(int failed) {
  IHttpAsyncTransfer* t = m_pTransfer;
  if (failed != 0) {
    m_strError = kConnectFailed;
    return 1;
  }
  if (m_bGetCookie && t->GetCookieLength() > 0) {
    m_strReceiveCookie.resize(t->GetCookieLength());
    t->CopyCookies(m_strReceiveCookie.data(), static_cast<unsigned>(m_strReceiveCookie.size()));
  }
  if (m_bGetHeader && t->GetHeaderLength() > 0) m_strReceiveHeader.assign(t->GetHeaderData(), t->GetHeaderLength());
  const long status = t->GetStatus();
  if (m_bRequireSuccessStatus && (status < 200 || status > 299)) {
    m_strError.Format(L"服务返回错误状态：%ld", status);
    return 1;
  }
  const unsigned length = t->GetAnswerLength();
  if (length == 0) {
    m_strError = kNoBody;
    return 1;
  }
  if (m_bGetHeader && HeaderDeclaresGzip(m_strReceiveHeader)) {
    std::string inflated;
    if (!InflateGzip(t->GetAnswerData(), length, g_maxInflated, inflated)) {
      m_strError = kInflateFailed;
      return 1;
    }
    m_strError = BuildResult(inflated.data(), static_cast<unsigned>(inflated.size()));
  } else {
    m_strError = BuildResult(t->GetAnswerData(), length);
  }
  return m_strError.IsEmpty() ? 0 : 1;
}

void AsyncHttpBase::OnHttpTransferSyncProc(void* object, int /*unused*/, int requestId) {
  auto* self = static_cast<AsyncHttpBase*>(object);
  IHttpAsyncTransfer* t = self->m_pTransfer;
  if (t == nullptr) return;
  const int reason = t->GetEndReason();
  if (reason != kNetfetchEndNormal) {
    const CString text(reason == kNetfetchEndStopped ? kStopped : kConnectFailed);
    self->Finish(&text, &requestId);
  } else if (t->GetEndResult() == 0) {
    const CString empty;
    self->Finish(&empty, &requestId);
  } else {
    self->Finish(nullptr, &requestId);
  }
}

void AsyncHttpBase::Finish(const CString* text, const int* requestId) {
  if (m_pTransfer != nullptr) {
    m_nStatus = m_pTransfer->GetStatus();
    delete m_pTransfer;
    m_pTransfer = nullptr;
  }
  if (text != nullptr) m_strError = *text;
  if (requestId != nullptr) {
    // A handler may delete this object: run a copy and touch nothing afterwards.
    vex::delegate<void(int)> handlers(OnWorkEnd);
    handlers(*requestId);
  }
}

int AsyncHttpBase::Stop() {
  if (m_pTransfer == nullptr) return 1;
  return m_pTransfer->Stop();
}

int AsyncHttpBase::WaitForEnd(unsigned milliseconds) {
  if (m_pTransfer == nullptr) return 1;
  const int outcome = m_pTransfer->Wait(milliseconds);
  if (outcome == kNetfetchWaitTimeout) return 0;
  switch (outcome) {
    case kNetfetchWaitEnded: {
      // The end procedure has run: its text (empty on success) stands, as for a completion.
      Finish(nullptr, nullptr);
      break;
    }
    case kNetfetchWaitStopped: {
      const CString text(kStopped);
      Finish(&text, nullptr);
      break;
    }
    case kNetfetchWaitLibraryError: {
      const CString text(kLibraryError);
      Finish(&text, nullptr);
      break;
    }
    default: {
      const CString text(kCommError);
      Finish(&text, nullptr);
      break;
    }
  }
  return 1;
}
