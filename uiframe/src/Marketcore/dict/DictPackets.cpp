#include "Marketcore/dict/DictPackets.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

#include "Marketcore/BufferReader.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/dict/DictFieldReaders.h"

namespace dictpkt {

namespace {

constexpr size_t kMaxPacket = 0xFFFF;  // the send record carries the length in 16 bits
constexpr uint32_t kMax719Unpacked = 64u << 20;

class Writer {
 public:
  explicit Writer(std::vector<unsigned char>& out) : out_(out) {}
  template <class T>
  void Put(T value) {
    using U = std::make_unsigned_t<T>;
    const U v = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<unsigned char>(static_cast<uint64_t>(v) >> (8 * i)));
  }
  void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    out_.insert(out_.end(), b, b + n);
  }
  // A NUL-padded field of `size` bytes holding at most size - 1 bytes of text.
  void Field(const std::string& text, size_t size) {
    const size_t n = std::min(text.size(), size - 1);
    Bytes(text.data(), n);
    Zeros(size - n);
  }
  // One length byte and at most 255 bytes.
  void Text(const char* text, size_t max) {
    const size_t n = std::min<size_t>(strnlen(text, max), 255);
    Put(static_cast<uint8_t>(n));
    Bytes(text, n);
  }

 private:
  std::vector<unsigned char>& out_;
};

void PutVersion(Writer& w, const ClientVersion& v) {
  w.Put(static_cast<uint8_t>(v.part[0]));
  w.Put(static_cast<uint8_t>(v.part[1]));
  w.Put(static_cast<uint8_t>(v.part[2]));
  w.Put(static_cast<uint8_t>(0));
  w.Put(static_cast<uint8_t>(v.part[3]));
}

void FinishHeader(std::vector<unsigned char>& packet) {
  const int32_t body = static_cast<int32_t>(packet.size() - kHeaderSize);
  for (int i = 0; i < 4; ++i) packet[i] = static_cast<unsigned char>(static_cast<uint32_t>(body) >> (8 * i));
}

// Fewest bytes one entry of this field list takes on the wire.
size_t MinEntrySize(const std::vector<uint8_t>& fields, bool alias) {
  size_t n = 0;
  for (uint8_t id : fields) {
    if (alias) {
      switch (id) {
        case 1: case 2: case 3: n += 8; break;
        case 4: n += 1; break;
        case 5: n += 2; break;
        case 6: case 7: case 8: n += 1; break;
        case 9: n += 4; break;
        default: break;
      }
    } else {
      switch (id) {
        case 1: case 2: n += 8; break;
        case 3: case 5: case 6: case 7: n += 1; break;
        case 4: case 8: case 9: case 13: case 14: n += 2; break;
        case 11: n += 4; break;
        default: break;
      }
    }
  }
  return n;
}

// One item: the value of every listed field, in the list's order.
template <class Entry>
bool ReadEntry(BufferReader& r, const std::vector<uint8_t>& fields, Entry& e) {
  for (uint8_t id : fields) {
    bool ok;
    if constexpr (std::is_same_v<Entry, StockDictFileItem>)
      ok = ReadStockDictField(e, r, id);
    else
      ok = ReadAliasField(e, r, id);
    if (!ok) return false;
  }
  return true;
}

bool ReadFieldList(BufferReader& r, std::vector<uint8_t>& fields) {
  int8_t k = 0;
  if (!r.ReadInt8(k) || k <= 0) return false;
  fields.resize(static_cast<size_t>(k));
  return r.ReadBytes(fields.data(), fields.size());
}

template <class Entry>
bool ReadEntries(BufferReader& r, const std::vector<uint8_t>& fields, bool alias, uint32_t count,
                 std::vector<Entry>& out) {
  if (count == 0) return true;
  const size_t min = MinEntrySize(fields, alias);
  // Entries that take no bytes would let a count conjure millions of blank entries.
  if (min == 0 || static_cast<uint64_t>(count) * min > r.Remaining()) return false;
  out.resize(count);
  for (Entry& e : out)
    if (!ReadEntry(r, fields, e)) return false;
  return true;
}

