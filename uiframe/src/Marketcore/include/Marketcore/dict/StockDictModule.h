// The SQLite form of the instrument dictionary ("newname" in the trade data folder, restored from
// "newname.bak" beside the program): opened, checked and repaired on request, brought up to date from
// the dictionary web service, and queried into tagTradeStockName lists. The system runs on
// StockDictCenter, so nothing here starts by itself.
//
// Threads: the caller's (UI) thread runs the operations; each update runs on a worker thread of its
// own. m_cacheLock guards m_cache; m_dbLock guards m_db during queries and updates; the only nesting
// is cache lock, then database lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Marketcore/dict/DictTypes.h"
#include "Marketcore/dict/StockDictDownload.h"

struct sqlite3;

class StockDictModule {
 public:
  static StockDictModule* GetInstance();
  static void ReleaseInstance();

  ~StockDictModule();
  StockDictModule(const StockDictModule&) = delete;
  StockDictModule& operator=(const StockDictModule&) = delete;

  int LoadAndRequestDict(bool noReload);
  bool RepairStockDict(CString& error);
  int StopRefreshDict();
  void LoadAllStockDict();
  // The work of message 1228: the cache to the trade side, and command 13 when lParam is set.
  int OnUpdateName(intptr_t wParam, intptr_t lParam);
  bool batchUpdateStock(const stock_dict_version_info_t& version, const std::vector<stock_dict_t>& rows);
  bool CheckStockDickValid(stock_dict_version_info_t& version);
  bool CreateTableIfNonExist();
  void NotifySettingCenterUpdateStatus(int status);
  // The end of a download (normally the download's end delegate); public for the tests' own downloads.
  void OnHttpStockDictWorkEnd(int requestId);
  // The download's result and error text, as the end of a transfer hands them over.
  void OnDownloadEnd(StockDictResult& result, const CString& error);
  // Waits for a running update worker.
  void WaitForUpdate();

  bool QueryStock(const std::string& sql, std::vector<tagTradeStockName>& out);
  bool QueryStockByMarket(int market, std::vector<tagTradeStockName>& out, int limit = 0);
  bool QueryStockByMarket(const std::vector<int>& markets, std::vector<tagTradeStockName>& out, int limit = 0);
  bool QueryStockByCode(const std::string& code, std::vector<tagTradeStockName>& out, int limit = 0);
  bool QueryStockByCodeAndMarket(const std::string& code, int market, std::vector<tagTradeStockName>& out,
                                 int limit = 0);
  bool QueryStockByCodeAndMarket(const std::string& code, const std::vector<int>& markets,
                                 std::vector<tagTradeStockName>& out, int limit = 0);
  bool FuzzyQueryStockByCode(const std::string& code, std::vector<tagTradeStockName>& out, int limit = 0);
  bool FuzzyQueryStockByCodeAndMarket(const std::string& code, int market, std::vector<tagTradeStockName>& out,
                                      int limit = 0);
  bool FuzzyQueryStockByCodeAndMarket(const std::string& code, const std::vector<int>& markets,
                                      std::vector<tagTradeStockName>& out, int limit = 0);
  bool QuerySupportCode(std::vector<tagTradeStockName>& out);
  bool QuerySupportTradeCode(std::vector<tagTradeStockName>& out);

  stock_dict_version_info_t GetCurrentVersion() const;
  std::string DatabasePath() const;
  std::string PristinePath() const;
  // The download in flight, null when none (tests feed it an answer).
  StockDictDownload* GetDownload() const { return m_download.get(); }

 private:
  StockDictModule();

  void OpenDatabase();
  void CloseDatabase();
  bool DeleteAndCreateNewDB();
  void RequestName(int version, const std::string& mid, wchar_t format);
  void UpdateName();
  void StartUpdate();
  // Runs a statement whose text never holds caller data; the texts are bound to its parameters.
  bool Query(const std::string& sql, const std::vector<std::string>& texts, std::vector<tagTradeStockName>& out);
  bool QuerySupportCodeWithNoLock(std::vector<tagTradeStockName>& out);
  bool QuerySupportTradeCodeWithNoLock(std::vector<tagTradeStockName>& out);
  void Recover(const std::string& message);

  std::mutex m_dbLock;
  sqlite3* m_db = nullptr;
  std::mutex m_cacheLock;
  std::vector<tagTradeStockName> m_cache;
  stock_dict_version_info_t m_current;
  stock_dict_version_info_t m_pending;
  std::vector<stock_dict_t> m_pendingRows;
  std::unique_ptr<StockDictDownload> m_download;
  std::thread m_worker;
  bool m_notifySettings = false;
  std::atomic<bool> m_active{true};

  static StockDictModule* m_pInstance;
};
