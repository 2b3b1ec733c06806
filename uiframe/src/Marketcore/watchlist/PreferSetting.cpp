#include "Marketcore/watchlist/PreferSetting.h"

#include <cstring>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/TextConv.h"
#include "MissingPiece.h"
#include "win/profile.h"

namespace {

const wchar_t kLog[] = L"Marketcore";

std::wstring Widen(const char* text) { return GbkToWString(text); }

bool FileExists(const std::wstring& path) {
  base::FilePath p;
  return p.AssignString(path) && p.Exists();
}

int TranslateClose(int stored) {
  switch (stored) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 5;
    case 3: return 3;
    case 4: return 2;
    default: return 1;
  }
}

int TranslateReverse(int stored) {
  switch (stored) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 5;
    case 3: return 3;
    case 4: return 0;
    default: return 1;
  }
}

}  // namespace

PreferSettingHooks& GetPreferSettingHooks() {
  static PreferSettingHooks hooks;
  return hooks;
}

void CPreferSettingConfigFile::SetFilePath(const std::wstring& path) {
  if (!FileExists(path)) {
    const size_t slash = path.find_last_of(L'\\');
    if (slash != std::wstring::npos) CreateFolderPath(path.substr(0, slash).c_str());
  }
  m_path = path;
}

int CPreferSettingConfigFile::ReadInt(const wchar_t* section, const wchar_t* key, int def) const {
  return static_cast<int>(GetPrivateProfileIntW(section, key, def, m_path.c_str()));
}

std::wstring CPreferSettingConfigFile::ReadText(const wchar_t* section, const wchar_t* key, const wchar_t* def) const {
  wchar_t buffer[260] = {};
  GetPrivateProfileStringW(section, key, def, buffer, 260, m_path.c_str());
  return buffer;
}

void CPreferSettingConfigFile::WriteInt(const wchar_t* section, const wchar_t* key, int value) const {
  WritePrivateProfileStringW(section, key, std::to_wstring(value).c_str(), m_path.c_str());
}

void CPreferSettingConfigFile::WriteText(const wchar_t* section, const wchar_t* key, const std::wstring& value) const {
  WritePrivateProfileStringW(section, key, value.c_str(), m_path.c_str());
}

CPreferSetting* CPreferSetting::sm_pPreferSetting = nullptr;

CPreferSetting* CPreferSetting::GetInstance() {
  if (sm_pPreferSetting == nullptr) sm_pPreferSetting = new CPreferSetting();
  return sm_pPreferSetting;
}

void CPreferSetting::ReleaseInstance() {
  delete sm_pPreferSetting;
  sm_pPreferSetting = nullptr;
}

CPreferSetting::CPreferSetting() {
  m_mapSettingKey[PREFER_SETTING_EQUITY_TYPE] = {L"Derurir_Trade", L"EquityType"};
  m_mapSettingKey[PREFER_SETTING_SIM_CLOUD_ORDER_POPUP] = {L"Popup", L"SimTradeCloudOrder"};
  m_mapSettingKey[PREFER_SETTING_SIM_CLOUD_ORDER_OPEN] = {L"Derurir", L"SimTradeCloudOrderOpen"};
  m_mapSettingKey[PREFER_SETTING_SIM_CLOUD_ORDER_STATUS] = {L"SimCloudOrder", L"OpenStatus"};
  m_mapSettingKey[PREFER_SETTING_PANKOU_REFRESH_DIRECTION] = {L"Chart_Set", L"PankouRefreshDirection"};
  m_mapSettingKey[PREFER_SETTING_BTN_STYLE] = {L"Derurir_Trade", L"BtnStyle"};
  m_mapSettingKey[PREFER_SETTING_POSITION_TAG] = {L"Derurir_Trade", L"PositionTag"};
  m_mapSettingKey[PREFER_SETTING_POSITION_COLOR] = {L"Derurir_Trade", L"PositionColor"};
  m_mapSettingKey[PREFER_SETTING_TREND_SHOW] = {L"HqLeftListMode", L"TrendShow"};
}

