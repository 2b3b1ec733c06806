#include "Marketcore/SQLiteWrapper.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int kWrapperError = 1000;

[[noreturn]] void Throw(int code, const char* text) { throw CppSQLite3Exception(code, text); }

}  // namespace

CppSQLite3Exception::CppSQLite3Exception(int code, const char* message, bool sqliteOwned)
    : code_(code), message_(sqlite3_mprintf("%s[%d]: %s", errorCodeAsString(code), code, message ? message : "")) {
  if (sqliteOwned && message != nullptr) sqlite3_free(const_cast<char*>(message));
}

CppSQLite3Exception::CppSQLite3Exception(const CppSQLite3Exception& other)
    : code_(other.code_), message_(other.message_ ? sqlite3_mprintf("%s", other.message_) : nullptr) {}

CppSQLite3Exception& CppSQLite3Exception::operator=(const CppSQLite3Exception& other) {
  if (this != &other) {
    char* copy = other.message_ ? sqlite3_mprintf("%s", other.message_) : nullptr;
    sqlite3_free(message_);
    message_ = copy;
    code_ = other.code_;
  }
  return *this;
}

CppSQLite3Exception::~CppSQLite3Exception() { sqlite3_free(message_); }

const char* CppSQLite3Exception::errorCodeAsString(int code) {
  static const char* const kNames[] = {
      "SQLITE_OK",       "SQLITE_ERROR",    "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
      "SQLITE_BUSY",     "SQLITE_LOCKED",   "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
      "SQLITE_IOERR",    "SQLITE_CORRUPT",  "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
      "SQLITE_PROTOCOL", "SQLITE_EMPTY",    "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
      "SQLITE_MISMATCH", "SQLITE_MISUSE",   "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
      "SQLITE_RANGE"};
  if (code >= 0 && code < static_cast<int>(sizeof kNames / sizeof kNames[0])) return kNames[code];
  if (code == SQLITE_ROW) return "SQLITE_ROW";
  if (code == SQLITE_DONE) return "SQLITE_DONE";
  if (code == kWrapperError) return "CPPSQLITE_ERROR";
  return "UNKNOWN_ERROR";
}

// --- statement

