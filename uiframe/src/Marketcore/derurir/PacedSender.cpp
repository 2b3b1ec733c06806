#include "Marketcore/derurir/PacedSender.h"

#include <cmath>

#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "Marketcore/derurir/DerurirNeighbours.h"
#include "win/clock.h"

namespace DERURIR {

// ---- timer ----

struct PacedTimer::State {
  std::mutex m;
  std::condition_variable cv;
  bool stop = false;
  std::function<void()> fire;
};

PacedTimer::PacedTimer(unsigned periodMs, bool periodic, std::function<void()> fire)
    : state_(std::make_shared<State>()) {
  state_->fire = std::move(fire);
  std::shared_ptr<State> s = state_;
  listener_ = pf::AddClockListener([s] {
    std::lock_guard lock(s->m);
    s->cv.notify_all();
  });
  const ULONGLONG start = pf::GetClock().NowMs();
  thread_ = std::thread([s, start, periodMs, periodic] {
    ULONGLONG deadline = start + periodMs;
    std::unique_lock lock(s->m);
    for (;;) {
      while (!s->stop && static_cast<LONGLONG>(deadline - pf::GetClock().NowMs()) > 0)
        pf::GetClock().WaitUntil(s->cv, lock, deadline);
      if (s->stop) return;
      lock.unlock();
      s->fire();
      lock.lock();
      if (!periodic) return;
      deadline += periodMs;
    }
  });
}

PacedTimer::~PacedTimer() {
  {
    std::lock_guard lock(state_->m);
    state_->stop = true;
    state_->cv.notify_all();
  }
  pf::RemoveClockListener(listener_);
  if (thread_.get_id() == std::this_thread::get_id())
    thread_.detach();  // stopped from its own callback: the thread ends when the callback returns
  else if (thread_.joinable())
    thread_.join();
}

// ---- records ----

namespace {

int SendQueued(RequestBase& r, const std::function<void(JsonWriter&)>& body, bool commonFirst = false) {
  DerurirUser user;
  if (!CurrentUser(user)) return r.requestId;  // nobody logged in: nothing goes out
  DerurirInterface* e = DerurirInterface::GetInstance();
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  if (commonFirst) e->AddCommonFields(&user, w);
  w.Key("MessageID");
  w.String(r.msgId.c_str());
  if (body) body(w);
  if (!commonFirst) e->AddCommonFields(&user, w);
  w.EndObject();
  e->SendDerurirMessage(r.ownerWnd, &user, sb.GetString(), static_cast<uint16_t>(std::stoi(r.msgId)), r.requestId);
  return r.requestId;
}

void Init(RequestBase& r, uint32_t owner, const char* id) {
  r.ownerWnd = owner;
  r.msgId = id;
  r.requestId = DerurirInterface::RequestIDGen();
}

}  // namespace

RequestFT30001::RequestFT30001(uint32_t owner, VZDrwtReqItem i) : item(std::move(i)) { Init(*this, owner, "30001"); }
int RequestFT30001::Excute() { return SendQueued(*this, nullptr); }

RequestFT30002::RequestFT30002(uint32_t owner, VZDrcjReqItem i) : item(std::move(i)) { Init(*this, owner, "30002"); }
int RequestFT30002::Excute() {
  return SendQueued(*this, [&](JsonWriter& w) {
    w.Key("InstrumentID");
    w.String(item.texts[0].c_str());
  });
}

RequestFT30009::RequestFT30009(uint32_t owner, VZZHMXCXReq_FT30009 i) : item(std::move(i)) { Init(*this, owner, "30009"); }
int RequestFT30009::Excute() { return SendQueued(*this, nullptr); }

RequestFT30011::RequestFT30011(uint32_t owner, CThostFtdcQryTransferBankField f) : field(f) { Init(*this, owner, "30011"); }
int RequestFT30011::Excute() { return SendQueued(*this, nullptr); }

RequestFT30013::RequestFT30013(uint32_t owner) { Init(*this, owner, "30013"); }
int RequestFT30013::Excute() { return SendQueued(*this, nullptr); }

RequestFT30014::RequestFT30014(uint32_t owner, VZCCHZCXReq_FT30014 i) : item(std::move(i)) { Init(*this, owner, "30014"); }
int RequestFT30014::Excute() { return SendQueued(*this, nullptr); }

RequestFT30016::RequestFT30016(uint32_t owner, VZQYYHReq_FT30016 i) : item(std::move(i)) { Init(*this, owner, "30016"); }
int RequestFT30016::Excute() {
  return SendQueued(*this, [&](JsonWriter& w) {
    DerurirUser user;
    CurrentUser(user);
    w.Key("AccountID");
    w.String(WStringToGbk(user.account).c_str());
  });
}

RequestFT30020::RequestFT30020(uint32_t owner, std::string instrument) : instrumentId(std::move(instrument)) {
  Init(*this, owner, "30020");
}
int RequestFT30020::Excute() {
  return SendQueued(*this, [&](JsonWriter& w) {
    w.Key("InstrumentID");
    w.String(instrumentId.c_str());
    w.Key("HedgeFlag");
    w.Int(49);
  });
}

RequestFT30021::RequestFT30021(uint32_t owner) { Init(*this, owner, "30021"); }
int RequestFT30021::Excute() { return SendQueued(*this, nullptr); }

RequestFT30022::RequestFT30022(uint32_t owner, std::string instrument, std::string exchange, double price)
    : instrumentId(std::move(instrument)), exchangeId(std::move(exchange)), inputPrice(price) {
  Init(*this, owner, "30022");
}
int RequestFT30022::Excute() {
  return SendQueued(
      *this,
      [&](JsonWriter& w) {
        const std::string id =
            exchangeId == "DCE" && ConvertDceOptionCode() ? TradeFromQuote(instrumentId) : instrumentId;
        w.Key("InstrumentID");
        w.String(id.c_str());
        w.Key("HedgeFlag");
        w.Int(49);
        w.Key("InputPrice");
        // A price that is not a finite number has no JSON form: 0 goes out instead.
        w.Double(std::isfinite(inputPrice) ? inputPrice : 0.0);
      },
      true);
}

RequestFT30024::RequestFT30024(uint32_t owner) { Init(*this, owner, "30024"); }
int RequestFT30024::Excute() { return SendQueued(*this, nullptr); }

RequestFT30025::RequestFT30025(uint32_t owner) { Init(*this, owner, "30025"); }
int RequestFT30025::Excute() { return SendQueued(*this, nullptr); }

// ---- the queue ----

std::atomic<uint64_t> CMessageControlWnd::ticks_{0};
std::atomic<uint64_t> CMessageControlWnd::sends_{0};

namespace {
std::unique_ptr<CMessageControlWnd>& TheSender() {
  static std::unique_ptr<CMessageControlWnd> sender;
  return sender;
}
}  // namespace

CMessageControlWnd::CMessageControlWnd() = default;

CMessageControlWnd::~CMessageControlWnd() {
  std::unique_ptr<PacedTimer> dead;
  {
    std::lock_guard lock(lock_);
    messageDeque_.clear();
    dead = std::move(timer_);
    eventID_ = 0;
  }
}

CMessageControlWnd* CMessageControlWnd::Instance() { return TheSender().get(); }

void CMessageControlWnd::InstallPacedSender() {
  if (!TheSender()) TheSender() = std::make_unique<CMessageControlWnd>();
  TradeAnswerHooks& h = GetTradeAnswerHooks();
  h.pacedWindowExists = [] { return Instance() != nullptr; };
  h.dealWithResponse = [](RspInfo info) {
    if (Instance()) Instance()->DealWithResponse(std::move(info));
  };
  h.pushMessageQueue = [](int owner, RequestBase* r) -> int {
    if (!Instance()) {
      delete r;
      return 0;
    }
    return static_cast<int>(Instance()->PushMessageQueue(static_cast<uintptr_t>(owner), r));
  };
  h.clearMessageQueue = [] {
    if (Instance()) Instance()->OnClearMessageQueue();
  };
}

void CMessageControlWnd::UninstallPacedSender() {
  TradeAnswerHooks& h = GetTradeAnswerHooks();
  h.pacedWindowExists = nullptr;
  h.dealWithResponse = nullptr;
  h.pushMessageQueue = nullptr;
  h.clearMessageQueue = nullptr;
  TheSender().reset();
}

size_t CMessageControlWnd::QueueSize() {
  std::lock_guard lock(lock_);
  return messageDeque_.size();
}

void CMessageControlWnd::SendHead(RequestBase& r) {
  r.Excute();
  r.isSent = true;
  ++sends_;
}

std::unique_ptr<PacedTimer> CMessageControlWnd::StartTimer() {
  std::unique_ptr<PacedTimer> old = std::move(timer_);
  const unsigned id = ++nextTimerId_;
  timer_ = std::make_unique<PacedTimer>(kTickMs, true, [id] {
    if (CMessageControlWnd* s = Instance()) s->MMTimerProc(id);
  });
  eventID_ = id;
  return old;
}

long CMessageControlWnd::PushMessageQueue(uintptr_t, RequestBase* raw) {
  std::unique_ptr<RequestBase> record(raw);
  if (!record) return 0;
  std::unique_ptr<PacedTimer> dead;
  std::lock_guard lock(lock_);
  auto waiting = [](const RequestBase& r) { return r.retryLeft != 0 && !r.isSent; };
  if (record->msgId == "30020" || record->msgId == "30022") {
    const bool margin = record->msgId == "30020";
    for (auto& q : messageDeque_) {
      if (q->msgId != record->msgId || !waiting(*q)) continue;
      if (margin) {
        auto* a = static_cast<RequestFT30020*>(q.get());
        auto* b = static_cast<RequestFT30020*>(record.get());
        if (a->ownerWnd != b->ownerWnd && a->instrumentId != b->instrumentId) continue;
        a->instrumentId = b->instrumentId;
        a->requestId = b->requestId;
      } else {
        auto* a = static_cast<RequestFT30022*>(q.get());
        auto* b = static_cast<RequestFT30022*>(record.get());
        if (a->ownerWnd != b->ownerWnd && a->instrumentId != b->instrumentId) continue;
        a->instrumentId = b->instrumentId;
        a->exchangeId = b->exchangeId;
        a->inputPrice = b->inputPrice;
        a->requestId = b->requestId;
      }
      return 0;
    }
  } else {
    for (auto& q : messageDeque_)
      if (q->msgId == record->msgId && waiting(*q)) return 0;
  }
  messageDeque_.push_back(std::move(record));
  if (!startSending_) {
    SendHead(*messageDeque_.back());
    dead = StartTimer();
  }
  startSending_ = true;
  if (eventID_ == 0) dead = StartTimer();
  return 1;
}

long CMessageControlWnd::OnClearMessageQueue() {
  std::unique_ptr<PacedTimer> dead;
  std::lock_guard lock(lock_);
  messageDeque_.clear();
  startSending_ = true;
  dead = std::move(timer_);
  eventID_ = 0;
  return 1;
}

void CMessageControlWnd::MMTimerProc(unsigned timerId) {
  std::unique_ptr<PacedTimer> dead;  // destroyed after the lock is released
  std::lock_guard lock(lock_);
  if (timerId != eventID_ || eventID_ == 0) return;
  // Counted when the tick's work is done (still under the lock), so a reader of the count sees its effects.
  struct Counted {
    ~Counted() { ++ticks_; }
  } counted;
  auto stop = [&] {
    startSending_ = false;
    dead = std::move(timer_);
    eventID_ = 0;
  };
  if (messageDeque_.empty()) {
    stop();
    return;
  }
  RequestBase& head = *messageDeque_.front();
  ++head.tickCount;
  if (!(head.retryLeft > 0 && head.tickCount <= 5)) messageDeque_.pop_front();
  if (messageDeque_.empty()) {
    stop();
    return;
  }
  if (!messageDeque_.front()->isSent) SendHead(*messageDeque_.front());
}

void CMessageControlWnd::DealWithResponse(RspInfo answer) {
  bool guidance = false;
  {
    std::lock_guard lock(lock_);
    for (auto& q : messageDeque_) {
      int id = 0;
      try {
        id = std::stoi(q->msgId);
      } catch (...) {
        continue;
      }
      if (id != answer.funcNo || q->requestId != answer.requestId) continue;
      if (answer.resultCode == -2 || answer.resultCode == -3) {
        --q->retryLeft;
        if (q->retryLeft == 0 && (id == 30009 || id == 30014) &&
            !DerurirInterface::GetInstance()->HaveFetchAllFundAndPositionData())
          guidance = true;
      } else {
        q->retryLeft = 0;
      }
      q->isSent = false;
    }
  }
  if (guidance) {
    auto& h = GetDerurirHooks();
    if (h.postFundRefreshGuidance) h.postFundRefreshGuidance(1);
    else NoteMissingDerurirNeighbour("fund-refresh guidance windows");
  }
}

}  // namespace DERURIR
