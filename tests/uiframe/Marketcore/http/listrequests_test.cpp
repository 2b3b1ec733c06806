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

namespace {

TEST_F(ListRequestsTest, InstrumentCodeLists) {
  std::vector<std::vector<MarketCode>> codeLists;
  GetListRequestHooks().requestQuote8546Codes = [&](char, int, int kind, const std::vector<MarketCode>& codes,
                                                    const std::vector<uint16_t>&, int) {
    EXPECT_EQ(kind, 1);
    codeLists.push_back(codes);
    return 55;
  };
  EXPECT_EQ(RequestQuote8546_OwnChoice(1, 3, {}, {1}, 0), 0);  // empty list with operation 1: nothing
  EXPECT_EQ(RequestQuote8546_OwnChoice(2, 3, {{113, "rb2410"}, {114, "m2409"}}, {1}, 0), 55);
  ASSERT_EQ(codeLists.size(), 1u);
  EXPECT_EQ(codeLists[0][1].code, "m2409");

  // Index components go as the instrument keys, even an empty list; without the key function nothing.
  EXPECT_EQ(RequestQuote8546_IndexConponent(2, 3, {{220, "IF2403"}}, {1}, 0), 0);
  GetListRequestHooks().convertMarketCode2UniqueID = [](const MarketCode& c) {
    return (c.market == 220 ? std::string("CFFEX|") : std::string("X|")) + c.code;
  };
  EXPECT_EQ(RequestQuote8546_IndexConponent(2, 3, {{220, "IF2403"}, {220, "IH2403"}}, {1}, 0), 101);
  EXPECT_EQ(RequestQuote8546_IndexConponent(1, 3, {}, {1}, 0), 102);
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].kind, 15);
  EXPECT_EQ(sent_[0].codes, (std::vector<std::string>{"CFFEX|IF2403", "CFFEX|IH2403"}));
  EXPECT_TRUE(sent_[1].codes.empty());
  GetListRequestHooks() = ListRequestHooks{};
}

}  // namespace
