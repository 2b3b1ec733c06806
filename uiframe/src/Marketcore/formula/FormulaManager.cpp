// The formula library: records, maps and lookups, start-up, lists and descriptions, the formula files.
#include "Marketcore/FormulaManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "FormulaInternal.h"
#include "GlobalEnv.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/TextConv.h"
#include "MissingPiece.h"
#include "fundamo/FormulaFile.h"
#include "win/path.h"

FormulaManager* FormulaManager::s_instance = nullptr;

namespace {

FormulaFolders g_folders;

std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// The record is packed: its text fields are reached through the member, never bound to a reference.
void SetText(FORMULA* f, char* FORMULA::*field, const std::string& text) {
  std::free(f->*field);
  f->*field = fundamo::DupText(text.c_str());
}

}  // namespace

void SetFormulaFolders(const FormulaFolders& folders) { g_folders = folders; }

std::wstring FormulaProgramFolder() {
  return g_folders.program.empty() ? ConfigCopyHelper::GetInstance()->GetModuleDir(true) : g_folders.program;
}

std::wstring FormulaUserFolder() {
  return g_folders.user.empty() ? ConfigCopyHelper::GetInstance()->GetModuleDir(false) : g_folders.user;
}

namespace formula_detail {

std::string Native(const std::wstring& path) { return win::ToNativePath(path); }

FormulaPtr Own(FORMULA* f) { return FormulaPtr(f, DeleteFormulaRecord); }

void WriteFormulaLog(const wchar_t* format, ...) {
  wchar_t text[2048];
  va_list args;
  va_start(args, format);
  std::vswprintf(text, 2048, format, args);
  va_end(args);
  auto logger = Lumberly::CLogger::GetLogger(L"FORMULA");
  logger->SetLogLevel(Lumberly::LOG_LEVEL_DEBUG);
  logger->WriteLogLine(text, Lumberly::LOG_LEVEL_DEBUG);
}

}  // namespace formula_detail

using formula_detail::Own;

void DeleteFormulaRecord(FORMULA* f) {
  if (!f) return;
  delete static_cast<std::map<std::string, void*>*>(f->entries);  // entries: none are made in this library
  f->entries = nullptr;
  fundamo::FreeFormulaRecord(f, true);
}

std::shared_ptr<std::vector<FORMULA_OUTPUT_EX*>> MakeFormulaOutputPtr(std::vector<FORMULA_OUTPUT_EX*>* list) {
  return std::shared_ptr<std::vector<FORMULA_OUTPUT_EX*>>(list, [](std::vector<FORMULA_OUTPUT_EX*>* l) {
    ::ReleaseFormulaCalcData(l);
  });
}

FormulaManager* FormulaManager::GetInstance() {
  if (!s_instance) {
    s_instance = new FormulaManager();
    s_instance->InitFormula();
  }
  return s_instance;
}

void FormulaManager::ReleaseInstance() {
  delete s_instance;
  s_instance = nullptr;
}

FormulaManager::FormulaManager() = default;
FormulaManager::~FormulaManager() = default;

void FormulaManager::FillFormula(FORMULA* f, const std::string& name, int type, int subtype, const std::string& des,
                                 int drawtype, const std::string& src, const std::vector<double>& yArray,
                                 const std::string& flag, const std::string& paramtip, const std::string& help,
                                 std::vector<FORMULA_PARA>& params) {
  std::memset(f->name, 0, sizeof f->name);
  std::memcpy(f->name, name.data(), std::min(name.size(), sizeof f->name - 1));
  f->type = type;
  f->subtype = subtype;
  std::memset(f->des, 0, sizeof f->des);
  std::memcpy(f->des, des.data(), std::min(des.size(), sizeof f->des - 1));
  f->drawtype = drawtype;
  SetText(f, &FORMULA::src, src);
  f->ynum = static_cast<int32_t>(std::min<size_t>(yArray.size(), 14));
  for (int i = 0; i < f->ynum; ++i) f->yArray[i] = yArray[static_cast<size_t>(i)];
  SetText(f, &FORMULA::flag, flag);
  SetText(f, &FORMULA::paramtip, paramtip);
  SetText(f, &FORMULA::help, help);
  std::free(f->paraArray);
  f->paraArray = nullptr;
  f->paracount = 0;
  if (!params.empty()) {
    for (auto& p : params) fundamo::SetUserParaToDefault(&p);
    f->paraArray = static_cast<FORMULA_PARA*>(std::calloc(params.size(), sizeof(FORMULA_PARA)));
    std::memcpy(f->paraArray, params.data(), params.size() * sizeof(FORMULA_PARA));
    f->paracount = static_cast<int32_t>(params.size());
  }
}

