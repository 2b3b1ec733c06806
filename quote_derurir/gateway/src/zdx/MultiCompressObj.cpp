#include <cstdlib>
#include <map>
#include <string>
#include <cstring>
#include <new>
#include <vector>

#include "Coders.h"
#include "Convert.h"
#include "MultiCompress.h"
#include "MultiCompressIf.h"

namespace domestic_derurir {

namespace {

SRawMultiRtMin ToRaw(const BaseRtMin& b) {
    SRawMultiRtMin r;
    r.nTime = b.nTime;
    r.llNum0 = b.llNum0;
    r.nOpen = b.nOpen;
    r.nHigh = b.nHigh;
    r.nLow = b.nLow;
    r.nClose = b.nClose;
    r.nPrice2 = b.nPrice2;
    r.llNum1 = b.llNum1;
    r.llNum2 = b.llNum2;
    r.llNum3 = b.llNum3;
    r.llNum4 = b.llNum4;
    r.llNum5 = b.llNum5;
    r.llNum6 = b.llNum6;
    r.nNum1 = b.nNum1;
    r.nNum2 = b.nNum2;
    r.nNum3 = b.nNum3;
    return r;
}

uint8_t TickKind(const CStdCacheMx& t) {
    if (t.nNum2 > 0 && int64_t(t.nNum2) == t.llVolume) return 7;
    if (t.nNum2 < 0 && -int64_t(t.nNum2) == t.llVolume) return 8;
    if (t.nNum3 == 1) return t.nNum2 < 0 ? 1 : t.nNum2 > 0 ? 4 : 6;
    if (t.nNum3 == 2) return t.nNum2 < 0 ? 2 : t.nNum2 > 0 ? 3 : 5;
    return 0;
}

SRawMultiMx ToRaw(const CStdCacheMx& t) {
    SRawMultiMx r;
    r.nDate = t.nDate;
    r.nTime = t.nTime;
    r.nPrice = t.nPrice;
    r.llVolume = t.llVolume;
    r.nNum1 = t.nNum1;
    r.nNum2 = t.nNum2;
    r.nNum3 = t.nNum3;
    r.byTickKind = TickKind(t);
    return r;
}

template <class Raw, class Src>
void ToRawInstrument(Raw& r, const Src& s) {
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.szCode, s.szCode, sizeof r.szCode - 1);
    r.byMarket = s.byMarket;
    if (s.vecBars.empty()) return;
    auto* items = static_cast<SRawMultiRtMin*>(std::calloc(s.vecBars.size(), sizeof(SRawMultiRtMin)));
    if (!items) throw std::bad_alloc();
    for (size_t i = 0; i < s.vecBars.size(); ++i) items[i] = ToRaw(s.vecBars[i]);
    r.items.items = items;
    r.items.count = int32_t(s.vecBars.size());
}

void ToRawInstrument(RawMultiStockMinuteFundFlow& r, const MultiStockMinuteFundFlow& s) { ToRaw(s, r); }

template <class Raw>
void FreeInstruments(std::vector<Raw>& list) {
    for (Raw& r : list) {
        std::free(r.items.items);
        r.items.items = nullptr;
        r.items.count = 0;
    }
    list.clear();
}

template <class T>
void Hand(std::vector<T>& list, T** items, int* count) {
    *items = list.empty() ? nullptr : list.data();
    *count = int(list.size());
}

bool BadPacket(const char* data, int len) { return !data || len <= 0; }

class CMultiCompressObj final : public CMultiCompressIf {
public:
    explicit CMultiCompressObj(uint16_t version) : wVersion(version) {}
    ~CMultiCompressObj() override {
        FreeInstruments(listStockMin);
        FreeInstruments(listStockDayKline);
        FreeInstruments(listStockMinuteFundFlow);
    }

