// Answers 8510 (option chains and option types), 8543 (option underlyings) and 8539 (extra-information
// files) of the futures server: into the option store and the extra-information stores, and the asking
// window or container told.
#include <zlib.h>

#include <cstring>

#include "Marketcore/BufferReader.h"
#include "Marketcore/OptionFieldHooks.h"
#include "Marketcore/QuoteCenter.h"  // WM_QUOTE_NOTIFY
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/UniqueIdCodes.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "MultiCompressIf.h"
#include "QuoteListCenter.h"
#include "win/window.h"

namespace {

using domestic_derurir::CMultiCompressIf;
using FutQt = domestic_derurir::CRawMultiQt;

constexpr size_t kUnderlyingRecordSize = 76;

// Requesters that are a live window or an element container id (multiples of 256).
bool IsNotifiable(int32_t target) {
  return IsWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(target))) || target % 256 == 0;
}

std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The five values of a decoded option quote the option store reads: the strike is the record's strike
// field; the expiry date (yyyymmdd) and the call flag (1 call) travel in two extension fields without
// another role.
std::vector<OptionQuoteRecord> OptionRecords(const FutQt* records, int count) {
  std::vector<OptionQuoteRecord> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const FutQt& r = records[i];
    out.push_back({FieldText(r.szCode, sizeof r.szCode), r.byMarket, r.dExt90, r.dwExt94, r.byExt104});
  }
  return out;
}

bool SaveExtraInfo(uint8_t type, const std::string& name, int32_t value, const char* data, int32_t length) {
  OptionFieldHooks& h = GetOptionFieldHooks();
  const OptionFieldHooks::SaveData* save = nullptr;
  const char* what = nullptr;
  switch (type) {
    case 4: save = &h.saveIndexComponent, what = "index component table (IndexComponentData::DoSaveData)"; break;
    case 5: save = &h.saveListFilterData, what = "list filter data (ListFilterDataMgr::DoSaveData)"; break;
    case 8: save = &h.saveMarketVarietyData, what = "market variety data (MarketVarietyData::DoSaveData)"; break;
    default: return true;
  }
  if (!*save) {
    qlc::NoteOnce(std::string(what) + " is not available; extra-information file dropped");
    return true;
  }
  (*save)(name, value, data, length);
  return true;
}

// zlib's one-shot inflate into a growing buffer, as the server never sends the inflated size reliably;
// bounded, because a truncated stream asks for more room forever.
bool Inflate(const uint8_t* in, uint32_t inLength, std::vector<char>& out) {
  uint64_t size = static_cast<uint64_t>(inLength) * 2;
  for (;;) {
    if (size > kMaxExtraInfoSize) {
      qlc::NoteOnce("ResolvePacket8539 too large",
                    "ResolvePacket8539 decompress error: larger than " + std::to_string(kMaxExtraInfoSize));
      return false;
    }
    out.resize(static_cast<size_t>(size));
    uLongf produced = static_cast<uLongf>(size);
    const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &produced, in, inLength);
    if (rc == Z_OK) {
      out.resize(produced);
      return true;
    }
    if (rc != Z_BUF_ERROR) {
      qlc::NoteOnce("ResolvePacket8539 decompress error");
      return false;
    }
    size *= 3;
  }
}

}  // namespace

bool CRequestQuoteList::ResolvePacket8510(const QuoteRecvPacket* p, uint8_t* full) {
  if (full) *full = 0;
  if (!p || !p->body || p->bodyLength <= 5 || p->count == 0) return false;
  const int32_t answerId = p->requestId;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  uint8_t reset = 0, kind = 0;
  if (!r.ReadUInt8(reset) || !r.ReadUInt8(kind)) return false;

  ZdxDecoder* decoder = nullptr;
  if (kind == 22) {
    uint8_t unusedByte = 0;
    uint32_t unusedValue = 0;
    if (!r.ReadUInt8(unusedByte) || !r.ReadUInt32(unusedValue)) return false;
    if (p->serverType != 8) return false;
    decoder = FindOrRenew(futures_.codeLists, {answerId, 22, 8}, reset, 8);
  } else if (kind == 14) {
    uint8_t subKind = 0;
    uint32_t value = 0;
    if (!r.ReadUInt8(subKind) || !r.ReadUInt32(value)) return false;
    if (subKind == 0) {
      std::vector<DerurirOptionType> types;
      for (uint32_t i = 0; i < value; ++i) {
        uint16_t type = 0;
        std::string name;
        if (!r.ReadUInt16(type) || !r.ReadString(name)) return false;
        types.push_back({type, Utf8ToGbk(name.c_str())});
      }
      if (auto it = optionVarieties_.find(answerId); it != optionVarieties_.end()) {
        COptionDataFuture::GetInstance()->SetMarketOptionTypeList(it->second, types);
        optionVarieties_.erase(it);
      }
      return true;
    }
    if (subKind == 1) {
      if (auto it = optionRequests_.find(answerId); it != optionRequests_.end()) {
        std::vector<OptionUnderlyingInfo> none;
        COptionDataFuture::GetInstance()->SetOptionUnderlyingList(
            MarketVariety{it->second.number, static_cast<uint32_t>(it->second.market)}, none);
        if (IsNotifiable(it->second.container))
          qlc::PostMsgToWndOrContainer(it->second.container, WM_QUOTE_NOTIFY, 85102, 0);
        optionRequests_.erase(it);
      }
      return true;
    }
    if (subKind != 2) return true;
    auto it = optionStreams_.find(answerId);
    if (reset == 1) {
      ZdxDecoder fresh = NewDecoder(8);
      if (!fresh) {
        qlc::NoteOnce("8510 decoder version " + std::to_string(qlc::ZdxVersion(8)) + " cannot be created");
        if (it != optionStreams_.end()) optionStreams_.erase(it);
        return false;
      }
      decoder = &(optionStreams_[answerId] = std::move(fresh));
    } else if (it != optionStreams_.end()) {
      decoder = &it->second;
    }
  } else {
    return true;
  }
  if (!decoder || r.Remaining() < 1) return false;

  FutQt* records = nullptr;
  int count = 0;
  bool isFull = false;
  try {
    const char* data = reinterpret_cast<const char*>(r.Current());
    if (!static_cast<CMultiCompressIf*>(decoder->get())
             ->UncompressCRawMultiQtArray(data, static_cast<int>(r.Remaining()), &records, &count, &isFull) ||
        count < 0 || (count > 0 && !records))
      return false;
  } catch (const std::exception& e) {
    qlc::NoteOnce("8510 decode exception", e.what());
    return false;
  } catch (...) {
    qlc::NoteOnce("8510 decode exception", "catch exception 8510 Push RequestID:" + std::to_string(answerId));
    return false;
  }
  if (full) *full = isFull ? 1 : 0;

  std::vector<MarketCode> list;
  if (tap_) tap_(8510, records, count);
  qlc::UpdateWpQuoteList(8, list, records, count);
  auto it = optionRequests_.find(answerId);
  if (it == optionRequests_.end()) return true;
  const OptionRequest& request = it->second;
  if (isFull) {
    const MarketCode underlying = GetMarketCodeFromUniqueID(request.code);
    COptionDataFuture* store = COptionDataFuture::GetInstance();
    const MarketVariety variety{request.number, static_cast<uint32_t>(request.market)};
    store->SetVarietyList(variety, request.code, list);
    const std::vector<OptionQuoteRecord> options = OptionRecords(records, count);
    store->SetOptionUnderlying2MarketCodeList(underlying, options.data(), static_cast<int>(options.size()));
  }
  if (IsNotifiable(request.container))
    qlc::PostMsgToWndOrContainer(request.container, WM_QUOTE_NOTIFY, 85104, isFull ? 1 : 0);
  return true;
}

