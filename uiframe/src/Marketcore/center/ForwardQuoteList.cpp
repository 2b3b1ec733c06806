// Quote-list requests, forwarded to the quote-list request class of the quote module.
#include "Marketcore/RequestQuoteList.h"
#include "center/CenterInternal.h"

namespace {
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

int QuoteCenter::RequestQuote8110_Option(long id, char start, uint16_t market, const std::string& variety,
                                         const std::string& month, int kind) {
  return Lists().RequestQuote8110_Option(Id(id), start, market, variety, month, kind);
}
int QuoteCenter::RequestQuote8110_OptionVariety(long id, uint16_t market, int kind) {
  return Lists().RequestQuote8110_OptionVariety(Id(id), market, kind);
}
int QuoteCenter::RequestQuote8510_OptionWithMS(long id, char start, uint16_t market, const std::string& variety,
                                               const std::string& month, int kind) {
  return Lists().RequestQuote8510_OptionWithMS(Id(id), start, market, variety, month, kind);
}
int QuoteCenter::RequestQuote8543_Option(long id, int kind, uint16_t market, uint16_t variety) {
  return Lists().RequestQuote8543_Option(Id(id), kind, market, variety);
}
int QuoteCenter::RequestQuote8543_OptionMS(long id, int kind, uint16_t market, uint16_t variety) {
  return Lists().RequestQuote8543_OptionMS(Id(id), kind, market, variety);
}
int QuoteCenter::RequestQuote8545(char start, const std::vector<ContainerInfo8545>& containers, int kind) {
  return Lists().RequestQuote8545(static_cast<uint8_t>(start), containers, kind);
}
int QuoteCenter::RequestQuote8546(char start, int key, uint8_t listKind, const std::vector<MarketCode>& codes,
                                  const std::vector<uint16_t>& fieldIds, int reserved) {
  return Lists().RequestQuote8546(static_cast<uint8_t>(start), key, listKind, codes, fieldIds, reserved);
}
int QuoteCenter::RequestQuote8546(char start, int key, uint8_t listKind, const std::vector<std::string>& codes,
                                  const std::vector<uint16_t>& fieldIds, int reserved) {
  return Lists().RequestQuote8546(static_cast<uint8_t>(start), key, listKind, codes, fieldIds, reserved);
}
uint32_t QuoteCenter::RequestQuoteListExtraInfo(char start, int kind, const std::string& md5, int value) {
  return Lists().RequestQuoteListExtraInfo(static_cast<uint8_t>(start), kind, md5, value);
}

int QuoteCenter::SendCodeListRequest8110(int server, int tag, const std::vector<MarketCode>& codes, char push) {
  return Lists().SendCodeListRequest8110(server, codes, tag, static_cast<uint8_t>(push));
}
