// The answers and pushes of the quote-record and snapshot subscriptions: 725, 737, 791, 812 and 8111.
// Each body is parsed (and, for 8111, decoded) whole before anything is stored, so a body that does not
// fit or a record that does not decode drops the packet and leaves the stored quotes as they were.
#include <cstring>
#include <exception>

#include "Marketcore/CodeRecordPackets.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestCodeRecord.h"
#include "Marketcore/TradeLog.h"
#include "MultiCompressIf.h"
#include "RawRecords.h"
#include "quote/SubscriptionSend.h"

using domestic_derurir::CMultiCompressIf;

namespace {

constexpr int32_t kSnapshotAnswer = code_record::kSnapshotTraffic;

bool HasBody(const QuoteRecvPacket* p) { return p && p->body && p->bodyLength > 0 && p->count != 0; }

bool CodeOfNumber(const uint8_t* record, MarketCode& out) {
  int32_t number = 0;
  std::memcpy(&number, record, 4);
  char text[32] = {};
  char kind = 0;
  if (CCovertMarket::ConvertMarketToChar(static_cast<unsigned>(number), text, kind) == -1) return false;
  out = MarketCode(static_cast<uint8_t>(kind), code_record::CodeField(text, sizeof text));
  return true;
}

template <class Record>
std::vector<Record> CopyRecords(const code_record::FixedRecords& r) {
  static_assert(std::is_trivially_copyable_v<Record>);
  std::vector<Record> out(r.count);
  std::memcpy(static_cast<void*>(out.data()), r.first, r.count * sizeof(Record));
  return out;
}

bool FixedOrDrop(const QuoteRecvPacket* p, size_t size, code_record::FixedRecords& r) {
  if (!HasBody(p)) return false;
  if (code_record::ParseFixedRecords(p->body, p->bodyLength, size, r)) return true;
  NoteDroppedAnswer(p->serverType, p->packetType);
  return false;
}

}  // namespace

bool CRequestCodeRecord::ResolvePacket725(const QuoteRecvPacket* p) {
  static_assert(sizeof(_QUOTEREC_OPTION) == code_record::kOptionRecordSize);
  code_record::FixedRecords raw;
  if (!FixedOrDrop(p, sizeof(_QUOTEREC_OPTION), raw)) return false;
  const auto records = CopyRecords<_QUOTEREC_OPTION>(raw);
  QuoteCenter* center = QuoteCenter::GetInstance();
  center->UpdateQuoteList(records.data(), static_cast<int>(records.size()));
  std::set<int32_t> containers;
  for (size_t i = 0; i < raw.count; ++i) {
    MarketCode code;
    if (!CodeOfNumber(raw.at(i), code)) continue;
    if (p->requestId == kSnapshotAnswer) CollectSnapshotContainers(containers, code);
    else CollectRecordContainers(containers, 737, code);
    NotifyKLineQuote(CodePeriod(code.market, 7, code.code), 737, 0);
  }
  PostToContainers(containers, 737, false);
  return true;
}

bool CRequestCodeRecord::ResolvePacket737(const QuoteRecvPacket* p) {
  static_assert(sizeof(QuoteRecord) == code_record::kQuoteRecordSize);
  code_record::FixedRecords raw;
  if (!FixedOrDrop(p, sizeof(QuoteRecord), raw)) return false;
  const auto records = CopyRecords<QuoteRecord>(raw);
  QuoteCenter::GetInstance()->UpdateQuoteList(records.data(), static_cast<int>(records.size()));
  std::set<int32_t> containers;
  for (const QuoteRecord& r : records)
    CollectRecordContainers(containers, 737, MarketCode(r.market, code_record::CodeField(r.code, sizeof r.code)));
  PostToContainers(containers, 737, false);
  return true;
}

bool CRequestCodeRecord::ResolvePacket812(const QuoteRecvPacket* p) {
  static_assert(sizeof(QuoteRecord_VZ) == code_record::kIndexFutRecordSize);
  code_record::FixedRecords raw;
  if (!FixedOrDrop(p, sizeof(QuoteRecord_VZ), raw)) return false;
  const auto records = CopyRecords<QuoteRecord_VZ>(raw);
  QuoteCenter::GetInstance()->UpdateGZVZQuoteList(records.data(), static_cast<int>(records.size()));
  std::set<int32_t> containers;
  for (size_t i = 0; i < raw.count; ++i) {
    MarketCode code;
    if (!CodeOfNumber(raw.at(i), code)) continue;
    CollectRecordContainers(containers, 812, code);
    NotifyKLineQuote(CodePeriod(code.market, 7, code.code), 812, 0);
  }
  PostToContainers(containers, 812, false);
  return true;
}

