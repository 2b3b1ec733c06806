#pragma once
// Record coders behind the message entry points (internal).
#include <deque>
#include <vector>

#include "BitStream.h"
#include "ZdxRecords.h"

namespace domestic_derurir {

using multicommon::CBitStream;
using multicommon::COutputBitStream;

// No single list decodes to more records than this.
inline constexpr size_t kMaxListRecords = size_t(1) << 20;

// Results: 0 done, -2 short read or unwritable value, -5 wrong end byte.
int CompressDayBars(COutputBitStream& s, const BaseRtMin* bars, uint32_t count, uint16_t ver);
int UncompressDayBars(CBitStream& s, std::vector<BaseRtMin>& out, uint16_t ver);
int CompressMinuteBars(COutputBitStream& s, const BaseRtMin* bars, uint16_t count, uint16_t ver);
int UncompressMinuteBars(CBitStream& s, std::vector<BaseRtMin>& out, uint16_t ver);

int CompressTicks(COutputBitStream& s, const CStdCacheMx* ticks, uint32_t count, uint32_t verMode);
int CompressTickRange(COutputBitStream& s, const std::deque<CStdCacheMx>& ticks, uint32_t first, uint32_t count,
                      uint32_t verMode);
int UncompressTicks(CBitStream& s, std::vector<CStdCacheMx>& out, uint32_t verMode);


// Snapshot bodies; `levels` 5 codes the five-level book (CStdCacheQt), 10
// the ten-level one (CStdCacheQtS). Readers of the difference form write
// into a record that already holds the base's content.
void WriteQuoteFull(COutputBitStream& s, const CStdCacheQt& r, int levels, uint16_t v);
void WriteQuoteDiff(COutputBitStream& s, const CStdCacheQt& r, const CStdCacheQt& b, int levels, uint16_t v);
void ReadQuoteFull(CBitStream& s, CStdCacheQt& r, int levels, uint16_t v);
void ReadQuoteDiff(CBitStream& s, CStdCacheQt& r, const CStdCacheQt& b, int levels, uint16_t v);
void WriteBookFull(COutputBitStream& s, const CStdCacheQt& r, int levels, uint16_t v);
void ReadBookFull(CBitStream& s, CStdCacheQt& r, int levels, uint16_t v);
void WriteBookDiff(COutputBitStream& s, const CStdCacheQt& r, const CStdCacheQt& b, int levels, uint16_t v);
void ReadBookDiff(CBitStream& s, CStdCacheQt& r, const CStdCacheQt& b, int levels, uint16_t v);
// Form bit, body and (from 163) the per-level tail. A difference without a
// base throws kShortRead.
int CompressQtSBody(COutputBitStream& s, const CStdCacheQtS& r, const CStdCacheQtS* base, uint16_t v);
int UncompressQtSBody(CBitStream& s, CStdCacheQtS& r, const CStdCacheQtS* base, uint16_t v);
// Extension field block after a snapshot stream (versions above 506).
template <class Rec>
void WriteExtensionFields(multicommon::OutputBuffer& out, const Rec& r, const Rec* base, uint16_t v);
void ReadExtensionFields(multicommon::CPackBuffer& in, CStdCacheQt& r);
void WriteExtField(multicommon::OutputBuffer& out, uint16_t id, const CStdCacheQt& r);
void ReadExtField(multicommon::CPackBuffer& in, uint16_t id, CStdCacheQt& r);

// One bit (0: the packed value equals the base's), then the value against
// the base.
void WriteFlaggedPackedDiff(COutputBitStream& s, PackedInt64 v, PackedInt64 b, multicommon::CodeTable t);
void ReadFlaggedPackedDiff(CBitStream& s, PackedInt64& v, PackedInt64 b, multicommon::CodeTable t);

int CompressBlockQt(COutputBitStream& s, const CStdCacheBlockQt& r);
int UncompressBlockQt(CBitStream& s, CStdCacheBlockQt& r);
int CompressBlockQtDiff(COutputBitStream& s, const CStdCacheBlockQt& r, const CStdCacheBlockQt& b);
int UncompressBlockQtDiff(CBitStream& s, CStdCacheBlockQt& r, const CStdCacheBlockQt& b);
int CompressBlockOverView(COutputBitStream& s, const CStdCacheBlockOverView& r, uint16_t v);
int UncompressBlockOverView(CBitStream& s, CStdCacheBlockOverView& r, uint16_t v);
int CompressBlockOverViewDiff(COutputBitStream& s, const CStdCacheBlockOverView& r, const CStdCacheBlockOverView& b,
                              uint16_t v);
int UncompressBlockOverViewDiff(CBitStream& s, CStdCacheBlockOverView& r, const CStdCacheBlockOverView& b,
                                uint16_t v);

int CompressQtEx(COutputBitStream& s, const CStdCacheQtEx& r, uint16_t v);
int UncompressQtEx(CBitStream& s, CStdCacheQtEx& r, uint16_t v);
int CompressQtExDiff(COutputBitStream& s, const CStdCacheQtEx& r, const CStdCacheQtEx& b, uint16_t v);
int UncompressQtExDiff(CBitStream& s, CStdCacheQtEx& r, const CStdCacheQtEx& b, uint16_t v);
int CompressCas(COutputBitStream& s, const CStdCacheCAS& r, uint16_t v);
int UncompressCas(CBitStream& s, CStdCacheCAS& r, uint16_t v);
int CompressCasDiff(COutputBitStream& s, const CStdCacheCAS& r, const CStdCacheCAS& b, uint16_t v);
int UncompressCasDiff(CBitStream& s, CStdCacheCAS& r, const CStdCacheCAS& b, uint16_t v);
int CompressVcm(COutputBitStream& s, const CStdCacheVCM& r, uint16_t v);
int UncompressVcm(CBitStream& s, CStdCacheVCM& r, uint16_t v);
int CompressVcmDiff(COutputBitStream& s, const CStdCacheVCM& r, const CStdCacheVCM& b, uint16_t v);
int UncompressVcmDiff(CBitStream& s, CStdCacheVCM& r, const CStdCacheVCM& b, uint16_t v);

// Order queue from version 163 (-1 below, or for a difference without base
// or counts above 40 when reading); broker trace in full form.
int CompressBrokerQueue(COutputBitStream& s, const CStdCacheBrokerQueue& r, const CStdCacheBrokerQueue* base,
                        uint16_t v);
int UncompressBrokerQueue(CBitStream& s, CStdCacheBrokerQueue& r, const CStdCacheBrokerQueue* base, uint16_t v);
int CompressBrokerTrace(COutputBitStream& s, const CStdCacheBrokerTrace& r);
int UncompressBrokerTrace(CBitStream& s, CStdCacheBrokerTrace& r);

// Fund-flow groups (1 done, 0 at version 160 or below), runs of values and
// turnover items.
int WriteFundFlowGroup(COutputBitStream& s, const FundFlowGroup& g, uint16_t v);
int WriteFundFlowGroupDiff(COutputBitStream& s, const FundFlowGroup& g, const FundFlowGroup& b, uint16_t v);
int ReadFundFlowGroup(CBitStream& s, FundFlowGroup& g, uint16_t v);
int ReadFundFlowGroupDiff(CBitStream& s, FundFlowGroup& g, const FundFlowGroup& b, uint16_t v);
int WriteFundFlowGroups(COutputBitStream& s, const FundFlowGroup (&g)[4], uint16_t v);
int WriteFundFlowGroupsDiff(COutputBitStream& s, const FundFlowGroup (&g)[4], const FundFlowGroup (&b)[4],
                            uint16_t v);
int ReadFundFlowGroups(CBitStream& s, FundFlowGroup (&g)[4], uint16_t v);
int ReadFundFlowGroupsDiff(CBitStream& s, FundFlowGroup (&g)[4], const FundFlowGroup (&b)[4], uint16_t v);
int WriteFourValues(COutputBitStream& s, const int32_t* values, const int32_t* bases);
int ReadValues(CBitStream& s, int n, multicommon::CodeTable t, const int32_t* bases, int32_t* out);
int WriteTurnoverItem(COutputBitStream& s, const MarketTurnoverItem& it, const MarketTurnoverItem* base);
int ReadTurnoverItem(CBitStream& s, MarketTurnoverItem& it, const MarketTurnoverItem* base);
CStdCacheMinuteFF ToMinuteFF(const MinuteFundFlowColumns& c);
MinuteFundFlowColumns ToColumns(const CStdCacheMinuteFF& m);

// Ranking lists (decoders only).
bool UncompressFFItemList(const char* data, int32_t len, std::vector<ListMultiFFItem>& list,
                          std::vector<int>& changed, bool& isFull, uint16_t v);
bool UncompressBuyinRankList(const char* data, int32_t len, std::vector<ListMultiBuyinRankItem>& list,
                             std::vector<int>& changed, bool& isFull, uint16_t v);

} // namespace domestic_derurir
