// The process-wide formula library: system, built-in and user formulas over the formula engine, its database
// and upgrades, the user formula file, the function catalogue, calculation and editing. UI thread only, except
// ReleaseFormulaCalcData. Texts are code page 936.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Marketcore/FileHelpers.h"
#include "Marketcore/QuoteKLine.h"
#include "fundamo/FormulaCore.h"
#include "fundamo/FormulaDb.h"
#include "mfc/cstring.h"

using fundamo::FORMULA;
using fundamo::FORMULA_PARA;
using fundamo::FUNCTION_INFO;
using fundamo::TAG_FORMULA_EXTRA_CONST;

// One output line of a calculation: the calculation's output word, then the engine's output record.
#pragma pack(push, 1)
struct FORMULA_OUTPUT_EX {
  int32_t outputInfo;
  fundamo::ENGINE_OUTPUT output;
};
#pragma pack(pop)

// The caller's extra value of each bar (the charts pass open interest), in bar order.
struct STK_FORMULA_EXTRA_KLINE_DATA {
  std::vector<double> values;
};

struct FUNCTION {
  std::string name;
  int type = 0;
  std::string des;
  std::string usage;
};

struct FUNCTION_CLASSIFY {
  CString name;
  std::map<CString, CString> funcs;
};

struct FORMULA_KEYBOARD {
  CString name;
  CString text;
  int32_t type = 0;
  int32_t subtype = 0;
};

struct CFormulaDataCell {
  std::string text;
  int32_t first = 0;
  int32_t second = 0;
  std::vector<int32_t> items;
};

// The argument record of a formula's keyboard-wizard item.
struct IndicatorMsgParam {
  std::string name;
  int32_t type = 0;  // 1 when drawn over the price pane
};

using FormulaPtr = std::shared_ptr<FORMULA>;
using Name2Formula = std::map<std::string, FormulaPtr>;
using SubType2Formulas = std::map<int, Name2Formula>;

// Releases a result list of GetFormulaCalcData with its calculation; null and unknown lists do nothing.
void ReleaseFormulaCalcData(std::vector<FORMULA_OUTPUT_EX*>* list);
std::shared_ptr<std::vector<FORMULA_OUTPUT_EX*>> MakeFormulaOutputPtr(std::vector<FORMULA_OUTPUT_EX*>* list);

// The callbacks each calculation gives the engine: data it asks for while computing (kinds 1 bars, 4, 8 quote
// record, 16 trade date, 32 time of day, 64 instrument, 2^21 same period) and their release.
void* FormulaCalcDataCallback(int kind, unsigned long period, unsigned char market, const char* code, int, int, int,
                              int, int* result, int, void* context);
void FormulaCalcReleaseCallback(void* data, int kind);

// The formula-record deleter: texts, parameters, the entry map, then the record.
void DeleteFormulaRecord(FORMULA* f);

// Where the formula files live. Empty: the program folder, and ConfigCopyHelper's user root (tests set both).
struct FormulaFolders {
  std::wstring program;
  std::wstring user;
};
void SetFormulaFolders(const FormulaFolders& folders);

class FormulaManager {
 public:
  static FormulaManager* GetInstance();
  static void ReleaseInstance();
  bool InitFormula();

  // Records.
  FormulaPtr MakeFormula(const std::string& name, int type, int subtype, const std::string& des, int drawtype,
                         const std::string& src, const std::vector<double>& yArray, const std::string& flag,
                         const std::string& paramtip, const std::string& help, std::vector<FORMULA_PARA>& params,
                         int fid);

  // Maps.
  SubType2Formulas& GetSubType2FormulasMapSystem() { return m_mapSubType2FmlSystem; }
  SubType2Formulas& GetSubType2FormulasMapCustom() { return m_mapSubType2FmlCustom; }
  Name2Formula& GetName2FmlMapSystemBySubType(int subtype) { return m_mapSubType2FmlSystem[subtype]; }
  Name2Formula& GetName2FmlMapCustomBySubType(int subtype) { return m_mapSubType2FmlCustom[subtype]; }
  SubType2Formulas& GetType2FormulasMapSystem() { return m_mapType2FmlSystem; }
  SubType2Formulas& GetType2FormulasMapCustom() { return m_mapType2FmlCustom; }
  Name2Formula& GetName2FmlMapSystem(int type) { return m_mapType2FmlSystem[type]; }
  Name2Formula& GetName2FmlMapCustom(int type) { return m_mapType2FmlCustom[type]; }
  std::map<std::string, std::string>& GetKeyWordMap() { return m_mapKeyWord; }

