// Order queues and broker traces: bodies and their messages.
#include "Coders.h"
#include "MessageHelpers.h"

namespace domestic_derurir {

using namespace multicommon;

namespace {

constexpr int kTraceItems = 200;  // items of one map a trace carries at most
constexpr int kMaxKey = 63;       // keys and key counts travel in 6 bits

bool CountsFit(const CStdCacheBrokerQueue& r) {
    return r.byCountA <= CStdCacheBrokerQueue::kEntries && r.byCountB <= CStdCacheBrokerQueue::kEntries;
}

} // namespace

int CompressBrokerQueue(COutputBitStream& s, const CStdCacheBrokerQueue& r, const CStdCacheBrokerQueue* base,
                        uint16_t v) {
    s.PutBit(base == nullptr);
    if (v < 163) return -1;
    if (!CountsFit(r)) s.MarkFailed();
    s.PutBit(r.chFlagA == 'Y');
    s.PutBit(r.chFlagB == 'Y');
    s.PutBits(r.byCountA, 6);
    s.PutBits(r.byCountB, 6);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < CStdCacheBrokerQueue::kEntries; ++i) {
            const BrokerQueueEntry& e = side ? r.entryB[i] : r.entryA[i];
            s.PutBit(e.chSide == 'B');
            if (base) {
                const BrokerQueueEntry& be = side ? base->entryB[i] : base->entryA[i];
                const bool changed = (e.wBroker & 0x3FFF) != (be.wBroker & 0x3FFF);
                s.PutBit(changed);
                if (!changed) continue;
            }
            s.PutBits(e.wBroker & 0x3FFFu, 14);
        }
    }
    return 0;
}

int UncompressBrokerQueue(CBitStream& s, CStdCacheBrokerQueue& r, const CStdCacheBrokerQueue* base, uint16_t v) {
    const bool full = s.GetBit();
    if (v < 163 || (!full && !base)) return -1;
    r.chFlagA = s.GetBit() ? 'Y' : 'N';
    r.chFlagB = s.GetBit() ? 'Y' : 'N';
    r.byCountA = uint8_t(s.GetBits(6));
    r.byCountB = uint8_t(s.GetBits(6));
    if (!CountsFit(r)) return -1;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < CStdCacheBrokerQueue::kEntries; ++i) {
            BrokerQueueEntry& e = side ? r.entryB[i] : r.entryA[i];
            e.chSide = s.GetBit() ? 'B' : 'S';
            if (full || s.GetBit()) e.wBroker = uint16_t(s.GetBits(14));
            else e.wBroker = (side ? base->entryB[i] : base->entryA[i]).wBroker;
        }
    }
    return 0;
}

int CompressBrokerTrace(COutputBitStream& s, const CStdCacheBrokerTrace& r) {
    for (const BrokerTraceMap* m : {&r.mapA, &r.mapB}) {
        if (m->size() > size_t(kMaxKey) || (!m->empty() && m->rbegin()->first > kMaxKey)) {
            s.MarkFailed();
            return 0;
        }
        s.PutBits(uint32_t(m->size()), 6);
        int total = 0;
        for (const auto& [key, items] : *m) {
            if (total >= kTraceItems) break;
            const int n = int(std::min<size_t>(items.size(), size_t(kTraceItems - total)));
            s.PutBits(key, 6);
            s.PutBits(uint32_t(n), 8);
            total += n;
            int k = 0;
            for (auto it = items.begin(); k < n; ++it, ++k) {
                s.WriteCode(uint32_t(it->nNum1), kCodeTable30);
                s.PutBits(it->byKind & 3u, 2);
                s.WriteCode(uint32_t(it->nNum2), kCodeTable30);
            }
        }
    }
    return 0;
}

int UncompressBrokerTrace(CBitStream& s, CStdCacheBrokerTrace& r) {
    for (BrokerTraceMap* m : {&r.mapA, &r.mapB}) {
        const uint32_t keys = s.GetBits(6);
        if (keys == 0) continue;
        uint32_t read = 0;
        int total = 0;
        do {
            const uint8_t key = uint8_t(s.GetBits(6));
            const int n = int(s.GetBits(8));
            BrokerTraceSet items;
            for (int k = 0; k < n; ++k) {
                BrokerTraceItem it;
                it.nNum1 = s.ReadValue(kCodeTable30);
                it.byKind = uint8_t(s.GetBits(2));
                it.nNum2 = s.ReadValue(kCodeTable30);
                items.insert(it);
            }
            (*m)[key] = std::move(items);
            total += n;
            ++read;
        } while (total < kTraceItems && read < keys);
    }
    return 0;
}

