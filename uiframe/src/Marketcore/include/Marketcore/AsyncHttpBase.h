// The base of every HTTP(S) request: one object runs at most one transfer at a time through Netfetch;
// a derived class turns the received body into its result in BuildResult. Users take an idle object,
// register a handler on OnWorkEnd, start it with a request id and read the result in the handler,
// which always runs later from the starting thread's message loop, never inside a start call.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "Marketcore/Delegate.h"
#include "mfc/cstring.h"
#include "netfetch/Netfetch.h"

class AsyncHttpBase {
 public:
  AsyncHttpBase();
  // Copies the settings, the texts and the handlers of an idle object; a copy never shares a transfer.
  AsyncHttpBase(const AsyncHttpBase& other);
  AsyncHttpBase& operator=(const AsyncHttpBase& other);
  // Stops a running transfer and waits for the worker to let go of it; the handlers are not called.
  virtual ~AsyncHttpBase();

  // Called at every start before the transfer is made.
  virtual void InitDataBeforeStart() {}
  // Turns the body into the derived class's result, on the transfer's thread; returns an error text,
  // empty on success.
  virtual CString BuildResult(const char* data, unsigned length) = 0;

  // Settings; they take effect at the next start.
  void SetTimeout(unsigned milliseconds) { m_nTimeout = milliseconds; }
  void SetRequestCookies(const char* cookies, int length);
  void SetGetCookie(bool collect) { m_bGetCookie = collect; }
  // Collects the response header, and with it recognises gzip-encoded bodies.
  void SetGetHeader(bool collect) { m_bGetHeader = collect; }
  void SetNetfetchType(int kind);
  // Replaced at the next start by the quote-side proxy settings when a proxy source is installed.
  void SetProxy(const TRANS_PROXY_INFO* proxy);

  // The starts return false, changing nothing, while a transfer runs (the running one goes on and
  // its handler call comes as usual). When the transfer cannot be made or started, the handlers are
  // called later with the request id and "网络连接模块生成错误！".
  bool Start(int requestId, const wchar_t* url, const wchar_t* headers, const char* body, unsigned length);
  bool Start(const wchar_t* url, int requestId);
  bool StartGet(const wchar_t* url, const wchar_t* headers, int requestId);
  // A GET that only WaitForEnd completes; 0 when a transfer is already running, else 1.
  int StartForManual(const wchar_t* url);

  int IsRunning() const { return m_pTransfer != nullptr ? 1 : 0; }
  // Asks the library to stop the running transfer; 1 when idle.
  int Stop();
  // Waits for the running transfer: 0 when it still runs after `milliseconds` (0xFFFFFFFF: no limit),
  // else 1 with the transfer finished as a normal end would, but without calling the handlers.
  int WaitForEnd(unsigned milliseconds);

  const CString& GetErrorMessage() const { return m_strError; }
  long GetHttpStatusCode() const { return m_nStatus; }
  const std::string& GetReceiveCookie() const { return m_strReceiveCookie; }
  const std::string& GetReceiveHeader() const { return m_strReceiveHeader; }

  vex::delegate<void(int)> OnWorkEnd;

  // Library callbacks; the user pointer is the object.
  static unsigned OnHttpTransferAsyncEndProc(void* object, int failed, int requestId);
  static void OnHttpTransferSyncProc(void* object, int unused, int requestId);

  // Process-wide: the largest body an inflated gzip answer may grow to.
  static void SetMaxInflatedBytes(size_t bytes);
  static size_t GetMaxInflatedBytes();

 protected:
  // Downloads: an answer whose status is not 2xx fails with the status in the error text.
  bool m_bRequireSuccessStatus = false;

 private:
  enum class Method { kGet, kGetWithHeaders, kPost };
  bool StartTransfer(Method method, int requestId, const wchar_t* url, const wchar_t* headers, const char* body,
                     unsigned length, bool withCallbacks);
  IHttpAsyncTransfer* MakeTransfer(bool withCallbacks, int requestId);
  unsigned Accept(int failed);
  // Ends the transfer: status taken, transfer deleted, text set when given, handlers called when an
  // id is given (they may delete this object).
  void Finish(const CString* text, const int* requestId);
  void PostFailure(int requestId, const CString& text);
  void CopySettings(const AsyncHttpBase& other);

  bool m_bNetfetchTypeSet = false;
  bool m_bProxySet = false;
  int m_nNetfetchType = 1;
  TRANS_PROXY_INFO m_proxy{};
  CString m_strError;
  long m_nStatus = 0;
  unsigned m_nTimeout = 15000;
  bool m_bGetCookie = false;
  bool m_bGetHeader = false;
  std::string m_strReceiveCookie;
  std::string m_strReceiveHeader;
  std::string m_strRequestCookie;
  IHttpAsyncTransfer* m_pTransfer = nullptr;
  // Lets a posted failure notice find out that the object has gone.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// Inflates one gzip member (bytes after it are ignored); false when the stream is damaged, does not
// end, produces nothing or grows past `maxBytes`.
bool InflateGzip(const char* data, size_t length, size_t maxBytes, std::string& out);
// True when the header text carries a Content-Encoding line naming gzip.
bool HeaderDeclaresGzip(const std::string& header);
