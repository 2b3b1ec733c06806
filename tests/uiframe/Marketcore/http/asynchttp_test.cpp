#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "HttpFixture.h"
#include "Marketcore/AsyncHttpBase.h"
#include "Marketcore/Download.h"
#include "Marketcore/ReqHttpToJson.h"
#include "TempTree.h"
#include "win/thread.h"

namespace {

using mctest::EndCounter;
using mctest::HttpPeerTest;
using mctest::AwaitEnd;
using mctest::PumpUntil;

// Keeps what BuildResult saw.
class Recorder : public AsyncHttpBase {
 public:
  CString BuildResult(const char* data, unsigned length) override {
    body.assign(data, length);
    ++builds;
    return reply;
  }
  std::string body;
  int builds = 0;
  CString reply;
};

class AsyncHttpTest : public HttpPeerTest {};

TEST_F(AsyncHttpTest, NewObjectIsIdleAndUntouched) {
  Recorder r;
  EXPECT_EQ(r.GetErrorMessage(), L"未进行通信工作！");
  EXPECT_EQ(r.GetHttpStatusCode(), 0);
  EXPECT_EQ(r.IsRunning(), 0);
  EXPECT_EQ(r.Stop(), 1);
  EXPECT_EQ(r.WaitForEnd(10), 1);
}

TEST_F(AsyncHttpTest, GetCompletesOnceOnTheStartingThread) {
  Recorder r;
  EndCounter c;
  DWORD handlerThread = 0;
  struct ThreadProbe {
    DWORD* out;
    void On(int) { *out = GetCurrentThreadId(); }
  } probe{&handlerThread};
  r.OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);
  r.OnWorkEnd += vex::delegate<void(int)>(&probe, &ThreadProbe::On);
  ASSERT_TRUE(r.Start(Url("/plain").c_str(), 17));
  EXPECT_EQ(r.IsRunning(), 1);
  EXPECT_EQ(c.calls, 0);
  AwaitEnd(c);
  mctest::Drain();
  EXPECT_EQ(c.calls, 1);
  EXPECT_EQ(c.lastId, 17);
  EXPECT_EQ(handlerThread, GetCurrentThreadId());
  EXPECT_EQ(r.GetErrorMessage(), L"");
  EXPECT_EQ(r.GetHttpStatusCode(), 200);
  EXPECT_EQ(r.IsRunning(), 0);
  EXPECT_EQ(r.body, "hello, loopback");
}

TEST_F(AsyncHttpTest, BuildResultTextBecomesTheError) {
  Recorder r;
  r.reply = L"坏数据";
  EndCounter c;
  r.OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);
  ASSERT_TRUE(r.StartGet(Url("/plain").c_str(), L"X-A: 1\r\n", 3));
  AwaitEnd(c);
  EXPECT_EQ(r.GetErrorMessage(), L"坏数据");
}

TEST_F(AsyncHttpTest, PostCarriesHeadersAndBody) {
  Recorder r;
  EndCounter c;
  r.OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);
  const std::string body = "{\"k\":1}";
  ASSERT_TRUE(r.Start(9, Url("/echo").c_str(), L"Content-Type: application/json\r\nX-Id: 9\r\n", body.data(),
                      static_cast<unsigned>(body.size())));
  AwaitEnd(c);
  const auto rec = peer->Recorded("/echo").back();
  EXPECT_EQ(rec.method, "POST");
  EXPECT_EQ(rec.body, body);
  EXPECT_EQ(rec.Header("x-id"), "9");
  EXPECT_EQ(rec.Header("content-type"), "application/json");
}

// Failure texts, each through the handler.
TEST_F(AsyncHttpTest, FailuresEndWithTheirFixedTexts) {
  struct Case {
    const char* path;
    unsigned timeout;
    bool stop;
    const wchar_t* text;
  };
  const Case cases[] = {
      {"/slow?ms=20000", 150, false, L"服务连接失败，请稍后重试！"},
      {"/drip?ms=20", 0, true, L"人工停止！"},
      {"/empty", 0, false, L"接收网络数据解码错误！"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    Recorder r;
    EndCounter c;
    r.OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);
    if (k.timeout != 0) r.SetTimeout(k.timeout);
    ASSERT_TRUE(r.Start(Url(k.path).c_str(), 4));
    if (k.stop) {
      EXPECT_EQ(r.Stop(), 1);
    }
    AwaitEnd(c);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.lastId, 4);
    EXPECT_EQ(r.GetErrorMessage(), k.text);
    EXPECT_EQ(r.builds, 0);
    EXPECT_EQ(r.IsRunning(), 0);
  }
}