bool CRequestCodeRecord::ResolvePacket791(const QuoteRecvPacket* p) {
  static_assert(sizeof(QUOTERECBIT) == code_record::kBitRecordSize);
  if (!HasBody(p)) return false;
  std::vector<code_record::BitRecord> expanded;
  if (!code_record::Parse791(p->body, p->bodyLength, expanded)) {
    NoteDroppedAnswer(p->serverType, p->packetType);
    return false;
  }
  std::vector<QUOTERECBIT> records(expanded.size());
  std::memcpy(static_cast<void*>(records.data()), expanded.data(), expanded.size() * sizeof(QUOTERECBIT));
  std::set<int32_t> containers;
  for (const auto& r : expanded) {
    const MarketCode code = code_record::BitRecordCode(r);
    if (p->requestId == kSnapshotAnswer) CollectSnapshotContainers(containers, code);
    else CollectRecordContainers(containers, 737, code);
  }
  QuoteCenter::GetInstance()->UpdateQuoteList(records.data(), static_cast<int>(records.size()));
  for (const auto& r : expanded) {
    const MarketCode code = code_record::BitRecordCode(r);
    NotifyKLineQuote(CodePeriod(code.market, 7, code.code), 737, 0);
  }
  PostToContainers(containers, 737, false);
  return true;
}

bool CRequestCodeRecord::ResolvePacket8111(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength <= 0) return false;
  try {
    switch (p->serverType) {
      case QUOTE_SERVER_DERURIR:
      case QUOTE_SERVER_DERURIR_LEVEL2: return Resolve8111Futures(p);
      case QUOTE_SERVER_MDS: return Resolve8111Overseas(p);
      default: return true;
    }
  } catch (const std::exception&) {
    TradeLogF(L"catch exception  8111 Push ContainerID:%d", p->requestId);
    return false;
  }
}

bool CRequestCodeRecord::Resolve8111Futures(const QuoteRecvPacket* p) {
  std::vector<code_record::Packed8111> packed;
  if (!code_record::Parse8111(p->body, p->bodyLength, packed)) {
    NoteDroppedAnswer(p->serverType, 8111);
    return false;
  }
  DecoderMap& decoders = *DecodersOf(p->serverType);
  QuoteCenter* center = QuoteCenter::GetInstance();
  struct Decoded {
    MarketCode code;
    domestic_derurir::CRawMultiQtS record;
  };
  // Every record is decoded before any is stored: a bad one drops the packet whole.
  std::unique_ptr<Decoded[]> decoded(new Decoded[packed.size()]);
  for (size_t i = 0; i < packed.size(); ++i) {
    const code_record::Packed8111& r = packed[i];
    Decoded& d = decoded[i];
    d.code = MarketCode(r.market, r.code);
    auto it = decoders.find(d.code);
    if (it == decoders.end()) {
      // The futures version serves both futures links.
      CMultiCompressIf* made = CMultiCompressIf::CreateInstance(center->GetZdxVersion(QUOTE_SERVER_DERURIR));
      if (!made) return false;
      it = decoders.emplace(d.code, Decoder(made)).first;
    }
    std::memset(static_cast<void*>(&d.record), 0, sizeof d.record);
    if (r.length < 1 || !it->second->UncompressCRawMultiQtS(r.data, r.length, &d.record)) {
      NoteUndecodableAnswer(p->serverType, 8111);
      return false;
    }
  }
  std::set<int32_t> containers;
  std::vector<uint8_t> marks;
  for (size_t i = 0; i < packed.size(); ++i) {
    Decoded& d = decoded[i];
    if (p->requestId == kSnapshotAnswer) CollectSnapshotContainers(containers, d.code);
    else MarkRecordContainers(marks, 8111, d.code);
    center->UpdateWpQuoteList(&d.record, d.code);
    NotifyKLineQuote(CodePeriod(d.code.market, 7, d.code.code), 8111, 0);
  }
  for (size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) containers.insert(RecordContainerId(i));
  PostToContainers(containers, 8111, true);
  return true;
}

bool CRequestCodeRecord::Resolve8111Overseas(const QuoteRecvPacket* p) {
  std::vector<code_record::Packed8111> packed;
  if (!code_record::Parse8111(p->body, p->bodyLength, packed)) {
    NoteDroppedAnswer(p->serverType, 8111);
    return false;
  }
  for (const code_record::Packed8111& r : packed) {
    const MarketCode code(ConvertTOCOMRealTimeMarket2DelayMarket(r.market), r.code);
    if (!GetWpDecoder(code)) return false;
  }
  return true;
}
