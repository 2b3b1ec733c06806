// The subscription tests' fixture (the quote module replaced by a send spy, the 1341 notices recorded,
// scripted answers handed to the dispatch) over the quote center's fixture with its table of known codes,
// with the abnormal-move request class and event store started afresh.
#pragma once

#include "CenterFixture.h"
#include "CommonDataBodies.h"
#include "Marketcore/MarketChangeEventData.h"
#include "Marketcore/RequestMarketEvent.h"
#include "SubscriptionFixture.h"

namespace cdtest {

using subtest::Notice;
using subtest::Sent;

class CommonDataTest : public subtest::SubscriptionTestOn<ctest::CenterTest> {
 protected:
  CommonDataTest() { ReleaseEvents(); }
  ~CommonDataTest() override {
    ReleaseEvents();
    GetMarketEventNeighbours() = {};
  }
  static void ReleaseEvents() {
    CRequestMarketEvent::ResetForTest();
    MarketChangeEventData::ReleaseInstance();
  }
};

}  // namespace cdtest
