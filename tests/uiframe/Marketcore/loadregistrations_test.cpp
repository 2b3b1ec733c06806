// What the library registers when it loads: the two push-processor registries, the dictionary's logger,
// and the shared constants (zero date-time, Base64 alphabet through its codec).
#include <gtest/gtest.h>

#include <typeinfo>

#include "Marketcore/Digests.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/PushProcessors.h"

namespace {

TEST(LoadRegistrations, PushProcessorsByKindAndType) {
  struct Case {
    int kind, type;
    const std::type_info* processor;  // null: none registered
  };
  const Case cases[] = {
      {1, 1, &typeid(ActiveCondOrderProcess)}, {1, 2, &typeid(UrlBroadcastProcesser)},
      {1, 9, &typeid(SimTradeActiveCondOrderProcess)}, {1, 11, &typeid(PriceAlertProcesser)},
      {1, 20, &typeid(TradeCloudOrderRemindProcess)}, {1, 10, nullptr}, {1, 12, nullptr}, {1, 19, nullptr},
      {0, 2, &typeid(JsonOwnChoiceProcesser)}, {3, 2, &typeid(JsonOwnChoiceProcesser)}, {0, 1, nullptr},
  };
  for (const Case& c : cases) {
    const PushMsgProcessCreator creator = FindPushMsgProcessCreator({c.kind, c.type, ""});
    ASSERT_EQ(static_cast<bool>(creator), c.processor != nullptr) << c.kind << "/" << c.type;
    if (!creator) {
      EXPECT_FALSE(DispatchPushMsg({c.kind, c.type, ""}));
      continue;
    }
    const std::unique_ptr<IPushMsgProcess> made = creator();
    ASSERT_TRUE(made);
    EXPECT_EQ(typeid(*made), *c.processor) << c.kind << "/" << c.type;
  }
  // A later registration replaces the creator.
  struct Handles : IPushMsgProcess {
    bool Process(const PushMsgRecord& record) override { return record.body == "yes"; }
  };
  RegisterPushMsgProcessCreator(12, [] { return std::unique_ptr<IPushMsgProcess>(new Handles); });
  EXPECT_TRUE(DispatchPushMsg({1, 12, "yes"}));
  EXPECT_FALSE(DispatchPushMsg({0, 12, "yes"}));
}

TEST(LoadRegistrations, SharedConstants) {
  EXPECT_TRUE(GetDictLogger());
  const COleDateTime& zero = GetZeroDateTime();
  EXPECT_EQ(zero.m_dt, 0.0);
  EXPECT_EQ(zero.m_status, COleDateTime::valid);
  std::string text;
  Base64Encode(StringPiece("\xfb\xff", 2), text);
  EXPECT_EQ(text, "+/8=");  // the last two letters of the standard alphabet
}

}  // namespace
