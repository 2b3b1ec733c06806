#include "Convert.h"

#include <cstring>

namespace vrq {

namespace {

template <class Item>
struct Fields {
    const Item& in;
    double scale;
    uint32_t U(size_t off) const { return in.U32(off); }
    int32_t I(size_t off) const { return in.I32(off); }
    float P(size_t off) const { return Price(U(off), scale); }
    int64_t B(size_t off) const { return Big(U(off)); }
};

template <class Item>
Fields<Item> Read(const Item& in) {
    return {in, PriceScale(in.Key())};
}

template <class Out>
void Zero(Out& out) {
    std::memset(&out, 0, sizeof out);
}

} // namespace

void Convert(const StockQtItem& in, SRawStockQtRec& o) {
    Zero(o);
    const auto f = Read(in);
    o.m_nKey = f.I(0);
    o.m_nValue1 = f.I(4);
    o.m_sValue1 = int16_t(LoadU16(in.b + 8));
    o.m_cByte1 = in.b[10];
    o.m_cCategory = in.b[11];
    o.m_cByte2 = in.b[12];
    for (int i = 0; i < 7; ++i) o.m_fPrice1[i] = f.P(13 + 4 * i);
    for (int i = 0; i < 3; ++i) o.m_nQuantity1[i] = f.B(41 + 4 * i);
    o.m_cByte3 = in.b[53];
    o.m_fValue1 = (o.m_cCategory == 10 || o.m_cCategory == 12) ? float(f.U(54)) / 1000.0f : f.P(54);
    for (int i = 0; i < 4; ++i) o.m_nQuantity2[i] = f.B(58 + 4 * i);
    for (int i = 0; i < 7; ++i) o.m_fPrice2[i] = f.P(74 + 4 * i);
    for (int i = 0; i < 5; ++i) o.m_nQuantity3[i] = f.B(102 + 4 * i);
    o.m_fPrice3 = f.P(122);
    o.m_nQuantity4 = f.B(126);
    o.m_fPrice4 = f.P(130);
    o.m_fValue2 = float(double(f.U(134))) / 1000.0f;
    for (int i = 0; i < 6; ++i) o.m_fRatio1[i] = SignedOver(f.I(138 + 4 * i), 10000.0f);
    for (int i = 0; i < 4; ++i) o.m_fRatio2[i] = SignedOver(f.I(162 + 4 * i), 10000.0f);
    o.m_fPrice5 = f.P(178);
    std::memcpy(o.m_cBytes, in.b + 182, 4);
}

void Convert(const BlockQtItem& in, SRawBlockQtRec& o) {
    Zero(o);
    const auto f = Read(in);
    o.m_nKey = f.I(0);
    std::memcpy(o.m_cBytes1, in.b + 4, 2);
    for (int i = 0; i < 5; ++i) o.m_fPrice1[i] = f.P(6 + 4 * i);
    o.m_nQuantity1[0] = f.B(26);
    o.m_nQuantity1[1] = f.B(30);
    o.m_fValue1 = float(double(f.I(34)) / f.scale);
    o.m_nQuantity2 = BigThroughFloat(f.U(38), 10.0);
    o.m_fPrice2[0] = float(double(f.U(42)) / f.scale / 100.0);
    o.m_fPrice2[1] = float(double(f.U(46)) / f.scale / 100.0);
    o.m_fValue2 = float(double(f.I(50)) / f.scale / 100.0 / 100.0);
    std::memcpy(o.m_cBytes2, in.b + 54, 4);
    o.m_nQuantity3[0] = BigThroughFloat(f.U(58));
    o.m_nQuantity3[1] = BigThroughFloat(f.U(62));
    o.m_fValue3 = float(double(f.I(66)) / f.scale);
    for (int i = 0; i < 4; ++i) o.m_nValues[i] = f.I(70 + 4 * i);
    for (int i = 0; i < 5; ++i) o.m_fPrice3[i] = f.P(86 + 4 * i);
}

void Convert(const KeyedItem19& in, SRawTurnoverRec& o) {
    Zero(o);
    const auto f = Read(in);
    o.m_nKey = f.I(0);
    o.m_fPrice1[0] = f.P(4), o.m_fPrice1[1] = f.P(8);
    for (int i = 0; i < 5; ++i) o.m_nQuantity[i] = f.B(12 + 4 * i);
    o.m_fPrice2[0] = f.P(32), o.m_fPrice2[1] = f.P(36);
}

void Convert(const KeyedItem18& in, SRawPriceRec& o) {
    Zero(o);
    const auto f = Read(in);
    o.m_nKey = f.I(0);
    for (int i = 0; i < 3; ++i) o.m_fPrice[i] = f.P(4 + 4 * i);
    o.m_fValue = float(double(f.U(16)) / 100.0);
    o.m_nValues[0] = f.I(20), o.m_nValues[1] = f.I(24);
}

void Convert(const KeyedItem16& in, SRawChangeRec& o) {
    Zero(o);
    const auto f = Read(in);
    o.m_nKey = f.I(0);
    o.m_nQuantity = f.B(4);
    o.m_fValue1 = SignedOver(f.I(8), 100.0f);
    o.m_nValues[0] = f.I(12), o.m_nValues[1] = f.I(16);
    o.m_fValue2 = SignedOver(f.I(20), 100.0f);
}

void Convert(const KeyedItem15& in, SRawRatioRec& o) {
    Zero(o);
    const auto f = Read(in);
    o.m_nKey = f.I(0);
    o.m_fPrice[0] = f.P(4), o.m_fPrice[1] = f.P(8);
    o.m_nQuantity = f.B(12);
    for (int g = 0; g < 4; ++g) {
        const size_t at = 16 + 12 * size_t(g);
        o.m_Groups[g].m_fValue1 = SignedOver(f.I(at), 100.0f);
        o.m_Groups[g].m_nValue = f.I(at + 4);
        o.m_Groups[g].m_fValue2 = SignedOver(f.I(at + 8), 100.0f);
    }
}

void Convert(const KeyedItem14& in, SRawVolumeSplitRec& o) {
    Zero(o);
    const auto f = Read(in);
    o.m_nKey = f.I(0);
    o.m_fPrice[0] = f.P(4), o.m_fPrice[1] = f.P(8);
    for (int i = 0; i < 10; ++i) o.m_nQuantity[i] = f.B(12 + 4 * i);
}

void Convert(const KeyedItem13& in, SRawStatsRec& o) {
    Zero(o);
    const auto f = Read(in);
    o.m_nKey = f.I(0);
    o.m_fPrice[0] = f.P(4), o.m_fPrice[1] = f.P(8);
    o.m_nQuantity1 = f.B(12);
    for (int i = 0; i < 7; ++i) o.m_fValues[i] = SignedOver(f.I(16 + 4 * i), 1000.0f);
    for (int i = 0; i < 3; ++i) o.m_nValues[i] = f.I(44 + 4 * i);
    for (int i = 0; i < 8; ++i) o.m_nQuantity2[i] = f.B(56 + 4 * i);
}

void Convert(const MinuteBarItem& in, double scale, SRawKLineRec& o) {
    Zero(o);
    o.m_nStamp = in.stamp;
    o.m_dOpen = double(uint32_t(in.open)) / scale;
    o.m_dHigh = double(uint32_t(in.high)) / scale;
    o.m_dLow = double(uint32_t(in.low)) / scale;
    o.m_dClose = double(uint32_t(in.close)) / scale;
    o.m_dExtra = double(uint32_t(in.extra)) / (scale * 10);
    o.m_nQuantity1 = Big(in.quantity[0]);
    o.m_dQuantity2 = double(Big(in.quantity[1]));
    o.m_nQuantity3 = int32_t(uint32_t(uint64_t(Big(in.quantity[2]))));
    o.m_nQuantity4 = Big(in.quantity[3]);
    o.m_nQuantity5 = Big(in.quantity[4]);
    o.m_nQuantity6 = Big(in.quantity[5]);
    o.m_dNumber1 = double(uint32_t(in.number1)) / scale;
    o.m_dNumber2 = double(uint32_t(in.number2)) / scale;
}

void Convert(const FundFlowItem& in, SRawFlowRec& o) {
    Zero(o);
    o.m_nDate = in.date;
    for (int i = 0; i < 4; ++i) {
        o.m_dAmount1[i] = double(in.flow.m_xAmount1[i].GetValue());
        o.m_dAmount2[i] = double(in.flow.m_xAmount2[i].GetValue());
        o.m_nVolume1[i] = in.flow.m_xVolume1[i].GetValue();
        o.m_nVolume2[i] = in.flow.m_xVolume2[i].GetValue();
        o.m_nCount1[i] = in.flow.m_nCount1[i];
        o.m_nCount2[i] = in.flow.m_nCount2[i];
    }
}

void Convert(const DayKlineItem& in, uint8_t market, uint8_t type, SRawBarRec& o) {
    Zero(o);
    const double scale = (market == 10 || market == 12) ? 10000.0 : 1000.0;
    o.m_nDate = in.date;
    o.m_fOpen = Price(uint32_t(in.open), scale);
    o.m_fClose = Price(uint32_t(in.close), scale);
    o.m_fHigh = Price(uint32_t(in.high), scale);
    o.m_fLow = Price(uint32_t(in.low), scale);
    const int64_t volume = Big(in.volume);
    const bool hundreds = market == 90 || type == 1 || type == 5;
    o.m_nVolume = int32_t(uint32_t(uint64_t(hundreds ? volume / 100 : volume)));
    o.m_dAmount = double(Big(in.amount));
}

} // namespace vrq
