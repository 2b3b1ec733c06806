// Asynchronous HTTP(S) transfers. Each transfer object runs one request; a single worker thread of
// the library drives all of them. The end procedure runs on that worker thread once the transfer has
// ended; the completion procedure runs afterwards on the thread that started the transfer, from its
// message loop (never inside the start call). A transfer finished by Wait or deleted before its
// completion arrives gets none.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "netfetch/ProxyInfo.h"

#define NETFETCH_API __attribute__((visibility("default")))

// failed: nonzero when the transfer did not complete (stopped, network error, time-out, size cap).
using HttpTransferEndProc = unsigned (*)(void* user, int failed, int requestId);
using HttpTransferSyncProc = void (*)(void* user, int unused, int requestId);

// Outcomes of IHttpAsyncTransfer::Wait.
enum NetfetchWait : int {
  kNetfetchWaitEnded = 0,
  kNetfetchWaitStopped = 1,
  kNetfetchWaitTimeout = 2,
  kNetfetchWaitLibraryError = 3,
  kNetfetchWaitTransferFailed = 4,
};

// End reasons.
enum NetfetchEndReason : int {
  kNetfetchEndNormal = 0,
  kNetfetchEndStopped = 1,
  kNetfetchEndFailed = 2,
  kNetfetchEndLibraryError = 3,
};

class NETFETCH_API IHttpAsyncTransfer {
 public:
  // Stops a running transfer and waits until the worker has let go of it. Allowed inside the
  // completion procedure; not inside the end procedure.
  virtual ~IHttpAsyncTransfer() = default;

  // completion may be null (the transfer is then finished by Wait).
  virtual void SetCallbacks(HttpTransferSyncProc completion, void* user, int requestId, HttpTransferEndProc end) = 0;
  // Header lines are "Name: value" separated by CR LF. The start calls return nonzero when started;
  // a transfer object starts once.
  virtual int StartGetWithHeaders(const wchar_t* url, const wchar_t* headers) = 0;
  virtual int StartGet(const wchar_t* url) = 0;
  virtual int StartPost(const wchar_t* url, const wchar_t* headers, const char* body, unsigned length) = 0;

  // Readable from the end procedure on, and after Wait returned an end.
  virtual unsigned GetAnswerLength() = 0;
  virtual const char* GetAnswerData() = 0;
  virtual unsigned GetHeaderLength() = 0;
  virtual const char* GetHeaderData() = 0;

  // Settings, before the start.
  virtual void SetProxy(const TRANS_PROXY_INFO* proxy) = 0;
  virtual void SetTimeout(unsigned milliseconds) = 0;
  virtual void SetCookies(const char* cookies, unsigned length) = 0;
  virtual void SetCollectCookies(bool collect) = 0;

  // The received cookies as "name=value; name=value".
  virtual unsigned GetCookieLength() = 0;
  virtual void CopyCookies(char* buffer, unsigned length) = 0;

  virtual long GetStatus() = 0;
  // Asks the worker to end the transfer with end reason 1; returns nonzero.
  virtual int Stop() = 0;
  // Waits up to `milliseconds` (0xFFFFFFFF: no limit) for the end procedure to have run; NetfetchWait.
  virtual int Wait(unsigned milliseconds) = 0;
  virtual int GetEndReason() = 0;
  virtual unsigned GetEndResult() = 0;
  // The library's text for a failed transfer (for logs); empty otherwise.
  virtual std::string GetFailureText() = 0;
};

// Kind 1 is the only kind; others give null.
NETFETCH_API IHttpAsyncTransfer* CreateHttpAsyncTransfer(int kind);

namespace netfetch {

struct Settings {
  // An extra CA bundle (PEM) trusted beside the system's; empty: the system's only.
  std::string caFile;
  // Answers longer than this fail the transfer.
  size_t maxBodyBytes = 256u << 20;
  // TLS peer and host verification; stays on outside tests of the failure itself.
  bool verifyPeer = true;
};

NETFETCH_API void SetSettings(const Settings& settings);
NETFETCH_API Settings GetSettings();

// Runs `call` later on the calling thread, from its message loop. The calls of one thread run in
// the order they were posted; calls still queued when the thread ends are dropped. False when the
// thread cannot receive them.
NETFETCH_API bool PostToCurrentThread(std::function<void()> call);

}  // namespace netfetch
