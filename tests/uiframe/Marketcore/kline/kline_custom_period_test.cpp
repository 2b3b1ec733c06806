// Custom-period K-lines against the loopback HTTP peer: the query sized by the disk cache, the JSON answer
// stored on the thread that asked, failures that tell nobody, and the access token kept out of the log.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "HttpPeer.h"
#include "HttpFixture.h"
#include "KLineFixture.h"
#include "KLineMoreAnswers.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TradeLog.h"
#include "win/codepage.h"
#include "win/path.h"

namespace {

using klinetest::KLineTest;

std::wstring Wide(const std::string& s) { return win::MultiByteToWide(s, CP_UTF8); }

std::map<std::string, std::string> Query(const std::string& raw) {
  std::map<std::string, std::string> out;
  size_t start = 0;
  while (start <= raw.size()) {
    size_t amp = raw.find('&', start);
    if (amp == std::string::npos) amp = raw.size();
    const std::string pair = raw.substr(start, amp - start);
    const size_t eq = pair.find('=');
    out[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
    start = amp + 1;
  }
  return out;
}

// Runs this thread's messages until `done` or a minute.
template <class Pred>
bool PumpUntil(Pred done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    MSG m;
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class CustomPeriodTest : public mctest::HttpPeerSuite<KLineTest> {
 protected:
  CustomPeriodTest() {
    GetMarketcoreHooks().getTradeServerAddr = [this](int type) {
      return type == 50 ? Wide(peer->Url(path_)) : std::wstring();
    };
    GetMarketcoreHooks().getHttpCommonHeader = [] { return std::wstring(L"X-Client: test\r\n"); };
    GetQuoteSubscriptionNeighbours().klineQuoteReceived = [this](const CodePeriod& k, int kind, long l) {
      notices_.emplace_back(k, kind, l);
      threads_.push_back(std::this_thread::get_id());
    };
    Script(klinetest::CustomPeriodJson({}));
  }
  ~CustomPeriodTest() override {
    // Let the transfers still under way end before the pool goes.
    PumpUntil([] { return K()->HttpRequestsPendingForTest() == 0; });
    GetMarketcoreHooks().getTradeServerAddr = nullptr;
    GetMarketcoreHooks().getHttpCommonHeader = nullptr;
    GetCustomPeriodKLineSettings() = {};
  }
  void Script(const std::string& json) { peer->Script(path_, {200, json, "application/json", {}}); }
  size_t Notices(int kind) const {
    size_t n = 0;
    for (const auto& t : notices_) n += std::get<1>(t) == kind;
    return n;
  }
  // Asks and waits for the request at the peer and for its answer to be handled.
  std::map<std::string, std::string> AskAndWait(const CodePeriod& key, unsigned count) {
    const size_t before = peer->RequestCount(path_);
    const size_t told = Notices(10001);
    K()->RequestCustomPeriodKLine(key, count);
    EXPECT_TRUE(peer->WaitForRequests(path_, before + 1, std::chrono::seconds(60)));
    EXPECT_TRUE(PumpUntil([&] { return Notices(10001) > told && K()->HttpRequestsPendingForTest() == 0; }));
    const auto recorded = peer->Recorded(path_);
    return recorded.empty() ? std::map<std::string, std::string>{} : Query(recorded.back().query);
  }
  // `n` minute bars in the disk cache, the oldest at 2401020901, and a delivered newest time.
  static void Hold(const CodePeriod& key, int n) {
    std::vector<tagQuoteKLine> bars;
    for (int i = 0; i < n; ++i) {
      tagQuoteKLine b = klinetest::Bar(0, 10);
      b.stamp = 20240102090100ull + static_cast<uint64_t>(i) * 100;
      b.date = static_cast<int32_t>(b.stamp / 100 - 200000000000ull);
      bars.push_back(b);
    }
    if (n > 0) CKLineData::GetInstance()->SaveKLineData(key, bars, 2, 0, 0, 0);
    K()->StoreCustomLastTime(key, 20240105103000);
  }

  std::string path_ = "/cpk";
  std::vector<std::thread::id> threads_;
};

TEST_F(CustomPeriodTest, TheQueryAsksForWhatTheDiskCacheLacks) {
  struct Case {
    int held;  // -1: nothing delivered yet
    unsigned count;
    const char* end;
    const char* limit;  // null: no request
    const char* why;
  } cases[] = {
      {-1, 500, "20501205235959", "500", "first request: from the far future"},
      {200, 500, "20240102090100", "300", "older than the oldest held bar"},
      {100, 8000, "20240102090100", "5902", "past 6000: 6002 less the held bars"},
      {200, 150, nullptr, nullptr, "enough held: told at once"},
      {6000, 8000, nullptr, nullptr, "6000 held: nothing"},
  };
  int code = 0;
  for (const Case& c : cases) {
    const CodePeriod key(113, 1005, "k" + std::to_string(code++));
    if (c.held >= 0) Hold(key, c.held);
    const size_t before = peer->RequestCount(path_);
    const size_t told = Notices(10001);
    if (c.limit) {
      const auto q = AskAndWait(key, c.count);
      EXPECT_EQ(q.at("end"), c.end) << c.why;
      EXPECT_EQ(q.at("lmt"), c.limit) << c.why;
      EXPECT_EQ(q.at("secid"), "113." + key.code) << c.why;
    } else {
      K()->RequestCustomPeriodKLine(key, c.count);
      EXPECT_EQ(peer->RequestCount(path_), before) << c.why;
      EXPECT_EQ(Notices(10001), told + (c.count <= static_cast<unsigned>(c.held) ? 1u : 0u)) << c.why;
    }
  }
}

TEST_F(CustomPeriodTest, PeriodsNameTheirUnitAndTheFixedKeysFollow) {
  struct Case {
    int period;
    const char* unit;
    const char* number;
  } cases[] = {{1001, "1", "1"}, {1030, "1", "30"}, {2005, "2", "5"}, {3001, "3", "1"}, {4012, "4", "12"},
               {501, "5", "1"},  {502, "5", "2"},   {503, "5", "3"},  {506, "5", "6"},  {504, "", ""},
               {505, "", ""}};
  GetCustomPeriodKLineSettings().accessToken = "0123456789abcdef0123456789abcdef";
  for (const Case& c : cases) {
    const auto q = AskAndWait(CodePeriod(113, c.period, "rb2405"), 100);
    EXPECT_EQ(q.at("kpunit"), c.unit) << c.period;
    EXPECT_EQ(q.at("kpnum"), c.number) << c.period;
    EXPECT_EQ(q.at("ut"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(q.at("dpt"), "vz.his_cpkline");
    EXPECT_EQ(q.at("fltt"), "1");
    EXPECT_EQ(q.at("invt"), "1");
    EXPECT_EQ(q.at("fqt"), "0");
    EXPECT_EQ(q.at("fields1"), "f1,f2,f3,f4,f5,f6");
    EXPECT_EQ(q.at("fields2"), "f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61,f65,f66");
  }
  const auto sent = peer->Recorded(path_).back();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.Header("x-client"), "test");
  // The order of the keys is fixed.
  EXPECT_EQ(sent.query.rfind("ut=", 0), 0u);
  EXPECT_LT(sent.query.find("&secid="), sent.query.find("&end="));
  EXPECT_LT(sent.query.find("&kpnum="), sent.query.find("&fields1="));

  // Other periods are not custom; a code cannot add keys to the query.
  const size_t before = peer->RequestCount(path_);
  for (int period : {500, 507, 1000, 5000, 7}) K()->RequestCustomPeriodKLine(CodePeriod(113, period, "rb2405"), 100);
  EXPECT_EQ(peer->RequestCount(path_), before);
  const auto q = AskAndWait(CodePeriod(113, 1005, "a&lmt=9"), 100);
  EXPECT_EQ(q.at("secid"), "113.a%26lmt%3D9");
  EXPECT_EQ(q.at("lmt"), "100");
}

TEST_F(CustomPeriodTest, TheAnswerFillsTheDiskCacheOnTheAskingThread) {
  Script(klinetest::CustomPeriodJson({"2024-01-05 10:35:00,4,5,6,3,20,2000,4.5,30,1",
                                      "2024-01-05 10:30:15,1,2,3,4,5,6,0,7,8"},
                                     3));
  const CodePeriod key(113, 1005, "rb2405");
  AskAndWait(key, 500);
  for (const std::thread::id& t : threads_) EXPECT_EQ(t, std::this_thread::get_id());
  ASSERT_EQ(Notices(10001), 1u);
  EXPECT_EQ(std::get<0>(notices_.back()), key);
  const std::vector<tagQuoteKLine>& bars = CKLineData::GetInstance()->ReadKLineData(key);
  ASSERT_EQ(bars.size(), 2u);
  // Stored in time order although the service sent them newest first.
  EXPECT_EQ(static_cast<uint32_t>(bars[0].date), 2401051030u);
  EXPECT_EQ(bars[0].stamp, 20240105103015u);
  EXPECT_EQ(bars[1].stamp, 20240105103500u);
  EXPECT_EQ(CKLineData::GetInstance()->GetKLinePrecision(key), 3);
  // lastRTime arrived: the next request starts below the oldest held bar.
  EXPECT_EQ(K()->CustomLastTimeForTest(key), 20240105103000);
  const auto q = AskAndWait(key, 500);
  EXPECT_EQ(q.at("end"), "20240105103015");
  EXPECT_EQ(q.at("lmt"), "498");
}

TEST_F(CustomPeriodTest, FailedTransfersTellNobodyAndReturnTheirObject) {
  struct Case {
    const char* path;
    const char* why;
  } cases[] = {{"/status/404", "an error page that is no JSON"}, {"/empty", "no body"}};
  for (const Case& c : cases) {
    path_ = c.path;
    const size_t told = notices_.size();
    K()->RequestCustomPeriodKLine(CodePeriod(113, 1005, "rb2405"), 100);
    EXPECT_EQ(K()->HttpRequestsPendingForTest(), 1u);
    EXPECT_TRUE(PumpUntil([] { return K()->HttpRequestsPendingForTest() == 0; })) << c.why;
    EXPECT_EQ(notices_.size(), told) << c.why;
  }
  // No address of the service: nothing is started.
  GetMarketcoreHooks().getTradeServerAddr = nullptr;
  K()->RequestCustomPeriodKLine(CodePeriod(113, 1005, "rb2405"), 100);
  EXPECT_EQ(K()->HttpRequestsPendingForTest(), 0u);
}

TEST_F(CustomPeriodTest, AServiceErrorIsLoggedWithoutTheToken) {
  GetCustomPeriodKLineSettings().accessToken = "feedfacefeedfacefeedfacefeedface";
  Script(R"({"rc":102,"rmsg":"无权限","data":null})");
  const CodePeriod key(113, 2001, "rb2405");
  K()->RequestCustomPeriodKLine(key, 100);
  ASSERT_TRUE(PumpUntil([] { return K()->HttpRequestsPendingForTest() == 0; }));
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(CKLineData::GetInstance()->ReadKLineData(key).empty());
  std::string log;
  win::ReadWholeFile(win::ToNativePath(CTradeLog::GetInstance()->CurrentPath()), log);
  EXPECT_NE(log.find(win::WideToMultiByte(L"[custom period] req error : 无权限", 936)), std::string::npos);
  EXPECT_EQ(log.find("feedface"), std::string::npos);
}

// The answer alone, as the completion hands it over.
class CustomJsonTest : public KLineTest {
 protected:
  int Parse(const std::string& json, const CodePeriod& key) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    return K()->OnCustomPeriodKLineJson(doc, CRequestKLineData::ReqInfo{key.market, key.period, key.code});
  }
  std::vector<tagQuoteKLine> Stored(const CodePeriod& key) {
    return CKLineData::GetInstance()->ReadKLineData(key);
  }
};

TEST_F(CustomJsonTest, BarTextsBecomeBarsByPeriod) {
  struct Case {
    int period;
    uint32_t time;
    uint64_t full;
  } cases[] = {{1005, 2401051030, 20240105103015}, {3001, 20240105, 20240105180015}, {501, 2401051030, 20240105103015}};
  for (const Case& c : cases) {
    const CodePeriod key(113, c.period, "rb2405");
    ASSERT_EQ(Parse(klinetest::CustomPeriodJson({"2024-01-05 10:30:15,1,2,3,4,5,6,0,7,8"}), key), 1);
    const auto bars = Stored(key);
    ASSERT_EQ(bars.size(), 1u) << c.period;
    const tagQuoteKLine& b = bars[0];
    EXPECT_EQ(static_cast<uint32_t>(b.date), c.time) << c.period;
    EXPECT_EQ(b.stamp, c.full) << c.period;
    EXPECT_EQ(b.open, 1);
    EXPECT_EQ(b.close, 2);
    EXPECT_EQ(b.high, 3);
    EXPECT_EQ(b.low, 4);
    EXPECT_EQ(b.volume, 5u);
    EXPECT_EQ(b.amount, 6u);
    EXPECT_EQ(b.settlement, 2) << "0 takes the close";
    EXPECT_EQ(b.openInterest, 7u);
    EXPECT_EQ(b.customValue, 8);
    EXPECT_EQ(b.prevClose, 0);
  }
}

TEST_F(CustomJsonTest, ShortMalformedAndHostileElements) {
  const CodePeriod key(113, 1001, "rb2405");
  ASSERT_EQ(Parse(klinetest::CustomPeriodJson({
                      "2024-01-05 10:31:00,1,2,3,4,5,6,7,8",                  // nine fields: skipped
                      "2024-13-05 10:32:00,1,2,3,4,5,6,7,8,9",                // no such date: skipped
                      "yesterday,1,2,3,4,5,6,7,8,9",                          // no date-time: skipped
                      "2024-01-05 10:33:00,1,2,3,4,5,6,0.5,-8,9,x,11.5,12.5",  // thirteen: 84 and 88
                      "2024-01-05 10:34:00,a,1e400,3,4,99999999999999999999,1e30,7,8,9",
                  }),
                  key),
            1);
  const auto bars = Stored(key);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].settlement, 0.5f);
  EXPECT_EQ(static_cast<int64_t>(bars[0].openInterest), -8) << "sign-extended";
  EXPECT_EQ(bars[0].prevClose, 11.5f);
  EXPECT_EQ(bars[0].prevSettlement, 12.5f);
  EXPECT_EQ(bars[1].open, 0) << "a text that is no number reads 0";
  EXPECT_EQ(bars[1].close, 0) << "out of range reads 0";
  EXPECT_EQ(bars[1].volume, 0u);
  EXPECT_EQ(bars[1].amount, UINT64_MAX) << "amounts past 2^64 saturate";

  struct Bad {
    const char* json;
    int result;
  } bad[] = {
      {R"({"rc":1})", 0},
      {R"({"rc":0})", 0},
      {R"({"data":[]})", 0},
      {R"({"data":{"klines":{}}})", 0},
      {R"({"data":{"scale":99999,"klines":[1,null,{},"2024-01-05 10:30:00,1,2,3,4,5,6,7,8,9"]}})", 1},
      {R"([1,2,3])", 0},
      {R"("text")", 0},
  };
  for (const Bad& b : bad) EXPECT_EQ(Parse(b.json, CodePeriod(113, 1002, "x")), b.result) << b.json;
  EXPECT_EQ(CKLineData::GetInstance()->GetKLinePrecision(CodePeriod(113, 1002, "x")), 255) << "scale saturates";
}

TEST_F(CustomJsonTest, TheNewestTimeIsKeptEvenWithoutBars) {
  const CodePeriod key(113, 3005, "rb2405");
  EXPECT_EQ(Parse(R"({"rc":0,"data":{"lastRTime":"2024-02-01 15:00:00"}})", key), 0);
  EXPECT_EQ(K()->CustomLastTimeForTest(key), 20240201180000);
  EXPECT_EQ(Parse(R"({"rc":0,"data":{"lastRTime":"broken","klines":[]}})", CodePeriod(113, 3006, "x")), 1);
  EXPECT_EQ(K()->CustomLastTimeForTest(CodePeriod(113, 3006, "x")), -1) << "an unreadable time records nothing";
  EXPECT_EQ(notices_.size(), 1u);
}

}  // namespace
