#include "ConfigFixture.h"
#include "DictFixture.h"
#include "Marketcore/ContractAlias.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/dict/RequestStockDict.h"

using dicttest::Item;

namespace {

struct Sent {
  uint32_t type, id, server;
  std::vector<unsigned char> bytes;
  uint8_t flag() const { return bytes.size() > 14 ? bytes[14] : 0xFF; }
};

class RequestStockDictTest : public dicttest::DictTest {
 protected:
  RequestStockDictTest() {
    GetDictHooks().requestQuote = [this](const QuoteRequestPacket& p) {
      sent_.push_back({p.packetType, p.requestId, p.serverType, p.bytes});
      return true;
    };
    GetDictHooks().updateStockDict = [this](const std::vector<tagTradeStockName>& v) { tradeNames_ = v.size(); };
    GetDictHooks().sendMsgToShell = [this](int cmd, intptr_t) { commands_.push_back(cmd); };
    GetDictHooks().notifySettingsCenter = [this](int s) { settings_.push_back(s); };
    GetMarketcoreHooks().allSupportMarkets = [] { return std::vector<uint16_t>{113}; };
  }
  ~RequestStockDictTest() override {
    CContractAlias::ReleaseInstance();
    GetMarketcoreHooks() = MarketcoreHooks{};
  }
  bool Deliver(const std::vector<unsigned char>& body, int32_t id = 1) {
    DictRecvPacket p;
    p.packetType = 106;
    p.requestId = id;
    p.count = 1;
    p.data = body.data();
    p.length = body.size();
    return CRequestStockDict::GetInstance()->OnRecv104_106(p);
  }
  static dictpkt::DictAnswer Answer(uint8_t resultType) {
    dictpkt::DictAnswer a;
    a.resultType = resultType;
    for (uint32_t f : dictpkt::DictFieldIds()) a.fields.push_back(static_cast<uint8_t>(f));
    return a;
  }

  mctest::UserRoot root_;  // the alias store writes under the configuration root
  std::vector<Sent> sent_;
  std::vector<int> commands_;
  std::vector<int> settings_;
  size_t tradeNames_ = 0;
};

TEST_F(RequestStockDictTest, OnlyA75ByteRegistrationStartsTheSync) {
  for (size_t n : {74u, 76u}) {
    std::vector<unsigned char> body(n, 0);
    EXPECT_FALSE(CRequestStockDict::GetInstance()->OnRegisterAnswer({188, 1, 1, body.data(), body.size()}));
  }
  EXPECT_TRUE(sent_.empty());
  std::vector<unsigned char> body(75, 0);
  EXPECT_TRUE(CRequestStockDict::GetInstance()->OnRegisterAnswer({188, 1, 1, body.data(), body.size()}));
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].type, 110u);
  EXPECT_EQ(sent_[1].type, 104u);
  for (const Sent& s : sent_) {
    EXPECT_EQ(s.id, 1u);
    EXPECT_EQ(s.flag(), 1);
    EXPECT_EQ(s.server, 10u);
  }
  EXPECT_EQ(sent_[1].bytes[15] | sent_[1].bytes[16] << 8, 47);  // every supported market
}

TEST_F(RequestStockDictTest, ResultType3AsksAgainAndAnnounces) {
  ASSERT_TRUE(Deliver(dictpkt::EncodeDictAnswer(Answer(3)), 5));
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].id, 3u);
  EXPECT_EQ(sent_[0].flag(), 0);
  EXPECT_EQ(sent_[1].id, 5u);
  EXPECT_EQ(sent_[1].flag(), 1);
  EXPECT_EQ(commands_, std::vector<int>{29});
  EXPECT_EQ(settings_, std::vector<int>{0});
}

TEST_F(RequestStockDictTest, MergedEntriesReachFilesTradeTableAndShell) {
  auto a = Answer(0);
  a.blocks.push_back({113, 0, 20, 2, {Item(113, 1, "cu2505", 20), Item(113, 2, "cu2506", 20)}});
  ASSERT_TRUE(Deliver(dictpkt::EncodeDictAnswer(a)));
  EXPECT_TRUE(std::filesystem::exists(UserFile(113)));
  EXPECT_EQ(tradeNames_, 2u);
  EXPECT_EQ(commands_, std::vector<int>{29});
  EXPECT_TRUE(sent_.empty());
  std::vector<MarketDictCheckInfo> infos;
  StockDictCenter::GetInstance()->GetStockDictCheckInfo(infos);
  EXPECT_EQ(infos[1].market, 113);
  EXPECT_EQ(infos[1].seqID, 20u);
  EXPECT_EQ(infos[1].count, 2u);
  EXPECT_EQ(infos[1].sum, 3u);

  // resultFlag 1: entries newer than the block's seqID go and the market is asked again.
  auto b = Answer(0);
  b.blocks.push_back({113, 1, 10, 0, {}});
  ASSERT_TRUE(Deliver(dictpkt::EncodeDictAnswer(b), 1234));
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].id, 1234u);
  EXPECT_EQ(StockDictCenter::GetInstance()->FindItem(113, "cu2505"), nullptr);
}

