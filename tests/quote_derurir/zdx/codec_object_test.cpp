#include <gtest/gtest.h>

#include <cstring>

#include "MultiCompressIf.h"
#include "ZdxTestData.h"

using namespace domestic_derurir;
using namespace zdxtest;
using multicommon::StackOutputBuffer;

namespace {
const char* C(const Bytes& b) { return reinterpret_cast<const char*>(b.data()); }
} // namespace

TEST(CodecObject, TickSlotsFillSeparateListsWithTickKinds) {
    Codec c(504);
    auto ticks = Ticks(30, 504);
    ticks[0].nNum2 = int32_t(ticks[0].llVolume = 700);
    ticks[1].nNum3 = 2;
    ticks[1].nNum2 = 0;
    StackOutputBuffer<1024> out;
    ASSERT_TRUE(CMultiCompress::Compress(ticks.data(), 30, out, (504u << 16) | 2));
    Bytes msg = Take(out);
    SRawMultiMx* plain = nullptr;
    SRawMultiMx* enhanced = nullptr;
    int n1 = 0, n2 = 0;
    ASSERT_TRUE(c.p->UncompressSRawMultiMxArrayEnhance(C(msg), int(msg.size()), &enhanced, &n2));
    ASSERT_EQ(n2, 30);
    EXPECT_EQ(+enhanced[0].byTickKind, 7);
    EXPECT_EQ(+enhanced[1].byTickKind, 5);
    EXPECT_EQ(+enhanced[5].nPrice, ticks[5].nPrice);
    // The same packet through the plain slot decodes nNum3 differently but
    // leaves the enhanced list alone.
    c.p->UncompressSRawMultiMxArray(C(msg), int(msg.size()), &plain, &n1);
    EXPECT_NE(plain, enhanced);
    EXPECT_EQ(+enhanced[1].nNum3, 2);
}

TEST(CodecObject, BarSlotsConvertToFlatRecords) {
    Codec c(513);
    auto bars = MinuteBars(50, 513);
    StackOutputBuffer<4096> out;
    ASSERT_TRUE(CMultiCompress::Compress(bars.data(), 50, out, 513));
    Bytes msg = Take(out);
    SRawMultiRtMin* items = nullptr;
    int count = 0;
    ASSERT_TRUE(c.p->UncompressSRawMultiRtMinArray(C(msg), int(msg.size()), &items, &count));
    ASSERT_EQ(count, 50);
    EXPECT_EQ(+items[49].nClose, bars[49].nClose);
    EXPECT_EQ(+items[3].nNum3, bars[3].nNum3);

    std::vector<SStockMultiDayKLine> days(2);
    std::strcpy(days[0].szCode, "0123456789ABCDEF");  // fills the field, no NUL
    days[1].vecBars = DayBars(4, 513);
    StackOutputBuffer<4096> d;
    ASSERT_TRUE(CMultiCompress::Compress(days, d, 513));
    Bytes dm = Take(d);
    SRawStockMultiDayKline* ins = nullptr;
    ASSERT_TRUE(c.p->UncompressSRawStockMultiDayKlineArray(C(dm), int(dm.size()), &ins, &count));
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(ins[0].szCode, "0123456789ABCDE");
    EXPECT_TRUE(ins[0].items.items == nullptr);
    ASSERT_EQ(+ins[1].items.count, 4);
    EXPECT_EQ(+ins[1].items.items[3].nTime, days[1].vecBars[3].nTime);
    // A failed call leaves the output list empty.
    ASSERT_FALSE(c.p->UncompressSRawStockMultiDayKlineArray(C(dm), int(dm.size()) - 3, &ins, &count));
}

TEST(CodecObject, PacketChecksAndVersionGates) {
    const char one = 0;
    void* h = createInterfaceWithVersion(0x100A0);  // version 160
    SRawMultiMinuteFF* ff = nullptr;
    int count = -7;
    EXPECT_FALSE(uncompressSRawMultiMinuteFFArray(h, nullptr, 1, &ff, &count));
    EXPECT_FALSE(uncompressSRawMultiMinuteFFArray(h, &one, 0, &ff, &count));
    EXPECT_TRUE(uncompressSRawMultiMinuteFFArray(h, &one, 1, &ff, &count));
    EXPECT_EQ(count, -7);
    EXPECT_FALSE(uncompressSRawMultiDayFF(h, &one, 1, nullptr));
    SRawMultiRtMin* bars = nullptr;
    EXPECT_FALSE(uncompressSRawMultiRtMinArray(h, &one, 1, &bars, &count));  // count read runs short
    freeInterface(h);
    freeInterface(nullptr);
    CMultiCompressIf::FreeInstance(nullptr);
}
