#include "Marketcore/dict/StockDictModule.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>

#include "Marketcore/FileHelpers.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/dict/FormatString.h"
#include "Marketcore/dict/StockDictCenter.h"
#include "win/path.h"

StockDictModule* StockDictModule::m_pInstance = nullptr;

namespace {

constexpr const char* kCreateDict =
    "create table stockDict(key TEXT PRIMARY KEY, market int, code TEXT, name TEXT, pinyin TEXT, status int, "
    "shortType int, bigType int, flag int);";
constexpr const char* kCreateVersion = "create table stockDictVersion(uid int PRIMARY KEY, version int, count int, md5 char(32));";
constexpr const char* kBase =
    "SELECT d.code, d.name, d.market, d.status, d.pinyin, d.shortType, d.bigType, d.flag FROM stockDict AS d ";
constexpr const char* kSupportCode =
    "SELECT d.code, d.name, d.market, d.status, d.pinyin, d.shortType, d.bigType, d.flag FROM stockDict AS d WHERE "
    "d.market IN (0, 1) And d.shortType IN (1, 2, 3, 5, 6, 7, 9, 10, 13, 23, 34, 80, 81) \t\tUNION \t\tSELECT d.code, "
    "d.name, d.market, d.status, d.pinyin, d.shortType, d.bigType, d.flag FROM stockDict AS d WHERE d.market IN "
    "\t\t(2, 10, 12, 47, 90, 100, 101, 102, 103, 104, 108, 109, 110, 111, 112, 113, 114, 115, 112, 118, 119, 120, "
    "121, 122, 123, 124, 130, 131, 132, 133, 134, 139, 140, 141, 142, 151, 157, 158, 159, 163, 220, 221, 225, 226, "
    "246, 251)";
constexpr const char* kSupportTradeCode =
    "SELECT d.code, d.name, d.market, d.status, d.pinyin, d.shortType, d.bigType, d.flag FROM stockDict AS d WHERE "
    "d.market IN \t\t(113,114,115,140,141,142,151,163, 220, 221,225,226) And d.status IN (1)";

struct DbError {
  std::string message;
};

void Exec(sqlite3* db, const char* sql) {
  if (!db) throw DbError{"database not open"};
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    DbError e{err ? err : sqlite3_errmsg(db)};
    sqlite3_free(err);
    throw e;
  }
}

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt(sqlite3* db, const std::string& sql) {
    if (!db) throw DbError{"database not open"};
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) throw DbError{sqlite3_errmsg(db)};
  }
  ~Stmt() { sqlite3_finalize(s); }
};

