#include "transport/SocketPrims.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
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

constexpr size_t kInflateScratch = 64 * 1024;

// One inflate state per thread, reset for each stream instead of being set up again.
struct Inflater {
  Inflater() { ok = inflateInit(&zs) == Z_OK; }
  ~Inflater() {
    if (ok) inflateEnd(&zs);
  }
  z_stream zs{};
  bool ok = false;
  // Most packets inflate into this at once: inflate's fast loop needs room, and the answer then
  // gets a buffer of exactly its size instead of a guessed one that is zero-filled and grown.
  std::vector<char> scratch = std::vector<char>(kInflateScratch);
};

}  // namespace

bool InflateToVector(const void* src, int srcLen, std::vector<char>& out, size_t maxOut) {
  if (maxOut == 0) maxOut = g_maxInflated.load();
  if (src == nullptr || srcLen <= 0) return false;
  thread_local Inflater inflater;  // one per thread, found with one look-up per packet
  std::vector<char>& scratch = inflater.scratch;
  if (!inflater.ok || inflateReset(&inflater.zs) != Z_OK) return false;
  z_stream& zs = inflater.zs;
  zs.next_in = static_cast<Bytef*>(const_cast<void*>(src));
  zs.avail_in = static_cast<uInt>(srcLen);
  zs.next_out = reinterpret_cast<Bytef*>(scratch.data());
  zs.avail_out = static_cast<uInt>(scratch.size() < maxOut ? scratch.size() : maxOut);
  int rc = inflate(&zs, Z_NO_FLUSH);
  size_t produced = zs.total_out;
  out.assign(scratch.data(), scratch.data() + produced);
  if (rc != Z_STREAM_END && (rc == Z_OK || rc == Z_BUF_ERROR) && zs.avail_out == 0) {
    // Bigger than the scratch: go on in `out`, growing threefold up to the ceiling.
    for (;;) {
      if (out.size() >= maxOut) {
        rc = Z_MEM_ERROR;
        break;
      }
      out.resize(out.size() * 3 > maxOut ? maxOut : out.size() * 3);
      zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
      zs.avail_out = static_cast<uInt>(out.size() - produced);
      rc = inflate(&zs, Z_NO_FLUSH);
      produced = out.size() - zs.avail_out;
      if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR) || zs.avail_out != 0) break;
    }
  }
  if (rc != Z_STREAM_END) {  // corrupt, truncated (input used up first) or past the ceiling
    out.clear();
    return false;
  }
  out.resize(produced);
  return true;
}