int CPreferSetting::GetPreferSettingFileDirectory(char* buffer, const bool& useProgramFolder) {
  std::wstring base;
  if (GetPreferSettingHooks().tradePath) {
    base = GetPreferSettingHooks().tradePath(useProgramFolder);
  } else {
    const std::wstring root = ConfigCopyHelper::GetInstance()->GetModuleDir(useProgramFolder);
    if (!root.empty()) base = root + L"\\trade\\config\\";
  }
  if (base.empty()) return 0;
  if (base.back() != L'\\' && base.back() != L'/') base += L'\\';
  const std::wstring folder = base + L"PreferSetting\\";
  const std::string narrow = WideToGbk(folder.c_str());
  // A folder too long for the caller's buffer counts as no folder.
  if (narrow.size() >= 260) return 0;
  std::memcpy(buffer, narrow.c_str(), narrow.size() + 1);
  if (!useProgramFolder) CreateFolderPath(folder.c_str());
  return 1;
}

std::wstring CPreferSetting::GetConfigFilePath(const std::string& name) {
  if (m_szDirectory.empty()) {
    char buffer[260] = {};
    if (GetPreferSettingFileDirectory(buffer, false) == 1) m_szDirectory = GbkCStringAToCString(buffer).GetString();
  }
  if (m_szDirectory.empty() || name.empty()) return {};
  return m_szDirectory + Widen(name.c_str()) + L".ini";
}

bool CPreferSetting::Open(const std::string& name) {
  const std::wstring path = GetConfigFilePath(name);
  if (path.empty()) return false;
  m_configFile.SetFilePath(path);
  return true;
}

void CPreferSetting::ClearPreferSetting() { m_mapSettingValue.clear(); }

int CPreferSetting::ReadOwner(const std::string& file, const wchar_t* sec, const wchar_t* key, int def, int& value) {
  if (!Open(file)) return 0;
  value = m_configFile.ReadInt(sec, key, def);
  return 1;
}

int CPreferSetting::ReadFlag(int& flag, const wchar_t* sec, const wchar_t* key, int def, int& value) {
  if (flag >= 0) {
    value = flag == 1 ? 1 : 0;
    return 1;
  }
  int read = 0;
  const int result = ReadOwner("common", sec, key, def, read);
  if (result == 1) {
    value = read;
    flag = read != 0 ? 1 : 0;
  }
  return result;
}

void CPreferSetting::WriteFlag(int& flag, const wchar_t* sec, const wchar_t* key, int value) {
  flag = value != 0 ? 1 : 0;
  if (Open("common")) m_configFile.WriteInt(sec, key, flag);
}

int CPreferSetting::GenericRead(PREFER_SETTING_TYPE type, const std::string* owner, int def) {
  std::string cacheKey = std::to_string(static_cast<int>(type));
  if (owner != nullptr) cacheKey += "_" + *owner;
  auto cached = m_mapSettingValue.find(cacheKey);
  if (cached != m_mapSettingValue.end()) return cached->second;
  const std::wstring path = GetConfigFilePath(owner != nullptr ? *owner : std::string("common"));
  if (path.empty()) return def;
  auto row = m_mapSettingKey.find(static_cast<int>(type));
  if (row == m_mapSettingKey.end()) return def;
  const int value = static_cast<int>(
      GetPrivateProfileIntW(row->second.first.c_str(), row->second.second.c_str(), def, path.c_str()));
  m_mapSettingValue[cacheKey] = value;
  return value;
}

void CPreferSetting::GenericWrite(PREFER_SETTING_TYPE type, const std::string* owner, int value) {
  std::string cacheKey = std::to_string(static_cast<int>(type));
  if (owner != nullptr) cacheKey += "_" + *owner;
  m_mapSettingValue[cacheKey] = value;
  const std::wstring path = GetConfigFilePath(owner != nullptr ? *owner : std::string("common"));
  if (path.empty()) return;
  auto row = m_mapSettingKey.find(static_cast<int>(type));
  if (row == m_mapSettingKey.end()) return;
  WritePrivateProfileStringW(row->second.first.c_str(), row->second.second.c_str(), std::to_wstring(value).c_str(),
                             path.c_str());
}

