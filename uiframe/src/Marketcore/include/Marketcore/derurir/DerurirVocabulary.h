// The trade vocabulary: exchange ids and market numbers, the display names of directions, offsets, hedge
// flags, statuses, price types and trigger conditions, order prices from quotes, tick arithmetic, the
// account's order preferences, trading-time tests and the common HTTP header blocks.
//
// Thread affinity: none of their own; lazily built tables are function-local statics.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/derurir/DerurirFields.h"
#include "Marketcore/derurir/DerurirRecords.h"

namespace DERURIR {

DERURIR_API std::string GetExchangeIdByMarket(unsigned market);
DERURIR_API std::string GetOptionExchangeIdByMarket(unsigned market);
DERURIR_API int GetTradeMarketFromExchangeID(const std::wstring& exchangeId, char productClass);
DERURIR_API int GetTradeMarketFromExchangeID(const std::string& exchangeId);
DERURIR_API std::wstring GetMarketLongNameByMarketID(unsigned market);
DERURIR_API std::wstring GetMarketNameByMarketID(unsigned market);
DERURIR_API std::wstring GetOptionMarketNameByMarketID(unsigned market);
DERURIR_API std::wstring GetMarketShortNameByMarketID(unsigned market);
DERURIR_API int IsCFFEX(const std::wstring& id);
DERURIR_API int IsCZCE(const std::wstring& id);
DERURIR_API int IsDCE(const std::wstring& id);
DERURIR_API int IsGFEX(const std::wstring& id);
DERURIR_API int IsINE(const std::wstring& id);
DERURIR_API int IsSHFE(const std::wstring& id);
DERURIR_API MarketCode GetMarketCodeFromInstrumentID(const std::wstring& id);

DERURIR_API tagDerurirContractItem GetDerurirContractItem(const std::wstring& id);
DERURIR_API std::wstring GetCodeFromInstrumentID(const std::wstring& id);
DERURIR_API std::wstring GetCodeNameFromInstrumentID(const std::wstring& id);
DERURIR_API double GetPriceTick(const std::wstring& id);
DERURIR_API int GetDicimalNumber(const std::wstring& id, int market);
DERURIR_API bool IsPriceValidWithPriceTick(const std::wstring& id, double price);

DERURIR_API std::wstring GetBuySellDirection(char direction);
DERURIR_API std::wstring GetBuySellDirectionType(char direction);
DERURIR_API char GetDirectionFlagByName(std::wstring name);
DERURIR_API std::wstring GetPosiDirectionType(char direction);
DERURIR_API int IsLong(char direction);
DERURIR_API std::wstring GetCombOffsetName(char flag);
DERURIR_API std::wstring GetCombHedegName(char flag);
DERURIR_API char GetCombHedegFlagByName(std::wstring name);
DERURIR_API std::wstring GetOrderStatusName(char status, char submitStatus);
DERURIR_API bool IsOrderStatusCanCanceledByName(const std::wstring& name);
DERURIR_API bool IsCanCancelOrder(char status, char submitStatus);
DERURIR_API std::wstring GetOrderPriceTypeName(char code);
DERURIR_API std::wstring GetContingentConditionByType(char code);
DERURIR_API bool IsImmediatelyOrder(char code);
DERURIR_API bool IsStopLossOrder(char code);
DERURIR_API bool IsParkedOrder(char code);
DERURIR_API bool IsConditionOrder(char code);

DERURIR_API std::vector<std::pair<std::wstring, int>>& GetSettingOrderPriceTypeItemText();
DERURIR_API int GetSettingOrderPriceTypeIndexByText(const std::wstring& text);
DERURIR_API std::wstring GetSettingOrderPriceTypeTextByIndex(int index);

DERURIR_API std::wstring GetPriceFormatStr(int decimals, double price);
DERURIR_API std::wstring FormatPrice(const QuoteData& quote, double price);
DERURIR_API double GetPrice(const QuoteData& quote, char side, int setting);
DERURIR_API double GetAddOnPrice(const QuoteData& quote, char side);
DERURIR_API double GetReverseOrderPrice(const QuoteData& quote, char side, int type);
DERURIR_API int IsCodeDeal(const QuoteData& quote);

DERURIR_API int GetCjBasePrice(int& kind);
DERURIR_API int GetCjBasePrice(std::wstring& text);
DERURIR_API int GetCjMinUnit(int& buyTicks, int& sellTicks, const tagDerurirContractItem& contract);
DERURIR_API int GetDefaultOrderNum(int& volume, const tagDerurirContractItem& contract);
DERURIR_API int GetTradeOrderType(bool option);
DERURIR_API int GetTradedClearDataType(unsigned& type);
DERURIR_API int IsNeedConfirmOrder();

DERURIR_API bool IsNightCodes(const MarketCode& code);
DERURIR_API bool IsNightCodes(const std::wstring& id);
DERURIR_API bool IsNeedCalcDingshi(const MarketCode& code);
DERURIR_API bool IsNeedCalcDingshi(const std::wstring& id);

DERURIR_API std::wstring GetHttpCommmonHeader();
DERURIR_API std::wstring GetCommmonHeader_urlencoded();

}  // namespace DERURIR
