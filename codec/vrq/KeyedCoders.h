#pragma once
// Decoded keyed records and the coders of their change form (internal).
#include "Internal.h"

namespace vrq {

using StockQtItem = RawItem<186>;  // slot 20
using BlockQtItem = RawItem<106>;  // slot 17
using KeyedItem13 = RawItem<88>;
using KeyedItem14 = RawItem<52>;
using KeyedItem15 = RawItem<64>;
using KeyedItem16 = RawItem<24>;
using KeyedItem18 = RawItem<28>;
using KeyedItem19 = RawItem<40>;
static_assert(sizeof(StockQtItem) == 186 && sizeof(BlockQtItem) == 106 && sizeof(KeyedItem13) == 88 &&
              sizeof(KeyedItem14) == 52 && sizeof(KeyedItem15) == 64 && sizeof(KeyedItem16) == 24 &&
              sizeof(KeyedItem18) == 28 && sizeof(KeyedItem19) == 40);

// Byte 11 of a stock record: categories 8, 10, 11 and 12 carry four extra fields.
inline constexpr size_t kStockCategory = 11;
inline bool HasExtraFields(uint8_t category) {
    return category == 8 || category == 10 || category == 11 || category == 12;
}

// Each coder rebuilds `work` (a copy of `base`) from the change bits.
void DecodeStockQtChange(BitReader& r, const StockQtItem& base, StockQtItem& work, uint16_t version);
void DecodeBlockQtChange(BitReader& r, const BlockQtItem& base, BlockQtItem& work, uint16_t version);
void DecodeItem13Change(BitReader& r, const KeyedItem13& base, KeyedItem13& work);
void DecodeItem14Change(BitReader& r, const KeyedItem14& base, KeyedItem14& work);
void DecodeItem15Change(BitReader& r, const KeyedItem15& base, KeyedItem15& work);
void DecodeItem16Change(BitReader& r, const KeyedItem16& base, KeyedItem16& work);
void DecodeItem18Change(BitReader& r, const KeyedItem18& base, KeyedItem18& work);
void DecodeItem19Change(BitReader& r, const KeyedItem19& base, KeyedItem19& work);

// One column of the column-selective quote list.
struct ColumnDef {
    int16_t id;
    int16_t type;        // 0 CBigInt, 1 and 2 int32, 3 raw bytes, 4 not carried
    int16_t difference;  // 1: a change is added to the kept value
    int32_t offset;
    int32_t size;
    const CodeEntry* codebook;
    int32_t number;      // codebook entries, or the byte count of type 3
};
inline constexpr int kColumnCount = 124;
inline constexpr size_t kColumnRowSize = 547;
extern const ColumnDef ColumnDefTable[kColumnCount];  // indexed by column id
// Bytes a full packet carries for a column id (0 for ids it skips).
int ColumnWireSize(uint16_t id);
void DecodeColumnChange(BitReader& r, const ColumnDef& c, const uint8_t* baseRow, uint8_t* row);

} // namespace vrq
