#pragma once
// Conversions of internal records into the flat records handed out.
#include "ZdxRecords.h"

namespace domestic_derurir {

void ToRaw(const CStdCacheQt& s, CRawMultiQt& r);
void ToRaw(const CStdCacheQtS& s, CRawMultiQtS& r);
void ToRaw(const CStdCacheQtEx& s, CRawMultiQtEx& r);
void ToRaw(const CStdCacheCAS& s, CRawMultiCAS& r);
void ToRaw(const CStdCacheVCM& s, CRawMultiVCM& r);
void ToRaw(const CStdCacheBlockQt& s, CRawMultiBlockQt& r);
void ToRaw(const CStdCacheBlockOverView& s, SRawBlockOverview& r);
void ToRaw(const CStdCacheMinuteFF& s, SRawMultiMinuteFF& r);
void ToRaw(const CStdCacheDayFF& s, SRawMultiDayFF& r);
void ToRaw(const CStdCacheMarketTurnover& s, SRawMarketTurnover& r);
void ToRaw(const ListMultiFFItem& s, SRawListMultiFFItem& r);
void ToRaw(const ListMultiBuyinRankItem& s, SRawListMultiBuyinRankItem& r);
// Allocates the item array (freed with std::free).
void ToRaw(const MultiStockMinuteFundFlow& s, RawMultiStockMinuteFundFlow& r);
void ToRaw(const CStdCacheBrokerQueue& s, SRawMultiBaseBQ& r);
void ToRaw(const CStdCacheBrokerTrace& s, SRawMultiBQTrace& r);

} // namespace domestic_derurir
