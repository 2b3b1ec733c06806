// Fund-flow and buy-in ranking lists: whole lists, or updates of entries
// found by market and code. This codec only decodes them.
#include "Coders.h"
#include "MessageHelpers.h"

namespace domestic_derurir {

using namespace multicommon;

namespace {

// Form bit 1: full; 0: against the cached entry (none in a whole list).
int DecodeFFEntryFields(CBitStream& s, ListMultiFFItem& e, const ListMultiFFItem* base, uint16_t v) {
    const bool full = s.GetBit();
    if (v < 161) return 0;
    if (!full && !base) throw kShortRead;
    if (full) {
        for (PackedInt64& p : e.pkNum) s.ReadPacked(p, kCodeTable18, 5);
        s.ReadPacked(e.pkNum17, kCodeTable18, 5);
        e.nNum1 = s.ReadValue(kCodeTable18);
        e.nNum2 = s.ReadValue(kCodeTable18);
    } else {
        for (int i = 0; i < 16; ++i) s.ReadPacked(e.pkNum[i], kCodeTable19, 6, &base->pkNum[i]);
        s.ReadPacked(e.pkNum17, kCodeTable19, 6, &base->pkNum17);
        e.nNum1 = s.ReadValue(kCodeTable19, &base->nNum1);
        e.nNum2 = s.ReadValue(kCodeTable19, &base->nNum2);
    }
    return 1;
}

int DecodeBuyinRankEntryFields(CBitStream& s, ListMultiBuyinRankItem& e, const ListMultiBuyinRankItem* base,
                               uint16_t v) {
    const bool full = s.GetBit();
    if (v < 161) return 0;
    if (!full && !base) throw kShortRead;
    for (int g = 0; g < 4; ++g) {
        e.anGroups[g][0] = s.ReadValue(kCodeTable18, full ? nullptr : &base->anGroups[g][0]);
        ReadValues(s, 3, kCodeTable19, full ? nullptr : &base->anGroups[g][1], &e.anGroups[g][1]);
    }
    e.nNum = s.ReadValue(kCodeTable18, full ? nullptr : &base->nNum);
    return 1;
}

template <class Item, class Decode>
bool DecodeRanking(const char* data, int32_t len, std::vector<Item>& list, std::vector<int>& changed, bool& isFull,
                   uint16_t v, Decode decode) {
    if (v <= 160) return true;
    return ReadList(data, len, [&](CPackBuffer& buf) {
        const bool whole = GetByte(buf) == 0;
        if (!whole && list.empty()) return false;
        const uint32_t n = buf.ReadLE<uint32_t>();
        if (whole) list.clear();
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t market = GetByte(buf);
            char code[16];
            const size_t codeLen = GetCounted(buf, code);
            if (whole) {
                Item e{};
                e.byMarket = market;
                std::memcpy(e.szCode, code, 16);
                CBitStream s(buf, CBitStream::Mode::Strict);
                decode(s, e, nullptr, v);
                if (list.size() >= kMaxListRecords) return false;
                list.push_back(e);
                changed.push_back(int(i));
                continue;
            }
            size_t at = 0;
            while (at < list.size() &&
                   !(list[at].byMarket == market && std::memcmp(list[at].szCode, code, codeLen) == 0))
                ++at;
            if (at == list.size()) return false;
            Item e = list[at];
            CBitStream s(buf, CBitStream::Mode::Strict);
            decode(s, e, &list[at], v);
            list[at] = e;
            if (changed.size() >= kMaxListRecords) return false;
            changed.push_back(int(at));
        }
        isFull = whole;
        return true;
    });
}

} // namespace

bool UncompressFFItemList(const char* data, int32_t len, std::vector<ListMultiFFItem>& list,
                          std::vector<int>& changed, bool& isFull, uint16_t v) {
    return DecodeRanking(data, len, list, changed, isFull, v, DecodeFFEntryFields);
}

bool UncompressBuyinRankList(const char* data, int32_t len, std::vector<ListMultiBuyinRankItem>& list,
                             std::vector<int>& changed, bool& isFull, uint16_t v) {
    return DecodeRanking(data, len, list, changed, isFull, v, DecodeBuyinRankEntryFields);
}

} // namespace domestic_derurir
