#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marketcore/DlgQuoteRequest.h"
#include "Marketcore/QuoteCenter.h"
#include "win/message.h"

namespace {

// One recorded request: what, key offset from the window key, subscribe flag, and its argument.
struct Req {
  std::string what;
  long keyOffset;
  int subscribe;
  std::string arg;
  bool operator==(const Req& o) const {
    return what == o.what && keyOffset == o.keyOffset && subscribe == o.subscribe && arg == o.arg;
  }
};
std::ostream& operator<<(std::ostream& os, const Req& r) {
  return os << r.what << "(+" << r.keyOffset << "," << r.subscribe << "," << r.arg << ")";
}

class QuoteRequestTest : public ::testing::Test {
 protected:
  QuoteRequestTest() {
    QuoteReqInfo::ReleaseInstance();
    CDlgQuoteRequest::ReleaseInstance();
    QuoteListRequestCalls& c = D().Calls();
    const auto off = [this](long k) { return k - Key(); };
    c.request8110 = [=, this](long k, char s, uint8_t m, int) { return Add({"8110", off(k), s, std::to_string(m)}); };
    c.mainContract = [=, this](long k, char s, const std::vector<uint8_t>& m, int kind, int) {
      return Add({"main", off(k), s, std::to_string(m.size()) + "/" + std::to_string(kind)});
    };
    c.nightCode = [=, this](long k, char s, const std::vector<uint8_t>& m, int kind, int) {
      return Add({"night", off(k), s, std::to_string(m.size()) + "/" + std::to_string(kind)});
    };
    c.plateList = [=, this](long k, char s, const std::string& p, int) { return Add({"plate", off(k), s, p}); };
    c.request721 = [=, this](long k, uint8_t s, int, int id) { return Add({"721", off(k), s, std::to_string(id)}); };
    c.request723 = [=, this](long k, uint8_t s, int id) { return Add({"723", off(k), s, std::to_string(id)}); };
    c.post = [=, this](long k, int msg, unsigned w, long l) {
      Add({"post", off(k), msg, std::to_string(w) + "/" + std::to_string(l)});
      return 1;
    };
    c.hasMarketRight = [this](uint8_t m) { return m != noRight; };
  }
  ~QuoteRequestTest() override {
    CDlgQuoteRequest::ReleaseInstance();
    QuoteReqInfo::ReleaseInstance();
  }

  static CDlgQuoteRequest& D() { return CDlgQuoteRequest::GetInstance(); }
  long Key() const { return static_cast<long>(reinterpret_cast<intptr_t>(D().GetSafeHwnd())); }
  uint16_t Add(Req r) {
    sent.push_back(r);
    return 1;
  }
  // The calling order of the list elements when the user picks a list.
  void Pick(int type, int code) {
    D().CancelRequest();
    D().SetReqTypeAndCode(type, code);
    if (type == 0) D().ChangeMarket(static_cast<unsigned char>(code));
    else if (type == 1) D().ChangePlateNp(code);
    else if (type == 2) D().ChangeMainContract();
    else if (type == 3) D().ChangeNightContract();
    else D().ChangePlateWp(type);
  }
  const QuoteListReqItem& Current() { return QuoteReqInfo::GetInstance()->GetCurrentReqQuoteListInfo(); }

