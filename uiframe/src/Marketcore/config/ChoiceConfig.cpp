#include "Marketcore/ChoiceConfig.h"

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ServiceHooks.h"
#include "win/profile.h"

namespace {

constexpr DWORD kValueChars = 1024;  // at most 1,023 characters of a value are seen
constexpr wchar_t kHomeKey[] = L"CHOICE_HOME";
constexpr wchar_t kStockKey[] = L"CHOICE_STOCK";
constexpr wchar_t kAssistantKey[] = L"CHOICE_ASSISTANT";

bool IsGuestName(const std::wstring& name) { return name.empty() || CString(name.c_str()).CompareNoCase(L"guest") == 0; }

}  // namespace

ChoiceConfig& ChoiceConfig::GetInstance() {
  static ChoiceConfig instance;
  return instance;
}

CString ChoiceConfig::GetConfigPath() {
  return (ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\config\\user\\ChoiceTabConfig.ini").c_str();
}

CString ChoiceConfig::GetUserID() {
  PassportUserInfo user;
  const auto& last = GetMarketcoreHooks().getLastPassportUser;
  if (!last || !last(user) || IsGuestName(user.name)) return L"guest";
  return user.uid.c_str();
}

void ChoiceConfig::SplitTabInfo(stTabInfo& tab, CString value) {
  tab.flag = value.GetAt(0) == L'D';
  tab.name = value.Mid(1);
}

ChoiceConfig::stChoiceTab ChoiceConfig::GetChoiceTabInfo() {
  const CString user = GetUserID();
  const auto found = m_cache.find(user);
  if (found != m_cache.end()) return found->second;
  stChoiceTab tabs;
  const std::pair<const wchar_t*, stTabInfo stChoiceTab::*> keys[] = {
      {kHomeKey, &stChoiceTab::home}, {kStockKey, &stChoiceTab::stock}, {kAssistantKey, &stChoiceTab::assistant}};
  for (const auto& [key, tab] : keys) {
    wchar_t buffer[kValueChars] = {};
    GetPrivateProfileStringW(user, key, L"", buffer, kValueChars, GetConfigPath());
    if (buffer[0]) SplitTabInfo(tabs.*tab, buffer);
  }
  m_cache[user] = tabs;
  return tabs;
}

void ChoiceConfig::SetTab(stTabInfo stChoiceTab::*tab, const wchar_t* key, const CString& name, bool flag) {
  GetChoiceTabInfo();
  const CString user = GetUserID();
  const auto entry = m_cache.find(user);
  if (entry == m_cache.end()) return;
  stTabInfo& current = entry->second.*tab;
  if (current.name.Compare(name) == 0 && current.flag == flag) return;
  current.name = name;
  current.flag = flag;
  const CString value = CString(flag ? L"D" : L"U") + name;
  WritePrivateProfileStringW(user, key, value, GetConfigPath());
}

bool ChoiceConfig::GetHomePageSelect(CString& name, bool& flag) {
  const stTabInfo tab = GetChoiceTabInfo().home;
  name = tab.name;
  flag = tab.flag;
  return true;
}

bool ChoiceConfig::GetStockPageSelect(CString& name, bool& flag) {
  const stTabInfo tab = GetChoiceTabInfo().stock;
  name = tab.name;
  flag = tab.flag;
  return true;
}

bool ChoiceConfig::GetAssistanPageSelect(CString& name, bool& flag) {
  const stTabInfo tab = GetChoiceTabInfo().assistant;
  name = tab.name;
  flag = tab.flag;
  return true;
}

void ChoiceConfig::SetHomePageSelect(CString name, bool flag) { SetTab(&stChoiceTab::home, kHomeKey, name, flag); }
void ChoiceConfig::SetStockPageSelect(CString name, bool flag) { SetTab(&stChoiceTab::stock, kStockKey, name, flag); }
void ChoiceConfig::SetAssistantPageSelect(CString name, bool flag) {
  SetTab(&stChoiceTab::assistant, kAssistantKey, name, flag);
}
