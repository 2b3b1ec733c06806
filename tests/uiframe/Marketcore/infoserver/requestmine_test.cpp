// The info-server requests against their byte layout, and their answers against scripted bodies: each fills
// its store and tells its requester; answers that do not fit their sizes change nothing.
#include <cstdio>
#include <functional>

#include "MineFixture.h"

namespace minetest {
namespace {

std::vector<uint8_t> Fields(uint8_t last) {
  std::vector<uint8_t> f;
  for (uint8_t i = 1; i <= last; ++i) f.push_back(i);
  return f;
}

struct RequestCase {
  const char* name;
  std::function<uint32_t(CRequestMine*, long)> call;
  uint16_t type;
  int32_t kind;
  std::string queue;
  int32_t subType;
  Bytes payload;
  int server;
};

// Every field of the 73-byte request frame, then the payload.
void ExpectRequest(const Sent& s, const RequestCase& c, long window, uint32_t returned) {
  const Bytes& p = s.packet;
  ASSERT_EQ(p.size(), 73 + c.payload.size());
  const int32_t size = static_cast<int32_t>(p.size());
  EXPECT_EQ(s.packetType, c.type);
  EXPECT_EQ(s.serverType, c.server);
  EXPECT_NE(s.tag, 0);
  EXPECT_EQ(static_cast<uint32_t>(s.tag), returned);
  EXPECT_EQ(I32(p, 0), size - 14);
  EXPECT_EQ(U16(p, 4), c.type);
  EXPECT_EQ(I32(p, 6), static_cast<int32_t>(window));
  const bool derurir = c.type == 4190;
  EXPECT_EQ(I32(p, 10), derurir || c.type == 4200 ? static_cast<int32_t>(window) : 0);
  EXPECT_EQ(I32(p, 14), c.kind);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[18])), c.queue.substr(0, 31));
  EXPECT_EQ(p[49], 0) << "the queue name is terminated";
  EXPECT_EQ(I32(p, 50), size - 54);
  EXPECT_EQ(I32(p, 54), 0);
  EXPECT_EQ(I32(p, 58), size - 73);
  EXPECT_EQ(I32(p, 62), c.subType);
  EXPECT_EQ(p[66], derurir ? 1 : 0);
  EXPECT_EQ(U16(p, 67), derurir ? 1 : 0);
  EXPECT_EQ(I32(p, 69), derurir ? 10 : 0);
  EXPECT_EQ(Bytes(p.begin() + 73, p.end()), c.payload);
}

