#include "ElementHost.h"

#include <atomic>

#include "ElementContainer.h"

DWORD CElementHost::MakeContainerID() {
  static std::atomic<DWORD> counter{0x30000000};
  return counter.fetch_add(256) + 256;
}

int CElementHost::DeliverFilter(CElementContainer* e, UINT m, WPARAM w, LPARAM l, POINT pt) {
  return e->DoFilter(m, w, l, pt);
}
int CElementHost::DeliverWindowProc(CElementContainer* e, UINT m, WPARAM w, LPARAM l, POINT pt) {
  return e->DoWindowProc(m, w, l, pt);
}
int CElementHost::DeliverSetFocus(CElementContainer* e, BOOL gained) { return e->DoSetFocus(gained); }
int CElementHost::DeliverMouseLeave(CElementContainer* e) { return e->DoMouseLeave(); }
void CElementHost::ClearSkip(CElementContainer* e) { e->m_bSkip = FALSE; }
bool CElementHost::IsSkipped(const CElementContainer* e) { return e->m_bSkip != FALSE; }