TEST_F(AsyncHttpTest, SecondStartIsRefusedAndTheFirstGoesOn) {
  Recorder r;
  EndCounter c;
  r.OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);
  ASSERT_TRUE(r.Start(Url("/slow?ms=100").c_str(), 1));
  EXPECT_FALSE(r.Start(Url("/plain").c_str(), 2));
  EXPECT_FALSE(r.StartGet(Url("/plain").c_str(), L"", 3));
  EXPECT_EQ(r.StartForManual(Url("/plain").c_str()), 0);
  AwaitEnd(c);
  mctest::Drain();
  EXPECT_EQ(c.calls, 1);
  EXPECT_EQ(c.lastId, 1);
  EXPECT_EQ(r.GetErrorMessage(), L"");
  EXPECT_EQ(r.body, "slow done");
}

TEST_F(AsyncHttpTest, HandlerMayDeleteItsOwnObject) {
  struct Owner {
    ReqHttpToJson* request = new ReqHttpToJson();
    int ends = 0;
    void OnEnd(int) {
      ++ends;
      delete request;  // from inside the object's own delegate
      request = nullptr;
    }
  } owner;
  owner.request->OnWorkEnd += vex::delegate<void(int)>(&owner, &Owner::OnEnd);
  ASSERT_TRUE(owner.request->Start(Url("/json?i=1").c_str(), 1));
  PumpUntil([&] { return owner.ends > 0; });
  EXPECT_EQ(owner.request, nullptr);
}

TEST_F(AsyncHttpTest, DestroyingARunningRequestCallsNoHandler) {
  EndCounter c;
  {
    ReqHttpToJson r;
    r.OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);
    ASSERT_TRUE(r.Start(Url("/drip?ms=20").c_str(), 1));
  }
  mctest::Drain();
  EXPECT_EQ(c.calls, 0);
}

TEST_F(AsyncHttpTest, WaitForEndTakesTheNormalEndPath) {
  Recorder r;
  EndCounter c;
  r.OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);
  r.SetGetHeader(true);
  ASSERT_TRUE(r.Start(Url("/gzip").c_str(), 5));
  EXPECT_EQ(r.WaitForEnd(0xFFFFFFFFu), 1);
  EXPECT_EQ(r.IsRunning(), 0);
  EXPECT_EQ(r.GetErrorMessage(), L"");
  EXPECT_EQ(r.body, peers::HttpPeer::GzipPayload());  // inflated, as a completion would have it
  EXPECT_EQ(r.GetHttpStatusCode(), 200);
  mctest::Drain();
  EXPECT_EQ(c.calls, 0);  // the queued completion is dropped

  Recorder m;
  // Long enough to be still running when looked at, however busy the machine.
  ASSERT_EQ(m.StartForManual(Url("/slow?ms=3000").c_str()), 1);
  EXPECT_EQ(m.WaitForEnd(20), 0);
  EXPECT_EQ(m.IsRunning(), 1);
  EXPECT_EQ(m.WaitForEnd(0xFFFFFFFFu), 1);
  EXPECT_EQ(m.body, "slow done");
  EXPECT_EQ(m.GetErrorMessage(), L"");

  Recorder s;
  ASSERT_EQ(s.StartForManual(Url("/drip?ms=20").c_str()), 1);
  s.Stop();
  EXPECT_EQ(s.WaitForEnd(0xFFFFFFFFu), 1);
  EXPECT_EQ(s.GetErrorMessage(), L"人工停止！");
}

