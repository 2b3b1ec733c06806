#include "KeyedList.h"

#include <cstdio>

namespace vrq {

void ThrowUnknownStock(uint32_t key, size_t held) {
    char code[32] = {};
    uint8_t market = 0;
    DecodeStockCode(key, code, market);
    char text[96];
    std::snprintf(text, sizeof text, "Unknow stock '%s' vectData.size()=%d", code, int(held));
    throw CVrqException(2, text);
}

namespace {

// Stock records: bytes 0..133, a flag byte, and the last 52 bytes only when
// the flag is set.
void ReadStockQtFull(CPackBuffer& buf, StockQtItem& it) {
    buf.Read(it.b, 134);
    if (buf.ReadLE<uint8_t>() != 0) buf.Read(it.b + 134, 52);
}

template <class Item, void (*Fn)(BitReader&, const Item&, Item&)>
void NoVersion(BitReader& r, const Item& base, Item& work, uint16_t) {
    Fn(r, base, work);
}

} // namespace

const KeyedFormat<StockQtItem>& StockQtFormat() {
    static const KeyedFormat<StockQtItem> f{135, ReadStockQtFull, DecodeStockQtChange};
    return f;
}
const KeyedFormat<BlockQtItem>& BlockQtFormat() {
    static const KeyedFormat<BlockQtItem> f{BlockQtItem::kSize, ReadPlainItem<BlockQtItem>, DecodeBlockQtChange};
    return f;
}

#define VRQ_PLAIN_FORMAT(Name, Item, Coder)                                                                 \
    const KeyedFormat<Item>& Name() {                                                                     \
        static const KeyedFormat<Item> f{Item::kSize, ReadPlainItem<Item>, NoVersion<Item, Coder>}; \
        return f;                                                                                         \
    }
VRQ_PLAIN_FORMAT(Item13Format, KeyedItem13, DecodeItem13Change)
VRQ_PLAIN_FORMAT(Item14Format, KeyedItem14, DecodeItem14Change)
VRQ_PLAIN_FORMAT(Item15Format, KeyedItem15, DecodeItem15Change)
VRQ_PLAIN_FORMAT(Item16Format, KeyedItem16, DecodeItem16Change)
VRQ_PLAIN_FORMAT(Item18Format, KeyedItem18, DecodeItem18Change)
VRQ_PLAIN_FORMAT(Item19Format, KeyedItem19, DecodeItem19Change)
#undef VRQ_PLAIN_FORMAT

} // namespace vrq
