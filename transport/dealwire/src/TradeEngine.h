// One trade connection on a thread of its own: connect (directly or through a proxy), key exchange,
// queued business packs matched to their answers, heartbeats, time-outs; or, in speed-test mode, one
// timed heartbeat.
#pragma once

#include <atomic>
#include <cstdarg>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "DealwireImpl.h"
#include "TradePack.h"
#include "mfc/winthread.h"
#include "transport/SocketChain.h"

class CExTradeTransEngine : public CWinThread, public SelectClient {
 public:
  CExTradeTransEngine();
  ~CExTradeTransEngine() override;

  void SetAccount(std::string account) { account_ = std::move(account); }
  void SetSpeedTest() { speedTest_ = true; }
  // Waits (at most 10 s) until the thread's loop runs.
  void WaitMsgLoop();
  bool Finished() const { return finished_; }

  static void TransTimerProc(HWND, UINT, UINT_PTR id, DWORD);
  void OnTimer(UINT_PTR id);

  BOOL InitInstance() override;
  int Run() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  int ExitInstance() override;

  // Socket events, on the reactor thread: only post to this thread.
  void OnClose(int err) override;
  void OnData(const char* data, int len, int flags) override;
  void OnConnected() override;

  // Requests and answers for which no reply came yet (tests look at them through the log only).
  struct Entry {
    int32_t packId = 0;
    HWND wnd = nullptr;
    uint16_t functionNumber = 0;
    uint8_t packType = 0;
    ULONGLONG queuedTick = 0;
    int32_t waitMs = 0;
    int32_t state = 0;  // 0 queued, 2 cancelled
    std::string bytes;
  };

 private:
  void ConnectSuccess();
  void SendQueued();
  void OnConnect(TRANS_CONNECT_INFO* info);
  void OnSpeedTest(TRANS_CONNECT_INFO* info);
  void OnQueue(TRANS_SEND_INFO* info);
  void OnCancel(TRANS_SEND_INFO* info);
  void OnConnectionClosed(int err, LPARAM epoch);
  void OnReceive();
  // One whole pack; false stops the pass (the link was closed).
  bool Dispatch(const dealwire::PackView& pack);
  bool OnBusiness(const dealwire::PackView& pack);
  bool OnHeartbeatAnswer(const dealwire::PackView& pack);
  bool OnPublicKey(const dealwire::PackView& pack);
  bool OnHandshake(const dealwire::PackView& pack);
  void QueueHeartbeat(HWND wnd, int32_t packId);
  void OnRequestTick();
  void OnHeartTick();
  void OnSpeedTick();

  void ForceClose();
  void CloseAndReset();  // "disable connection", close, reset
  void ResetConnection();
  void PostError(HWND wnd, int kind, int pack, int requestId, int code, int stage, const std::wstring& text);
  void EndThread();
  void StopTimer(UINT_PTR& id);

  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void LogError(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void LogV(bool urgent, const char* format, va_list ap);

  std::string account_;
  std::unique_ptr<TRANS_CONNECT_INFO> connect_;
  bool speedTest_ = false;
  bool handshaked_ = false;
  bool lossReported_ = false;
  bool connectedStepDone_ = false;  // per connection
  std::string publicKey_;
  std::optional<dealwire::SessionKey> sessionKey_;
  std::deque<Entry> sendQueue_;
  // Business requests and key-exchange packs awaiting their answer, by pack id. Heartbeats are kept
  // apart (they share pack id 0 with the first business request).
  std::map<int32_t, Entry> awaiting_;
  std::deque<Entry> heartbeats_;
  UINT_PTR reqTimer_ = 0, heartTimer_ = 0, speedTimer_ = 0;
  int timeoutCount_ = 0;
  int pendingHeartbeats_ = 0;
  int lastError_ = 0;
  std::wstring lastErrorText_;
  dealwire::PackReader reader_;
  std::string taken_;
  std::atomic<LPARAM> linkEpoch_{0};
  HANDLE loopEvent_ = nullptr;
  std::atomic<bool> finished_{false};
};
