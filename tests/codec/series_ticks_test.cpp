#include <gtest/gtest.h>

#include <cstring>

#include "ListCompressObj.h"
#include "VrqEncoders.h"

using namespace vrq;
using Bytes = std::vector<uint8_t>;

namespace {

const char* C(const Bytes& b) { return reinterpret_cast<const char*>(b.data()); }

struct Codec {
    CListCompressIf* obj = CListCompressIf::CreateInstance();
    ~Codec() { CListCompressIf::FreeInstance(obj); }
    CListCompressIf* operator->() { return obj; }
};

template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class Item>
void ExpectGroups(const std::vector<DecodedGroup<Item>>& got, const std::vector<int32_t>& keys,
                  const std::vector<std::vector<Item>>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t g = 0; g < want.size(); ++g) {
        EXPECT_EQ(got[g].key, keys[g]);
        ASSERT_EQ(got[g].records.size(), want[g].size()) << "group " << g;
        for (size_t i = 0; i < want[g].size(); ++i)
            EXPECT_TRUE(SameBytes(got[g].records[i], want[g][i])) << "group " << g << " record " << i;
    }
}

DayKlineItem Bar(int32_t date, int32_t open, int32_t high, int32_t low, int32_t close, long long volume,
                 long long amount) {
    return {date, open, high, low, close, CBigInt::Encode(volume), CBigInt::Encode(amount)};
}

// Amount the decoder predicts from the scaled low and high.
long long Predicted(int32_t low, int32_t high, long long volume) {
    return CBigInt::Decode(CBigInt::Encode(int64_t((uint32_t(low) + uint32_t(high)) / 2) * volume / 1000));
}

const int32_t kStock = int32_t(EncodeStockCode("600000", 1));
const int32_t kBlock = int32_t(EncodeStockCode("BK0001", 90));
const int32_t kOption = int32_t(EncodeStockCode("10002233", 10));

// Daily bars: leap-day dates from the base, a zero-volume bar without an
// amount, an escaped open, predicted amounts at scale 10 and absolute ones
// in market 90 (whose first bar sits on the base date itself: offset 0).
std::vector<vrq_enc::BarGroup> DailyGroups() {
    return {
        {kStock, 1, 2,
         {Bar(20240228, 1000, 1100, 900, 1050, 500, Predicted(900, 1100, 500) + 7),
          Bar(20240301, 1200, 1300, 1100, 1200, 0, 0),
          Bar(20240305, 2000000, 2000100, 1999900, 2000000, 1000, Predicted(1999900, 2000100, 1000) - 5)}},
        {kBlock, 90, 2, {Bar(20240227, 5, 9, 3, 4, 12345, 777)}},
        {kOption, 10, 0, {Bar(20240229, 12345, 12345, 12345, 12345, 1, -3)}},
        {kStock, 1, 13, {}},
    };
}

TEST(SeriesGroups, DailyBarsRoundTripAndConvert) {
    const auto groups = DailyGroups();
    for (bool lzma : {false, true}) {
        SCOPED_TRACE(lzma);
        const Bytes packet = vrq_enc::Frame(vrq_enc::DailyBarGroups(20240227, groups), lzma);
        std::vector<DecodedGroup<DayKlineItem>> decoded;
        ASSERT_TRUE(DecodeDailyBarGroups(C(packet), int(packet.size()), decoded));
        ExpectGroups(decoded, {kStock, kBlock, kOption, kStock},
                     {groups[0].bars, groups[1].bars, groups[2].bars, groups[3].bars});
        EXPECT_EQ(+decoded[0].records[1].date, 20240301);  // 2024 is a leap year
        EXPECT_EQ(+decoded[0].records[1].amount, 0u);

        Codec codec;
        SRawGroup* out = nullptr;
        int count = 0;
        ASSERT_TRUE(codec->UncompressDailyBarGroups(C(packet), int(packet.size()), &out, &count));
        ASSERT_EQ(count, 4);
        const auto* a = static_cast<const SRawBarRec*>(out[0].m_pRecords);
        ASSERT_EQ(+out[0].m_nCount, 3);
        EXPECT_EQ(+a[0].m_nDate, 20240228);
        // open, close, high, low in the output; market 1 divides by 1000.
        EXPECT_FLOAT_EQ(a[0].m_fOpen, 1.0f);
        EXPECT_FLOAT_EQ(a[0].m_fClose, 1.05f);
        EXPECT_FLOAT_EQ(a[0].m_fHigh, 1.1f);
        EXPECT_FLOAT_EQ(a[0].m_fLow, 0.9f);
        EXPECT_EQ(+a[0].m_nVolume, 500);  // record type 2 keeps the volume
        EXPECT_DOUBLE_EQ(a[0].m_dAmount, double(Predicted(900, 1100, 500) + 7));
        const auto* b = static_cast<const SRawBarRec*>(out[1].m_pRecords);
        EXPECT_EQ(+b[0].m_nVolume, 123);  // market 90: hundreds
        EXPECT_DOUBLE_EQ(b[0].m_dAmount, 777.0);
        const auto* c = static_cast<const SRawBarRec*>(out[2].m_pRecords);
        EXPECT_FLOAT_EQ(c[0].m_fOpen, 1.2345f);  // market 10 divides by 10000
        EXPECT_EQ(+out[3].m_pRecords, nullptr);
        EXPECT_EQ(+out[3].m_nCount, 0);
    }
}