bool CRequestQuoteList::ResolvePacket8543(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->count == 0) return false;
  const int32_t answerId = p->requestId;  // the record is packed
  const bool ms = pendingUnderlyings_.erase(answerId) != 0;
  BufferReader r(p->body, p->bodyLength > 0 ? static_cast<size_t>(p->bodyLength) : 0);
  int32_t target = 0;
  uint16_t n = 0;
  if (p->bodyLength < 4 || !r.ReadInt32(target) || !r.ReadUInt16(n)) return false;
  if (n == 0) {
    if (IsNotifiable(target)) qlc::PostMsgToWndOrContainer(target, WM_QUOTE_NOTIFY, 8543, 0);
    return true;
  }
  if (r.Remaining() != kUnderlyingRecordSize * n) return false;

  std::vector<OptionUnderlyingInfo> list;
  list.reserve(n);
  uint16_t firstMember = 0, secondMember = 0;
  for (uint16_t i = 0; i < n; ++i) {
    uint16_t first = 0, second = 0;
    char unique[32], other[32];
    int32_t a = 0, b = 0;
    r.ReadUInt16(first);
    r.ReadBytes(unique, sizeof unique);
    r.ReadBytes(other, sizeof other);
    r.ReadUInt16(second);
    r.ReadInt32(a);
    r.ReadInt32(b);
    if (i == 0) firstMember = first, secondMember = second;
    OptionUnderlyingInfo info;
    info.uniqueId = FieldText(unique, sizeof unique);
    info.underlying = GetMarketCodeFromUniqueID(info.uniqueId);
    if (info.underlying.market == 220) info.indexUnderlying = GetMarketCodeFromUniqueID(FieldText(other, sizeof other));
    info.expireDate = a;
    info.extra = b;
    info.updated = ms;
    list.push_back(std::move(info));
  }
  if (r.Failed()) return false;
  const MarketVariety variety{firstMember, secondMember};
  if (ms)
    COptionDataFuture::GetInstance()->UpdateOptionUnderlyingList(variety, list);
  else
    COptionDataFuture::GetInstance()->SetOptionUnderlyingList(variety, list);
  if (IsNotifiable(target))
    qlc::PostMsgToWndOrContainer(target, WM_QUOTE_NOTIFY, !ms && SeriesOptionsOpen() ? 85431 : 8543, 0);
  return true;
}

uint8_t CRequestQuoteList::ResolvePacket8539(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->count == 0 || p->bodyLength <= 0) return 0;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  uint8_t type = 0, valid = 0, compressed = 0;
  char nameField[33];
  if (!r.ReadUInt8(type) || !r.ReadUInt8(valid) || valid == 0 || !r.ReadBytes(nameField, sizeof nameField)) return 0;
  const std::string name = FieldText(nameField, sizeof nameField);
  if (!r.ReadUInt8(compressed)) return 0;

  std::vector<char> inflated;
  const char* data = nullptr;
  size_t length = 0;
  if (compressed) {
    uint32_t packedLength = 0, plainLength = 0;
    if (!r.ReadUInt32(packedLength) || !r.ReadUInt32(plainLength)) return 0;
    if (packedLength == 0 || plainLength == 0 || packedLength > r.Remaining()) return 0;
    if (!Inflate(r.Current(), packedLength, inflated)) return 0;
    data = inflated.data();
    length = inflated.size();
  } else {
    data = reinterpret_cast<const char*>(r.Current());
    length = r.Remaining();
  }
  BufferReader content(data, length);
  uint16_t value = 0;
  if (!content.ReadUInt16(value)) return 0;
  SaveExtraInfo(type, name, value, reinterpret_cast<const char*>(content.Current()),
                static_cast<int32_t>(content.Remaining()));
  return 1;
}
