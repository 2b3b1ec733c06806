// The quote center's dictionary requests with logic of their own: the dictionary as stored, and the whole
// dictionary again (first clearing, then not), each as request 104 on the dictionary link.
#include <gtest/gtest.h>

#include "KLineFixture.h"
#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/dict/StockDictCenter.h"

namespace {

class DictForwardTest : public klinetest::KLineTest {
 protected:
  DictForwardTest() {
    GetDictHooks().requestQuote = [this](const QuoteRequestPacket& p) {
      packets_.push_back(p);
      return true;
    };
  }
  ~DictForwardTest() override {
    GetDictHooks() = DictHooks{};
    StockDictCenter::ReleaseInstance();
  }
  std::vector<QuoteRequestPacket> packets_;
};

TEST_F(DictForwardTest, StoredAndFullDictionaryRequests) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  EXPECT_EQ(c->RequestQuote104_106_Auto(7), 7u);
  ASSERT_EQ(packets_.size(), 1u);
  EXPECT_EQ(packets_[0].packetType, 104u);
  EXPECT_EQ(packets_[0].requestId, 7u);
  EXPECT_EQ(packets_[0].bytes.at(14), 1) << "not clearing";

  packets_.clear();
  EXPECT_EQ(c->RequestQuote104_106_Full(5), 5u);
  ASSERT_EQ(packets_.size(), 2u);
  EXPECT_EQ(packets_[0].bytes.at(14), 0) << "clearing first";
  EXPECT_EQ(packets_[1].bytes.at(14), 1);
  for (const QuoteRequestPacket& p : packets_) {
    EXPECT_EQ(p.packetType, 104u);
    EXPECT_EQ(p.requestId, 5u);
  }
}

}  // namespace
