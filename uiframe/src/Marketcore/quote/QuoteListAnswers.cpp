// Answers 8110 of the futures (8) and overseas (5) servers: one multi-field decoder per answer stream, the
// quotes stored in the quote center, the list kept in the code-list store, the containers told.
#include <cstring>

#include "Marketcore/BufferReader.h"
#include "Marketcore/QuoteCenter.h"  // WM_QUOTE_NOTIFY, WM_FRAME_COMMAND
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/TradeLog.h"
#include "MultiCompressIf.h"
#include "QuoteListCenter.h"
#include "win/codepage.h"
#include "win/window.h"

namespace {

using domestic_derurir::CMultiCompressIf;
using FutQt = domestic_derurir::CRawMultiQt;

// The head of an 8110 answer body, read through one bounded reader.
struct Answer8110 {
  uint8_t reset = 0;
  uint8_t kind = 0;
  uint8_t market = 0;
  std::string block;  // kind 2
  const char* data = nullptr;
  int32_t length = 0;
};

// False when the body is too short or its packed length does not fit the bytes that follow.
bool ReadAnswer8110(const QuoteRecvPacket& p, Answer8110& a) {
  BufferReader r(p.body, static_cast<size_t>(p.bodyLength));
  r.ReadUInt8(a.reset);
  r.ReadUInt8(a.kind);
  if (a.kind == 2) {
    char code[16];
    r.ReadBytes(code, sizeof code);
    a.block.assign(code, strnlen(code, sizeof code));  // 16 bytes need not end in a zero
  } else {
    r.ReadUInt8(a.market);
  }
  r.ReadInt32(a.length);
  if (r.Failed() || a.length < 1 || static_cast<size_t>(a.length) > r.Remaining()) return false;
  a.data = reinterpret_cast<const char*>(r.Current());
  return true;
}

std::string Code16(const char* code) { return std::string(code, strnlen(code, 16)); }

int ItemTypeOfBlock(const std::string& code) {
  static const std::pair<const char*, int> kBlocks[] = {{"MK0791", 3}, {"MK0830", 4}, {"MK0604", 5},
                                                        {"MK0603", 6}, {"MK0792", 7}, {"MK0002", 11}};
  for (const auto& [name, type] : kBlocks)
    if (code == name) return type;
  return 1;
}

QuoteListReqItem ItemOfAnswer(const Answer8110& a, int server, int32_t answerId) {
  QuoteListReqItem item;
  item.reqType = QUOTE_LIST_PLATE;
  item.market = 0;
  item.plate = 0;
  auto setType = [&](int t) { item.reqType = static_cast<QuoteListReqType>(t); };
  switch (a.kind) {
    case 2: setType(ItemTypeOfBlock(a.block)); break;
    case 0:
      setType(0);
      item.market = server == 5 ? qlc::AnswerMarket(a.market) : a.market;
      break;
    case 1: setType(8); break;
    case 10:
      if (a.market == 3) setType(2);
      if (a.market == 51) setType(4);
      break;
    case 13:
      if (server == 8) setType(3);
      break;
    case 15:
      if (server == 8) {
        setType(9);
        item.plate = answerId;
      }
      break;
    default: break;
  }
  return item;
}

void LogDecodeFailure(int server, const Answer8110& a, int32_t answerId, const char* why) {
  const char* wp = server == 5 ? "wp " : "";
  char line[256];
  if (a.kind == 2) {
    std::snprintf(line, sizeof line, "catch exception %s8110 Push ContainerID:%d, ReqType:%d, BlockID:%s (%s)", wp,
                  answerId, a.kind, a.block.c_str(), why);
  } else if (a.kind == 1) {
    std::snprintf(line, sizeof line, "catch exception %s8110 Push ContainerID:%d, ReqType:%d, ownChoice (%s)", wp,
                  answerId, a.kind, why);
  } else {
    std::snprintf(line, sizeof line, "catch exception %s8110 Push ContainerID:%d, ReqType:%d, Market:%d (%s)", wp,
                  answerId, a.kind, a.market, why);
  }
  // Once per server and kind: a hostile stream must not flood the log.
  qlc::NoteOnce("8110 decode " + std::to_string(server) + "/" + std::to_string(a.kind), line);
}

}  // namespace

