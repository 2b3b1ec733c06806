// Keeps the info-server skeleton files current: downloads a kind's digest file from the configuration
// service, and when it differs from the local one the skeleton itself; installs both only when the digest
// written inside the new skeleton equals the downloaded digest, then reloads the kind's address list and
// posts 1298 to the quote module's window. A failed or refused update keeps the local files.
//
// Thread affinity: UI thread. Transfers end through the HTTP base's end-of-work notice, which runs later
// from the starting thread's message loop, so the task map and the address lists are never touched by
// the HTTP library's threads. No lock.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Marketcore/Download.h"
#include "win/types.h"

class NewMineServerUpdateMgr {
 public:
  struct DownloadTask {
    HWND window = nullptr;
    bool isMd5 = false;
    bool done = false;
    bool ok = false;
    std::unique_ptr<DownloadToFile> transfer;
    bool level2 = false;
    bool gray = false;
    std::wstring tmpPath;
    std::wstring finalPath;
  };

  // The configuration service's base address used when the trade server table has none for type 56.
  struct Settings {
    std::wstring defaultBaseAddress = L"https://cfgdl.vzterminal.cn/cfg/";
  };
  static Settings& GetSettings();

  static NewMineServerUpdateMgr* GetInstance();
  static void ReleaseInstance();
  // Lets go of every running transfer without a call back.
  ~NewMineServerUpdateMgr();

  // Starts a check of one kind by downloading its digest file.
  void StartCheck(HWND window, bool level2, bool gray);
  // The end of a transfer (the member callback every transfer calls).
  void OnWorkEnd(int requestNumber);

  size_t PendingTasks() const { return tasks_.size(); }
  // The first line of a text file without its line end; empty when it cannot be read.
  static std::wstring ReadMD5InFile(const std::wstring& path);
  // The local path of a file of the skeleton folder under the user configuration root.
  static std::wstring LocalPath(const std::wstring& fileName);

  static constexpr int kConfigService = 56;

 private:
  NewMineServerUpdateMgr() = default;
  void DownloadXml(HWND window, bool level2, bool gray);
  void StartDownload(HWND window, const std::wstring& url, const std::wstring& fileName, bool level2, bool gray,
                     bool isMd5);
  // True when it started the skeleton download.
  bool CheckMd5(bool level2, bool gray);
  void InstallFiles(bool level2, bool gray);
  std::wstring BaseAddress() const;

  std::map<int, DownloadTask> tasks_;
};