// ------------------------------------------------------------ messages

namespace {

// Below 163 the queue travels in a fixed layout written here.
void WriteFixedQueue(COutputBitStream& s, const CStdCacheBrokerQueue& r) {
    if (!CountsFit(r)) s.MarkFailed();
    s.PutBits(uint8_t(r.chFlagA), 8);
    s.PutBits(uint8_t(r.chFlagB), 8);
    s.PutBits(r.byCountA, 6);
    s.PutBits(r.byCountB, 6);
    for (int i = 0; i < r.byCountA && i < CStdCacheBrokerQueue::kEntries; ++i) {
        s.PutBits(uint8_t(r.entryA[i].chSide), 8);
        s.PutBits(r.entryA[i].wBroker & 0x3FFFu, 14);
    }
    for (int i = 0; i < r.byCountB && i < CStdCacheBrokerQueue::kEntries; ++i) {
        s.PutBits(uint8_t(r.entryB[i].chSide), 8);
        s.PutBits(r.entryB[i].wBroker & 0x3FFFu, 14);
    }
}

bool ReadFixedQueue(CBitStream& s, CStdCacheBrokerQueue& r) {
    r.chFlagA = char(s.GetBits(8));
    r.chFlagB = char(s.GetBits(8));
    r.byCountA = uint8_t(s.GetBits(6));
    r.byCountB = uint8_t(s.GetBits(6));
    if (!CountsFit(r)) return false;
    for (int i = 0; i < r.byCountA; ++i) {
        r.entryA[i].chSide = char(s.GetBits(8));
        r.entryA[i].wBroker = uint16_t(s.GetBits(14));
    }
    for (int i = 0; i < r.byCountB; ++i) {
        r.entryB[i].chSide = char(s.GetBits(8));
        r.entryB[i].wBroker = uint16_t(s.GetBits(14));
    }
    return true;
}

} // namespace

bool CMultiCompress::Compress(const CStdCacheBrokerQueue& r, const CStdCacheBrokerQueue* base, OutputBuffer& out,
                              uint16_t ver) {
    const uint32_t start = out.Length();
    try {
        StackOutputBuffer<4096> body;
        COutputBitStream s(body);
        if (ver >= 163) CompressBrokerQueue(s, r, base, ver);
        else WriteFixedQueue(s, r);
        if (!s.Failed() && StorePacked(body, out)) return true;
    } catch (...) {
    }
    out.SetLength(start);
    return false;
}

bool CMultiCompress::Uncompress(const char* data, int32_t len, CStdCacheBrokerQueue& r, uint16_t ver) {
    return ReadList(data, len, [&](CPackBuffer& buf) {
        CStdCacheBrokerQueue out = r;
        const CStdCacheBrokerQueue base = r;
        CBitStream s(buf, CBitStream::Mode::Strict);
        if (ver >= 163 ? UncompressBrokerQueue(s, out, &base, ver) != 0 : !ReadFixedQueue(s, out)) return false;
        r = out;
        return true;
    });
}

bool CMultiCompress::Compress(const CStdCacheBrokerTrace& r, const CStdCacheBrokerTrace* base, OutputBuffer& out,
                              uint16_t) {
    return WriteSingle(out, [&](OutputBuffer& o) {
        o.PutByte(1);
        o.PutByte(r.byInfo1);
        COutputBitStream s(o);
        s.PutBit(base == nullptr);
        if (!base) CompressBrokerTrace(s, r);
        return !s.Failed();
    });
}

bool CMultiCompress::Compress(const CStdCacheBrokerTrace& r, OutputBuffer& out, uint16_t) {
    return WriteSingle(out, [&](OutputBuffer& o) {
        o.PutByte(0);
        o.PutByte(r.byInfo1);
        COutputBitStream s(o);
        s.PutBit(true);
        CompressBrokerTrace(s, r);
        return !s.Failed();
    });
}

bool CMultiCompress::Uncompress(const char* data, int32_t len, CStdCacheBrokerTrace& r, uint16_t) {
    return ReadSingle(data, len, [&](CPackBuffer& buf) {
        GetByte(buf);  // base flag: a difference carries no body to read against it
        CStdCacheBrokerTrace out = r;
        out.byInfo1 = GetByte(buf);
        CBitStream s(buf, CBitStream::Mode::Strict);
        if (s.GetBit()) UncompressBrokerTrace(s, out);
        r = std::move(out);
        return true;
    });
}

} // namespace domestic_derurir
