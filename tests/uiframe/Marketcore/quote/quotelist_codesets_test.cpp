// Answers of the code-set and plate subscriptions (718, 720, 721, 723/731, 724/793), scripted with our own
// list-codec encoders: decoded fields, requesters told, one codec per stream and per plate, reset flags,
// and hostile answers dropped without touching what was stored.
#include "ListCompressIf.h"
#include "Marketcore/CovertMarket.h"
#include "QuoteListFixture.h"
#include "QuoteListScript.h"

using namespace qltest;
using namespace qlscript;

namespace {

int32_t Key(const MarketCode& c) { return CCovertMarket::ConvertMarketToInt(c.code.c_str(), char(c.market)); }

const MarketCode A{1, "600000"}, B{0, "000001"}, C{1, "600036"};

class CodeSetAnswerTest : public QuoteListTest {
 protected:
  void SetUp() override {
    QuoteListTest::SetUp();
    lists->SetRecordTap([this](uint16_t type, const void* recs, int count) {
      if (type == 724 || type == 793) {
        const auto* r = static_cast<const SRawBlockQtRec*>(recs);
        for (int i = 0; i < count; ++i) blocks.push_back(r[i]);
      } else if (type != 8110) {
        const auto* r = static_cast<const SRawStockQtRec*>(recs);
        for (int i = 0; i < count; ++i) stocks.push_back(r[i]);
      }
    });
  }

  bool Answer(uint16_t type, int32_t answerId, const Bytes& body) {
    QuoteRecvPacket p{};
    p.serverType = 4;
    p.packetType = type;
    p.requestId = answerId;
    p.count = 1;
    p.body = body.empty() ? nullptr : reinterpret_cast<const char*>(body.data());
    p.bodyLength = static_cast<int32_t>(body.size());
    switch (type) {
      case 718: return lists->ResolvePacket718(&p);
      case 720: return lists->ResolvePacket720(&p);
      case 721: return lists->ResolvePacket721(&p);
      case 723: case 731: return lists->ResolvePacket723(&p);
      default: return lists->ResolvePacket724(&p);
    }
  }