TEST_F(MineTest, EveryRequestMatchesItsLayout) {
  const std::vector<uint8_t> list = {3, 1, 2};
  const std::string longQueue(40, 'q');
  const RequestCase cases[] = {
      {"plates", [](CRequestMine* m, long w) { return m->RequestBankuaiData(w, 20240105, 150000); }, 4180, 1,
       "Bankuai", 4, LE().i32(20240105).i32(150000).b, 9},
      {"ex-rights totals", [](CRequestMine* m, long w) { return m->RequestCQCXData(w, 7, -8, "cqcx_total"); }, 4180, 4,
       "cqcx_total", 10, LE().i32(7).i32(-8).b, 9},
      {"ex-rights of a code",
       [&](CRequestMine* m, long w) { return m->RequestCQCXDataCode(w, {1, "600000"}, 1, 2, 3, list); }, 4180, 2,
       "financailStock", 85, LE().text("600000", 16).u8(1).i32(1).i32(2).i32(3).u8(3).bytes(list).b, 9},
      {"ex-rights fund data, code cut to 15",
       [&](CRequestMine* m, long w) { return m->RequestCQCXDataCode(w, {0, "ABCDEFGHIJKLMNOPQ"}, 0, 0, 0, {}, true); },
       4180, 2, "financailStock", 87, LE().text("ABCDEFGHIJKLMNO", 16).u8(0).i32(0).i32(0).i32(0).u8(0).b, 9},
      {"financial tables", [&](CRequestMine* m, long w) { return m->RequestFinancial(w, 1, 2, 3, 4, list); }, 4180, 1,
       "financail", 91, LE().i32(1).i32(2).i32(3).i32(4).u8(3).bytes(list).b, 9},
      {"financial table of a code",
       [&](CRequestMine* m, long w) { return m->RequestFinancialByCode(w, {0, "000001"}, 5, list); }, 4180, 2,
       "MSQ_FINANCIAL_GG_HS", 89, LE().text("000001", 16).u8(0).i32(5).u8(3).bytes(list).b, 9},
      {"futures info",
       [](CRequestMine* m, long w) { return m->RequestDerurirInfoData(w, 1ull << 40, 2, 3, 0x405, 6, 7, 8, "fut_info"); },
       4190, 1, "fut_info", 17, LE().u64(1ull << 40).u64(2).u8(3).u16(0x405).u16(6).u8(7).u8(8).b, 14},
      {"home news by date",
       [](CRequestMine* m, long w) { return m->RequestHomeNewsSortDate(w, {1, 2, 3, 4, 5}, 6, 54, "home_news"); }, 4200,
       2, "home_news", 54, LE().i32(1).i32(2).i32(3).i32(4).i32(5).u16(6).b, 14},
      {"news messages, long queue name cut to 31",
       [&](CRequestMine* m, long w) { return m->RequestMsgNewsData(w, {9, 8, 7, 6, 5}, 4, 55, longQueue); }, 4180, 2,
       longQueue, 55, LE().i32(9).i32(8).i32(7).i32(6).i32(5).u16(4).b, 14},
      {"home reports, short form", [](CRequestMine* m, long w) { return m->RequestReportHome2Data(w, 60, "rep2"); },
       4180, 3, "rep2", 60, Bytes{}, 14},
      {"home reports", [](CRequestMine* m, long w) { return m->RequestReportHomeData(w, 11, 12, 61, "rep"); }, 4180, 3,
       "rep", 61, LE().i32(11).i32(12).b, 14},
      {"reports of a stock",
       [](CRequestMine* m, long w) { return m->RequestReportStk(w, 1, "600519", 13, 14, 15, 62, "stk"); }, 4180, 3,
       "stk", 62, LE().u8(1).text("600519", 16).i32(13).i32(14).u16(15).b, 9},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    sent_.clear();
    const uint32_t id = c.call(M(), Requester());
    ASSERT_EQ(sent_.size(), 1u);
    ExpectRequest(sent_[0], c, Requester(), id);
  }
  EXPECT_EQ(M()->DerurirInfoRequester(), Requester());
  EXPECT_EQ(M()->HomeNewsRequester(), Requester());
}

TEST_F(MineTest, RefreshesCarryTheStoresStateAndFieldLists) {
  struct Case {
    const char* name;
    bool hs;
  };
  for (const Case& c : {Case{"HS", true}, Case{"SB", false}}) {
    SCOPED_TRACE(c.name);
    sent_.clear();
    int32_t date = 0, time = 0, count = 0, checksum = 0;
    if (c.hs) {
      CFinancialData::GetInstance()->GetUpdateDataTime(date, time);
      count = CFinancialData::GetInstance()->GetValidDataCount();
      checksum = static_cast<int32_t>(CFinancialData::GetInstance()->CalcChecksumFinancial());
      M()->RequestFinancialHS(Requester());
    } else {
      CFinancialSBData::GetInstance()->GetUpdateDataTime(date, time);
      count = CFinancialSBData::GetInstance()->GetValidDataCount();
      checksum = static_cast<int32_t>(CFinancialSBData::GetInstance()->CalcChecksumFinancial());
      M()->RequestFinancialSB(Requester());
    }
    ASSERT_EQ(sent_.size(), 1u);
    const std::vector<uint8_t> fields = Fields(c.hs ? 47 : 19);
    const RequestCase expected{c.name, nullptr, 4180, 1, "financail", c.hs ? 91 : 93,
                               LE().i32(date).i32(time).i32(count).i32(checksum).u8(static_cast<uint8_t>(fields.size()))
                                   .bytes(fields).b,
                               9};
    ExpectRequest(sent_[0], expected, Requester(), static_cast<uint32_t>(sent_[0].tag));
  }
}

