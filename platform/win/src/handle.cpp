#include <unordered_map>

#include "handle_internal.h"

namespace pf::detail {
namespace {

constexpr uint32_t kFirstHandle = 0x1000;
constexpr uint32_t kLastHandle = 0x7FFFFFFC;

struct Table {
  std::mutex lock;
  std::unordered_map<uint32_t, HandleEntry> entries;
  uint32_t last = kFirstHandle;
};

// Never destroyed: handles may still be closed by static destructors.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

bool ToKey(HANDLE handle, uint32_t* key) {
  const auto value = reinterpret_cast<uintptr_t>(handle);
  if (value <= kFirstHandle || value > kLastHandle) return false;
  *key = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

HANDLE AddHandle(std::shared_ptr<KernelObject> object, DWORD access) {
  Table& t = TheTable();
  std::lock_guard lock(t.lock);
  do {
    t.last = t.last >= kLastHandle ? kFirstHandle + 4 : t.last + 4;
  } while ((t.last & 0xFF) == 0 || t.entries.count(t.last) != 0);
  t.entries.emplace(t.last, HandleEntry{std::move(object), access});
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(t.last));
}

std::optional<HandleEntry> LookupHandle(HANDLE handle) {
  uint32_t key;
  if (!ToKey(handle, &key)) return std::nullopt;
  Table& t = TheTable();
  std::lock_guard lock(t.lock);
  auto it = t.entries.find(key);
  if (it == t.entries.end()) return std::nullopt;
  return it->second;
}

std::mutex& SyncLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

}  // namespace pf::detail

BOOL CloseHandle(HANDLE handle) {
  using namespace pf::detail;
  uint32_t key;
  HandleEntry dropped;  // released after the table lock: objects may lock in their destructors
  if (ToKey(handle, &key)) {
    Table& t = TheTable();
    std::lock_guard lock(t.lock);
    auto it = t.entries.find(key);
    if (it != t.entries.end()) {
      dropped = std::move(it->second);
      t.entries.erase(it);
    }
  }
  if (!dropped.object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

namespace pf {

void WaitableObject::Signal() {
  std::lock_guard lock(detail::SyncLock());
  signalled_ = true;
  WakeWaiters();
}

WaitableRef MakeWaitable(std::shared_ptr<void> owner, const std::type_info& ownerType) {
  return std::make_shared<WaitableObject>(std::move(owner), ownerType);
}

HANDLE CreateWaitableHandle(const WaitableRef& object) {
  if (!object) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return detail::AddHandle(object, SYNCHRONIZE);
}

void SignalWaitable(const WaitableRef& object) {
  if (object) object->Signal();
}

BOOL SignalHandle(HANDLE handle) {
  auto object = detail::ObjectOf<WaitableObject>(handle);
  if (!object) return FALSE;
  object->Signal();
  return TRUE;
}

std::shared_ptr<void> GetHandleOwner(HANDLE handle, const std::type_info& ownerType) {
  auto entry = detail::LookupHandle(handle);
  auto object = entry ? std::dynamic_pointer_cast<WaitableObject>(entry->object) : nullptr;
  return object ? object->Owner(ownerType) : nullptr;
}

}  // namespace pf
