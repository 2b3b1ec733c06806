// The trade transport: one connection per trading account, each on an engine thread of its own, with
// an RSA key exchange carrying a DES session key, then compressed and enciphered business packs,
// heartbeats and speed tests. Arrivals, errors and connections reach the caller's windows as posted
// messages whose lParam is the id of a record fetched with GetMsgData.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Unknown.h"
#include "netfetch/ProxyInfo.h"
#include "win/types.h"

#define DEALWIRE_API __attribute__((visibility("default")))

// Window messages from the engines: wParam 0; lParam a message id (a TRANS_SPEED_RESULT pointer for
// WM_TRADE_TRANS_SPEED).
#define WM_TRADE_TRANS_DATA 1279
#define WM_TRADE_TRANS_ERROR 1280
#define WM_TRADE_TRANS_CONNECTED 1281
#define WM_TRADE_TRANS_SPEED 1282

// Kinds of RET_TRANS_ERROR_INFO.
enum TradeTransErrorKind : int32_t {
  CONNECT_ERROR_TYPE = 0,
  SERVER_EXCEPTION_ERROR_TYPE = 1,
  NOT_LOGIN_ERROR_TYPE = 2,
  RECV_PACK_TIMEOUT_ERROR_TYPE = 3,
};

// Stages of RET_TRANS_ERROR_INFO.
enum TradeTransErrorStage : int32_t {
  kStageKeyExchange = 0,
  kStagePublicKey = 1,  // also time-outs and speed tests
  kStageTcp = 2,
  kStageLinkLost = 4,
};

class DEALWIRE_API RET_SHAKEHAND_INFO : public CUnknown {
 public:
  std::string account;
  int32_t packType = 0;   // 97 after a key exchange, 0 for a speed test
  int32_t requestId = 0;  // the connect context
  int32_t success = 1;
};

class DEALWIRE_API RET_TRANS_ERROR_INFO : public CUnknown {
 public:
  std::string account;
  int32_t kind = 0;
  int32_t pack = 0;
  int32_t requestId = 0;
  std::wstring text;
  int32_t constant = 1;
  int32_t code = 0;
  int32_t stage = 0;
};

class DEALWIRE_API RET_TRANS_MSG_DATA : public CUnknown {
 public:
  std::string account;
  bool push = false;
  std::string data;
  int32_t functionNumber = 0;
  int32_t requestId = 0;
  int32_t status = 1;
  int32_t answerTime = 0;
};

// A speed-test answer, owned by the window that receives it (delete it).
struct TRANS_SPEED_RESULT {
  std::wstring host;
  int32_t port = 0;
  int32_t answerTime = 0;
  int32_t spare = 0;
  int32_t context = 0;
};

class DEALWIRE_API IStkTransOper {
 public:
  IStkTransOper() = default;
  IStkTransOper(const IStkTransOper&) = default;
  IStkTransOper& operator=(const IStkTransOper&) = default;
  virtual ~IStkTransOper() = default;

  virtual void ConnectTradeServer(std::string account, HWND wnd, std::wstring host, int port,
                                  const TRANS_PROXY_INFO* proxy, int32_t context) = 0;
  virtual bool RequestTradeServer(HWND wnd, std::string account, const char* data, unsigned length,
                                  unsigned functionNumber, int mode, unsigned requestId) = 0;
  virtual bool SetNotifyWnd(HWND wnd) = 0;
  virtual void CancelRequests(HWND wnd, std::string account) = 0;
  virtual void CancelRequest(HWND wnd, std::string account, unsigned functionNumber, unsigned requestId) = 0;
  virtual void DisconnectTradeServer(std::string account) = 0;
  virtual void AddErrorNotifyWnd(HWND wnd) = 0;
  virtual void RemoveErrorNotifyWnd(HWND wnd) = 0;
  virtual void TestServerSpeed(HWND wnd, std::wstring host, int port, const TRANS_PROXY_INFO* proxy,
                               int32_t context) = 0;
  virtual int32_t RegisterMsgData(CUnknown* record) = 0;
  // The record with the registry's reference (release it), or null for an unknown or taken id.
  virtual CUnknown* GetMsgData(int32_t id) = 0;
};

// A new transport object (the caller deletes it), or null when memory runs out.
extern "C" DEALWIRE_API IStkTransOper* CreateStkTransOper();
