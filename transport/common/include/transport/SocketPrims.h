// Socket primitives of the transports: the socket handle type, the socket error numbers the layers
// above report, name resolution, error texts and the bounded inflate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win/types.h"

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;

// Socket error numbers as the transports report them (also in logs and failure answers).
constexpr int WSAEINVAL = 10022;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int ERROR_IO_PENDING_SOCK = 997;

inline bool IsValidSocket(SOCKET s) { return s != INVALID_SOCKET; }

// errno to the numbers above (other values come back as 10000 + errno).
int SocketErrorFromErrno(int err);
// The calling thread's last socket error, in the numbers above.
int WSAGetLastError();
void WSASetLastError(int code);

// Fills `addrOut` (at least 28 bytes) with the first usable address of host:port and its length into
// *addrLen. 0 on success; 1 no host; 2 empty result; 3 only ::1; else the resolver's error.
int ResolveHostAddress(void* addrOut, const char* host, unsigned short port, unsigned* addrLen = nullptr);

// Text of a socket error into buf (at most cch - 1 characters and a terminator); returns cch, or -1
// for a null buffer or cch 0.
int GetSocketErrorText(int code, wchar_t* buf, int cch);

// Limits against hostile peers; both settable (process-wide per library).
struct TransportLimits {
  uint32_t maxPacket = 64u << 20;    // largest packet body accepted from a peer
  uint32_t maxInflated = 64u << 20;  // largest inflated body
};
TransportLimits GetTransportLimits();
void SetTransportLimits(const TransportLimits& limits);

// zlib stream of srcLen bytes into `out`; false (and `out` empty) when it is not one complete stream or
// when it inflates to more than `maxOut` bytes (GetTransportLimits().maxInflated when 0). Bytes after
// the stream's end are ignored. sizeHint, the size the sender says the stream inflates to, lets the
// bytes go straight into `out`; a wrong hint costs time, never changes the result.
bool InflateToVector(const void* src, int srcLen, std::vector<char>& out, size_t maxOut = 0, size_t sizeHint = 0);