int CPreferSetting::GetPreferSettingFunctionInt(PREFER_SETTING_TYPE type, const std::string& owner, int def) {
  return GenericRead(type, &owner, def);
}
int CPreferSetting::GetPreferSettingFunctionInt(PREFER_SETTING_TYPE type, int def) {
  return GenericRead(type, nullptr, def);
}
bool CPreferSetting::GetPreferSettingFunctionBool(PREFER_SETTING_TYPE type, const std::string& owner, bool def) {
  return GenericRead(type, &owner, def ? 1 : 0) > 0;
}
bool CPreferSetting::GetPreferSettingFunctionBool(PREFER_SETTING_TYPE type, bool def) {
  return GenericRead(type, nullptr, def ? 1 : 0) > 0;
}
void CPreferSetting::SetPreferSettingFunctionInt(PREFER_SETTING_TYPE type, const std::string& owner, int value) {
  GenericWrite(type, &owner, value);
}
void CPreferSetting::SetPreferSettingFunctionInt(PREFER_SETTING_TYPE type, int value) {
  GenericWrite(type, nullptr, value);
}
void CPreferSetting::SetPreferSettingFunctionBool(PREFER_SETTING_TYPE type, const std::string& owner, bool value) {
  GenericWrite(type, &owner, value ? 1 : 0);
}
void CPreferSetting::SetPreferSettingFunctionBool(PREFER_SETTING_TYPE type, bool value) {
  GenericWrite(type, nullptr, value ? 1 : 0);
}

#define VZ_DEF_COMMON(name, sec, key, def, bin)                                             \
  int CPreferSetting::Get##name(int& value) { return ReadOwner("common", L"" sec, L"" key, def, value); } \
  void CPreferSetting::Set##name(int value) {                                               \
    if (Open("common")) m_configFile.WriteInt(L"" sec, L"" key, (bin) ? (value != 0 ? 1 : 0) : value); \
  }
VZ_PREFER_COMMON_KEYS(VZ_DEF_COMMON)
#undef VZ_DEF_COMMON

#define VZ_DEF_FLAG(name, member, sec, key, def)                                                       \
  int CPreferSetting::Get##name(int& value) { return ReadFlag(member, L"" sec, L"" key, def, value); } \
  void CPreferSetting::Set##name(int& value) { WriteFlag(member, L"" sec, L"" key, value); }
VZ_PREFER_FLAG_KEYS(VZ_DEF_FLAG)
#undef VZ_DEF_FLAG

#define VZ_DEF_OWNER(name, sec, key, def, bin)                                                       \
  int CPreferSetting::Get##name(const std::string& owner, int& value) {                              \
    return ReadOwner(owner, L"" sec, L"" key, def, value);                                           \
  }                                                                                                  \
  void CPreferSetting::Set##name(const std::string& owner, int value) {                              \
    if (Open(owner)) m_configFile.WriteInt(L"" sec, L"" key, (bin) ? (value != 0 ? 1 : 0) : value); \
  }
VZ_PREFER_OWNER_KEYS(VZ_DEF_OWNER)
#undef VZ_DEF_OWNER

#define VZ_DEF_PRICE(name, sec, key, def, tr)                                            \
  int CPreferSetting::Get##name(const std::string& owner, int& value) {                  \
    int stored = value;                                                                  \
    const int result = ReadOwner(owner, L"" sec, L"" key, def, stored);                  \
    if (result == 1) value = (tr) == 1 ? TranslateClose(stored) : (tr) == 2 ? TranslateReverse(stored) : stored; \
    if ((tr) == 3 && value == 4) value = 1;                                              \
    return result;                                                                       \
  }                                                                                      \
  void CPreferSetting::Set##name(const std::string& owner, int value) {                  \
    if (Open(owner)) m_configFile.WriteInt(L"" sec, L"" key, value);                     \
  }
VZ_PREFER_PRICE_KEYS(VZ_DEF_PRICE)
#undef VZ_DEF_PRICE

