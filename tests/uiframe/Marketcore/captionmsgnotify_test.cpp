// Caption move notifications: order by name, replacement under one name, removal, and a function that
// changes the list while it is called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marketcore/CaptionMsgNotify.h"

TEST(CaptionMsgNotify, CallsByNameOrderReplacesAndRemoves) {
  CaptionMsgNotify notify;
  notify.CallBackFunction(1, 2);  // nothing stored: nothing happens
  std::vector<std::string> calls;
  notify.InsertFunction(L"B", [&](unsigned x, long y) { calls.push_back("B" + std::to_string(x + y)); });
  notify.InsertFunction(L"A", [&](unsigned, long) { calls.push_back("first A"); });
  notify.InsertFunction(L"A", [&](unsigned x, long) { calls.push_back("A" + std::to_string(x)); });
  notify.InsertFunction(L"a", [&](unsigned, long) { calls.push_back("a"); });
  notify.InsertFunction(L"empty", nullptr);
  notify.RemoveFunction(L"never stored");
  notify.CallBackFunction(3, 4);
  EXPECT_EQ(calls, (std::vector<std::string>{"A3", "B7", "a"}));  // ordinal: upper case first

  calls.clear();
  notify.RemoveFunction(L"B");
  notify.CallBackFunction(0, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"A0", "a"}));
}

TEST(CaptionMsgNotify, AFunctionMayRemoveItselfAndOthersWhileCalled) {
  CaptionMsgNotify notify;
  std::vector<std::string> calls;
  notify.InsertFunction(L"A", [&](unsigned, long) {
    calls.push_back("A");
    notify.RemoveFunction(L"A");
    notify.RemoveFunction(L"B");
    notify.InsertFunction(L"C", [&](unsigned, long) { calls.push_back("C"); });
  });
  notify.InsertFunction(L"B", [&](unsigned, long) { calls.push_back("B"); });
  notify.CallBackFunction(0, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
  EXPECT_NO_FATAL_FAILURE(CaptionMsgNotify::GetInstance().CallBackFunction(0, 0));
}
