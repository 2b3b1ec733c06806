// The variety lists of the quote views: per market, its varieties headed by the special entries; per list
// kind (2 main contracts, 3 night trading, 4 main continuous, 159 product indexes), the user's order of
// sort-index groups, kept in "\trade\config\derurir_user_peizhi.txt" and reconciled with the variety file's
// groups at every rebuild. Also the current variety message of the navigation bars.
//
// Thread affinity: UI thread only; no lock.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "mfc/cstring.h"

#define REFDATA_API __attribute__((visibility("default")))

class REFDATA_API QuoteVariety {
 public:
  struct stVariety {
    std::wstring name;
    std::wstring key;
    int32_t type = 0;
    int32_t market = 0;
  };
  using UserCfg = std::map<int, std::vector<CString>>;

  static QuoteVariety& GetInstance();

  void ReadQuoteVarietyData();
  bool ReLoadQuoteVarietyData(bool force);
  bool GetQuoteVarietyData(int key, std::vector<stVariety>& out) const;
  bool IsQuoteVarietyData(int key) const;
  int GetQuoteVarietyIndex(int key, int type) const;
  CString GetQuoteVarietyKey(int key, int type) const;
  bool IsQuoteVarietyIndustyOrVariety(CString entryKey, int key) const;
  bool IsQuoteVarietyMarket(CString entryKey, int key, int type) const;
  int GetQuoteUserIndex(int kind, int market, int type);
  int GetQuoteUserProductIndex(int kind, const std::string& code);
  bool IsQuoteUserCurrentSelect(CString groupKey, int market, int type) const;
  bool IsQuoteUserCurrentSelect(CString groupKey, int market, const std::string& code) const;
  bool IsQuoteUserCfg(int kind) const { return m_mapUserCfg.count(kind) != 0; }
  UserCfg GetUserCfg() const { return m_mapUserCfg; }
  void SaveUserCfg(UserCfg& cfg);
  static bool IsOptionVarietyMarket(unsigned char market);
  // `listKind` and `market` are the first two fields of a quote-list request.
  static bool IsOptionVarietyMarket(int listKind, unsigned char market);
  static bool IsOptionVarietyMarket(int market, CString code);

  void SaveCurrentMsg(int key, CString name);
  void SaveFirstMsg(int key);
  bool GetCurrentMsg(int& type, int& market) const;
  CString GetCurrentMsgName() const { return CString(m_strCurrentMsgName.c_str()); }
  void ClearCurrentMsg();

  // Back to the state of a fresh instance (tests).
  void ResetForTest();

 private:
  QuoteVariety() = default;
  void LoadUserCfg();
  void SaveUserCfg();
  void ReadQuoteVariableData();
  std::string GetFilePath() const;
  static const char* GetUserCfgValietyName(int kind, bool currentLayout);
  static bool RemoveName(std::vector<CString>& names, const CString& name);

  std::map<int, std::vector<stVariety>> m_mapVariety;
  UserCfg m_mapUserCfg;
  std::map<int, std::map<int, int>> m_mapUserIndex;
  std::map<std::string, int> m_mapUserProductIndex;
  int m_nCurrentMsgKey = -1;
  std::wstring m_strCurrentMsgName;
  bool m_bUserCfgFile = false;
};

// The quote request information asks the variety tables whether a home variety key belongs to a market
// (its variety or industry entries, or an option variety); installed by the module entry.
REFDATA_API void InstallQuoteVarietyLookups();

