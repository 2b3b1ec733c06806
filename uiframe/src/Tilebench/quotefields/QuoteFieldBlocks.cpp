#include "QuoteFieldBlocks.h"

#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteRecords.h"

namespace {

// Once per process and block; the formatter asks for every visible cell.
void MissingOnce(const char* what) { NoteMissingNeighbourOnce(L"QuoteFields", what); }

template <int N>
void NoteOnce(const char* what) {
  static const bool noted = (MissingOnce(what), true);
  (void)noted;
}

}  // namespace

QuoteFieldBlocks ReadQuoteFieldBlocks(const StockInfo& info) {
  QuoteFieldBlocks b;
  b.snapshot = info.snapshot.get();
  // The plate record: int32 plate id, uint8 plate type, char[17] name.
  if (info.plate) {
    b.industry = reinterpret_cast<const char*>(info.plate->data() + 5);
    b.industrySize = 17;
  }
  // Not carried by StockInfo yet: these read as absent.
  NoteOnce<0>("StockInfo derivatives extension block");
  NoteOnce<1>("StockInfo option calculation block");
  NoteOnce<2>("StockInfo option contract block");
  NoteOnce<3>("StockInfo finance block fields (financial record layout)");
  NoteOnce<4>("StockInfo after-hours block");
  NoteOnce<5>("StockSnapshot speed reference price, fund units and net asset value");
  return b;
}

double DecodePackedDecimal(uint64_t packed) {
  const uint64_t magnitude = (packed >> 1) & ((uint64_t{1} << 55) - 1);
  const unsigned places = static_cast<unsigned>(packed >> 56);
  double v = static_cast<double>(magnitude);
  for (unsigned i = 0; i < places; ++i) v /= 10.0;
  return (packed & 1) ? -v : v;
}
