#include "PopupDlgShare.h"

#include <cstring>
#include <string>

#include "win/handle.h"
#include "win/mapping.h"
#include "win/sync.h"

void CPopupDlgShare::WritePopupFlag(const bool& flag) {
  // Default security: the platform makes named objects readable and writable by this user only.
  HANDLE mutex = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, kPopupFlagMutexName);
  if (!mutex) mutex = CreateMutexW(nullptr, FALSE, kPopupFlagMutexName);
  if (mutex) {
    const DWORD wait = WaitForSingleObject(mutex, 50);
    if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
      CloseHandle(mutex);
      return;
    }
  }
  Close();
  const std::string text = flag ? R"({"popupDlg":true})" : R"({"popupDlg":false})";
  const DWORD size = static_cast<DWORD>(text.size() + 1);
  m_hMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, kPopupFlagMappingName);
  if (m_hMapping) {
    // A block the updater still holds keeps its old size; a view larger than it is refused, so a longer
    // text never runs past its end.
    if (void* view = MapViewOfFile(m_hMapping, FILE_MAP_ALL_ACCESS, 0, 0, size)) {
      std::memcpy(view, text.c_str(), size);
      UnmapViewOfFile(view);
    }
  }
  if (mutex) {
    ReleaseMutex(mutex);  // closing alone would leave the mutex owned and the updater waiting
    CloseHandle(mutex);
  }
}

void CPopupDlgShare::Close() {
  if (m_hMapping) CloseHandle(m_hMapping);
  m_hMapping = nullptr;
}
