// The quote center with a fresh info-server request class behind it: the quote module replaced by a spy
// that keeps every request packet, the news store replaced by recorders, a message-only requester window,
// and the code dictionary's stores released between tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "CenterFixture.h"
#include "Marketcore/MinePackets.h"
#include "Marketcore/RequestMine.h"
#include "Marketcore/dict/BankuaiData.h"
#include "Marketcore/dict/FinancialData.h"
#include "Marketcore/dict/StockAdjust.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "TestWindow.h"
#include "quote/SubscriptionSend.h"

namespace minetest {

using Bytes = std::vector<uint8_t>;

// Little-endian bytes written by hand, for expected payloads and scripted answers.
struct LE {
  Bytes b;
  LE& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  LE& u16(uint16_t v) { return put(v, 2); }
  LE& i32(int32_t v) { return put(static_cast<uint32_t>(v), 4); }
  LE& u64(uint64_t v) { return put(v, 8); }
  LE& text(const std::string& s, size_t width) {
    for (size_t i = 0; i < width; ++i) b.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    return *this;
  }
  LE& bytes(const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
  LE& fill(size_t n, uint8_t v) {
    b.insert(b.end(), n, v);
    return *this;
  }
  LE& put(uint64_t v, size_t width) {
    for (size_t i = 0; i < width; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
};

inline int32_t I32(const Bytes& b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b.at(at + i)) << (8 * i);
  return static_cast<int32_t>(v);
}
inline uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }

struct Sent {
  Bytes packet;
  int packetType;
  int tag;
  int serverType;
};

using infotest::Posted;

inline void ReleaseStores() {
  CRequestMine::ReleaseInstance();
  CBankuaiData::ReleaseInstance();
  CFinancialData::ReleaseInstance();
  CFinancialSBData::ReleaseInstance();
  CStockAdjust::ReleaseInstance();
  CStockAdjust::ClearCaches();
}

class MineTest : public ctest::CenterTest {
 protected:
  MineTest() {
    ReleaseStores();
    QuoteCenter::GetInstance();
    subscription::SetSendSpy([this](const std::vector<uint8_t>& p, int type, int tag, int server) {
      sent_.push_back({p, type, tag, server});
      return true;
    });
    GetMineDataHooks() = {};
    GetMineDataHooks().addZixunData = [this](int32_t value, const uint8_t* records, size_t bytes, int32_t count) {
      news_.push_back({false, value, Bytes(records, records + bytes), count});
      return true;
    };
    GetMineDataHooks().addZixunDigestData = [this](int32_t value, const uint8_t* records, size_t bytes,
                                                   int32_t count) {
      news_.push_back({true, value, Bytes(records, records + bytes), count});
      return true;
    };
    GetMineDataHooks().saveDerurirZixunData = [this](const MarketType& type,
                                                     std::vector<MSG_RET_INFO_ITEM_DERURIR>& records) {
      info_.emplace_back(type, records);
      return true;
    };
    window_ = infotest::MakeMessageWindow();
  }
  ~MineTest() override {
    if (window_) DestroyWindow(window_);
    subscription::SetSendSpy(nullptr);
    GetMineDataHooks() = {};
    ReleaseStores();
  }

  static CRequestMine* M() { return CRequestMine::GetInstance(); }
  long Requester() const { return static_cast<long>(reinterpret_cast<intptr_t>(window_)); }

  // Hands an answer to the quote center's dispatch, as the quote module does.
  void Dispatch(int type, const Bytes& body, int serverType = 9) {
    QuoteRecvPacket p{};
    p.serverType = static_cast<uint8_t>(serverType);
    p.packetType = static_cast<uint16_t>(type);
    p.count = 1;
    p.body = body.empty() ? nullptr : reinterpret_cast<const char*>(body.data());
    p.bodyLength = static_cast<int32_t>(body.size());
    QuoteCenter::GetInstance()->Dispatch(p);
  }
  bool Resolve(const Bytes& body, int* out = nullptr) {
    QuoteRecvPacket p{};
    p.packetType = 4180;
    p.count = 1;
    p.body = body.empty() ? nullptr : reinterpret_cast<const char*>(body.data());
    p.bodyLength = static_cast<int32_t>(body.size());
    int value = -1;
    const bool ok = M()->ResolveMQPacket(&p, value);
    if (out) *out = value;
    return ok;
  }

  struct News {
    bool digest;
    int32_t value;
    Bytes records;
    int32_t count;
  };
  std::vector<Sent> sent_;
  std::vector<News> news_;
  std::vector<std::pair<MarketType, std::vector<MSG_RET_INFO_ITEM_DERURIR>>> info_;
  HWND window_ = nullptr;
};

// A news record whose checked fields are valid: id, then dates and times at 108 to 123.
inline Bytes NewsRecord(int64_t id, int32_t date1 = 20240102, int32_t time1 = 93000000, int32_t date2 = 20240102,
                        int32_t time2 = 93000, size_t size = 140) {
  LE r;
  r.u64(static_cast<uint64_t>(id)).fill(100, 'n').i32(date1).i32(time1).i32(date2).i32(time2);
  r.b.resize(size, 0);
  return r.b;
}

}  // namespace minetest
