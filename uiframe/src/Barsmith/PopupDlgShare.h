// The pop-up flag a caption bar hands to the updater before starting it: a named block holding
// {"popupDlg":true|false} and a zero byte, guarded by a named mutex. Used on the UI thread of its caption bar.
#pragma once

#include "ModuleProtocol.h"
#include "win/types.h"

inline constexpr wchar_t kPopupFlagMappingName[] = L"29B14551-A8DA-3403-55F9-DDBFB550BFAE";
inline constexpr wchar_t kPopupFlagMutexName[] = L"030B2690-E946-38F0-8623-2B0A9E48BA30";

class FRAME_EXPORT CPopupDlgShare {
 public:
  CPopupDlgShare() = default;
  CPopupDlgShare(const CPopupDlgShare&) = delete;
  CPopupDlgShare& operator=(const CPopupDlgShare&) = delete;
  ~CPopupDlgShare() { Close(); }

  // Publishes the block, replacing the one this share wrote before; gives up when the mutex stays busy
  // for 50 ms. The block lives while this share holds it, so the updater can open it by name later.
  void WritePopupFlag(const bool& flag);
  void Close();

 private:
  HANDLE m_hMapping = nullptr;
};