TEST_F(MineTest, CodeRequestsOutsideMarketsZeroAndOneSendNothing) {
  for (uint16_t market : {2, 113, 0xFFFF}) {
    EXPECT_EQ(M()->RequestCQCXDataCode(Requester(), {market, "600000"}, 0, 0, 0, {1}), 0u);
    EXPECT_EQ(M()->RequestCQCXDataCode(Requester(), {market, "600000"}, 0, 0, 0, {1}, true), 0u);
    EXPECT_EQ(M()->RequestFinancialByCode(Requester(), {market, "600000"}, 0, {1}), 0u);
  }
  EXPECT_TRUE(sent_.empty());
}

// ---- answers ----

Bytes PlatesPayload(int32_t id, const std::string& name, const std::vector<MarketCode>& members) {
  BankuaiInfo plate;
  plate.plateId = id;
  plate.plateType = 1;
  std::strncpy(plate.plateName, name.c_str(), 16);
  plate.updateDate = 20240105;
  plate.updateTime = 150000;
  plate.valid = 1;
  for (const MarketCode& m : members) {
    BankuaiMember member;
    std::strncpy(member.code, m.code.c_str(), 15);
    member.market = static_cast<uint8_t>(m.market);
    plate.members.push_back(member);
  }
  plate.memberCount = static_cast<int32_t>(plate.members.size());
  const std::string file = CBankuaiData::Encode(BankuaiFileHeader{20240105, 150000, 1}, {{id, plate}});
  // The file frame: mark, date, time, count, plates, mark; the answer carries count and plates.
  return Bytes(file.begin() + 12, file.end() - 4);
}

Bytes StockEvents(const std::vector<int32_t>& exDates) {
  LE r;
  r.i32(static_cast<int32_t>(exDates.size()));
  for (int32_t d : exDates) {
    CQCXDataStock e;
    e.eventKey = static_cast<uint64_t>(d);
    e.valid = 1;
    e.exDate = d;
    e.cashPer10 = 1.5f;
    Bytes one(mine::kCQCXStockRecordSize);
    cqcx::EncodeRecord(e, one.data());
    r.bytes(one);
  }
  return r.b;
}

TEST_F(MineTest, PlatesAndExRightsFillTheDictionaryStores) {
  EXPECT_TRUE(Resolve(mine::EncodeAnswer(4, 2, PlatesPayload(77, "银行", {{1, "600000"}, {0, "000001"}}))));
  EXPECT_EQ(CBankuaiData::GetInstance()->GetBankuaiInfo(MarketCode(1, "600000")).plateId, 77);
  EXPECT_EQ(CBankuaiData::GetInstance()->GetBankuaiInfo(MarketCode(0, "000001")).plateId, 77);

  const MarketCode code(1, "600000");
  const Bytes head = LE().text("600000", 16).u8(1).u8(2).u8(1).u8(2).b;
  EXPECT_TRUE(Resolve(mine::EncodeAnswer(85, 2, LE().bytes(head).bytes(StockEvents({20230601, 20240601})).b)));
  const auto& events = CStockAdjust::GetInstance()->ReadCQCXData(code);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].exDate, 20240601);
  EXPECT_FLOAT_EQ(events[1].cashPer10, 1.5f);

  CQCXDataFund f;
  f.eventKey = 1;
  f.valid = 1;
  f.exDate = 20240301;
  f.splitRatio = 2.0;
  Bytes fund(mine::kCQCXFundRecordSize);
  cqcx::EncodeRecord(f, fund.data());
  EXPECT_TRUE(Resolve(mine::EncodeAnswer(87, 2, LE().bytes(head).i32(1).bytes(fund).b)));
  const auto& funds = CStockAdjust::GetInstance()->ReadCQCXDataFund(code);
  ASSERT_EQ(funds.size(), 1u);
  EXPECT_DOUBLE_EQ(funds[0].splitRatio, 2.0);

  // Totals are checked and kept nowhere.
  EXPECT_TRUE(Resolve(mine::EncodeAnswer(10, 2, StockEvents({20240101}))));
  // A sub-type nobody reads is accepted and does nothing.
  EXPECT_TRUE(Resolve(mine::EncodeAnswer(999, 2, {1, 2, 3})));
  EXPECT_TRUE(sent_.empty());
}

