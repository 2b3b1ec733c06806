#include "Marketcore/ServiceHooks.h"

MarketcoreHooks& GetMarketcoreHooks() {
  static MarketcoreHooks hooks;
  return hooks;
}

WebServiceSettings& GetWebServiceSettings() {
  static WebServiceSettings settings;
  return settings;
}
