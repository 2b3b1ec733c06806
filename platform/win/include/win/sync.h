// Critical sections, mutexes, events and waits.
#pragma once

#include "win/handle.h"
#include "win/types.h"

// --- Critical sections: recursive for the owning thread, process-local.
struct CRITICAL_SECTION {
  alignas(8) unsigned char opaque[40];
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION cs);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount);
void EnterCriticalSection(LPCRITICAL_SECTION cs);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs);
void LeaveCriticalSection(LPCRITICAL_SECTION cs);
void DeleteCriticalSection(LPCRITICAL_SECTION cs);

// The MFC wrapper: initialised with spin count 0, deleted with the object.
class CCriticalSection {
 public:
  CCriticalSection() { InitializeCriticalSectionAndSpinCount(&m_sect, 0); }
  virtual ~CCriticalSection() { DeleteCriticalSection(&m_sect); }
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  BOOL Lock() {
    EnterCriticalSection(&m_sect);
    return TRUE;
  }
  BOOL Unlock() {
    LeaveCriticalSection(&m_sect);
    return TRUE;
  }
  operator CRITICAL_SECTION*() { return &m_sect; }

  CRITICAL_SECTION m_sect;
};

// --- Mutexes and events. A name makes the object shared with other
// processes (see win/handle.h); a null or empty name makes a private one.
#define MUTEX_ALL_ACCESS 0x001F0001u
#define MUTEX_MODIFY_STATE 0x00000001u
#define EVENT_ALL_ACCESS 0x001F0003u
#define EVENT_MODIFY_STATE 0x00000002u

// With a name that exists already, the existing mutex is returned,
// `initialOwner` is ignored and GetLastError() is ERROR_ALREADY_EXISTS (0 when
// it was made). A name held by an event or mapping fails: ERROR_INVALID_HANDLE.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
// NULL with ERROR_FILE_NOT_FOUND when no mutex has that name.
HANDLE OpenMutexW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
// Fails with ERROR_NOT_OWNER unless the calling thread owns the mutex.
BOOL ReleaseMutex(HANDLE mutex);

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
HANDLE OpenEventW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits run on real (steady) time. A satisfied wait takes a mutex (recursively
// for its owner) and consumes an auto-reset event; a wait that times out takes
// nothing. A mutex whose owning thread ended (or whose holding process died)
// is taken with WAIT_ABANDONED_0 + index. Wait-any answers the lowest ready
// index. Waits on several objects of which some are shared between processes
// poll those in short steps; a single shared object is waited on directly.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