    bool UncompressRawMultiStockMinuteFundFlowArray(const char* d, int n, RawMultiStockMinuteFundFlow** items,
                                                    int* count) override {
        if (BadPacket(d, n)) return false;
        if (wVersion <= 160) return true;
        return Instruments<MultiStockMinuteFundFlow>(d, n, listStockMinuteFundFlow, items, count);
    }
    bool UncompressSRawListMultiBuyinRankItemArray(const char* d, int n, SRawListMultiBuyinRankItem** items,
                                                   int* count, bool* isFull) override {
        if (BadPacket(d, n)) return false;
        if (wVersion <= 160) return true;
        return CachedList(d, n, listBuyinRank, listRawBuyinRank, items, count, isFull, UncompressBuyinRankList);
    }
    bool UncompressSRawListMultiFFItemArray(const char* d, int n, SRawListMultiFFItem** items, int* count,
                                            bool* isFull) override {
        if (BadPacket(d, n)) return false;
        if (wVersion <= 160) return true;
        return CachedList(d, n, listFFItem, listRawFFItem, items, count, isFull, UncompressFFItemList);
    }
    bool UncompressSRawMultiMinuteFFArray(const char* d, int n, SRawMultiMinuteFF** items, int* count) override {
        if (BadPacket(d, n)) return false;
        if (wVersion <= 160) return true;
        return FreshList<CStdCacheMinuteFF>(d, n, listMinuteFF, items, count);
    }
    bool UncompressSRawMarketTurnover(const char* d, int n, SRawMarketTurnover* out, int key,
                                      const char* code) override {
        if (BadPacket(d, n) || wVersion <= 160 || !code) return false;
        try {
            CStdCacheMarketTurnover& rec = mapTurnover[key][code];
            return Single(d, n, rec, out);
        } catch (...) {
            return false;
        }
    }
    bool UncompressSRawMultiDayFF(const char* d, int n, SRawMultiDayFF* out) override {
        return wVersion > 160 && Single(d, n, cacheDayFF, out);
    }
    bool UncompressCRawMultiVCM(const char* d, int n, CRawMultiVCM* out) override { return Single(d, n, cacheVCM, out); }
    bool UncompressCRawMultiCAS(const char* d, int n, CRawMultiCAS* out) override { return Single(d, n, cacheCAS, out); }
    bool UncompressCRawMultiQtEx(const char* d, int n, CRawMultiQtEx* out) override {
        return Single(d, n, cacheQtEx, out);
    }
    bool UncompressSRawMultiBQTrace(const char* d, int n, SRawMultiBQTrace* out) override {
        return TwoLists(d, n, cacheBrokerTrace, out);
    }
    bool UncompressSRawMultiBaseBQ(const char* d, int n, SRawMultiBaseBQ* out) override {
        return TwoLists(d, n, cacheBrokerQueue, out);
    }
    bool UncompressSRawBlockOverviewArray(const char* d, int n, SRawBlockOverview** items, int* count,
                                          bool* isFull) override {
        return CachedList(d, n, listBlockOverview, listRawBlockOverview, items, count, isFull, StaticList<CStdCacheBlockOverView>);
    }
    bool UncompressCRawMultiBlockQtArray(const char* d, int n, CRawMultiBlockQt** items, int* count,
                                         bool* isFull) override {
        return CachedList(d, n, listBlockQt, listRawBlockQt, items, count, isFull, StaticList<CStdCacheBlockQt>);
    }
    bool UncompressCRawMultiQtArray(const char* d, int n, CRawMultiQt** items, int* count, bool* isFull) override {
        return CachedList(d, n, listQt, listRawQt, items, count, isFull, StaticList<CStdCacheQt>);
    }
    bool UncompressCRawMultiBlockQt(const char* d, int n, CRawMultiBlockQt* out) override {
        return Single(d, n, cacheBlockQt, out);
    }
    bool UncompressCRawMultiQtS(const char* d, int n, CRawMultiQtS* out) override {
        return Single(d, n, cacheQtS, out);
    }
    bool UncompressCRawMultiQt(const char* d, int n, CRawMultiQt* out) override { return Single(d, n, cacheQt, out); }

