// The processors of pushed messages, found by message type in two registries that Marketcore fills when
// it loads: one for records of kind 1, one (JSON pushes) for the other kinds. The processors' handling
// belongs to the message center; until it is there each processor handles nothing and says so once.
// Thread: the registries are filled while the library loads and only read afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct PushMsgRecord {
  int32_t kind = 0;  // 1: a typed push; others: a JSON push
  int32_t type = 0;
  std::string body;  // UTF-8
};

class IPushMsgProcess {
 public:
  virtual ~IPushMsgProcess() = default;
  // Whether the record was handled.
  virtual bool Process(const PushMsgRecord& record) = 0;
};

using PushMsgProcessCreator = std::function<std::unique_ptr<IPushMsgProcess>()>;

// Inserts or replaces the creator of a type.
void RegisterPushMsgProcessCreator(int32_t type, PushMsgProcessCreator creator);
void RegisterJsonPushMsgProcessCreator(int32_t type, PushMsgProcessCreator creator);
// The creator of a record's type in the registry of its kind; empty when there is none.
PushMsgProcessCreator FindPushMsgProcessCreator(const PushMsgRecord& record);
// Creates the record's processor and hands it the record; false when no processor is registered.
bool DispatchPushMsg(const PushMsgRecord& record);

#define VZ_PUSH_PROCESSOR(Name)                              \
  class Name : public IPushMsgProcess {                      \
   public:                                                   \
    bool Process(const PushMsgRecord& record) override;      \
  };
VZ_PUSH_PROCESSOR(ActiveCondOrderProcess)
VZ_PUSH_PROCESSOR(UrlBroadcastProcesser)
VZ_PUSH_PROCESSOR(QuoteInfoProcesser)
VZ_PUSH_PROCESSOR(PostProcesser)
VZ_PUSH_PROCESSOR(NoticeProcesser)
VZ_PUSH_PROCESSOR(BankContractProcesser)
VZ_PUSH_PROCESSOR(BackHandProcesser)
VZ_PUSH_PROCESSOR(SimTradeProcesser)
VZ_PUSH_PROCESSOR(SimTradeActiveCondOrderProcess)
VZ_PUSH_PROCESSOR(PriceAlertProcesser)
VZ_PUSH_PROCESSOR(IDBroadcastProcesser)
VZ_PUSH_PROCESSOR(InvalidCondOrderProcess)
VZ_PUSH_PROCESSOR(SimTradeInvalidCondOrderProcess)
VZ_PUSH_PROCESSOR(TradeCloudOrderRemindProcess)
VZ_PUSH_PROCESSOR(JsonOwnChoiceProcesser)
#undef VZ_PUSH_PROCESSOR

// The code dictionary's logger ("CTvxAppApp"), taken when the library loads.
namespace Lumberly {
class CLogger;
}
Lumberly::CLogger* GetDictLogger();
