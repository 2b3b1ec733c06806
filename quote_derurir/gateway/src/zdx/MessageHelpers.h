#pragma once
// Shared pieces of the message entry points (internal): list and single
// message frames that roll back or fail as a whole, and the text forms.
#include <cstring>
#include <vector>

#include "BitStream.h"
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
        multicommon::CPackBuffer buf;
        buf.SetLimit(CMultiCompress::kMaxExpanded);
        if (!OpenListMessage(data, len, buf, scratch)) return false;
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

} // namespace domestic_derurir