template <class Entry>
bool ParseCheckAnswer(const unsigned char* data, size_t size, bool alias, CheckAnswer<Entry>& out) {
  out = CheckAnswer<Entry>{};
  if (data == nullptr || size <= 21) return false;
  BufferReader r(data, size);
  if (!r.ReadUInt8(out.resultType) || out.resultType == 2) return false;
  if (!ReadFieldList(r, out.fields)) return false;
  uint16_t m = 0;
  if (!r.ReadUInt16(m)) return false;
  constexpr size_t kBlockHead = 2 + 1 + 8 + 4;
  if (static_cast<uint64_t>(m) * kBlockHead > r.Remaining()) return false;
  out.blocks.resize(m);
  for (MarketBlock<Entry>& b : out.blocks) {
    if (!r.ReadUInt16(b.market) || !r.ReadUInt8(b.resultFlag) || !r.ReadUInt64(b.seqID) || !r.ReadUInt32(b.count))
      return false;
    if (!ReadEntries(r, out.fields, alias, b.count, b.entries)) return false;
  }
  return true;
}

void PutEntry(Writer& w, const std::vector<uint8_t>& fields, const StockDictFileItem& e) {
  for (uint8_t id : fields) {
    switch (id) {
      case 1: w.Put(e.interID); break;
      case 2: w.Put(e.seqID); break;
      case 3: w.Put(e.valid); break;
      case 4: w.Put(e.market); break;
      case 5: w.Text(e.code, sizeof e.code); break;
      case 6: {
        const std::string utf8 = GbkToUtf8(std::string(e.name, strnlen(e.name, sizeof e.name)).c_str());
        w.Text(utf8.c_str(), utf8.size());
        break;
      }
      case 7: w.Text(e.pinyin, sizeof e.pinyin); break;
      case 8: w.Put(e.type); break;
      case 9: w.Put(e.flag); break;
      case 11: w.Put(e.stockID); break;
      case 13: w.Put(e.status); break;
      case 14: w.Put(e.exttype); break;
      default: break;
    }
  }
}

void PutEntry(Writer& w, const std::vector<uint8_t>& fields, const InternalDetails::AliasInfo& e) {
  for (uint8_t id : fields) {
    switch (id) {
      case 1: w.Put(e.id); break;
      case 2: w.Put(e.seqID); break;
      case 3: w.Put(e.extra); break;
      case 4: w.Put(e.valid); break;
      case 5: w.Put(e.market); break;
      case 6: w.Text(e.code, sizeof e.code); break;
      case 7: {
        const std::string utf8 = GbkToUtf8(std::string(e.name, strnlen(e.name, sizeof e.name)).c_str());
        w.Text(utf8.c_str(), utf8.size());
        break;
      }
      case 8: w.Text(e.spell, 16); break;
      case 9: {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(e.spell[16 + i])) << (8 * i);
        w.Put(v);
        break;
      }
      default: break;
    }
  }
}

template <class Entry>
std::vector<unsigned char> EncodeCheckAnswer(const CheckAnswer<Entry>& a) {
  std::vector<unsigned char> out;
  Writer w(out);
  w.Put(a.resultType);
  w.Put(static_cast<uint8_t>(a.fields.size()));
  for (uint8_t f : a.fields) w.Put(f);
  w.Put(static_cast<uint16_t>(a.blocks.size()));
  for (const auto& b : a.blocks) {
    w.Put(b.market);
    w.Put(b.resultFlag);
    w.Put(b.seqID);
    w.Put(static_cast<uint32_t>(b.entries.size()));
    for (const Entry& e : b.entries) PutEntry(w, a.fields, e);
  }
  // The parsers refuse anything of 21 bytes or less; a short answer is padded at its end.
  if (out.size() <= 21) out.resize(22, 0);
  return out;
}

}  // namespace

void PutHeader(std::vector<unsigned char>& packet, uint16_t packetType, uint32_t window, int32_t requestId) {
  Writer w(packet);
  w.Put(static_cast<int32_t>(0));
  w.Put(packetType);
  w.Put(window);
  w.Put(requestId);
}

std::vector<unsigned char> Build101(const ClientVersion& v, uint32_t window, int32_t requestId) {
  std::vector<unsigned char> p;
  PutHeader(p, 101, window, requestId);
  Writer w(p);
  PutVersion(w, v);
  w.Zeros(4);
  w.Put(static_cast<int32_t>(100));
  w.Field("guest", 32);
  w.Zeros(4);
  w.Field("guest", 32);
  w.Zeros(4);
  w.Zeros(65);
  FinishHeader(p);
  return p;
}

