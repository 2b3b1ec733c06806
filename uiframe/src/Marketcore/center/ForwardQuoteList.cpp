// Quote-list requests, forwarded to the quote-list request class of the quote module. The option and
// field-value lists have no request class yet: each notes that once and gives its failure value.
#include "Marketcore/RequestQuoteList.h"
#include "center/CenterInternal.h"

namespace {
constexpr char kOptionLists[] = "option and field-value list requests (8510, 8543, 8545, 8546)";

uint16_t Missing() {
  NoteMissingQuoteCenterNeighbour(kOptionLists);
  return 0;
}

CRequestQuoteList& Lists() { return *CRequestQuoteList::GetInstance(); }
int32_t Id(long id) { return static_cast<int32_t>(id); }
}  // namespace

int QuoteCenter::RequestQuoteList(long id, const QuoteListReqItem& item) { return Lists().RequestQuoteList(Id(id), item); }
int QuoteCenter::StopQuoteList(long id, const QuoteListReqItem& item) { return Lists().StopQuoteList(Id(id), item); }
void QuoteCenter::ClearQuoteListQueue() { Lists().ClearQuoteListQueue(); }

std::vector<MarketCode>& QuoteCenter::GetMarketCodeList(const QuoteListReqItem& item) {
  return Lists().GetMarketCodeList(item);
}

std::vector<MarketCode>& QuoteCenter::GetRelatedMarketCodeList(const MarketType& type) {
  return Lists().GetRelatedMarketCodeList(type);
}

uint16_t QuoteCenter::RequestQuote718(long id, uint8_t push, const std::vector<int>& codes) {
  return Lists().RequestQuote718(Id(id), push, codes);
}
uint16_t QuoteCenter::RequestQuote718(long id, uint8_t push, const std::vector<MarketCode>& codes) {
  return Lists().RequestQuote718(Id(id), push, codes);
}
uint16_t QuoteCenter::RequestQuote720(long id, uint8_t mode, const std::vector<int>& codes) {
  return Lists().RequestQuote720(Id(id), mode, codes);
}
uint16_t QuoteCenter::RequestQuote720(long id, uint8_t mode, const std::vector<MarketCode>& codes) {
  return Lists().RequestQuote720(Id(id), mode, codes);
}
uint16_t QuoteCenter::RequestQuote721(long id, uint8_t mode, int first, int second) {
  return Lists().RequestQuote721(Id(id), mode, first, second);
}
uint16_t QuoteCenter::RequestQuote723(long id, uint8_t mode, int plate) { return Lists().RequestQuote723(Id(id), mode, plate); }
uint16_t QuoteCenter::RequestQuote731New(long id, uint8_t push, int plate) {
  return Lists().RequestQuote731New(Id(id), push, plate);
}
uint16_t QuoteCenter::RequestQuote724(long id, uint8_t mode, const std::vector<MarketCode>& codes) {
  return Lists().RequestQuote724(Id(id), mode, codes);
}
uint16_t QuoteCenter::RequestQuote793(long id, uint8_t mode, const std::vector<MarketCode>& codes) {
  return Lists().RequestQuote793(Id(id), mode, codes);
}
uint16_t QuoteCenter::RequestQuote8110(long id, char push, uint8_t market, int reserved) {
  return static_cast<uint16_t>(Lists().RequestQuote8110(Id(id), push, market, reserved));
}
uint16_t QuoteCenter::RequestQuote8110_BanKuai(long id, char push, const std::string& code, int reserved) {
  return static_cast<uint16_t>(Lists().RequestQuote8110_BanKuai(Id(id), push, code, reserved));
}
uint16_t QuoteCenter::RequestQuote8110_Favor(long id, char push, const std::vector<MarketCode>& codes, int reserved) {
  return static_cast<uint16_t>(Lists().RequestQuote8110_Favor(Id(id), push, codes, reserved));
}
uint16_t QuoteCenter::RequestQuote8110_IndustryIndex(long id, char push, int value) {
  return static_cast<uint16_t>(Lists().RequestQuote8110_IndustryIndex(Id(id), push, value));
}
uint16_t QuoteCenter::RequestQuote8110_IndustryIndex_Component(long id, char push, const MarketCode& code, int reserved) {
  return static_cast<uint16_t>(Lists().RequestQuote8110_IndustryIndex_Component(Id(id), push, code, reserved));
}
uint16_t QuoteCenter::RequestQuote8110_IndustryIndex_Component(long id, char push, const std::vector<MarketCode>& codes,
                                                               int reserved) {
  return static_cast<uint16_t>(Lists().RequestQuote8110_IndustryIndex_Component(Id(id), push, codes, reserved));
}
uint16_t QuoteCenter::RequestQuote8110_MainContract(long id, char push, const std::vector<uint8_t>& markets, int value,
                                                    int reserved) {
  return static_cast<uint16_t>(Lists().RequestQuote8110_MainContract(Id(id), push, markets, value, reserved));
}
uint16_t QuoteCenter::RequestQuote8110_NightCode(long id, char push, const std::vector<uint8_t>& markets, int value,
                                                 int reserved) {
  return static_cast<uint16_t>(Lists().RequestQuote8110_NightCode(Id(id), push, markets, value, reserved));
}
uint16_t QuoteCenter::RequestQuote8110_RelatedContract(long id, char push, const std::vector<MarketType>& types,
                                                       int reserved) {
  return static_cast<uint16_t>(Lists().RequestQuote8110_RelatedContract(Id(id), push, types, reserved));
}

int QuoteCenter::RequestQuote8110_Option(long, char, uint16_t, const std::string&, const std::string&, int) {
  return Missing();
}
int QuoteCenter::RequestQuote8110_OptionVariety(long, uint16_t, int) { return Missing(); }
int QuoteCenter::RequestQuote8510_OptionWithMS(long, char, uint16_t, const std::string&, const std::string&, int) {
  return Missing();
}
int QuoteCenter::RequestQuote8543_Option(long, int, uint16_t, uint16_t) { return Missing(); }
int QuoteCenter::RequestQuote8543_OptionMS(long, int, uint16_t, uint16_t) { return Missing(); }
int QuoteCenter::RequestQuote8545(char, const std::vector<ContainerInfo8545>&, int) { return Missing(); }
int QuoteCenter::RequestQuote8546(char, int, uint8_t, const std::vector<MarketCode>&, const std::vector<uint16_t>&,
                                  int) {
  return Missing();
}
int QuoteCenter::RequestQuote8546(char, int, uint8_t, const std::vector<std::string>&, const std::vector<uint16_t>&,
                                  int) {
  return Missing();
}
uint32_t QuoteCenter::RequestQuoteListExtraInfo(char, int, const std::string&, int) { return Missing(); }

int QuoteCenter::SendCodeListRequest8110(int server, int tag, const std::vector<MarketCode>& codes, char push) {
  return Lists().SendCodeListRequest8110(server, codes, tag, static_cast<uint8_t>(push));
}
