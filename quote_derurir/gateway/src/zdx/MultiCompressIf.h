#pragma once
// Codec object: one per packet stream and protocol version. Pointers handed
// out stay valid until the next call of the same operation or FreeInstance.
// Every operation and C function catches all failures and returns false.
#include <cstdint>

#include "ZdxRecords.h"

namespace domestic_derurir {

class ZDX_API CMultiCompressIf {
public:
    CMultiCompressIf() = default;
    CMultiCompressIf(const CMultiCompressIf&) = default;
    CMultiCompressIf& operator=(const CMultiCompressIf&) = default;
    virtual ~CMultiCompressIf();

    // Slot order is fixed: callers in other libraries rely on it.
    virtual bool UncompressRawMultiStockMinuteFundFlowArray(const char* data, int len,
                                                            RawMultiStockMinuteFundFlow** items, int* count) = 0;
    virtual bool UncompressSRawListMultiBuyinRankItemArray(const char* data, int len,
                                                           SRawListMultiBuyinRankItem** items, int* count,
                                                           bool* isFull) = 0;
    virtual bool UncompressSRawListMultiFFItemArray(const char* data, int len, SRawListMultiFFItem** items,
                                                    int* count, bool* isFull) = 0;
    virtual bool UncompressSRawMultiMinuteFFArray(const char* data, int len, SRawMultiMinuteFF** items,
                                                  int* count) = 0;
    virtual bool UncompressSRawMarketTurnover(const char* data, int len, SRawMarketTurnover* out, int key,
                                              const char* code) = 0;
    virtual bool UncompressSRawMultiDayFF(const char* data, int len, SRawMultiDayFF* out) = 0;
    virtual bool UncompressCRawMultiVCM(const char* data, int len, CRawMultiVCM* out) = 0;
    virtual bool UncompressCRawMultiCAS(const char* data, int len, CRawMultiCAS* out) = 0;
    virtual bool UncompressCRawMultiQtEx(const char* data, int len, CRawMultiQtEx* out) = 0;
    virtual bool UncompressSRawStockMultiDayKlineArray(const char* data, int len, SRawStockMultiDayKline** items,
                                                       int* count) = 0;
    virtual bool UncompressSRawStockMultiMinArray(const char* data, int len, SRawStockMultiMin** items,
                                                  int* count) = 0;
    virtual bool UncompressSRawMultiBQTrace(const char* data, int len, SRawMultiBQTrace* out) = 0;
    virtual bool UncompressSRawMultiBaseBQ(const char* data, int len, SRawMultiBaseBQ* out) = 0;
    virtual bool UncompressSRawBlockOverviewArray(const char* data, int len, SRawBlockOverview** items, int* count,
                                                  bool* isFull) = 0;
    virtual bool UncompressCRawMultiBlockQtArray(const char* data, int len, CRawMultiBlockQt** items, int* count,
                                                 bool* isFull) = 0;
    virtual bool UncompressCRawMultiQtArray(const char* data, int len, CRawMultiQt** items, int* count,
                                            bool* isFull) = 0;
    virtual bool UncompressSRawMultiMxArray(const char* data, int len, SRawMultiMx** items, int* count) = 0;
    virtual bool UncompressSRawMultiRtMinArray(const char* data, int len, SRawMultiRtMin** items, int* count) = 0;
    virtual bool UncompressCRawMultiBlockQt(const char* data, int len, CRawMultiBlockQt* out) = 0;
    virtual bool UncompressCRawMultiQtS(const char* data, int len, CRawMultiQtS* out) = 0;
    virtual bool UncompressCRawMultiQt(const char* data, int len, CRawMultiQt* out) = 0;
    virtual bool UncompressSRawMultiMxArrayEnhance(const char* data, int len, SRawMultiMx** items, int* count) = 0;

    // Null when the object cannot be created.
    static CMultiCompressIf* CreateInstance(unsigned short version);
    static void FreeInstance(CMultiCompressIf* p);
};

} // namespace domestic_derurir