CppSQLite3Statement::CppSQLite3Statement(CppSQLite3Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

CppSQLite3Statement& CppSQLite3Statement::operator=(CppSQLite3Statement&& other) noexcept {
  if (this != &other) {
    Finalize();
    db_ = std::exchange(other.db_, nullptr);
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

CppSQLite3Statement::~CppSQLite3Statement() { Finalize(); }

void CppSQLite3Statement::Finalize() {
  if (stmt_ != nullptr) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
}

void CppSQLite3Statement::Check() const {
  if (db_ == nullptr) Throw(kWrapperError, "Database not open");
  if (stmt_ == nullptr) Throw(kWrapperError, "Null Virtual Machine pointer");
}

void CppSQLite3Statement::BindValue(int index, int value) {
  Check();
  const int rc = sqlite3_bind_int(stmt_, index, value);
  if (rc != SQLITE_OK) Throw(rc, "Error binding int param");
}

void CppSQLite3Statement::BindValue(int index, double value) {
  Check();
  const int rc = sqlite3_bind_double(stmt_, index, value);
  if (rc != SQLITE_OK) Throw(rc, "Error binding double param");
}

void CppSQLite3Statement::BindValue(int index, const char* value) {
  Check();
  const int rc = sqlite3_bind_text(stmt_, index, value, -1, SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) Throw(rc, "Error binding string param");
}

int CppSQLite3Statement::RunUpdate() {
  Check();
  if (sqlite3_step(stmt_) == SQLITE_DONE) {
    const int changes = sqlite3_changes(db_);
    const int rc = sqlite3_reset(stmt_);
    if (rc != SQLITE_OK) Throw(rc, sqlite3_errmsg(db_));
    return changes;
  }
  const int rc = sqlite3_reset(stmt_);
  Throw(rc, sqlite3_errmsg(db_));
}

void CppSQLite3Statement::ResetStatement() {
  Check();
  const int rc = sqlite3_reset(stmt_);
  if (rc != SQLITE_OK) Throw(rc, sqlite3_errmsg(db_));
}

// --- table

CppSQLite3Table::CppSQLite3Table(CppSQLite3Table&& other) noexcept
    : columns_(other.columns_),
      rows_(other.rows_),
      currentRow_(other.currentRow_),
      results_(std::exchange(other.results_, nullptr)) {}

CppSQLite3Table& CppSQLite3Table::operator=(CppSQLite3Table&& other) noexcept {
  if (this != &other) {
    Free();
    columns_ = other.columns_;
    rows_ = other.rows_;
    currentRow_ = other.currentRow_;
    results_ = std::exchange(other.results_, nullptr);
  }
  return *this;
}

CppSQLite3Table::~CppSQLite3Table() { Free(); }

void CppSQLite3Table::Free() {
  if (results_ != nullptr) sqlite3_free_table(results_);
  results_ = nullptr;
}

void CppSQLite3Table::CheckResults() const {
  if (results_ == nullptr) Throw(kWrapperError, "Null Results pointer");
}

int CppSQLite3Table::ColumnCount() const {
  CheckResults();
  return columns_;
}

int CppSQLite3Table::RowCount() const {
  CheckResults();
  return rows_;
}

void CppSQLite3Table::SelectRow(int row) {
  CheckResults();
  if (row < 0 || row >= rows_) Throw(kWrapperError, "Invalid row index requested");
  currentRow_ = row;
}

const char* CppSQLite3Table::ColumnName(int column) const {
  CheckResults();
  if (column < 0 || column >= columns_) Throw(kWrapperError, "Invalid field index requested");
  return results_[column];
}

const char* CppSQLite3Table::ColumnText(int column) const {
  CheckResults();
  if (column < 0 || column >= columns_) Throw(kWrapperError, "Invalid field index requested");
  // An empty result has no current row to read.
  if (currentRow_ >= rows_) Throw(kWrapperError, "Invalid row index requested");
  return results_[(currentRow_ + 1) * columns_ + column];
}

int CppSQLite3Table::ColumnIndex(const char* name) const {
  CheckResults();
  if (name != nullptr)
    for (int c = 0; c < columns_; ++c)
      if (std::strcmp(name, results_[c]) == 0) return c;
  Throw(kWrapperError, "Invalid field name requested");
}

const char* CppSQLite3Table::ColumnText(const char* name) const { return ColumnText(ColumnIndex(name)); }

int CppSQLite3Table::ColumnInt(int column, int nullValue) const {
  const char* text = ColumnText(column);
  return text == nullptr ? nullValue : std::atoi(text);
}

int CppSQLite3Table::ColumnInt(const char* name, int nullValue) const { return ColumnInt(ColumnIndex(name), nullValue); }

double CppSQLite3Table::ColumnDouble(const char* name, double nullValue) const {
  const char* text = ColumnText(ColumnIndex(name));
  return text == nullptr ? nullValue : std::atof(text);
}

const char* CppSQLite3Table::ColumnTextOr(int column, const char* nullValue) const {
  const char* text = ColumnText(column);
  return text == nullptr ? nullValue : text;
}

const char* CppSQLite3Table::ColumnTextOr(const char* name, const char* nullValue) const {
  return ColumnTextOr(ColumnIndex(name), nullValue);
}

// --- database

CppSQLite3DB::~CppSQLite3DB() {
  try {
    Close();
  } catch (...) {
    // Statements still alive: let SQLite close the connection when the last of them is finalised
    // instead of leaking it.
    sqlite3_close_v2(db_);
  }
}

void CppSQLite3DB::Open(const char* fileName) {
  if (db_ != nullptr) Close();
  sqlite3* db = nullptr;
  const int rc = sqlite3_open(fileName ? fileName : "", &db);
  if (rc != SQLITE_OK) {
    CppSQLite3Exception e(rc, db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    throw e;
  }
  db_ = db;
  sqlite3_busy_timeout(db_, busyTimeoutMs_);
}

void CppSQLite3DB::Close() {
  if (db_ == nullptr) return;
  if (sqlite3_close(db_) != SQLITE_OK) Throw(kWrapperError, "Unable to close database");
  db_ = nullptr;
}

void CppSQLite3DB::CheckDB() const {
  if (db_ == nullptr) Throw(kWrapperError, "Database not open");
}

sqlite3_stmt* CppSQLite3DB::Compile(const char* sql) {
  CheckDB();
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(db_, sql ? sql : "", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) Throw(rc, sqlite3_errmsg(db_));
  return stmt;
}

int CppSQLite3DB::RunUpdate(const char* sql) {
  CheckDB();
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql ? sql : "", nullptr, nullptr, &error);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, error, true);
  return sqlite3_changes(db_);
}

int CppSQLite3DB::RunScalarQuery(const char* sql, int nullValue) {
  sqlite3_stmt* stmt = Compile(sql);
  const int step = sqlite3_step(stmt);
  if (step == SQLITE_ROW && sqlite3_column_count(stmt) > 0) {
    const int value = sqlite3_column_type(stmt, 0) == SQLITE_NULL ? nullValue : sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
  }
  if (step == SQLITE_ROW || step == SQLITE_DONE) {
    sqlite3_finalize(stmt);
    Throw(kWrapperError, "Invalid scalar query");
  }
  const int rc = sqlite3_finalize(stmt);
  Throw(rc, sqlite3_errmsg(db_));
}

CppSQLite3Statement CppSQLite3DB::PrepareStatement(const char* sql) {
  sqlite3_stmt* stmt = Compile(sql);
  return CppSQLite3Statement(db_, stmt);
}

CppSQLite3Table CppSQLite3DB::LoadTable(const char* sql) {
  CheckDB();
  char** results = nullptr;
  int rows = 0;
  int columns = 0;
  char* error = nullptr;
  const int rc = sqlite3_get_table(db_, sql ? sql : "", &results, &rows, &columns, &error);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, error, true);
  return CppSQLite3Table(results, rows, columns);
}

bool CppSQLite3DB::HasTable(const char* table) {
  // The name is bound, never pasted into the text, so no name can change the query.
  sqlite3_stmt* stmt = Compile("select count(*) from sqlite_master where type='table' and name=?");
  int rc = sqlite3_bind_text(stmt, 1, table ? table : "", -1, SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    Throw(rc, "Error binding string param");
  }
  if (sqlite3_step(stmt) != SQLITE_ROW) {
    rc = sqlite3_finalize(stmt);
    Throw(rc, sqlite3_errmsg(db_));
  }
  const int count = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  return count > 0;
}

CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownsStatement)
    : db_(db), stmt_(stmt), eof_(eof), columns_(stmt ? sqlite3_column_count(stmt) : 0), owns_(ownsStatement) {}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      eof_(std::exchange(other.eof_, true)),
      columns_(std::exchange(other.columns_, 0)),
      owns_(std::exchange(other.owns_, false)) {}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept {
  if (this != &other) {
    Finalize();
    db_ = std::exchange(other.db_, nullptr);
    stmt_ = std::exchange(other.stmt_, nullptr);
    eof_ = std::exchange(other.eof_, true);
    columns_ = std::exchange(other.columns_, 0);
    owns_ = std::exchange(other.owns_, false);
  }
  return *this;
}

CppSQLite3Query::~CppSQLite3Query() { Finalize(); }

void CppSQLite3Query::Finalize() {
  // A failing finalise only repeats the statement's last error; nothing is thrown from here.
  if (stmt_ && owns_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
}
