// Keeps the variety file current: downloads the remote digest file, and when it differs from the installed
// one the data file; installs both only when the data matches the downloaded digest and reads as a
// document, then refreshes the index lists and raises the update flag for the user variety configuration.
//
// Thread affinity: the thread that starts checks; transfers report back through its message loop.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Marketcore/Download.h"
#include "mfc/cstring.h"

#define REFDATA_API __attribute__((visibility("default")))

class REFDATA_API QuoteVarietyManager {
 public:
  struct DownloadTaskInfo {
    bool finished = false;
    bool success = false;
    std::unique_ptr<DownloadToFile> transfer;
    CString localFile;
    CString targetFile;
  };

  static QuoteVarietyManager& GetInstance();
  ~QuoteVarietyManager();

  void CheckDerurirAppPeizhiMD5UpdateInfo();
  bool IsPeizhiUpdate() const { return m_bPeizhiUpdate; }
  void SetPeizhiUpdate(bool value) { m_bPeizhiUpdate = value; }

  // The first line of a text file without its line end; `text` unchanged when it cannot be read.
  static void ReadMD5InFile(const CString& path, std::wstring& text);
  // Lower-case MD5 of a file's bytes; empty for a missing or empty file.
  static std::wstring CalculateMD5(const CString& path);
  size_t PendingTasks() const { return m_mapDownloadTask.size(); }

 private:
  QuoteVarietyManager() = default;
  void CheckDerurirAppPeizhiUpdateInfo();
  void DownLoadNetFile(const CString& url, const CString& fileName);
  void StartDownLoadHttpFile(const CString& url, const CString& localPath);
  void OnWorkEnd(int requestNumber);
  void EndOneDownLoadHttpFile(int requestNumber);
  void CheckDerurirAppPeizhiMD5File(bool& reserved, bool& needDownload);
  void CheckDerurirAppPeizhiFile(bool& result);
  CString GetFilePath(const CString& fileName) const;
  void EndDownLoadHttpFile();

  std::map<int, DownloadTaskInfo> m_mapDownloadTask;
  bool m_bPeizhiUpdate = false;
};
