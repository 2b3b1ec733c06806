// Extended quotes, auction (CAS) and volatility-interruption (VCM) records:
// older layout below version 162, newer one from then on.
#include <algorithm>

#include "Coders.h"
#include "FieldCoders.h"
#include "MessageHelpers.h"

namespace domestic_derurir {

using namespace multicommon;
using namespace fields;

namespace {


template <size_t N>
void Bytes8(COutputBitStream& s, const char (&t)[N]) {
    for (char c : t) s.PutBits(uint8_t(c), 8);
}
template <size_t N>
void Bytes8(CBitStream& s, char (&t)[N]) {
    for (char& c : t) c = char(s.GetBits(8));
}
template <size_t N>
void ChangedBytes(COutputBitStream& s, const char (&t)[N], const char (&b)[N]) {
    const bool differs = std::memcmp(t, b, N) != 0;
    s.PutBit(differs);
    if (differs) Bytes8(s, t);
}
template <size_t N>
void ChangedBytes(CBitStream& s, char (&t)[N], const char (&b)[N]) {
    if (s.GetBit()) Bytes8(s, t);
    else std::memcpy(t, b, N);
}

// Letter codes: the index of the letter in `letters`; a letter outside the
// list goes as 0, and a code without a letter leaves the field as it was.
void Letter(COutputBitStream& s, char c, const char* letters, int n, int bits) {
    int code = 0;
    for (int i = 0; i < n; ++i)
        if (letters[i] == c) code = i;
    s.PutBits(uint32_t(code), bits);
}
void Letter(CBitStream& s, char& c, const char* letters, int n, int bits) {
    const uint32_t code = s.GetBits(bits);
    if (code < uint32_t(n)) c = letters[code];
}
const char kYesNo[] = {'Y', 'N', 0};
const char kFlag8[] = {'Y', 'N', 'P', 'C', 0};
const char kFlag9[] = {'A', 'E', 0};
const char kSide[] = {'N', 'B', 'S', ' ', 0};
const char kCurrencies[][4] = {"HKD", "USD", "EUR", "JPY", "GBP", "CAD", "SGD", "CNY", "AUD"};

char* Flag(CStdCacheQtEx& r, int i) {
    char* f[] = {&r.chFlag1, &r.chFlag2, &r.chFlag3, &r.chFlag4, &r.chFlag5, &r.chFlag6, &r.chFlag7};
    return f[i];
}
char Flag(const CStdCacheQtEx& r, int i) { return *Flag(const_cast<CStdCacheQtEx&>(r), i); }

// Newer-layout letters, tag and name; the same in both forms.
void WriteLetters(COutputBitStream& s, const CStdCacheQtEx& r) {
    s.PutBit(std::memcmp(r.szClass, "03", 2) == 0);
    for (int i = 0; i < 7; ++i) Letter(s, Flag(r, i), kYesNo, 3, 2);
    Letter(s, r.chFlag8, kFlag8, 5, 3);
    Letter(s, r.chFlag9, kFlag9, 3, 2);
    s.PutBit(r.szTag[0] == 0);
    if (r.szTag[0] != 0) {
        uint32_t tag = 0;
        for (int i = 3; i >= 0; --i) tag = tag << 8 | uint8_t(r.szTag[i]);
        s.PutBits(tag, 32);
    }
}
void ReadLetters(CBitStream& s, CStdCacheQtEx& r) {
    std::memcpy(r.szClass, s.GetBit() ? "03" : "01", 2);
    for (int i = 0; i < 7; ++i) Letter(s, *Flag(r, i), kYesNo, 3, 2);
    Letter(s, r.chFlag8, kFlag8, 5, 3);
    Letter(s, r.chFlag9, kFlag9, 3, 2);
    if (s.GetBit()) {
        r.szTag[0] = 0;
    } else {
        const uint32_t tag = s.GetBits(32);
        for (int i = 0; i < 4; ++i) r.szTag[i] = char(tag >> (8 * i));
    }
}

// Name: 4-bit length, then 32-bit groups and an 8/16/24-bit rest, byte 0
// lowest. A name of 16 bytes does not fit the length.
void WriteName(COutputBitStream& s, const char (&name)[16]) {
    const size_t n = strnlen(name, 16);
    if (n > 15) {
        s.MarkFailed();
        return;
    }
    s.PutBits(uint32_t(n), 4);
    for (size_t at = 0; at < n; at += 4) {
        const size_t k = std::min<size_t>(4, n - at);
        uint32_t word = 0;
        for (size_t i = k; i-- > 0;) word = word << 8 | uint8_t(name[at + i]);
        s.PutBits(word, int(8 * k));
    }
}
// The rest of the field is cleared, so a shorter name leaves no tail of the
// one it replaces.
void ReadName(CBitStream& s, char (&name)[16]) {
    const size_t n = s.GetBits(4);
    std::memset(name, 0, sizeof name);
    for (size_t at = 0; at < n; at += 4) {
        const size_t k = std::min<size_t>(4, n - at);
        const uint32_t word = s.GetBits(int(8 * k));
        for (size_t i = 0; i < k; ++i) name[at + i] = char(word >> (8 * i));
    }
}

void WriteCurrencyCode(COutputBitStream& s, const char (&c)[3]) {
    uint32_t code = 9;
    for (uint32_t i = 0; i < 9; ++i)
        if (std::memcmp(c, kCurrencies[i], 3) == 0) code = i;
    s.PutBits(code, 4);
}
void ReadCurrencyCode(CBitStream& s, char (&c)[3]) {
    const uint32_t code = s.GetBits(4);
    if (code < 9) std::memcpy(c, kCurrencies[code], 3);
    else if (code == 9) std::memcpy(c, "XXX", 3);
}

int32_t* ExNum(CStdCacheQtEx& r, int i) {
    int32_t* f[] = {&r.nNum1, &r.nNum2, &r.nNum3, &r.nNum4, &r.nNum5};
    return f[i];
}
int32_t ExNum(const CStdCacheQtEx& r, int i) { return *ExNum(const_cast<CStdCacheQtEx&>(r), i); }

} // namespace

int CompressQtEx(COutputBitStream& s, const CStdCacheQtEx& r, uint16_t v) {
    s.PutBits(r.byKind, 2);
    if (v >= 162) {
        if (v >= 164) Bytes8(s, r.szCurrency);
        else WriteCurrencyCode(s, r.szCurrency);
        WriteLetters(s, r);
        WriteName(s, r.szName);
        s.PutBits(U(r.nTime), 18);
        s.WriteCode(U(r.nDate1), kCodeTable30);
        s.WriteCode(U(r.nDate2), kCodeTable30);
        for (int i = 0; i < 5; ++i) s.WriteCode(U(ExNum(r, i)), kCodeTable30);
        s.WriteCode(U(r.nDate3), kCodeTable30);
        s.PutBits(r.byNum, 8);
        s.WriteCode(U(r.nNum6), kCodeTable30);
        s.WritePacked(r.pkNumA, kCodeTable26);
        return 0;
    }
    Bytes8(s, r.szCurrency);
    s.PutBits(U(r.nTime), 20);
    Bytes8(s, r.szClass);
    for (int i = 0; i < 6; ++i) s.PutBits(uint8_t(Flag(r, i)), 8);
    s.PutBits(U(r.nDate1), 26);
    s.PutBits(U(r.nDate2), 26);
    Bytes8(s, r.szTag);
    s.PutBits(uint8_t(r.chFlag7), 8);
    for (int i = 0; i < 3; ++i) s.WriteCode(U(ExNum(r, i)), kCodeTable30);
    s.PutBits(uint8_t(r.chFlag8), 8);
    for (int i = 3; i < 5; ++i) s.WriteCode(U(ExNum(r, i)), kCodeTable30);
    s.PutBits(U(r.nDate3), 26);
    s.PutBits(r.byNum, 8);
    Bytes8(s, r.szName);
    s.PutBits(uint8_t(r.chFlag9), 8);
    s.WriteCode(U(r.nNum6), kCodeTable30);
    s.WritePacked(r.pkNumA, kCodeTable15);
    return 0;
}

int UncompressQtEx(CBitStream& s, CStdCacheQtEx& r, uint16_t v) {
    r.byKind = uint8_t(s.GetBits(2));
    if (v >= 162) {
        if (v >= 164) Bytes8(s, r.szCurrency);
        else ReadCurrencyCode(s, r.szCurrency);
        ReadLetters(s, r);
        ReadName(s, r.szName);
        r.nTime = int32_t(s.GetBits(18));
        r.nDate1 = s.ReadValue(kCodeTable30);
        r.nDate2 = s.ReadValue(kCodeTable30);
        for (int i = 0; i < 5; ++i) *ExNum(r, i) = s.ReadValue(kCodeTable30);
        r.nDate3 = s.ReadValue(kCodeTable30);
        r.byNum = uint8_t(s.GetBits(8));
        r.nNum6 = s.ReadValue(kCodeTable30);
        s.ReadPacked(r.pkNumA, kCodeTable26, 7);
        return 0;
    }
    Bytes8(s, r.szCurrency);
    r.nTime = int32_t(s.GetBits(20));
    Bytes8(s, r.szClass);
    for (int i = 0; i < 6; ++i) *Flag(r, i) = char(s.GetBits(8));
    r.nDate1 = int32_t(s.GetBits(26));
    r.nDate2 = int32_t(s.GetBits(26));
    Bytes8(s, r.szTag);
    r.chFlag7 = char(s.GetBits(8));
    for (int i = 0; i < 3; ++i) *ExNum(r, i) = s.ReadValue(kCodeTable30);
    r.chFlag8 = char(s.GetBits(8));
    for (int i = 3; i < 5; ++i) *ExNum(r, i) = s.ReadValue(kCodeTable30);
    r.nDate3 = int32_t(s.GetBits(26));
    r.byNum = uint8_t(s.GetBits(8));
    Bytes8(s, r.szName);
    r.chFlag9 = char(s.GetBits(8));
    r.nNum6 = s.ReadValue(kCodeTable30);
    s.ReadPacked(r.pkNumA, kCodeTable15, 4);
    return 0;
}

int CompressQtExDiff(COutputBitStream& s, const CStdCacheQtEx& r, const CStdCacheQtEx& b, uint16_t v) {
    s.PutBits(r.byKind, 2);
    if (v >= 162) {
        if (v >= 164) ChangedBytes(s, r.szCurrency, b.szCurrency);
        else WriteCurrencyCode(s, r.szCurrency);
        WriteLetters(s, r);
        const bool sameName = strncmp(r.szName, b.szName, 16) == 0;
        s.PutBit(sameName);
        if (!sameName) WriteName(s, r.szName);
        ChangedRel(s, r.nTime, b.nTime, kCodeTable11);
        ChangedRel(s, r.nDate1, b.nDate1, kCodeTable11);
        ChangedRel(s, r.nDate2, b.nDate2, kCodeTable11);
        for (int i = 0; i < 5; ++i) ChangedRel(s, ExNum(r, i), ExNum(b, i), kCodeTable11);
        ChangedRel(s, r.nDate3, b.nDate3, kCodeTable11);
        s.PutBits(r.byNum, 8);
        ChangedRel(s, r.nNum6, b.nNum6, kCodeTable11);
        WriteFlaggedPackedDiff(s, r.pkNumA, b.pkNumA, kCodeTable06);
        return 0;
    }
    ChangedBytes(s, r.szCurrency, b.szCurrency);
    ChangedRaw(s, U(r.nTime), U(b.nTime), 20);
    ChangedBytes(s, r.szClass, b.szClass);
    for (int i = 0; i < 6; ++i) s.PutBits(uint8_t(Flag(r, i)), 8);
    ChangedRaw(s, U(r.nDate1), U(b.nDate1), 26);
    ChangedRaw(s, U(r.nDate2), U(b.nDate2), 26);
    ChangedBytes(s, r.szTag, b.szTag);
    s.PutBits(uint8_t(r.chFlag7), 8);
    for (int i = 0; i < 3; ++i) ChangedRel(s, ExNum(r, i), ExNum(b, i), kCodeTable08);
    s.PutBits(uint8_t(r.chFlag8), 8);
    ChangedRel(s, r.nNum4, b.nNum4, kCodeTable08);
    ChangedRel(s, r.nNum5, b.nNum5, kCodeTable11);
    ChangedRaw(s, U(r.nDate3), U(b.nDate3), 26);
    s.PutBits(r.byNum, 8);
    ChangedBytes(s, r.szName, b.szName);
    s.PutBits(uint8_t(r.chFlag9), 8);
    ChangedRel(s, r.nNum6, b.nNum6, kCodeTable11);
    WriteFlaggedPackedDiff(s, r.pkNumA, b.pkNumA, kCodeTable26);
    return 0;
}

int UncompressQtExDiff(CBitStream& s, CStdCacheQtEx& r, const CStdCacheQtEx& b, uint16_t v) {
    r.byKind = uint8_t(s.GetBits(2));
    if (v >= 162) {
        if (v >= 164) ChangedBytes(s, r.szCurrency, b.szCurrency);
        else ReadCurrencyCode(s, r.szCurrency);
        ReadLetters(s, r);
        if (s.GetBit()) std::memcpy(r.szName, b.szName, 16);
        else ReadName(s, r.szName);
        ChangedRel(s, r.nTime, b.nTime, kCodeTable11);
        ChangedRel(s, r.nDate1, b.nDate1, kCodeTable11);
        ChangedRel(s, r.nDate2, b.nDate2, kCodeTable11);
        for (int i = 0; i < 5; ++i) ChangedRel(s, *ExNum(r, i), ExNum(b, i), kCodeTable11);
        ChangedRel(s, r.nDate3, b.nDate3, kCodeTable11);
        r.byNum = uint8_t(s.GetBits(8));
        ChangedRel(s, r.nNum6, b.nNum6, kCodeTable11);
        ReadFlaggedPackedDiff(s, r.pkNumA, b.pkNumA, kCodeTable06);
        return 0;
    }
    ChangedBytes(s, r.szCurrency, b.szCurrency);
    ChangedRaw(s, r.nTime, b.nTime, 20);
    ChangedBytes(s, r.szClass, b.szClass);
    for (int i = 0; i < 6; ++i) *Flag(r, i) = char(s.GetBits(8));
    ChangedRaw(s, r.nDate1, b.nDate1, 26);
    ChangedRaw(s, r.nDate2, b.nDate2, 26);
    ChangedBytes(s, r.szTag, b.szTag);
    r.chFlag7 = char(s.GetBits(8));
    for (int i = 0; i < 3; ++i) ChangedRel(s, *ExNum(r, i), ExNum(b, i), kCodeTable08);
    r.chFlag8 = char(s.GetBits(8));
    ChangedRel(s, r.nNum4, b.nNum4, kCodeTable08);
    ChangedRel(s, r.nNum5, b.nNum5, kCodeTable11);
    ChangedRaw(s, r.nDate3, b.nDate3, 26);
    r.byNum = uint8_t(s.GetBits(8));
    ChangedBytes(s, r.szName, b.szName);
    r.chFlag9 = char(s.GetBits(8));
    ChangedRel(s, r.nNum6, b.nNum6, kCodeTable11);
    ReadFlaggedPackedDiff(s, r.pkNumA, b.pkNumA, kCodeTable26);
    return 0;
}

int CompressCas(COutputBitStream& s, const CStdCacheCAS& r, uint16_t v) {
    if (v >= 162) {
        Letter(s, r.chSide, kSide, 5, 3);
        s.PutBit(r.chSide == ' ');
        if (r.chSide != ' ') s.WritePacked(r.pkQty, kCodeTable26);
    } else {
        s.PutBits(uint8_t(r.chSide), 8);
        s.WritePacked(r.pkQty, kCodeTable15);
    }
    for (int32_t p : {r.nPrice1, r.nPrice2, r.nPrice3}) s.WriteCode(U(p), kCodeTable30);
    return 0;
}

int UncompressCas(CBitStream& s, CStdCacheCAS& r, uint16_t v) {
    if (v >= 162) {
        Letter(s, r.chSide, kSide, 5, 3);
        if (s.GetBit()) r.pkQty = PackInt64(0);
        else s.ReadPacked(r.pkQty, kCodeTable26, 7);
    } else {
        r.chSide = char(s.GetBits(8));
        s.ReadPacked(r.pkQty, kCodeTable15, 4);
    }
    for (int32_t* p : {&r.nPrice1, &r.nPrice2, &r.nPrice3}) *p = s.ReadValue(kCodeTable30);
    return 0;
}

int CompressCasDiff(COutputBitStream& s, const CStdCacheCAS& r, const CStdCacheCAS& b, uint16_t v) {
    if (v >= 162) {
        Letter(s, r.chSide, kSide, 5, 3);
        s.PutBit(r.chSide == ' ');
        if (r.chSide != ' ') WriteFlaggedPackedDiff(s, r.pkQty, b.pkQty, kCodeTable06);
    } else {
        s.PutBits(uint8_t(r.chSide), 8);
        WriteFlaggedPackedDiff(s, r.pkQty, b.pkQty, kCodeTable26);
    }
    ChangedRel(s, r.nPrice1, b.nPrice1, kCodeTable11);
    ChangedRel(s, r.nPrice2, b.nPrice2, kCodeTable11);
    ChangedRel(s, r.nPrice3, b.nPrice3, kCodeTable11);
    return 0;
}

int UncompressCasDiff(CBitStream& s, CStdCacheCAS& r, const CStdCacheCAS& b, uint16_t v) {
    if (v >= 162) {
        Letter(s, r.chSide, kSide, 5, 3);
        if (s.GetBit()) r.pkQty = PackInt64(0);
        else ReadFlaggedPackedDiff(s, r.pkQty, b.pkQty, kCodeTable06);
    } else {
        r.chSide = char(s.GetBits(8));
        ReadFlaggedPackedDiff(s, r.pkQty, b.pkQty, kCodeTable26);
    }
    ChangedRel(s, r.nPrice1, b.nPrice1, kCodeTable11);
    ChangedRel(s, r.nPrice2, b.nPrice2, kCodeTable11);
    ChangedRel(s, r.nPrice3, b.nPrice3, kCodeTable11);
    return 0;
}

namespace {
int32_t* VcmField(CStdCacheVCM& r, int i) {
    int32_t* f[] = {&r.nDate, &r.nTime1, &r.nTime2, &r.nPrice1, &r.nPrice2, &r.nPrice3};
    return f[i];
}
int32_t VcmField(const CStdCacheVCM& r, int i) { return *VcmField(const_cast<CStdCacheVCM&>(r), i); }
bool AllZero(const CStdCacheVCM& r) {
    for (int i = 0; i < 6; ++i)
        if (VcmField(r, i)) return false;
    return true;
}
const int kVcmBits[3] = {26, 18, 18};
} // namespace

int CompressVcm(COutputBitStream& s, const CStdCacheVCM& r, uint16_t v) {
    if (v >= 162) {
        s.PutBit(AllZero(r));
        if (!AllZero(r))
            for (int i = 0; i < 6; ++i) s.WriteCode(U(VcmField(r, i)), kCodeTable30);
        return 0;
    }
    for (int i = 0; i < 3; ++i) s.PutBits(U(VcmField(r, i)), kVcmBits[i]);
    for (int i = 3; i < 6; ++i) s.WriteCode(U(VcmField(r, i)), kCodeTable30);
    return 0;
}

int UncompressVcm(CBitStream& s, CStdCacheVCM& r, uint16_t v) {
    if (v >= 162) {
        const bool zero = s.GetBit();
        for (int i = 0; i < 6; ++i) *VcmField(r, i) = zero ? 0 : s.ReadValue(kCodeTable30);
        return 0;
    }
    for (int i = 0; i < 3; ++i) *VcmField(r, i) = int32_t(s.GetBits(kVcmBits[i]));
    for (int i = 3; i < 6; ++i) *VcmField(r, i) = s.ReadValue(kCodeTable30);
    return 0;
}

int CompressVcmDiff(COutputBitStream& s, const CStdCacheVCM& r, const CStdCacheVCM& b, uint16_t v) {
    if (v >= 162) {
        s.PutBit(AllZero(r));
        if (!AllZero(r))
            for (int i = 0; i < 6; ++i) ChangedRel(s, VcmField(r, i), VcmField(b, i), kCodeTable11);
        return 0;
    }
    for (int i = 0; i < 3; ++i) ChangedRaw(s, U(VcmField(r, i)), U(VcmField(b, i)), kVcmBits[i]);
    for (int i = 3; i < 6; ++i) ChangedRel(s, VcmField(r, i), VcmField(b, i), kCodeTable11);
    return 0;
}

int UncompressVcmDiff(CBitStream& s, CStdCacheVCM& r, const CStdCacheVCM& b, uint16_t v) {
    if (v >= 162) {
        const bool zero = s.GetBit();
        for (int i = 0; i < 6; ++i) {
            if (zero) *VcmField(r, i) = 0;
            else ChangedRel(s, *VcmField(r, i), VcmField(b, i), kCodeTable11);
        }
        return 0;
    }
    for (int i = 0; i < 3; ++i) ChangedRaw(s, *VcmField(r, i), VcmField(b, i), kVcmBits[i]);
    for (int i = 3; i < 6; ++i) ChangedRel(s, *VcmField(r, i), VcmField(b, i), kCodeTable11);
    return 0;
}

// ------------------------------------------------------------ messages

namespace {

// These three carry the flag byte the other way round: 0 with a base.
template <class Rec, class Full, class Diff>
bool WriteInverted(OutputBuffer& out, const Rec& r, const Rec* base, uint16_t v, Full full, Diff diff) {
    return WriteSingle(out, [&](OutputBuffer& o) {
        o.PutByte(base ? 0 : 1);
        COutputBitStream s(o);
        s.PutBit(base == nullptr);
        if (base) diff(s, r, *base, v);
        else full(s, r, v);
        return !s.Failed();
    });
}

template <class Rec, class Full, class Diff>
bool ReadInverted(const char* data, int32_t len, Rec& r, uint16_t v, Full full, Diff diff) {
    return ReadSingle(data, len, [&](CPackBuffer& buf) {
        const bool hasBase = GetByte(buf) == 0;
        Rec out = r;
        const Rec base = r;
        CBitStream s(buf, CBitStream::Mode::Strict);
        if (s.GetBit()) {
            full(s, out, v);
        } else {
            if (!hasBase) return false;
            diff(s, out, base, v);
        }
        r = out;
        return true;
    });
}

} // namespace

bool CMultiCompress::Compress(const CStdCacheQtEx& r, const CStdCacheQtEx* base, OutputBuffer& out, uint16_t ver) {
    return WriteInverted(out, r, base, ver, CompressQtEx, CompressQtExDiff);
}
bool CMultiCompress::Compress(const CStdCacheCAS& r, const CStdCacheCAS* base, OutputBuffer& out, uint16_t ver) {
    return WriteInverted(out, r, base, ver, CompressCas, CompressCasDiff);
}
bool CMultiCompress::Compress(const CStdCacheVCM& r, const CStdCacheVCM* base, OutputBuffer& out, uint16_t ver) {
    return WriteInverted(out, r, base, ver, CompressVcm, CompressVcmDiff);
}
bool CMultiCompress::Uncompress(const char* data, int32_t len, CStdCacheQtEx& r, uint16_t ver) {
    return ReadInverted(data, len, r, ver, UncompressQtEx, UncompressQtExDiff);
}
bool CMultiCompress::Uncompress(const char* data, int32_t len, CStdCacheCAS& r, uint16_t ver) {
    return ReadInverted(data, len, r, ver, UncompressCas, UncompressCasDiff);
}
bool CMultiCompress::Uncompress(const char* data, int32_t len, CStdCacheVCM& r, uint16_t ver) {
    return ReadInverted(data, len, r, ver, UncompressVcm, UncompressVcmDiff);
}

} // namespace domestic_derurir
