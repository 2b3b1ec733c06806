// The option, field-list and extra-information requests of the futures server (8510, 8543, 8545, 8546,
// 8539), and the tables through which their answers find them again by send tag.
#include <cstdlib>

#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/OptionFieldHooks.h"
#include "Marketcore/OptionFieldPackets.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/UniqueIdCodes.h"
#include "QuoteListCenter.h"

OptionFieldHooks& GetOptionFieldHooks() {
  static OptionFieldHooks hooks;
  return hooks;
}

bool SeriesOptionsOpen() {
  const auto& hook = GetOptionFieldHooks().seriesOptionsOpen;
  return hook ? hook() : CommonConfigInterface::GetInstance()->IsSeriesOptionsOpen();
}

namespace {
constexpr int kFutures = 8;
}  // namespace

// A packet too large to frame is refused by the send path (logged once): 0, nothing recorded. A send the
// link refuses still returns its tag, and the table entry is made, as for every other list request.
namespace {
bool Fits(const std::vector<uint8_t>& packet) { return packet.size() <= 0xFFFF; }
}  // namespace

int32_t CRequestQuoteList::Record8510(int32_t id, uint16_t number, const std::string& first,
                                      const std::string& second, int32_t tag) {
  optionRequests_[tag] = OptionRequest{id, number, std::atoi(first.c_str()) & 0xFF, second};
  return tag;
}

int32_t CRequestQuoteList::RequestQuote8110_Option(int32_t id, int8_t push, uint16_t number, const std::string& first,
                                                   const std::string& second, int32_t) {
  const int32_t tag = NextTag();
  const auto packet = optionfield::Build8510Option(static_cast<uint32_t>(id), tag, static_cast<uint8_t>(push), id,
                                                   number, first, second);
  const bool framed = Fits(packet);
  Send(packet, 8510, tag, kFutures);
  if (!framed) return 0;
  return Record8510(id, number, first, second, tag);
}

int32_t CRequestQuoteList::RequestQuote8110_OptionVariety(int32_t id, uint16_t number, int32_t) {
  const int32_t tag = NextTag();
  Send(optionfield::Build8510Variety(static_cast<uint32_t>(id), tag, id, number), 8510, tag, kFutures);
  optionVarieties_[tag] = number;
  return tag;
}

int32_t CRequestQuoteList::RequestQuote8510_OptionWithMS(int32_t id, int8_t push, uint16_t number,
                                                         const std::string& first, const std::string& second,
                                                         int32_t) {
  const int32_t tag = NextTag();
  const auto packet =
      optionfield::Build8510WithMS(static_cast<uint32_t>(id), tag, static_cast<uint8_t>(push), id, number,
                                   optionfield::ComposeOptionText(SeriesOptionsOpen(), first, second));
  const bool framed = Fits(packet);
  Send(packet, 8510, tag, kFutures);
  if (!framed) return 0;
  return Record8510(id, number, first, second, tag);
}

int32_t CRequestQuoteList::RequestQuote8543_Option(int32_t id, int32_t a, uint16_t b, uint16_t c) {
  const int32_t tag = NextTag();
  Send(optionfield::Build8543(static_cast<uint32_t>(id), tag, a, b, c, 1), 8543, tag, kFutures);
  return tag;
}

int32_t CRequestQuoteList::RequestQuote8543_OptionMS(int32_t id, int32_t a, uint16_t b, uint16_t c) {
  const int32_t tag = NextTag();
  Send(optionfield::Build8543(static_cast<uint32_t>(id), tag, a, b, c, 2), 8543, tag, kFutures);
  pendingUnderlyings_.insert(tag);
  return tag;
}

int32_t CRequestQuoteList::RequestQuote8545(uint8_t mode, const std::vector<ContainerInfo8545>& containers,
                                            int32_t) {
  if (containers.empty()) return 0;
  const int32_t tag = NextTag();
  const auto packet = optionfield::Build8545(qlc::CenterWindow(), tag, mode, containers);
  const bool framed = Fits(packet);
  Send(packet, 8545, tag, kFutures);
  if (!framed) return 0;
  if (mode == 5) {
    std::vector<int32_t>& ids = fieldListContainers_[tag];
    for (const ContainerInfo8545& c : containers) ids.push_back(c.containerId);
  }
  return tag;
}

int32_t CRequestQuoteList::RequestQuote8546(uint8_t mode, int32_t id, uint8_t option,
                                            const std::vector<MarketCode>& codes,
                                            const std::vector<uint16_t>& fields, int32_t reserved) {
  std::vector<std::string> keys;
  keys.reserve(codes.size());
  for (const MarketCode& c : codes) keys.push_back(ConvertMarketCode2UniqueID(c));
  return RequestQuote8546(mode, id, option, keys, fields, reserved);
}

int32_t CRequestQuoteList::RequestQuote8546(uint8_t mode, int32_t id, uint8_t option,
                                            const std::vector<std::string>& codes,
                                            const std::vector<uint16_t>& fields, int32_t) {
  const int32_t tag = NextTag();
  const auto packet = optionfield::Build8546(qlc::CenterWindow(), id, mode, id, option, codes, fields);
  const bool framed = Fits(packet);
  Send(packet, 8546, tag, kFutures);
  if (!framed) return 0;
  return tag;
}

uint32_t CRequestQuoteList::RequestQuoteListExtraInfo(uint8_t type, int32_t first, const std::string& name,
                                                      int32_t second) {
  const int32_t tag = NextTag();
  Send(optionfield::Build8539(0, tag, type, static_cast<uint8_t>(first), name, static_cast<uint8_t>(second)), 8539,
       tag, kFutures);
  return static_cast<uint32_t>(tag);
}
