// The user formula database: made from the shipped one on first run, upgraded step by step to version 20 inside
// one transaction, with a backup before each step. A damaged user database is set aside and the shipped one used.
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "FormulaInternal.h"

namespace fs = std::filesystem;
using formula_detail::Gbk;
using formula_detail::WriteFormulaLog;
using formula_detail::WriteUpgradeLog;

namespace formula_detail {

void WriteUpgradeLog(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  FILE* f = std::fopen("fundamo.log", "a");
  if (!f) return;
  std::fputs(text, f);
  std::fclose(f);
}

}  // namespace formula_detail

namespace {

constexpr int kCurrentVersion = 20;

std::wstring Wide(const char* text) {
  const std::string utf8 = fundamo::Cp936ToUtf8(text ? text : "");
  std::wstring out;
  for (size_t i = 0; i < utf8.size();) {  // UTF-8 to UTF-32 for the wide log
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unsigned v = len == 1 ? c : c & (0xFF >> (len + 1));
    for (int k = 1; k < len && i + static_cast<size_t>(k) < utf8.size(); ++k)
      v = (v << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    out += static_cast<wchar_t>(v);
    i += static_cast<size_t>(len);
  }
  return out;
}

// "%d-%d-%d %s ..." stamps: local date, local time and milliseconds since system start.
void StampLog(const char* step, const char* what) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
  WriteUpgradeLog("%d-%d-%lld %s %s!\n", (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday,
                  local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec, ms, step, what);
}

// The record is packed: its text fields are reached through the member, never bound to a reference.
void SetHeap(FORMULA* f, char* FORMULA::*field, const std::string& text) {
  std::free(f->*field);
  f->*field = fundamo::DupText(text.c_str());
}

FORMULA_PARA Named(const char* name, double defvalue) {
  FORMULA_PARA p{};
  std::snprintf(p.name, sizeof p.name, "%s", name);
  p.defvalue = defvalue;
  fundamo::SetUserParaToDefault(&p);
  return p;
}

std::string MaTip(int lines) {
  static const char* const kOrdinals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  std::string tip;
  for (int i = 0; i < lines; ++i) {
    if (i) tip += "\r\n";
    tip += Gbk((std::string("K线的第") + kOrdinals[i] + "条Param#" + std::to_string(i + 1) + "日移动平均线").c_str());
  }
  return tip;
}

}  // namespace

intptr_t FormulaManager::OpenPureDatabase() {
  char err[1024] = {};
  const std::string path = formula_detail::Native(FormulaProgramFolder() + L"\\config\\fcrpure.dat");
  const intptr_t h = FORMULA_DB_OpenDatabaseByFullpath(err, path.c_str());
  if (!h) WriteFormulaLog(L"Open pure database failed![errmsg:%ls]", Wide(err).c_str());
  return h;
}

bool FormulaManager::AddFormula(const char* name, int type, intptr_t userDb, intptr_t pureDb, char* errorText) {
  FORMULA* f = GetFormulaFromDBWithOpenHandle(name, type, pureDb, errorText);
  if (!f) {
    WriteUpgradeLog("[%s][%d]：Take %s failed from pure database![errmsg:%s]\n", "AddFormula", __LINE__, name,
                    errorText);
    return false;  // a missing shipped formula fails its step, so the run is rolled back and tried again
  }
  if (FORMULA_DB_IsExistFormula(userDb, type, name)) {
    const bool deleted = DeleteFormulaFromDBWithOpenHandleByName(name, type, userDb, errorText);
    WriteUpgradeLog("[%s][%d]：delete %s %s from user database![errmsg:%s]\n", "AddFormula", __LINE__, name,
                    Gbk(deleted ? "成功" : "失败").c_str(), errorText);
    if (!deleted) {
      DeleteFormulaRecord(f);
      return false;
    }
  }
  f->fid = -1;
  const bool saved = SaveFormulaToDBWithOpenHandle(f, errorText, userDb);
  WriteUpgradeLog("[%s][%d]：Saving %s %s to client database![errmsg:%s]\n", "AddFormula", __LINE__, name,
                  Gbk(saved ? "成功" : "失败").c_str(), errorText);
  DeleteFormulaRecord(f);
  return saved;
}

bool FormulaManager::UpdbCommonProc(intptr_t userDb, intptr_t pureDb, int type, const char* name, int action) {
  char err[1024] = {};
  if (action == 0) {
    const bool ok = AddFormula(name, type, userDb, pureDb, err);
    WriteUpgradeLog("[%s][%d]：AddFormula %s %s to database![errmsg:%s]\n", "UpdbCommonProc", __LINE__, name,
                    Gbk(ok ? "成功" : "失败").c_str(), err);
    return ok;
  }
  if (action == 1) {
    const bool ok = DeleteFormulaFromDBWithOpenHandleByName(name, type, userDb, err);
    if (!ok) WriteUpgradeLog("[%s][%s]%s\n", "UpdbCommonProc", std::to_string(__LINE__).c_str(), err);
    return ok;
  }
  return false;
}

bool FormulaManager::UpdbCommonProc(intptr_t userDb, intptr_t pureDb, const UpdbRecord* records, int count) {
  bool result = false;
  for (int i = 0; i < count; ++i) {
    const UpdbRecord& r = records[i];
    if (r.type == -1) return true;
    result = UpdbCommonProc(userDb, pureDb, r.type, r.name, r.action);
    if (!result) return false;
    if (FORMULA_DB_IsExistFormula(userDb, r.type, r.name))
      WriteUpgradeLog("Saving formula type:%d name:%s succ!\n", r.type, r.name);
    else
      WriteUpgradeLog("%d %s not found!\n", r.type, r.name);
  }
  return result;
}

namespace {

const char* const kCreateDec =
    "DROP TABLE IF EXISTS dec;CREATE TABLE [dec] (fid integer NOT NULL,type integer,name text,line_name text NOT "
    "NULL,line_type integer,line_color_type integer,line_color integer,line_width integer,line_dist_type "
    "integer,line_dist float,s_prop1 text,s_prop2 text,s_prop3 text,i_prop1 integer,i_prop2 integer,i_prop3 "
    "integer,f_prop1 float,f_prop2 float,f_prop3 float);";
const char* const kIndexDec =
    "DROP INDEX IF EXISTS c1;CREATE UNIQUE INDEX c1 on formula (type,name);DROP INDEX IF EXISTS c2;CREATE UNIQUE "
    "INDEX c2  on  formula  (fid);DROP INDEX IF EXISTS dec_idx_fid;CREATE INDEX dec_idx_fid on dec (fid);DROP INDEX "
    "IF EXISTS dec_idx_name_type;CREATE INDEX dec_idx_name_type on dec (name,type);";

bool ExecLogged(intptr_t h, const char* step, int line, const char* sql) {
  char err[1024] = {};
  if (FORMULA_DB_ExecQuery(sql, h, err, sizeof err) == 0) return true;
  WriteFormulaLog(L"[%s][%d]: sql:%s exec failed!\n", Wide(step).c_str(), line, Wide(sql).c_str());
  return false;
}

// One shipped-database session of a step: opened on entry, closed whatever the outcome.
struct Pure {
  explicit Pure(intptr_t handle) : h(handle) {}
  ~Pure() { FORMULA_DB_CloseDatabase(h); }
  intptr_t h;
};

}  // namespace

bool FormulaManager::RunUpgradeStep(int from, intptr_t userDb) {
  char err[1024] = {};
  auto finish = [&](int version) {
    FORMULA_DB_ModifyVersion(version, userDb);
    if (version >= 14) FORMULA_SetVersion(version);
    return true;
  };
  const std::string stepName = "Updb" + std::to_string(from) + "to" + std::to_string(from + 1);
  auto adds = [&](std::initializer_list<std::pair<int, const char*>> names, int version) {
    Pure pure(OpenPureDatabase());
    if (!pure.h) return false;
    std::vector<UpdbRecord> list;
    for (const auto& n : names) list.push_back({n.first, nullptr, "", 0});
    std::vector<std::string> keep;
    for (const auto& n : names) keep.push_back(Gbk(n.second));
    for (size_t i = 0; i < list.size(); ++i) list[i].name = keep[i].c_str();
    if (version >= 12) {
      if (version >= 14) StampLog(stepName.c_str(), "start");
      list.push_back({-1, "", "", 0});
      if (!UpdbCommonProc(userDb, pure.h, list.data(), static_cast<int>(list.size()))) return false;
      if (version >= 14) StampLog(stepName.c_str(), "end");
    } else {
      for (const auto& r : list)
        if (!UpdbCommonProc(userDb, pure.h, r.type, r.name, 0)) return false;
    }
    return finish(version);
  };
  switch (from) {
    case 0: {
      FORMULA* ma = GetFormulaFromDBWithOpenHandle("ma", 0, userDb, err);
      if (!ma) return false;
      SetHeap(ma, &FORMULA::src,
              "MA1:ma(CLOSE, M1);\nMA2:ma(CLOSE, M2);\nMA3:ma(CLOSE, M3);\nMA4:ma(CLOSE, M4);\nMA5:ma(CLOSE, M5);\n"
              "MA6:ma(CLOSE, M6);\nMA7:ma(CLOSE, M7);\nMA8:ma(CLOSE, M8);\nMA9:ma(CLOSE, M9);\nMA10:ma(CLOSE,M10);\n");
      std::vector<FORMULA_PARA> old(ma->paraArray, ma->paraArray + std::max(0, static_cast<int>(ma->paracount)));
      old.resize(4, FORMULA_PARA{});  // fewer than four: zeroed stand-ins
      std::vector<FORMULA_PARA> params = {old[0], old[1], old[2], Named("M4", 30), Named("M5", 45), old[3],
                                          Named("M7", 90), Named("M8", 120), Named("M9", 250), Named("M10", 500)};
      std::snprintf(params[5].name, sizeof params[5].name, "%s", "M6");
      for (auto& p : params) {
        p.minvalue = 0;
        p.maxvalue = 999;
        p.step = 1;
      }
      std::free(ma->paraArray);
      ma->paraArray = static_cast<FORMULA_PARA*>(std::malloc(sizeof(FORMULA_PARA) * 10));
      std::memcpy(ma->paraArray, params.data(), sizeof(FORMULA_PARA) * 10);
      ma->paracount = 10;
      SetHeap(ma, &FORMULA::paramtip, MaTip(10));
      bool ok = SaveFormulaToDBWithOpenHandle(ma, err, userDb);
      DeleteFormulaRecord(ma);
      if (!ok) return false;
      FORMULA* ma1 = GetFormulaFromDBWithOpenHandle("ma1", 0, userDb, err);
      if (!ma1) return true;
      SetHeap(ma1, &FORMULA::paramtip, MaTip(1));
      if (ma1->paracount > 0 && ma1->paraArray) {
        ma1->paraArray[0].maxvalue = 999;
        ma1->paraArray[0].minvalue = 0;
        ma1->paraArray[0].step = 1;
      }
      ok = SaveFormulaToDBWithOpenHandle(ma1, err, userDb);
      DeleteFormulaRecord(ma1);
      if (!ok) return false;
      for (int n = 2; n <= 7; ++n) {
        FORMULA* f = GetFormulaFromDBWithOpenHandle(("MA" + std::to_string(n)).c_str(), 0, userDb, err);
        if (!f) return true;
        if (n == 7) SetHeap(f, &FORMULA::paramtip, MaTip(7));
        for (int i = 0; f->paraArray && i < f->paracount; ++i) {
          f->paraArray[i].maxvalue = 999;
          f->paraArray[i].minvalue = 0;
          f->paraArray[i].step = 1;
        }
        ok = SaveFormulaToDBWithOpenHandle(f, err, userDb);
        DeleteFormulaRecord(f);
        if (!ok) return false;
      }
      FORMULA* cyf = GetFormulaFromDBWithOpenHandle("CYF", 0, userDb, err);
      if (!cyf) return true;
      SetHeap(cyf, &FORMULA::src, "CYF:100-100/(1+EXPMA(100*VOL/CAPITAL,N));");
      ok = SaveFormulaToDBWithOpenHandle(cyf, err, userDb);
      DeleteFormulaRecord(cyf);
      return ok && finish(1);
    }
    case 1: {
      for (int i = 1; i <= 7; ++i) {
        FORMULA* f = GetFormulaFromDBWithOpenHandle(("ma" + std::to_string(i)).c_str(), 0, userDb, err);
        if (!f) {
          WriteFormulaLog(L"[%s][%d][%d]：return pFml==null[errmsg:%ls]", Wide(stepName.c_str()).c_str(), __LINE__, i,
                          Wide(err).c_str());
          continue;
        }
        const int fid = f->fid;
        DeleteFormulaRecord(f);
        if (!DeleteFormulaFromDBWithOpenHandle(fid, userDb, err)) {
          WriteFormulaLog(L"[%s][%d][index:%d]%ls", Wide(stepName.c_str()).c_str(), __LINE__, i, Wide(err).c_str());
          return false;
        }
      }
      FORMULA* ma = GetFormulaFromDBWithOpenHandle("ma", 0, userDb, err);
      if (!ma) {
        WriteFormulaLog(L"[%s][%d]upma:%ls", Wide(stepName.c_str()).c_str(), __LINE__, Wide(err).c_str());
        return false;
      }
      if (ma->paracount != 10)
        WriteFormulaLog(L"[%s][%d]upma:%ls", Wide(stepName.c_str()).c_str(), __LINE__,
                        L"ma参数数量不对！可能用户修改过数据库.");
      const bool fresh = !ma->paraArray;
      if (fresh) {
        ma->paraArray = static_cast<FORMULA_PARA*>(std::calloc(10, sizeof(FORMULA_PARA)));
        ma->paracount = 10;
      }
      static const double kNew[] = {5, 10, 20, 30, 60, 120, 250, 0, 0, 0};
      static const double kOld[] = {5, 10, 20, 30, 45, 60, 90, 120, 250, 500};
      for (int j = 0; j < ma->paracount; ++j) {
        FORMULA_PARA& p = ma->paraArray[j];
        p.defvalue = j < 10 ? kNew[j] : 0;
        if (fresh) {
          fundamo::SetUserParaToDefault(&p);
        } else if (j >= 4) {
          const double was = j < 10 ? kOld[j] : 0;
          for (int k = 0; k < 20; ++k)
            if (p.uservalue[k] == was) p.uservalue[k] = p.defvalue;
        }
      }
      const bool ok = SaveFormulaToDBWithOpenHandle(ma, err, userDb);
      DeleteFormulaRecord(ma);
      if (!ok) {
        WriteFormulaLog(L"saving ma error![errmsg:%ls]", Wide(err).c_str());
        return false;
      }
      return finish(2);
    }
    case 2:
    case 3: {
      Pure pure(OpenPureDatabase());
      if (!pure.h) return false;
      if (from == 3) {
        if (FORMULA* old = GetFormulaFromDBWithOpenHandle("VOLTV", 0, userDb, err)) {
          const int fid = old->fid;
          DeleteFormulaRecord(old);
          if (!DeleteFormulaFromDBWithOpenHandle(fid, userDb, err)) {
            WriteFormulaLog(L"[%s][%d]：Delete %s failed from work database![errmsg:%ls]",
                            Wide(stepName.c_str()).c_str(), __LINE__, L"VOLTV", Wide(err).c_str());
            return false;
          }
        }
      }
      FORMULA* f = GetFormulaFromDBWithOpenHandle("VOLTV", 0, pure.h, err);
      if (!f) {
        WriteFormulaLog(L"[%s][%d]：Take %s failed from pure database![errmsg:%ls]", Wide(stepName.c_str()).c_str(),
                        __LINE__, L"VOLTV", Wide(err).c_str());
        return false;
      }
      f->fid = -1;
      const bool ok = SaveFormulaToDBWithOpenHandle(f, err, userDb);
      DeleteFormulaRecord(f);
      if (!ok) {
        WriteFormulaLog(L"[%s][%d]：Saving %s failed to pure database![errmsg:%ls]", Wide(stepName.c_str()).c_str(),
                        __LINE__, L"VOLTV", Wide(err).c_str());
        return false;
      }
      return finish(from + 1);
    }
    case 4: return adds({{0, "DDX"}, {0, "DDY"}, {0, "DDZ"}, {0, "ZJQS"}, {0, "boll副图"}}, 5);
    case 5: return adds({{0, "ZJBY"}}, 6);
    case 6: {
      Pure pure(OpenPureDatabase());
      if (!pure.h || !UpdbCommonProc(userDb, pure.h, 0, "cyc", 0)) return false;
      DeleteFormulaFromDBWithOpenHandleByName("cyc2", 0, userDb, err);
      if (!UpdbCommonProc(userDb, pure.h, 0, "zcw", 0)) return false;
      return finish(7);
    }
    case 7: {
      Pure pure(OpenPureDatabase());
      if (!pure.h || !UpdbCommonProc(userDb, pure.h, 0, "btx", 0)) return false;
      if (!ExecLogged(userDb, stepName.c_str(), __LINE__, kCreateDec) ||
          !ExecLogged(userDb, stepName.c_str(), __LINE__, kIndexDec))
        return false;
      return finish(8);
    }
    case 8: return adds({{2, "CCI"}, {0, "NDB"}, {0, "GJPZ"}}, 9);
    case 9:
      return adds({{0, "TRIX"}, {0, "DMI"}, {0, "DMI_QL"}, {0, "TJCJL"}, {1, "A_004"}, {1, "B_001"}, {1, "WR卖出"},
                   {2, "DMI"}},
                  10);
    case 10: {
      Pure pure(OpenPureDatabase());
      if (!pure.h) return false;
      struct Change {
        int type;
        const char* name;
        int action;
      };
      static const Change kChanges[] = {
          {0, "DDX", 0},    {0, "DDY", 0},      {0, "DDZ", 0},        {0, "NVI", 0},       {0, "PVI", 0},
          {0, "FSZJ", 0},   {0, "ZJBY", 1},     {0, "ZJQS", 1},       {0, "资金博弈", 0},  {0, "资金博弈_L2", 0},
          {0, "资金趋势", 0}, {0, "资金趋势_L2", 0}, {1, "ASRD", 0},     {1, "ASRX", 0},      {1, "PRD", 0},
          {1, "PRX", 0},    {1, "RSI买入", 0},  {1, "WR买入", 0},     {1, "WR卖出", 0},    {1, "A_003", 0},
          {1, "A_004", 0},  {1, "B_001", 0},    {1, "B_003", 0},      {1, "B_004", 0},     {1, "C_133", 0},
          {1, "C_134", 0},  {1, "C_135", 0},    {1, "CSFR", 0},       {1, "GREEN4", 0},    {1, "QTDS", 0},
          {1, "RED4", 0},   {1, "SP", 0},       {1, "SWORD", 0},      {1, "TLFZ", 0},      {1, "TP", 0},
          {1, "W106", 0},   {1, "XRDS", 0},     {1, "JDDF", 0},       {1, "C_101", 0},     {1, "C_115", 0},
          {1, "C_116", 0},  {2, "WR", 0},       {2, "BIAS", 0},       {2, "BOLL", 0},      {2, "MA", 0},
          {2, "MACD", 0},   {2, "MTM", 0},      {2, "PSY", 0},        {2, "RSI", 0},       {2, "VR", 0},
      };
      std::vector<std::string> names;
      for (const auto& c : kChanges) names.push_back(Gbk(c.name));
      std::vector<UpdbRecord> list;
      for (size_t i = 0; i < names.size(); ++i) list.push_back({kChanges[i].type, names[i].c_str(), "", kChanges[i].action});
      list.push_back({-1, "", "", 0});
      if (!UpdbCommonProc(userDb, pure.h, list.data(), static_cast<int>(list.size()))) return false;
      return finish(11);
    }
    case 11: return adds({{0, "ATR"}, {0, "ENE"}, {0, "PB"}, {3, "K210"}}, 12);
    case 12: {
      StampLog(stepName.c_str(), "start");
      void* list = FORMULA_DB_GetFormulaList(err, sizeof err);
      if (!list || FORMULA_DB_GetCount(list) <= 0) {
        StampLog(stepName.c_str(), "failed");
        return false;
      }
      FORMULA_SetVersion(13);
      for (int i = 0; i < FORMULA_DB_GetCount(list); ++i) {
        FORMULA* f = FORMULA_DB_GetFormula(list, i);
        if (f && f->etext && *f->etext) {
          const bool ok = SaveFormulaToDBWithOpenHandle(f, err, userDb);
          WriteUpgradeLog("SaveFormulaToDBWithOpenHandle type:%d name:%s %s![msg:%s]\n", static_cast<int>(f->type),
                          f->name, Gbk(ok ? "成功" : "失败").c_str(), err);
          if (!ok) {
            DeleteFormulaRecord(f);
            StampLog(stepName.c_str(), "failed");
            FORMULA_SetVersion(12);
            return false;
          }
        }
        DeleteFormulaRecord(f);
      }
      FORMULA_DB_ModifyVersion(13, userDb);
      StampLog(stepName.c_str(), "succ");
      return true;
    }
    case 13: return adds({{0, "主力阵地"}}, 14);
    case 14: return adds({{0, "主力阵地"}}, 15);
    case 15: return adds({{0, "主力阵地"}, {0, "期现差"}}, 16);
    case 16: return adds({{0, "持仓量"}}, 17);
    case 17: {
      Pure pure(OpenPureDatabase());
      if (!pure.h) return false;
      StampLog(stepName.c_str(), "start");
      const std::string sub = Gbk("DKX副图");
      const UpdbRecord list[] = {{0, "DKX", "", 1}, {0, "DKX", "", 0}, {0, sub.c_str(), "", 0}, {-1, "", "", 0}};
      if (!UpdbCommonProc(userDb, pure.h, list, 4)) return false;
      StampLog(stepName.c_str(), "end");
      return finish(18);
    }
    case 18:
      return adds({{0, "ADL"}, {0, "ADR"}, {0, "分时港股通净额"}, {0, "分时沪股通净额"}, {0, "港股通净额"},
                   {0, "沪股通净额"}},
                  19);
    case 19: return adds({{0, "沪股通持股变化"}, {0, "深股通持股变化"}}, 20);
    default: return false;
  }
}

void FormulaManager::PrepareFormulaDatabase() {
  const std::wstring folder = FormulaProgramFolder();
  const fs::path pure = formula_detail::Native(folder + L"\\config\\fcrpure.dat");
  const fs::path user = formula_detail::Native(folder + L"\\tvxfcr.dat");
  std::error_code ec;
  if (fs::exists(user, ec) && fs::file_size(user, ec) == 0) fs::remove(user, ec);
  auto copyShipped = [&]() {
    if (!fs::exists(pure, ec)) return;
    fs::copy_file(pure, user, fs::copy_options::overwrite_existing, ec);
    FORMULA_Init();
  };
  if (!fs::exists(user, ec)) copyShipped();
  int version = FORMULA_DB_GetDBVersion();
  if (version < 0 && fs::exists(user, ec) && fs::exists(pure, ec)) {
    // A user database that is not a sound formula database: kept aside, the shipped one taken in its place.
    char err[1024] = {};
    const intptr_t probe = FORMULA_DB_OpenDatabase(err);
    FORMULA_DB_CloseDatabase(probe);
    WriteFormulaLog(L"%ls", (L"user formula database refused, the shipped one is used: " + Wide(err)).c_str());
    fs::rename(user, fs::path(user.string() + ".damaged"), ec);
    copyShipped();
    version = FORMULA_DB_GetDBVersion();
  }
  if (version < 0) {
    WriteFormulaLog(L"%ls", L"FORMULA_DB_GetDBVersion function failed!");
    return;
  }
  char err[1024] = {};
  const intptr_t h = FORMULA_DB_OpenDatabase(err);
  if (!h) {
    WriteFormulaLog(L"%ls", L"打开数据库失败!");
    return;
  }
  FORMULA_DB_Trans_exec(h, "BEGIN;");
  char elementErr[1024] = {};
  if (!IsExistDatabaseElement(h, 0, "dec", elementErr, sizeof elementErr)) {
    if (ExecLogged(h, "Updb7to8_Add_Table_Index", __LINE__, kCreateDec))
      ExecLogged(h, "Updb7to8_Add_Table_Index", __LINE__, kIndexDec);
  }
  bool failed = false;
  while (version < kCurrentVersion) {
    const fs::path backups = formula_detail::Native(folder + L"\\fcbak");
    fs::create_directories(backups, ec);
    const fs::path backup =
        backups / ("tvxfcr_" + std::to_string(version) + "to" + std::to_string(version + 1) + ".dat");
    if (!fs::exists(backup, ec)) fs::copy_file(user, backup, ec);
    if (!RunUpgradeStep(version, h)) {
      failed = true;
      break;
    }
    ++version;
  }
  FORMULA_DB_Trans_exec(h, failed ? "ROLLBACK;" : "COMMIT;");
  FORMULA_DB_CloseDatabase(h);
  FORMULA_Uninit();
}
