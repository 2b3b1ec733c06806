// Which watch-list group is selected, per passport user, on the home page, the watch-list page and the
// quote assistant: "ChoiceTabConfig.ini" of the user configuration folder, one section per user id
// ("guest" without a named user), cached per user for the run.
// Thread: UI thread only (only the creation of the instance is thread-safe).
#pragma once

#include <map>

#include "mfc/cstring.h"

class ChoiceConfig {
 public:
  struct stTabInfo {
    CString name;
    bool flag = true;  // set for the built-in groups; stored, never interpreted here
  };
  struct stChoiceTab {
    stTabInfo home;
    stTabInfo stock;
    stTabInfo assistant;
  };

  static ChoiceConfig& GetInstance();

  ChoiceConfig() = default;
  ChoiceConfig(const ChoiceConfig&) = default;
  ChoiceConfig(ChoiceConfig&&) = default;
  ChoiceConfig& operator=(const ChoiceConfig&) = default;
  ChoiceConfig& operator=(ChoiceConfig&&) = default;
  ~ChoiceConfig() = default;

  bool GetHomePageSelect(CString& name, bool& flag);
  bool GetStockPageSelect(CString& name, bool& flag);
  bool GetAssistanPageSelect(CString& name, bool& flag);
  void SetHomePageSelect(CString name, bool flag);
  void SetStockPageSelect(CString name, bool flag);
  void SetAssistantPageSelect(CString name, bool flag);

 private:
  struct Ordinal {
    bool operator()(const CString& a, const CString& b) const { return a.Compare(b) < 0; }
  };

  stChoiceTab GetChoiceTabInfo();
  static CString GetConfigPath();
  static CString GetUserID();
  static void SplitTabInfo(stTabInfo& tab, CString value);
  void SetTab(stTabInfo stChoiceTab::*tab, const wchar_t* key, const CString& name, bool flag);

  std::map<CString, stChoiceTab, Ordinal> m_cache;
};