#define VZ_DEF_FIXED(name, constant, sec, key, written)                               \
  int CPreferSetting::GetDefault##name(int& value) {                                  \
    value = constant;                                                                 \
    return 1;                                                                         \
  }                                                                                   \
  void CPreferSetting::SetDefault##name(int) {                                        \
    if (Open("common")) m_configFile.WriteInt(L"" sec, L"" key, written);             \
  }
VZ_PREFER_FIXED_DEFAULTS(VZ_DEF_FIXED)
#undef VZ_DEF_FIXED

#define VZ_DEF_DEFONLY(name, constant)                \
  int CPreferSetting::GetDefault##name(int& value) { \
    value = constant;                                \
    return 1;                                        \
  }
VZ_PREFER_DEFAULT_ONLY(VZ_DEF_DEFONLY)
#undef VZ_DEF_DEFONLY

int CPreferSetting::GetTradeDrawTime(const std::string& owner, int& value) {
  value = 0;
  return ReadOwner(owner, L"Derurir", L"TradeDrawTimeType", 1, value);
}
void CPreferSetting::SetTradeDrawTime(const std::string& owner, int value) {
  if (Open(owner)) m_configFile.WriteInt(L"Derurir", L"TradeDrawTimeType", value);
}

int CPreferSetting::GetTradedClearDataType(const std::string& owner, unsigned int& value) {
  int read = 0;
  const int result = ReadOwner(owner, L"AFTER_TRADED", L"CLEARTYPE", 1, read);
  if (result == 1) value = static_cast<unsigned int>(read);
  return result;
}
int CPreferSetting::GetTradedClearDataType(const std::string& owner) {
  int read = 3;
  if (ReadOwner(owner, L"AFTER_TRADED", L"CLEARTYPE", 3, read) != 1) return 0;
  return read != 3 ? 1 : 0;
}
void CPreferSetting::SetTradedClearDataType(const std::string& owner, unsigned int value) {
  if (Open(owner)) m_configFile.WriteInt(L"AFTER_TRADED", L"CLEARTYPE", static_cast<int>(value));
}

int CPreferSetting::GetOpenOptionTradeStatus(const std::string& owner, int& value) {
  auto it = m_mapOptionTradeStatus.find(owner);
  if (it != m_mapOptionTradeStatus.end()) {
    value = it->second == 1 ? 1 : 0;
    return 1;
  }
  int stored = 0;
  const int result = ReadOwner(owner, L"OptionTrade", L"OpenStatus", 0, stored);
  if (result == 1) {
    value = stored == 1 ? 1 : 0;
    m_mapOptionTradeStatus[owner] = stored;
  }
  return result;
}
void CPreferSetting::SetOpenOptionTradeStatus(const std::string& owner, int value) {
  const int remembered = value != 0 ? 1 : 0;
  m_mapOptionTradeStatus[owner] = remembered;
  if (Open(owner)) m_configFile.WriteInt(L"OptionTrade", L"OpenStatus", remembered);
}

int CPreferSetting::GetTipAboutFirstBSPoint(const std::string& owner, int& value) {
  auto it = m_mapTipFirstBSPoint.find(owner);
  if (it != m_mapTipFirstBSPoint.end()) {
    value = it->second;
    return 1;
  }
  return ReadOwner(owner + "_t", L"Derurir", L"TipAboutFirstBSPoint", 1, value);
}
void CPreferSetting::SetTipAboutFirstBSPoint(const std::string& owner, int value) {
  if (!Open(owner + "_t")) return;
  m_configFile.WriteInt(L"Derurir", L"TipAboutFirstBSPoint", value != 0 ? 1 : 0);
  m_mapTipFirstBSPoint.emplace(owner, value);
}