void CRequestQuoteList::ZdxDeleter::operator()(void* p) const {
  if (!p) return;
  if (serverType == 8)
    CMultiCompressIf::FreeInstance(static_cast<CMultiCompressIf*>(p));
  else
    freeInterface(p);
}

CRequestQuoteList::ZdxDecoder CRequestQuoteList::NewDecoder(int serverType) {
  const uint16_t version = qlc::ZdxVersion(serverType);
  void* p = serverType == 8 ? static_cast<void*>(CMultiCompressIf::CreateInstance(version))
                            : createInterfaceWithVersion(version);
  return ZdxDecoder(p, ZdxDeleter{serverType});
}

size_t CRequestQuoteList::DecoderCount(int serverType) const {
  const DecoderTables& t = serverType == 8 ? futures_ : overseas_;
  return t.blocks.size() + t.streams.size() + t.codeLists.size();
}

void CRequestQuoteList::ClearBlockDecoders() { futures_.blocks.clear(); }
void CRequestQuoteList::ClearStreamDecoders() { futures_.streams.clear(); }
void CRequestQuoteList::ClearCodeListDecoders() { futures_.codeLists.clear(); }
void CRequestQuoteList::ClearWpBlockDecoders() { overseas_.blocks.clear(); }
void CRequestQuoteList::ClearWpStreamDecoders() { overseas_.streams.clear(); }
void CRequestQuoteList::ClearWpCodeListDecoders() { overseas_.codeLists.clear(); }

// The stream's decoder: renewed by a reset flag 1, created only by one; null when the answer must be dropped.
CRequestQuoteList::ZdxDecoder* CRequestQuoteList::FindOrRenew(std::map<ListStreamKey, ZdxDecoder>& table,
                                                              const ListStreamKey& key, uint8_t reset,
                                                              int serverType) {
  auto it = table.find(key);
  if (it != table.end() && reset != 1) return &it->second;
  if (reset != 1) return nullptr;
  ZdxDecoder fresh = NewDecoder(serverType);
  if (!fresh) {
    qlc::NoteOnce("8110 decoder of server " + std::to_string(serverType) + " version " +
                  std::to_string(qlc::ZdxVersion(serverType)) + " cannot be created");
    if (it != table.end()) table.erase(it);
    return nullptr;
  }
  return &(table[key] = std::move(fresh));
}

