// The process-wide holder of the configuration root decision: taken at the first GetInstance and kept,
// so the hundreds of configuration reads do not each read the registry and the copy log.
#pragma once

#include <atomic>
#include <string>

class ConfigCopyHelper {
 public:
  // Made on first use (safe when several threads ask at once); lives until ReleaseInstance.
  static ConfigCopyHelper* GetInstance();
  // Destroys the instance; the next GetInstance decides again.
  static void ReleaseInstance();

  ConfigCopyHelper(const ConfigCopyHelper&) = default;
  ConfigCopyHelper& operator=(const ConfigCopyHelper&) = default;

  // The user root when it was ready and `programFolder` is false; the program folder otherwise.
  std::wstring GetModuleDir(const bool& programFolder) const;
  static std::wstring GetInstallDir();
  // The user's documents folder followed by "\QvDerurir" ("\QvDerurir" alone when it cannot be found).
  std::wstring GetDocumentDir() const;
  bool isMoved() const { return moved; }

 private:
  ConfigCopyHelper();
  ~ConfigCopyHelper() = default;

  bool moved = false;
  std::wstring root;

  static std::atomic<ConfigCopyHelper*> m_pInstance;
};
