#include "Marketcore/refdata/RefDataHooks.h"

#include <mutex>
#include <set>

#include "Marketcore/ServiceHooks.h"

RefDataHooks& GetRefDataHooks() {
  static RefDataHooks hooks;
  return hooks;
}

void NoteMissingRefData(const char* what) {
  static std::mutex m;
  static std::set<std::string> noted;
  {
    std::lock_guard<std::mutex> lock(m);
    if (!noted.insert(what).second) return;
  }
  const std::string text = std::string(what) + " is not available";
  WriteServiceLog(L"RefData", std::wstring(text.begin(), text.end()), 20000);
}

std::optional<RefStock> RefStockOf(const MarketCode& code) {
  const auto& get = GetRefDataHooks().getStock;
  if (!get) {
    NoteMissingRefData("instrument dictionary (QuoteCenter::GetStock)");
    return std::nullopt;
  }
  return get(code);
}
