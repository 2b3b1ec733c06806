#include "win/thread.h"

#include <unistd.h>

namespace {
// Initial-exec: read on every message, and the general model costs a call into the loader per read.
// The library is loaded with the program, so the static model is available.
[[gnu::tls_model("initial-exec")]] thread_local DWORD t_id = 0;
}  // namespace

DWORD GetCurrentThreadId() {
  if (t_id == 0) t_id = static_cast<DWORD>(gettid());
  return t_id;
}
