#pragma once
// Shared pieces of the message entry points (internal): list and single
// message frames that roll back or fail as a whole, and the text forms.
#include <cstring>
#include <vector>

#include "BitStream.h"
#include "Coders.h"
#include "Envelope.h"
#include "MultiCompress.h"

namespace domestic_derurir {

using ListBody = multicommon::StackOutputBuffer<65536>;

// Runs a writer of a list body; on failure the output keeps its old length.
template <class Fn>
bool WriteList(multicommon::OutputBuffer& out, Fn&& writeBody) {
    const uint32_t start = out.Length();
    try {
        ListBody body;
        if (!writeBody(body) || !StorePacked(body, out)) {
            out.SetLength(start);
            return false;
        }
        return true;
    } catch (...) {
        out.SetLength(start);
        return false;
    }
}

// Runs a writer straight into the output (single-record messages).
template <class Fn>
bool WriteSingle(multicommon::OutputBuffer& out, Fn&& write) {
    const uint32_t start = out.Length();
    try {
        if (write(out)) return true;
    } catch (...) {
    }
    out.SetLength(start);
    return false;
}

// Runs a reader over the body of a list message; any failure is false.
template <class Fn>
bool ReadList(const char* data, int32_t len, Fn&& readBody) {
    try {
        std::vector<uint8_t> scratch;
        const uint8_t* body = nullptr;
        uint32_t size = 0;
        if (!OpenListMessage(data, len, scratch, body, size)) return false;
        // Read in place: the body is not copied.
        multicommon::CPackBuffer buf(body, size);
        return readBody(buf);
    } catch (...) {
        return false;
    }
}

// Runs a reader over a single-record message; any failure is false.
template <class Fn>
bool ReadSingle(const char* data, int32_t len, Fn&& read) {
    if (!data || len <= 0) return false;
    try {
        multicommon::CPackBuffer buf(data, uint32_t(len));
        return read(buf);
    } catch (...) {
        return false;
    }
}

// Counted text: a length byte, then the text up to its NUL (or the whole
// field when it has none).
template <size_t N>
void PutCounted(multicommon::OutputBuffer& out, const char (&field)[N]) {
    static_assert(N < 256);
    const size_t n = strnlen(field, N);
    out.PutByte(uint8_t(n));
    out.Append(field, uint32_t(n));
}

// A text longer than its field is refused. Returns the received length.
template <size_t N>
size_t GetCounted(multicommon::CPackBuffer& in, char (&field)[N]) {
    uint8_t n;
    in.Read(&n, 1);
    if (n > N) throw multicommon::kShortRead;
    std::memset(field, 0, N);
    in.Read(field, n);
    return n;
}

inline uint8_t GetByte(multicommon::CPackBuffer& in) {
    uint8_t b;
    in.Read(&b, 1);
    return b;
}

// First entry whose market (its low byte travels) and the first n bytes of
// whose code match.
template <class Rec>
bool FindEntry(const std::vector<Rec>& list, uint8_t market, const char* code, size_t n, size_t& at) {
    for (at = 0; at < list.size(); ++at)
        if (uint8_t(list[at].wMarket) == market && std::memcmp(list[at].szCode, code, n) == 0) return true;
    return false;
}

// Body of a list with an index list: a full list (base flag 0) whose
// entries `readNew` (record) reads after their market byte, or updates whose
// entries `readUpdate` (market) decodes into the matching cached entry,
// returning its position or -1 when there is none.
template <class Rec, class ReadNew, class ReadUpdate>
bool ReadIndexedList(multicommon::CPackBuffer& buf, std::vector<Rec>& list, std::vector<int>& index, bool& isFull,
                     ReadNew&& readNew, ReadUpdate&& readUpdate) {
    if (GetByte(buf) == 0) {
        const uint32_t n = buf.ReadLE<uint32_t>();
        list.clear();
        for (uint32_t i = 0; i < n; ++i) {
            if (list.size() >= kMaxListRecords) return false;
            // Decoded in place; a record that fails to read is dropped.
            Rec& r = list.emplace_back();
            try {
                r.wMarket = GetByte(buf);
                readNew(r);
            } catch (...) {
                list.pop_back();
                throw;
            }
            index.push_back(int(i));
        }
        isFull = true;
        return true;
    }
    if (list.empty()) return false;
    const uint32_t n = buf.ReadLE<uint32_t>();
    for (uint32_t k = 0; k < n; ++k) {
        const long at = readUpdate(GetByte(buf));
        if (at < 0 || index.size() >= kMaxListRecords) return false;
        index.push_back(int(at));
    }
    isFull = false;
    return true;
}

} // namespace domestic_derurir
