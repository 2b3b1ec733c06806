// Plate and code-set subscriptions of the domestic server: 718, 720/724/793 (one code set per requester,
// the union sent), 721 and plates (731) with one active subscription each.
#include <set>

#include "Marketcore/CovertMarket.h"
#include "Marketcore/RequestQuoteList.h"
#include "QuoteListCenter.h"

namespace {

constexpr int kDomestic = 4;

// Codes that cannot be packed (-1) are left out rather than sent as a bogus instrument.
std::vector<int32_t> PackCodes(const std::vector<MarketCode>& codes) {
  std::vector<int32_t> out;
  out.reserve(codes.size());
  for (const MarketCode& c : codes) {
    const char kind = static_cast<char>(c.market);
    const int packed = CCovertMarket::ConvertMarketToInt(c.code.c_str(), kind);
    if (packed != -1) out.push_back(packed);
  }
  return out;
}

}  // namespace

std::map<int32_t, std::vector<MarketCode>>& CRequestQuoteList::CodeSets(uint16_t packetType) {
  return packetType == 724 ? set724_ : packetType == 793 ? set793_ : set720_;
}

size_t CRequestQuoteList::CodeSetRequesterCount(uint16_t packetType) const {
  return const_cast<CRequestQuoteList*>(this)->CodeSets(packetType).size();
}

std::vector<int32_t> CRequestQuoteList::CodeSetUnion(uint16_t packetType) const {
  std::set<MarketCode> all;
  for (const auto& [id, codes] : const_cast<CRequestQuoteList*>(this)->CodeSets(packetType))
    all.insert(codes.begin(), codes.end());
  return PackCodes(std::vector<MarketCode>(all.begin(), all.end()));
}

uint16_t CRequestQuoteList::SendCodeSet(uint16_t packetType, int32_t id, const std::vector<int32_t>& codes) {
  const int32_t tag = NextTag();
  Send(quotelist::BuildCodeSet(packetType, qlc::CenterWindow(), id, codes), packetType, tag, kDomestic);
  lastCodeSetId_[packetType] = id;
  return static_cast<uint16_t>(tag);
}

uint16_t CRequestQuoteList::RequestQuote718(int32_t id, uint8_t push, const std::vector<int32_t>& codes) {
  // The count is one byte: longer lists go out as several packets of the same request.
  uint16_t tag = 0;
  size_t at = 0;
  do {
    const size_t n = std::min(codes.size() - at, quotelist::kMax718Codes);
    const std::vector<int32_t> part(codes.begin() + static_cast<std::ptrdiff_t>(at),
                                    codes.begin() + static_cast<std::ptrdiff_t>(at + n));
    const int32_t t = NextTag();
    Send(quotelist::Build718(qlc::CenterWindow(), id, push, part), 718, t, kDomestic);
    tag = static_cast<uint16_t>(t);
    at += n;
  } while (at < codes.size());
  return tag;
}

uint16_t CRequestQuoteList::RequestQuote718(int32_t id, uint8_t push, const std::vector<MarketCode>& codes) {
  return RequestQuote718(id, push, PackCodes(codes));
}

uint16_t CRequestQuoteList::RequestQuote720(int32_t id, uint8_t, const std::vector<int32_t>& codes) {
  const int32_t tag = NextTag();
  Send(quotelist::BuildCodeSet(720, qlc::CenterWindow(), id, codes), 720, tag, kDomestic);
  return static_cast<uint16_t>(tag);
}

uint16_t CRequestQuoteList::RequestCodeSet(uint16_t packetType, int32_t id, uint8_t mode,
                                           const std::vector<MarketCode>& codes) {
  if (!qlc::IsServerLogon(kDomestic)) return 0;
  auto& sets = CodeSets(packetType);
  if (mode != 0 && !codes.empty()) {
    sets[id] = codes;
  } else {
    sets.erase(id);  // an emptied set is forgotten, so the table does not grow with every requester ever seen
  }
  return SendCodeSet(packetType, id, CodeSetUnion(packetType));
}

uint16_t CRequestQuoteList::RequestQuote720(int32_t id, uint8_t mode, const std::vector<MarketCode>& codes) {
  return RequestCodeSet(720, id, mode, codes);
}
uint16_t CRequestQuoteList::RequestQuote724(int32_t id, uint8_t mode, const std::vector<MarketCode>& codes) {
  return RequestCodeSet(724, id, mode, codes);
}
uint16_t CRequestQuoteList::RequestQuote793(int32_t id, uint8_t mode, const std::vector<MarketCode>& codes) {
  return RequestCodeSet(793, id, mode, codes);
}

uint16_t CRequestQuoteList::SendRequest721(int32_t id, uint8_t push, int32_t first, int32_t second) {
  if (!qlc::IsServerLogon(kDomestic)) return 0;
  const int32_t tag = NextTag();
  Send(quotelist::Build721(qlc::CenterWindow(), id, push, first, second), 721, id, kDomestic);
  return static_cast<uint16_t>(tag);
}

uint16_t CRequestQuoteList::SendRequest731(int32_t id, int32_t value, uint8_t push, int32_t plate) {
  if (!qlc::IsServerLogon(kDomestic)) return 0;
  const int32_t tag = NextTag();
  Send(quotelist::Build731(qlc::CenterWindow(), id, value, push, plate), 731, id, kDomestic);
  return static_cast<uint16_t>(tag);
}

uint16_t CRequestQuoteList::RequestQuote721(int32_t id, uint8_t mode, int32_t first, int32_t second) {
  if (!qlc::IsServerLogon(kDomestic)) return 0;
  if (mode == 1) {
    if (active721_.id != 0) {
      SendRequest721(active721_.id, 0, active721_.first, active721_.second);
      codecs721_.erase(active721_.second);
    }
    active721_ = {id, first, second};
    return SendRequest721(id, 1, first, second);
  }
  if (mode == 0) {
    const uint16_t tag = SendRequest721(active721_.id, 0, active721_.first, active721_.second);
    codecs721_.erase(active721_.second);
    active721_ = {};
    return tag;
  }
  return 0;
}

uint16_t CRequestQuoteList::RequestQuote723(int32_t id, uint8_t mode, int32_t plate) {
  if (!qlc::IsServerLogon(kDomestic)) return 0;
  if (mode == 1) {
    if (activePlate_.id != 0) {
      SendRequest731(activePlate_.id, 1, 0, activePlate_.plate);
      codecsPlate_.erase(activePlate_.plate);
    }
    activePlate_ = {id, plate};
    return SendRequest731(id, 1, 1, plate);
  }
  if (mode == 0) {
    const uint16_t tag = SendRequest731(activePlate_.id, 1, 0, activePlate_.plate);
    codecsPlate_.erase(activePlate_.plate);
    activePlate_ = {};
    return tag;
  }
  return 0;
}

uint16_t CRequestQuoteList::RequestQuote731New(int32_t id, uint8_t push, int32_t plate) {
  return SendRequest731(id, 1, push, plate);
}