TEST_F(RequestStockDictTest, RefusedAnswerChangesNothing) {
  auto a = Answer(0);
  a.blocks.push_back({113, 0, 20, 1, {Item(113, 1, "cu2505", 20)}});
  ASSERT_TRUE(Deliver(dictpkt::EncodeDictAnswer(a)));
  const std::string before = Read(UserFile(113));

  auto hostile = Answer(0);
  hostile.blocks.push_back({113, 4, 30, 1, {Item(113, 9, "zz", 30)}});  // would empty the market
  auto bytes = dictpkt::EncodeDictAnswer(hostile);
  bytes.resize(bytes.size() - 2);
  EXPECT_FALSE(Deliver(bytes));
  EXPECT_EQ(Read(UserFile(113)), before);
  EXPECT_NE(StockDictCenter::GetInstance()->FindItem(113, "cu2505"), nullptr);
  EXPECT_EQ(commands_.size(), 1u);
}

TEST_F(RequestStockDictTest, FlagFourWithNoEntriesEmptiesTheMarket) {
  auto a = Answer(0);
  a.blocks.push_back({113, 0, 20, 1, {Item(113, 1, "cu2505", 20)}});
  ASSERT_TRUE(Deliver(dictpkt::EncodeDictAnswer(a)));
  auto b = Answer(0);
  b.blocks.push_back({113, 4, 33, 0, {}});
  ASSERT_TRUE(Deliver(dictpkt::EncodeDictAnswer(b)));
  EXPECT_EQ(StockDictCenter::GetInstance()->FindItem(113, "cu2505"), nullptr);
  std::vector<MarketDictCheckInfo> infos;
  StockDictCenter::GetInstance()->GetStockDictCheckInfo(infos);
  EXPECT_EQ(infos[1].seqID, 33u);
  EXPECT_EQ(infos[1].count, 0u);
}

TEST_F(RequestStockDictTest, MainContractAnswerOfKind1AsksForKind2) {
  const auto kind1 = dictpkt::Encode8132(1, {{113, "rb2505"}}, {{113, "rbM"}});
  DictRecvPacket p{8132, 9, 1, kind1.data(), kind1.size()};
  ASSERT_TRUE(CRequestStockDict::GetInstance()->OnRecv8132(p));
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].type, 8132u);
  EXPECT_EQ(sent_[0].server, 8u);
  EXPECT_EQ(sent_[0].bytes.size(), 27u);
  const auto kind2 = dictpkt::Encode8132(2, {}, {});
  ASSERT_TRUE(CRequestStockDict::GetInstance()->OnRecv8132({8132, 9, 1, kind2.data(), kind2.size()}));
  EXPECT_EQ(sent_.size(), 1u);
  MarketCode out;
  EXPECT_TRUE(StockDictCenter::GetInstance()->FindRealMainContract(out, {113, "rb2505"}));
  const auto empty1 = dictpkt::Encode8132(1, {}, {});
  CRequestStockDict::GetInstance()->OnRecv8132({8132, 9, 1, empty1.data(), empty1.size()});
}

TEST_F(RequestStockDictTest, AliasAnswerMergesIntoTheAliasStore) {
  dictpkt::AliasAnswer a;
  a.resultType = 0;
  for (uint32_t f : dictpkt::AliasFieldIds()) a.fields.push_back(static_cast<uint8_t>(f));
  InternalDetails::AliasInfo info;
  info.id = 5, info.seqID = 4, info.valid = 1, info.market = 113;
  std::strcpy(info.code, "rb2505");
  std::strcpy(info.spell, "LWG");
  a.blocks.push_back({113, 0, 4, 1, {info}});
  const auto bytes = dictpkt::EncodeAliasAnswer(a);
  ASSERT_TRUE(CRequestStockDict::GetInstance()->OnRecv110({110, 1, 1, bytes.data(), bytes.size()}));
  std::vector<MarketAliasCheckInfo> checks;
  CContractAlias::GetInstance()->GetMarketAliasCheckInfo(checks);
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].seqID, 4u);
  EXPECT_EQ(checks[0].sum, 5u);
  EXPECT_EQ(commands_, std::vector<int>{29});
}

}  // namespace
