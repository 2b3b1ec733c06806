// The permanent map (handle -> owning object, process-wide) and the
// temporary objects FromHandle makes for handles nobody owns (per thread).
#include <mutex>
#include <shared_mutex>

#include "threadstate.h"

namespace pf::mfc {
namespace {

struct PermanentMap {
  std::shared_mutex m;
  std::unordered_map<HWND, CWnd*> byHandle;
};

PermanentMap& Map() {
  static PermanentMap* map = new PermanentMap;  // windows of other threads may leave after static destruction
  return *map;
}

}  // namespace

ThreadState::~ThreadState() {
  for (auto& [h, w] : tempWnds) {
    w->m_hWnd = nullptr;  // a temporary object never destroys the window
    delete w;
  }
}

ThreadState& State() {
  thread_local ThreadState state;
  return state;
}

bool MapAdd(HWND h, CWnd* w) {
  PermanentMap& map = Map();
  std::unique_lock lock(map.m);
  return map.byHandle.emplace(h, w).second;
}

// Removes the entry only when it still names `w`.
void MapRemove(HWND h, CWnd* w) {
  PermanentMap& map = Map();
  std::unique_lock lock(map.m);
  auto it = map.byHandle.find(h);
  if (it != map.byHandle.end() && it->second == w) map.byHandle.erase(it);
}

CWnd* MapFind(HWND h) {
  PermanentMap& map = Map();
  std::shared_lock lock(map.m);
  auto it = map.byHandle.find(h);
  return it == map.byHandle.end() ? nullptr : it->second;
}

}  // namespace pf::mfc

using namespace pf::mfc;

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return hWnd ? MapFind(hWnd) : nullptr; }

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  if (CWnd* w = MapFind(hWnd)) return w;
  auto& temps = State().tempWnds;
  auto it = temps.find(hWnd);
  if (it != temps.end()) return it->second;
  CWnd* temp = new CWnd;
  temp->m_hWnd = hWnd;
  temps.emplace(hWnd, temp);
  return temp;
}

void CWnd::DeleteTempMap() {
  auto temps = std::move(State().tempWnds);
  State().tempWnds.clear();
  for (auto& [h, w] : temps) {
    w->m_hWnd = nullptr;
    delete w;
  }
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew || m_hWnd || !::IsWindow(hWndNew)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!MapAdd(hWndNew, this)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h) MapRemove(h, this);
  m_hWnd = nullptr;
  return h;
}