  std::vector<Req> sent;
  uint8_t noRight = 0;
};

TEST_F(QuoteRequestTest, Market104TravelsWithMarket246UnderTheNextKey) {
  ASSERT_TRUE(D().CreateDlg());
  Pick(0, 104);
  sent.clear();
  Pick(2, 0);
  EXPECT_EQ(sent, (std::vector<Req>{{"8110", 0, 0, "104"}, {"8110", 1, 0, "246"}, {"main", 0, 1, "6/3"}}));
  EXPECT_EQ(Current().reqType, 2);
}

TEST_F(QuoteRequestTest, PlatesAbove10000UseRequest723BothWays) {
  ASSERT_TRUE(D().CreateDlg());
  struct Case {
    int plate;
    const char* request;
  } const cases[] = {{10001, "723"}, {10000, "721"}};
  for (const Case& c : cases) {
    Pick(1, c.plate);
    EXPECT_EQ(sent.back(), (Req{c.request, 0, 1, std::to_string(c.plate)}));
    sent.clear();
    D().ChangeMarket(113);  // without the caller's cancel: the switch itself stops the plate
    EXPECT_EQ(sent.front(), (Req{c.request, 0, 0, std::to_string(c.plate)})) << c.plate;
    EXPECT_EQ(sent.back(), (Req{"8110", 0, 1, "113"}));
    sent.clear();
  }
}

TEST_F(QuoteRequestTest, NoticesReachCallbacksOnlyForTheCurrentListsPackets) {
  ASSERT_TRUE(D().CreateDlg());
  std::vector<std::string> got;
  D().SetCallBackFunc([&](UINT p, LPARAM l) { got.push_back("a" + std::to_string(p) + "/" + std::to_string(l)); });
  D().SetCallBackFunc([&](UINT p, LPARAM) { got.push_back("b" + std::to_string(p)); });
  Pick(0, 113);
  D().OnUserMessage(721, 0);
  EXPECT_TRUE(got.empty());
  D().OnUserMessage(8110, 1);
  EXPECT_EQ(got, (std::vector<std::string>{"a8110/1", "b8110"}));
  got.clear();
  Pick(1, 55);
  D().OnUserMessage(8110, 0);
  EXPECT_TRUE(got.empty());
  D().OnUserMessage(723, 0);
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(QuoteRequestTest, AnUnknownOuterPlateSendsAnEmptyCodeAndGetsNoNotices) {
  ASSERT_TRUE(D().CreateDlg());
  int calls = 0;
  D().SetCallBackFunc([&](UINT, LPARAM) { ++calls; });
  Pick(8, 0);
  EXPECT_EQ(Current().reqType, 8);
  EXPECT_EQ(sent.back(), (Req{"plate", 0, 1, ""}));
  D().OnUserMessage(8110, 0);
  EXPECT_EQ(calls, 0);
  Pick(5, 0);
  EXPECT_EQ(sent.back(), (Req{"plate", 0, 1, "MK0604"}));
  D().OnUserMessage(8110, 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(QuoteRequestTest, AWithdrawnCallbackIsNeverCalledEvenDuringADispatch) {
  ASSERT_TRUE(D().CreateDlg());
  Pick(0, 113);
  std::vector<int> got;
  int second = 0;
  D().SetCallBackFunc([&](UINT, LPARAM) {
    got.push_back(1);
    D().RemoveCallBackFunc(second);  // the element behind the second callback went away
  });
  second = D().SetCallBackFunc([&](UINT, LPARAM) { got.push_back(2); });
  const int third = D().SetCallBackFunc([&](UINT, LPARAM) { got.push_back(3); });
  D().OnUserMessage(8110, 0);
  EXPECT_EQ(got, (std::vector<int>{1, 3}));
  D().RemoveCallBackFunc(third);
  got.clear();
  D().OnUserMessage(8110, 0);
  EXPECT_EQ(got, std::vector<int>{1});
}

TEST_F(QuoteRequestTest, WithoutTheMarketRightTheElementsStillHearOfTheList) {
  ASSERT_TRUE(D().CreateDlg());
  noRight = 101;
  Pick(0, 101);
  EXPECT_EQ(sent.back(), (Req{"post", 0, static_cast<int>(WM_QUOTE_NOTIFY), "8110/1"}));
  QuoteListReqItem item = Current();
  EXPECT_TRUE(CDlgQuoteRequest::IsCurrentCMEMarket(item));
  item.market = 104;
  EXPECT_FALSE(CDlgQuoteRequest::IsCurrentCMEMarket(item));
}

TEST_F(QuoteRequestTest, BeforeItsWindowExistsOnlyCancellingSendsAnything) {
  D().ChangeMarket(113);
  D().ChangePlateNp(5);
  D().ChangeMainContract();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Current().reqType, 2);  // unchanged default
  D().CancelRequest();
  EXPECT_EQ(sent, (std::vector<Req>{{"main", 0, 0, "6/3"}}));
}

TEST_F(QuoteRequestTest, RecordingANewListCancelsTheOldOneThroughTheWindow) {
  ASSERT_TRUE(D().CreateDlg());
  D().ChangeNightContract();
  sent.clear();
  QuoteReqInfo::GetInstance()->SetCurrentReqQuoteListInfo(QUOTE_LIST_PLATE, 9, 77);  // all three differ
  EXPECT_EQ(sent, (std::vector<Req>{{"night", 0, 0, "6/5"}}));
}

TEST_F(QuoteRequestTest, APostedNoticeArrivesThroughTheWindow) {
  ASSERT_TRUE(D().CreateDlg());
  Pick(0, 113);
  std::vector<LPARAM> got;
  D().SetCallBackFunc([&](UINT, LPARAM l) { got.push_back(l); });
  ASSERT_TRUE(PostMessage(D().GetSafeHwnd(), WM_QUOTE_NOTIFY, 8110, 7));
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(got, std::vector<LPARAM>{7});
  int type = 0, code = 0;
  D().GetReqTypeAndCode(type, code);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(code, 113);
}

}  // namespace