bool TableExists(sqlite3* db, const char* name) {
  Stmt st(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?");
  sqlite3_bind_text(st.s, 1, name, -1, SQLITE_STATIC);
  return sqlite3_step(st.s) == SQLITE_ROW && sqlite3_column_int(st.s, 0) > 0;
}

bool ColumnsAre(sqlite3* db, const std::string& sql, std::initializer_list<const char*> names) {
  Stmt st(db, sql);
  if (sqlite3_column_count(st.s) != static_cast<int>(names.size())) return false;
  int i = 0;
  for (const char* n : names)
    if (std::strcmp(sqlite3_column_name(st.s, i++), n) != 0) return false;
  return true;
}

void Trade(const std::wstring& text) { dictlog::Trade(text); }
void Named(const std::string& message) { WriteServiceLog(L"StockDictModule", Utf8ToWString(message.c_str()), 20000); }
void LibraryLog(const wchar_t* text) { WriteServiceLog(L"Marketcore", text, 20000); }

bool CopyFileBytes(const std::string& from, const std::string& to) {
  std::string bytes;
  if (!win::ReadWholeFile(from, bytes)) return false;
  return win::WriteFileAtomic(to, bytes);
}

bool DeleteFileAt(const std::string& native) { return DeletePath(win::FromNativePath(native).c_str(), false); }

// "%" and "_" (and the escape itself) in a code are literal characters of the pattern.
std::string LikeContains(const std::string& code) {
  std::string p = "%";
  for (char c : code) {
    if (c == '%' || c == '_' || c == '\\') p.push_back('\\');
    p.push_back(c);
  }
  p.push_back('%');
  return p;
}

std::string Limit(int limit) { return limit > 0 ? FormatString(" LIMIT %d", limit) : std::string(); }

std::string MarketList(const std::vector<int>& markets) {
  std::string s;
  for (size_t i = 0; i < markets.size(); ++i) FormatAppend(s, i ? ",%d" : "%d", markets[i]);
  return s;
}

void Fill(tagTradeStockName& n, sqlite3_stmt* s) {
  std::memset(&n, 0, sizeof n);
  auto text = [&](int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  dictwire::CopyText(n.code, sizeof n.code, text(0));
  dictwire::CopyText(n.name, sizeof n.name, Utf8ToGbk(text(1).c_str()));
  n.market = static_cast<int16_t>(sqlite3_column_int(s, 2));
  n.status = sqlite3_column_type(s, 3) == SQLITE_NULL ? 1 : static_cast<uint8_t>(sqlite3_column_int(s, 3));
  dictwire::CopyText(n.pinyin, sizeof n.pinyin, text(4));
  n.shortType = sqlite3_column_int(s, 5);
  n.bigType = sqlite3_column_int(s, 6);
  n.flag = static_cast<uint8_t>(sqlite3_column_int(s, 7));
}

}  // namespace

StockDictModule* StockDictModule::GetInstance() {
  if (!m_pInstance) {
    LibraryLog(L"StockDictModule::GetInstance Start");
    m_pInstance = new StockDictModule();
    LibraryLog(L"StockDictModule::GetInstance End");
  }
  return m_pInstance;
}

void StockDictModule::ReleaseInstance() {
  delete m_pInstance;
  m_pInstance = nullptr;
}

// OnInitDialog's work: the unified dictionary is in force, so the module stays idle.
StockDictModule::StockDictModule() {
  if (IsUseNewUniStockDict()) m_active.exchange(false);
}

StockDictModule::~StockDictModule() {
  WaitForUpdate();
  m_download.reset();
  CloseDatabase();
}

void StockDictModule::WaitForUpdate() {
  if (m_worker.joinable()) m_worker.join();
}

std::string StockDictModule::DatabasePath() const { return win::ToNativePath(DictUserDir() + L"\\trade\\data\\newname"); }
std::string StockDictModule::PristinePath() const {
  return win::ToNativePath(DictProgramDir() + L"\\trade\\data\\newname.bak");
}

stock_dict_version_info_t StockDictModule::GetCurrentVersion() const { return m_current; }

void StockDictModule::OpenDatabase() {
  CloseDatabase();
  const std::string path = DatabasePath();
  if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    Trade(L"[StockDictModule] open exception " + Utf8ToWString(m_db ? sqlite3_errmsg(m_db) : "open"));
    sqlite3_close(m_db);
    m_db = nullptr;
    sqlite3_open(":memory:", &m_db);
  }
}

void StockDictModule::CloseDatabase() {
  if (m_db) sqlite3_close_v2(m_db);
  m_db = nullptr;
}

bool StockDictModule::CreateTableIfNonExist() {
  try {
    bool rebuild = false;
    if (TableExists(m_db, "stockDictVersion")) {
      if (!ColumnsAre(m_db, "select * from stockDictVersion Limit 1;", {"uid", "version", "count", "md5"}))
        rebuild = true;
    } else {
      Exec(m_db, kCreateVersion);
    }
    if (TableExists(m_db, "stockDict")) {
      if (!ColumnsAre(m_db, "select * from stockDict Limit 1;",
                      {"key", "market", "code", "name", "pinyin", "status", "shortType", "bigType", "flag"}))
        rebuild = true;
    } else {
      Exec(m_db, kCreateDict);
    }
    if (!rebuild) return true;
    Exec(m_db, "drop table stockDictVersion");
    Exec(m_db, "drop table stockDict");
    Exec(m_db, kCreateVersion);
    Exec(m_db, kCreateDict);
    return true;
  } catch (const DbError& e) {
    Named(e.message);
    return false;
  }
}