    bool UncompressSRawStockMultiDayKlineArray(const char* d, int n, SRawStockMultiDayKline** items,
                                               int* count) override {
        return Instruments<SStockMultiDayKLine>(d, n, listStockDayKline, items, count);
    }
    bool UncompressSRawStockMultiMinArray(const char* d, int n, SRawStockMultiMin** items, int* count) override {
        return Instruments<SStockMultiMin>(d, n, listStockMin, items, count);
    }
    bool UncompressSRawMultiMxArray(const char* d, int n, SRawMultiMx** items, int* count) override {
        return Ticks(d, n, 1, listMx, items, count);
    }
    bool UncompressSRawMultiMxArrayEnhance(const char* d, int n, SRawMultiMx** items, int* count) override {
        return Ticks(d, n, 2, listMxEnhance, items, count);
    }
    bool UncompressSRawMultiRtMinArray(const char* d, int n, SRawMultiRtMin** items, int* count) override {
        if (BadPacket(d, n)) return false;
        listRtMin.clear();
        try {
            std::vector<BaseRtMin> bars;
            if (!CMultiCompress::Uncompress(d, n, bars, wVersion)) return false;
            for (const BaseRtMin& b : bars) listRtMin.push_back(ToRaw(b));
            Hand(listRtMin, items, count);
            return true;
        } catch (...) {
            listRtMin.clear();
            return false;
        }
    }

private:
    // Decodes into the cached record (the base of the next difference) and
    // hands out its flat form.
    template <class Cache, class Raw>
    bool Single(const char* d, int n, Cache& cache, Raw* out) {
        if (BadPacket(d, n) || !out) return false;
        try {
            if (!CMultiCompress::Uncompress(d, n, cache, wVersion)) return false;
            Raw r;
            ToRaw(cache, r);
            std::memcpy(static_cast<void*>(out), &r, sizeof r);
            return true;
        } catch (...) {
            return false;
        }
    }

    // Full list or updates of the cached list; hands out the whole list or
    // the changed entries in the order given.
    template <class Cache>
    static bool StaticList(const char* d, int32_t n, std::vector<Cache>& cached, std::vector<int>& changed,
                           bool& full, uint16_t v) {
        return CMultiCompress::Uncompress(d, n, cached, changed, full, v);
    }

    template <class Cache, class Raw, class Decode>
    bool CachedList(const char* d, int n, std::vector<Cache>& cached, std::vector<Raw>& raw, Raw** items, int* count,
                    bool* isFull, Decode decode) {
        if (BadPacket(d, n)) return false;
        try {
            std::vector<int> changed;
            bool full = false;
            if (!decode(d, n, cached, changed, full, wVersion)) {
                cached.clear();
                raw.clear();
                return false;
            }
            raw.clear();
            auto add = [&](const Cache& c) {
                Raw r;
                ToRaw(c, r);
                raw.push_back(r);
            };
            if (full) {
                for (const Cache& c : cached) add(c);
            } else {
                for (int i : changed)
                    if (size_t(i) < cached.size()) add(cached[size_t(i)]);
            }
            Hand(raw, items, count);
            if (isFull) *isFull = full;
            return true;
        } catch (...) {
            cached.clear();
            raw.clear();
            return false;
        }
    }

    // Decodes into the cached record, then moves its two level lists into
    // the caller's record.
    template <class Cache, class Raw>
    bool TwoLists(const char* d, int n, Cache& cache, Raw* out) {
        if (BadPacket(d, n) || !out) return false;
        try {
            if (!CMultiCompress::Uncompress(d, n, cache, wVersion)) return false;
            Raw r;
            ToRaw(cache, r);
            out->listA = std::move(r.listA);
            out->listB = std::move(r.listB);
            return true;
        } catch (...) {
            return false;
        }
    }

    // Decodes a list of its own (never against an earlier packet) and
    // converts every record.
    template <class Src, class Raw>
    bool FreshList(const char* d, int n, std::vector<Raw>& list, Raw** items, int* count) {
        list.clear();
        try {
            std::vector<Src> decoded;
            if (!CMultiCompress::Uncompress(d, n, decoded, wVersion)) return false;
            for (const Src& x : decoded) {
                Raw r;
                ToRaw(x, r);
                list.push_back(r);
            }
            Hand(list, items, count);
            return true;
        } catch (...) {
            list.clear();
            return false;
        }
    }

