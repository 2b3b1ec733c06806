// Formula records and the formula database over SQLite. A file that is not a sound formula database is refused
// when opened, with the reason in the caller's error text.
#include "fundamo/FormulaDb.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Program.h"

namespace fundamo {

FORMULA* NewFormulaRecord() { return static_cast<FORMULA*>(std::calloc(1, sizeof(FORMULA))); }

char* DupText(const char* text) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  std::memcpy(copy, text, n + 1);
  return copy;
}

void FreeFormulaRecord(FORMULA* f, bool freeRecord) {
  if (!f) return;
  std::free(f->flag);
  std::free(f->help);
  std::free(f->paraArray);
  std::free(f->paramtip);
  std::free(f->etext);
  std::free(f->src);
  f->flag = f->help = f->paramtip = f->etext = f->src = nullptr;
  f->paraArray = nullptr;
  if (freeRecord) std::free(f);
}

FORMULA* CloneFormulaRecord(const FORMULA* f) {
  if (!f) return nullptr;
  FORMULA* c = NewFormulaRecord();
  std::memcpy(c, f, sizeof(FORMULA));
  c->etext = DupText(f->etext);
  c->src = DupText(f->src);
  c->paramtip = DupText(f->paramtip);
  c->help = DupText(f->help);
  c->flag = DupText(f->flag);
  c->entries = nullptr;
  c->paraArray = nullptr;
  if (f->paracount > 0 && f->paraArray) {
    c->paraArray = static_cast<FORMULA_PARA*>(std::malloc(sizeof(FORMULA_PARA) * static_cast<size_t>(f->paracount)));
    std::memcpy(c->paraArray, f->paraArray, sizeof(FORMULA_PARA) * static_cast<size_t>(f->paracount));
  } else {
    c->paracount = f->paracount > 0 ? 0 : f->paracount;
  }
  return c;
}

const FUNCTION_INFO* FORMULA_CORE_GetFunctionInfo() {
  static const std::vector<FUNCTION_INFO> table = [] {
    std::vector<FUNCTION_INFO> t;
    auto add = [&t](const char* name, int category) {
      FUNCTION_INFO info{};
      std::snprintf(info.name, sizeof info.name, "%s", name);
      info.type = category;
      info.valid = 1;
      info.category = category;
      t.push_back(info);
    };
    for (const char* name : {"OPEN", "O", "HIGH", "H", "LOW", "L", "CLOSE", "C", "VOL", "V", "AMOUNT", "OPENINTEREST",
                             "OPI"})
      add(name, 0);
    add("DATE", 2);
    add("TIME", 2);
    for (const char* name : {"MA", "EMA", "EXPMA", "SMA", "REF", "HHV", "LLV", "SUM", "COUNT", "BARSLAST"}) add(name, 3);
    add("STD", 6);
    for (const char* name : {"CROSS", "IF", "NOT"}) add(name, 4);
    for (const char* name : {"ABS", "MAX", "MIN"}) add(name, 5);
    for (const auto& b : detail::BuiltIns()) add(b.name, b.category);
    for (const char* name : {"POLYLINE", "DRAWLINE", "DRAWKLINE", "DRAWOHLC", "STICKLINE", "DRAWICON", "DRAWTEXT",
                             "DRAWNUMBER", "DRAWBAND", "DRAWHLINE", "DRAWTEXTABS", "DRAWTEXTREL", "PARTLINE",
                             "FILLRECTABS", "FILLRECTREL", "DRAWTEXTFIX", "DRAWNUMBERFIX"})
      add(name, 11);
    add("RGB", 12);
    add("VAR2STR", 15);
    t.push_back(FUNCTION_INFO{});
    return t;
  }();
  return table.data();
}

}  // namespace fundamo

