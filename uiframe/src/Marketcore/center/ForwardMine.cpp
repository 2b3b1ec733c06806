// The quote center's forwards to the info-server request class: plates, ex-rights, financial files,
// news, reports and futures information.
#include <vector>

#include "Marketcore/MarketRecordRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestMine.h"
#include "Marketcore/dict/BankuaiData.h"

namespace {

CRequestMine* Mine() { return CRequestMine::GetInstance(); }

}  // namespace

uint32_t QuoteCenter::RequestBankuaiData(long id, int32_t date, int32_t time) {
  return Mine()->RequestBankuaiData(id, date, time);
}

uint32_t QuoteCenter::RequestBankuaiData(long id) {
  int32_t date = 0, time = 0;
  CBankuaiData::GetInstance()->GetUpdateDataTime(date, time);
  return Mine()->RequestBankuaiData(id, date, time);
}

uint32_t QuoteCenter::RequestCQCXData(long id, int32_t value1, int32_t value2, const std::string& queue) {
  return Mine()->RequestCQCXData(id, value1, value2, queue);
}

uint32_t QuoteCenter::RequestCQCXDataCode(long id, const MarketCode& code) {
  static const std::vector<uint8_t> kFields = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  return RequestCQCXDataCode(id, code, 0, 0, 0, kFields);
}

uint32_t QuoteCenter::RequestCQCXDataCode(long id, const MarketCode& code, int32_t value1, int32_t value2,
                                          int32_t value3, const std::vector<uint8_t>& fields) {
  return Mine()->RequestCQCXDataCode(id, code, value1, value2, value3, fields, IsStockFundsVariety(code));
}

uint32_t QuoteCenter::RequestFinancial(long id, int32_t value1, int32_t value2, int32_t value3, int32_t value4,
                                       const std::vector<uint8_t>& fields) {
  return Mine()->RequestFinancial(id, value1, value2, value3, value4, fields);
}

uint32_t QuoteCenter::RequestFinancial(long id) {
  Mine()->RequestFinancialHS(id);
  return Mine()->RequestFinancialSB(id);
}

uint32_t QuoteCenter::RequestFinancialByCode(long id, const MarketCode& code, int32_t value,
                                             const std::vector<uint8_t>& fields) {
  return Mine()->RequestFinancialByCode(id, code, value, fields);
}

uint32_t QuoteCenter::RequestFinancialHS(long id) { return Mine()->RequestFinancialHS(id); }

uint32_t QuoteCenter::RequestFinancialSB(long id) { return Mine()->RequestFinancialSB(id); }

uint32_t QuoteCenter::RequestMsgNewsData(long id, const std::array<int32_t, 5>& values, uint16_t value6,
                                         uint8_t subType, const std::string& queue) {
  return Mine()->RequestMsgNewsData(id, values, value6, subType, queue);
}

uint32_t QuoteCenter::RequestReportHomeData(long id, int32_t value1, int32_t value2, uint8_t subType,
                                            const std::string& queue) {
  return Mine()->RequestReportHomeData(id, value1, value2, subType, queue);
}

uint32_t QuoteCenter::RequestReportHome2Data(long id, uint8_t subType, const std::string& queue) {
  return Mine()->RequestReportHome2Data(id, subType, queue);
}

uint32_t QuoteCenter::RequestReportStk(long id, uint8_t value1, const std::string& code, int32_t value2,
                                       int32_t value3, uint16_t value4, uint8_t subType, const std::string& queue) {
  return Mine()->RequestReportStk(id, value1, code, value2, value3, value4, subType, queue);
}

uint32_t QuoteCenter::RequestDerurirInfoData(long id, uint64_t value1, uint64_t value2, uint8_t value3,
                                             uint16_t value4, uint16_t value5, uint8_t value6, uint8_t value7,
                                             const std::string& queue) {
  return Mine()->RequestDerurirInfoData(id, value1, value2, value3, value4, value5, value6, value7, queue);
}

uint32_t QuoteCenter::RequestHomeNewsSortDate(long id, const std::array<int32_t, 5>& values, uint16_t value6,
                                              uint8_t subType, const std::string& queue) {
  return Mine()->RequestHomeNewsSortDate(id, values, value6, subType, queue);
}
