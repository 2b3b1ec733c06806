#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TradeSideHooks.h"

#include "Lumberly/Logger.h"

MarketcoreHooks& GetMarketcoreHooks() {
  static MarketcoreHooks hooks;
  return hooks;
}

WebServiceSettings& GetWebServiceSettings() {
  static WebServiceSettings settings;
  return settings;
}

void WriteServiceLog(const wchar_t* logName, const std::wstring& text, int level) {
  CComPtr<Lumberly::CLogger> logger = Lumberly::CLogger::GetLogger(logName);
  if (logger) logger->WriteLogLine(text.c_str(), level);
}

TradeSideHooks& GetTradeSideHooks() {
  static TradeSideHooks hooks;
  return hooks;
}

AccountServiceSettings& GetAccountServiceSettings() {
  static AccountServiceSettings settings;
  return settings;
}
