// The channel engines: one message-loop thread per quote channel owning one socket.
#pragma once

#include <cstdarg>
#include <deque>
#include <string>
#include <vector>

#include "QuoteTransOperImpl.h"
#include "mfc/winthread.h"
#include "transport/SocketChain.h"
#include "win/handle.h"

// What the engines share: link handling, the request queue, timers, reports and the log.
class CQuoteEngineBase : public CWinThread, public SelectClient {
 public:
  explicit CQuoteEngineBase(int channel);
  ~CQuoteEngineBase() override;

  void SetParam(int value) { param_ = value; }
  void SetChannel(int channel) { channel_ = channel; }
  void SetLinkSerial(int serial) { linkSerial_ = serial; }
  int GetChannel() const { return channel_; }
  int GetLinkSerial() const { return linkSerial_; }
  // Waits (bounded) until the thread's loop runs.
  void WaitMsgLoop();
  // Send's side of the request cap: counts a request about to be handed over, false (logged once)
  // when kMaxQueuedReqs are waiting already. ForgetReq takes back one that was not handed over.
  bool AdmitReq();
  void ForgetReq() { --queuedReqs_; }
  // Called by the shared timer procedure on this engine's thread.
  virtual void OnTimer(UINT_PTR id);
  // The timer procedure of both timers: finds the engine of the calling thread through the facade.
  static void TransTimerProc(HWND, UINT, UINT_PTR id, DWORD);

  BOOL InitInstance() override;
  int Run() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // Socket events, on the reactor thread: only posts to this thread.
  void OnClose(int err) override;
  void OnData(const char* data, int len, int flags) override;
  void OnSent(const char* data, int len) override;
  void OnConnected() override;

 protected:
  virtual const char* ClassName() const = 0;
  virtual DWORD StartupWaitMs() const = 0;
  virtual const wchar_t* LogTag() const = 0;
  virtual DWORD HeartIntervalMs() const { return 60000; }
  virtual bool HasHeartTimer() const { return true; }
  // Whether a connect over an open socket is logged before the socket is closed.
  virtual bool LogsForceReconnect() const { return false; }
  virtual void OnHeartTick() {}
  virtual void OnRecvPack() = 0;
  virtual void HandOver();
  virtual void OnReqSent();
  void OnCancelReq(uint64_t handle);
  virtual void ResetLink();
  virtual void DisableConnection();
  // Kinds 0, 2 and 3 in the two-value form (the server's error id lands in reserveVal).
  virtual bool TwoValueReports() const { return false; }
  virtual void OnLinkUp() {}

  void OnQueueReq(QuoteReqPack* req);
  void OnConnectServer(QuoteLinkRequest* link);
  void OnConnectionClosed(int err, LPARAM generation);
  void OnRequestTimerTick();
  void ForceClose();
  void KillTimers(bool heartToo);
  void PostTransError(int kind, const std::wstring& text, int packId, int reserveVal, int errorId);
  // Data answers wait in the outbox until the receive pass ends or the outbox is full; anything else
  // published delivers them first, so the owner sees every answer in order.
  void PublishData(std::vector<char>&& body, int packId, int reserveVal, int elapsed, int headerWord = 0,
                   int linkSerial = 0);
  void Deliver();
  // A line of the transport log; an error line reaches the file at once.
  void Log(const wchar_t* format, ...);
  void LogError(const wchar_t* format, ...);
  void LogV(bool urgent, const wchar_t* format, va_list ap);
  void FreeReq(QuoteReqPack* req);

  // Received bytes taken over from the socket in one go (buffers are traded, not copied) and cut into
  // packets here without a lock: inbox_ from inboxHead_ on is still to be read. A packet split between
  // two takes is put together in carry_, which is read before the inbox.
  std::string inbox_;
  size_t inboxHead_ = 0;
  std::string carry_;
  std::string taken_;
  std::vector<CUnknown*> outbox_;  // each with the creator's reference
  std::vector<int> outboxIds_;
  std::vector<LPARAM> outboxParams_;
  size_t outboxBytes_ = 0;
  std::atomic<int> channel_;
  QuoteLinkRequest* link_ = nullptr;
  bool linkUp_ = false;
  bool notified_ = false;
  UINT_PTR reqTimer_ = 0;
  UINT_PTR heartTimer_ = 0;
  std::deque<QuoteReqPack*> pendingReqs_;
  int param_ = 0;
  int linkSerial_ = 0;
  HANDLE loopEvent_ = nullptr;
  // Changes with every connect request; close notices carry it so a stale one is recognised.
  std::atomic<LPARAM> linkEpoch_{0};
  // Requests admitted by Send and not yet freed on this thread.
  std::atomic<int> queuedReqs_{0};
  std::atomic<bool> capLogged_{false};

 private:
  // After the loop: frees what was posted to this thread and not taken.
  void DrainPosted();
};