TEST_F(MineTest, FinancialOfACodeFillsTheQuoteRecordsBlock) {
  AddCode(1, "600000", 1);
  Bytes record(mine::kFinancialHSRecordSize);
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i);
  const Bytes payload = LE().text("600000", 16).u8(1).u8(1).u8(1).u8(9).bytes(record).b;
  EXPECT_TRUE(Resolve(mine::EncodeAnswer(89, 2, payload)));
  StockInfo* s = QuoteCenter::GetInstance()->GetStock(MarketCode(1, "600000"));
  ASSERT_TRUE(s && s->financial);
  EXPECT_EQ(Bytes(s->financial->begin(), s->financial->end()), record);

  // Flag 0 stores nothing.
  Bytes zeroFlag = payload;
  zeroFlag[17] = 0;
  zeroFlag[payload.size() - record.size()] = 0xEE;
  EXPECT_FALSE(Resolve(mine::EncodeAnswer(89, 2, zeroFlag)));
  EXPECT_EQ((*s->financial)[0], 0);
}

Bytes HSRecord(const std::string& code, uint8_t market, uint8_t fill) {
  FinancailDataHS r;
  r.bytes.fill(fill);
  std::memset(&r.bytes[8], 0, 16);
  std::memcpy(&r.bytes[8], code.data(), code.size());
  r.bytes[24] = market;
  return Bytes(r.bytes.begin(), r.bytes.end());
}

Bytes HSAnswer(int16_t marker, const std::vector<Bytes>& records) {
  LE p;
  p.u8(2).u8(1).u8(2).i32(static_cast<int32_t>(records.size()));
  for (const Bytes& r : records) p.bytes(r);
  return mine::EncodeAnswer(91, marker, p.b);
}

TEST_F(MineTest, FinancialPiecesClearAddAndChain) {
  CFinancialData* store = CFinancialData::GetInstance();
  EXPECT_TRUE(Resolve(HSAnswer(2, {HSRecord("600000", 1, 1), HSRecord("000001", 0, 1)})));
  EXPECT_EQ(store->GetValidDataCount(), 2);
  // Marker 1 only adds.
  EXPECT_TRUE(Resolve(HSAnswer(1, {HSRecord("600519", 1, 1)})));
  EXPECT_EQ(store->GetValidDataCount(), 3);
  EXPECT_TRUE(sent_.empty());
  // Marker 2 empties the store first.
  EXPECT_TRUE(Resolve(HSAnswer(2, {HSRecord("300750", 0, 1)})));
  EXPECT_EQ(store->GetValidDataCount(), 1);
  // Marker 0: more follows, so the refresh is asked for again with requester 1.
  EXPECT_TRUE(Resolve(HSAnswer(0, {HSRecord("600036", 1, 1)})));
  EXPECT_EQ(store->GetValidDataCount(), 2);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(I32(sent_[0].packet, 6), 1);
  EXPECT_EQ(I32(sent_[0].packet, 62), 91);

  // A server that never ends the chain is asked a bounded number of times.
  sent_.clear();
  for (int i = 0; i < CRequestMine::kMaxFinancialChain + 20; ++i) Resolve(HSAnswer(0, {HSRecord("600036", 1, 1)}));
  EXPECT_EQ(sent_.size(), static_cast<size_t>(CRequestMine::kMaxFinancialChain - 1));
  // A caller's own refresh starts a new chain.
  sent_.clear();
  M()->RequestFinancialHS(Requester());
  Resolve(HSAnswer(0, {HSRecord("600036", 1, 1)}));
  EXPECT_EQ(sent_.size(), 2u);

  // The SB table the same way.
  sent_.clear();
  FinancailDataSB sb;
  std::memcpy(sb.bytes.data(), "600000", 6);
  sb.bytes[16] = 1;
  const Bytes sbPayload = LE().u8(0).i32(1).bytes(Bytes(sb.bytes.begin(), sb.bytes.end())).b;
  EXPECT_TRUE(Resolve(mine::EncodeAnswer(93, 2, sbPayload)));
  EXPECT_EQ(CFinancialSBData::GetInstance()->GetValidDataCount(), 1);
  EXPECT_TRUE(Resolve(mine::EncodeAnswer(93, 0, sbPayload)));
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(I32(sent_[0].packet, 62), 93);
}