  std::vector<SRawStockQtRec> stocks;
  std::vector<SRawBlockQtRec> blocks;
};

TEST_F(CodeSetAnswerTest, Stream720FullAndChangesReachTheRequestersOfTheirCodes) {
  const HWND w1 = MakeWindow(), w2 = MakeWindow();
  lists->RequestQuote720(Id(w1), 1, {A, B});
  lists->RequestQuote720(Id(w2), 1, {C});
  const vrq::StockQtItem a = Stock(Key(A), 10120, 300), b = Stock(Key(B), 25500, 40);
  ASSERT_TRUE(Answer(720, 1, BodyStream(5, 1, StocksFull({a, b}))));
  // The decoded fields, record by record.
  struct Want {
    int32_t key;
    float price0, price6;
    int64_t volume;
  } want[] = {{Key(A), 10.12f, 10.126f, 300}, {Key(B), 25.5f, 25.506f, 40}};
  ASSERT_EQ(stocks.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(+stocks[i].m_nKey, want[i].key);
    EXPECT_FLOAT_EQ(+stocks[i].m_fPrice1[0], want[i].price0);
    EXPECT_FLOAT_EQ(+stocks[i].m_fPrice1[6], want[i].price6);
    EXPECT_EQ(+stocks[i].m_nQuantity1[0], want[i].volume);
  }
  EXPECT_EQ(Pump(), (std::vector<Notice>{{Id(w1), WM_QUOTE_NOTIFY, 720, 1}}));

  stocks.clear();
  const vrq::StockQtItem a2 = Stock(Key(A), 10130, 310);
  ASSERT_TRUE(Answer(720, 1, BodyStream(5, 0, StocksChanged({{a, a2}}))));
  ASSERT_EQ(stocks.size(), 1u);
  EXPECT_FLOAT_EQ(+stocks[0].m_fPrice1[0], 10.13f);
  EXPECT_EQ(+stocks[0].m_nQuantity1[0], 310);
  EXPECT_EQ(Pump(), (std::vector<Notice>{{Id(w1), WM_QUOTE_NOTIFY, 720, 0}}));
}

TEST_F(CodeSetAnswerTest, ResetFlagsRuleTheStreamCodecs) {
  const Bytes full = StocksFull({Stock(Key(A), 10120, 1)});
  EXPECT_FALSE(Answer(720, 1, BodyStream(5, 0, full))) << "no codec for key 5 yet";
  EXPECT_EQ(lists->CodeSetCodecCount(720), 0u);
  EXPECT_TRUE(Answer(720, 1, BodyStream(5, 1, full)));
  EXPECT_TRUE(Answer(720, 1, BodyStream(6, 1, full)));
  EXPECT_EQ(lists->CodeSetCodecCount(720), 2u);
  EXPECT_TRUE(Answer(720, 1, BodyStream(5, 2, {0}))) << "reset 2 frees the stream without decoding";
  EXPECT_EQ(lists->CodeSetCodecCount(720), 1u);
  EXPECT_FALSE(Answer(720, 1, BodyStream(5, 0, full)));
  EXPECT_FALSE(Answer(720, 1, BodyStream(9, 2, {0}))) << "an unknown stream cannot be freed";
}

TEST_F(CodeSetAnswerTest, ReservedRequestersGetTheirCommands) {
  const HWND w = MakeWindow();
  lists->RequestQuote793(512, 1, {A});
  lists->RequestQuote724(Id(w), 1, {A});
  const Bytes blocksFull = BlocksFull({Block(Key(A), 7000)});
  ASSERT_TRUE(Answer(793, 9, BodyStream(7, 1, blocksFull)));
  EXPECT_EQ(broadcasts, (std::vector<std::pair<unsigned, long>>{{34, 0}}));
  EXPECT_TRUE(Pump().empty()) << "512 gets a command, not a notice";
  ASSERT_TRUE(Answer(724, 9, BodyStream(8, 1, blocksFull)));
  EXPECT_EQ(Pump(), (std::vector<Notice>{{Id(w), WM_QUOTE_NOTIFY, 720, 1}})) << "724 notices carry 720";
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(+blocks[1].m_nKey, Key(A));
  EXPECT_FLOAT_EQ(+blocks[1].m_fPrice1[0], 7.0f);
}

TEST_F(CodeSetAnswerTest, EveryPlateKeepsItsOwnCodec) {
  const vrq::StockQtItem a = Stock(Key(A), 10120, 1), b = Stock(Key(B), 25500, 2), c = Stock(Key(C), 5000, 3);
  ASSERT_TRUE(Answer(731, 77, Body723(3000, StocksFull({a, b}))));
  ASSERT_TRUE(Answer(723, 77, Body723(3001, StocksFull({c}))));
  EXPECT_EQ(Pump(), (std::vector<Notice>{{77, WM_QUOTE_NOTIFY, 723, 1}, {77, WM_QUOTE_NOTIFY, 723, 1}}));
  // A change of plate 3000 decodes against plate 3000's list, though plate 3001 answered last.
  stocks.clear();
  ASSERT_TRUE(Answer(731, 77, Body723(3000, StocksChanged({{a, Stock(Key(A), 10200, 1)}}))));
  ASSERT_EQ(stocks.size(), 1u);
  EXPECT_FLOAT_EQ(+stocks[0].m_fPrice1[0], 10.2f);
  // And a change for a code plate 3001 never held is refused by plate 3001's codec.
  EXPECT_FALSE(Answer(731, 77, Body723(3001, StocksChanged({{a, Stock(Key(A), 10300, 1)}}))));
  EXPECT_EQ(lists->CodeSetCodecCount(723), 2u);
  // Cancelling the active plate frees its codec.
  lists->RequestQuote723(77, 1, 3000);
  lists->RequestQuote723(77, 0, 0);
  EXPECT_EQ(lists->CodeSetCodecCount(723), 1u);
}

TEST_F(CodeSetAnswerTest, AnswerIdRulesOf718And721) {
  const HWND w = MakeWindow();
  const Bytes full = StocksFull({Stock(Key(A), 10120, 1)});
  ASSERT_TRUE(Answer(718, 66051, Body718(1, 1, {4, 5}, full)));
  EXPECT_EQ(stocks.size(), 1u);
  EXPECT_TRUE(Pump().empty()) << "66051 is no window and no multiple of 256";
  ASSERT_TRUE(Answer(718, Id(w), Body718(2, 1, {}, full)));
  EXPECT_EQ(Pump(), (std::vector<Notice>{{Id(w), WM_QUOTE_NOTIFY, 718, 1}}));
  EXPECT_TRUE(Answer(718, Id(w), Body718(2, 2, {}, {})));
  EXPECT_EQ(lists->CodeSetCodecCount(718), 1u);

  ASSERT_TRUE(Answer(721, 88, Body721(1, 1, 4000, full)));
  EXPECT_EQ(Pump(), (std::vector<Notice>{{88, WM_QUOTE_NOTIFY, 721, 1}}));
}

TEST_F(CodeSetAnswerTest, HostileAnswersAreDroppedAndChangeNothing) {
  const HWND w = MakeWindow();
  lists->RequestQuote720(Id(w), 1, {A});
  const vrq::StockQtItem a = Stock(Key(A), 10120, 1);
  ASSERT_TRUE(Answer(720, 1, BodyStream(5, 1, StocksFull({a}))));
  ASSERT_TRUE(Answer(731, 1, Body723(3000, StocksFull({a}))));
  Pump();
  stocks.clear();
  const Bytes change = StocksChanged({{a, Stock(Key(A), 10500, 1)}});
  Bytes longer = BodyStream(5, 0, change);
  longer[5] += 1;
  Bytes n718 = Body718(6, 1, {1, 2, 3}, change);
  n718[5] = 200;  // claims 200 values
  Bytes plateLonger = Body723(3000, change);
  plateLonger[9] += 1;
  const struct {
    const char* name;
    uint16_t type;
    Bytes body;
  } cases[] = {
      {"720 empty", 720, {}},
      {"720 nine bytes", 720, Bytes(9, 1)},
      {"720 length beyond the body", 720, longer},
      {"720 length zero", 720, BodyStream(5, 0, {})},
      {"720 bytes the codec refuses", 720, BodyStream(5, 0, Bytes(32, 0xC3))},
      {"718 count beyond the body", 718, n718},
      {"718 cut in its values", 718, Cut(n718, 12)},
      {"721 cut", 721, Cut(Body721(1, 1, 4000, change), 17)},
      {"723 length beyond the body", 723, plateLonger},
      {"723 bytes the codec refuses", 723, Body723(3000, Bytes(32, 0xC3))},
      {"724 cut", 724, Bytes(9, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Answer(c.type, 1, c.body));
    EXPECT_TRUE(stocks.empty());
    EXPECT_TRUE(Pump().empty());
  }
}

}  // namespace
