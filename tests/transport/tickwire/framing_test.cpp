// Request bytes, inflating, proxy handshake bytes, the message store and the transport log file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>
#include <vector>
#include <fstream>
#include <sstream>

#include "QuoteServer.h"
#include "QuoteTransOperImpl.h"
#include "transport/ProxyHandler.h"
#include "transport/SocketPrims.h"
#include "transport/TransLog.h"
#include "win/clock.h"
#include "win/path.h"

namespace {

std::string Str(const std::vector<char>& v) { return std::string(v.begin(), v.end()); }

TEST(RequestBytes, EnvelopesOfChannelsOneToThree) {
  const std::string s63(63, 'a'), s64(64, 'b');
  std::string e = Str(CQuoteTransOper::BuildRequestBytes(s63.data(), 63, 0x1234, 1));
  ASSERT_EQ(e.size(), 1u + 6 + 63 + 1);
  EXPECT_EQ(e.substr(0, 7), std::string("{\x34\x12\x02\x00\x3f\x00", 7));
  EXPECT_EQ(e.back(), '}');

  e = Str(CQuoteTransOper::BuildRequestBytes(s64.data(), 64, 7, 2));
  EXPECT_EQ(static_cast<uint8_t>(e[3]), 0x06);
  const size_t itemLen = static_cast<uint8_t>(e[5]) | static_cast<uint8_t>(e[6]) << 8;
  ASSERT_EQ(e.size(), itemLen + 8);
  EXPECT_EQ(static_cast<uint8_t>(e[7]) | static_cast<uint8_t>(e[8]) << 8, 64);  // raw length
  const size_t compressed = static_cast<uint8_t>(e[9]) | static_cast<uint8_t>(e[10]) << 8;
  EXPECT_EQ(compressed + 4, itemLen);
  std::vector<char> out;
  ASSERT_TRUE(InflateToVector(e.data() + 11, static_cast<int>(compressed), out));
  EXPECT_EQ(Str(out), s64);

  EXPECT_EQ(static_cast<uint8_t>(CQuoteTransOper::BuildRequestBytes(s63.data(), 63, 7, 3)[3]), 0x82);
  EXPECT_EQ(static_cast<uint8_t>(CQuoteTransOper::BuildRequestBytes(s64.data(), 64, 7, 3)[3]), 0x86);
  EXPECT_EQ(Str(CQuoteTransOper::BuildRequestBytes(nullptr, 0, 7, 3)), std::string("{\0\0\0\0\0\0}", 8));
  EXPECT_TRUE(CQuoteTransOper::BuildRequestBytes(nullptr, 0, 7, 2).empty());
  EXPECT_EQ(Str(CQuoteTransOper::BuildRequestBytes("xyz", 3, 7, 5)), "xyz");
  EXPECT_TRUE(CQuoteTransOper::BuildRequestBytes(nullptr, 5, 7, 9).empty());
}

TEST(Inflate, GrowsToFitAndStopsAtTheCeiling) {
  const std::string big(200000, '\0');
  const std::string z = qpeer::Compress(big);
  std::vector<char> out;
  ASSERT_TRUE(InflateToVector(z.data(), static_cast<int>(z.size()), out));
  EXPECT_EQ(out.size(), big.size());
  EXPECT_FALSE(InflateToVector(z.data(), static_cast<int>(z.size()), out, 100000));
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(InflateToVector(z.data(), static_cast<int>(z.size()), out, big.size()));  // exactly at it
  EXPECT_EQ(out.size(), big.size());
  // Bytes after the stream's end are not part of it; a small body after a big one still fits.
  const std::string small = qpeer::Compress("small body") + "trailing";
  ASSERT_TRUE(InflateToVector(small.data(), static_cast<int>(small.size()), out));
  EXPECT_EQ(Str(out), "small body");
  EXPECT_FALSE(InflateToVector(z.data(), static_cast<int>(z.size()) / 2, out));  // truncated stream
  EXPECT_FALSE(InflateToVector(z.data(), 0, out));
  std::string bad = z;
  bad[0] = 0;
  EXPECT_FALSE(InflateToVector(bad.data(), static_cast<int>(bad.size()), out));
}

// The sender's size claim only changes where the bytes go: right, short, long, past the ceiling or
// on a broken stream, the result is that of inflating without it.
TEST(Inflate, SizeHintNeverChangesTheResult) {
  std::string body;
  for (int i = 0; body.size() < 70000; ++i) body += "tick " + std::to_string(i * 7919 % 1000) + ";";
  const std::string z = qpeer::Compress(body);
  const int zl = static_cast<int>(z.size());
  struct Case {
    size_t hint;
    size_t maxOut;
    int len;
    bool ok;
  };
  const Case cases[] = {
      {body.size(), 0, zl, true},          {body.size() / 3, 0, zl, true}, {body.size() * 2, 0, zl, true},
      {1, 0, zl, true},                    {size_t{1} << 40, 0, zl, true}, {body.size(), body.size() - 1, zl, false},
      {body.size(), 0, zl / 2, false},     {0, 0, zl, true},
  };
  for (const Case& c : cases) {
    std::vector<char> out(5, 'x');
    EXPECT_EQ(InflateToVector(z.data(), c.len, out, c.maxOut, c.hint), c.ok) << c.hint << " " << c.len;
    EXPECT_EQ(Str(out), c.ok ? body : "") << c.hint << " " << c.len;
  }
}

void Prepare(ProxyHandlerT& h, int32_t type, const char* host, uint16_t port, uint8_t state) {
  h.ResetProxy();
  h.settings.type = type;
  h.SetTarget(host, port);
  h.state = state;
}

TEST(ProxyBytes, Requests) {
  std::string out;
  ProxyHandlerT h;
  Prepare(h, kProxySocks5, "10.1.2.3", 0x1F90, 1);
  ASSERT_TRUE(h.BuildProxyRequest(out));
  EXPECT_EQ(out, std::string("\x05\x01\x00", 3));
  h.settings.useCredentials = 1;
  std::strcpy(h.settings.user, "u");
  std::strcpy(h.settings.password, "pw");
  ASSERT_TRUE(h.BuildProxyRequest(out));
  EXPECT_EQ(out, std::string("\x05\x02\x02\x00", 4));
  h.state = 3;
  ASSERT_TRUE(h.BuildProxyRequest(out));
  EXPECT_EQ(out, std::string("\x01\x01u\x02pw", 6));
  h.state = 5;
  ASSERT_TRUE(h.BuildProxyRequest(out));
  EXPECT_EQ(out, std::string("\x05\x01\x00\x01\x0a\x01\x02\x03\x1f\x90", 10));
  Prepare(h, kProxySocks5, "abc", 80, 5);
  ASSERT_TRUE(h.BuildProxyRequest(out));
  EXPECT_EQ(out, std::string("\x05\x01\x00\x03\x03" "abc\x00\x50", 10));

  Prepare(h, kProxySocks4a, "abc", 80, 1);
  ASSERT_TRUE(h.BuildProxyRequest(out));
  EXPECT_EQ(out, std::string("\x04\x01\x00\x50\x00\x00\x00\x01\x00" "abc\x00", 13));
  Prepare(h, kProxySocks4, "127.0.0.1", 80, 1);
  ASSERT_TRUE(h.BuildProxyRequest(out));
  EXPECT_EQ(out, std::string("\x04\x01\x00\x50\x7f\x00\x00\x01\x00", 9));

  Prepare(h, kProxyHttp, std::string(254, 'h').c_str(), 80, 1);
  h.settings.useCredentials = 1;
  std::memset(h.settings.user, 'u', 255);
  std::memset(h.settings.password, 'p', 255);
  EXPECT_FALSE(h.BuildProxyRequest(out));  // over the request limit
  EXPECT_EQ(h.state, kProxyFailed);
  EXPECT_FALSE(h.SetTarget(std::string(255, 'h').c_str(), 80));
  EXPECT_EQ(Base64Encode("user:pass"), "dXNlcjpwYXNz");
  EXPECT_EQ(Base64Encode("ab"), "YWI=");
}

TEST(ProxyBytes, RepliesAreReadWhole) {
  struct Case {
    int32_t type;
    uint8_t state;
    std::string reply;
    int next;      // -1 incomplete
    size_t used;
  };
  const Case cases[] = {
      {kProxySocks4a, 2, std::string("\x00\x5a\0\0\0\0\0", 7), -1, 0},
      {kProxySocks4a, 2, std::string("\x00\x5a\0\0\0\0\0\0XY", 10), kProxyDone, 8},
      {kProxySocks4a, 2, std::string("\x00\x5b\0\0\0\0\0\0", 8), kProxyFailed, 8},
      {kProxySocks5, 2, std::string("\x05", 1), -1, 0},
      {kProxySocks5, 2, std::string("\x05\x02", 2), 3, 2},
      {kProxySocks5, 2, std::string("\x05\xff", 2), 5, 2},
      {kProxySocks5, 4, std::string("\x01\x01", 2), kProxyFailed, 0},
      {kProxySocks5, 6, std::string("\x05\x00\x00\x01\0\0\0", 7), -1, 0},
      {kProxySocks5, 6, std::string("\x05\x00\x00\x01\0\0\0\0\0\0Z", 11), kProxyDone, 10},
      {kProxySocks5, 6, std::string("\x05\x00\x00\x03\x02hi\0\0", 9), kProxyDone, 9},
      {kProxySocks5, 6, std::string("\x05\x05", 2), kProxyFailed, 0},
      {kProxyHttp, 2, "HTTP/1.1 200 OK\r\n", -1, 0},
      {kProxyHttp, 2, "http/1.0 204 x\r\n\r\nbody", kProxyDone, 18},
      {kProxyHttp, 2, "HTTP/1.1 407 Auth\r\n\r\n", kProxyFailed, 21},
  };
  for (const Case& c : cases) {
    ProxyHandlerT h;
    Prepare(h, c.type, "h", 1, c.state);
    size_t used = 0;
    EXPECT_EQ(h.ParseProxyReply(c.reply, &used), c.next) << c.reply;
    if (c.next > 0 && c.next != kProxyFailed) {
      EXPECT_EQ(used, c.used) << c.reply;
    }
  }
}

// Many answers left waiting (more than the store keeps in place) still come back each under its own id.
TEST(MessageStore, ManyWaitingAnswersKeepTheirIds) {
  CQuoteMsgDatas* store = CQuoteMsgDatas::GetInstance();
  std::vector<std::pair<int, RET_QUOTE_CONNECT_INFO*>> held;
  for (int i = 0; i < 10000; ++i) {
    auto* a = new RET_QUOTE_CONNECT_INFO;
    a->linkId = i;
    a->AddRef();
    held.emplace_back(store->Push(a), a);
    a->Release();  // the store holds it now
    if (i % 3 == 0) {  // some are fetched at once, freeing their places out of order
      CUnknown* out = nullptr;
      store->Pop(&out, held.back().first);
      ASSERT_EQ(out, a);
      out->Release();
      held.pop_back();
    }
  }
  std::set<int> ids;
  for (auto it = held.rbegin(); it != held.rend(); ++it) {
    EXPECT_TRUE(ids.insert(it->first).second);
    CUnknown* out = nullptr;
    store->Pop(&out, it->first);
    ASSERT_EQ(out, it->second) << it->first;
    out->Release();
    store->Pop(&out, it->first);
    EXPECT_EQ(out, nullptr);
  }
}

TEST(MessageStore, IdsAreFetchedOnce) {
  CQuoteMsgDatas* store = CQuoteMsgDatas::GetInstance();
  auto* a = new RET_QUOTE_CONNECT_INFO;
  a->AddRef();
  const int id = store->Push(a);
  const int id2 = store->Push(nullptr);
  EXPECT_NE(id, 0);
  EXPECT_EQ(id2, id + 1);
  CUnknown* out = reinterpret_cast<CUnknown*>(1);
  store->Pop(&out, 0);
  EXPECT_EQ(out, nullptr);
  store->Pop(&out, id);
  EXPECT_EQ(out, a);
  out->Release();
  store->Pop(&out, id);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(a->Release(), 0u);
  store->Pop(&out, id2);
  EXPECT_EQ(out, nullptr);
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/translog-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  TransLogWriter Writer() {
    const std::wstring r = win::FromNativePath(root);
    return TransLogWriter({L"\\Q.log", L"\\QOld.log", 16777216ull, [r] { return r; }});
  }
  std::string Read(const std::string& name) {
    std::ifstream in(root + "/log/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Make(const std::string& name, uint64_t size) {
    std::filesystem::create_directories(root + "/log");
    std::ofstream(root + "/log/" + name, std::ios::binary) << "old";
    std::filesystem::resize_file(root + "/log/" + name, size);
  }
  std::string root;
};

TEST_F(LogTest, LineFormatFolderAndCodePage) {
  TransLogWriter w = Writer();
  w.Write(L"12-[INNER]", L"行情 connect");
  w.Write(L"7-", L"second");
  w.Flush();
  const std::string text = Read("Q.log");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.rfind("[12-[INNER]](", 0), 0u);
  EXPECT_NE(text.find("):\xd0\xd0\xc7\xe9 connect\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n[7-]("), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  // "yy-mm-dd HH:MM:SS:ms"
  const size_t open = text.find('('), close = text.find(')');
  EXPECT_GE(close - open - 1, 19u);
  EXPECT_EQ(text[open + 3], '-');
}

// The time stamp is the local time of the line, also when lines follow each other across seconds.
TEST_F(LogTest, TimeStampIsTheLocalTimeOfEachLine) {
  TransLogWriter w = Writer();
  auto stampNow = [] {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    localtime_r(&ts.tv_sec, &t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d %02d:%02d:%02d:", t.tm_year % 100, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec > 59 ? 59 : t.tm_sec);
    return std::string(buf);
  };
  std::vector<std::pair<std::string, std::string>> around;  // local time before and after each line
  const auto start = std::chrono::steady_clock::now();
  // Lines until two second boundaries have passed (at most a few seconds of lines).
  std::set<std::string> seconds;
  while (seconds.size() < 3 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    const std::string before = stampNow();
    w.Write(L"1-", L"tick");
    around.emplace_back(before, stampNow());
    seconds.insert(before);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // paces the lines, waits for nothing
  }
  w.Flush();
  std::istringstream lines(Read("Q.log"));
  std::string line;
  size_t i = 0;
  while (std::getline(lines, line) && i < around.size()) {
    const std::string stamp = line.substr(line.find('(') + 1, 18);
    EXPECT_TRUE(around[i].first <= stamp && stamp <= around[i].second) << line;  // the format sorts by time
    const std::string ms = line.substr(line.find('(') + 19, line.find(')') - line.find('(') - 19);
    EXPECT_TRUE(!ms.empty() && ms.size() <= 3 && std::stoi(ms) < 1000) << line;
    ++i;
  }
  EXPECT_EQ(i, around.size());
  CLogFileManager::GetInstance()->RemoveLogFile(w.LogPath());
}

TEST_F(LogTest, StartupRotationAtSixteenMiB) {
  for (uint64_t size : {16777215ull, 16777216ull}) {
    std::filesystem::remove_all(root + "/log");
    Make("Q.log", size);
    Make("QOld.log", 5);
    TransLogWriter w = Writer();
    w.Write(L"1-", L"line");
    if (size == 16777216ull) {
      EXPECT_EQ(std::filesystem::file_size(root + "/log/QOld.log"), size);
      EXPECT_LT(std::filesystem::file_size(root + "/log/Q.log"), 100u);
    } else {
      EXPECT_EQ(std::filesystem::file_size(root + "/log/QOld.log"), 5u);  // not rotated (emptied later, being past 10 MiB)
    }
    CLogFileManager::GetInstance()->RemoveLogFile(w.LogPath());
  }
}

TEST_F(LogTest, EmptiedWhenPastTenMiB) {
  for (uint64_t size : {10485760ull, 10485761ull}) {
    std::filesystem::remove_all(root + "/log");
    Make("Q.log", size);
    TransLogWriter w = Writer();
    w.Write(L"1-", L"first");   // appends: the check runs before each write
    w.Write(L"1-", L"second");
    w.Flush();
    // At the limit the first line is appended and the second write empties the file; past it the
    // first write empties it.
    const std::string text = Read("Q.log");
    EXPECT_LT(text.size(), 200u);
    EXPECT_EQ(text.find("first") != std::string::npos, size == 10485761ull);
    EXPECT_NE(text.find("second"), std::string::npos);
    CLogFileManager::GetInstance()->RemoveLogFile(w.LogPath());
  }
}

// Lines wait in memory: they reach the file a tenth of a second after the first of them (on the
// replaceable clock), at once with an error line, when enough of them wait, and when the file closes.
TEST_F(LogTest, WaitingLinesReachTheFileInTime) {
  auto eventually = [](const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
  };
  auto has = [&](const char* text) { return Read("Q.log").find(text) != std::string::npos; };
  pf::ManualClock clock(5000);
  pf::SetClock(&clock);
  {
    TransLogWriter w = Writer();
    w.Write("1-", "first");
    clock.Advance(60);
    w.Write("1-", "second");
    clock.Advance(39);
    EXPECT_EQ(Read("Q.log"), "");  // 99 ms after the first line: nothing is due yet
    clock.Advance(1);
    EXPECT_TRUE(eventually([&] { return has("second"); }));
    EXPECT_LT(Read("Q.log").find("first"), Read("Q.log").find("second"));

    w.Write("1-", "third");
    w.Write("1-", "broken", true);  // an error line takes the ones before it along
    EXPECT_TRUE(has("third") && has("broken"));

    const std::string filler(200, 'f');
    for (size_t n = 0; n * filler.size() < CCommonLogFile::kFlushAt; ++n) w.Write("1-", filler);
    EXPECT_GE(std::filesystem::file_size(root + "/log/Q.log"), CCommonLogFile::kFlushAt);  // no time passed

    w.Write("1-", "last");
    EXPECT_FALSE(has("last"));
    CLogFileManager::GetInstance()->RemoveLogFile(w.LogPath());  // closes the file
    EXPECT_TRUE(has("last"));
  }
  pf::SetClock(nullptr);
}

}  // namespace