Bytes NewsPayload(int32_t value, const std::vector<Bytes>& records) {
  LE p;
  p.i32(value).i32(static_cast<int32_t>(records.size())).u8(0);
  for (const Bytes& r : records) p.bytes(r);
  return p.b;
}

TEST_F(MineTest, HomeNewsIsStoredAndAnnouncedToTheLastRequester) {
  // Before any request there is nobody to tell (not even element container 0 through the view).
  int viewPosts = 0;
  GetQuoteCenterNeighbours().mainViewWindow = [this] { return window_; };
  GetQuoteCenterNeighbours().postExDataMessage = [&](HWND, long, int, unsigned, long) { return ++viewPosts; };
  Dispatch(4200, mine::EncodeAnswer(54, 2, NewsPayload(1, {NewsRecord(4)})), 14);
  Dispatch(4190, mine::EncodeAnswer(17, 2, LE().u8(1).u8(113).fill(17, 0).i32(0).b), 14);
  EXPECT_EQ(news_.size(), 1u);
  EXPECT_EQ(viewPosts, 0);
  EXPECT_TRUE(Posted(window_).empty());
  news_.clear();

  M()->RequestHomeNewsSortDate(Requester(), {0, 0, 0, 0, 0}, 0, 54, "news");
  const Bytes records = LE().bytes(NewsRecord(5)).bytes(NewsRecord(6)).b;
  Dispatch(4200, mine::EncodeAnswer(54, 2, NewsPayload(2, {NewsRecord(5), NewsRecord(6)})), 14);
  ASSERT_EQ(news_.size(), 1u);
  EXPECT_FALSE(news_[0].digest);
  EXPECT_EQ(news_[0].value, 2);
  EXPECT_EQ(news_[0].count, 2);
  EXPECT_EQ(news_[0].records, records);
  EXPECT_EQ(Posted(window_), (std::vector<std::tuple<UINT, WPARAM, LPARAM>>{{WM_QUOTE_NOTIFY, 4200, 2}}));

  // Digests go to their own store with the value at 27.
  Dispatch(4200, mine::EncodeAnswer(55, 2, NewsPayload(9, {LE().u64(1).u16(2).text("ab", 2).b})), 14);
  ASSERT_EQ(news_.size(), 2u);
  EXPECT_TRUE(news_[1].digest);
  EXPECT_EQ(Posted(window_), (std::vector<std::tuple<UINT, WPARAM, LPARAM>>{{WM_QUOTE_NOTIFY, 4200, 9}}));

  // A 4180 answer of the same kind fills the store and tells nobody.
  Dispatch(4180, mine::EncodeAnswer(54, 2, NewsPayload(1, {NewsRecord(7)})));
  EXPECT_EQ(news_.size(), 3u);
  EXPECT_TRUE(Posted(window_).empty());
}

