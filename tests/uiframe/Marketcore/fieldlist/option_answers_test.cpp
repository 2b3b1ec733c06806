// Option answers 8510 and 8543 and the extra-information answer 8539: the option store filled, the asking
// window or container told, the files handed to their stores, and hostile answers dropped.
#include "FieldListScript.h"
#include "Marketcore/OptionFieldHooks.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "QuoteListFixture.h"
#include "QuoteListScript.h"

using namespace qltest;
using domestic_derurir::CStdCacheQt;
using flscript::Underlying;

namespace {

constexpr uint16_t kVersion = 513;

CStdCacheQt Option(const char* code, uint16_t market, int32_t last, double strike, uint32_t expiry, uint8_t call) {
  CStdCacheQt r = qlscript::Quote(code, market, last, 10);
  r.byKind = 2;
  r.dExt90 = strike;
  r.dwExt94 = expiry;
  r.byExt104 = call;
  return r;
}

struct Saved {
  int type;
  std::string name;
  int32_t value;
  std::string content;
  bool operator==(const Saved&) const = default;
};

class OptionAnswerTest : public QuoteListTest {
 protected:
  void SetUp() override {
    QuoteListTest::SetUp();
    center->SetZdxVersionFromConnect(8, kVersion);
    OptionFieldHooks& h = GetOptionFieldHooks();
    h.seriesOptionsOpen = [this] { return seriesOpen; };
    auto saver = [this](int type) {
      return [this, type](const std::string& name, int32_t value, const char* data, int32_t length) {
        saved.push_back({type, name, value, std::string(data, static_cast<size_t>(length))});
      };
    };
    h.saveIndexComponent = saver(4);
    h.saveListFilterData = saver(5);
    h.saveMarketVarietyData = saver(8);
    store = COptionDataFuture::GetInstance();
  }
  void TearDown() override {
    COptionDataFuture::ReleaseInstance();
    GetOptionFieldHooks() = {};
    QuoteListTest::TearDown();
  }

  QuoteRecvPacket Packet(uint16_t type, int32_t answerId, const Bytes& body) {
    bodyCopy = body;
    QuoteRecvPacket p{};
    p.serverType = 8;
    p.packetType = type;
    p.requestId = answerId;
    p.count = 1;
    p.body = bodyCopy.empty() ? nullptr : reinterpret_cast<const char*>(bodyCopy.data());
    p.bodyLength = static_cast<int32_t>(bodyCopy.size());
    return p;
  }
  bool Answer8510(int32_t answerId, const Bytes& body, uint8_t* full = nullptr) {
    const QuoteRecvPacket p = Packet(8510, answerId, body);
    uint8_t ignored = 0;
    return lists->ResolvePacket8510(&p, full ? full : &ignored);
  }
  bool Answer8543(int32_t answerId, const Bytes& body) {
    const QuoteRecvPacket p = Packet(8543, answerId, body);
    return lists->ResolvePacket8543(&p);
  }
  uint8_t Answer8539(const Bytes& body) {
    const QuoteRecvPacket p = Packet(8539, 1100, body);
    return lists->ResolvePacket8539(&p);
  }