FormulaPtr FormulaManager::MakeFormula(const std::string& name, int type, int subtype, const std::string& des,
                                       int drawtype, const std::string& src, const std::vector<double>& yArray,
                                       const std::string& flag, const std::string& paramtip, const std::string& help,
                                       std::vector<FORMULA_PARA>& params, int fid) {
  FormulaPtr f = Own(fundamo::NewFormulaRecord());
  f->fid = fid == -1 ? ++m_nMaxFormulaId : fid;
  FillFormula(f.get(), name, type, subtype, des, drawtype, src, yArray, flag, paramtip, help, params);
  return f;
}

namespace {

FormulaPtr FindIn(const SubType2Formulas& map, const std::string& name) {
  for (const auto& group : map)
    for (const auto& entry : group.second)
      if (entry.second && Field(entry.second->name, sizeof entry.second->name) == name) return entry.second;
  return nullptr;
}

bool HasFlag(const FORMULA* f, const char* mark) { return f && f->flag && std::strstr(f->flag, mark); }

}  // namespace

FormulaPtr FormulaManager::FindFormula(const std::string& name, int which) const {
  if (which != 2)
    if (auto f = FindIn(m_mapSubType2FmlSystem, name)) return f;
  if (which != 1)
    if (auto f = FindIn(m_mapSubType2FmlCustom, name)) return f;
  return nullptr;
}

FormulaPtr FormulaManager::FindFormula(const std::string& name, int subtype, int which) const {
  for (const SubType2Formulas* map : {&m_mapSubType2FmlSystem, &m_mapSubType2FmlCustom}) {
    if ((map == &m_mapSubType2FmlSystem && which == 2) || (map == &m_mapSubType2FmlCustom && which == 1)) continue;
    auto group = map->find(subtype);
    if (group == map->end()) continue;
    auto it = group->second.find(name);
    if (it != group->second.end() && it->second) return it->second;
  }
  return nullptr;
}

FormulaPtr FormulaManager::FindFormula(int fid, int which) const {
  for (const SubType2Formulas* map : {&m_mapSubType2FmlSystem, &m_mapSubType2FmlCustom}) {
    if ((map == &m_mapSubType2FmlSystem && which == 2) || (map == &m_mapSubType2FmlCustom && which == 1)) continue;
    for (const auto& group : *map)
      for (const auto& entry : group.second)
        if (entry.second && entry.second->fid == fid) return entry.second;
  }
  return nullptr;
}

bool FormulaManager::IsSystemFormula(const std::string& name) const { return HasFlag(FindFormula(name, 1).get(), "[S]"); }
bool FormulaManager::IsSystemFormula(FormulaPtr f) const { return HasFlag(f.get(), "[S]"); }
bool FormulaManager::IsSysNineIndicator(const std::string& name) const { return name == formula_detail::kNineTurn; }
bool FormulaManager::IsSysNineIndicator(FormulaPtr f) const {
  return f && IsSystemFormula(f) && Field(f->name, sizeof f->name) == formula_detail::kNineTurn;
}
bool FormulaManager::IsDerurirBasisIndicator(const std::string& name) const {
  return name == "QXC" || name == formula_detail::kBasisFenshi;
}
bool FormulaManager::IsDerurirBasisIndicatorFenshi(const std::string& name) const {
  return name == formula_detail::kBasisFenshi;
}

// ---- start-up