namespace {

using fundamo::FORMULA;
using fundamo::FORMULA_PARA;

struct Db {
  sqlite3* db = nullptr;
};

std::mutex g_mutex;
// The working database as opened by its caller: the formula list is read through it, so that it shows what an
// open transaction has changed.
intptr_t g_working = 0;
std::string g_path;
int g_version = 20;
// The engine keeps its last list for the process: never destroyed, so its records stay reachable at exit.
std::vector<FORMULA*>& g_list = *new std::vector<FORMULA*>();

void SetErr(char* err, int len, const std::string& text) {
  if (!err || len <= 0) return;
  std::snprintf(err, static_cast<size_t>(len), "%s", text.c_str());
}

std::string DefaultPath() {
  char exe[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string dir = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string(".");
  const size_t slash = dir.rfind('/');
  dir = slash == std::string::npos ? "." : dir.substr(0, slash);
  return dir + "/tvxfcr.dat";
}

const char* const kSchema =
    "CREATE TABLE formula (fid INTEGER PRIMARY KEY, type INTEGER, name TEXT COLLATE NOCASE, des TEXT, subtype INTEGER,"
    " drawtype INTEGER, src TEXT, paramtip TEXT, help TEXT, flag TEXT, etext TEXT, ynum INTEGER, yarray BLOB);"
    "CREATE TABLE formula_para (fid INTEGER, idx INTEGER, name TEXT, minv REAL, maxv REAL, defv REAL, step REAL,"
    " uservals BLOB);"
    "CREATE INDEX formula_para_fid ON formula_para (fid);"
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value INTEGER);";

// A formula database has its tables and passes SQLite's own check.
bool Sound(sqlite3* db, std::string& why) {
  int tables = 0;
  char* message = nullptr;
  const int rc = sqlite3_exec(
      db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('formula','formula_para','meta');",
      [](void* p, int, char** v, char**) {
        *static_cast<int*>(p) = v[0] ? std::atoi(v[0]) : 0;
        return 0;
      },
      &tables, &message);
  if (rc != SQLITE_OK) {
    why = message ? message : "unreadable";
    sqlite3_free(message);
    return false;
  }
  if (tables != 3) {
    why = "not a formula database";
    return false;
  }
  std::string check;
  sqlite3_exec(
      db, "PRAGMA quick_check;",
      [](void* p, int, char** v, char**) {
        *static_cast<std::string*>(p) += v[0] ? v[0] : "";
        return 0;
      },
      &check, nullptr);
  if (check != "ok") {
    why = "damaged (" + check.substr(0, 200) + ")";
    return false;
  }
  return true;
}

intptr_t Open(const std::string& path, char* err, int errLen) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    db = nullptr;
    rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  }
  std::string why;
  if (rc != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : "cannot open";
  } else if (!Sound(db, why)) {
    rc = SQLITE_CORRUPT;
  }
  if (rc != SQLITE_OK) {
    SetErr(err, errLen, "formula database " + path + ": " + why);
    sqlite3_close(db);
    return 0;
  }
  sqlite3_busy_timeout(db, 5000);
  return reinterpret_cast<intptr_t>(new Db{db});
}

sqlite3* Handle(intptr_t h) { return h ? reinterpret_cast<Db*>(h)->db : nullptr; }

std::string Column(sqlite3_stmt* st, int i) {
  const unsigned char* text = sqlite3_column_text(st, i);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(st, i)))
              : std::string();
}

char* ColumnText(sqlite3_stmt* st, int i) {
  if (sqlite3_column_type(st, i) == SQLITE_NULL) return nullptr;
  return fundamo::DupText(Column(st, i).c_str());
}