  COptionDataFuture* store = nullptr;
  bool seriesOpen = false;
  std::vector<Saved> saved;
  Bytes bodyCopy;
};

TEST_F(OptionAnswerTest, OptionChainFillsTheStoreAndTellsTheRequester) {
  const HWND w = MakeWindow();
  const int32_t tag = lists->RequestQuote8510_OptionWithMS(Id(w), 1, 140, "7", "DCE|m2501", 0);
  const std::vector<CStdCacheQt> chain = {Option("m2501-C-3000", 140, 120, 3000, 20241207, 1),
                                          Option("m2501-P-3000", 140, 80, 3000, 20241207, 0),
                                          Option("m2501-C-3100", 140, 60, 3100, 20241207, 1)};
  uint8_t full = 0;
  ASSERT_TRUE(Answer8510(tag, flscript::Body8510Kind22(1, qlscript::ZdxFull(chain, kVersion)), &full));
  EXPECT_EQ(full, 1);
  const MarketCode underlying(114, "m2501");
  const MarketVariety variety{140, 7};
  const std::vector<MarketCode> codes = {{140, "m2501-C-3000"}, {140, "m2501-P-3000"}, {140, "m2501-C-3100"}};
  EXPECT_EQ(store->GetMarketCodeList(variety, "DCE|m2501"), codes);
  EXPECT_EQ(store->GetUnderlyingMarketCodeList(underlying), codes);
  const CallAndPutOption& pair = store->FindUnderlyingCallAndPutOptionByStrikePrice(underlying, 20241207, 3000);
  EXPECT_EQ(pair.call, codes[0]);
  EXPECT_EQ(pair.put, codes[1]);
  const StockInfo* quote = center->GetStock(codes[2]);
  ASSERT_TRUE(quote && quote->multiImage);
  EXPECT_EQ(quote->multiImage->last, 60u);
  EXPECT_EQ(Pump(), (std::vector<Notice>{{Id(w), WM_QUOTE_NOTIFY, 85104, 1}}));

  // A change push: stored, told with the full flag 0, the option indexes left as they were.
  std::vector<CStdCacheQt> now = chain;
  now[2].nLast = 65;
  ASSERT_TRUE(
      Answer8510(tag, flscript::Body8510Kind22(0, qlscript::ZdxChanges(now, chain, {2}, kVersion)), &full));
  EXPECT_EQ(full, 0);
  EXPECT_EQ(center->GetStock(codes[2])->multiImage->last, 65u);
  EXPECT_EQ(Pump(), (std::vector<Notice>{{Id(w), WM_QUOTE_NOTIFY, 85104, 0}}));
  EXPECT_EQ(lists->OptionRequests().count(tag), 1u) << "the stream goes on";

  // Sub-kind 2 keeps its own decoder per answer id; without a reset flag there is none yet.
  const int32_t chainTag = lists->RequestQuote8110_Option(0x300, 1, 140, "7", "DCE|m2501", 0);
  EXPECT_FALSE(Answer8510(chainTag, flscript::Body8510Chain(0, qlscript::ZdxFull(chain, kVersion))));
  ASSERT_TRUE(Answer8510(chainTag, flscript::Body8510Chain(1, qlscript::ZdxFull(chain, kVersion)), &full));
  EXPECT_EQ(full, 1);
  EXPECT_EQ(Pump(), (std::vector<Notice>{{0x300, WM_QUOTE_NOTIFY, 85104, 1}}));
}

TEST_F(OptionAnswerTest, OptionTypesAndEmptyChains) {
  const int32_t variety = lists->RequestQuote8110_OptionVariety(0x100, 220, 0);
  store->UpdateMarketVariety2NewData();
  ASSERT_TRUE(Answer8510(variety, flscript::Body8510Types(1, {{1, "\xE7\x9C\x8B\xE6\xB6\xA8"}, {2, "P"}})));
  EXPECT_TRUE(lists->OptionVarieties().empty()) << "the answer removes its entry";
  EXPECT_FALSE(store->IsMarketVarietyChanged()) << "the first list of a market is taken as it is";
  const int32_t again = lists->RequestQuote8110_OptionVariety(0x100, 220, 0);
  ASSERT_TRUE(Answer8510(again, flscript::Body8510Types(1, {{3, "C"}})));
  EXPECT_TRUE(store->IsMarketVarietyChanged());
  EXPECT_TRUE(Answer8510(4321, flscript::Body8510Types(1, {{4, "X"}}))) << "unrecorded: read, not stored";

  // Sub-kind 1: the variety has no chain; its underlying list is emptied and the requester told once.
  const int32_t tag = lists->RequestQuote8110_Option(0x200, 1, 140, "7", "DCE|m2501", 0);
  std::vector<OptionUnderlyingInfo> one = {{"DCE|m2501", {114, "m2501"}, {}, 1, 2, false}};
  store->SetOptionUnderlyingList({140, 7}, one);
  ASSERT_TRUE(Answer8510(tag, flscript::Body8510NoChain(1)));
  EXPECT_TRUE(store->GetOptionUnderlyingList({140, 7}).empty());
  EXPECT_EQ(Pump(), (std::vector<Notice>{{0x200, WM_QUOTE_NOTIFY, 85102, 0}}));
  EXPECT_TRUE(lists->OptionRequests().empty());
  EXPECT_TRUE(Answer8510(tag, flscript::Body8510NoChain(1))) << "an answer id no request recorded";
  EXPECT_TRUE(Pump().empty());
  // A requester that is neither a window nor a container id is not told.
  const int32_t odd = lists->RequestQuote8110_Option(0x201, 1, 140, "7", "x", 0);
  ASSERT_TRUE(Answer8510(odd, flscript::Body8510NoChain(1)));
  EXPECT_TRUE(Pump().empty());
}

TEST_F(OptionAnswerTest, UnderlyingsReplaceOrMergeAndNameTheirNotice) {
  const HWND w = MakeWindow();
  const std::vector<Underlying> list = {{140, "DCE|m2501", "ignored", 7, 20241207, 5},
                                        {999, "CFFEX|IO2501", "SHFE|rb2501", 888, 20250117, 6}};
  const int32_t plain = lists->RequestQuote8543_Option(Id(w), 1, 140, 7);
  ASSERT_TRUE(Answer8543(plain, flscript::Body8543(Id(w), list)));
  const std::vector<OptionUnderlyingInfo> stored = store->GetOptionUnderlyingList({140, 7});
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], (OptionUnderlyingInfo{"DCE|m2501", {114, "m2501"}, {}, 20241207, 5, false}));
  EXPECT_EQ(stored[1], (OptionUnderlyingInfo{"CFFEX|IO2501", {220, "IO2501"}, {113, "rb2501"}, 20250117, 6, false}))
      << "market 220 reads the second code";
  EXPECT_EQ(Pump(), (std::vector<Notice>{{Id(w), WM_QUOTE_NOTIFY, 8543, 0}}));

  seriesOpen = true;
  ASSERT_TRUE(Answer8543(plain, flscript::Body8543(Id(w), {list[0]})));
  EXPECT_EQ(store->GetOptionUnderlyingList({140, 7}).size(), 1u) << "replaced";
  EXPECT_EQ(Pump(), (std::vector<Notice>{{Id(w), WM_QUOTE_NOTIFY, 85431, 0}}));

  const int32_t ms = lists->RequestQuote8543_OptionMS(Id(w), 1, 140, 7);
  ASSERT_TRUE(Answer8543(ms, flscript::Body8543(Id(w), {list[0]})));
  const auto merged = store->GetOptionUnderlyingList({140, 7});
  ASSERT_EQ(merged.size(), 2u) << "an MS answer merges";
  EXPECT_TRUE(merged[1].updated);
  EXPECT_EQ(Pump(), (std::vector<Notice>{{Id(w), WM_QUOTE_NOTIFY, 8543, 0}})) << "8543 whatever the switch";
  EXPECT_TRUE(lists->PendingUnderlyingRequests().empty());

  ASSERT_TRUE(Answer8543(1, flscript::Body8543(512, {})));
  EXPECT_EQ(Pump(), (std::vector<Notice>{{512, WM_QUOTE_NOTIFY, 8543, 0}})) << "n = 0 to a container";
}

