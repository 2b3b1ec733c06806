#pragma once
// Keyed record lists: a full list once, then changes addressed by code key
// (internal).
#include <string>
#include <unordered_map>
#include <vector>

#include "KeyedCoders.h"

namespace vrq {

// The kept list of one keyed slot, with an index from code key to the first
// record holding it, so a change finds its record without a scan.
template <class Item>
class KeptList {
public:
    std::vector<Item> items;

    void Clear() {
        items.clear();
        index_.clear();
    }
    // After the keys changed (a full list).
    void Reindex() {
        index_.clear();
        index_.reserve(items.size());
        for (uint32_t i = 0; i < items.size(); ++i) index_.emplace(items[i].Key(), i);  // keeps the first
    }
    // Position of the first record with this key, or -1.
    long Find(uint32_t key) const {
        auto it = index_.find(key);
        return it == index_.end() ? -1 : long(it->second);
    }

private:
    std::unordered_map<uint32_t, uint32_t> index_;
};

[[noreturn]] void ThrowUnknownStock(uint32_t key, size_t held);
[[noreturn]] inline void ThrowShortRead() { throw multicommon::kShortRead; }

// How a slot reads its records: the full form and the change form.
template <class Item>
struct KeyedFormat {
    size_t minFullSize = Item::kSize;
    void (*readFull)(CPackBuffer&, Item&) = nullptr;
    void (*readChange)(BitReader&, const Item&, Item&, uint16_t) = nullptr;
};

template <class Item>
void ReadPlainItem(CPackBuffer& buf, Item& it) {
    buf.Read(it.b, uint32_t(Item::kSize));
}

// Decodes one keyed-list packet against `kept`. Appends the indices of the
// changed records to `changed`; sets `full` to 1 after a full list, 0 after
// changes. Throws CVrqException or the integer -1 as the wire dictates.
template <class Item>
bool DecodeKeyedList(const char* packet, int length, KeptList<Item>& kept, std::vector<uint32_t>& changed,
                     uint8_t& full, uint16_t version, const KeyedFormat<Item>& fmt) {
    if (!packet || length < 1) return false;
    Body body;
    if (!TakeBody(packet, length, body)) return false;
    if (body.empty && packet[0] == 1) throw CVrqException(1, "vectUncompressdData.size() == 0");
    CPackBuffer& buf = body.buf;
    const uint8_t update = buf.ReadLE<uint8_t>();
    if (update == 0) {
        const uint16_t n = buf.ReadLE<uint16_t>();
        kept.Clear();
        if (uint64_t(n) * fmt.minFullSize > buf.Remaining()) ThrowShortRead();
        kept.items.assign(n, Item{});
        for (Item& it : kept.items) fmt.readFull(buf, it);
        kept.Reindex();
        full = 1;
        return true;
    }
    if (kept.items.empty()) throw CVrqException(2, "vectData.size() == 0");
    const uint16_t m = buf.ReadLE<uint16_t>();
    for (uint32_t c = 0; c < m; ++c) {
        const uint32_t key = buf.ReadLE<uint32_t>();
        const long at = kept.Find(key);
        if (at < 0) ThrowUnknownStock(key, kept.items.size());
        CBitStream stream(buf);
        BitReader r(stream);
        Item& held = kept.items[size_t(at)];
        Item work = held;
        fmt.readChange(r, held, work, version);
        held = work;
        changed.push_back(uint32_t(at));
    }
    full = 0;
    return true;
}

// Formats of the eight keyed slots.
const KeyedFormat<StockQtItem>& StockQtFormat();
const KeyedFormat<BlockQtItem>& BlockQtFormat();
const KeyedFormat<KeyedItem13>& Item13Format();
const KeyedFormat<KeyedItem14>& Item14Format();
const KeyedFormat<KeyedItem15>& Item15Format();
const KeyedFormat<KeyedItem16>& Item16Format();
const KeyedFormat<KeyedItem18>& Item18Format();
const KeyedFormat<KeyedItem19>& Item19Format();

} // namespace vrq
