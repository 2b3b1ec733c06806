#include "ExDataStore.h"

int CExDataStore::StoreExData(const _EXDATA_PACKAGE& package) {
  CLockerGuard guard(m_lock);
  for (size_t i = 0; i < m_slots.size(); ++i) {
    if (!m_slots[i]) {
      m_slots[i] = new _EXDATA_PACKAGE(package);
      return static_cast<int>(i + 1);
    }
  }
  m_slots.push_back(new _EXDATA_PACKAGE(package));
  return static_cast<int>(m_slots.size());
}

int CExDataStore::GetExData(int ticket, _EXDATA_PACKAGE* out) {
  CLockerGuard guard(m_lock);
  if (ticket < 1 || static_cast<size_t>(ticket) > m_slots.size() || !m_slots[ticket - 1]) return 0;
  _EXDATA_PACKAGE* package = m_slots[ticket - 1];
  m_slots[ticket - 1] = nullptr;
  if (out) *out = *package;
  delete package;
  return 1;
}

void CExDataStore::Discard(int ticket) {
  _EXDATA_PACKAGE package;
  if (GetExData(ticket, &package) && package.message == WM_ELEMENT_CONTROL_MSG)
    GetExData(static_cast<int>(package.lParam), nullptr);
}

void CExDataStore::Clear() {
  CLockerGuard guard(m_lock);
  for (_EXDATA_PACKAGE* package : m_slots) delete package;
  m_slots.clear();
}

int CExDataStore::GetPendingCount() {
  CLockerGuard guard(m_lock);
  int n = 0;
  for (_EXDATA_PACKAGE* package : m_slots) n += package ? 1 : 0;
  return n;
}

CExDataStore& CExDataStore::ViewStore() {
  // Never destroyed: worker threads may still store while the process ends.
  static auto* store = new CExDataStore;
  return *store;
}

CExDataStore& CExDataStore::WindowStore() {
  static auto* store = new CExDataStore;
  return *store;
}
