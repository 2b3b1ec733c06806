// The list of codes that count as leading indexes, read from "\Data\hsindex_data_backlist.txt" and kept
// current by a digest-checked download: the digest file "filesumpc.ini" first, the list only when its
// digest differs from the local copy's, installed only when the download matches the digest.
//
// Thread affinity: UI thread. Checks start there, and the HTTP base calls the end of each download back
// from that thread's message loop, so the records and the reload never race a check or a membership test.
// The list is still swapped whole under a mutex, so a reader never sees half of it.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "Marketcore/Download.h"
#include "Marketcore/MarketCode.h"

#define REFDATA_API __attribute__((visibility("default")))

class REFDATA_API LingxianManager {
 public:
  struct DownloadRecord {
    bool done = false;
    bool ok = false;
    std::unique_ptr<DownloadToFile> download;
    std::wstring downloadedPath;
    std::wstring finalPath;
  };

  static LingxianManager* GetInstance();
  ~LingxianManager();

  void CheckMD5UpdateInfo();
  bool HasList() const;
  bool IsInList(const MarketCode& code) const;
  void OnWorkEnd(int requestNumber);
  bool LoadFile(const std::wstring& path);

  // The tokens of a list file: "SZ", "SH" and "IS" prefixes give markets 0, 1 and 2.
  static std::set<MarketCode> ParseList(const std::string& bytes);
  // Lower-case MD5 of a file's bytes; empty for a missing, empty or unreadable file.
  static std::string CalculateMD5(const std::wstring& path);
  static std::wstring GetFilePath(const std::wstring& name, bool programFolder);
  size_t PendingDownloads() const { return m_mapDownloads.size(); }
  // Tests: ends every download and loads the list files again, as at creation.
  void ReloadForTest();

 private:
  LingxianManager();
  void LoadAtCreation();
  static std::wstring BaseAddress();
  void DownLoadNetFile(const std::wstring& url, const std::wstring& fileName);
  void StartDownLoadHttpFile(const std::wstring& url, const std::wstring& targetPath);
  void EndOneDownLoadHttpFile(int requestNumber);
  void CheckListMD5(DownloadRecord& record);
  void ReplaceListFile(DownloadRecord& record);
  static std::string ReadListMD5(const std::wstring& digestFilePath);
  void EndDownLoadHttpFile();

  std::map<int, DownloadRecord> m_mapDownloads;
  mutable std::mutex m_listLock;
  std::set<MarketCode> m_setList;
};