void BindText(sqlite3_stmt* st, int i, const char* text) {
  if (text) {
    sqlite3_bind_text(st, i, text, static_cast<int>(std::strlen(text)), SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_null(st, i);
  }
}

const char* const kSelect =
    "SELECT fid, type, name, des, subtype, drawtype, src, paramtip, help, flag, etext, ynum, yarray FROM formula";

FORMULA* ReadRow(sqlite3* db, sqlite3_stmt* st) {
  FORMULA* f = fundamo::NewFormulaRecord();
  f->fid = sqlite3_column_int(st, 0);
  f->type = sqlite3_column_int(st, 1);
  std::snprintf(f->name, sizeof f->name, "%s", Column(st, 2).c_str());
  std::snprintf(f->des, sizeof f->des, "%s", Column(st, 3).c_str());
  f->subtype = sqlite3_column_int(st, 4);
  f->drawtype = sqlite3_column_int(st, 5);
  f->src = ColumnText(st, 6);
  f->paramtip = ColumnText(st, 7);
  f->help = ColumnText(st, 8);
  f->flag = ColumnText(st, 9);
  f->etext = ColumnText(st, 10);
  f->ynum = std::clamp(sqlite3_column_int(st, 11), 0, 14);
  const int bytes = sqlite3_column_bytes(st, 12);
  if (const void* y = sqlite3_column_blob(st, 12))
    std::memcpy(f->yArray, y, static_cast<size_t>(std::min<int>(bytes, static_cast<int>(sizeof f->yArray))));
  sqlite3_stmt* ps = nullptr;
  sqlite3_prepare_v2(db, "SELECT name, minv, maxv, defv, step, uservals FROM formula_para WHERE fid=? ORDER BY idx",
                     -1, &ps, nullptr);
  sqlite3_bind_int(ps, 1, f->fid);
  std::vector<FORMULA_PARA> params;
  while (sqlite3_step(ps) == SQLITE_ROW) {
    FORMULA_PARA p{};
    std::snprintf(p.name, sizeof p.name, "%s", Column(ps, 0).c_str());
    p.minvalue = sqlite3_column_double(ps, 1);
    p.maxvalue = sqlite3_column_double(ps, 2);
    p.defvalue = sqlite3_column_double(ps, 3);
    p.step = sqlite3_column_double(ps, 4);
    const int ub = sqlite3_column_bytes(ps, 5);
    if (const void* u = sqlite3_column_blob(ps, 5))
      std::memcpy(reinterpret_cast<char*>(&p) + offsetof(FORMULA_PARA, uservalue), u,
                  static_cast<size_t>(std::min<int>(ub, 20 * static_cast<int>(sizeof(double)))));
    params.push_back(p);
  }
  sqlite3_finalize(ps);
  f->paracount = static_cast<int>(params.size());
  if (!params.empty()) {
    f->paraArray = static_cast<FORMULA_PARA*>(std::malloc(sizeof(FORMULA_PARA) * params.size()));
    std::memcpy(f->paraArray, params.data(), sizeof(FORMULA_PARA) * params.size());
  }
  return f;
}

bool Exec(sqlite3* db, const char* sql, char* err, int errLen) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  SetErr(err, errLen, message ? message : "failed");
  sqlite3_free(message);
  return false;
}

bool Save(sqlite3* db, FORMULA* f, char* err, int errLen) {
  if (!db || !f) {
    SetErr(err, errLen, "no database or no formula");
    return false;
  }
  if (!Exec(db, "SAVEPOINT save_formula;", err, errLen)) return false;
  bool ok = true;
  if (f->fid == -1) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT COALESCE(MAX(fid),0)+1 FROM formula", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) f->fid = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT OR REPLACE INTO formula (fid, type, name, des, subtype, drawtype, src, paramtip, help,"
                     " flag, etext, ynum, yarray) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                     -1, &st, nullptr);
  const std::string name(f->name, strnlen(f->name, sizeof f->name));
  const std::string des(f->des, strnlen(f->des, sizeof f->des));
  sqlite3_bind_int(st, 1, f->fid);
  sqlite3_bind_int(st, 2, f->type);
  BindText(st, 3, name.c_str());
  BindText(st, 4, des.c_str());
  sqlite3_bind_int(st, 5, f->subtype);
  sqlite3_bind_int(st, 6, f->drawtype);
  BindText(st, 7, f->src);
  BindText(st, 8, f->paramtip);
  BindText(st, 9, f->help);
  BindText(st, 10, f->flag);
  BindText(st, 11, f->etext);
  const int storedYnum = f->ynum;  // packed field: copied before std::clamp takes a reference
  const int ynum = std::clamp(storedYnum, 0, 14);
  sqlite3_bind_int(st, 12, ynum);
  sqlite3_bind_blob(st, 13, f->yArray, static_cast<int>(sizeof(double)) * ynum, SQLITE_TRANSIENT);
  if (sqlite3_step(st) != SQLITE_DONE) {
    SetErr(err, errLen, sqlite3_errmsg(db));
    ok = false;
  }
  sqlite3_finalize(st);
  if (ok) {
    sqlite3_prepare_v2(db, "DELETE FROM formula_para WHERE fid=?", -1, &st, nullptr);
    sqlite3_bind_int(st, 1, f->fid);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "INSERT INTO formula_para VALUES (?,?,?,?,?,?,?,?)", -1, &st, nullptr);
    for (int i = 0; ok && f->paraArray && i < f->paracount; ++i) {
      FORMULA_PARA p;
      std::memcpy(&p, &f->paraArray[i], sizeof p);
      sqlite3_reset(st);
      sqlite3_bind_int(st, 1, f->fid);
      sqlite3_bind_int(st, 2, i);
      const std::string pname(p.name, strnlen(p.name, sizeof p.name));
      BindText(st, 3, pname.c_str());
      sqlite3_bind_double(st, 4, p.minvalue);
      sqlite3_bind_double(st, 5, p.maxvalue);
      sqlite3_bind_double(st, 6, p.defvalue);
      sqlite3_bind_double(st, 7, p.step);
      sqlite3_bind_blob(st, 8, reinterpret_cast<const char*>(&p) + offsetof(FORMULA_PARA, uservalue),
                        20 * static_cast<int>(sizeof(double)), SQLITE_TRANSIENT);
      if (sqlite3_step(st) != SQLITE_DONE) {
        SetErr(err, errLen, sqlite3_errmsg(db));
        ok = false;
      }
    }
    sqlite3_finalize(st);
  }
  Exec(db, ok ? "RELEASE save_formula;" : "ROLLBACK TO save_formula; RELEASE save_formula;", nullptr, 0);
  return ok;
}

