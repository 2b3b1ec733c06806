// Answers 8545 and 8546 of the futures server: the values of the requested field ids, written into the
// instruments' quote records; 8545 then tells the containers its request recorded.
//
// A value's width is known only from its field id. An id outside the table, or a body that ends inside a
// record, leaves the rest of the answer out of step, so reading stops there (values stored so far stay).
// Values of an instrument the quote center does not hold are read into a scratch record, so the records
// after it are still read in step.
#include "Marketcore/BufferReader.h"
#include "Marketcore/QuoteCenter.h"  // WM_QUOTE_NOTIFY
#include "Marketcore/QuoteFieldReader.h"
#include "Marketcore/RequestQuoteList.h"
#include "QuoteListCenter.h"

namespace {

StockInfo* StockOf(const MarketCode& code) {
  return QuoteCenter::IsInstanced() ? QuoteCenter::GetInstance()->GetStock(code) : nullptr;
}

// The records ReadQuoteField writes into, created with the instrument's record when it has none.
void EnsureFieldRecords(StockInfo& s) {
  if (!s.snapshot) s.snapshot = std::make_unique<StockSnapshot>();
  if (!s.extendedQuote) s.extendedQuote = std::make_unique<ExtendedQuoteRecord>();
}

bool ReadFieldIds(BufferReader& r, std::vector<uint16_t>& ids) {
  uint16_t f = 0;
  if (!r.ReadUInt16(f)) return false;
  ids.clear();
  for (uint16_t i = 0; i < f; ++i) {
    uint16_t id = 0;
    if (!r.ReadUInt16(id)) return false;
    ids.push_back(id);
  }
  for (uint16_t id : ids) {
    if (!quotefield::IsKnownField(id)) {
      qlc::NoteOnce("field list unknown id", "field-list answer stopped at unknown field id " + std::to_string(id));
      return false;
    }
  }
  return true;
}

// One instrument's values in the order of `ids`; false when the body ends inside them.
bool ReadValues(BufferReader& r, const MarketCode& code, const std::vector<uint16_t>& ids) {
  StockInfo scratch;
  StockInfo* s = StockOf(code);
  if (!s) s = &scratch;
  EnsureFieldRecords(*s);
  for (uint16_t id : ids) quotefield::ReadQuoteField(r, id, s);
  return !r.Failed();
}

bool ReadCode(BufferReader& r, MarketCode& code) {
  int16_t market = 0;
  std::string text;
  if (!r.ReadInt16(market) || !r.ReadString(text)) return false;
  code = MarketCode(static_cast<uint16_t>(market), std::move(text));
  return true;
}

}  // namespace

// `count` records of market, code, field ids and values.
bool CRequestQuoteList::ReadFieldRecords(BufferReader& r, int64_t count) {
  std::vector<uint16_t> ids;
  for (int64_t i = 0; i < count; ++i) {
    MarketCode code;
    if (!ReadCode(r, code) || !ReadFieldIds(r, ids) || !ReadValues(r, code, ids)) return false;
  }
  return true;
}

bool CRequestQuoteList::ResolvePacket8545(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->count == 0) return false;
  BufferReader r(p->body, p->bodyLength > 0 ? static_cast<size_t>(p->bodyLength) : 0);
  int32_t n = 0;
  if (r.Remaining() >= 4) r.ReadInt32(n);
  if (!ReadFieldRecords(r, n)) return false;
  const int32_t answerId = p->requestId;  // the record is packed
  auto it = fieldListContainers_.find(answerId);
  if (it == fieldListContainers_.end()) return true;
  const std::vector<int32_t> containers = std::move(it->second);
  fieldListContainers_.erase(it);
  for (int32_t c : containers) qlc::PostMsgToWndOrContainer(c, WM_QUOTE_NOTIFY, 8545, 0);
  return true;
}

bool CRequestQuoteList::ResolvePacket8546(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->count == 0 || p->bodyLength <= 0) return false;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  uint8_t unused = 0, mode = 0;
  uint16_t n = 0;
  if (!r.ReadUInt8(unused) || !r.ReadUInt8(mode) || !r.ReadUInt16(n)) return false;
  if (mode != 0) return ReadFieldRecords(r, n);
  std::vector<uint16_t> ids;
  if (!ReadFieldIds(r, ids)) return false;
  for (uint16_t i = 0; i < n; ++i) {
    MarketCode code;
    if (!ReadCode(r, code) || !ReadValues(r, code, ids)) return false;
  }
  return true;
}