// Channels 4-14: the 17-byte packet header.
struct PacketKind {
  const char* className;
  DWORD startupWaitMs;
  bool hasHeartTimer;
  bool countsHeartbeats;      // closes the link after more than four unanswered heartbeats
  const wchar_t* missedLine;  // logged when it does
  bool parseLines;            // the header and parse lines
  const wchar_t* normalLine;  // push or buss line
  bool heartLine;             // heartbeat answers get the heart line
  bool countAtLog;            // the count is lowered when the packet is logged (also for empty data)
  bool switchTest;            // byte 8 bit 0 of a heartbeat answer asks to switch server
  bool publishHeart;          // heartbeat answers are published as data
  bool reserveFromWord6;      // reserveVal of data from header bytes 6-9
  bool utf8Errors;            // error texts in UTF-8 (else code page 936)
  bool twoValueReports;
  bool disableKeepsHeart;     // ForceClose and the loop's end kill only the request timer
  bool unsignedPackId;
  bool logNegativeBody;
  bool mdsWp;                 // publishes linkSerial and headerWord
  bool quietReconnect;        // a connect over an open socket is not logged
  uint32_t packetBufSize;     // the room first reserved for received bytes
};

struct PacketChannel {
  int channel;
  const wchar_t* tag;
  int heartPackId;     // 0: no heartbeat is sent
  int heartWord;       // words A and B of the heartbeat request
  DWORD heartMs;
  int answerPackId;    // packId of heartbeat answers; 0: none
};

class CQuotePacketEngine : public CQuoteEngineBase {
 public:
  CQuotePacketEngine(const PacketKind& kind, int channel);

  // Whether buf holds a whole packet (*len: bytes buffered, left unchanged).
  int CheckPacket(const char* buf, int* len) override;

 protected:
  const char* ClassName() const override { return kind_.className; }
  DWORD StartupWaitMs() const override { return kind_.startupWaitMs; }
  const wchar_t* LogTag() const override;
  DWORD HeartIntervalMs() const override;
  bool HasHeartTimer() const override { return kind_.hasHeartTimer; }
  bool TwoValueReports() const override { return kind_.twoValueReports; }
  void OnRecvPack() override;
  void DisableConnection() override;
  void OnLinkUp() override {
    missedHeartbeats_ = 0;
    stallArmed_ = false;
  }
  void OnHeartTick() override;
  bool LogsForceReconnect() const override { return !kind_.quietReconnect; }
  void Report(int kind, const std::wstring& text, int packId, int reserveVal, int errorId);
  const PacketChannel& Chan() const;
  void TakeReceived();
  bool StreamStalled();

  const PacketKind& kind_;
  int32_t missedHeartbeats_ = 0;
  // Packets taken since the link came up, and what the last heartbeat tick saw (StreamStalled).
  uint64_t packetsTaken_ = 0;
  uint64_t stallMark_ = 0;
  bool stallArmed_ = false;
};

class CQuotePcEngine : public CQuotePacketEngine {
 public:
  CQuotePcEngine();
};
class CQuoteExtendEngine : public CQuotePacketEngine {
 public:
  CQuoteExtendEngine();
};
class CQuoteMdsWpEngine : public CQuotePacketEngine {
 public:
  CQuoteMdsWpEngine();
};
class CQuoteMineEngine : public CQuotePacketEngine {
 public:
  CQuoteMineEngine();
};
class CQuotePCHistoryEngine : public CQuotePacketEngine {
 public:
  CQuotePCHistoryEngine();
};
class CQuoteServerListEngine : public CQuotePacketEngine {
 public:
  CQuoteServerListEngine();
};
class CQuoteStockDictEngine : public CQuotePacketEngine {
 public:
  CQuoteStockDictEngine();
};

// Channels 1-3: brace envelopes, one request in flight at a time.
struct EnvelopeItem {
  uint16_t packId = 0;
  bool push = false;
  std::vector<char> data;
};

class CQuoteTransEngine : public CQuoteEngineBase {
 public:
  CQuoteTransEngine();
  int CheckPacket(const char* buf, int* len) override;
  // The items of the envelope at data (len bytes available), appended to `items`. False for a
  // malformed envelope (items found before it are kept).
  bool ParseEnvelope(const unsigned char* data, size_t len, std::vector<EnvelopeItem>& items, int depth = 0);
  static bool InflateItem(const unsigned char* payload, size_t len, std::vector<char>& out);

 protected:
  const char* ClassName() const override { return "CQuoteTransEngine"; }
  DWORD StartupWaitMs() const override { return 3000; }
  const wchar_t* LogTag() const override;
  bool HasHeartTimer() const override { return channel_ == 1; }
  bool TwoValueReports() const override { return true; }
  void OnRecvPack() override;
  void HandOver() override;
  void OnReqSent() override;
  void OnHeartTick() override;
};