extern "C" {
ZDX_API void* createInterfaceWithVersion(int version);
ZDX_API void freeInterface(void* handle);
ZDX_API bool uncompressCRawMultiQt(void* h, const char* data, int len, domestic_derurir::CRawMultiQt* out);
ZDX_API bool uncompressCRawMultiQtS(void* h, const char* data, int len, domestic_derurir::CRawMultiQtS* out);
ZDX_API bool uncompressCRawMultiBlockQt(void* h, const char* data, int len, domestic_derurir::CRawMultiBlockQt* out);
ZDX_API bool uncompressSRawMultiRtMinArray(void* h, const char* data, int len, domestic_derurir::SRawMultiRtMin** items,
                                           int* count);
ZDX_API bool uncompressSRawMultiMxArray(void* h, const char* data, int len, domestic_derurir::SRawMultiMx** items,
                                        int* count);
ZDX_API bool uncompressSRawMultiMxArrayEnhance(void* h, const char* data, int len,
                                               domestic_derurir::SRawMultiMx** items, int* count);
ZDX_API bool uncompressCRawMultiQtArray(void* h, const char* data, int len, domestic_derurir::CRawMultiQt** items,
                                        int* count, bool* isFull);
ZDX_API bool uncompressCRawMultiBlockQtArray(void* h, const char* data, int len,
                                             domestic_derurir::CRawMultiBlockQt** items, int* count, bool* isFull);
ZDX_API bool uncompressSRawBlockOverviewArray(void* h, const char* data, int len,
                                              domestic_derurir::SRawBlockOverview** items, int* count, bool* isFull);
ZDX_API bool uncompressSRawMultiBaseBQ(void* h, const char* data, int len, domestic_derurir::SRawMultiBaseBQ* out);
ZDX_API bool uncompressSRawMultiBQTrace(void* h, const char* data, int len, domestic_derurir::SRawMultiBQTrace* out);
ZDX_API bool uncompressSRawStockMultiMinArray(void* h, const char* data, int len,
                                              domestic_derurir::SRawStockMultiMin** items, int* count);
ZDX_API bool uncompressSRawStockMultiDayKlineArray(void* h, const char* data, int len,
                                                   domestic_derurir::SRawStockMultiDayKline** items, int* count);
ZDX_API bool uncompressCRawMultiQtEx(void* h, const char* data, int len, domestic_derurir::CRawMultiQtEx* out);
ZDX_API bool uncompressCRawMultiCAS(void* h, const char* data, int len, domestic_derurir::CRawMultiCAS* out);
ZDX_API bool uncompressCRawMultiVCM(void* h, const char* data, int len, domestic_derurir::CRawMultiVCM* out);
ZDX_API bool uncompressSRawMultiDayFF(void* h, const char* data, int len, domestic_derurir::SRawMultiDayFF* out);
ZDX_API bool uncompressSRawMarketTurnover(void* h, const char* data, int len, domestic_derurir::SRawMarketTurnover* out,
                                          int key, const char* code);
ZDX_API bool uncompressSRawMultiMinuteFFArray(void* h, const char* data, int len,
                                              domestic_derurir::SRawMultiMinuteFF** items, int* count);
ZDX_API bool uncompressSRawListMultiFFItemArray(void* h, const char* data, int len,
                                                domestic_derurir::SRawListMultiFFItem** items, int* count,
                                                bool* isFull);
ZDX_API bool uncompressSRawListMultiBuyinRankItemArray(void* h, const char* data, int len,
                                                       domestic_derurir::SRawListMultiBuyinRankItem** items,
                                                       int* count, bool* isFull);
ZDX_API bool uncompressRawMultiStockMinuteFundFlowArray(void* h, const char* data, int len,
                                                        domestic_derurir::RawMultiStockMinuteFundFlow** items,
                                                        int* count);
}
