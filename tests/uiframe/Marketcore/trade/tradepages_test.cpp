// One selection across the trade list pages of a kind, and K-line double clicks offered to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marketcore/TradePageManager.h"

namespace {

std::vector<std::string> g_calls;

struct Page : ITradePageResponse {
  explicit Page(std::string n, bool handles = true) : name(std::move(n)), handles(handles) {}
  void CancelStatus() override { g_calls.push_back(name + " cancel"); }
  bool OnDbClickKLine(const TradePageSelection& s, const MarketCode&, int value) override {
    g_calls.push_back(name + " click " + std::to_string(s.row) + " " + std::to_string(value));
    return handles;
  }
  std::string name;
  bool handles;
};

TEST(TradePages, SelectionsCancelsAndDoubleClicks) {
  CTradePageManager m;
  Page a("a", false), b("b"), c("c"), stranger("x");
  m.AddTradePageResponse(0, &a);
  m.AddTradePageResponse(0, &b);
  m.AddTradePageResponse(0, &c);
  m.AddTradePageResponse(1, &stranger);
  const MarketCode cu(113, "cu2505");

  EXPECT_FALSE(m.OnDbClickKLine(0, cu, 7)) << "nothing selected yet";
  m.SetSelectCode(0, 0, cu);
  g_calls.clear();
  EXPECT_TRUE(m.OnDbClickKLine(0, cu, 7));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a click 0 7", "b click 0 7"})) << "the first page that handles it ends";
  EXPECT_FALSE(m.OnDbClickKLine(0, MarketCode(113, "cu2506"), 7));
  m.SetSelectCode(0, -1, cu);
  EXPECT_FALSE(m.OnDbClickKLine(0, cu, 7)) << "no row";

  g_calls.clear();
  m.CancelTradePageResponseStatus(0, &b);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a cancel", "c cancel"}));
  g_calls.clear();
  m.CancelTradePageResponseStatus(0, &stranger);
  EXPECT_EQ(g_calls.size(), 3u) << "a page never added: every page of the kind";

  // A cancel without a page empties the selection.
  m.SetSelectCode(0, 2, cu);
  m.CancelTradePageResponseStatus(0, nullptr);
  EXPECT_FALSE(m.OnDbClickKLine(0, cu, 7));
  m.CancelTradePageResponseStatus(5, nullptr);
  EXPECT_FALSE(m.OnDbClickKLine(5, MarketCode(0, ""), 0)) << "empty selection, no pages";

  // A page that goes away is not called again.
  m.RemoveTradePageResponse(0, &a);
  m.SetSelectCode(0, 1, cu);
  g_calls.clear();
  EXPECT_TRUE(m.OnDbClickKLine(0, cu, 1));
  EXPECT_EQ(g_calls, std::vector<std::string>{"b click 1 1"});
}

}  // namespace