bool FormulaManager::AcceptSystemFormula(const FORMULA* f) {
  if (!f || f->type != 0) return false;
  static const std::set<std::string> kRejected = [] {
    std::set<std::string> names;
    for (const char* n : {"CYD", "CYF", "FSL", "TAPI", "HSL", "XDT", "RAD", "DPTB", "DDX", "DDY", "DDZ", "FSZJ", "GJPZ",
                          "ZCW", "资金博弈", "资金博弈_L2", "资金趋势", "资金趋势_L2", "PB", "CYQKL", "ZLZD", "ASR",
                          "VOLTV", "SCR", "主力阵地"})
      names.insert(formula_detail::Gbk(n));
    return names;
  }();
  return !kRejected.count(Field(f->name, sizeof f->name));
}

bool FormulaManager::InitFormula() {
  FORMULA_SetDatabasePath(formula_detail::Native(FormulaProgramFolder() + L"\\tvxfcr.dat").c_str());
  FORMULA_Init();
  PrepareFormulaDatabase();
  formula_detail::InitCalcLock();
  const base::FilePath custom = GetCustomFormulaFilePath();
  if (custom.Exists()) ReadFormulaFromJsonFile(custom, m_mapSubType2FmlCustom);
  InitExtraFormula();
  const FUNCTION_INFO* functions = fundamo::FORMULA_CORE_GetFunctionInfo();
  for (const FUNCTION_INFO* fi = functions; fi->valid != 0; ++fi) {
    const int category = fi->category;
    if (category == 1 || category == 8 || category == 9 || category == 18) continue;
    m_mapFuncInfo.emplace(Field(fi->name, sizeof fi->name), *fi);
  }
  char err[1024] = {};
  void* list = FORMULA_DB_GetFormulaList(err, sizeof err);
  if (!list) return false;
  for (int i = 0; i < FORMULA_DB_GetCount(list); ++i) {
    FORMULA* raw = FORMULA_DB_GetFormula(list, i);
    if (!AcceptSystemFormula(raw)) {
      DeleteFormulaRecord(raw);
      continue;
    }
    FormulaPtr f = Own(raw);
    FixUpDatabaseFormula(f.get());
    m_mapSubType2FmlSystem[f->subtype][Field(f->name, sizeof f->name)] = f;
  }
  DoLoadIndicatorInfo(functions);
  DoLoadInnerFuncInfo(functions);
  DoLoadKeyWord();
  std::vector<FormulaPtr> items;
  for (const auto& group : m_mapSubType2FmlSystem)
    for (const auto& entry : group.second)
      if (entry.first != formula_detail::kNineTurn) items.push_back(entry.second);
  for (const auto& group : m_mapSubType2FmlCustom)
    for (const auto& entry : group.second) {
      items.push_back(entry.second);
      m_nMaxFormulaId = std::max(m_nMaxFormulaId, static_cast<int>(entry.second->fid));
    }
  RegisterKeyboardItems(items);
  return true;
}

void FormulaManager::RegisterKeyboardItems(const std::vector<FormulaPtr>& formulas) {
  if (formulas.empty()) return;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env || !env->m_pKeyward) return;
  // The hot-key manager's batch registration is not part of its interface yet.
  NoteMissingPiece(L"FORMULA", L"IKeyward::AddKeyboardtemSyn (keyboard-wizard items of the formulas)");
}

// ---- lists and descriptions

std::vector<FORMULA*>* FormulaManager::GetFormulaList(CString&) {
  char err[1024] = {};
  void* list = FORMULA_DB_GetFormulaList(err, sizeof err);
  if (!list || FORMULA_DB_GetCount(list) <= 0) return nullptr;
  auto* out = new std::vector<FORMULA*>();
  for (int i = 0; i < FORMULA_DB_GetCount(list); ++i)
    if (FORMULA* f = FORMULA_DB_GetFormula(list, i)) out->push_back(f);
  return out;
}

std::vector<FORMULA*>* FormulaManager::GetFormulaListByFlag(char c, CString& text) {
  std::vector<FORMULA*>* all = GetFormulaList(text);
  if (!all) return nullptr;
  auto* out = new std::vector<FORMULA*>();
  for (FORMULA* f : *all)
    if (f->flag && std::strchr(f->flag, c) && !std::strchr(f->flag, 'D')) out->push_back(fundamo::CloneFormulaRecord(f));
  ReleaseFormulaList(all);
  if (out->empty()) {
    delete out;
    return nullptr;
  }
  return out;
}

