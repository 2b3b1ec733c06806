// The formula record, the engine's function table and the formula database calls of the engine (SQLite files).
// Texts are code page 936. Records, their texts and parameter arrays come from malloc and go back with free:
// the engine and its callers share that one heap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fundamo/Fundamo.h"

namespace fundamo {

// In memory only: field order and text sizes as the library uses them; pointers and alignment are native.
struct FORMULA {
  int32_t fid;
  int32_t type;  // 0 indicator, 1 screening condition, 2 trading system, 3 coloured K-line
  char name[50];
  char des[100];
  int32_t subtype;
  int32_t drawtype;
  int32_t paracount;
  FORMULA_PARA* paraArray;
  int32_t ynum;
  double yArray[14];
  int32_t reserved;
  char* etext;  // engine text: the source as last compiled by the engine version that saved it
  char* src;
  char* paramtip;
  char* help;
  char* flag;
  void* entries;  // the library's entry map; never set by the engine
};

#pragma pack(push, 1)
// One built-in function of the engine's table; the table ends with a record whose valid is 0.
struct FUNCTION_INFO {
  char name[50];
  int32_t type;
  int32_t valid;
  char reserved1[22];
  int32_t category;
  char reserved2[9];
};
#pragma pack(pop)
static_assert(sizeof(FUNCTION_INFO) == 93, "FUNCTION_INFO is a packed 93-byte record");

// A zeroed record from the shared heap.
FORMULA* NewFormulaRecord();
// A heap copy of text (null for null).
char* DupText(const char* text);
// Frees texts, parameters and, when freeRecord, the record (entries are the library's to free first).
void FreeFormulaRecord(FORMULA* f, bool freeRecord = true);
// A deep copy (texts and parameters; not the entry map).
FORMULA* CloneFormulaRecord(const FORMULA* f);

// The engine's function table, operators not included, ended by a zero record.
const FUNCTION_INFO* FORMULA_CORE_GetFunctionInfo();

}  // namespace fundamo

extern "C" {

// The working database is "tvxfcr.dat" in the program's folder unless set here (tests, read-only installs).
void FORMULA_SetDatabasePath(const char* path);
const char* FORMULA_GetDatabasePath();
void FORMULA_Init();
void FORMULA_Uninit();
void FORMULA_SetVersion(int version);
int FORMULA_GetVersion();

// Handles are opaque; 0 on failure with the reason in err (1024 bytes).
intptr_t FORMULA_DB_OpenDatabase(char* err);
intptr_t FORMULA_DB_OpenDatabaseByFullpath(char* err, const char* path);
void FORMULA_DB_CloseDatabase(intptr_t h);
int FORMULA_DB_GetDBVersion();
bool FORMULA_DB_ModifyVersion(int version, intptr_t h);
bool FORMULA_DB_Trans_exec(intptr_t h, const char* sql);
// Runs every statement of sql; 0 when all succeeded.
int FORMULA_DB_ExecQuery(const char* sql, intptr_t h, char* err, int errLen);
bool IsExistDatabaseElement(intptr_t h, int kind, const char* name, char* err, int errLen);
int FORMULA_DB_IsExistFormula(intptr_t h, int type, const char* name);
fundamo::FORMULA* GetFormulaFromDBWithOpenHandle(const char* name, int type, intptr_t h, char* err);
bool SaveFormulaToDBWithOpenHandle(fundamo::FORMULA* f, char* err, intptr_t h);
bool DeleteFormulaFromDBWithOpenHandle(int fid, intptr_t h, char* err);
bool DeleteFormulaFromDBWithOpenHandleByName(const char* name, int type, intptr_t h, char* err);
bool SaveFormulaListToDB(std::vector<fundamo::FORMULA*>* list, char* err);
// The engine's list of the working database's formulas, kept by the engine until FORMULA_Uninit or the next call.
void* FORMULA_DB_GetFormulaList(char* err, int errLen);
int FORMULA_DB_GetCount(void* list);
// A copy the caller owns (FreeFormulaRecord).
fundamo::FORMULA* FORMULA_DB_GetFormula(void* list, int index);
// The engine's own record, or null.
fundamo::FORMULA* FORMULA_DB_GetFormulaByName(void* list, int type, const char* name);

}  // extern "C"

namespace fundamo {

// Creates an empty formula database of the given version at path (replacing none); false with err.
bool CreateFormulaDatabase(const std::string& path, int version, std::string& err);

}  // namespace fundamo