    bool Ticks(const char* d, int n, uint16_t mode, std::vector<SRawMultiMx>& list, SRawMultiMx** items,
               int* count) {
        if (BadPacket(d, n)) return false;
        list.clear();
        try {
            std::vector<CStdCacheMx> ticks;
            if (!CMultiCompress::Uncompress(d, n, ticks, (uint32_t(wVersion) << 16) | mode)) return false;
            for (const CStdCacheMx& t : ticks) list.push_back(ToRaw(t));
            Hand(list, items, count);
            return true;
        } catch (...) {
            list.clear();
            return false;
        }
    }

    template <class Src, class Raw>
    bool Instruments(const char* d, int n, std::vector<Raw>& list, Raw** items, int* count) {
        if (BadPacket(d, n)) return false;
        FreeInstruments(list);
        try {
            std::vector<Src> decoded;
            if (!CMultiCompress::Uncompress(d, n, decoded, wVersion)) return false;
            list.reserve(decoded.size());
            for (const Src& s : decoded) {
                Raw r;
                ToRawInstrument(r, s);
                list.push_back(r);
            }
            Hand(list, items, count);
            return true;
        } catch (...) {
            FreeInstruments(list);
            return false;
        }
    }

    uint16_t wVersion;
    CStdCacheQt cacheQt{};
    CStdCacheQtEx cacheQtEx{};
    CStdCacheCAS cacheCAS{};
    CStdCacheVCM cacheVCM{};
    CStdCacheQtS cacheQtS{};
    CStdCacheBlockQt cacheBlockQt{};
    CStdCacheBrokerQueue cacheBrokerQueue{};
    CStdCacheBrokerTrace cacheBrokerTrace{};
    CStdCacheDayFF cacheDayFF{};
    std::map<int32_t, std::map<std::string, CStdCacheMarketTurnover>> mapTurnover;
    std::vector<SRawMultiMinuteFF> listMinuteFF;
    std::vector<CStdCacheQt> listQt;
    std::vector<CRawMultiQt> listRawQt;
    std::vector<ListMultiFFItem> listFFItem;
    std::vector<SRawListMultiFFItem> listRawFFItem;
    std::vector<ListMultiBuyinRankItem> listBuyinRank;
    std::vector<SRawListMultiBuyinRankItem> listRawBuyinRank;
    std::vector<CStdCacheBlockQt> listBlockQt;
    std::vector<CRawMultiBlockQt> listRawBlockQt;
    std::vector<CStdCacheBlockOverView> listBlockOverview;
    std::vector<SRawBlockOverview> listRawBlockOverview;
    std::vector<RawMultiStockMinuteFundFlow> listStockMinuteFundFlow;
    std::vector<SRawStockMultiMin> listStockMin;
    std::vector<SRawStockMultiDayKline> listStockDayKline;
    std::vector<SRawMultiRtMin> listRtMin;
    std::vector<SRawMultiMx> listMx;
    std::vector<SRawMultiMx> listMxEnhance;
};

CMultiCompressIf* Cast(void* h) { return static_cast<CMultiCompressIf*>(h); }

} // namespace

CMultiCompressIf::~CMultiCompressIf() = default;

CMultiCompressIf* CMultiCompressIf::CreateInstance(unsigned short version) {
    return new (std::nothrow) CMultiCompressObj(version);
}

void CMultiCompressIf::FreeInstance(CMultiCompressIf* p) { delete p; }

} // namespace domestic_derurir

using namespace domestic_derurir;

