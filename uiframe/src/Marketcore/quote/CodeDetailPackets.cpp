#include "Marketcore/CodeDetailPackets.h"

#include "Marketcore/BufferReader.h"
#include "Marketcore/CodeRecordPackets.h"
#include "Marketcore/QuoteLink.h"

namespace code_detail {

std::vector<uint8_t> Build901(uint16_t packetType, uint32_t window, int32_t requestId, const MarketCode& code,
                              uint8_t mode, int32_t parameter) {
  QuotePacketWriter w;
  w.U8(static_cast<uint8_t>(code.market));
  w.FixedText(code.code, 23, 23);
  w.U8(mode);
  w.I32(parameter);
  return w.Finish(packetType, window, requestId);
}

std::vector<uint8_t> Build8115(uint32_t window, int32_t requestId, uint8_t subscribe,
                               const std::vector<Record8115>& records) {
  QuotePacketWriter w;
  w.U8(subscribe);
  w.I32(1);
  w.I32(static_cast<int32_t>(records.size()));
  for (const Record8115& r : records) {
    w.I32(r.first);
    w.I32(1);
    w.U8(static_cast<uint8_t>(r.code.market));
    w.FixedText(r.code.code, 16, 16);
    w.I32(r.tradeDate);
    w.U8(r.incremental);
    w.I32(r.startDate);
    w.I32(r.startTime);
    w.I32(r.count);
  }
  return w.Finish(8115, window, requestId);
}

std::vector<uint8_t> Build8544(uint32_t window, int32_t requestId, uint8_t flag,
                               const std::vector<Record8544>& records) {
  QuotePacketWriter w;
  w.U8(flag);
  w.I32(1);
  w.I32(static_cast<int32_t>(records.size()));
  for (const Record8544& r : records) {
    w.I32(r.owner);
    w.I32(1);
    w.U8(static_cast<uint8_t>(r.code.market));
    w.FixedText(r.code.code, 16, 16);
    w.U8(r.startFlag);
    w.U32(static_cast<uint32_t>(static_cast<uint64_t>(r.startOrCount)));
    w.U32(static_cast<uint32_t>(static_cast<uint64_t>(r.startOrCount) >> 32));
    w.I32(r.count);
  }
  return w.Finish(8544, window, requestId);
}

bool Parse515(const char* body, int32_t length, DomesticTicks& out) {
  out = {};
  if (!body || length <= 0) return false;
  BufferReader r(body, static_cast<size_t>(length));
  char code[23];
  DomesticTicks t;
  r.ReadUInt8(t.market);
  r.ReadBytes(code, sizeof code);
  r.ReadInt32(t.count);
  if (r.Failed()) return false;
  t.code = code_record::CodeField(code, sizeof code);
  if (t.count > 0) {
    if (static_cast<size_t>(t.count) > r.Remaining() / kDomesticTickSize) return false;
    t.records = r.Current();
  }
  out = std::move(t);
  return true;
}

bool ParsePackedTicks(const char* body, int32_t length, bool with8544Byte, std::vector<PackedTicks>& out) {
  out.clear();
  if (!body || length <= 0) return false;
  BufferReader r(body, static_cast<size_t>(length));
  int32_t n = 0;
  const size_t fixed = with8544Byte ? 30 : 29;
  if (!r.ReadInt32(n) || n < 0 || static_cast<size_t>(n) > r.Remaining() / fixed) return false;
  std::vector<PackedTicks> records(static_cast<size_t>(n));
  for (PackedTicks& t : records) {
    char code[16];
    r.ReadUInt8(t.market);
    r.ReadBytes(code, sizeof code);
    r.ReadInt32(t.tradeDate);
    if (with8544Byte) r.Skip(1);
    r.ReadInt32(t.firstIndex);
    r.ReadInt32(t.length);
    if (r.Failed() || t.length < 0) return false;
    t.code = code_record::CodeField(code, sizeof code);
    t.data = reinterpret_cast<const char*>(r.Current());
    if (!r.Skip(static_cast<size_t>(t.length))) return false;
  }
  out = std::move(records);
  return true;
}

}  // namespace code_detail