TEST(SeriesGroups, CumulativeBarsRepeatAnUnchangedVolumesAmount) {
    const int32_t day = 20240520;
    const long long a1 = Predicted(990, 1010, 100) + 3;
    const long long a3 = a1 + Predicted(1000, 1040, 150) - 2;
    const std::vector<vrq_enc::BarGroup> groups = {
        {kStock, 1, 6,
         {Bar(day, 1000, 1010, 990, 1000, 100, a1), Bar(day, 1000, 1020, 1000, 1010, 100, a1),
          Bar(day, 1020, 1040, 1000, 1030, 250, a3)}},
        {kStock, 1, 5, {Bar(day, 7, 8, 6, 7, 40000, 123456), Bar(day, 7, 7, 7, 7, 40001, 5)}},
    };
    for (bool lzma : {false, true}) {
        const Bytes packet = vrq_enc::Frame(vrq_enc::DayBarGroups(day, groups), lzma);
        std::vector<DecodedGroup<DayKlineItem>> decoded;
        ASSERT_TRUE(DecodeDayBarGroups(C(packet), int(packet.size()), decoded));
        ExpectGroups(decoded, {kStock, kStock}, {groups[0].bars, groups[1].bars});

        Codec codec;
        SRawGroup* out = nullptr;
        int count = 0;
        ASSERT_TRUE(codec->UncompressDayBarGroups(C(packet), int(packet.size()), &out, &count));
        ASSERT_EQ(count, 2);
        const auto* r = static_cast<const SRawBarRec*>(out[1].m_pRecords);
        EXPECT_EQ(+r[0].m_nVolume, 400);  // record type 5: hundreds
        EXPECT_EQ(+r[0].m_nDate, day);
    }

}

FundFlowItem Flow(int32_t date, uint32_t price, int seed) {
    FundFlowItem it{};
    it.date = date;
    for (int i = 0; i < 4; ++i) {
        const long long v1 = 1000LL * (seed + i), v2 = 70000LL * (i + 1) + seed;
        it.flow.m_xVolume1[i] = v1;
        it.flow.m_xVolume2[i] = v2;
        it.flow.m_xAmount1[i] = Predicted(int32_t(price), int32_t(price), v1) + i - 2;
        it.flow.m_xAmount2[i] = i == 3 ? 5000000000LL : Predicted(int32_t(price), int32_t(price), v2);
        it.flow.m_nCount1[i] = seed * 10 + i;
        it.flow.m_nCount2[i] = 100000 * i;
    }
    return it;
}

TEST(SeriesGroups, FundFlowsRoundTripAndConvert) {
    const std::vector<vrq_enc::FlowGroup> daily = {
        {kStock, {{1500, Flow(20231231, 1500, 1)}, {2600, Flow(20240102, 2600, 2)}}},
        {kBlock, {{77, Flow(20240101, 77, 3)}}},
    };
    const std::vector<vrq_enc::FlowGroup> minute = {
        {kStock,
         {{1500, Flow(int32_t(MinuteStamp(20240102, 930)), 1500, 1)},
          {1510, Flow(int32_t(MinuteStamp(20240102, 1015)), 1510, 2)},
          {1490, Flow(int32_t(MinuteStamp(20240103, 931)), 1490, 3)}}},
    };
    for (bool lzma : {false, true}) {
        SCOPED_TRACE(lzma);
        const Bytes d = vrq_enc::Frame(vrq_enc::DailyFlowGroups(20231230, daily), lzma);
        std::vector<DecodedGroup<FundFlowItem>> got;
        ASSERT_TRUE(DecodeDailyFlowGroups(C(d), int(d.size()), got));
        ExpectGroups(got, {kStock, kBlock},
                     {{daily[0].records[0].item, daily[0].records[1].item}, {daily[1].records[0].item}});

        const Bytes m = vrq_enc::Frame(vrq_enc::MinuteFlowGroups(minute), lzma);
        got.clear();
        ASSERT_TRUE(DecodeMinuteFlowGroups(C(m), int(m.size()), got));
        ExpectGroups(got, {kStock},
                     {{minute[0].records[0].item, minute[0].records[1].item, minute[0].records[2].item}});

        Codec codec;
        SRawGroup* out = nullptr;
        int count = 0;
        ASSERT_TRUE(codec->UncompressMinuteFlowGroups(C(m), int(m.size()), &out, &count));
        ASSERT_EQ(count, 1);
        const auto* r = static_cast<const SRawFlowRec*>(out[0].m_pRecords);
        EXPECT_EQ(+r[1].m_nDate, int32_t(MinuteStamp(20240102, 1015)));
        const CFundFlow& f = minute[0].records[1].item.flow;
        EXPECT_EQ(+r[1].m_nVolume2[2], +f.m_xVolume2[2].GetValue());
        EXPECT_DOUBLE_EQ(r[1].m_dAmount1[0], double(f.m_xAmount1[0].GetValue()));
        EXPECT_EQ(+r[1].m_nCount2[3], 300000);
        ASSERT_TRUE(codec->UncompressDailyFlowGroups(C(d), int(d.size()), &out, &count));
        ASSERT_EQ(count, 2);
        EXPECT_EQ(+static_cast<const SRawFlowRec*>(out[1].m_pRecords)[0].m_nDate, 20240101);
    }
}

