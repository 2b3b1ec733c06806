// Quote-list requests, forwarded to the quote-list request class of the quote module. Until that class is
// built each call notes it once and gives its failure value.
#include "center/CenterInternal.h"

namespace {
constexpr char kList[] = "quote-list request class (CRequestQuoteList)";

uint16_t Missing() {
  NoteMissingQuoteCenterNeighbour(kList);
  return 0;
}
}  // namespace

int QuoteCenter::RequestQuoteList(long, const QuoteListReqItem&) { return Missing(); }
int QuoteCenter::StopQuoteList(long, const QuoteListReqItem&) { return Missing(); }
void QuoteCenter::ClearQuoteListQueue() { Missing(); }

std::vector<MarketCode>& QuoteCenter::GetMarketCodeList(const QuoteListReqItem&) {
  static std::vector<MarketCode> none;
  Missing();
  none.clear();
  return none;
}

std::vector<MarketCode>& QuoteCenter::GetRelatedMarketCodeList(const MarketType&) {
  static std::vector<MarketCode> none;
  Missing();
  none.clear();
  return none;
}

uint16_t QuoteCenter::RequestQuote718(long, uint8_t, const std::vector<int>&) { return Missing(); }
uint16_t QuoteCenter::RequestQuote718(long, uint8_t, const std::vector<MarketCode>&) { return Missing(); }
uint16_t QuoteCenter::RequestQuote720(long, uint8_t, const std::vector<int>&) { return Missing(); }
uint16_t QuoteCenter::RequestQuote720(long, uint8_t, const std::vector<MarketCode>&) { return Missing(); }
uint16_t QuoteCenter::RequestQuote721(long, uint8_t, int, int) { return Missing(); }
uint16_t QuoteCenter::RequestQuote723(long, uint8_t, int) { return Missing(); }
uint16_t QuoteCenter::RequestQuote731New(long, uint8_t, int) { return Missing(); }
uint16_t QuoteCenter::RequestQuote724(long, uint8_t, const std::vector<MarketCode>&) { return Missing(); }
uint16_t QuoteCenter::RequestQuote793(long, uint8_t, const std::vector<MarketCode>&) { return Missing(); }
uint16_t QuoteCenter::RequestQuote8110(long, char, uint8_t, int) { return Missing(); }
uint16_t QuoteCenter::RequestQuote8110_BanKuai(long, char, const std::string&, int) { return Missing(); }
uint16_t QuoteCenter::RequestQuote8110_Favor(long, char, const std::vector<MarketCode>&, int) { return Missing(); }
uint16_t QuoteCenter::RequestQuote8110_IndustryIndex(long, char, int) { return Missing(); }
uint16_t QuoteCenter::RequestQuote8110_IndustryIndex_Component(long, char, const MarketCode&, int) {
  return Missing();
}
uint16_t QuoteCenter::RequestQuote8110_IndustryIndex_Component(long, char, const std::vector<MarketCode>&, int) {
  return Missing();
}
uint16_t QuoteCenter::RequestQuote8110_MainContract(long, char, const std::vector<uint8_t>&, int, int) {
  return Missing();
}
uint16_t QuoteCenter::RequestQuote8110_NightCode(long, char, const std::vector<uint8_t>&, int, int) {
  return Missing();
}
uint16_t QuoteCenter::RequestQuote8110_RelatedContract(long, char, const std::vector<MarketType>&, int) {
  return Missing();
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

int QuoteCenter::SendCodeListRequest8110(int, int, const std::vector<MarketCode>&, char) { return Missing(); }