std::vector<unsigned char> Build102(const ClientVersion& v, uint32_t diskId, const std::string& token,
                                    uint32_t window, int32_t requestId) {
  if (kHeaderSize + 89 + token.size() > kMaxPacket) return {};
  std::vector<unsigned char> p;
  PutHeader(p, 102, window, requestId);
  Writer w(p);
  PutVersion(w, v);
  w.Zeros(4);
  w.Put(static_cast<int32_t>(100));
  w.Put(diskId);
  w.Zeros(4 + 1 + 64);
  w.Put(static_cast<uint16_t>(token.size()));
  w.Bytes(token.data(), token.size());
  w.Zeros(1);
  FinishHeader(p);
  return p;
}

std::vector<unsigned char> Build188(const ClientVersion& v, uint32_t diskId, const std::string& user,
                                    const std::string& second, const std::string& clientText,
                                    const std::string& token, uint32_t window, int32_t requestId) {
  if (kHeaderSize + 153 + token.size() > kMaxPacket) return {};
  std::vector<unsigned char> p;
  PutHeader(p, 188, window, requestId);
  Writer w(p);
  PutVersion(w, v);
  w.Zeros(4);
  w.Put(static_cast<int32_t>(100));
  w.Field(token.empty() ? std::string("guest") : user, 32);
  w.Put(diskId);
  w.Field(token.empty() ? std::string("guest") : second, 32);
  w.Zeros(4 + 1);
  w.Field(clientText, 64);
  w.Put(static_cast<uint16_t>(token.size()));
  if (!token.empty()) {
    w.Bytes(token.data(), token.size());
    w.Zeros(1);
  }
  FinishHeader(p);
  return p;
}

std::vector<unsigned char> BuildCheckRequest(uint16_t packetType, uint8_t flag,
                                             const std::vector<MarketDictCheckInfo>& checks,
                                             const std::vector<uint32_t>& fields, uint32_t window,
                                             int32_t requestId) {
  if (checks.size() > 0xFFFF || fields.size() > 0xFF ||
      kHeaderSize + 4 + 22 * checks.size() + fields.size() > kMaxPacket)
    return {};
  std::vector<unsigned char> p;
  PutHeader(p, packetType, window, requestId);
  Writer w(p);
  w.Put(flag);
  w.Put(static_cast<uint16_t>(checks.size()));
  for (const MarketDictCheckInfo& c : checks) {
    w.Put(c.market);
    w.Put(c.seqID);
    w.Put(c.count);
    w.Put(c.sum);
  }
  w.Put(static_cast<uint8_t>(fields.size()));
  for (uint32_t f : fields) w.Put(static_cast<uint8_t>(f));
  FinishHeader(p);
  return p;
}

std::vector<unsigned char> Build719(const std::vector<Md5Item719>& items, uint32_t window, int32_t requestId) {
  if (items.empty() || kHeaderSize + 4 + kMd5Item719Size * items.size() > kMaxPacket) return {};
  std::vector<unsigned char> p;
  PutHeader(p, 719, window, requestId);
  Writer w(p);
  w.Put(static_cast<int32_t>(items.size()));
  for (const Md5Item719& it : items) {
    w.Put(it.kind);
    w.Field(std::string(it.md5, strnlen(it.md5, 32)), 33);
  }
  FinishHeader(p);
  return p;
}

std::vector<unsigned char> Build8132(int32_t requestId) {
  static const uint8_t kMarkets[] = {113, 114, 220, 115, 142, 225};
  std::vector<unsigned char> p;
  PutHeader(p, 8132, 0, requestId);
  Writer w(p);
  w.Put(static_cast<uint8_t>(0x01));
  w.Put(static_cast<uint8_t>(0x0B));
  w.Put(static_cast<uint8_t>(2));
  w.Put(static_cast<int32_t>(sizeof kMarkets));
  w.Bytes(kMarkets, sizeof kMarkets);
  FinishHeader(p);
  return p;
}

const std::vector<uint32_t>& DictFieldIds() {
  static const std::vector<uint32_t> k{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14};
  return k;
}

const std::vector<uint32_t>& AliasFieldIds() {
  static const std::vector<uint32_t> k{1, 2, 3, 4, 5, 6, 7, 8, 9};
  return k;
}

bool ParseDictAnswer(const unsigned char* data, size_t size, DictAnswer& out) {
  return ParseCheckAnswer(data, size, false, out);
}

bool ParseAliasAnswer(const unsigned char* data, size_t size, AliasAnswer& out) {
  return ParseCheckAnswer(data, size, true, out);
}