int CPreferSetting::GetTipAboutFirstChangeCode(const std::string& owner, int& value) {
  auto it = m_mapTipFirstChangeCode.find(owner);
  if (it != m_mapTipFirstChangeCode.end()) {
    value = it->second;
    return 1;
  }
  int ownerValue = 0;
  int tipValue = 0;
  const int ownerRead = ReadOwner(owner, L"Derurir", L"TipAboutFirstChangeCode", 1, ownerValue);
  const int tipRead = ReadOwner(owner + "_t", L"Derurir", L"TipAboutFirstChangeCode", 1, tipValue);
  if (ownerRead == 1 || tipRead == 1) {
    value = (ownerRead == 1 && ownerValue != 0 && tipRead == 1 && tipValue != 0) ? 1 : 0;
    m_mapTipFirstChangeCode[owner] = 0;
  }
  return ownerRead;
}
void CPreferSetting::SetTipAboutFirstChangeCode(const std::string& owner, int value) {
  if (Open(owner + "_t")) m_configFile.WriteInt(L"Derurir", L"TipAboutFirstChangeCode", value != 0 ? 1 : 0);
}

int CPreferSetting::GetDClick2ClosePositionTip(const std::string& owner, int& value) {
  return ReadOwner(owner + "_t", L"Derurir", L"DClick2ClosePositionTip", 0, value);
}
void CPreferSetting::SetDClick2ClosePositionTip(const std::string& owner, int value) {
  if (Open(owner + "_t")) m_configFile.WriteInt(L"Derurir", L"DClick2ClosePositionTip", value);
}

int CPreferSetting::GetAutoTracing(const std::string& owner, int& time, int& tracingPrice, int& stopTicks) {
  if (!Open(owner)) return 0;
  time = m_configFile.ReadInt(L"Derurir_AutoTracing", L"Time", 0);
  tracingPrice = m_configFile.ReadInt(L"Derurir_AutoTracing", L"TracingPrice", 0);
  stopTicks = m_configFile.ReadInt(L"Derurir_AutoTracing", L"StopTick", 0);
  return 1;
}
void CPreferSetting::SetAutoTracing(const std::string& owner, int time, int tracingPrice, int stopTicks) {
  if (!Open(owner)) return;
  m_configFile.WriteInt(L"Derurir_AutoTracing", L"Time", time);
  m_configFile.WriteInt(L"Derurir_AutoTracing", L"TracingPrice", tracingPrice);
  m_configFile.WriteInt(L"Derurir_AutoTracing", L"StopTick", stopTicks);
}

std::wstring CPreferSetting::ContractKey(const std::string& productId, const std::string& instrumentId) {
  std::wstring key = Widen(productId.c_str());
  auto& marketOf = GetPreferSettingHooks().marketOfInstrument;
  if (!marketOf) {
    NoteMissingPiece(kLog, L"DERURIR::GetMarketCodeFromInstrumentID (preference contract keys)");
    return key;
  }
  if (marketOf(instrumentId) == 141) key += L"_O";
  return key;
}

int CPreferSetting::GetCjMinUnit(const std::string& owner, int& buyTicks, int& sellTicks, const std::wstring& key) {
  if (!Open(owner)) return 0;
  buyTicks = m_configFile.ReadInt(L"Derurir_CJUnit_Buy", key.c_str(), 1);
  sellTicks = m_configFile.ReadInt(L"Derurir_CJUnit_Sell", key.c_str(), -1);
  return 1;
}
void CPreferSetting::SetCjMinUnit(const std::string& owner, int buyTicks, int sellTicks, const std::wstring& key) {
  if (!Open(owner)) return;
  m_configFile.WriteInt(L"Derurir_CJUnit_Buy", key.c_str(), buyTicks);
  m_configFile.WriteInt(L"Derurir_CJUnit_Sell", key.c_str(), sellTicks);
}
int CPreferSetting::GetDefaultOrderNum(const std::string& owner, int& quantity, const std::wstring& key) {
  if (!Open(owner)) return 0;
  quantity = m_configFile.ReadInt(L"Derurir_DefaultOrderNum", key.c_str(), 1);
  return 1;
}
void CPreferSetting::SetDefaultOrderNum(const std::string& owner, int quantity, const std::wstring& key) {
  if (Open(owner)) m_configFile.WriteInt(L"Derurir_DefaultOrderNum", key.c_str(), quantity);
}

