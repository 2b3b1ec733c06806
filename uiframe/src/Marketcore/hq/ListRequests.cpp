#include "Marketcore/ListRequests.h"

#include "Marketcore/ServiceHooks.h"

namespace {

enum ListKind : int {
  kMarkets = 0,
  kOwnChoice = 1,
  kSectors = 2,
  kMarketsWithContractType = 10,
  kMarketsWithType = 13,
  kIndexComponents = 15
};

void NoteMissing(const wchar_t* what) {
  static bool noted[2] = {};
  const int which = what[0] == L'q' ? 0 : 1;
  if (noted[which]) return;
  noted[which] = true;
  WriteServiceLog(L"QuoteListRequest", std::wstring(L"not sent: ") + what + L" is not there yet", 20000);
}

bool NothingToSend(char operation, size_t listSize) { return (operation == 1 || operation == 5) && listSize == 0; }

int Send(char operation, int requestKey, int kind, const std::vector<std::string>& codes,
         const std::vector<uint16_t>& fieldIds, int reserved) {
  const MarketcoreHooks& h = GetMarketcoreHooks();
  return h.requestQuote8546 ? h.requestQuote8546(operation, requestKey, kind, codes, fieldIds, reserved) : 0;
}

// Each market as market * 65536 + type, in decimal.
std::vector<std::string> MarketTypeCodes(const std::vector<uint8_t>& markets, uint8_t type) {
  std::vector<std::string> codes;
  codes.reserve(markets.size());
  for (const uint8_t m : markets) codes.push_back(std::to_string(static_cast<uint32_t>(m) * 65536u + type));
  return codes;
}

}  // namespace

int RequestQuote8546_Market(char operation, int requestKey, const std::vector<uint8_t>& markets,
                            const std::vector<uint16_t>& fieldIds, int reserved) {
  if (NothingToSend(operation, markets.size())) return 0;
  std::vector<std::string> codes;
  codes.reserve(markets.size());
  for (const uint8_t m : markets) codes.push_back(std::to_string(m));
  return Send(operation, requestKey, kMarkets, codes, fieldIds, reserved);
}

int RequestQuote8546_Bankuai(char operation, int requestKey, const std::vector<std::string>& sectorCodes,
                             const std::vector<uint16_t>& fieldIds, int reserved) {
  if (NothingToSend(operation, sectorCodes.size())) return 0;
  return Send(operation, requestKey, kSectors, sectorCodes, fieldIds, reserved);
}

int RequestQuote8546_MarketWithContractType(char operation, int requestKey, const std::vector<uint8_t>& markets,
                                            uint8_t type, const std::vector<uint16_t>& fieldIds, int reserved) {
  if (NothingToSend(operation, markets.size())) return 0;
  return Send(operation, requestKey, kMarketsWithContractType, MarketTypeCodes(markets, type), fieldIds, reserved);
}

int RequestQuote8546_MarketWithType(char operation, int requestKey, const std::vector<uint8_t>& markets, uint8_t type,
                                    const std::vector<uint16_t>& fieldIds, int reserved) {
  if (NothingToSend(operation, markets.size())) return 0;
  return Send(operation, requestKey, kMarketsWithType, MarketTypeCodes(markets, type), fieldIds, reserved);
}

ListRequestHooks& GetListRequestHooks() {
  static ListRequestHooks hooks;
  return hooks;
}

int RequestQuote8546_OwnChoice(char operation, int requestKey, const std::vector<MarketCode>& codes,
                               const std::vector<uint16_t>& fieldIds, int reserved) {
  if (NothingToSend(operation, codes.size())) return 0;
  const auto& request = GetListRequestHooks().requestQuote8546Codes;
  if (!request) {
    NoteMissing(L"quote center's code request");
    return 0;
  }
  return request(operation, requestKey, kOwnChoice, codes, fieldIds, reserved);
}

int RequestQuote8546_IndexConponent(char operation, int requestKey, const std::vector<MarketCode>& codes,
                                    const std::vector<uint16_t>& fieldIds, int reserved) {
  const auto& convert = GetListRequestHooks().convertMarketCode2UniqueID;
  if (!convert) {
    NoteMissing(L"the message center's instrument key");
    return 0;
  }
  std::vector<std::string> keys;
  keys.reserve(codes.size());
  for (const MarketCode& code : codes) keys.push_back(convert(code));
  return Send(operation, requestKey, kIndexComponents, keys, fieldIds, reserved);
}