bool Delete(sqlite3* db, const char* where, int fid, int type, const char* name, char* err) {
  if (!db) {
    SetErr(err, 1024, "no database");
    return false;
  }
  bool ok = true;
  for (const char* part : {"formula_para", "formula"}) {
    std::string one = std::string(part) == "formula"
                          ? std::string("DELETE FROM formula WHERE ") + where
                          : std::string("DELETE FROM formula_para WHERE fid IN (SELECT fid FROM formula WHERE ") + where +
                                ")";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, one.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      SetErr(err, 1024, sqlite3_errmsg(db));
      return false;
    }
    if (name) {
      BindText(st, 1, name);
      sqlite3_bind_int(st, 2, type);
    } else {
      sqlite3_bind_int(st, 1, fid);
    }
    if (sqlite3_step(st) != SQLITE_DONE) {
      SetErr(err, 1024, sqlite3_errmsg(db));
      ok = false;
    }
    sqlite3_finalize(st);
    if (!ok) break;
  }
  return ok;
}

void ClearList() {
  for (FORMULA* f : g_list) fundamo::FreeFormulaRecord(f);
  g_list.clear();
}

}  // namespace

namespace fundamo {

bool CreateFormulaDatabase(const std::string& path, int version, std::string& err) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    err = db ? sqlite3_errmsg(db) : "cannot create";
    sqlite3_close(db);
    return false;
  }
  char message[1024] = {};
  const std::string sql = std::string(kSchema) + "INSERT INTO meta VALUES ('version'," + std::to_string(version) + ");";
  const bool ok = Exec(db, sql.c_str(), message, sizeof message);
  if (!ok) err = message;
  sqlite3_close(db);
  return ok;
}

}  // namespace fundamo

extern "C" {

void FORMULA_SetDatabasePath(const char* path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_path = path ? path : "";
}

const char* FORMULA_GetDatabasePath() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_path.empty()) g_path = DefaultPath();
  return g_path.c_str();
}

void FORMULA_Init() {
  std::lock_guard<std::mutex> lock(g_mutex);
  ClearList();
}

void FORMULA_Uninit() {
  std::lock_guard<std::mutex> lock(g_mutex);
  ClearList();
}

void FORMULA_SetVersion(int version) { g_version = version; }
int FORMULA_GetVersion() { return g_version; }

intptr_t FORMULA_DB_OpenDatabase(char* err) {
  const intptr_t h = Open(FORMULA_GetDatabasePath(), err, 1024);
  std::lock_guard<std::mutex> lock(g_mutex);
  if (h && !g_working) g_working = h;
  return h;
}

intptr_t FORMULA_DB_OpenDatabaseByFullpath(char* err, const char* path) {
  if (!path) {
    SetErr(err, 1024, "no path");
    return 0;
  }
  return Open(path, err, 1024);
}

void FORMULA_DB_CloseDatabase(intptr_t h) {
  if (!h) return;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_working == h) g_working = 0;
  }
  Db* db = reinterpret_cast<Db*>(h);
  sqlite3_close(db->db);
  delete db;
}