TEST_F(OptionAnswerTest, ExtraInformationFilesReachTheirStores) {
  std::string content(3000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>("abcab"[i % 5]);
  // A run that inflates to far more than 18 times its packed size still fits under the cap.
  const Bytes data = flscript::Cat({flscript::U16(42), Bytes(content.begin(), content.end())});
  EXPECT_EQ(Answer8539(flscript::Body8539(5, "filter.md5", data, true)), 1);
  EXPECT_EQ(Answer8539(flscript::Body8539(4, "index", flscript::Cat({flscript::U16(3), Bytes{'x', 'y'}}), false)), 1);
  EXPECT_EQ(Answer8539(flscript::Body8539(8, std::string(40, 'n'), flscript::U16(9), false)), 1);
  EXPECT_EQ(Answer8539(flscript::Body8539(6, "other", flscript::U16(9), false)), 1) << "other types: nothing";
  EXPECT_EQ(saved, (std::vector<Saved>{{5, "filter.md5", 42, content},
                                       {4, "index", 3, "xy"},
                                       {8, std::string(33, 'n'), 9, ""}}));
}

TEST_F(OptionAnswerTest, InflationTriesGrowingBuffers) {
  // Content ten times its packed size: 2x and 6x are too small, 18x holds it. Every k-th byte is
  // random; the first k whose stream has that ratio is taken.
  std::string content;
  Bytes packed;
  for (int k = 2; k < 400; ++k) {
    content.assign(4000, 'q');
    uint32_t x = 7;
    for (size_t i = 0; i < content.size(); i += static_cast<size_t>(k)) {
      x = x * 1103515245u + 12345u;
      content[i] = static_cast<char>('a' + (x >> 16) % 26);
    }
    packed = flscript::Deflate(flscript::Cat({flscript::U16(1), Bytes(content.begin(), content.end())}));
    const double ratio = static_cast<double>(content.size() + 2) / static_cast<double>(packed.size());
    if (ratio > 9.0 && ratio < 12.0) break;
    packed.clear();
  }
  ASSERT_FALSE(packed.empty()) << "no sample with the ratio";
  const Bytes head = flscript::Cat({{5, 1}, flscript::Fixed("f", 33), {1}});
  const Bytes body = flscript::Cat({head, flscript::U32(static_cast<uint32_t>(packed.size())), flscript::U32(1), packed});
  EXPECT_EQ(Answer8539(body), 1);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].content, content);
}

