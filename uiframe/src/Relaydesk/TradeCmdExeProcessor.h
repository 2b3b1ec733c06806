// The command table: named commands read from CommandExcuteInfo.xml, run through the business-function
// registry. One per process; loaded on the UI thread and the command center's initialisation thread, looked
// up on the UI thread: every load and lookup holds m_lock.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "ModuleProtocol.h"
#include "Unknown.h"
#include "win/comptr.h"

struct CommandRecord {
  int m_nFuncId = 0;
  CComPtr<CPackager<std::wstring>> m_spEventName;
  int m_nReserved1 = 0;
  int m_nReserved2 = 0;
  std::wstring m_strText;
  int m_nHotkeyType = -1;
  std::wstring m_strShortcut;
  std::wstring m_strDesc;
};

inline constexpr wchar_t kCommandFile[] = L"config\\CommandExcuteInfo.xml";
// Sent to the main frame window with the command's function id and the ticket of its name.
inline constexpr UINT WM_RUN_FUNCTION_BY_ID = 1309;

class FRAME_EXPORT CTradeCmdExeProcessor : public CUnknown {
 public:
  static CTradeCmdExeProcessor* GetInstance();
  // The instance with a reference of the caller's: for the initialisation thread, which may still load the
  // table while the exit releases the instance.
  static CComPtr<CTradeCmdExeProcessor> AcquireInstance();
  static void ReleaseInstance();

  // Adds the names not yet in the table (the first item of a name wins); false when the file cannot be
  // read or has no ROOT.
  bool LoadCommandFile(const wchar_t* path);
  void Reload() { LoadCommandFile(kCommandFile); }
  // 0 for an empty name or without environment; 1 otherwise, also for a name not in the table.
  int ExecuteCommand(const wchar_t* name, const wchar_t* parameter);
  bool FindCommand(const std::wstring& name, CommandRecord* record) const;
  size_t CommandCount() const;

 private:
  std::map<std::wstring, CommandRecord> m_mapCommand;
  mutable std::mutex m_lock;
};
