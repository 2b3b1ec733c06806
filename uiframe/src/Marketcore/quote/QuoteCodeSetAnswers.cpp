// Answers of the plate and code-set subscriptions (718, 720, 721, 723/731, 724/793): list-codec streams
// decoded, the quotes stored in the quote center, the requesters told.
#include "ListCompressIf.h"
#include "Marketcore/BufferReader.h"
#include "Marketcore/QuoteCenter.h"  // WM_QUOTE_NOTIFY, WM_FRAME_COMMAND
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/TradeLog.h"
#include "QuoteListCenter.h"
#include "win/window.h"

namespace {

// The packed part of a code-set answer, after its stream header.
struct Packed {
  const char* data = nullptr;
  int32_t length = 0;
};

// Reads the int32 packed length and checks it against the bytes that follow.
bool ReadPacked(BufferReader& r, Packed& out) {
  r.ReadInt32(out.length);
  if (r.Failed() || out.length < 1 || static_cast<size_t>(out.length) > r.Remaining()) return false;
  out.data = reinterpret_cast<const char*>(r.Current());
  return true;
}

void NoteDrop(int packetType, const char* why) {
  qlc::NoteOnce("answer " + std::to_string(packetType) + " dropped: " + why);
}

// Calls one list-codec slot; a failure or anything thrown drops the answer (logged once per packet type).
template <class Rec, class Call>
bool Decode(int packetType, Call call, Rec*& records, int& count, uint8_t& full) {
  records = nullptr;
  count = 0;
  full = 0;
  bool ok = false;
  try {
    ok = call(&records, &count, &full);
  } catch (const std::exception& e) {
    qlc::NoteOnce("answer " + std::to_string(packetType) + " decode threw",
                  "answer " + std::to_string(packetType) + " decode threw: " + e.what());
    return false;
  } catch (...) {
    qlc::NoteOnce("answer " + std::to_string(packetType) + " decode threw");
    return false;
  }
  if (!ok) {
    NoteDrop(packetType, "the list codec refused it");
    return false;
  }
  return records && count > 0;
}

}  // namespace

void CRequestQuoteList::VrqDeleter::operator()(CListCompressIf* p) const { CListCompressIf::FreeInstance(p); }

size_t CRequestQuoteList::CodeSetCodecCount(uint16_t packetType) const {
  switch (packetType) {
    case 718: return codecs718_.size();
    case 720: return codecs720_.size();
    case 721: return codecs721_.size();
    case 723: case 731: return codecsPlate_.size();
    default: return codecs724_.size();
  }
}

// The stream's codec: reset 1 renews it, reset 2 frees it (`*forgotten`), no codec without a reset 1.
CRequestQuoteList::VrqCodec* CRequestQuoteList::CodecForStream(std::map<int32_t, VrqCodec>& table, int32_t key,
                                                                uint8_t reset, bool* forgotten) {
  *forgotten = false;
  auto it = table.find(key);
  if (reset == 2) {
    if (it == table.end()) return nullptr;
    table.erase(it);
    *forgotten = true;
    return nullptr;
  }
  if (reset == 1) {
    VrqCodec fresh(CListCompressIf::CreateInstance());
    if (!fresh) return nullptr;
    return &(table[key] = std::move(fresh));
  }
  return it == table.end() ? nullptr : &it->second;
}

void CRequestQuoteList::NotifyCodeSetRequesters(uint16_t setType, const std::vector<MarketCode>& list, uint8_t full) {
  const std::set<MarketCode> got(list.begin(), list.end());
  std::vector<int32_t> ids;  // std::map walks the requesters in ascending order
  for (const auto& [id, codes] : CodeSets(setType)) {
    for (const MarketCode& c : codes) {
      if (got.count(c)) {
        ids.push_back(id);
        break;
      }
    }
  }
  for (int32_t id : ids) {
    switch (id) {
      case 256: qlc::PostBroadcastCommand(33, 0); break;
      case 512: qlc::PostBroadcastCommand(34, 0); break;
      case 768: qlc::PostBroadcastCommand(35, 0); break;
      case 5120: qlc::PostBroadcastCommand(88, 0); break;
      case 1280: qlc::PostHotContractQuoteRecv(list); break;
      case 2304: {
        const HWND w = qlc::TradeNotifyWindow();
        if (w && IsWindow(w)) PostMessage(w, WM_FRAME_COMMAND, 36, 0);
        break;
      }
      case 1024: case 1536: case 1792: case 2048: case 5376: case 5632: break;
      default: qlc::PostMsgToWndOrContainer(id, WM_QUOTE_NOTIFY, 720, full ? 1 : 0);
    }
  }
}

// Decodes a stock list (slot 20) or block list (slot 17) and hands it to the quote center; `list` gets the
// codes stored. False drops the answer.
bool CRequestQuoteList::DecodeAndStore(uint16_t packetType, bool blocks, CListCompressIf& codec, const char* data,
                                       int32_t length, std::vector<MarketCode>& list, uint8_t& full) {
  int count = 0;
  if (blocks) {
    SRawBlockQtRec* records = nullptr;
    if (!Decode(packetType, [&](SRawBlockQtRec** o, int* c, uint8_t* f) {
          return codec.UncompressBlockQtList(data, length, o, c, f);
        }, records, count, full))
      return false;
    if (tap_) tap_(packetType, records, count);
    qlc::UpdateQuoteList(list, records, count);
    return true;
  }
  SRawStockQtRec* records = nullptr;
  if (!Decode(packetType, [&](SRawStockQtRec** o, int* c, uint8_t* f) {
        return codec.UncompressStockQtList(data, length, o, c, f);
      }, records, count, full))
    return false;
  if (tap_) tap_(packetType, records, count);
  qlc::UpdateQuoteList(list, records, count);
  return true;
}

