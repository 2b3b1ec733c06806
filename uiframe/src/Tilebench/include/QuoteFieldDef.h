// The quote column table (99 column definitions, one per field id) and the one formatter that turns a
// field of an instrument's quote record into display text, shared by every quote list of the element
// library.
//
// Thread affinity: the table is built once (safe against concurrent first calls) and only read after;
// FormatQuoteFieldValue runs on the UI thread, which owns the quote records it reads (and, for an
// empty name, writes).
#pragma once

#include <cstdint>
#include <map>

#include "ModuleProtocol.h"
#include "QuoteFieldBlocks.h"
#include "mfc/cstring.h"

struct StockInfo;

struct QuoteFieldDef {
  int32_t id = 0;
  char16_t title[24] = {};  // zero-terminated
  int32_t width = 0;        // pixels at 100 %
  int32_t alignment = 0;    // 0 left, 1 centre, 2 right
  int32_t kind = 0;         // 0 text, 1 number, 2 large quantity
};

class FRAME_EXPORT QuoteFieldDefMap {
 public:
  static constexpr int kFieldCount = 99;

  // Ids 0-98 only (callers take ids from the table or from their own fixed lists).
  QuoteFieldDef GetQuoteFieldDef(int id) const;
  // Display text of field `id` of `info`; empty for a null record or one without a snapshot. Fills an
  // empty name of `info` from the dictionary record (name rule).
  CString FormatQuoteFieldValue(StockInfo* info, int id) const;
  // The same over blocks in hand; `info` supplies the name, code, market, types and decimals.
  CString FormatQuoteFieldValue(StockInfo* info, const QuoteFieldBlocks& blocks, int id) const;

 private:
  friend FRAME_EXPORT QuoteFieldDefMap* GetQuoteFieldDefMap();

// True when the display text of field `id` follows from one number of the record alone, whatever else the
// record holds; that number in *value. Anything made from the text may be kept and reused while it stays.
FRAME_EXPORT bool QuoteFieldSoleValue(const StockInfo& info, int id, double* value);
  QuoteFieldDefMap();

  struct Row {
    const char16_t* title;
    int32_t width, alignment, kind;
  };
  std::map<int32_t, Row> rows_;
};

FRAME_EXPORT QuoteFieldDefMap* GetQuoteFieldDefMap();

// True when the display text of field `id` follows from one number of the record alone, whatever else the
// record holds; that number in *value. Anything made from the text may be kept and reused while it stays.
FRAME_EXPORT bool QuoteFieldSoleValue(const StockInfo& info, int id, double* value);

// Price/earnings ratios of an instrument; 0 when they cannot be computed.
FRAME_EXPORT float GetDynamicPeRatio(const StockInfo* info);
FRAME_EXPORT float GetStaticPeRatio(const StockInfo* info);
FRAME_EXPORT float GetTtmPeRatio(const StockInfo* info);

// Last is zero and the instrument is a stock or fund.
FRAME_EXPORT bool IsUnpricedStockOrFund(const StockInfo* info);
// Underlying price over the option's last price; 0 without the snapshot or the calculation block.
FRAME_EXPORT double GetOptionLeverage(const StockInfo* info);
