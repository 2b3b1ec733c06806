// Owner side of the quote transport for the tests: a window on the test thread that fetches every
// answer as it arrives, and a pump that waits (bounded, real time) for a condition.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MessagePump.h"
#include "QuoteServer.h"
#include "tickwire/QuoteTransOper.h"
#include "win/message.h"
#include "win/thread.h"
#include "win/window.h"

struct Answer {
  UINT msg = 0;
  int channel = 0;
  // data
  std::string body;
  int packId = 0, reserveVal = 0, elapsed = 0, linkSerial = 0, headerWord = 0;
  // error
  int kind = -1, errorId = 0;
  std::wstring text;
  // connected
  int linkId = -1, connectMs = -1;
};

class OwnerWindow : public CMessageTarget {
 public:
  explicit OwnerWindow(IQuoteTransOper* t) : trans_(t) { pf::CreateTargetWindow(this); }
  ~OwnerWindow() override {
    if (m_hWnd) DestroyWindow(m_hWnd);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_QUOTE_TRANS_DATA && message != WM_QUOTE_TRANS_ERROR && message != WM_QUOTE_TRANS_CONNECTED)
      return DefWindowProc(m_hWnd, message, wParam, lParam);
    CUnknown* obj = nullptr;
    trans_->GetAnswer(&obj, static_cast<int>(lParam));
    if (obj == nullptr) return 0;
    Answer a;
    a.msg = message;
    if (auto* d = dynamic_cast<RET_QUOTE_TRANS_MSG_DATA*>(obj)) {
      a.channel = d->channel;
      a.body.assign(d->body.begin(), d->body.end());
      a.packId = d->packId;
      a.reserveVal = d->reserveVal;
      a.elapsed = d->elapsed;
      a.linkSerial = d->linkSerial;
      a.headerWord = d->headerWord;
    } else if (auto* e = dynamic_cast<RET_QUOTE_TRANS_ERROR_INFO*>(obj)) {
      a.channel = e->channel;
      a.kind = e->kind;
      a.packId = e->packId;
      a.reserveVal = e->reserveVal;
      a.errorId = e->errorId;
      a.text = e->text;
      a.linkSerial = e->linkSerial;
    } else if (auto* c = dynamic_cast<RET_QUOTE_CONNECT_INFO*>(obj)) {
      a.channel = c->channel;
      a.linkId = c->linkId;
      a.connectMs = c->connectMs;
    }
    obj->Release();
    answers.push_back(a);
    return 0;
  }

  size_t Count(UINT msg) const {
    size_t n = 0;
    for (const auto& a : answers) n += a.msg == msg;
    return n;
  }
  size_t Errors(int kind) const {
    size_t n = 0;
    for (const auto& a : answers) n += a.msg == WM_QUOTE_TRANS_ERROR && a.kind == kind;
    return n;
  }
  const Answer* Last(UINT msg) const {
    for (auto it = answers.rbegin(); it != answers.rend(); ++it)
      if (it->msg == msg) return &*it;
    return nullptr;
  }
  std::vector<Answer> Data() const {
    std::vector<Answer> out;
    for (const auto& a : answers)
      if (a.msg == WM_QUOTE_TRANS_DATA) out.push_back(a);
    return out;
  }

  std::vector<Answer> answers;

 private:
  IQuoteTransOper* trans_;
};

class TickwireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trans = IQuoteTransOper::CreateQuoteTransOper();
    ASSERT_NE(trans, nullptr);
    owner = std::make_unique<OwnerWindow>(trans);
    trans->RegisterWindow(owner->m_hWnd);
  }
  void TearDown() override {
    IQuoteTransOper::DestroyQuoteTransOper(trans);
    owner.reset();
  }

  int ConnectAndWait(const std::wstring& host, uint16_t port, int channel, const TRANS_PROXY_INFO* proxy = nullptr) {
    const size_t before = owner->Count(WM_QUOTE_TRANS_CONNECTED);
    const size_t failedBefore = owner->Errors(kQuoteConnectFailed);
    const int serial = trans->Connect(host, port, proxy, channel);
    EXPECT_TRUE(PumpUntil([&] {
      return owner->Count(WM_QUOTE_TRANS_CONNECTED) > before || owner->Errors(kQuoteConnectFailed) > failedBefore;
    }));
    return serial;
  }
  bool WaitData(size_t n) {
    return PumpUntil([&] { return owner->Count(WM_QUOTE_TRANS_DATA) >= n; });
  }
  bool WaitError(int kind, size_t n = 1) {
    return PumpUntil([&] { return owner->Errors(kind) >= n; });
  }

  IQuoteTransOper* trans = nullptr;
  std::unique_ptr<OwnerWindow> owner;
};
