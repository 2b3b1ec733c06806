#pragma once
// Field coders shared by the record bodies (internal): change bits before
// values written against the base record's field.
#include "BitStream.h"

namespace domestic_derurir::fields {

using multicommon::CBitStream;
using multicommon::CodeTable;
using multicommon::COutputBitStream;

inline uint32_t U(int32_t x) { return uint32_t(x); }

// Change bit, then the value relative to the base's with table t; a reader
// that meets bit 0 takes the base's value.
inline void ChangedRel(COutputBitStream& s, int32_t v, int32_t b, CodeTable t) {
    s.PutBit(v != b);
    if (v != b) s.WriteCode(U(v), t, &b);
}
inline void ChangedRel(CBitStream& s, int32_t& v, int32_t b, CodeTable t) { v = s.GetBit() ? s.ReadValue(t, &b) : b; }

// Change bit, then the value in n raw bits.
inline void ChangedRaw(COutputBitStream& s, uint32_t v, uint32_t b, int n) {
    s.PutBit(v != b);
    if (v != b) s.PutBits(v, n);
}
inline void ChangedRaw(CBitStream& s, int32_t& v, int32_t b, int n) { v = s.GetBit() ? int32_t(s.GetBits(n)) : b; }

} // namespace domestic_derurir::fields