  // Lookups: which 1 system only, 2 user only, else both (system first).
  FormulaPtr FindFormula(const std::string& name, int which) const;
  FormulaPtr FindFormula(const std::string& name, int subtype, int which) const;
  FormulaPtr FindFormula(int fid, int which) const;
  bool IsSystemFormula(const std::string& name) const;
  bool IsSystemFormula(FormulaPtr f) const;
  bool IsSysNineIndicator(const std::string& name) const;
  bool IsSysNineIndicator(FormulaPtr f) const;
  bool IsDerurirBasisIndicator(const std::string& name) const;
  bool IsDerurirBasisIndicatorFenshi(const std::string& name) const;

  // Catalogue.
  bool GetFunction(std::string name, FUNCTION& out) const;
  std::wstring GetFuncDes(const std::string& name) const;
  std::wstring GetFuncUsage(const std::string& name) const;
  void GetFunctionTypeDes(int type, CString& out) const;
  const std::vector<int>& GetSupportFuncTypeList() const;
  const std::vector<FUNCTION_CLASSIFY>& GetFuncCatalogList() const { return m_vecFuncCatalog; }
  const std::map<std::string, FUNCTION_INFO>& GetFuncInfoMap() const { return m_mapFuncInfo; }

  // Formula files.
  bool ExportFormula2File(const std::wstring& path, const std::vector<FormulaPtr>& formulas);
  bool ExportFormula2File(const std::wstring& path, FormulaPtr formula);
  bool ImportFormulaFromFile(const std::wstring& path, std::vector<FormulaPtr>& clashes);

  // Calculation.
  std::vector<FORMULA_OUTPUT_EX*>* GetFormulaCalcData(int formulaType, char* formulaName, char* code,
                                                       unsigned char market, unsigned long period, int extraArg,
                                                       const tagQuoteKLine* bars, int count, FORMULA* formula,
                                                       STK_FORMULA_EXTRA_KLINE_DATA* extra);
  std::vector<FORMULA_OUTPUT_EX*>* GetFormulaCalcDataExtraConst(char* code, unsigned char market,
                                                                 unsigned long period, int extraArg,
                                                                 tagQuoteKLine* bars, int count, FORMULA* formula,
                                                                 std::vector<TAG_FORMULA_EXTRA_CONST>& consts,
                                                                 STK_FORMULA_EXTRA_KLINE_DATA* extra);
  void ReleaseFormulaCalcData(std::vector<FORMULA_OUTPUT_EX*>* list);
  int GetFormulaCalcMinLen(FORMULA* formula, unsigned long period);
  bool IsNeedGbxxData(FORMULA* formula);
  bool IsNeedHqData(FORMULA* formula);
  bool IsNeedIndexKLineData(FORMULA* formula);
  bool IsNeedJbzzData(FORMULA* formula);
  int GetFmlDataType(FORMULA* formula, char* data, int n);
  bool GetFurFuncType(FORMULA* formula, char* data, int n);
  void GetFormulaDataTypeList(FORMULA* formula, std::vector<CFormulaDataCell>& cells);
  // The same-period test of two dates (yyyymmdd) and times (hhmmss) in an engine period.
  static bool IsSamePeriod(int d1, int t1, int d2, int t2, int period, int market, const std::string& code);

  // Lists and descriptions.
  std::vector<FORMULA*>* GetFormulaList(CString& text);
  std::vector<FORMULA*>* GetFormulaListByFlag(char c, CString& text);
  std::vector<FORMULA_KEYBOARD*>* GetFormulaListToKeyBoard(CString& text);
  void ReleaseFormulaList(std::vector<FORMULA*>* list);
  void ReleaseFormulaList(std::vector<FORMULA_KEYBOARD*>* list);
  void ReleaseFormulaPtr(FORMULA* f, bool freeRecord);
  void CloneTagFormula(FORMULA* dst, FORMULA* src);
  void CloneTagFormulaRelptr(FORMULA*& dst, FORMULA* src);
  FORMULA* FORMULA_DB_GetFormulaByName(int type, const char* name);
  void GetFormulaTypeDes(int type, CString& text) const;
  void GetFormulaTypeDesShort(int type, CString& text) const;
  void GetFormulaSubTypeDes(int subtype, CString& text) const;
  const std::vector<int>& GetSupportSubTypeList() const;
  bool RevertDefaultFormulaList(CString& text);
  static void SetFormulaFlag(FORMULA* f, char c, bool on);