TEST_F(MineTest, NewsWhoseFirstRecordIsOutOfRangeIsIgnored) {
  M()->RequestHomeNewsSortDate(Requester(), {0, 0, 0, 0, 0}, 0, 54, "news");
  struct Case {
    const char* name;
    Bytes record;
  };
  const Case cases[] = {
      {"id 0", NewsRecord(0)},
      {"negative id", NewsRecord(-4)},
      {"date below 20000000", NewsRecord(1, 19991231)},
      {"date above 21000000", NewsRecord(1, 20240101, 0, 21000001)},
      {"time at 112 too large", NewsRecord(1, 20240101, 240000000)},
      {"time at 120 not below 240000", NewsRecord(1, 20240101, 0, 20240101, 240000)},
      {"record shorter than its checked fields", NewsRecord(1, 20240102, 93000000, 20240102, 93000, 120)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dispatch(4200, mine::EncodeAnswer(54, 2, NewsPayload(1, {c.record})), 14);
    EXPECT_TRUE(news_.empty());
    EXPECT_TRUE(Posted(window_).empty());
  }
  // Without the news store the answer is refused, and nobody is told.
  GetMineDataHooks().addZixunData = nullptr;
  Dispatch(4200, mine::EncodeAnswer(54, 2, NewsPayload(1, {NewsRecord(1)})), 14);
  EXPECT_TRUE(Posted(window_).empty());
}

Bytes DerurirInfoPayload(uint8_t kind, uint8_t market, const std::vector<Bytes>& records) {
  LE p;
  p.u8(kind).u8(market).fill(17, 0).i32(static_cast<int32_t>(records.size()));
  for (const Bytes& r : records) p.bytes(r);
  return p.b;
}

TEST_F(MineTest, FuturesInformationIsSavedUnderItsMarketTypeAndAnnounced) {
  M()->RequestDerurirInfoData(Requester(), 0, 0, 0, 0, 0, 0, 0, "info");
  Bytes a(mine::kDerurirInfoRecordSize, 'a'), b(mine::kDerurirInfoRecordSize, 'b');
  Dispatch(4190, mine::EncodeAnswer(17, 2, DerurirInfoPayload(3, 113, {a, b})), 14);
  ASSERT_EQ(info_.size(), 1u);
  EXPECT_EQ(info_[0].first, MarketType(113, 3));
  ASSERT_EQ(info_[0].second.size(), 2u);
  EXPECT_EQ(Bytes(info_[0].second[1].bytes.begin(), info_[0].second[1].bytes.end()), b);
  EXPECT_EQ(Posted(window_), (std::vector<std::tuple<UINT, WPARAM, LPARAM>>{{WM_QUOTE_NOTIFY, 4190, 0}}));

  // No records, or another sub-type: nothing saved, the requester still told.
  Dispatch(4190, mine::EncodeAnswer(17, 2, DerurirInfoPayload(3, 113, {})), 14);
  Dispatch(4190, mine::EncodeAnswer(18, 2, DerurirInfoPayload(3, 113, {a})), 14);
  EXPECT_EQ(info_.size(), 1u);
  EXPECT_EQ(Posted(window_).size(), 2u);
}

// Hostile answers of every family: counts and lengths that do not fit, negative counts, short bodies.
TEST_F(MineTest, AnswersThatDoNotFitChangeNothing) {
  AddCode(1, "600000", 1);
  M()->RequestHomeNewsSortDate(Requester(), {0, 0, 0, 0, 0}, 0, 54, "news");
  M()->RequestDerurirInfoData(Requester(), 0, 0, 0, 0, 0, 0, 0, "info");
  sent_.clear();
  const Bytes head = LE().text("600000", 16).u8(1).u8(0).b;
  auto lengthField = [](Bytes body, int32_t length) {
    for (int i = 0; i < 4; ++i) body[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> (8 * i));
    return body;
  };
  const Bytes goodPlates = mine::EncodeAnswer(4, 2, PlatesPayload(5, "x", {{1, "600000"}}));
  struct Case {
    const char* name;
    int type;
    Bytes body;
  };
  const Case cases[] = {
      {"empty body", 4180, {}},
      {"body shorter than the frame", 4180, Bytes(20, 0)},
      {"length 0", 4180, lengthField(goodPlates, 0)},
      {"negative length", 4180, lengthField(goodPlates, -5)},
      {"length past the body", 4180, lengthField(goodPlates, static_cast<int32_t>(goodPlates.size()))},
      {"length below the frame", 4200, lengthField(mine::EncodeAnswer(54, 2, {}), 18)},
      {"plates cut short", 4180, mine::EncodeAnswer(4, 2, [] {
         Bytes p = PlatesPayload(5, "x", {{1, "600000"}});
         p.resize(p.size() - 3);
         return p;
       }())},
      {"plate count past the records", 4180, mine::EncodeAnswer(4, 2, LE().i32(1000).b)},
      {"ex-rights code cut", 4180, mine::EncodeAnswer(85, 2, LE().text("6000", 10).b)},
      {"ex-rights count 0", 4180, mine::EncodeAnswer(85, 2, LE().bytes(head).i32(0).b)},
      {"ex-rights count negative", 4180, mine::EncodeAnswer(85, 2, LE().bytes(head).i32(-1).b)},
      {"ex-rights record past the payload", 4180, mine::EncodeAnswer(85, 2, LE().bytes(head).i32(2).fill(139, 0).b)},
      {"fund records past the payload", 4180, mine::EncodeAnswer(87, 2, LE().bytes(head).i32(1).fill(107, 0).b)},
      {"ex-rights list past the payload", 4180, mine::EncodeAnswer(85, 2, LE().text("600000", 16).u8(1).u8(200).b)},
      {"totals count huge", 4180, mine::EncodeAnswer(10, 2, LE().i32(0x7FFFFFFF).fill(70, 0).b)},
      {"financial record cut", 4180, mine::EncodeAnswer(89, 2, LE().text("600000", 16).u8(1).u8(1).u8(0).fill(348, 1).b)},
      {"HS count past the records", 4180, mine::EncodeAnswer(91, 2, LE().u8(0).i32(2).bytes(HSRecord("1", 1, 1)).b)},
      {"HS count negative", 4180, mine::EncodeAnswer(91, 2, LE().u8(0).i32(-3).b)},
      {"SB count 0", 4180, mine::EncodeAnswer(93, 2, LE().u8(0).i32(0).b)},
      {"news count 0", 4200, mine::EncodeAnswer(54, 2, NewsPayload(1, {}))},
      {"news without its count", 4200, mine::EncodeAnswer(55, 2, LE().i32(1).b)},
      {"digest count negative", 4200, mine::EncodeAnswer(55, 2, LE().i32(1).i32(-1).u8(0).fill(20, 0).b)},
      {"futures info records past the body", 4190, [&] {
         Bytes p = DerurirInfoPayload(1, 113, {Bytes(97, 1)});
         p[19] = 2;  // claims two records, carries one
         return mine::EncodeAnswer(17, 2, p);
       }()},
      {"futures info count negative", 4190, [&] {
         Bytes p = DerurirInfoPayload(1, 113, {});
         p[22] = 0x80;
         return mine::EncodeAnswer(17, 2, p);
       }()},
      {"futures info too short for its count", 4190, mine::EncodeAnswer(17, 2, Bytes(10, 0))},
  };
  const int stored = CFinancialData::GetInstance()->GetValidDataCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dispatch(c.type, c.body);
    EXPECT_TRUE(news_.empty());
    EXPECT_TRUE(info_.empty());
    EXPECT_TRUE(Posted(window_).empty());
    EXPECT_TRUE(sent_.empty());
  }
  EXPECT_EQ(CFinancialData::GetInstance()->GetValidDataCount(), stored);
  EXPECT_TRUE(CStockAdjust::GetInstance()->ReadCQCXData(MarketCode(1, "600000")).empty());
  EXPECT_TRUE(CStockAdjust::GetInstance()->ReadCQCXDataFund(MarketCode(1, "600000")).empty());
  EXPECT_EQ(CBankuaiData::GetInstance()->GetBankuaiInfo(MarketCode(1, "600000")).plateId, 0);
  EXPECT_FALSE(QuoteCenter::GetInstance()->GetStock(MarketCode(1, "600000"))->financial);
}

}  // namespace
}  // namespace minetest