std::vector<FORMULA_KEYBOARD*>* FormulaManager::GetFormulaListToKeyBoard(CString& text) {
  std::vector<FORMULA*>* all = GetFormulaList(text);
  if (!all) return nullptr;
  auto* out = new std::vector<FORMULA_KEYBOARD*>();
  for (FORMULA* f : *all) {
    auto* item = new FORMULA_KEYBOARD();
    item->name = GbkCStringAToCString(Field(f->name, sizeof f->name).c_str());
    CString shortType;
    GetFormulaTypeDesShort(f->type, shortType);
    item->text.Format(L"%s[%s]", GbkCStringAToCString(Field(f->des, sizeof f->des).c_str()).GetString(),
                      shortType.GetString());
    item->type = f->type;
    item->subtype = f->subtype;
    out->push_back(item);
  }
  ReleaseFormulaList(all);
  return out;
}

void FormulaManager::ReleaseFormulaList(std::vector<FORMULA*>* list) {
  if (!list) return;
  for (FORMULA* f : *list) ReleaseFormulaPtr(f, true);
  delete list;
}

void FormulaManager::ReleaseFormulaList(std::vector<FORMULA_KEYBOARD*>* list) {
  if (!list) return;
  for (FORMULA_KEYBOARD* k : *list) delete k;
  delete list;
}

void FormulaManager::ReleaseFormulaPtr(FORMULA* f, bool freeRecord) {
  if (!f) return;
  delete static_cast<std::map<std::string, void*>*>(f->entries);
  f->entries = nullptr;
  fundamo::FreeFormulaRecord(f, freeRecord);
}

void FormulaManager::CloneTagFormula(FORMULA* dst, FORMULA* src) {
  if (!dst || !src) return;
  FORMULA* copy = fundamo::CloneFormulaRecord(src);
  std::memcpy(dst, copy, sizeof(FORMULA));
  std::free(copy);  // its texts now belong to dst
}

void FormulaManager::CloneTagFormulaRelptr(FORMULA*& dst, FORMULA* src) {
  if (dst) {
    ReleaseFormulaPtr(dst, false);
  } else {
    dst = fundamo::NewFormulaRecord();
  }
  CloneTagFormula(dst, src);
}

FORMULA* FormulaManager::FORMULA_DB_GetFormulaByName(int type, const char* name) {
  char err[1024] = {};
  void* list = FORMULA_DB_GetFormulaList(err, sizeof err);
  return ::FORMULA_DB_GetFormulaByName(list, type, name);
}

void FormulaManager::GetFormulaTypeDes(int type, CString& text) const {
  static const wchar_t* const kTexts[] = {L"技术指标", L"条件选股", L"交易系统", L"五彩k线"};
  if (type >= 0 && type < 4) text = kTexts[type];
}

void FormulaManager::GetFormulaTypeDesShort(int type, CString& text) const {
  static const wchar_t* const kTexts[] = {L"指标", L"选股", L"交易", L"五彩"};
  if (type >= 0 && type < 4) text = kTexts[type];
}

void FormulaManager::GetFormulaSubTypeDes(int subtype, CString& text) const {
  static const std::vector<std::wstring> kTexts = {L"大势型", L"超买超卖型", L"趋势型", L"能量型", L"成交量型",
                                                   L"均线型", L"图表型",     L"路径型", L"停损型", L"交易型",
                                                   L"神系",   L"龙系",       L"鬼系",   L"其它系", L"特色型",
                                                   L"其它类型"};
  if (subtype >= 0 && subtype < static_cast<int>(kTexts.size())) text = kTexts[static_cast<size_t>(subtype)].c_str();
}

const std::vector<int>& FormulaManager::GetSupportSubTypeList() const {
  static const std::vector<int> kList = {0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 14, 15};
  return kList;
}

