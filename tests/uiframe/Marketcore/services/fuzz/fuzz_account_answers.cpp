// Answer bodies of the account, ID-card and contact status requests: the first byte picks the kind, the
// rest is the body as the service would receive it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Marketcore/AccountWarning.h"
#include "Marketcore/TradeSideHooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    GetTradeSideHooks().serverDateTime = [] { return time_t(1710036000); };  // 2024-03-10
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  AccountWarning::AccountWarningInterface* service = AccountWarning::AccountWarningInterface::GetInstance();
  service->ApplyAnswerBody(data[0] % 3, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  if (service->WarningsToShow().size() > 3) __builtin_trap();  // each kind at most once
  AccountWarning::AccountWarningInterface::ReleaseInstance();
  return 0;
}
