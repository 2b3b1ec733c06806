#include "Convert.h"

#include <cstring>

namespace domestic_derurir {

using multicommon::UnpackInt64;

namespace {

template <size_t N, size_t M>
void CopyText(char (&dst)[N], const char (&src)[M]) {
    static_assert(N <= M);
    std::memset(dst, 0, N);
    std::memcpy(dst, src, strnlen(src, N - 1));
}

// Everything but the book, which differs in size.
template <class Raw>
void ToRawQt(const CStdCacheQt& s, Raw& r) {
    std::memset(&r, 0, sizeof r);
    r.nDate = s.nDate;
    r.nDate2 = s.nDate2;
    r.nTime = s.nTime;
    CopyText(r.szText, s.szText);
    CopyText(r.szCode, s.szCode);
    r.byMarket = uint8_t(s.wMarket);
    r.wInfo1 = s.wInfo1;
    r.byInfo2 = s.byInfo2;
    r.byInfo3 = s.byInfo3;
    r.nRefPrice = s.nRefPrice;
    r.nOpen = s.nOpen;
    r.nHigh = s.nHigh;
    r.nLow = s.nLow;
    r.nLast = s.nLast;
    r.llNum1 = s.llNum1;
    r.llNum2 = s.llNum2;
    r.llNum3 = s.llNum3;
    r.llNum4 = s.llNum4;
    r.llNum5 = s.llNum5;
    r.chState = s.chState;
    r.llNum6 = s.llNum6;
    r.nPriceA = s.nPriceA;
    r.llNum7 = s.llNum7;
    r.nPriceB0 = s.nPriceB[0];
    r.llNum8 = s.llNum8;
    r.nPriceB1 = s.nPriceB[1];
    r.nPriceB2 = s.nPriceB[2];
    r.nPriceB3 = s.nPriceB[3];
    const int64_t a = UnpackInt64(s.pkNum9), b = UnpackInt64(s.pkNum10);
    r.llNum9 = a;
    r.llNum10 = b;
    r.dNumRatio = a != 0 ? double(b) / double(a) : 0.0;
    std::memcpy(r.llRawA, s.llRawA, sizeof r.llRawA);
    r.wNum11 = uint16_t(s.nNum11);
    std::memcpy(r.llRawD, s.llRawD, sizeof r.llRawD);
    r.llRawB1 = s.llRawB1;
    r.llRawB2 = s.llRawB2;
    r.dRawB3 = s.dRawB3;
    r.dRawB4 = s.dRawB4;
    r.dRawB5 = s.dRawB5;
    r.dRawB6 = s.dRawB6;
    std::memcpy(r.nPriceC, s.nPriceC, sizeof r.nPriceC);
    if (s.byKind == 2) {
        std::memcpy(r.adExt82, s.adExt82, sizeof r.adExt82);
        r.dExt83 = s.dExt83;
        r.dExt84 = s.dExt84;
        r.dExt85 = s.dExt85;
        r.nExt86 = s.nExt86;
        r.dExt87 = s.dExt87;
        r.dExt88 = s.dExt88;
        r.dExt89 = s.dExt89;
        r.dExt90 = s.dExt90;
        r.dExt91 = s.dExt91;
        r.dExt92 = s.dExt92;
        r.dExt93 = s.dExt93;
        r.dwExt94 = s.dwExt94;
        r.nExt97 = s.nExt97;
        r.wExt106 = s.wExt106;
        std::memcpy(r.szExt96, s.szExt96, 16);
        std::memcpy(r.szExt101, s.szExt101, 16);
        std::memcpy(r.szExt102, s.szExt102, 32);
        std::memcpy(r.szExt105, s.szExt105, 32);
        r.byExt124 = s.byExt124;
        std::memcpy(r.adwExt99, s.adwExt99, sizeof r.adwExt99);
        r.dwExt100 = s.dwExt100;
        r.dwExt95 = s.dwExt95;
        r.byExt103 = s.byExt103;
        r.byExt104 = s.byExt104;
        r.byExt129 = s.byExt129;
    }
    r.byInfo5 = s.byInfo5;
    r.wInfo6 = s.wInfo6;
    r.wInfo7 = s.wInfo7;
    r.wInfo8 = s.wInfo8;
    std::memcpy(r.llRawE, s.llRawE, sizeof r.llRawE);
    std::memcpy(r.llRawC, s.llRawC, sizeof r.llRawC);
    r.wInfo4 = s.wInfo4;
}

} // namespace

void ToRaw(const CStdCacheQt& s, CRawMultiQt& r) {
    ToRawQt(s, r);
    std::memcpy(r.nBook5Price, s.nBook5Price, sizeof r.nBook5Price);
    for (int i = 0; i < 10; ++i) r.llBook5Vol[i] = UnpackInt64(s.pkBook5Vol[i]);
}

void ToRaw(const CStdCacheQtS& s, CRawMultiQtS& r) {
    ToRawQt(s, r);
    std::memcpy(r.nBook10Price, s.nBook10Price, sizeof r.nBook10Price);
    for (int i = 0; i < 20; ++i) r.llBook10Vol[i] = UnpackInt64(s.pkBook10Vol[i]);
    std::memcpy(r.dwBook10Extra, s.dwBook10Extra, sizeof r.dwBook10Extra);
}

} // namespace domestic_derurir