void FormulaManager::SetFormulaFlag(FORMULA* f, char c, bool on) {
  if (!f) return;
  const std::string mark = std::string("[") + static_cast<char>(std::toupper(static_cast<unsigned char>(c))) + "]";
  std::string flag = f->flag ? f->flag : "";
  if (on) {
    if (flag.find(mark) != std::string::npos) return;
    flag += mark;
  } else {
    if (flag.find(mark) == std::string::npos) return;
    for (size_t at; (at = flag.find(mark)) != std::string::npos;) flag.erase(at, mark.size());
  }
  SetText(f, &FORMULA::flag, flag);
}

bool FormulaManager::RevertDefaultFormulaList(CString& text) {
  std::vector<FORMULA*>* list = GetFormulaList(text);
  if (!list || list->empty()) {
    ReleaseFormulaList(list);
    return false;
  }
  static const std::set<std::string> kDefaults = {"ma",  "boll", "vol", "macd", "kdj", "rsi", "wr", "bias",
                                                  "obv", "dmi",  "brar", "CCI", "CR",  "DMA", "skdj"};
  const size_t taken = list->size();
  for (size_t i = 0; i < taken; ++i) {
    FORMULA* f = (*list)[i];
    SetFormulaFlag(f, 'C', false);
    if (kDefaults.count(Field(f->name, sizeof f->name))) {
      SetFormulaFlag(f, 'C', true);
      list->push_back(f);
    }
  }
  char err[1024] = {};
  const bool ok = SaveFormulaListToDB(list, err);
  list->resize(taken);  // each distinct record released once
  ReleaseFormulaList(list);
  return ok;
}

// ---- formula files

base::FilePath FormulaManager::GetCustomFormulaFilePath() const {
  base::FilePath path;
  path.AssignString(FormulaUserFolder() + L"\\data\\ownindicator.data");
  return path;
}

bool FormulaManager::SaveFormula2JsonFile(const base::FilePath& path, const SubType2Formulas& formulas) {
  std::vector<const FORMULA*> records;
  int groups = 0;
  for (const auto& group : formulas) {
    ++groups;
    for (const auto& entry : group.second)
      if (entry.second) records.push_back(entry.second.get());
  }
  const std::string text = fundamo::WriteFormulaFile(groups, records);
  const std::string native = formula_detail::Native(path.value());
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ec);
  std::ofstream out(native, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

bool FormulaManager::ReadFormulaFromJsonFile(const base::FilePath& path, SubType2Formulas& target) {
  std::ifstream in(formula_detail::Native(path.value()), std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::vector<fundamo::FormulaFileEntry> entries;
  if (!fundamo::ReadFormulaFile(buffer.str(), entries)) return false;
  for (auto& e : entries) {
    std::vector<FORMULA_PARA> params = e.params;
    FormulaPtr f = MakeFormula(e.name, e.type, e.subtype, e.des, e.drawtype, e.src, e.yArray, e.flag, e.paramtip,
                               e.help, params, e.fid);
    target[e.subtype].emplace(Field(f->name, sizeof f->name), f);
  }
  return true;
}

bool FormulaManager::ExportFormula2File(const std::wstring& path, const std::vector<FormulaPtr>& formulas) {
  SubType2Formulas map;
  for (const auto& f : formulas)
    if (f) map[f->subtype].emplace(Field(f->name, sizeof f->name), f);
  base::FilePath file;
  file.AssignString(path);
  return SaveFormula2JsonFile(file, map);
}

bool FormulaManager::ExportFormula2File(const std::wstring& path, FormulaPtr formula) {
  if (!formula) return false;
  return ExportFormula2File(path, std::vector<FormulaPtr>{formula});
}

bool FormulaManager::ImportFormulaFromFile(const std::wstring& path, std::vector<FormulaPtr>& clashes) {
  SubType2Formulas read;
  base::FilePath file;
  file.AssignString(path);
  const int saved = m_nMaxFormulaId;
  ReadFormulaFromJsonFile(file, read);
  m_nMaxFormulaId = saved;  // the formulas read are not kept: they take no ids
  for (const auto& group : read)
    for (const auto& entry : group.second)
      if (FindFormula(entry.first, entry.second->type)) clashes.push_back(entry.second);
  return !read.empty() && clashes.empty();
}
