#include <gtest/gtest.h>

#include "Marketcore/ListRequests.h"
#include "Marketcore/ServiceHooks.h"

namespace {

struct Sent {
  char operation;
  int key;
  int kind;
  std::vector<std::string> codes;
  std::vector<uint16_t> fields;
};

class ListRequestsTest : public ::testing::Test {
 protected:
  ListRequestsTest() {
    GetMarketcoreHooks().requestQuote8546 = [this](char op, int key, int kind, const std::vector<std::string>& codes,
                                                   const std::vector<uint16_t>& fields, int) {
      sent_.push_back({op, key, kind, codes, fields});
      return static_cast<int>(sent_.size()) + 100;
    };
  }
  ~ListRequestsTest() override { GetMarketcoreHooks() = MarketcoreHooks{}; }
  std::vector<Sent> sent_;
};

TEST_F(ListRequestsTest, CodeTextsPerListKind) {
  const std::vector<uint16_t> fields = {1, 7};
  EXPECT_EQ(RequestQuote8546_Market(2, 9, {113, 114}, fields, 0), 101);
  EXPECT_EQ(RequestQuote8546_MarketWithType(2, 9, {113, 114}, 5, fields, 0), 102);
  EXPECT_EQ(RequestQuote8546_MarketWithContractType(2, 9, {113}, 1, fields, 0), 103);
  EXPECT_EQ(RequestQuote8546_Bankuai(2, 9, {"BK01", "BK02"}, fields, 0), 104);
  ASSERT_EQ(sent_.size(), 4u);
  EXPECT_EQ(sent_[0].kind, 0);
  EXPECT_EQ(sent_[0].codes, (std::vector<std::string>{"113", "114"}));
  EXPECT_EQ(sent_[1].kind, 13);
  EXPECT_EQ(sent_[1].codes, (std::vector<std::string>{"7405573", "7471109"}));  // 113 * 65536 + 5, 114 * 65536 + 5
  EXPECT_EQ(sent_[2].kind, 10);
  EXPECT_EQ(sent_[2].codes, (std::vector<std::string>{"7405569"}));
  EXPECT_EQ(sent_[3].kind, 2);
  EXPECT_EQ(sent_[3].codes, (std::vector<std::string>{"BK01", "BK02"}));
  EXPECT_EQ(sent_[3].fields, fields);
}

TEST_F(ListRequestsTest, EmptyListsSendNothingForSubscribeOperations) {
  for (const char op : {1, 5}) {
    EXPECT_EQ(RequestQuote8546_Market(op, 1, {}, {}, 0), 0);
    EXPECT_EQ(RequestQuote8546_Bankuai(op, 1, {}, {}, 0), 0);
    EXPECT_EQ(RequestQuote8546_MarketWithType(op, 1, {}, 5, {}, 0), 0);
  }
  EXPECT_TRUE(sent_.empty());
  EXPECT_NE(RequestQuote8546_Market(2, 1, {}, {}, 0), 0);  // another operation sends the empty list
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_TRUE(sent_[0].codes.empty());
}

}  // namespace
