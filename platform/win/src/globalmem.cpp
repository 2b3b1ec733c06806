#include "win/globalmem.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
  void* data;
  SIZE_T size;
  int locks;
};

struct Blocks {
  std::mutex m;
  std::unordered_map<HGLOBAL, Block> live;
};

Blocks& All() {
  static Blocks* b = new Blocks;  // blocks may be freed after static destruction
  return *b;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  void* data = (flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The handle is the memory itself, as for fixed blocks on the original platform.
  std::lock_guard lock(All().m);
  All().live[data] = Block{data, bytes, 0};
  return data;
}

LPVOID GlobalLock(HGLOBAL mem) {
  std::lock_guard lock(All().m);
  auto it = All().live.find(mem);
  if (it == All().live.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++it->second.locks;
  return it->second.data;
}

BOOL GlobalUnlock(HGLOBAL mem) {
  std::lock_guard lock(All().m);
  auto it = All().live.find(mem);
  if (it == All().live.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (it->second.locks > 0) --it->second.locks;
  SetLastError(NO_ERROR);
  return it->second.locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL mem) {
  std::lock_guard lock(All().m);
  auto it = All().live.find(mem);
  return it == All().live.end() ? 0 : it->second.size;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  void* data = nullptr;
  {
    std::lock_guard lock(All().m);
    auto it = All().live.find(mem);
    if (it == All().live.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return mem;
    }
    data = it->second.data;
    All().live.erase(it);
  }
  std::free(data);
  return nullptr;
}