bool StockDictModule::CheckStockDickValid(stock_dict_version_info_t& version) {
  LibraryLog(L"StockDictModule::Check StockDick Start");
  try {
    if (!TableExists(m_db, "stockDictVersion") || !TableExists(m_db, "stockDict")) return false;
    Stmt st(m_db, "select uid, version, count, md5 from stockDictVersion;");
    auto take = [&] {
      version.version = sqlite3_column_int(st.s, 1);
      version.count = sqlite3_column_int(st.s, 2);
      const unsigned char* md5 = sqlite3_column_text(st.s, 3);
      version.md5 = md5 ? reinterpret_cast<const char*>(md5) : "";
    };
    if (sqlite3_step(st.s) != SQLITE_ROW) return false;
    if (sqlite3_column_int(st.s, 0) == 0) {
      take();
    } else {
      if (sqlite3_step(st.s) != SQLITE_ROW) return false;  // no second row: the read fails
      if (sqlite3_column_int(st.s, 0) == 0) take();
    }
    dictlog::TradeF(L"[StockDictModule] version %d, count %d, md5 %s", version.version, version.count,
                    version.md5.c_str());
    LibraryLog(L"StockDictModule::Check StockDick End");
    return true;
  } catch (const DbError& e) {
    Named(e.message);
    return false;
  }
}

bool StockDictModule::DeleteAndCreateNewDB() {
  CloseDatabase();
  Trade(L"[StockDictModule] Delete StockDick Sql file");
  const std::string path = DatabasePath();
  if (PathFileExistsW(win::FromNativePath(path).c_str()) && !DeleteFileAt(path)) {
    Trade(L"[StockDictModule] Delete StockDick Sql file failed! " + win::FromNativePath(path));
    return false;
  }
  CopyFileBytes(PristinePath(), path);
  OpenDatabase();
  if (!CreateTableIfNonExist()) {
    Trade(L"[StockDictModule] CreateTableIfNonExist failed");
    return false;
  }
  return true;
}

