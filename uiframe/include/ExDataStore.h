// Hand-off table of packaged messages: any thread stores a package and posts its 1-based ticket, the UI
// thread fetches it once. Guarded by its own mutex; everything else of the element framework is UI-thread only.
#pragma once

#include <vector>

#include "ModuleProtocol.h"
#include "Unknown.h"

enum : UINT {
  WM_ELEMENT_EXDATA = 61024,
  WM_ELEMENT_BROADCAST = 61025,
  WM_ELEMENT_TIMER = 61026,
  WM_ELEMENT_CONTROL_MSG = 61027,
  WM_ELEMENT_EXDATA_FORWARD = 61028,
  WM_MAIN_VIEW_CREATED = 61029,
  WM_BROADCAST_TO_WINDOW = 1451,
};

// wParam and lParam are pointer-sized: packages carry addresses and 64-bit values intact.
struct _EXDATA_PACKAGE {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class FRAME_EXPORT CExDataStore {
 public:
  CExDataStore() = default;
  ~CExDataStore() { Clear(); }
  CExDataStore(const CExDataStore&) = delete;
  CExDataStore& operator=(const CExDataStore&) = delete;

  // The lowest empty slot or a new one; returns its ticket.
  int StoreExData(const _EXDATA_PACKAGE& package);
  // 1 and the package once per ticket; 0 for 0, out of range or already fetched.
  int GetExData(int ticket, _EXDATA_PACKAGE* out);
  // Drops a package nobody will fetch (unknown or released target), with the inner package a control
  // message carries.
  void Discard(int ticket);
  // Drops every package still waiting (the host going away).
  void Clear();
  int GetPendingCount();

  // The view manager's store and the element container windows' store.
  static CExDataStore& ViewStore();
  static CExDataStore& WindowStore();

 private:
  CLocker m_lock;
  std::vector<_EXDATA_PACKAGE*> m_slots;
};
