// The quote center's info-server requests: each sends the very packet the request class sends for the same
// arguments, and the forms with logic of their own pick the right variant and values.
#include <functional>

#include "Marketcore/BufferReader.h"
#include "MineFixture.h"

namespace minetest {
namespace {

std::vector<uint8_t> Fields(uint8_t last) {
  std::vector<uint8_t> f;
  for (uint8_t i = 1; i <= last; ++i) f.push_back(i);
  return f;
}

struct ForwardCase {
  const char* name;
  std::function<uint32_t(QuoteCenter*, long)> viaCenter;
  std::function<void(CRequestMine*, long)> direct;
  // The sub-types of the packets sent, in order.
  std::vector<int32_t> subTypes;
};

TEST_F(MineTest, CenterSendsWhatTheRequestClassSends) {
  AddCode(1, "510300", 9);   // a fund of market 1
  AddCode(0, "159915", 10);  // a fund of market 0
  AddCode(1, "600000", 2);   // a stock
  const std::vector<uint8_t> list = {3, 1, 2};
  const MarketCode fund1(1, "510300"), fund0(0, "159915"), stock(1, "600000"), unknown(0, "000002");
  int32_t plateDate = 0, plateTime = 0;
  CBankuaiData::GetInstance()->GetUpdateDataTime(plateDate, plateTime);

  const ForwardCase cases[] = {
      {"plates", [](QuoteCenter* q, long w) { return q->RequestBankuaiData(w, 20240105, 150000); },
       [](CRequestMine* m, long w) { m->RequestBankuaiData(w, 20240105, 150000); }, {4}},
      {"plates newer than held", [](QuoteCenter* q, long w) { return q->RequestBankuaiData(w); },
       [&](CRequestMine* m, long w) { m->RequestBankuaiData(w, plateDate, plateTime); }, {4}},
      {"ex-rights totals", [](QuoteCenter* q, long w) { return q->RequestCQCXData(w, 7, -8, "cqcx_total"); },
       [](CRequestMine* m, long w) { m->RequestCQCXData(w, 7, -8, "cqcx_total"); }, {10}},
      {"ex-rights of a stock", [&](QuoteCenter* q, long w) { return q->RequestCQCXDataCode(w, stock); },
       [&](CRequestMine* m, long w) { m->RequestCQCXDataCode(w, stock, 0, 0, 0, Fields(15)); }, {85}},
      {"ex-rights of a market-1 fund", [&](QuoteCenter* q, long w) { return q->RequestCQCXDataCode(w, fund1); },
       [&](CRequestMine* m, long w) { m->RequestCQCXDataCode(w, fund1, 0, 0, 0, Fields(15), true); }, {87}},
      {"ex-rights of a market-0 fund, own values",
       [&](QuoteCenter* q, long w) { return q->RequestCQCXDataCode(w, fund0, 1, 2, 3, list); },
       [&](CRequestMine* m, long w) { m->RequestCQCXDataCode(w, fund0, 1, 2, 3, list, true); }, {87}},
      {"ex-rights of a stock, own values",
       [&](QuoteCenter* q, long w) { return q->RequestCQCXDataCode(w, stock, 4, 5, 6, list); },
       [&](CRequestMine* m, long w) { m->RequestCQCXDataCode(w, stock, 4, 5, 6, list); }, {85}},
      {"ex-rights of a code without a record",
       [&](QuoteCenter* q, long w) { return q->RequestCQCXDataCode(w, unknown); },
       [&](CRequestMine* m, long w) { m->RequestCQCXDataCode(w, unknown, 0, 0, 0, Fields(15)); }, {85}},
      {"financial tables", [&](QuoteCenter* q, long w) { return q->RequestFinancial(w, 1, 2, 3, 4, list); },
       [&](CRequestMine* m, long w) { m->RequestFinancial(w, 1, 2, 3, 4, list); }, {91}},
      {"financial HS then SB", [](QuoteCenter* q, long w) { return q->RequestFinancial(w); },
       [](CRequestMine* m, long w) {
         m->RequestFinancialHS(w);
         m->RequestFinancialSB(w);
       },
       {91, 93}},
      {"financial of a code", [&](QuoteCenter* q, long w) { return q->RequestFinancialByCode(w, stock, 5, list); },
       [&](CRequestMine* m, long w) { m->RequestFinancialByCode(w, stock, 5, list); }, {89}},
      {"financial HS", [](QuoteCenter* q, long w) { return q->RequestFinancialHS(w); },
       [](CRequestMine* m, long w) { m->RequestFinancialHS(w); }, {91}},
      {"financial SB", [](QuoteCenter* q, long w) { return q->RequestFinancialSB(w); },
       [](CRequestMine* m, long w) { m->RequestFinancialSB(w); }, {93}},
      {"news messages", [](QuoteCenter* q, long w) { return q->RequestMsgNewsData(w, {9, 8, 7, 6, 5}, 4, 55, "msg"); },
       [](CRequestMine* m, long w) { m->RequestMsgNewsData(w, {9, 8, 7, 6, 5}, 4, 55, "msg"); }, {55}},
      {"home reports", [](QuoteCenter* q, long w) { return q->RequestReportHomeData(w, 11, 12, 61, "rep"); },
       [](CRequestMine* m, long w) { m->RequestReportHomeData(w, 11, 12, 61, "rep"); }, {61}},
      {"home reports, short form", [](QuoteCenter* q, long w) { return q->RequestReportHome2Data(w, 60, "rep2"); },
       [](CRequestMine* m, long w) { m->RequestReportHome2Data(w, 60, "rep2"); }, {60}},
      {"reports of a stock",
       [](QuoteCenter* q, long w) { return q->RequestReportStk(w, 1, "600519", 13, 14, 15, 62, "stk"); },
       [](CRequestMine* m, long w) { m->RequestReportStk(w, 1, "600519", 13, 14, 15, 62, "stk"); }, {62}},
      {"futures info",
       [](QuoteCenter* q, long w) { return q->RequestDerurirInfoData(w, 1ull << 40, 2, 3, 0x405, 6, 7, 8, "fut"); },
       [](CRequestMine* m, long w) { m->RequestDerurirInfoData(w, 1ull << 40, 2, 3, 0x405, 6, 7, 8, "fut"); }, {17}},
      {"home news by date",
       [](QuoteCenter* q, long w) { return q->RequestHomeNewsSortDate(w, {1, 2, 3, 4, 5}, 6, 54, "home"); },
       [](CRequestMine* m, long w) { m->RequestHomeNewsSortDate(w, {1, 2, 3, 4, 5}, 6, 54, "home"); }, {54}},
  };
  QuoteCenter* q = QuoteCenter::GetInstance();
  for (const ForwardCase& c : cases) {
    SCOPED_TRACE(c.name);
    sent_.clear();
    c.direct(M(), Requester());
    const std::vector<Sent> expected = sent_;
    sent_.clear();
    const uint32_t returned = c.viaCenter(q, Requester());
    ASSERT_EQ(sent_.size(), c.subTypes.size());
    ASSERT_EQ(expected.size(), sent_.size());
    for (size_t i = 0; i < sent_.size(); ++i) {
      EXPECT_EQ(sent_[i].packet, expected[i].packet) << "packet " << i;
      EXPECT_EQ(sent_[i].packetType, expected[i].packetType);
      EXPECT_EQ(sent_[i].serverType, expected[i].serverType);
      EXPECT_EQ(I32(sent_[i].packet, 62), c.subTypes[i]) << "packet " << i;
    }
    // The result is the id of the last request sent.
    EXPECT_EQ(returned, static_cast<uint32_t>(sent_.back().tag));
    EXPECT_NE(returned, 0u);
  }
}

TEST_F(MineTest, ShortExRightsRequestAsksFieldsOneToFifteenWithZeroValues) {
  AddCode(1, "510300", 9);
  QuoteCenter::GetInstance()->RequestCQCXDataCode(Requester(), MarketCode(1, "510300"));
  ASSERT_EQ(sent_.size(), 1u);
  const Bytes expected = LE().text("510300", 16).u8(1).i32(0).i32(0).i32(0).u8(15).bytes(Fields(15)).b;
  EXPECT_EQ(Bytes(sent_[0].packet.begin() + 73, sent_[0].packet.end()), expected);
}

TEST_F(MineTest, PlatesRequestCarriesTheNewestPlateHeld) {
  BankuaiInfo plate;
  plate.plateId = 5;
  plate.updateDate = 20240105;
  plate.updateTime = 150000;
  plate.valid = 1;
  const std::string file = CBankuaiData::Encode(BankuaiFileHeader{20240105, 150000, 1}, {{5, plate}});
  // The answer carries the file's count and plates, without its mark, date, time and end mark.
  ASSERT_TRUE(CBankuaiData::GetInstance()->ProcessBankuaiBufferData(BufferReader(file.data() + 12, file.size() - 16)));
  QuoteCenter::GetInstance()->RequestBankuaiData(Requester());
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(Bytes(sent_[0].packet.begin() + 73, sent_[0].packet.end()), LE().i32(20240105).i32(150000).b);
}

TEST_F(MineTest, CenterCodeRequestsOutsideMarketsZeroAndOneSendNothing) {
  QuoteCenter* q = QuoteCenter::GetInstance();
  AddCode(2, "510300", 9);
  EXPECT_EQ(q->RequestCQCXDataCode(Requester(), MarketCode(2, "510300")), 0u);
  EXPECT_EQ(q->RequestCQCXDataCode(Requester(), MarketCode(113, "rb2405"), 0, 0, 0, {1}), 0u);
  EXPECT_EQ(q->RequestFinancialByCode(Requester(), MarketCode(113, "rb2405"), 0, {1}), 0u);
  EXPECT_TRUE(sent_.empty());
}

}  // namespace
}  // namespace minetest
