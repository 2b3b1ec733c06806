// A thin object layer over SQLite 3. Every failure throws CppSQLite3Exception; users catch it around each
// database task.
#pragma once

struct sqlite3;
struct sqlite3_stmt;

class CppSQLite3Exception {
 public:
  // `message` is copied; with `sqliteOwned` it came from SQLite's allocator and is freed here.
  CppSQLite3Exception(int code, const char* message, bool sqliteOwned = false);
  CppSQLite3Exception(const CppSQLite3Exception& other);
  CppSQLite3Exception& operator=(const CppSQLite3Exception& other);
  virtual ~CppSQLite3Exception();

  int errorCode() const { return code_; }
  // "%s[%d]: %s": the code's name, the code and the text.
  const char* errorMessage() const { return message_ ? message_ : ""; }
  static const char* errorCodeAsString(int code);

 private:
  int code_;
  char* message_;
};

class CppSQLite3Statement {
 public:
  CppSQLite3Statement() = default;
  CppSQLite3Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  CppSQLite3Statement(CppSQLite3Statement&& other) noexcept;
  CppSQLite3Statement& operator=(CppSQLite3Statement&& other) noexcept;
  CppSQLite3Statement(const CppSQLite3Statement&) = delete;
  CppSQLite3Statement& operator=(const CppSQLite3Statement&) = delete;
  virtual ~CppSQLite3Statement();

  // Parameter indexes count from 1; SQLite copies the text.
  void BindValue(int index, int value);
  void BindValue(int index, double value);
  void BindValue(int index, const char* value);
  // Steps once; the statement is reset afterwards whether it succeeded or not, so it can run again.
  int RunUpdate();
  void ResetStatement();

  void bind(int index, int value) { BindValue(index, value); }
  void bind(int index, double value) { BindValue(index, value); }
  void bind(int index, const char* value) { BindValue(index, value); }
  int execDML() { return RunUpdate(); }
  void reset() { ResetStatement(); }

 private:
  void Check() const;
  void Finalize();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

// A query over a compiled statement; it finalises the statement when it owns it. No operation of the
// terminal steps through a query yet: nothing but its fields and its lifetime is defined.
class CppSQLite3Query {
 public:
  CppSQLite3Query() = default;
  CppSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownsStatement);
  CppSQLite3Query(CppSQLite3Query&& other) noexcept;
  CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
  CppSQLite3Query(const CppSQLite3Query&) = delete;
  CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
  virtual ~CppSQLite3Query();

  bool Eof() const { return eof_; }
  int ColumnCount() const { return columns_; }

 private:
  void Finalize();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  bool eof_ = true;
  int columns_ = 0;
  bool owns_ = false;
};

class CppSQLite3Table {
 public:
  CppSQLite3Table() = default;
  CppSQLite3Table(char** results, int rows, int columns) : columns_(columns), rows_(rows), results_(results) {}
  CppSQLite3Table(CppSQLite3Table&& other) noexcept;
  CppSQLite3Table& operator=(CppSQLite3Table&& other) noexcept;
  CppSQLite3Table(const CppSQLite3Table&) = delete;
  CppSQLite3Table& operator=(const CppSQLite3Table&) = delete;
  virtual ~CppSQLite3Table();

  int ColumnCount() const;
  int RowCount() const;
  void SelectRow(int row);
  const char* ColumnName(int column) const;
  // Null for a NULL value.
  const char* ColumnText(int column) const;
  const char* ColumnText(const char* name) const;
  int ColumnInt(int column, int nullValue = 0) const;
  int ColumnInt(const char* name, int nullValue = 0) const;
  double ColumnDouble(const char* name, double nullValue = 0.0) const;
  const char* ColumnTextOr(int column, const char* nullValue = "") const;
  const char* ColumnTextOr(const char* name, const char* nullValue = "") const;

  int numRows() const { return RowCount(); }
  void setRow(int row) { SelectRow(row); }
  int getIntField(const char* name, int nullValue = 0) const { return ColumnInt(name, nullValue); }
  double getFloatField(const char* name, double nullValue = 0.0) const { return ColumnDouble(name, nullValue); }

 private:
  void CheckResults() const;
  int ColumnIndex(const char* name) const;
  void Free();

  int columns_ = 0;
  int rows_ = 0;
  int currentRow_ = 0;
  char** results_ = nullptr;
};

class CppSQLite3DB {
 public:
  CppSQLite3DB() = default;
  CppSQLite3DB(const CppSQLite3DB&) = delete;
  CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;
  virtual ~CppSQLite3DB();

  void Open(const char* fileName);
  void Close();
  int RunUpdate(const char* sql);
  int RunScalarQuery(const char* sql, int nullValue = 0);
  CppSQLite3Statement PrepareStatement(const char* sql);
  CppSQLite3Table LoadTable(const char* sql);
  bool HasTable(const char* table);

  void open(const char* fileName) { Open(fileName); }
  void close() { Close(); }
  int execDML(const char* sql) { return RunUpdate(sql); }
  CppSQLite3Statement compileStatement(const char* sql) { return PrepareStatement(sql); }
  CppSQLite3Table getTable(const char* sql) { return LoadTable(sql); }
  bool tableExists(const char* table) { return HasTable(table); }

 private:
  void CheckDB() const;
  sqlite3_stmt* Compile(const char* sql);

  sqlite3* db_ = nullptr;
  int busyTimeoutMs_ = 60000;
};
