#include "Marketcore/MarketInfoV2.h"

namespace {
MarketInfoV2* g_info = nullptr;
}

MarketInfoV2* MarketInfoV2::GetInstance() {
  if (!g_info) g_info = new MarketInfoV2();
  return g_info;
}
void MarketInfoV2::ReleaseInstance() {
  delete g_info;
  g_info = nullptr;
}
bool MarketInfoV2::IsInstanced() { return g_info != nullptr; }
MarketInfoV2::MarketInfoV2() = default;
MarketInfoV2::~MarketInfoV2() = default;
void MarketInfoV2::LoadUnitFile(int) {}
void MarketInfoV2::LoadHsPeriodFile() {}
int MarketInfoV2::ServerDate() const { return 0; }
bool MarketInfoV2::LoadMarketUnit(int, CMarkup&) { return false; }
bool MarketInfoV2::SaveMarketUnit(int, const char*, unsigned long, const char*) { return false; }
int MarketInfoV2::GetMarketInfo(MarketUnitItem&, int, const std::wstring&) { return 0; }
int MarketInfoV2::GetMarketInfo(MarketUnitItem&, const MarketCode&) { return 0; }
int MarketInfoV2::GetMarketInfoNp(MarketUnitItem&, int, const std::wstring&) { return 0; }
std::wstring MarketInfoV2::MakeConfigFilePath(const std::wstring&, const std::wstring&, bool) { return {}; }
std::wstring MarketInfoV2::MarketUnitFilePath(int, bool) { return {}; }
int MarketInfoV2::ClearPeriodInfo(uint8_t) { return 1; }
int MarketInfoV2::UpdatePeriodInfo(int, const std::wstring&, const std::vector<MarketPeriod>&) { return 1; }
void MarketInfoV2::SetMarketTradeDate(uint16_t, uint32_t) {}
uint32_t MarketInfoV2::GetMarketTradeDate(uint16_t) const { return 0; }
int MarketInfoV2::SaveHSMarketPeriod(const char*, unsigned long, const char*) { return 1; }
std::string MarketInfoV2::GetHSMarketPeriodFileMd5() const { return {}; }
std::wstring MarketInfoV2::GetHSMarketPeriodFilePath(bool) { return {}; }
bool MarketInfoV2::DoLoadHSMarketPeriod(const std::wstring&) { return false; }
void MarketInfoV2::AnalysisHsPeriod(const std::wstring&) {}
std::map<std::wstring, std::vector<std::wstring>> MarketInfoV2::GetMarketPeriodMapWithString(const std::wstring&) {
  return {};
}
std::vector<MarketPeriod> MarketInfoV2::GetMarketPeriodWithString(const std::wstring&, bool, bool) { return {}; }
int MarketInfoV2::GetMarketPeriod(MarketPeriodInfo&, int, const std::wstring&) { return 0; }
int MarketInfoV2::GetMarketPeriod(MarketPeriodInfo&, const MarketCode&) { return 0; }
int MarketInfoV2::GetMarketPeriodWithJHJJ(MarketPeriodInfo&, const MarketCode&) { return 0; }
int MarketInfoV2::GetHSMarketPeriod_ONLY_JHJJ(MarketPeriod&, const MarketCode&) { return 0; }
int MarketInfoV2::GetMarketPeriodNp(MarketPeriodInfo&, int, const std::wstring&) const { return 0; }
int MarketInfoV2::GetDayMinPeriodCount(int, const std::wstring&) { return 0; }
int MarketInfoV2::GetHSMarketPeriod(MarketPeriodInfo&, const StockInfo*) const { return 0; }
void MarketInfoV2::RemovePeriod_JHJJ(MarketPeriodInfo&) {}
void MarketInfoV2::UpdateHSMarketTradeDate(const StockInfo*, MarketPeriodInfo&) const {}
void MarketInfoV2::UpdatePeriodCount(std::vector<MarketPeriod>&) {}
void MarketInfoV2::UpdatePeriodCount_HS(std::vector<MarketPeriod>&) const {}
void MarketInfoV2::UpdateTradeTotalCount(MarketPeriodInfo&) {}
bool MarketInfoV2::SetMarketCodeTime(const MarketCodeDateTime&, const MarketCode&) { return true; }
bool MarketInfoV2::SetMarketCodeTime(int, int, int, const MarketCode&) { return true; }
bool MarketInfoV2::GetMarketCodeTime(MarketCodeDateTime&, const MarketCode&) { return false; }
int MarketInfoV2::GetMarketCodeTradeDate(const MarketCode&) { return 0; }
void MarketInfoV2::ClearMarketCodeTimes() {}
void MarketInfoV2::GetStkDefaultFixData(const char*, int, int, int32_t& baseUnit, int32_t& lotSize) {
  baseUnit = 10000;
  lotSize = 100;
}
int8_t GetDecimal(int, const std::wstring&) { return 2; }
int GetStockType(int, const std::wstring&) { return -1; }
bool IsZQ_SZ(int, const std::wstring&) { return false; }
void InstallMarketInfoHooks() {}