TEST_F(AsyncHttpTest, GzipIsInflatedOnlyWhenContentEncodingSaysSo) {
  const std::string gz = peers::HttpPeer::Gzip(peers::HttpPeer::GzipPayload());
  struct Case {
    const char* path;
    bool getHeader;
    std::string body;
    const wchar_t* text;
  };
  const Case cases[] = {
      {"/gzip", true, peers::HttpPeer::GzipPayload(), L""},
      {"/gzip", false, gz, L""},  // header not collected: the bytes as received
      {"/gzip-unlabelled", true, gz, L""},
      {"/gzip-mention", true, "plain text, not gzip", L""},
      {"/gzip-corrupt", true, "", L"数据解压错误！"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.path) + (k.getHeader ? " with header" : ""));
    Recorder r;
    EndCounter c;
    r.OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);
    r.SetGetHeader(k.getHeader);
    ASSERT_TRUE(r.Start(Url(k.path).c_str(), 1));
    AwaitEnd(c);
    EXPECT_EQ(r.GetErrorMessage(), k.text);
    EXPECT_EQ(r.body, k.body);
    EXPECT_EQ(r.GetReceiveHeader().empty(), !k.getHeader);
  }
}

TEST(GzipHelpers, CapsAndHeaderTokens) {
  const std::string text(100000, 'x');
  const std::string gz = peers::HttpPeer::Gzip(text);
  std::string out;
  EXPECT_TRUE(InflateGzip(gz.data(), gz.size(), text.size(), out));
  EXPECT_EQ(out, text);
  EXPECT_FALSE(InflateGzip(gz.data(), gz.size(), text.size() - 1, out));  // past the cap
  EXPECT_FALSE(InflateGzip(gz.data(), gz.size() - 4, 1u << 20, out));     // stream cut short
  const std::string empty = peers::HttpPeer::Gzip("");
  EXPECT_FALSE(InflateGzip(empty.data(), empty.size(), 1u << 20, out));  // produced nothing
  EXPECT_FALSE(InflateGzip(gz.data(), 10, 1u << 20, out));                // header only
  // Bytes after the member hide its size field: the room grows until the text fits.
  EXPECT_TRUE(InflateGzip((gz + std::string(4, '\0')).data(), gz.size() + 4, text.size(), out));
  EXPECT_EQ(out, text);
  std::string lying = gz;
  lying[lying.size() - 1] ^= 0x40;  // the size field disagrees with the text
  EXPECT_FALSE(InflateGzip(lying.data(), lying.size(), 1u << 30, out));

  EXPECT_TRUE(HeaderDeclaresGzip("HTTP/1.1 200 OK\r\ncontent-encoding: GZIP\r\n\r\n"));
  EXPECT_TRUE(HeaderDeclaresGzip("HTTP/1.1 200 OK\r\nContent-Encoding: identity, gzip\r\n"));
  EXPECT_FALSE(HeaderDeclaresGzip("HTTP/1.1 200 OK\r\nX-Note: gzip\r\nContent-Type: application/gzip\r\n"));
  EXPECT_FALSE(HeaderDeclaresGzip("HTTP/1.1 200 OK\r\nContent-Encoding: gzipped\r\n"));
}

TEST_F(AsyncHttpTest, CookiesAreCollectedWhenAsked) {
  Recorder r;
  EndCounter c;
  r.OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);
  r.SetGetCookie(true);
  ASSERT_TRUE(r.Start(Url("/cookie").c_str(), 1));
  AwaitEnd(c);
  EXPECT_EQ(r.GetReceiveCookie(), "session=abc123; theme=dark");
  r.SetGetCookie(false);
  r.SetRequestCookies("a=1", 3);
  ASSERT_TRUE(r.Start(Url("/echo").c_str(), 2));
  AwaitEnd(c);
  EXPECT_EQ(r.GetReceiveCookie(), "");
  EXPECT_EQ(peer->Recorded("/echo").back().Header("cookie"), "a=1");
}

TEST_F(AsyncHttpTest, UnstartableUrlIsReportedLater) {
  Recorder r;
  EndCounter c;
  r.OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);
  EXPECT_TRUE(r.Start(nullptr, 8));
  EXPECT_EQ(c.calls, 0);
  AwaitEnd(c);
  EXPECT_EQ(c.lastId, 8);
  EXPECT_EQ(r.GetErrorMessage(), L"网络连接模块生成错误！");
}

class DownloadTest : public HttpPeerTest {
 protected:
  mctest::TempTree tree_;
};