// 720 and 724/793: stream key, reset flag, packed length, packed data; the requesters of the code sets told.
bool CRequestQuoteList::ResolveCodeSetStream(const QuoteRecvPacket* p, std::map<int32_t, VrqCodec>& table,
                                             uint16_t setType, bool blocks) {
  if (!p || !p->body || p->count == 0 || p->bodyLength <= 9) return false;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  int32_t key = 0;
  uint8_t reset = 0;
  r.ReadInt32(key);
  r.ReadUInt8(reset);
  Packed packed;
  const bool fits = ReadPacked(r, packed);
  if (reset != 2 && !fits) {
    NoteDrop(setType, "its packed length does not fit its body");
    return false;
  }
  bool forgotten = false;
  VrqCodec* codec = CodecForStream(table, key, reset, &forgotten);
  if (forgotten) return true;
  if (!codec) return false;
  std::vector<MarketCode> list;
  uint8_t full = 0;
  if (!DecodeAndStore(setType, blocks, **codec, packed.data, packed.length, list, full)) return false;
  NotifyCodeSetRequesters(setType, list, full);
  return true;
}

bool CRequestQuoteList::ResolvePacket720(const QuoteRecvPacket* p) {
  return ResolveCodeSetStream(p, codecs720_, 720, false);
}

bool CRequestQuoteList::ResolvePacket724(const QuoteRecvPacket* p) {
  return ResolveCodeSetStream(p, codecs724_, p && p->packetType == 793 ? 793 : 724, true);
}

bool CRequestQuoteList::ResolvePacket718(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->count == 0 || p->bodyLength <= 3) return false;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  int32_t key = 0;
  uint8_t reset = 0, n = 0;
  r.ReadInt32(key);
  r.ReadUInt8(reset);
  if (reset == 2) {
    if (r.Failed()) return false;
    bool forgotten = false;
    CodecForStream(codecs718_, key, reset, &forgotten);
    return true;
  }
  r.ReadUInt8(n);
  r.Skip(static_cast<size_t>(n) * 4);  // values the answer carries and nobody reads
  Packed packed;
  if (!ReadPacked(r, packed)) {
    NoteDrop(718, "its count or packed length does not fit its body");
    return false;
  }
  bool forgotten = false;
  VrqCodec* codec = CodecForStream(codecs718_, key, reset, &forgotten);
  if (!codec) return false;
  std::vector<MarketCode> list;
  uint8_t full = 0;
  if (!DecodeAndStore(p->packetType, false, **codec, packed.data, packed.length, list, full)) return false;
  const int32_t id = p->requestId;
  if (IsWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(id))) || id % 256 == 0)
    qlc::PostMsgToWndOrContainer(id, WM_QUOTE_NOTIFY, 718, full ? 1 : 0);
  return true;
}

bool CRequestQuoteList::ResolvePacket721(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->count == 0 || p->bodyLength <= 17) return false;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  uint8_t reset = 0;
  int32_t listType = 0, plate = 0;
  r.Skip(4);
  r.ReadUInt8(reset);
  r.ReadInt32(listType);
  r.ReadInt32(plate);
  Packed packed;
  const bool fits = ReadPacked(r, packed);
  if (reset != 2 && !fits) {
    NoteDrop(721, "its packed length does not fit its body");
    return false;
  }
  bool forgotten = false;
  VrqCodec* codec = CodecForStream(codecs721_, plate, reset, &forgotten);
  if (forgotten) return true;
  if (!codec) return false;
  std::vector<MarketCode> list;
  uint8_t full = 0;
  if (!DecodeAndStore(p->packetType, false, **codec, packed.data, packed.length, list, full)) return false;
  if (full) {
    qlc::FilterMarketCode2Hide(list);
    QuoteListReqItem item;
    item.reqType = static_cast<QuoteListReqType>(listType);
    item.market = 0;
    item.plate = plate;
    GetMarketCodeList(item).swap(list);
  }
  qlc::PostMsgToWndOrContainer(p->requestId, WM_QUOTE_NOTIFY, 721, full ? 1 : 0);
  return true;
}

bool CRequestQuoteList::ResolvePacket723(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->count == 0 || p->bodyLength <= 13) return false;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  int32_t plate = 0;
  r.Skip(5);
  r.ReadInt32(plate);
  if (qlc::DebugLogOpen()) TradeLogF(L"723 Push ContainerID:%d, BKId:%d", p->requestId, plate);
  Packed packed;
  if (!ReadPacked(r, packed)) {
    NoteDrop(723, "its packed length does not fit its body");
    return false;
  }
  // Each plate keeps its own codec: the kept list of one plate is never the base of another's changes.
  VrqCodec& codec = codecsPlate_[plate];
  if (!codec) codec.reset(CListCompressIf::CreateInstance());
  if (!codec) {
    codecsPlate_.erase(plate);
    return false;
  }
  std::vector<MarketCode> list;
  uint8_t full = 0;
  if (!DecodeAndStore(p->packetType, false, *codec, packed.data, packed.length, list, full)) return false;
  if (full) {
    qlc::FilterMarketCode2Hide(list);
    QuoteListReqItem item;
    item.reqType = QUOTE_LIST_PLATE;
    item.market = 0;
    item.plate = plate;
    GetMarketCodeList(item).swap(list);
  }
  qlc::PostMsgToWndOrContainer(p->requestId, WM_QUOTE_NOTIFY, 723, full ? 1 : 0);
  return true;
}