  // Editing.
  bool CheckValid(std::wstring& error, int type, CString name, CString des);
  bool TestFormula(std::wstring& error, int type, const std::string& name, const std::string& des,
                   const std::string& src, int subtype, int drawtype, std::vector<FORMULA_PARA>& params);
  FormulaPtr SaveFormula2Database(int& updated, int fid, std::wstring& error, int type, const std::string& name,
                                  const std::string& des, const std::string& src, int subtype, int drawtype,
                                  const std::string& yLines, std::vector<FORMULA_PARA>& params,
                                  const std::string& paramtip, const std::string& help);
  bool DeleteCustomFormula(const std::string& name);
  bool DeleteCustomFormula(int fid);
  bool DeleteCustomFormula(FormulaPtr f);
  bool IsFormulaChange(int type, const std::string& name, const std::string& des, const std::string& src,
                       int subtype, int drawtype, const std::string& yLines, std::vector<FORMULA_PARA>& params,
                       const std::string& paramtip, const std::string& help);

  // The database preparation and its upgrade steps (run by InitFormula).
  void PrepareFormulaDatabase();
  bool UpdbCommonProc(intptr_t userDb, intptr_t pureDb, int type, const char* name, int action);
  struct UpdbRecord {
    int type;
    const char* name;
    const char* title;
    int action;
  };
  bool UpdbCommonProc(intptr_t userDb, intptr_t pureDb, const UpdbRecord* records, int count);

  int GetMaxFormulaId() const { return m_nMaxFormulaId; }

 private:
  FormulaManager();
  ~FormulaManager();

  void InitExtraFormula();
  void MakeBuiltIn(const char* name, int fid, int subtype, int drawtype, const char* des, const char* src,
                   const char* help, std::vector<FORMULA_PARA> params);
  void FixUpDatabaseFormula(FORMULA* f);
  static bool AcceptSystemFormula(const FORMULA* f);

  bool DoLoadIndicatorInfo(const FUNCTION_INFO* functions);
  bool DoLoadInnerFuncInfo(const FUNCTION_INFO* functions);
  bool DoLoadKeyWord();

  bool ReadFormulaFromJsonFile(const base::FilePath& path, SubType2Formulas& target);
  bool SaveFormula2JsonFile(const base::FilePath& path, const SubType2Formulas& formulas);
  base::FilePath GetCustomFormulaFilePath() const;
  void FillFormula(FORMULA* f, const std::string& name, int type, int subtype, const std::string& des, int drawtype,
                   const std::string& src, const std::vector<double>& yArray, const std::string& flag,
                   const std::string& paramtip, const std::string& help, std::vector<FORMULA_PARA>& params);
  void RegisterKeyboardItems(const std::vector<FormulaPtr>& formulas);

  bool AddFormula(const char* name, int type, intptr_t userDb, intptr_t pureDb, char* errorText);
  intptr_t OpenPureDatabase();
  bool RunUpgradeStep(int from, intptr_t userDb);

  std::vector<FORMULA_OUTPUT_EX*>* Calculate(unsigned long period, unsigned char market, const char* code,
                                             int extraArg, const tagQuoteKLine* bars, int count, FORMULA* formula,
                                             const std::vector<TAG_FORMULA_EXTRA_CONST>* consts,
                                             STK_FORMULA_EXTRA_KLINE_DATA* extra);

  std::map<std::string, std::string> m_mapFuncName;
  std::map<std::string, FUNCTION> m_mapFunction;
  std::map<std::string, FUNCTION> m_mapInnerFunction;
  std::map<std::string, FUNCTION_INFO> m_mapFuncInfo;
  SubType2Formulas m_mapType2FmlSystem;
  SubType2Formulas m_mapType2FmlCustom;
  SubType2Formulas m_mapSubType2FmlSystem;
  SubType2Formulas m_mapSubType2FmlCustom;
  std::map<std::string, std::string> m_mapFuncDes;
  std::map<std::string, std::string> m_mapFuncUsage;
  std::vector<FUNCTION_CLASSIFY> m_vecFuncCatalog;
  std::map<std::string, std::string> m_mapKeyWord;
  int m_nMaxFormulaId = 1000;

  static FormulaManager* s_instance;
};

// Folder texts of the formula files (wide, with "\" separators).
std::wstring FormulaProgramFolder();
std::wstring FormulaUserFolder();