TEST_F(DownloadTest, FileIsReplacedOnlyBySuccessfulDownloads) {
  const auto target = tree_.WriteFile("dl/data.bin", "last good");
  auto read = [&] {
    std::ifstream in(target, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  DownloadToFile d(target.wstring());
  EXPECT_EQ(d.GetOpenError(), "");
  EXPECT_EQ(read(), "last good");  // opening does not truncate the target
  EndCounter c;
  d.OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);

  ASSERT_TRUE(d.Start(Url("/status/404").c_str(), 1));
  AwaitEnd(c);
  EXPECT_NE(std::wstring(d.GetErrorMessage().GetString()).find(L"404"), std::wstring::npos);
  EXPECT_EQ(read(), "last good");

  d.SetTimeout(100);
  ASSERT_TRUE(d.Start(Url("/slow?ms=20000").c_str(), 2));
  AwaitEnd(c);
  EXPECT_EQ(d.GetErrorMessage(), L"服务连接失败，请稍后重试！");
  EXPECT_EQ(read(), "last good");

  d.SetTimeout(15000);
  ASSERT_TRUE(d.Start(Url("/bytes?n=70000").c_str(), 3));
  AwaitEnd(c);
  EXPECT_EQ(d.GetErrorMessage(), L"");
  EXPECT_EQ(read(), peers::HttpPeer::PatternBytes(70000));

  ASSERT_TRUE(d.Start(Url("/plain").c_str(), 4));  // reused: a fresh temporary file
  AwaitEnd(c);
  EXPECT_EQ(read(), "hello, loopback");
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);  // no temporary file left beside the target
}

TEST_F(DownloadTest, UnopenableAndEmptyPaths) {
  DownloadToFile bad((tree_.root() / "missing-folder/x.bin").wstring());
  EXPECT_EQ(bad.GetOpenError(), "file '" + (tree_.root() / "missing-folder/x.bin").string() + "' 创建失败！");
  DownloadToFile none(L"");
  EXPECT_EQ(none.GetOpenError(), "");
  for (DownloadToFile* d : {&bad, &none}) {
    EndCounter c;
    d->OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);
    ASSERT_TRUE(d->Start(Url("/plain").c_str(), 1));
    AwaitEnd(c);
    EXPECT_EQ(d->GetErrorMessage(), L"文件创建失败！");
  }
}

TEST_F(DownloadTest, StringDownloadStartsEmptyEachTime) {
  DownloadToString d;
  EndCounter c;
  d.OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);
  ASSERT_TRUE(d.Start(Url("/plain").c_str(), 1));
  AwaitEnd(c);
  EXPECT_EQ(d.m_strReceive, "hello, loopback");
  ASSERT_TRUE(d.Start(Url("/status/500").c_str(), 2));
  AwaitEnd(c);
  EXPECT_NE(std::wstring(d.GetErrorMessage().GetString()).find(L"500"), std::wstring::npos);
  EXPECT_EQ(d.m_strReceive, "");
}

class ReqHttpToJsonTest : public HttpPeerTest {};

TEST_F(ReqHttpToJsonTest, ParsesOneValueAndHandsItOver) {
  ReqHttpToJson r;
  EndCounter c;
  r.OnWorkEnd += vex::delegate<void(int)>(&c, &EndCounter::OnEnd);
  ASSERT_TRUE(r.Start(Url("/json?i=5").c_str(), 1));
  AwaitEnd(c);
  ASSERT_EQ(r.GetErrorMessage(), L"");
  std::unique_ptr<rapidjson::Document> doc(r.ExtractResult());
  ASSERT_TRUE(doc->IsObject());
  EXPECT_EQ((*doc)["data"]["i"].GetInt(), 5);
  std::unique_ptr<rapidjson::Document> again(r.ExtractResult());
  EXPECT_TRUE(again->IsNull());
}

TEST(ReqHttpToJsonParse, BadBodiesKeepThePreviousDocument) {
  ReqHttpToJson r;
  const std::string good = " \r\n\t{\"a\":1}";
  EXPECT_EQ(r.BuildResult(good.data(), static_cast<unsigned>(good.size())), L"");
  for (const std::string bad : {" \r\n \t", "{\"a\":1}{\"b\":2}", "{\"a\":", "[1,2]x"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(r.BuildResult(bad.data(), static_cast<unsigned>(bad.size())), L"数据转换生成错误！");
    EXPECT_EQ(r.Result()["a"].GetInt(), 1);
  }
  EXPECT_EQ(r.BuildResult(nullptr, 0), L"接收网络数据错误！");
}

}  // namespace
