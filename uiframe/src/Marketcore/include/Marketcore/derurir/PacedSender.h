// The paced query sender: twelve query messages wait in one process-wide queue and go out at most one per
// 1,050 ms tick; the head stays until answered, is sent again on a flow-control answer (-2, -3; at most
// three sends) and is given up at its sixth tick without answer.
//
// Thread affinity: enqueue, clear and answers come from the UI thread; ticks run on the timer's own
// thread. The queue lock guards the queue, both flags and every queued record, and is held for a whole
// tick, the send included. Timers are never joined under the queue lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Marketcore/RspInfo.h"
#include "Marketcore/TradeAnswers.h"
#include "Marketcore/derurir/DerurirFields.h"
#include "Marketcore/derurir/DerurirRecords.h"

namespace DERURIR {

// A periodic or one-shot timer on a thread of its own, on the platform clock (a manual clock in tests).
// Destroying it stops it; from inside its own callback it stops without waiting.
class DERURIR_API PacedTimer {
 public:
  PacedTimer(unsigned periodMs, bool periodic, std::function<void()> fire);
  ~PacedTimer();
  PacedTimer(const PacedTimer&) = delete;
  PacedTimer& operator=(const PacedTimer&) = delete;

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::thread thread_;
  int listener_ = 0;
};

// The queued query records.
struct DERURIR_API RequestFT30001 : RequestBase {
  RequestFT30001(uint32_t owner, VZDrwtReqItem item);
  int Excute() override;
  VZDrwtReqItem item;
};
struct DERURIR_API RequestFT30002 : RequestBase {
  RequestFT30002(uint32_t owner, VZDrcjReqItem item);
  int Excute() override;
  VZDrcjReqItem item;
};
struct DERURIR_API RequestFT30009 : RequestBase {
  RequestFT30009(uint32_t owner, VZZHMXCXReq_FT30009 item);
  int Excute() override;
  VZZHMXCXReq_FT30009 item;
};
struct DERURIR_API RequestFT30011 : RequestBase {
  RequestFT30011(uint32_t owner, CThostFtdcQryTransferBankField field);
  int Excute() override;
  CThostFtdcQryTransferBankField field;
};
struct DERURIR_API RequestFT30013 : RequestBase {
  explicit RequestFT30013(uint32_t owner);
  int Excute() override;
};
struct DERURIR_API RequestFT30014 : RequestBase {
  RequestFT30014(uint32_t owner, VZCCHZCXReq_FT30014 item);
  int Excute() override;
  VZCCHZCXReq_FT30014 item;
};
struct DERURIR_API RequestFT30016 : RequestBase {
  RequestFT30016(uint32_t owner, VZQYYHReq_FT30016 item);
  int Excute() override;
  VZQYYHReq_FT30016 item;
};
struct DERURIR_API RequestFT30020 : RequestBase {
  RequestFT30020(uint32_t owner, std::string instrument);
  int Excute() override;
  std::string instrumentId;
};
struct DERURIR_API RequestFT30021 : RequestBase {
  explicit RequestFT30021(uint32_t owner);
  int Excute() override;
};
struct DERURIR_API RequestFT30022 : RequestBase {
  RequestFT30022(uint32_t owner, std::string instrument, std::string exchange, double price);
  int Excute() override;
  std::string instrumentId, exchangeId;
  double inputPrice = 0;
};
struct DERURIR_API RequestFT30024 : RequestBase {
  explicit RequestFT30024(uint32_t owner);
  int Excute() override;
};
struct DERURIR_API RequestFT30025 : RequestBase {
  explicit RequestFT30025(uint32_t owner);
  int Excute() override;
};

class DERURIR_API CMessageControlWnd {
 public:
  static constexpr unsigned kTickMs = 1050;

  CMessageControlWnd();
  ~CMessageControlWnd();

  // Message 1324: 1 queued, 0 merged or dropped; always takes the record over.
  long PushMessageQueue(uintptr_t owner, RequestBase* record);
  // Message 1325.
  long OnClearMessageQueue();
  void DealWithResponse(RspInfo answer);
  // One tick of the timer `timerId`.
  void MMTimerProc(unsigned timerId);

  // The process-wide sender, made by InstallPacedSender.
  static CMessageControlWnd* Instance();
  // Makes the sender and hands its operations to the trade answer road and the protocol.
  static void InstallPacedSender();
  static void UninstallPacedSender();

  // For tests and the log: queued records, ticks handled, queries sent by ticks and at once.
  size_t QueueSize();
  static uint64_t TicksHandled() { return ticks_.load(); }
  static uint64_t SendsDone() { return sends_.load(); }

 private:
  void SendHead(RequestBase& r);
  std::unique_ptr<PacedTimer> StartTimer();  // under the lock

  std::mutex lock_;
  std::deque<std::unique_ptr<RequestBase>> messageDeque_;
  bool startSending_ = false;
  unsigned eventID_ = 0;
  unsigned nextTimerId_ = 0;
  std::unique_ptr<PacedTimer> timer_;
  static std::atomic<uint64_t> ticks_;
  static std::atomic<uint64_t> sends_;
};

}  // namespace DERURIR