TEST_F(OptionAnswerTest, HostileAnswersAreDropped) {
  const Bytes good = flscript::Body8539(5, "f", flscript::Cat({flscript::U16(1), Bytes(500, 'a')}), true);
  const Bytes packedOnly(good.begin() + 44, good.end());
  struct Case {
    const char* name;
    Bytes body;
  } cases8539[] = {
      {"empty", {}},
      {"not valid", flscript::Cat({{5, 0}, flscript::Fixed("f", 33), {0}, {1, 0}})},
      {"name cut", Bytes{5, 1, 'a'}},
      {"packed length 0", flscript::Cat({{5, 1}, flscript::Fixed("f", 33), {1}, flscript::U32(0), flscript::U32(9)})},
      {"plain length 0",
       flscript::Cat({{5, 1}, flscript::Fixed("f", 33), {1}, flscript::U32(4), flscript::U32(0), Bytes(4, 0)})},
      {"packed length beyond the body",
       flscript::Cat({{5, 1}, flscript::Fixed("f", 33), {1}, flscript::U32(1000), flscript::U32(9), Bytes(4, 0)})},
      {"not a zlib stream",
       flscript::Cat({{5, 1}, flscript::Fixed("f", 33), {1}, flscript::U32(4), flscript::U32(9), Bytes(4, 0x55)})},
      // A stream cut short keeps asking for a larger buffer: the cap ends it.
      {"truncated stream", Cut(good, good.size() - 3)},
      {"no value before the content", flscript::Cat({{5, 1}, flscript::Fixed("f", 33), {0}, {7}})},
  };
  for (const Case& c : cases8539) {
    SCOPED_TRACE(c.name);
    Bytes body = c.body;
    if (std::string(c.name) == "truncated stream") {
      // The lengths stay those of the whole stream, so the cut must lower the packed length too.
      const uint32_t cut = static_cast<uint32_t>(packedOnly.size() - 3);
      for (int i = 0; i < 4; ++i) body[36 + i] = static_cast<uint8_t>(cut >> (8 * i));
    }
    EXPECT_EQ(Answer8539(body), 0);
  }
  // A file that inflates past the cap is refused, whatever its header says.
  const Bytes bomb = flscript::Body8539(5, "f", Bytes(kMaxExtraInfoSize + 2, 0), true);
  EXPECT_LT(bomb.size(), 64u * 1024);
  EXPECT_EQ(Answer8539(bomb), 0);
  EXPECT_TRUE(saved.empty());

  const HWND w = MakeWindow();
  const int32_t ms = lists->RequestQuote8543_OptionMS(Id(w), 1, 140, 7);
  const Bytes two = flscript::Body8543(Id(w), {{140, "DCE|m2501", "", 7, 1, 2}, {140, "DCE|m2505", "", 7, 1, 2}});
  EXPECT_FALSE(Answer8543(ms, Cut(two, 6 + 150))) << "n = 2 with 150 bytes";
  EXPECT_TRUE(lists->PendingUnderlyingRequests().empty()) << "a wrong length still consumes the entry";
  EXPECT_FALSE(Answer8543(ms, flscript::Cat({two, Bytes{0}}))) << "a byte too many";
  EXPECT_FALSE(Answer8543(ms, Bytes{1, 2, 3}));
  EXPECT_TRUE(store->GetOptionUnderlyingList({140, 7}).empty());

  const int32_t tag = lists->RequestQuote8510_OptionWithMS(Id(w), 1, 140, "7", "DCE|m2501", 0);
  const Bytes full = flscript::Body8510Kind22(1, qlscript::ZdxFull({Option("m2501-C-3000", 140, 1, 3000, 1, 1)}, kVersion));
  for (size_t n = 0; n < 8; ++n) EXPECT_FALSE(Answer8510(tag, Cut(full, n))) << n;
  EXPECT_FALSE(Answer8510(tag, Cut(full, 8))) << "one byte of packed data";
  EXPECT_FALSE(Answer8510(tag, flscript::Body8510Kind22(1, Bytes(40, 0xA5)))) << "garbage packed data";
  EXPECT_FALSE(Answer8510(tag, flscript::Cat({{1, 14, 0}, flscript::U32(3), flscript::U16(1)}))) << "types cut";
  EXPECT_TRUE(Answer8510(tag, Bytes{1, 99, 0, 0, 0, 0, 0})) << "an unknown kind is ignored";
  EXPECT_TRUE(Pump().empty());
  EXPECT_TRUE(store->GetUnderlyingMarketCodeList({114, "m2501"}).empty());
}

}  // namespace
