// Module states. The original class library keeps handle maps, resources and
// the application per library and switches between them on entry; here the
// handle maps are process-wide and there are no resources, so every library
// shares one state and switching to it has nothing to do. Callers keep
// writing AFX_MANAGE_STATE where the original needs it.
#pragma once

struct AFX_MODULE_STATE {};

inline AFX_MODULE_STATE* AfxGetModuleState() {
  static AFX_MODULE_STATE state;
  return &state;
}
inline AFX_MODULE_STATE* AfxGetAppModuleState() { return AfxGetModuleState(); }
inline AFX_MODULE_STATE* AfxGetStaticModuleState() { return AfxGetModuleState(); }

// Keeps the module state for the rest of the scope (here: the only one).
struct AFX_MAINTAIN_STATE2 {
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE*) {}
};
#define AFX_MANAGE_STATE(p) [[maybe_unused]] AFX_MAINTAIN_STATE2 _ctlState(p)