bool CRequestQuoteList::ResolvePacket8110(const QuoteRecvPacket* p, uint8_t* full) {
  if (full) *full = 0;
  if (!p || !p->body || p->count == 0 || p->bodyLength <= 6) return false;
  const int server = p->serverType;
  const int32_t answerId = p->requestId;
  Answer8110 a;
  const bool fits = ReadAnswer8110(*p, a);
  if (qlc::DebugLogOpen())
    TradeLogF(L"8110 Push ContainerID:%d, ReqType:%d, Market:%d", answerId, a.kind, a.market);
  if (server != 8 && server != 5) return true;
  if (!fits) {
    qlc::NoteOnce("8110 answer of server " + std::to_string(server) + " kind " + std::to_string(a.kind) +
                  " dropped: its packed length does not fit its body");
    return false;
  }

  DecoderTables& tables = Tables(server);
  ZdxDecoder* decoder = nullptr;
  if (a.kind == 2) {
    auto it = tables.blocks.find(a.block);
    if (it != tables.blocks.end()) {
      decoder = &it->second;
    } else if (a.reset == 1) {
      ZdxDecoder fresh = NewDecoder(server);
      if (fresh)
        decoder = &(tables.blocks[a.block] = std::move(fresh));
      else
        qlc::NoteOnce("8110 decoder of server " + std::to_string(server) + " version " +
                      std::to_string(qlc::ZdxVersion(server)) + " cannot be created");
    }
  } else if (a.kind == 1) {
    decoder = FindOrRenew(tables.codeLists, {answerId, 1, static_cast<uint8_t>(server)}, a.reset, server);
  } else if (a.kind == 14 && server == 8) {
    return false;
  } else {
    decoder = FindOrRenew(tables.streams, {answerId, a.kind, a.market}, a.reset, server);
  }
  if (!decoder) return false;

  FutQt* records = nullptr;
  int count = 0;
  bool isFull = false;
  bool ok = false;
  try {
    ok = server == 8 ? static_cast<CMultiCompressIf*>(decoder->get())
                           ->UncompressCRawMultiQtArray(a.data, a.length, &records, &count, &isFull)
                     : uncompressCRawMultiQtArray(decoder->get(), a.data, a.length, &records, &count, &isFull);
  } catch (const std::exception& e) {
    LogDecodeFailure(server, a, answerId, e.what());
    return false;
  } catch (...) {
    LogDecodeFailure(server, a, answerId, "unknown");
    return false;
  }
  if (!ok || count < 0 || (count > 0 && !records)) {
    LogDecodeFailure(server, a, answerId, "decode failed");
    return false;
  }
  if (full) *full = isFull ? 1 : 0;

  if (server == 8 && a.kind != 1 && qlc::DebugLogOpen()) {
    for (int i = 0; i < count; ++i) {
      const std::wstring code = win::MultiByteToWide(Code16(records[i].szCode), 936);
      const int64_t today = records[i].llNum5, previous = records[i].llNum6;
      const auto increase = static_cast<int>(static_cast<uint64_t>(today) - static_cast<uint64_t>(previous));
      TradeLogF(L"Code %s TodayPosition %d, PrePosition %d, incrPostion %d", code.c_str(), static_cast<int>(today),
                static_cast<int>(previous), increase);
    }
  }

  std::vector<MarketCode> list;
  if (tap_) tap_(8110, records, count);
  qlc::UpdateWpQuoteList(server, list, records, count);
  if (a.kind == 1) {
    if (answerId == 1280) qlc::PostHotContractQuoteRecv(list);
    if (isFull) {
      qlc::FilterMarketCode2Hide(list);
      if (server == 5) qlc::FilterCMEMarketCodeWhenUnsign(list);
      QuoteListReqItem own;
      own.reqType = static_cast<QuoteListReqType>(8);
      GetMarketCodeList(own).swap(list);
    }
    if (!IsReservedListId(answerId)) {
      QuoteListReqItem own;
      own.reqType = static_cast<QuoteListReqType>(8);
      NotifyListAnswer(own, answerId, isFull ? 1 : 0, false);
    }
    return true;
  }

  const QuoteListReqItem item = ItemOfAnswer(a, server, answerId);
  if (isFull) StoreListOfAnswer(item, server == 8 && a.kind == 4, server, list);
  NotifyListAnswer(item, answerId, isFull ? 1 : 0, server == 5 && a.kind == 0 && a.market == 246);
  return true;
}

void CRequestQuoteList::StoreListOfAnswer(const QuoteListReqItem& item, bool relatedKind, int serverType,
                                          std::vector<MarketCode>& list) {
  qlc::FilterMarketCode2Hide(list);
  if (serverType == 5) qlc::FilterCMEMarketCodeWhenUnsign(list);
  if (relatedKind) {
    if (list.empty()) return;
    MarketType type;
    if (!qlc::StockMarketType(list.back(), type)) return;
    if (type.market == 159 && !qlc::StockMarketType(list.front(), type)) return;
    GetRelatedMarketCodeList(type).swap(list);
    return;
  }
  if (item.reqType == 0 && (item.market == 104 || item.market == 246)) {
    StoreCombinedMarketList(list, item.market);
    return;
  }
  QuoteListReqItem key = item;
  if (serverType == 5) key.plate = 0;
  GetMarketCodeList(key).swap(list);
}

void CRequestQuoteList::NotifyListAnswer(const QuoteListReqItem& item, int32_t answerId, uint8_t full,
                                         bool overseas246) {
  const std::set<int32_t> containers = FindListContainers(item, answerId);
  if (overseas246) {
    const HWND before = reinterpret_cast<HWND>(static_cast<intptr_t>(answerId - 1));
    if (IsWindow(before) || answerId % 256 == 0) {
      qlc::PostMsgToWndOrContainer(answerId, WM_QUOTE_NOTIFY, 8110, full);
      return;
    }
  } else if (containers.empty()) {
    qlc::PostMsgToWndOrContainer(answerId, WM_QUOTE_NOTIFY, 8110, full);
    return;
  }
  for (int32_t c : containers) qlc::PostMsgToWndOrContainer(c, WM_QUOTE_NOTIFY, 8110, full);
}
