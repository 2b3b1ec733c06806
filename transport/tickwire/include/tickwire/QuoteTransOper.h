// The quote transport: up to fourteen quote channels, each on its own thread, that connect (directly
// or through a proxy), send request packets and hand every answer, connect and failure to one
// registered window as an object fetched by id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Unknown.h"
#include "netfetch/ProxyInfo.h"
#include "win/types.h"

#define TICKWIRE_API __attribute__((visibility("default")))

// Window messages to the registered window: wParam 0, lParam the answer's id for GetAnswer.
#define WM_QUOTE_TRANS_DATA 1278       // RET_QUOTE_TRANS_MSG_DATA
#define WM_QUOTE_TRANS_ERROR 1296      // RET_QUOTE_TRANS_ERROR_INFO
#define WM_QUOTE_TRANS_CONNECTED 1297  // RET_QUOTE_CONNECT_INFO

constexpr int QUOTE_CHANNEL_MIN = 1;
constexpr int QUOTE_CHANNEL_MAX = 14;

// Failure kinds of RET_QUOTE_TRANS_ERROR_INFO.
enum QuoteTransErrorKind : int32_t {
  kQuoteConnectFailed = 0,
  kQuoteConnectionLost = 1,
  kQuoteResponseTimeout = 2,
  kQuoteServerError = 3,
  kQuoteSwitchServer = 4,
};


// A sent request as the caller sees it: a handle for Cancel, never dereferenced.
struct QuoteReqPack;

class TICKWIRE_API RET_QUOTE_TRANS_MSG_DATA : public CUnknown {
 public:
  std::vector<char> body;   // inflated when the packet was compressed
  int32_t packId = 0;
  int32_t reserveVal = 0;   // the tag of the request answered
  int32_t channel = 0;
  int32_t elapsed = 0;      // channels 1-3: ms from the request to its answer
  int32_t linkSerial = 0;   // channels 5, 8, 11: the serial of the engine that received it
  int32_t headerWord = 0;   // channels 5, 8, 11: header bytes 6-9
};

class TICKWIRE_API RET_QUOTE_TRANS_ERROR_INFO : public CUnknown {
 public:
  int32_t kind = 0;
  int32_t packId = 0;
  int32_t reserveVal = 0;
  int32_t errorId = 0;
  std::wstring text;
  int32_t channel = 0;
  int32_t linkSerial = 0;   // the serial of the engine that raised it, on every channel
};

class TICKWIRE_API RET_QUOTE_CONNECT_INFO : public CUnknown {
 public:
  int32_t linkId = 0;
  int32_t channel = 0;
  int32_t connectMs = 0;
};

class TICKWIRE_API IQuoteTransOper {
 public:
  IQuoteTransOper() = default;

  virtual void RegisterWindow(HWND wnd) = 0;
  virtual void SetParam(int value) = 0;
  // Starts the channel's thread on first use and asks it to connect. Returns the link serial of the
  // channel's engine, or -1 for a refused call.
  virtual int Connect(std::wstring host, int port, const TRANS_PROXY_INFO* proxy, int channel) = 0;
  // Null when the channel is not running.
  virtual QuoteReqPack* Send(const char* data, int length, int packId, int reserveVal, int channel) = 0;
  virtual void Cancel(QuoteReqPack* handle, int channel) = 0;
  virtual void Disconnect(int channel) = 0;
  virtual int PutAnswer(CUnknown* answer) = 0;
  // One reference for the caller in *out (null for an unknown or fetched id).
  virtual CUnknown** GetAnswer(CUnknown** out, int id) = 0;
  virtual void Release() = 0;

  // The process-wide transport, made on first call.
  static IQuoteTransOper* CreateQuoteTransOper();
  static void DestroyQuoteTransOper(IQuoteTransOper* p);

 protected:
  ~IQuoteTransOper() = default;
};

// Limits against hostile servers: the largest packet body accepted and the largest inflated body
// (both 64 MiB unless set).
TICKWIRE_API void SetQuotePacketLimits(uint32_t maxPacket, uint32_t maxInflated);