int CPreferSetting::GetSimTradeDefaultAccount(const std::string& owner, std::string& account) {
  if (!Open(owner)) return 0;
  account = WideToGbk(m_configFile.ReadText(L"SimTrade", L"DefaultAccount", L"").c_str());
  return 1;
}
void CPreferSetting::SetSimTradeDefaultAccount(const std::string& owner, const std::string& account) {
  if (Open(owner)) m_configFile.WriteText(L"SimTrade", L"DefaultAccount", GbkToWString(account.c_str()));
}

int CPreferSetting::GetHotKey(int& active, unsigned int& key, unsigned int& flags) {
  if (!Open("common")) return 0;
  active = m_configFile.ReadInt(L"HOTKEY", L"ActiveHotkey", 0);
  key = static_cast<unsigned int>(m_configFile.ReadInt(L"HOTKEY", L"Char", 90));
  flags = static_cast<unsigned int>(m_configFile.ReadInt(L"HOTKEY", L"Flags", 1));
  return 1;
}
void CPreferSetting::SetHotKey(int active, unsigned int key, unsigned int flags) {
  if (!Open("common")) return;
  m_configFile.WriteInt(L"HOTKEY", L"ActiveHotkey", active != 0 ? 1 : 0);
  m_configFile.WriteInt(L"HOTKEY", L"Char", static_cast<int>(key));
  m_configFile.WriteInt(L"HOTKEY", L"Flags", static_cast<int>(flags));
}
int CPreferSetting::GetRemind(int& deal, int& fund) {
  if (!Open("common")) return 0;
  deal = m_configFile.ReadInt(L"REMIND", L"DealRemind", 1);
  fund = m_configFile.ReadInt(L"REMIND", L"FundRemind", 1);
  return 1;
}
void CPreferSetting::SetRemind(int deal, int fund) {
  if (!Open("common")) return;
  m_configFile.WriteInt(L"REMIND", L"DealRemind", deal != 0 ? 1 : 0);
  m_configFile.WriteInt(L"REMIND", L"FundRemind", fund != 0 ? 1 : 0);
}

int CPreferSetting::GetTradeRepaySound(unsigned int kind, unsigned int& value) {
  if (!Open("common")) return 0;
  const wchar_t* key = kind == 0 ? L"CloseDealSound" : kind == 1 ? L"CloudOrderSound" : nullptr;
  if (key == nullptr) return 0;
  value = static_cast<unsigned int>(m_configFile.ReadInt(L"TradeSound", key, 0));
  return 1;
}
void CPreferSetting::SetTradeRepaySound(unsigned int kind, unsigned int value) {
  if (!Open("common")) return;
  const wchar_t* key = kind == 0 ? L"CloseDealSound" : kind == 1 ? L"CloudOrderSound" : nullptr;
  if (key != nullptr) m_configFile.WriteInt(L"TradeSound", key, static_cast<int>(value));
}

DWORD CPreferSetting::GetPositionColor(int index) {
  static const DWORD kColors[] = {0xFFFF6868, 0xFFE48C00, 0xFFA7C200, 0xFF00BEBE,
                                  0xFF6060FF, 0xFFBB55FF, 0xFFBF007C, 0xFFAA8347};
  return index >= 0 && index < 8 ? kColors[index] : 0xFFBB55FF;
}

bool CPreferSetting::GetPositionColor(DWORD& color, MarketCode code, bool asColorRef) {
  auto& hooks = GetPreferSettingHooks();
  if (!hooks.currentTradeAccount || !hooks.isPositionCode) {
    NoteMissingPiece(kLog, L"trade session and position lookup (position colours)");
    return false;
  }
  std::wstring account;
  if (!hooks.currentTradeAccount(account)) return false;
  const std::string owner = WideToGbk(account.c_str());
  if (GetPreferSettingFunctionInt(PREFER_SETTING_POSITION_TAG, owner, 0) < 1) return false;
  if (!hooks.isPositionCode(account, code)) return false;
  DWORD value = GetPositionColor(GetPreferSettingFunctionInt(PREFER_SETTING_POSITION_COLOR, owner, 2));
  if (asColorRef) value = ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
  color = value;
  return true;
}