int FORMULA_DB_GetDBVersion() {
  char err[1024] = {};
  const intptr_t h = FORMULA_DB_OpenDatabase(err);
  if (!h) return -1;
  int version = -1;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(Handle(h), "SELECT value FROM meta WHERE key='version'", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    version = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  FORMULA_DB_CloseDatabase(h);
  return version;
}

bool FORMULA_DB_ModifyVersion(int version, intptr_t h) {
  const std::string sql = "INSERT OR REPLACE INTO meta VALUES ('version'," + std::to_string(version) + ");";
  return Handle(h) && Exec(Handle(h), sql.c_str(), nullptr, 0);
}

bool FORMULA_DB_Trans_exec(intptr_t h, const char* sql) { return Handle(h) && sql && Exec(Handle(h), sql, nullptr, 0); }

int FORMULA_DB_ExecQuery(const char* sql, intptr_t h, char* err, int errLen) {
  if (!Handle(h) || !sql) {
    SetErr(err, errLen, "no database");
    return 1;
  }
  return Exec(Handle(h), sql, err, errLen) ? 0 : 1;
}

bool IsExistDatabaseElement(intptr_t h, int kind, const char* name, char* err, int errLen) {
  if (!Handle(h) || !name) {
    SetErr(err, errLen, "no database");
    return false;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(Handle(h), "SELECT 1 FROM sqlite_master WHERE type=? AND name=?", -1, &st, nullptr);
  BindText(st, 1, kind == 0 ? "table" : "index");
  BindText(st, 2, name);
  const bool found = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  return found;
}

int FORMULA_DB_IsExistFormula(intptr_t h, int type, const char* name) {
  if (!Handle(h) || !name) return 0;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(Handle(h), "SELECT 1 FROM formula WHERE name=? AND type=?", -1, &st, nullptr);
  BindText(st, 1, name);
  sqlite3_bind_int(st, 2, type);
  const bool found = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  return found ? 1 : 0;
}

FORMULA* GetFormulaFromDBWithOpenHandle(const char* name, int type, intptr_t h, char* err) {
  if (!Handle(h) || !name) {
    SetErr(err, 1024, "no database");
    return nullptr;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(Handle(h), (std::string(kSelect) + " WHERE name=? AND type=?").c_str(), -1, &st, nullptr);
  BindText(st, 1, name);
  sqlite3_bind_int(st, 2, type);
  FORMULA* f = sqlite3_step(st) == SQLITE_ROW ? ReadRow(Handle(h), st) : nullptr;
  sqlite3_finalize(st);
  if (!f) SetErr(err, 1024, std::string("no formula ") + name);
  return f;
}

bool SaveFormulaToDBWithOpenHandle(FORMULA* f, char* err, intptr_t h) { return Save(Handle(h), f, err, 1024); }

bool DeleteFormulaFromDBWithOpenHandle(int fid, intptr_t h, char* err) {
  return Delete(Handle(h), "fid=?", fid, 0, nullptr, err);
}

bool DeleteFormulaFromDBWithOpenHandleByName(const char* name, int type, intptr_t h, char* err) {
  return name && Delete(Handle(h), "name=? AND type=?", 0, type, name, err);
}

bool SaveFormulaListToDB(std::vector<FORMULA*>* list, char* err) {
  if (!list) return false;
  const intptr_t h = FORMULA_DB_OpenDatabase(err);
  if (!h) return false;
  bool ok = Exec(Handle(h), "BEGIN;", err, 1024);
  for (FORMULA* f : *list)
    if (ok && f) ok = Save(Handle(h), f, err, 1024);
  Exec(Handle(h), ok ? "COMMIT;" : "ROLLBACK;", nullptr, 0);
  FORMULA_DB_CloseDatabase(h);
  return ok;
}

void* FORMULA_DB_GetFormulaList(char* err, int errLen) {
  std::lock_guard<std::mutex> lock(g_mutex);
  ClearList();
  if (g_path.empty()) g_path = DefaultPath();
  const intptr_t h = g_working ? g_working : Open(g_path, err, errLen);
  if (!h) return nullptr;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(Handle(h), (std::string(kSelect) + " ORDER BY fid").c_str(), -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) g_list.push_back(ReadRow(Handle(h), st));
  sqlite3_finalize(st);
  if (h != g_working) {
    sqlite3_close(Handle(h));
    delete reinterpret_cast<Db*>(h);
  }
  return &g_list;
}

int FORMULA_DB_GetCount(void* list) { return list ? static_cast<int>(static_cast<std::vector<FORMULA*>*>(list)->size()) : 0; }

FORMULA* FORMULA_DB_GetFormula(void* list, int index) {
  if (!list || index < 0 || index >= FORMULA_DB_GetCount(list)) return nullptr;
  return fundamo::CloneFormulaRecord((*static_cast<std::vector<FORMULA*>*>(list))[static_cast<size_t>(index)]);
}

FORMULA* FORMULA_DB_GetFormulaByName(void* list, int type, const char* name) {
  if (!list || !name) return nullptr;
  for (FORMULA* f : *static_cast<std::vector<FORMULA*>*>(list))
    if (f->type == type && strncasecmp(f->name, name, sizeof f->name) == 0) return f;
  return nullptr;
}

}  // extern "C"
