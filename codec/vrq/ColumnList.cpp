#include <algorithm>
#include <set>

#include "Convert.h"
#include "Extras.h"
#include "KeyedList.h"

namespace vrq {

namespace {

struct Run {
    int16_t from, to, type, difference;
    int32_t offset, size;
    const CodeEntry* codebook;
    int32_t number;
};

// Runs of consecutive ids with the same coding; offsets advance by the size.
constexpr Run kRuns[] = {
    {0, 6, 1, 1, 30, 4, CB_D4_D6_D8_D16_O32, 5},          {7, 8, 0, 1, 58, 4, CB_H4_H8_H12_D12_D16_D24_O32, 7},
    {9, 9, 0, 0, 66, 4, CB_H4_H8_H12_D12_D16_D24_O32, 7},  {10, 10, 3, 0, 70, 1, nullptr, 1},
    {11, 11, 1, 1, 71, 4, CB_I3_I6_I10_I14_O32, 5},        {12, 13, 0, 1, 75, 4, CB_H4_H8_H12_D12_D16_D24_O32, 7},
    {14, 18, 1, 1, 103, 4, CB_D4_D6_D8_D16_O32, 5},        {19, 20, 0, 1, 123, 4, CB_h6_h8_h12_I12_I16_I24_O32, 7},
    {21, 22, 0, 0, 131, 4, CB_D12_D16_D24_O32_S24, 4},     {23, 23, 0, 0, 139, 4, nullptr, 4},
    {24, 24, 1, 0, 143, 4, nullptr, 4},                    {25, 25, 0, 1, 147, 4, CB_h6_h8_h12_I12_I16_I24_O32, 7},
    {26, 26, 1, 0, 151, 4, nullptr, 4},                    {27, 33, 2, 1, 155, 4, CB_I3_I6_I10_I14_O32, 5},
    {34, 36, 2, 1, 183, 4, CB_C0_I3_I6_I12_O32, 5},        {37, 37, 0, 1, 199, 4, CB_I16_I24_I28_O32, 4},
    {38, 38, 0, 1, 215, 4, CB_I16_I24_I28_O32, 4},         {39, 39, 0, 1, 203, 4, CB_I16_I24_I28_O32, 4},
    {40, 40, 0, 1, 219, 4, CB_I16_I24_I28_O32, 4},         {41, 41, 0, 1, 207, 4, CB_I16_I24_I28_O32, 4},
    {42, 42, 0, 1, 223, 4, CB_I16_I24_I28_O32, 4},         {43, 43, 0, 1, 211, 4, CB_I16_I24_I28_O32, 4},
    {44, 44, 0, 1, 227, 4, CB_I16_I24_I28_O32, 4},         {45, 45, 2, 1, 231, 4, CB_I4_I6_I8_I16_O32, 5},
    {46, 46, 0, 1, 235, 4, CB_I4_I8_I12_I16_I24_O32, 6},   {47, 48, 1, 1, 239, 4, CB_I3_I6_I10_I14_O32, 5},
    {49, 49, 2, 1, 247, 4, CB_I3_I6_I10_I14_O32, 5},       {50, 50, 0, 1, 251, 4, CB_I16_I24_I28_O32, 4},
    {51, 51, 0, 1, 255, 4, CB_I4_I8_I12_I16_I24_O32, 6},   {52, 52, 2, 1, 259, 4, CB_I3_I6_I10_I14_O32, 5},
    {53, 56, 1, 1, 263, 4, CB_C0_I3_I6_I12_O32, 5},        {57, 57, 0, 1, 195, 4, CB_I16_I24_I28_O32, 4},
    {58, 59, 3, 0, 327, 4, nullptr, 4},                    {60, 69, 1, 1, 279, 4, CB_I3_I6_I10_I14_O32, 5},
    {70, 70, 1, 1, 319, 4, CB_I4_I6_I8_I16_O32, 5},        {71, 74, 3, 0, 323, 1, nullptr, 1},
    {75, 87, 2, 1, 335, 4, CB_I3_I6_I10_I14_O32, 5},       {88, 99, 0, 1, 387, 4, CB_H4_H8_H12_D12_D16_D24_O32, 7},
    {100, 109, 2, 1, 435, 4, CB_C0_I3_I6_I12_O32, 5},      {110, 111, 2, 1, 499, 4, CB_C0_I3_I6_I12_O32, 5},
    {112, 117, 1, 1, 475, 4, CB_D4_D6_D8_D16_O32, 5},      {118, 120, 0, 1, 507, 4, CB_I4_I8_I12_I16_I24_O32, 6},
    {121, 123, 0, 1, 519, 4, CB_h6_h8_h12_I12_I16_I24_O32, 7},
};

struct Table {
    ColumnDef defs[kColumnCount];
};
constexpr Table Build() {
    Table t{};
    for (const Run& r : kRuns)
        for (int id = r.from; id <= r.to; ++id)
            t.defs[id] = {int16_t(id), r.type, r.difference, r.offset + (id - r.from) * r.size, r.size, r.codebook,
                          r.number};
    return t;
}
constexpr Table kTable = Build();

bool Carried(uint16_t id) { return id < kColumnCount && ColumnDefTable[id].type != 4; }

void Reindex(ColumnState& s) {
    s.index.clear();
    s.index.reserve(s.rows.size());
    for (uint32_t i = 0; i < s.rows.size(); ++i) s.index.emplace(LoadU32(s.rows[i].data()), i);
}

} // namespace

const ColumnDef ColumnDefTable[kColumnCount] = {
#define VRQ_ROW(i) kTable.defs[i]
#define VRQ_ROWS10(i)                                                                                       \
    VRQ_ROW(i), VRQ_ROW(i + 1), VRQ_ROW(i + 2), VRQ_ROW(i + 3), VRQ_ROW(i + 4), VRQ_ROW(i + 5), VRQ_ROW(i + 6), \
        VRQ_ROW(i + 7), VRQ_ROW(i + 8), VRQ_ROW(i + 9)
    VRQ_ROWS10(0),   VRQ_ROWS10(10),  VRQ_ROWS10(20),  VRQ_ROWS10(30),  VRQ_ROWS10(40),  VRQ_ROWS10(50),
    VRQ_ROWS10(60),  VRQ_ROWS10(70),  VRQ_ROWS10(80),  VRQ_ROWS10(90),  VRQ_ROWS10(100), VRQ_ROWS10(110),
    VRQ_ROW(120),    VRQ_ROW(121),    VRQ_ROW(122),    VRQ_ROW(123),
#undef VRQ_ROWS10
#undef VRQ_ROW
};

int ColumnWireSize(uint16_t id) {
    if (!Carried(id)) return 0;
    const ColumnDef& c = ColumnDefTable[id];
    return c.type == 3 ? c.number : 4;
}

bool DecodeColumnList(const char* packet, int length, ColumnState& s, std::vector<uint32_t>& changed,
                      uint8_t& full) {
    if (!packet || length < 1) return false;
    Body body;
    if (!TakeBody(packet, length, body)) return false;
    if (body.empty && packet[0] == 1) throw CVrqException(1, "vectUncompressdData.size() == 0");
    CPackBuffer& buf = body.buf;
    const uint8_t update = buf.ReadLE<uint8_t>();
    const uint8_t second = buf.ReadLE<uint8_t>();
    if (update == 0) {
        const uint16_t c = buf.ReadLE<uint16_t>();
        if (uint32_t(c) * 2 > buf.Remaining()) ThrowShortRead();
        std::vector<uint16_t> ids(c);
        uint64_t rowSize = 4;
        for (uint16_t& id : ids) {
            id = buf.ReadLE<uint16_t>();
            rowSize += uint64_t(ColumnWireSize(id));
        }
        if (second != 0) {
            std::set<uint16_t> merged(s.columns.begin(), s.columns.end());
            merged.insert(ids.begin(), ids.end());
            s.columns.assign(merged.begin(), merged.end());
        } else {
            s.columns = ids;
        }
        const uint16_t n = buf.ReadLE<uint16_t>();
        if (uint64_t(n) * rowSize > buf.Remaining()) ThrowShortRead();
        if (second == 0) s.rows.clear();
        s.rows.resize(n);
        for (auto& row : s.rows) {
            buf.Read(row.data(), 4);
            for (uint16_t id : ids) {
                const int w = ColumnWireSize(id);
                if (w > 0) buf.Read(row.data() + ColumnDefTable[id].offset, uint32_t(w));
            }
        }
        Reindex(s);
        full = 1;
        return true;
    }
    if (s.rows.empty()) throw CVrqException(2, "vectData.size() == 0");
    uint64_t carried = 0;
    for (uint16_t id : s.columns) carried += Carried(id) ? 1 : 0;
    const uint16_t m = buf.ReadLE<uint16_t>();
    for (uint32_t k = 0; k < m; ++k) {
        const uint32_t key = buf.ReadLE<uint32_t>();
        auto it = s.index.find(key);
        if (it == s.index.end()) ThrowUnknownStock(key, s.rows.size());
        CBitStream stream(buf);
        BitReader r(stream);
        // Every carried column costs a presence bit.
        r.CheckCount(carried);
        auto& held = s.rows[it->second];
        std::array<uint8_t, kColumnRowSize> work = held;
        for (uint16_t id : s.columns)
            if (Carried(id)) DecodeColumnChange(r, ColumnDefTable[id], held.data(), work.data());
        held = work;
        changed.push_back(it->second);
    }
    full = 0;
    return true;
}

void Convert(const uint8_t* row, SRawColumnQuote& o) {
    std::memset(&o, 0, sizeof o);
    const double scale = PriceScale(LoadU32(row));
    auto u = [&](int col) { return LoadU32(row + ColumnDefTable[col].offset); };
    auto p = [&](int col) { return Price(u(col), scale); };
    auto b = [&](int col) { return Big(u(col)); };
    auto s = [&](int col, float n) { return SignedOver(int32_t(u(col)), n); };
    auto bytes = [&](int col, uint8_t* to, size_t n) { std::memcpy(to, row + ColumnDefTable[col].offset, n); };
    o.m_nKey = int32_t(LoadU32(row));
    for (int i = 0; i < 7; ++i) o.m_fCol0_6[i] = p(i);
    for (int i = 0; i < 3; ++i) o.m_nCol7_9[i] = b(7 + i);
    o.m_cCol10 = row[ColumnDefTable[10].offset];
    o.m_fCol11 = p(11);
    o.m_nCol12 = b(12);
    for (int i = 0; i < 5; ++i) o.m_fCol14_18[i] = p(14 + i);
    for (int i = 0; i < 5; ++i) o.m_nCol19_23[i] = b(19 + i);
    o.m_fCol24 = p(24);
    o.m_nCol25 = b(25);
    o.m_fCol26 = p(26);
    for (int i = 0; i < 7; ++i) o.m_fCol27_33[i] = s(27 + i, 1000.0f);
    for (int i = 0; i < 3; ++i) bytes(34 + i, o.m_cCol34_36[i], 4);
    for (int i = 0; i < 4; ++i) o.m_nCol37_43[i] = b(37 + 2 * i), o.m_nCol38_44[i] = b(38 + 2 * i);
    o.m_fCol45 = float(double(int32_t(u(45))) / scale);
    o.m_nCol46 = BigThroughFloat(u(46), 10.0);
    o.m_fCol47_48[0] = float(double(u(47)) / scale / 100.0);
    o.m_fCol47_48[1] = float(double(u(48)) / scale / 100.0);
    o.m_fCol49 = float(double(int32_t(u(49))) / scale / 100.0 / 100.0);
    o.m_nCol50_51[0] = BigThroughFloat(u(50));
    o.m_nCol50_51[1] = BigThroughFloat(u(51));
    o.m_fCol52 = float(double(int32_t(u(52))) / scale);
    for (int i = 0; i < 4; ++i) bytes(53 + i, o.m_cCol53_56[i], 4);
    o.m_nCol57 = b(57);
    bytes(58, o.m_cCol58, 4);
    o.m_fCol59 = float(double(u(59))) / 1000.0f;
    for (int i = 0; i < 6; ++i) o.m_fCol60_65[i] = s(60 + i, 10000.0f);
    for (int i = 0; i < 4; ++i) o.m_fCol66_69[i] = s(66 + i, 10000.0f);
    o.m_fCol70 = p(70);
    for (int i = 0; i < 4; ++i) o.m_cCol71_74[i] = row[ColumnDefTable[71 + i].offset];
    bytes(75, o.m_cCol75, 4);
    for (int i = 0; i < 6; ++i) o.m_fCol76_81[i] = s(76 + i, 10000.0f), o.m_fCol82_87[i] = s(82 + i, 10000.0f);
    for (int i = 0; i < 6; ++i) o.m_nCol88_93[i] = b(88 + i), o.m_nCol94_99[i] = b(94 + i);
    for (int i = 0; i < 12; ++i) bytes(100 + i, o.m_cCol100_111[i], 4);
    for (int i = 0; i < 3; ++i) o.m_fCol112_114[i] = p(112 + i), o.m_fCol115_117[i] = p(115 + i);
    for (int i = 0; i < 3; ++i) o.m_nCol118_120[i] = b(118 + i), o.m_nCol121_123[i] = b(121 + i);
}

} // namespace vrq
