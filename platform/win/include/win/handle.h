// Kernel-object handles: events, mutexes, file mappings and the waitables
// behind thread and process handles share one process-wide table.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "win/types.h"

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using PSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

#define SYNCHRONIZE 0x00100000u
#define STANDARD_RIGHTS_REQUIRED 0x000F0000u

// Drops one handle. The object lives on while another handle or a mapped
// view refers to it. Fails with ERROR_INVALID_HANDLE for an unknown value.
BOOL CloseHandle(HANDLE handle);

namespace pf {

// Handle values are multiples of 4 that fit in 32 bits, are never a multiple
// of 256 and are not reused until the 32-bit range has been walked through.

// A waitable that starts unsignalled and, once signalled, stays signalled:
// the "finished" state behind a thread or process handle. Its maker keeps a
// WaitableRef to signal it, hands out handles with CreateWaitableHandle, and
// should drop its ref after signalling when `owner` holds that ref (else the
// two keep each other alive).
class WaitableObject;
using WaitableRef = std::shared_ptr<WaitableObject>;

// `owner` (e.g. the thread or process record) lives as long as the object and
// is found again through any of its handles with GetHandleOwner<T>.
WaitableRef MakeWaitable(std::shared_ptr<void> owner, const std::type_info& ownerType);
template <class T>
WaitableRef MakeWaitable(std::shared_ptr<T> owner) {
  return MakeWaitable(std::static_pointer_cast<void>(std::move(owner)), typeid(T));
}
inline WaitableRef MakeWaitable() { return MakeWaitable(nullptr, typeid(void)); }

// A new handle on the object (closed with CloseHandle like any other).
HANDLE CreateWaitableHandle(const WaitableRef& object);
// Signals the object for good and wakes every thread waiting on it.
void SignalWaitable(const WaitableRef& object);
// Same through a handle; FALSE (ERROR_INVALID_HANDLE) when the handle is not
// one of CreateWaitableHandle's.
BOOL SignalHandle(HANDLE handle);

std::shared_ptr<void> GetHandleOwner(HANDLE handle, const std::type_info& ownerType);
// The owner given to MakeWaitable, or null when the handle is unknown, of
// another kind, or its owner is not a T.
template <class T>
std::shared_ptr<T> GetHandleOwner(HANDLE handle) {
  return std::static_pointer_cast<T>(GetHandleOwner(handle, typeid(T)));
}

// Named events, mutexes and file mappings live in POSIX shared memory, one
// object per name, so other processes of the same user find them. The name
// is never used as a path: it is escaped into a single file name under
// /dev/shm. A name disappears when the last process that has it open lets it
// go (last handle and view closed, or the process exits normally); a process
// that is killed leaves its names behind, still usable, until
// UnlinkNamedObject removes them.

// The shared-memory file that stands for `name` (for diagnostics and tests).
std::string NamedObjectFile(LPCWSTR name);
// Removes the name so that the next create makes a fresh object; processes
// that have the object open keep using it. FALSE when there was no such name.
BOOL UnlinkNamedObject(LPCWSTR name);

}  // namespace pf
