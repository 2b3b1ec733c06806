#include <cstring>
#include <map>
#include <mutex>

#include "Lumberly/Logger.h"
#include "Marketcore/PushProcessors.h"
#include "Marketcore/ServiceHooks.h"
#include "win/comptr.h"

namespace {

using Registry = std::map<int32_t, PushMsgProcessCreator>;

// Made by whichever registration comes first.
Registry& PushRegistry() {
  static Registry registry;
  return registry;
}

Registry& JsonPushRegistry() {
  static Registry registry;
  return registry;
}

template <class T>
PushMsgProcessCreator Creator() {
  return [] { return std::unique_ptr<IPushMsgProcess>(new T); };
}

void NoteMissingHandling(const char* name) {
  static std::mutex lock;
  static std::map<std::string, bool> noted;
  std::lock_guard<std::mutex> hold(lock);
  if (noted[name]) return;
  noted[name] = true;
  WriteServiceLog(L"PushMsg", L"pushed message not handled: the message center's processor is not built (" +
                                  std::wstring(name, name + std::strlen(name)) + L")",
                  20000);
}

CComPtr<Lumberly::CLogger>& DictLogger() {
  static CComPtr<Lumberly::CLogger> logger;
  return logger;
}

const bool g_registered = [] {
  const std::pair<int32_t, PushMsgProcessCreator> processors[] = {
      {1, Creator<ActiveCondOrderProcess>()},
      {2, Creator<UrlBroadcastProcesser>()},
      {3, Creator<QuoteInfoProcesser>()},
      {4, Creator<PostProcesser>()},
      {5, Creator<NoticeProcesser>()},
      {6, Creator<BankContractProcesser>()},
      {7, Creator<BackHandProcesser>()},
      {8, Creator<SimTradeProcesser>()},
      {9, Creator<SimTradeActiveCondOrderProcess>()},
      {11, Creator<PriceAlertProcesser>()},
      {13, Creator<IDBroadcastProcesser>()},
      {16, Creator<InvalidCondOrderProcess>()},
      {17, Creator<SimTradeInvalidCondOrderProcess>()},
      {20, Creator<TradeCloudOrderRemindProcess>()},
  };
  for (const auto& [type, creator] : processors) RegisterPushMsgProcessCreator(type, creator);
  RegisterJsonPushMsgProcessCreator(2, Creator<JsonOwnChoiceProcesser>());
  DictLogger() = Lumberly::CLogger::GetLogger(L"CTvxAppApp");
  return true;
}();

}  // namespace

void RegisterPushMsgProcessCreator(int32_t type, PushMsgProcessCreator creator) {
  PushRegistry()[type] = std::move(creator);
}

void RegisterJsonPushMsgProcessCreator(int32_t type, PushMsgProcessCreator creator) {
  JsonPushRegistry()[type] = std::move(creator);
}

PushMsgProcessCreator FindPushMsgProcessCreator(const PushMsgRecord& record) {
  const Registry& registry = record.kind == 1 ? PushRegistry() : JsonPushRegistry();
  const auto it = registry.find(record.type);
  return it == registry.end() ? PushMsgProcessCreator() : it->second;
}

bool DispatchPushMsg(const PushMsgRecord& record) {
  const PushMsgProcessCreator creator = FindPushMsgProcessCreator(record);
  if (!creator) return false;
  std::unique_ptr<IPushMsgProcess> processor = creator();
  return processor && processor->Process(record);
}

Lumberly::CLogger* GetDictLogger() { return DictLogger().p; }

#define VZ_PUSH_PROCESSOR_BODY(Name)                   \
  bool Name::Process(const PushMsgRecord&) {           \
    NoteMissingHandling(#Name);                        \
    return false;                                      \
  }
VZ_PUSH_PROCESSOR_BODY(ActiveCondOrderProcess)
VZ_PUSH_PROCESSOR_BODY(UrlBroadcastProcesser)
VZ_PUSH_PROCESSOR_BODY(QuoteInfoProcesser)
VZ_PUSH_PROCESSOR_BODY(PostProcesser)
VZ_PUSH_PROCESSOR_BODY(NoticeProcesser)
VZ_PUSH_PROCESSOR_BODY(BankContractProcesser)
VZ_PUSH_PROCESSOR_BODY(BackHandProcesser)
VZ_PUSH_PROCESSOR_BODY(SimTradeProcesser)
VZ_PUSH_PROCESSOR_BODY(SimTradeActiveCondOrderProcess)
VZ_PUSH_PROCESSOR_BODY(PriceAlertProcesser)
VZ_PUSH_PROCESSOR_BODY(IDBroadcastProcesser)
VZ_PUSH_PROCESSOR_BODY(InvalidCondOrderProcess)
VZ_PUSH_PROCESSOR_BODY(SimTradeInvalidCondOrderProcess)
VZ_PUSH_PROCESSOR_BODY(TradeCloudOrderRemindProcess)
VZ_PUSH_PROCESSOR_BODY(JsonOwnChoiceProcesser)
#undef VZ_PUSH_PROCESSOR_BODY