extern "C" {
void* createInterfaceWithVersion(int version) {
    return CMultiCompressIf::CreateInstance(static_cast<unsigned short>(version & 0xFFFF));
}
void freeInterface(void* h) { CMultiCompressIf::FreeInstance(Cast(h)); }
bool uncompressCRawMultiQt(void* h, const char* d, int n, CRawMultiQt* o) { return Cast(h)->UncompressCRawMultiQt(d, n, o); }
bool uncompressCRawMultiQtS(void* h, const char* d, int n, CRawMultiQtS* o) { return Cast(h)->UncompressCRawMultiQtS(d, n, o); }
bool uncompressCRawMultiBlockQt(void* h, const char* d, int n, CRawMultiBlockQt* o) {
    return Cast(h)->UncompressCRawMultiBlockQt(d, n, o);
}
bool uncompressSRawMultiRtMinArray(void* h, const char* d, int n, SRawMultiRtMin** i, int* c) {
    return Cast(h)->UncompressSRawMultiRtMinArray(d, n, i, c);
}
bool uncompressSRawMultiMxArray(void* h, const char* d, int n, SRawMultiMx** i, int* c) {
    return Cast(h)->UncompressSRawMultiMxArray(d, n, i, c);
}
bool uncompressSRawMultiMxArrayEnhance(void* h, const char* d, int n, SRawMultiMx** i, int* c) {
    return Cast(h)->UncompressSRawMultiMxArrayEnhance(d, n, i, c);
}
bool uncompressCRawMultiQtArray(void* h, const char* d, int n, CRawMultiQt** i, int* c, bool* f) {
    return Cast(h)->UncompressCRawMultiQtArray(d, n, i, c, f);
}
bool uncompressCRawMultiBlockQtArray(void* h, const char* d, int n, CRawMultiBlockQt** i, int* c, bool* f) {
    return Cast(h)->UncompressCRawMultiBlockQtArray(d, n, i, c, f);
}
bool uncompressSRawBlockOverviewArray(void* h, const char* d, int n, SRawBlockOverview** i, int* c, bool* f) {
    return Cast(h)->UncompressSRawBlockOverviewArray(d, n, i, c, f);
}
bool uncompressSRawMultiBaseBQ(void* h, const char* d, int n, SRawMultiBaseBQ* o) { return Cast(h)->UncompressSRawMultiBaseBQ(d, n, o); }
bool uncompressSRawMultiBQTrace(void* h, const char* d, int n, SRawMultiBQTrace* o) {
    return Cast(h)->UncompressSRawMultiBQTrace(d, n, o);
}
bool uncompressSRawStockMultiMinArray(void* h, const char* d, int n, SRawStockMultiMin** i, int* c) {
    return Cast(h)->UncompressSRawStockMultiMinArray(d, n, i, c);
}
bool uncompressSRawStockMultiDayKlineArray(void* h, const char* d, int n, SRawStockMultiDayKline** i, int* c) {
    return Cast(h)->UncompressSRawStockMultiDayKlineArray(d, n, i, c);
}
bool uncompressCRawMultiQtEx(void* h, const char* d, int n, CRawMultiQtEx* o) { return Cast(h)->UncompressCRawMultiQtEx(d, n, o); }
bool uncompressCRawMultiCAS(void* h, const char* d, int n, CRawMultiCAS* o) { return Cast(h)->UncompressCRawMultiCAS(d, n, o); }
bool uncompressCRawMultiVCM(void* h, const char* d, int n, CRawMultiVCM* o) { return Cast(h)->UncompressCRawMultiVCM(d, n, o); }
bool uncompressSRawMultiDayFF(void* h, const char* d, int n, SRawMultiDayFF* o) { return Cast(h)->UncompressSRawMultiDayFF(d, n, o); }
bool uncompressSRawMarketTurnover(void* h, const char* d, int n, SRawMarketTurnover* o, int key, const char* code) {
    return Cast(h)->UncompressSRawMarketTurnover(d, n, o, key, code);
}
bool uncompressSRawMultiMinuteFFArray(void* h, const char* d, int n, SRawMultiMinuteFF** i, int* c) {
    return Cast(h)->UncompressSRawMultiMinuteFFArray(d, n, i, c);
}
bool uncompressSRawListMultiFFItemArray(void* h, const char* d, int n, SRawListMultiFFItem** i, int* c, bool* f) {
    return Cast(h)->UncompressSRawListMultiFFItemArray(d, n, i, c, f);
}
bool uncompressSRawListMultiBuyinRankItemArray(void* h, const char* d, int n, SRawListMultiBuyinRankItem** i, int* c,
                                               bool* f) {
    return Cast(h)->UncompressSRawListMultiBuyinRankItemArray(d, n, i, c, f);
}
bool uncompressRawMultiStockMinuteFundFlowArray(void* h, const char* d, int n, RawMultiStockMinuteFundFlow** i, int* c) {
    return Cast(h)->UncompressRawMultiStockMinuteFundFlowArray(d, n, i, c);
}
}
