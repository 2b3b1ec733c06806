// The trade notices' list: taking a list from the common-data answer, its file across restarts (layout,
// corrupt files), and the read marks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Marketcore/CommonConfig.h"
#include "Marketcore/TradeNoticeData.h"
#include "TradeFixture.h"

namespace {

class TradeNoticesTest : public tradetest::TradeServerTest {
 protected:
  TradeNoticesTest() { TradeNoticeDataMgr::ReleaseInstance(); }
  ~TradeNoticesTest() override { TradeNoticeDataMgr::ReleaseInstance(); }

  static TradeNoticeDataMgr* Reloaded() {
    TradeNoticeDataMgr::ReleaseInstance();
    return TradeNoticeDataMgr::GetInstance();
  }
  static void Answer(const std::string& json) {
    rapidjson::Document d;
    d.Parse(json.c_str());
    ASSERT_FALSE(d.HasParseError()) << json;
    TradeNoticeDataMgr::GetInstance()->ParseData(d);
  }
  static std::string File() { return Read(TradeNoticeDataMgr::GetTradeNoticeConfigDir()); }
};

TEST_F(TradeNoticesTest, ListsSplitAtCommasAndOnlyExpiredListsAreTaken) {
  struct Case {
    const char* list;
    bool taken;
    std::vector<std::wstring> ids;
  };
  const Case cases[] = {
      {R"({"expire":1,"md5":"m","entity":"a,,b"})", true, {L"a", L"b"}},
      {R"({"expire":1,"md5":"m","entity":",通知,"})", true, {L"通知"}},
      {R"({"expire":1,"md5":"m","entity":""})", true, {}},
      {R"({"expire":0,"md5":"m2","entity":"z"})", false, {L"keep"}},
      {R"({"md5":"m2","entity":"z"})", false, {L"keep"}},
  };
  for (const Case& c : cases) {
    TradeNoticeDataMgr* m = Reloaded();
    rapidjson::Document keep;
    keep.Parse(R"({"expire":1,"md5":"m0","entity":"keep"})");
    ASSERT_TRUE(m->ParseTradeNoticeConfigData(keep));
    rapidjson::Document d;
    d.Parse(c.list);
    EXPECT_EQ(m->ParseTradeNoticeConfigData(d), c.taken) << c.list;
    EXPECT_EQ(m->Ids(), c.ids) << c.list;
    EXPECT_EQ(m->GetTradeNoticeMd5(), c.taken ? "m" : "m0") << c.list;
  }
  // No ids: everything is read.
  rapidjson::Document empty;
  empty.Parse(R"({"expire":1,"md5":"m","entity":""})");
  Reloaded()->ParseTradeNoticeConfigData(empty);
  EXPECT_TRUE(TradeNoticeDataMgr::GetInstance()->IsAllRead());
}

TEST_F(TradeNoticesTest, AListAndItsReadMarksSurviveARestart) {
  EXPECT_EQ(TradeNoticeDataMgr::GetInstance()->GetTradeNoticeMd5(), "tradeNoticeMd5") << "no file yet";
  Answer(R"({"status":1,"msg":"ok","data":{"expire":1,"md5":"m1","entity":"n1,n2"}})");
  const std::string bytes = File();
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 4), "\xC4\xB3\x34\x01");
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "\xC4\xB3\x34\x01");

  TradeNoticeDataMgr* m = Reloaded();
  EXPECT_EQ(m->GetTradeNoticeMd5(), "m1");
  EXPECT_EQ(m->Ids(), (std::vector<std::wstring>{L"n1", L"n2"}));
  EXPECT_FALSE(m->IsAllRead());
  m->ReadAll();
  EXPECT_TRUE(m->IsAllRead());
  EXPECT_TRUE(Reloaded()->IsAllRead()) << "the read marks are kept by the common configuration";

  // A failed answer, and a list the server did not renew, leave the stored list as it was.
  Answer(R"({"status":0,"msg":"busy","data":{"expire":1,"md5":"m9","entity":"x"}})");
  Answer(R"({"status":1,"msg":"ok","data":{"expire":0,"md5":"m9","entity":"x"}})");
  EXPECT_EQ(File(), bytes);
  EXPECT_EQ(TradeNoticeDataMgr::GetInstance()->GetTradeNoticeMd5(), "m1");

  // A new id is unread again.
  Answer(R"({"status":1,"msg":"ok","data":{"expire":1,"md5":"m2","entity":"n1,n2,n3"}})");
  EXPECT_FALSE(Reloaded()->IsAllRead());
}

TEST_F(TradeNoticesTest, TheFileLayoutAndCorruptFiles) {
  TradeNoticeDataMgr* m = TradeNoticeDataMgr::GetInstance();
  rapidjson::Document x;
  x.Parse(R"({"expire":1,"md5":"x","entity":""})");
  ASSERT_TRUE(m->ParseTradeNoticeConfigData(x));
  m->DoSaveTradeNoticeConfigData("{}");
  EXPECT_EQ(File(), std::string("\xC4\xB3\x34\x01\x01\x00\x00\x00x\x02\x00\x00\x00{}\xC4\xB3\x34\x01", 19));

  const std::string good = std::string("\xC4\xB3\x34\x01\x00\x00\x00\x00", 8);
  const std::string list = R"({"expire":1,"md5":"ok","entity":"a"})";
  const auto file = [&](const std::string& json, bool tailMagic = true) {
    std::string b = good;
    const uint32_t n = static_cast<uint32_t>(json.size());
    b.append(reinterpret_cast<const char*>(&n), 4);
    b += json;
    if (tailMagic) b += "\xC4\xB3\x34\x01";
    return b;
  };
  struct Case {
    std::string bytes;
    bool loaded;
    std::string md5;
  };
  const Case cases[] = {
      {file(list), true, "ok"},
      {file(list, false), false, "tradeNoticeMd5"},                      // cut before the closing magic
      {"XXXX" + file(list).substr(4), false, "tradeNoticeMd5"},          // wrong magic
      {good + std::string("\xFF\xFF\xFF\x7F", 4), false, "tradeNoticeMd5"},  // a length far past the end
      {file("{not json"), false, "tradeNoticeMd5"},
      {file(R"({"expire":0,"md5":"old","entity":"a"})"), true, "tradeNoticeMd5"},
  };
  for (const Case& c : cases) {
    Write(TradeNoticeDataMgr::GetTradeNoticeConfigDir(), c.bytes);
    TradeNoticeDataMgr::ReleaseInstance();
    TradeNoticeDataMgr* fresh = TradeNoticeDataMgr::GetInstance();
    EXPECT_EQ(fresh->GetTradeNoticeMd5(), c.md5);
    EXPECT_EQ(fresh->DoLoadTradeNoticeConfigData(), c.loaded);
  }
}

}  // namespace