int StockDictModule::LoadAndRequestDict(bool noReload) {
  {
    std::lock_guard<std::mutex> lock(m_cacheLock);
    m_cache.clear();
  }
  m_current = stock_dict_version_info_t{};
  LibraryLog(L"StockDictModule::Open Start");
  const std::string path = DatabasePath();
  if (!PathFileExistsW(win::FromNativePath(path).c_str())) {
    CreateParentFolders(win::FromNativePath(path).c_str());
    CopyFileBytes(PristinePath(), path);
  }
  OpenDatabase();
  if (!CreateTableIfNonExist()) {
    CloseDatabase();
    DeleteFileAt(path);
    if (!CopyFileBytes(PristinePath(), path)) {
      Trade(L"[StockDictModule] 复制备份码表失败");
      if (!DeleteFileAt(path)) {
        if (const auto& box = GetDictHooks().messageBox)
          box(L"码表文件已损坏，请重启软件自动修复，如未解决，请卸载后重新安装软件", L"提示信息");
        else
          dictlog::MissingOnce("message box");
        return 0;
      }
    }
    OpenDatabase();
  }
  LibraryLog(L"StockDictModule::Open End");
  LibraryLog(L"StockDictModule::Check Start");
  const auto start = std::chrono::steady_clock::now();
  bool valid = CheckStockDickValid(m_current);
  if (!valid) {
    DeleteAndCreateNewDB();
    valid = CheckStockDickValid(m_current);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  dictlog::TradeF(L"[StockDictModule] 行情码表数据验证耗时:%.5f", seconds);
  LibraryLog(L"StockDictModule::Check End");
  RequestName(valid ? m_current.version : 0, "-1", L'r');
  m_active.exchange(true);
  LibraryLog(L"StockDictModule::OnInitDialog End");
  (void)noReload;  // the reload message is inert while the unified dictionary is in force
  return 1;
}

void StockDictModule::RequestName(int version, const std::string& mid, wchar_t format) {
  if (!m_download) {
    m_download = std::make_unique<StockDictDownload>(StockDictDownload::REQ_STOCK_DICT);
    m_download->OnWorkEnd += vex::delegate<void(int)>(this, &StockDictModule::OnHttpStockDictWorkEnd);
  }
  std::wstring address;
  if (const auto& host = GetDictHooks().quoteTableHost) address = host();
  if (address.empty()) {
    Trade(L"获取码表服务器地址失败");
    return;
  }
  const std::wstring url = FormatWString(L"%lsstockdict/incre?fmt=%lc&&mid=%s&&ver=%d", address.c_str(),
                                         static_cast<wint_t>(format), mid.c_str(), version);
  Trade(L"[StockDictModule] 开始请求行情码表数据， " + url);
  m_download->Start(url.c_str(), 0);
}

void StockDictModule::OnHttpStockDictWorkEnd(int) {
  if (!m_download) {
    StartUpdate();
    return;
  }
  StockDictResult result;
  std::swap(result, m_download->dict);
  const CString error = m_download->GetErrorMessage();
  OnDownloadEnd(result, error);
}

void StockDictModule::OnDownloadEnd(StockDictResult& result, const CString& error) {
  const stock_dict_version_info_t got = result.version;
  if (got.version == 0) {
    m_download.reset();
  } else if (got.version < m_current.version) {
    dictlog::TradeF(L"[StockDictModule] 本地码表版本(%d)大于服务器版本(%d)", m_current.version, got.version);
    m_download.reset();
    m_current.version = 0;
    RequestName(0, "-1", L'r');
    return;
  } else if (!error.IsEmpty()) {
    Trade(error.GetString());
    m_download.reset();
    NotifySettingCenterUpdateStatus(1);
  } else {
    std::lock_guard<std::mutex> lock(m_dbLock);
    m_pending = got;
    m_pendingRows.swap(result.rows);
    const auto& update = GetDictHooks().updateQuoteRecord;
    for (const stock_dict_t& row : m_pendingRows) {
      if (!IsSupportMarketInStockDict(static_cast<unsigned short>(row.market)) || row.code.empty()) continue;
      if (!update) {
        dictlog::MissingOnce("quote center records");
        break;
      }
      char pinyin[24] = {}, name[64] = {};
      dictwire::CopyText(pinyin, sizeof pinyin, row.pinyin);
      dictwire::CopyText(name, sizeof name, Utf8ToGbk(row.name.c_str()));
      DictQuoteRecordUpdate u;
      u.pinyin = pinyin;
      u.name = row.name.empty() ? nullptr : name;
      u.setTypeFlag = true;
      u.type = static_cast<int16_t>(row.shortType);
      u.flag = static_cast<int16_t>(row.flag);
      u.setStatus = true;
      u.status = row.status;
      update(MarketCode(static_cast<uint16_t>(row.market), row.code.substr(0, 31)), u);
    }
    dictlog::TradeF(L"[StockDictDownload]下载新码表数据, 版本：%d, 数量：%d, md5: %s", got.version, got.count,
                    got.md5.c_str());
    m_download.reset();
  }
  StartUpdate();
}

void StockDictModule::StartUpdate() {
  {
    // Nothing new arrived: the update keeps the version it has.
    std::lock_guard<std::mutex> lock(m_dbLock);
    if (m_pendingRows.empty() && m_pending.version == 0) m_pending = m_current;
  }
  Trade(L"[StockDictModule] 更新码表数据...");
  WaitForUpdate();
  m_worker = std::thread([this] { UpdateName(); });
}

void StockDictModule::UpdateName() {
  {
    std::lock_guard<std::mutex> lock(m_dbLock);
    const stock_dict_version_info_t version = m_pending;
    std::vector<stock_dict_t> rows;
    rows.swap(m_pendingRows);
    if (batchUpdateStock(version, rows)) m_current = version;
  }
  if (m_active.load()) NotifySettingCenterUpdateStatus(0);
}

bool StockDictModule::batchUpdateStock(const stock_dict_version_info_t& version, const std::vector<stock_dict_t>& rows) {
  CreateTableIfNonExist();
  try {
    Exec(m_db, "begin transaction;");
    try {
      if (!rows.empty()) {
        Stmt v(m_db, "insert or replace into stockDictVersion values (?, ?, ?, ?);");
        sqlite3_bind_int(v.s, 1, 0);
        sqlite3_bind_int(v.s, 2, version.version);
        sqlite3_bind_int(v.s, 3, version.count);
        sqlite3_bind_text(v.s, 4, version.md5.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(v.s) != SQLITE_DONE) throw DbError{sqlite3_errmsg(m_db)};
        Stmt r(m_db, "insert or replace into stockDict values (?, ?, ?, ?, ?, ?, ?, ?, ?);");
        for (const stock_dict_t& row : rows) {
          sqlite3_bind_text(r.s, 1, row.key.c_str(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
          sqlite3_bind_int(r.s, 2, row.market);
          sqlite3_bind_text(r.s, 3, row.code.c_str(), static_cast<int>(row.code.size()), SQLITE_TRANSIENT);
          sqlite3_bind_text(r.s, 4, row.name.c_str(), static_cast<int>(row.name.size()), SQLITE_TRANSIENT);
          sqlite3_bind_text(r.s, 5, row.pinyin.c_str(), static_cast<int>(row.pinyin.size()), SQLITE_TRANSIENT);
          sqlite3_bind_int(r.s, 6, row.status);
          sqlite3_bind_int(r.s, 7, row.shortType);
          sqlite3_bind_int(r.s, 8, row.bigType);
          sqlite3_bind_int(r.s, 9, row.flag);
          if (sqlite3_step(r.s) != SQLITE_DONE) throw DbError{sqlite3_errmsg(m_db)};
          sqlite3_reset(r.s);
        }
      }
      Exec(m_db, "commit transaction;");
    } catch (const DbError&) {
      // Rolled back at once, so a failed batch cannot hold the database locked.
      sqlite3_exec(m_db, "rollback transaction;", nullptr, nullptr, nullptr);
      throw;
    }
    return true;
  } catch (const DbError& e) {
    Named(e.message);
    NotifySettingCenterUpdateStatus(1);
    return false;
  }
}

void StockDictModule::NotifySettingCenterUpdateStatus(int status) {
  if (!m_notifySettings) return;
  if (const auto& notify = GetDictHooks().notifySettingsCenter)
    notify(status);
  else
    dictlog::MissingOnce("settings center");
}

bool StockDictModule::RepairStockDict(CString& error) {
  m_notifySettings = true;
  if (m_download) m_download->Stop();
  const std::string path = DatabasePath();
  CreateParentFolders(win::FromNativePath(path).c_str());
  WaitForUpdate();
  std::lock_guard<std::mutex> lock(m_dbLock);
  CloseDatabase();
  if (!DeleteFileAt(path)) {
    error.Format(L"旧码表删除失败(%ls)", win::FromNativePath(path).c_str());
    return false;
  }
  CopyFileBytes(PristinePath(), path);
  OpenDatabase();
  m_current.version = 0;
  m_current.count = 0;
  RequestName(0, "-1", L'r');
  return true;
}

int StockDictModule::StopRefreshDict() {
  if (m_download) m_download->Stop();
  WaitForUpdate();
  {
    std::lock_guard<std::mutex> lock(m_dbLock);
    CloseDatabase();
  }
  {
    std::lock_guard<std::mutex> lock(m_cacheLock);
    m_cache.clear();
  }
  m_current = stock_dict_version_info_t{};
  m_active.exchange(false);
  return 1;
}

void StockDictModule::Recover(const std::string& message) {
  Trade(L"[StockDictModule] query exception " + Utf8ToWString(message.c_str()));
  CloseDatabase();
  const std::string path = DatabasePath();
  DeleteFileAt(path);
  if (!CopyFileBytes(PristinePath(), path)) {
    Trade(L"[StockDictModule] 复制备份码表失败");
    DeleteFileAt(path);
  }
  OpenDatabase();
}

bool StockDictModule::Query(const std::string& sql, const std::vector<std::string>& texts,
                            std::vector<tagTradeStockName>& out) {
  std::lock_guard<std::mutex> lock(m_dbLock);
  try {
    Stmt st(m_db, sql);
    for (size_t i = 0; i < texts.size(); ++i)
      sqlite3_bind_text(st.s, static_cast<int>(i + 1), texts[i].c_str(), static_cast<int>(texts[i].size()),
                        SQLITE_TRANSIENT);
    std::vector<tagTradeStockName> rows;
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) Fill(rows.emplace_back(), st.s);
    if (rc != SQLITE_DONE) throw DbError{sqlite3_errmsg(m_db)};
    out.swap(rows);
    return true;
  } catch (const DbError& e) {
    Recover(e.message);
    return false;
  }
}

bool StockDictModule::QueryStock(const std::string& sql, std::vector<tagTradeStockName>& out) { return Query(sql, {}, out); }

bool StockDictModule::QueryStockByMarket(int market, std::vector<tagTradeStockName>& out, int limit) {
  std::string sql = kBase;
  if (market != -1) FormatAppend(sql, "WHERE d.market IN ( %d )", market);
  return Query(sql + Limit(limit) + ";", {}, out);
}

bool StockDictModule::QueryStockByMarket(const std::vector<int>& markets, std::vector<tagTradeStockName>& out, int limit) {
  if (markets.empty()) return false;
  return Query(std::string(kBase) + "WHERE d.market IN ( " + MarketList(markets) + " )" + Limit(limit) + ";", {}, out);
}

bool StockDictModule::QueryStockByCode(const std::string& code, std::vector<tagTradeStockName>& out, int limit) {
  return Query(std::string(kBase) + "WHERE d.code = ?" + Limit(limit) + ";", {code}, out);
}

bool StockDictModule::QueryStockByCodeAndMarket(const std::string& code, int market, std::vector<tagTradeStockName>& out,
                                                int limit) {
  return QueryStockByCodeAndMarket(code, std::vector<int>{market}, out, limit);
}

bool StockDictModule::QueryStockByCodeAndMarket(const std::string& code, const std::vector<int>& markets,
                                                std::vector<tagTradeStockName>& out, int limit) {
  if (markets.empty()) return false;
  return Query(std::string(kBase) + "WHERE d.code = ? AND d.market IN ( " + MarketList(markets) + " )" + Limit(limit) + ";",
               {code}, out);
}

bool StockDictModule::FuzzyQueryStockByCode(const std::string& code, std::vector<tagTradeStockName>& out, int limit) {
  if (code.empty()) return QueryStockByMarket(-1, out, limit);
  return Query(std::string(kBase) + "WHERE d.code LIKE ? ESCAPE '\\'" + Limit(limit) + ";", {LikeContains(code)}, out);
}

bool StockDictModule::FuzzyQueryStockByCodeAndMarket(const std::string& code, int market,
                                                     std::vector<tagTradeStockName>& out, int limit) {
  if (code.empty()) return QueryStockByMarket(market, out, limit);
  return FuzzyQueryStockByCodeAndMarket(code, std::vector<int>{market}, out, limit);
}

bool StockDictModule::FuzzyQueryStockByCodeAndMarket(const std::string& code, const std::vector<int>& markets,
                                                     std::vector<tagTradeStockName>& out, int limit) {
  if (markets.empty()) return false;
  if (code.empty()) return QueryStockByMarket(markets, out, limit);
  return Query(std::string(kBase) + "WHERE d.code LIKE ? ESCAPE '\\' AND d.market IN ( " + MarketList(markets) + " )" +
                   Limit(limit) + ";",
               {LikeContains(code)}, out);
}

bool StockDictModule::QuerySupportCodeWithNoLock(std::vector<tagTradeStockName>& out) { return Query(kSupportCode, {}, out); }
bool StockDictModule::QuerySupportTradeCodeWithNoLock(std::vector<tagTradeStockName>& out) {
  return Query(kSupportTradeCode, {}, out);
}

bool StockDictModule::QuerySupportCode(std::vector<tagTradeStockName>& out) {
  LibraryLog(L"StockDictModule::QuerySupportCode Start");
  std::unique_lock<std::mutex> lock(m_cacheLock);
  if (m_cache.empty()) {
    lock.unlock();
    const bool ok = QuerySupportCodeWithNoLock(out);
    LibraryLog(L"StockDictModule::QuerySupportCode End");
    return ok;
  }
  m_cache.swap(out);
  LibraryLog(L"StockDictModule::QuerySupportCode Cache Data");
  return true;
}

bool StockDictModule::QuerySupportTradeCode(std::vector<tagTradeStockName>& out) {
  LibraryLog(L"StockDictModule::QuerySupportTradeCode Start");
  std::unique_lock<std::mutex> lock(m_cacheLock);
  if (m_cache.empty()) {
    lock.unlock();
    const bool ok = QuerySupportTradeCodeWithNoLock(out);
    LibraryLog(L"StockDictModule::QuerySupportTradeCode End");
    return ok;
  }
  m_cache.swap(out);
  LibraryLog(L"StockDictModule::QuerySupportTradeCode Cache Data");
  return true;
}

void StockDictModule::LoadAllStockDict() {
  LibraryLog(L"StockDictModule::LoadAllStockDict Start");
  {
    std::lock_guard<std::mutex> lock(m_cacheLock);
    QuerySupportCodeWithNoLock(m_cache);
  }
  OnUpdateName(0, 1);
  LibraryLog(L"StockDictModule::LoadAllStockDict End");
}

int StockDictModule::OnUpdateName(intptr_t, intptr_t lParam) {
  std::lock_guard<std::mutex> lock(m_cacheLock);
  if (m_cache.empty()) return 1;
  if (const auto& update = GetDictHooks().updateStockDict) update(m_cache);
  if (lParam != 0)
    if (const auto& shell = GetDictHooks().sendMsgToShell) shell(13, lParam);
  return 1;
}
