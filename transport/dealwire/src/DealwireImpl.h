// Inside the trade transport: the records handed to an engine thread, the process-wide registrations
// and the transport log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dealwire/StkTransOper.h"
#include "transport/ProxyHandler.h"

// Thread messages of the engines.
#define TM_TRANS_RECV 1280
#define TM_TRANS_SEND 1281
#define TM_TRANS_COM_ERROR 1282
#define TM_TRANS_CONNECT 1286
#define TM_TRANS_SPEED_TEST 1288
#define TM_TRANS_CLOSED 1289
#define TM_TRANS_CANCEL 1297

struct TRANS_CONNECT_INFO {
  HWND wnd = nullptr;
  std::wstring host;
  int32_t port = 0;
  TRANS_PROXY_INFO proxy{};
  int32_t context = 0;
};

struct TRANS_SEND_INFO {
  HWND wnd = nullptr;
  std::string account;
  int32_t packType = 1;
  int32_t functionNumber = 0;
  int32_t mode = 0;
  std::string body;
  int32_t requestId = 0;
};

namespace dealwire {

// The framework's proxy settings for a proxy record: type 1 HTTP CONNECT, 2 SOCKS4 (4a for names),
// 3 SOCKS5, else none. User name and password are copied only for the kinds that authenticate
// (SOCKS5, HTTP) and only with a user name. False when a field does not fit.
bool MapProxy(const TRANS_PROXY_INFO& in, ProxySettings* out);

// Process-wide registrations.
void SetDataWindow(HWND wnd);
HWND DataWindow();
void AddErrorWindow(HWND wnd);
void RemoveErrorWindow(HWND wnd);
std::vector<HWND> ErrorWindows();
int32_t RegisterRecord(CUnknown* record);  // takes a reference
CUnknown* TakeRecord(int32_t id);           // the registry's reference, or null
// Registers the record and posts msg with its id; a record no window takes is taken back out.
bool PostRecord(HWND wnd, UINT msg, CUnknown* record);

// One line of the transport log: "source-thread id-category" then the text (ASCII or code page 936).
void WriteTradeTransLog(std::string_view source, std::string_view category, std::string_view text,
                        bool urgent = false);
void FlushTradeTransLog();
std::wstring TradeTransLogPath();

}  // namespace dealwire
