// The second process of the cross-process tests. Given a base name, it opens
// the mapping `base`, the mutex `base.locker` and the events `base.ready` and
// `base.go`; takes the mutex, answers "pong:<text>" in the mapping, sets
// ready, and keeps the mutex until go is set; then writes "done", lets go and
// exits 0. Each failing step exits with its own code.
#include <cstdio>
#include <cstring>
#include <string>

#include "win/mapping.h"
#include "win/sync.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::wstring base(argv[1], argv[1] + std::strlen(argv[1]));  // ASCII
  HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, base.c_str());
  if (!mapping) return 10;
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  if (!view) return 11;
  HANDLE mutex = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, (base + L".locker").c_str());
  if (!mutex) return 12;
  HANDLE ready = OpenEventW(EVENT_ALL_ACCESS, FALSE, (base + L".ready").c_str());
  HANDLE go = OpenEventW(EVENT_ALL_ACCESS, FALSE, (base + L".go").c_str());
  if (!ready || !go) return 13;

  if (WaitForSingleObject(mutex, 30000) != WAIT_OBJECT_0) return 14;
  const std::string answer = std::string("pong:") + view;
  std::snprintf(view, 100, "%s", answer.c_str());
  SetEvent(ready);
  if (WaitForSingleObject(go, 60000) != WAIT_OBJECT_0) return 15;
  std::strcpy(view, "done");
  if (!ReleaseMutex(mutex)) return 16;

  UnmapViewOfFile(view);
  for (HANDLE h : {mapping, mutex, ready, go}) CloseHandle(h);
  return 0;
}