bool Parse105_107(const unsigned char* data, size_t size, uint64_t& seqID, std::vector<StockDictFileItem>& entries) {
  entries.clear();
  seqID = 0;
  if (data == nullptr || size <= 21) return false;
  BufferReader r(data, size);
  int8_t resultType = 0;
  std::vector<uint8_t> fields;
  if (!r.ReadInt8(resultType) || resultType >= 2 || !ReadFieldList(r, fields)) return false;
  uint32_t count = 0;
  if (!r.Skip(1) || !r.ReadUInt64(seqID) || !r.Skip(8) || !r.ReadUInt32(count)) return false;
  return ReadEntries(r, fields, false, count, entries);
}

bool Parse719(const unsigned char* data, size_t size, std::vector<Item719>& items) {
  items.clear();
  if (data == nullptr || size <= 50) return false;
  BufferReader r(data, size);
  int32_t n = 0;
  if (!r.ReadInt32(n)) return false;
  if (n < 1) return true;
  constexpr size_t kItemHead = 4 + 33 + 4 + 4;
  if (static_cast<uint64_t>(n) * kItemHead > r.Remaining()) return false;
  items.resize(static_cast<size_t>(n));
  for (Item719& it : items) {
    char md5[33];
    uint32_t packed = 0;
    if (!r.ReadInt32(it.kind) || !r.ReadBytes(md5, sizeof md5) || !r.ReadUInt32(it.unpackedLength) ||
        !r.ReadUInt32(packed))
      return false;
    md5[32] = 0;
    it.md5 = md5;
    if (it.unpackedLength > kMax719Unpacked || packed > r.Remaining()) return false;
    it.packed.resize(packed);
    if (!r.ReadBytes(it.packed.data(), packed)) return false;
  }
  return true;
}

bool Parse8132(const unsigned char* data, size_t size, uint8_t& kind, std::vector<MarketCode>& first,
               std::vector<MarketCode>& second) {
  first.clear();
  second.clear();
  if (data == nullptr || size < 6) return false;
  BufferReader r(data, size);
  int32_t count = 0;
  if (!r.Skip(1) || !r.ReadUInt8(kind) || !r.ReadInt32(count) || count < 0) return false;
  if (static_cast<uint64_t>(count) * 33 > r.Remaining()) return false;
  first.reserve(static_cast<size_t>(count));
  second.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    uint8_t market = 0;
    char a[16], b[16];
    if (!r.ReadUInt8(market) || !r.ReadBytes(a, 16) || !r.ReadBytes(b, 16)) return false;
    // Fixed 16-byte fields become plain codes: up to the first NUL.
    first.emplace_back(market, std::string(a, strnlen(a, 16)));
    second.emplace_back(market, std::string(b, strnlen(b, 16)));
  }
  return true;
}

std::vector<unsigned char> EncodeDictAnswer(const DictAnswer& answer) { return EncodeCheckAnswer(answer); }
std::vector<unsigned char> EncodeAliasAnswer(const AliasAnswer& answer) { return EncodeCheckAnswer(answer); }

std::vector<unsigned char> Encode8132(uint8_t kind, const std::vector<MarketCode>& first,
                                      const std::vector<MarketCode>& second) {
  std::vector<unsigned char> out;
  Writer w(out);
  w.Put(static_cast<uint8_t>(0));
  w.Put(kind);
  const size_t n = std::min(first.size(), second.size());
  w.Put(static_cast<int32_t>(n));
  for (size_t i = 0; i < n; ++i) {
    w.Put(static_cast<uint8_t>(first[i].market));
    char a[16] = {}, b[16] = {};
    std::memcpy(a, first[i].code.data(), std::min<size_t>(first[i].code.size(), 16));
    std::memcpy(b, second[i].code.data(), std::min<size_t>(second[i].code.size(), 16));
    w.Bytes(a, 16);
    w.Bytes(b, 16);
  }
  return out;
}

std::vector<unsigned char> Encode719(const std::vector<Item719>& items) {
  std::vector<unsigned char> out;
  Writer w(out);
  w.Put(static_cast<int32_t>(items.size()));
  for (const Item719& it : items) {
    w.Put(it.kind);
    w.Field(it.md5, 33);
    w.Put(it.unpackedLength);
    w.Put(static_cast<uint32_t>(it.packed.size()));
    w.Bytes(it.packed.data(), it.packed.size());
  }
  if (out.size() <= 50) out.resize(51, 0);
  return out;
}

}  // namespace dictpkt
