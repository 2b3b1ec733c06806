// The code dictionary over link 10 against the scripted quote server: registration, the 75-byte answer,
// requests 110 and 104 with what the shipped files hold, the merge of answer 106 into the market file,
// and command 29 to the shell.
#include "QuoteFixture.h"

#include "Marketcore/TextConv.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/dict/DictLink.h"
#include "Marketcore/dict/DictPackets.h"
#include "Marketcore/dict/StockDictCenter.h"

using qpeer::ScriptedServer;
using qtest::Addr;

namespace {

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new qtest::ClockEnvironment);

StockDictFileItem Entry(uint64_t id, uint64_t seq, const char* code, const char* utf8Name) {
  StockDictFileItem e;
  e.market = 113;
  e.interID = id;
  e.seqID = seq;
  e.valid = 1;
  dictwire::CopyText(e.code, sizeof e.code, code);
  dictwire::CopyText(e.name, sizeof e.name, Utf8ToGbk(utf8Name));
  dictwire::CopyText(e.pinyin, sizeof e.pinyin, "BXG2505");
  e.type = 1;
  e.status = 10;
  return e;
}

class DictLinkTest : public qtest::QuoteLinkTest {
 protected:
  void SetUp() override {
    QuoteLinkTest::SetUp();
    GetDictFolders() = DictFolders{root, std::filesystem::path(VZ_BIN_DIR).wstring()};
    GetDictHooks() = DictHooks{};
  }
  void TearDown() override {
    StockDictCenter::ReleaseInstance();
    GetDictFolders() = DictFolders{};
    GetDictHooks() = DictHooks{};
    GetTradeStartupHooks() = TradeStartupHooks{};
    QuoteLinkTest::TearDown();
  }
};

TEST_F(DictLinkTest, RegistrationSyncMergesAndAnnounces) {
  // The shipped rb2505 of market 113, renamed by the server, and a new stainless-steel contract.
  const StockDictFileItem* shipped = StockDictCenter::GetInstance()->FindItem(113, "rb2505");
  ASSERT_NE(shipped, nullptr);
  const uint64_t rbId = shipped->interID;
  std::vector<MarketDictCheckInfo> infos;
  StockDictCenter::GetInstance()->GetStockDictCheckInfo(infos);
  const uint64_t shippedSeq = infos[1].seqID;

  dictpkt::DictAnswer answer;
  answer.resultType = 0;
  for (uint32_t f : dictpkt::DictFieldIds()) answer.fields.push_back(static_cast<uint8_t>(f));
  answer.blocks.push_back({113, 0, 9000, 2, {Entry(rbId, 9000, "rb2505", "螺纹2505"), Entry(77, 9000, "ss2505", "不锈钢2505")}});
  dictpkt::AliasAnswer alias;
  alias.resultType = 0;
  alias.fields = {1};
  const auto b106 = dictpkt::EncodeDictAnswer(answer);
  const auto b110 = dictpkt::EncodeAliasAnswer(alias);
  ScriptedServer dict({{188, {qpeer::Reply(188, std::string(75, '\x01'))}},
                       {110, {qpeer::Reply(110, std::string(b110.begin(), b110.end()))}},
                       {104, {qpeer::Reply(106, std::string(b106.begin(), b106.end()))}}});
  WriteCloud({{10, "S1", Addr(dict.Port())}});

  HqModule* hq = Start();
  InstallDictionaryLink();
  size_t tradeNames = 0;
  GetDictHooks().updateStockDict = [&](const std::vector<tagTradeStockName>& v) { tradeNames = v.size(); };
  ASSERT_TRUE(GetTradeStartupHooks().buildTradeCodeTable());
  EXPECT_GE(tradeNames, 4u * 84u);  // the shipped demo markets feed the trade code table
  hq->StartQuoteConnect(false);
  auto announced = [&] {
    return std::find(center->shell.begin(), center->shell.end(), std::pair<int, int>{29, 0}) != center->shell.end();
  };
  ASSERT_TRUE(TickUntil(announced)) << DescribeLinks(hq);

  // Registration first, then the alias and the dictionary requests with request id 1 and flag 1.
  ASSERT_EQ(dict.RequestsOf(188).size(), 1u);
  ASSERT_EQ(dict.RequestsOf(110).size(), 1u);
  ASSERT_EQ(dict.RequestsOf(104).size(), 1u);
  const std::string req = dict.RequestsOf(104)[0].body;
  ASSERT_GE(req.size(), 3u + 47u * 22u + 13u);
  EXPECT_EQ(static_cast<uint8_t>(req[0]), 1);
  EXPECT_EQ(static_cast<uint8_t>(req[1]) | static_cast<uint8_t>(req[2]) << 8, 47);
  // The second record is market 113 with the shipped file's sequence number.
  const auto* rec = reinterpret_cast<const unsigned char*>(req.data()) + 3 + 22;
  EXPECT_EQ(rec[0] | rec[1] << 8, 113);
  uint64_t seq = 0;
  for (int i = 0; i < 8; ++i) seq |= static_cast<uint64_t>(rec[2 + i]) << (8 * i);
  EXPECT_EQ(seq, shippedSeq);

  // Merged into memory and into the rewritten market file.
  const StockDictFileItem* rb = StockDictCenter::GetInstance()->FindItem(113, "rb2505");
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(GbkToWString(rb->name), L"螺纹2505");
  ASSERT_NE(StockDictCenter::GetInstance()->FindItem(113, "ss2505"), nullptr);
  StockDictCenter::ReleaseInstance();
  const StockDictFileItem* again = StockDictCenter::GetInstance()->FindItem(113, "ss2505");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GbkToWString(again->name), L"不锈钢2505");
}

}  // namespace
