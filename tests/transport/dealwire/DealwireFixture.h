// Owner side of the trade transport for the tests: a window on the test thread that fetches every
// record as it arrives, a pump that waits (bounded, real time) for a condition, and the demo server.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MessagePump.h"
#include "TradeServer.h"
#include "dealwire/StkTransOper.h"
#include "win/message.h"
#include "win/thread.h"
#include "win/window.h"

struct Record {
  UINT msg = 0;
  std::string account;
  // data
  bool push = false;
  std::string data;
  int requestId = -1, answerTime = -1;
  // error
  int kind = -1, pack = -1, code = -1, stage = -1;
  std::wstring text;
  // connected
  int packType = -1;
  // speed
  int speedContext = -1, speedPort = -1;
};

class OwnerWindow : public CMessageTarget {
 public:
  explicit OwnerWindow(IStkTransOper* t) : trans_(t) { pf::CreateTargetWindow(this); }
  ~OwnerWindow() override {
    if (m_hWnd) DestroyWindow(m_hWnd);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TRADE_TRANS_SPEED) {
      std::unique_ptr<TRANS_SPEED_RESULT> r(reinterpret_cast<TRANS_SPEED_RESULT*>(lParam));
      Record a;
      a.msg = message;
      a.speedContext = r->context;
      a.speedPort = r->port;
      a.answerTime = r->answerTime;
      records.push_back(a);
      return 0;
    }
    if (message != WM_TRADE_TRANS_DATA && message != WM_TRADE_TRANS_ERROR && message != WM_TRADE_TRANS_CONNECTED)
      return DefWindowProc(m_hWnd, message, wParam, lParam);
    CUnknown* obj = trans_->GetMsgData(static_cast<int32_t>(lParam));
    if (obj == nullptr) return 0;
    Record a;
    a.msg = message;
    if (auto* d = dynamic_cast<RET_TRANS_MSG_DATA*>(obj)) {
      a.account = d->account;
      a.push = d->push;
      a.data = d->data;
      a.requestId = d->requestId;
      a.answerTime = d->answerTime;
    } else if (auto* e = dynamic_cast<RET_TRANS_ERROR_INFO*>(obj)) {
      a.account = e->account;
      a.kind = e->kind;
      a.pack = e->pack;
      a.requestId = e->requestId;
      a.code = e->code;
      a.stage = e->stage;
      a.text = e->text;
    } else if (auto* c = dynamic_cast<RET_SHAKEHAND_INFO*>(obj)) {
      a.account = c->account;
      a.packType = c->packType;
      a.requestId = c->requestId;
    }
    obj->Release();
    records.push_back(a);
    return 0;
  }

  size_t Count(UINT msg) const {
    size_t n = 0;
    for (const auto& a : records) n += a.msg == msg;
    return n;
  }
  size_t Errors(int kind) const {
    size_t n = 0;
    for (const auto& a : records) n += a.msg == WM_TRADE_TRANS_ERROR && a.kind == kind;
    return n;
  }
  const Record* Last(UINT msg) const {
    for (auto it = records.rbegin(); it != records.rend(); ++it)
      if (it->msg == msg) return &*it;
    return nullptr;
  }
  std::vector<Record> Of(UINT msg) const {
    std::vector<Record> out;
    for (const auto& a : records)
      if (a.msg == msg) out.push_back(a);
    return out;
  }

  std::vector<Record> records;

 private:
  IStkTransOper* trans_;
};

// The transport log as text (after the transport object flushed it).
inline std::string ReadTransLog() {
  std::ifstream in(std::string(VZ_BIN_DIR) + "/log/StkTransOper.log", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class DealwireTest : public ::testing::Test {
 protected:
  // Key exchanges under the sanitizers on a loaded machine take their time.
  static constexpr int kWaitMs = 30000;

  void SetUp() override {
    trans.reset(CreateStkTransOper());
    ASSERT_NE(trans, nullptr);
    owner = std::make_unique<OwnerWindow>(trans.get());
    ASSERT_TRUE(trans->SetNotifyWnd(owner->m_hWnd));
    trans->AddErrorNotifyWnd(owner->m_hWnd);
  }
  void TearDown() override {
    if (trans) trans->RemoveErrorNotifyWnd(owner->m_hWnd);
    trans.reset();
    owner.reset();
  }

  // Connects `account` and waits for the key exchange's end: true when connected.
  bool ConnectAndWait(const std::string& account, uint16_t port, int32_t context = 1,
                      const TRANS_PROXY_INFO* proxy = nullptr) {
    const size_t before = owner->Count(WM_TRADE_TRANS_CONNECTED);
    const size_t failedBefore = owner->Errors(CONNECT_ERROR_TYPE);
    trans->ConnectTradeServer(account, owner->m_hWnd, L"127.0.0.1", port, proxy, context);
    EXPECT_TRUE(PumpUntil(
        [&] {
          return owner->Count(WM_TRADE_TRANS_CONNECTED) > before || owner->Errors(CONNECT_ERROR_TYPE) > failedBefore;
        },
        kWaitMs));
    return owner->Count(WM_TRADE_TRANS_CONNECTED) > before;
  }
  bool WaitData(size_t n) {
    return PumpUntil([&] { return owner->Count(WM_TRADE_TRANS_DATA) >= n; }, kWaitMs);
  }
  bool WaitError(int kind, size_t n = 1) {
    return PumpUntil([&] { return owner->Errors(kind) >= n; }, kWaitMs);
  }
  bool Send(const std::string& account, const std::string& body, unsigned fn, unsigned requestId) {
    return trans->RequestTradeServer(owner->m_hWnd, account, body.data(), static_cast<unsigned>(body.size()), fn, 2,
                                     requestId);
  }

  std::unique_ptr<IStkTransOper> trans;
  std::unique_ptr<OwnerWindow> owner;
};