// Three ticks in one second, a step back (price ticks only), a step over
// midnight without wrap, and a price jump through the escape.
TEST(TickRuns, PriceAndSideTicksRoundTripAndConvert) {
    const std::vector<TickItem12> price = {
        {100002, 4, 1, 10000, 100},   {100002, 5, 2, 10001, 1700},  {100002, 6, 3, 9999, 255},
        {95957, 0, 4, 9999, 4352},    {95957, 1, 1, 500000, 70000}, {235959, 0, 2, 500001, 0},
        {240001, 0, 2, 500000, 14500},
    };
    const Bytes body = vrq_enc::PriceTicks(price);
    for (bool lzma : {false, true}) {
        const Bytes packet = vrq_enc::Frame(body, lzma);
        std::vector<TickItem12> got;
        ASSERT_TRUE(DecodePriceTicks(C(packet), int(packet.size()), got));
        ASSERT_EQ(got.size(), price.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(SameBytes(got[i], price[i])) << i;

        Codec codec;
        SRawPriceTick* out = nullptr;
        int count = 0;
        ASSERT_TRUE(codec->UncompressPriceTicks(C(packet), int(packet.size()), &out, &count));
        ASSERT_EQ(count, 7);
        EXPECT_EQ(+out[3].m_nTime, 95957);
        EXPECT_EQ(+out[2].m_nSequence, 6);
        EXPECT_EQ(+out[2].m_cKind, 3);
        EXPECT_FLOAT_EQ(out[4].m_fPrice, 500.0f);
        EXPECT_EQ(+out[6].m_nVolume, 14500);
    }

    const std::vector<TickItem11> side = {
        {93000, 0, 10000, 100, 0, 0}, {93000, 1, 10002, 200, 2, 1}, {93004, 0, 9000, 300, 6, 2},
        {235959, 0, 9001, 1600, 15, 3}, {240001, 0, 9001, 256, 1, 0},
    };
    const Bytes packet = vrq_enc::Frame(vrq_enc::SideTicks(side), false);
    std::vector<TickItem11> got;
    ASSERT_TRUE(DecodeSideTicks(C(packet), int(packet.size()), got));
    ASSERT_EQ(got.size(), side.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(SameBytes(got[i], side[i])) << i;

    Codec codec;
    SRawSideTick* out = nullptr;
    int count = 0;
    ASSERT_TRUE(codec->UncompressSideTicks(C(packet), int(packet.size()), &out, &count));
    ASSERT_EQ(count, 5);
    const char kinds[] = {'0', 'K', 'Y', '\0', '2'}, sides[] = {'B', 'S', 'C', '\0', 'B'};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(+out[i].m_cKind, kinds[i]) << i;
        EXPECT_EQ(+out[i].m_cSide, sides[i]) << i;
    }
    EXPECT_FLOAT_EQ(out[2].m_fPrice, 9.0f);
    EXPECT_EQ(+out[4].m_nTime, 240001);
}

TEST(TickRuns, AnEmptyRunGivesNoRecords) {
    // A count of 0 only fits the count codebook's escape.
    const Bytes empty = vrq_enc::Frame(vrq_enc::PriceTicks({}), false);
    Codec codec;
    SRawPriceTick* out = reinterpret_cast<SRawPriceTick*>(&codec);
    int count = -1;
    ASSERT_TRUE(codec->UncompressPriceTicks(C(empty), int(empty.size()), &out, &count));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(count, 0);
}

}  // namespace
