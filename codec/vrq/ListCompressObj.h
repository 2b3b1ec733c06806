#pragma once
// The list codec instance: kept lists per slot and one output array per
// slot.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Convert.h"
#include "Extras.h"
#include "KeyedList.h"
#include "ListCompressIf.h"
#include "Series.h"

namespace vrq {

// Groups handed out by slots 5 to 9, each owning its records.
template <class Out>
struct GroupOutput {
    std::vector<SRawGroup> groups;
    std::vector<std::vector<Out>> records;
    void Clear() {
        groups.clear();
        records.clear();
    }
};

// Why the last failing call of an instance failed: a CVrqException code and
// message, -1 for a read past the end of the body, -2 for memory.
struct CodecError {
    int32_t code = 0;
    std::string message;
};

} // namespace vrq

class CListCompressObj final : public CListCompressIf {
public:
    CListCompressObj();
    ~CListCompressObj();

    bool UncompressCodeDict(const char* src, int len, uint8_t market, SRawCodeDictRec** out, int* count) override;
    bool UncompressColumnQuotes(const char* src, int len, SRawColumnQuote** rows, int* rowCount, uint16_t** columns,
                                int* columnCount, uint8_t* full) override;
    bool UncompressQueuePair(const char* src, int len, SRawQueuePair* out) override;
    bool UncompressKeyFlags(const char* src, int len, SRawKeyFlags* out) override;
    bool UncompressDepthQuote(const char* src, int len, SRawDepthQuote* out) override;
    bool UncompressKLineGroups(const char* src, int len, SRawGroup** out, int* count) override;
    bool UncompressMinuteFlowGroups(const char* src, int len, SRawGroup** out, int* count) override;
    bool UncompressDailyFlowGroups(const char* src, int len, SRawGroup** out, int* count) override;
    bool UncompressDayBarGroups(const char* src, int len, SRawGroup** out, int* count) override;
    bool UncompressDailyBarGroups(const char* src, int len, SRawGroup** out, int* count) override;
    bool UncompressFundFlowPeriod(const char* src, int len, SRawFundFlowPeriod* out) override;
    bool UncompressSideTicks(const char* src, int len, SRawSideTick** out, int* count) override;
    bool UncompressPriceTicks(const char* src, int len, SRawPriceTick** out, int* count) override;
    bool UncompressStatsList(const char* src, int len, SRawStatsRec** out, int* count, uint8_t* full) override;
    bool UncompressVolumeSplitList(const char* src, int len, SRawVolumeSplitRec** out, int* count,
                                   uint8_t* full) override;
    bool UncompressRatioList(const char* src, int len, SRawRatioRec** out, int* count, uint8_t* full) override;
    bool UncompressChangeList(const char* src, int len, SRawChangeRec** out, int* count, uint8_t* full) override;
    bool UncompressBlockQtList(const char* src, int len, SRawBlockQtRec** out, int* count, uint8_t* full) override;
    bool UncompressPriceList(const char* src, int len, SRawPriceRec** out, int* count, uint8_t* full) override;
    bool UncompressTurnoverList(const char* src, int len, SRawTurnoverRec** out, int* count,
                                uint8_t* full) override;
    bool UncompressStockQtList(const char* src, int len, SRawStockQtRec** out, int* count, uint8_t* full) override;

    uint16_t Version() const { return m_nVersion; }
    const vrq::CodecError& LastError() const { return m_LastError; }

private:
    template <class Item, class Out>
    bool KeyedSlot(const char* src, int len, vrq::KeptList<Item>& kept, std::vector<Out>& output,
                   const vrq::KeyedFormat<Item>& fmt, Out** out, int* count, uint8_t* full);
    template <class Item, class Out, class Decoder, class Conv>
    bool GroupSlot(const char* src, int len, vrq::GroupOutput<Out>& output, Decoder decode, Conv conv,
                   SRawGroup** out, int* count);
    // Runs `fn`, turning anything it throws into a recorded failure.
    template <class Fn>
    bool Guard(Fn&& fn);

    uint16_t m_nVersion = 4;
    vrq::KeptList<vrq::StockQtItem> m_Kept20;
    vrq::KeptList<vrq::KeyedItem19> m_Kept19;
    vrq::KeptList<vrq::BlockQtItem> m_Kept17;
    vrq::KeptList<vrq::KeyedItem16> m_Kept16;
    vrq::KeptList<vrq::KeyedItem15> m_Kept15;
    vrq::KeptList<vrq::KeyedItem14> m_Kept14;
    vrq::KeptList<vrq::KeyedItem13> m_Kept13;
    vrq::FundFlowPeriodRec m_FundFlow{};
    vrq::KeptList<vrq::KeyedItem18> m_Kept18;
    vrq::ColumnState m_Columns;

    std::vector<SRawStockQtRec> m_Out20;
    std::vector<SRawTurnoverRec> m_Out19;
    std::vector<SRawPriceRec> m_Out18;
    std::vector<SRawBlockQtRec> m_Out17;
    std::vector<SRawChangeRec> m_Out16;
    std::vector<SRawRatioRec> m_Out15;
    std::vector<SRawVolumeSplitRec> m_Out14;
    std::vector<SRawStatsRec> m_Out13;
    std::vector<SRawPriceTick> m_Out12;
    std::vector<SRawSideTick> m_Out11;
    std::vector<SRawColumnQuote> m_Out1;
    vrq::GroupOutput<SRawBarRec> m_Out9, m_Out8;
    vrq::GroupOutput<SRawFlowRec> m_Out7, m_Out6;
    vrq::GroupOutput<SRawKLineRec> m_Out5;
    std::vector<SRawCodeDictRec> m_Out0;

    vrq::QuoteDetailRec m_Detail{};
    vrq::QueuePairState m_Queue;
    vrq::KeyFlagsState m_KeyFlags;

    vrq::CodecError m_LastError;
};
