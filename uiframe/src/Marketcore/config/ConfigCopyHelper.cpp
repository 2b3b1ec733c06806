#include "Marketcore/ConfigCopyHelper.h"

#include <mutex>

#include "Marketcore/ConfigRoot.h"
#include "win/shellfolder.h"

std::atomic<ConfigCopyHelper*> ConfigCopyHelper::m_pInstance{nullptr};

namespace {

std::mutex& InstanceMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

ConfigCopyHelper::ConfigCopyHelper() {
  ReadUserConfigRoot(root);
  moved = PrepareUserConfigRoot(root);
}

ConfigCopyHelper* ConfigCopyHelper::GetInstance() {
  ConfigCopyHelper* p = m_pInstance.load(std::memory_order_acquire);
  if (p != nullptr) return p;
  std::lock_guard<std::mutex> lock(InstanceMutex());
  p = m_pInstance.load(std::memory_order_relaxed);
  if (p == nullptr) {
    p = new ConfigCopyHelper();
    m_pInstance.store(p, std::memory_order_release);
  }
  return p;
}

void ConfigCopyHelper::ReleaseInstance() {
  std::lock_guard<std::mutex> lock(InstanceMutex());
  delete m_pInstance.exchange(nullptr, std::memory_order_acq_rel);
}

std::wstring ConfigCopyHelper::GetModuleDir(const bool& programFolder) const {
  if (moved && !programFolder) return root;
  return GetExeDirectory();
}

std::wstring ConfigCopyHelper::GetInstallDir() { return GetExeDirectory(); }

std::wstring ConfigCopyHelper::GetDocumentDir() const {
  wchar_t path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_PERSONAL, FALSE)) path[0] = 0;
  return std::wstring(path) + L"\\QvDerurir";
}
