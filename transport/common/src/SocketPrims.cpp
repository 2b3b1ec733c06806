#include "transport/SocketPrims.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <string>

#include "win/codepage.h"

namespace {

thread_local int t_lastSocketError = 0;
std::atomic<uint32_t> g_maxPacket{TransportLimits{}.maxPacket};
std::atomic<uint32_t> g_maxInflated{TransportLimits{}.maxInflated};

struct ErrorText {
  int code;
  const wchar_t* text;
};

const ErrorText kErrorTexts[] = {
    {0, L"The operation completed successfully."},
    {ERROR_IO_PENDING_SOCK, L"Overlapped I/O operation is in progress."},
    {WSAEINVAL, L"An invalid argument was supplied."},
    {WSAEWOULDBLOCK, L"A non-blocking socket operation could not be completed immediately."},
    {WSAENETDOWN, L"A socket operation encountered a dead network."},
    {WSAENETUNREACH, L"A socket operation was attempted to an unreachable network."},
    {WSAECONNABORTED, L"An established connection was aborted by the software in your host machine."},
    {WSAENOBUFS,
     L"An operation on a socket could not be performed because the system lacked sufficient buffer space or "
     L"because a queue was full."},
    {WSAECONNRESET, L"An existing connection was forcibly closed by the remote host."},
    {WSAETIMEDOUT,
     L"A connection attempt failed because the connected party did not properly respond after a period of "
     L"time, or established connection failed because connected host has failed to respond."},
    {WSAECONNREFUSED, L"No connection could be made because the target machine actively refused it."},
    {WSAEHOSTUNREACH, L"A socket operation was attempted to an unreachable host."},
};

}  // namespace

int SocketErrorFromErrno(int err) {
  switch (err) {
    case 0: return 0;
    case EINVAL: return WSAEINVAL;
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    case ENOBUFS: return WSAENOBUFS;
    case ECONNRESET: return WSAECONNRESET;
    case EPIPE: return WSAECONNRESET;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return 10000 + err;
  }
}

int WSAGetLastError() { return t_lastSocketError; }
void WSASetLastError(int code) { t_lastSocketError = code; }

int ResolveHostAddress(void* addrOut, const char* host, unsigned short port, unsigned* addrLen) {
  if (host == nullptr) return 1;
  char service[16];
  std::snprintf(service, sizeof service, "%u", static_cast<unsigned>(port));
  addrinfo hints{};
  hints.ai_flags = AI_ALL | AI_ADDRCONFIG | AI_V4MAPPED;
  hints.ai_family = AF_UNSPEC;
  addrinfo* result = nullptr;
  const int rc = getaddrinfo(host, service, &hints, &result);
  if (rc != 0) {
    if (result) freeaddrinfo(result);
    return rc;
  }
  if (result == nullptr) return 2;
  for (addrinfo* ai = result; ai; ai = ai->ai_next) {
    if (ai->ai_family == AF_INET6) {
      const auto* a6 = reinterpret_cast<const sockaddr_in6*>(ai->ai_addr);
      if (IN6_IS_ADDR_LOOPBACK(&a6->sin6_addr)) continue;
    }
    const size_t n = ai->ai_addrlen <= 28 ? ai->ai_addrlen : 28;
    std::memcpy(addrOut, ai->ai_addr, n);
    if (addrLen) *addrLen = static_cast<unsigned>(n);
    freeaddrinfo(result);
    return 0;
  }
  freeaddrinfo(result);
  return 3;
}

int GetSocketErrorText(int code, wchar_t* buf, int cch) {
  if (buf == nullptr || cch <= 0) return -1;
  std::wstring text;
  for (const auto& e : kErrorTexts) {
    if (e.code == code) text = e.text;
  }
  if (text.empty() && code > 10000 && code < 20000) {
    char tmp[256];
    const char* s = strerror_r(code - 10000, tmp, sizeof tmp);
    text = win::MultiByteToWide(s, CP_UTF8);
  }
  if (text.empty()) return -1;
  const size_t n = text.size() < static_cast<size_t>(cch - 1) ? text.size() : static_cast<size_t>(cch - 1);
  std::wmemcpy(buf, text.data(), n);
  buf[n] = L'\0';
  return cch;
}

TransportLimits GetTransportLimits() { return TransportLimits{g_maxPacket.load(), g_maxInflated.load()}; }

void SetTransportLimits(const TransportLimits& limits) {
  g_maxPacket = limits.maxPacket;
  g_maxInflated = limits.maxInflated;
}

namespace {

// Bodies arrive whole, so each is inflated in one call into a buffer of the thread; one that does not
// fit is inflated again into a buffer four times the size, up to the ceiling.
constexpr size_t kInflateScratch = 64 * 1024;
constexpr size_t kKeptScratch = 4u << 20;  // a bigger buffer is given back once its body is out

struct Inflater {
  Inflater() : d(libdeflate_alloc_decompressor()) {}
  ~Inflater() {
    if (d) libdeflate_free_decompressor(d);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  libdeflate_decompressor* d;
  std::unique_ptr<char[]> buf;  // not zero-filled: the answer gets a copy of exactly its size
  size_t size = 0;
};

}  // namespace

bool InflateToVector(const void* src, int srcLen, std::vector<char>& out, size_t maxOut, size_t sizeHint) {
  if (maxOut == 0) maxOut = g_maxInflated.load();
  if (src == nullptr || srcLen <= 0) return false;
  thread_local Inflater inflater;  // one per thread, found with one look-up per packet
  if (inflater.d == nullptr) return false;
  // Deflate makes at most about 1032 bytes of one: a larger hint is not believed.
  if (sizeHint > 0 && sizeHint <= maxOut && sizeHint <= kKeptScratch &&
      sizeHint <= static_cast<size_t>(srcLen) * 1032 + 64) {
    // Straight into the answer, sparing a copy out of the thread's buffer. A hint too small falls back
    // to that buffer; too large, and the output is cut to what the stream gave.
    out.resize(sizeHint);
    size_t produced = 0;
    const libdeflate_result rc = libdeflate_zlib_decompress(inflater.d, src, static_cast<size_t>(srcLen),
                                                            out.data(), sizeHint, &produced);
    if (rc == LIBDEFLATE_SUCCESS) {
      out.resize(produced);
      return true;
    }
    if (rc != LIBDEFLATE_INSUFFICIENT_SPACE) {
      out.clear();
      return false;
    }
  }
  size_t room = std::min(std::max(inflater.size, kInflateScratch), maxOut);
  bool ok = false;
  for (;;) {
    if (inflater.size < room) {
      inflater.buf.reset();
      inflater.size = 0;
      inflater.buf.reset(new (std::nothrow) char[room]);
      if (!inflater.buf) break;
      inflater.size = room;
    }
    size_t produced = 0;
    const libdeflate_result rc = libdeflate_zlib_decompress(inflater.d, src, static_cast<size_t>(srcLen),
                                                            inflater.buf.get(), room, &produced);
    if (rc == LIBDEFLATE_SUCCESS) {
      out.assign(inflater.buf.get(), inflater.buf.get() + produced);
      ok = true;
      break;
    }
    // Corrupt, truncated (input used up first) or past the ceiling.
    if (rc != LIBDEFLATE_INSUFFICIENT_SPACE || room >= maxOut) break;
    room = room > maxOut / 4 ? maxOut : room * 4;
  }
  if (inflater.size > kKeptScratch) {
    inflater.buf.reset();
    inflater.size = 0;
  }
  if (!ok) out.clear();
  return ok;
}
