#include "TradeCmdExeProcessor.h"

#include <cwchar>

#include "FrameInterfaces.h"
#include "GlobalEnv.h"
#include "markup/Markup.h"
#include "win/message.h"

namespace {

constexpr int kDefaultRecords = 13;

std::mutex g_instanceLock;
CTradeCmdExeProcessor* g_instance = nullptr;

// Like the run time's wide-text-to-integer conversion: blanks, a sign, digits up to the first other one.
int ToInt(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

}  // namespace

CTradeCmdExeProcessor* CTradeCmdExeProcessor::GetInstance() {
  std::lock_guard lock(g_instanceLock);
  if (!g_instance) {
    g_instance = new CTradeCmdExeProcessor;
    g_instance->AddRef();
  }
  return g_instance;
}

CComPtr<CTradeCmdExeProcessor> CTradeCmdExeProcessor::AcquireInstance() {
  std::lock_guard lock(g_instanceLock);
  if (!g_instance) {
    g_instance = new CTradeCmdExeProcessor;
    g_instance->AddRef();
  }
  return CComPtr<CTradeCmdExeProcessor>(g_instance);
}

void CTradeCmdExeProcessor::ReleaseInstance() {
  CTradeCmdExeProcessor* old = nullptr;
  {
    std::lock_guard lock(g_instanceLock);
    old = std::exchange(g_instance, nullptr);
  }
  if (old) old->Release();
}

bool CTradeCmdExeProcessor::LoadCommandFile(const wchar_t* path) {
  CMarkup doc;
  if (!path || !doc.Load(path) || !doc.FindElem(L"ROOT")) return false;
  static const CommandRecord kDefaults[kDefaultRecords]{};
  std::lock_guard lock(m_lock);
  while (doc.FindChildElem(L"CommandItem")) {
    const std::wstring name = doc.GetChildAttrib(L"NAME").GetString();
    if (m_mapCommand.count(name)) continue;
    const auto paramId = static_cast<unsigned>(ToInt(doc.GetChildAttrib(L"PARAMID")));
    if (paramId >= kDefaultRecords) continue;
    CommandRecord record = kDefaults[paramId];
    record.m_spEventName = new CPackager<std::wstring>;
    record.m_spEventName->m_data = doc.GetChildAttrib(L"EVENTNAME").GetString();
    record.m_nHotkeyType = ToInt(doc.GetChildAttrib(L"HOTKEY_TYPE"));
    record.m_strDesc = doc.GetChildAttrib(L"HOTKEY_DESC").GetString();
    record.m_strShortcut = doc.GetChildAttrib(L"HOTKEY_SHORTCUT").GetString();
    m_mapCommand.emplace(name, std::move(record));
  }
  return true;
}

bool CTradeCmdExeProcessor::FindCommand(const std::wstring& name, CommandRecord* record) const {
  std::lock_guard lock(m_lock);
  const auto it = m_mapCommand.find(name);
  if (it == m_mapCommand.end()) return false;
  if (record) *record = it->second;
  return true;
}

size_t CTradeCmdExeProcessor::CommandCount() const {
  std::lock_guard lock(m_lock);
  return m_mapCommand.size();
}

int CTradeCmdExeProcessor::ExecuteCommand(const wchar_t* name, const wchar_t*) {
  if (!name || !*name) return 0;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return 0;
  CommandRecord record;
  if (!FindCommand(name, &record) || !record.m_spEventName) return 1;
  CComPtr<CSmartString> text(new CSmartString(name));
  const int ticket = env->DepositObject(text);
  ::SendMessage(env->m_hMainFrameWnd, WM_RUN_FUNCTION_BY_ID, static_cast<WPARAM>(record.m_nFuncId), ticket);
  return 1;
}
