#include "Marketcore/HotkeyMgr.h"

#include "Marketcore/ConfigCopyHelper.h"
#include "win/input.h"
#include "win/keyboard.h"
#include "win/path.h"
#include "win/profile.h"

HotkeyMgr* HotkeyMgr::m_spInstance = nullptr;

namespace {

constexpr uint32_t kNoKey = 232;
constexpr uint32_t kAlt = 1, kCtrl = 2, kShift = 4;

struct Row {
  EHotKeyType type;
  const wchar_t* section;
  uint32_t key;
  uint32_t modifiers;
};

// In loading order.
constexpr Row kRows[] = {
    {kAddOwnChoice, L"kAddOwnChoice", 83, kAlt},
    {kDeleteOwnChoice, L"kDeleteOwnChoice", 46, 0},
    {kBack2List, L"kBack2List", 27, 0},
    {kSwitch2OwnChoicePage, L"kSwitch2OwnChoicePage", 117, 0},
    {kFoldAndUnFold, L"kFoldAndUnFold", 9, 0},
    {kSwitch2Fenjia, L"kSwitch2Fenjia", 113, 0},
    {kSwitch2Fenshi, L"kSwitch2Fenshi", 112, 0},
    {kRestoreWindows, L"kRestoreWindows", 118, 0},
    {ksWitchKlineAndMinLine, L"ksWitchKlineAndMinLine", 116, 0},
    {kBossKey, L"kBossKey", 90, kAlt},
    {kSwitchSkinColor, L"kSwitchSkinColor", 67, kAlt},
    {kSwitchKLinePeriod, L"kSwitchKLinePeriod", 119, 0},
    {kSwitchKLineType, L"kSwitchKLineType", 116, 0},
    {kSwitchNextCode, L"kSwitchNextCode", 34, 0},
    {kSwitchPriorCode, L"kSwitchPriorCode", 33, 0},
    {kBrowseFenshi, L"kBrowseFenshi", 114, 0},
    {kKLineMoveLeftWholePage, L"kKLineMoveLeftWholePage", 37, kCtrl},
    {kKLineMoveRightWholePage, L"kKLineMoveRightWholePage", 39, kCtrl},
    {kKLineMoveLeftHalfPage, L"kKLineMoveLeftHalfPage", 37, kShift},
    {kKLineMoveRightHalfPage, L"kKLineMoveRightHalfPage", 39, kShift},
    {kKLineSwitchEnd, L"kKLineSwitchEnd", 35, kCtrl},
    {kKLineSwitchKIndicatorMain, L"kKLineSwitchKIndicatorMain", 219, 0},
    {kKLineSwitchKIndicatorSub, L"kKLineSwitchKIndicatorSub", 221, 0},
    {kShowQuickTradeDlg, L"kShowQuickTradeDlg", 123, 0},
    {kSimulateTrade, L"kSimulateTrade", 220, 0},
    {kTradeCloud, L"kTradeCloud", 81, kAlt},
    {kTradeDraw, L"kTradeDraw", 69, kAlt},
    {kSwitch2MarketDomestic, L"kSwitch2MarketDomestic", 49, kAlt},
    {kSwitch2MarketForeign, L"kSwitch2MarketForeign", 50, kAlt},
    {kSwitch2MarketGoldSpot, L"kSwitch2MarketGoldSpot", 51, kAlt},
    {kSwitch2MarketExchange, L"kSwitch2MarketExchange", 52, kAlt},
    {kSwitch2MarketOption, L"kSwitch2MarketOption", 53, kAlt},
    {kSwitch2MarketGlobalIndex, L"kSwitch2MarketGlobalIndex", 54, kAlt},
    {kSwitch2MarketStock, L"kSwitch2MarketStock", 55, kAlt},
    {kSwitchScrollType, L"kSwitchScrollType", 1, 0},
    {kShowF10, L"kShowF10", 121, 0},
    {kRefreshKLineDaaF11, L"kRefreshKLineDaaF11", 122, 0},
    {kMultiGraphInLine, L"kMultiGraphInLine", 77, kCtrl},
    {kTradeToolBar, L"kTradeToolBar", 84, kAlt},
    {kAxisReverse, L"kAxisReverse", 115, 0},
    {kMultiPeroid, L"kMultiPeroid", 120, 0},
};

std::wstring& BindingFile() {
  static std::wstring path;
  return path;
}

std::map<EHotKeyType, std::wstring>& SectionNames() {
  static std::map<EHotKeyType, std::wstring> names;
  return names;
}

unsigned int LiveModifiers() {
  unsigned int bits = 0;
  if (GetKeyState(0x11) & 0x8000) bits |= kCtrl;
  if (GetKeyState(0x10) & 0x8000) bits |= kShift;
  if (GetKeyState(0x12) & 0x8000) bits |= kAlt;
  return bits;
}

std::wstring KeyName(uint32_t virtualKey) {
  LONG lParam = static_cast<LONG>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC) << 16);
  if ((virtualKey >= 33 && virtualKey <= 40) || virtualKey == 45 || virtualKey == 46) lParam |= 1 << 24;
  wchar_t name[260] = {};
  GetKeyNameTextW(lParam, name, 260);
  return name;
}

unsigned short SwapShiftAlt(unsigned short bits) {
  const bool one = bits & 1, four = bits & 4;
  bits = static_cast<unsigned short>(bits & ~5u);
  if (one) bits |= 4;
  if (four) bits |= 1;
  return bits;
}

}  // namespace

HotkeyMgr* HotkeyMgr::GetInstance() {
  if (!m_spInstance) m_spInstance = new HotkeyMgr;
  return m_spInstance;
}

void HotkeyMgr::ReleaseInstance() {
  delete m_spInstance;
  m_spInstance = nullptr;
}

HotkeyMgr::HotkeyMgr() {
  BindingFile() = ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\trade\\config\\defaultHotkey.ini";
  LoadHotKey();
}

void HotkeyMgr::LoadHotKey() {
  for (const Row& row : kRows) LoadKeyInfo(row.section, row.type, row.key, row.modifiers);
}

void HotkeyMgr::LoadKeyInfo(const wchar_t* section, EHotKeyType type, uint32_t defaultKey, uint32_t defaultModifiers) {
  const wchar_t* file = BindingFile().c_str();
  KeyInfo info;
  info.nKey = GetPrivateProfileIntW(section, L"Char", static_cast<INT>(defaultKey), file);
  info.nModifiers = GetPrivateProfileIntW(section, L"Flags", static_cast<INT>(defaultModifiers), file);
  m_mapHotKey[type] = info;
  SectionNames()[type] = section;
}

KeyInfo HotkeyMgr::GetHotKey(EHotKeyType type) const {
  const auto it = m_mapHotKey.find(type);
  return it == m_mapHotKey.end() ? KeyInfo{kNoKey, 0} : it->second;
}

std::wstring HotkeyMgr::GetHotKeyString(EHotKeyType type) const {
  const auto it = m_mapHotKey.find(type);
  if (it == m_mapHotKey.end()) return {};
  const KeyInfo& info = it->second;
  if (info.nKey == 0 && (info.nModifiers & (kAlt | kCtrl | kShift)) == 0) return {};
  std::wstring text;
  if (info.nModifiers & kCtrl) text += KeyName(0x11) + L" + ";
  if (info.nModifiers & kShift) text += KeyName(0x10) + L" + ";
  if (info.nModifiers & kAlt) text += KeyName(0x12) + L" + ";
  return text + KeyName(info.nKey);
}

int HotkeyMgr::GetSwitchScrollType() const { return static_cast<int>(GetHotKey(kSwitchScrollType).nKey); }

void HotkeyMgr::WriteKeyInfo(EHotKeyType type, const KeyInfo& info) const {
  const auto name = SectionNames().find(type);
  if (name == SectionNames().end()) return;  // an action outside the table has no section
  const wchar_t* file = BindingFile().c_str();
  WritePrivateProfileStringW(name->second.c_str(), L"Char", std::to_wstring(info.nKey).c_str(), file);
  WritePrivateProfileStringW(name->second.c_str(), L"Flags", std::to_wstring(info.nModifiers).c_str(), file);
}

void HotkeyMgr::SetHotKey(EHotKeyType type, const KeyInfo& info) {
  m_mapHotKey[type] = info;
  WriteKeyInfo(type, info);
}

void HotkeyMgr::SaveAllKeyInfo() {
  for (const auto& [type, info] : m_mapHotKey) WriteKeyInfo(type, info);
}

void HotkeyMgr::RecoverHotkey() {
  DeleteFileW(BindingFile().c_str());
  m_mapHotKey.clear();
  LoadHotKey();
}

unsigned short HotkeyMgr::ModifiersHotKeyCtrl2RegisterHotKey(unsigned short modifiers) {
  return SwapShiftAlt(static_cast<unsigned short>(modifiers & ~8u));
}

unsigned short HotkeyMgr::ModifiersRegisterHotKey2HotKeyCtrl(unsigned short modifiers) { return SwapShiftAlt(modifiers); }

bool HotkeyMgr::Matches(EHotKeyType type, unsigned int key, unsigned int modifiers) const {
  const auto it = m_mapHotKey.find(type);
  return it != m_mapHotKey.end() && it->second.nKey == key && it->second.nModifiers == modifiers;
}

bool HotkeyMgr::MatchesUnshared(EHotKeyType type, uint32_t sharedKey, unsigned int key, unsigned int modifiers) const {
  const KeyInfo own = GetHotKey(type);
  if (own.nKey == sharedKey) {
    for (const auto& [other, info] : m_mapHotKey)
      if (other != type && info.nKey == sharedKey && info.nModifiers == own.nModifiers) return false;
  }
  return Matches(type, key, modifiers);
}

bool HotkeyMgr::IsAddOwnChoiceKey(unsigned int key, unsigned int modifiers) const {
  return key == 45 || Matches(kAddOwnChoice, key, modifiers);
}
bool HotkeyMgr::IsSWitchKLineType(unsigned int key, unsigned int) const {
  return key == 13 || Matches(kSwitchKLineType, key, LiveModifiers());
}
bool HotkeyMgr::IsBrowseFenshi(unsigned int key, unsigned int) const {
  return Matches(kBrowseFenshi, key, LiveModifiers());
}
bool HotkeyMgr::IsAxisReverseKey(unsigned int key, unsigned int modifiers) const {
  return MatchesUnshared(kAxisReverse, 115, key, modifiers);
}
bool HotkeyMgr::IsMultiPeroidKey(unsigned int key, unsigned int modifiers) const {
  return MatchesUnshared(kMultiPeroid, 120, key, modifiers);
}

#define VZ_PLAIN_MATCHER(name, type) \
  bool HotkeyMgr::name(unsigned int key, unsigned int modifiers) const { return Matches(type, key, modifiers); }
VZ_PLAIN_MATCHER(IsDeleteOwnChoiceKey, kDeleteOwnChoice)
VZ_PLAIN_MATCHER(IsBack2ListKey, kBack2List)
VZ_PLAIN_MATCHER(IsSwitch2OwnChoicePageKey, kSwitch2OwnChoicePage)
VZ_PLAIN_MATCHER(IsFoldAndUnFoldKey, kFoldAndUnFold)
VZ_PLAIN_MATCHER(IsSwitch2FenjiaKey, kSwitch2Fenjia)
VZ_PLAIN_MATCHER(IsSwitch2FenshiKey, kSwitch2Fenshi)
VZ_PLAIN_MATCHER(IsRestoreWindowsKey, kRestoreWindows)
VZ_PLAIN_MATCHER(IsBossKey, kBossKey)
VZ_PLAIN_MATCHER(IsSwitchSkinColorKey, kSwitchSkinColor)
VZ_PLAIN_MATCHER(IsSwitchKLinePeriod, kSwitchKLinePeriod)
VZ_PLAIN_MATCHER(IsSwitchNextCodeKey, kSwitchNextCode)
VZ_PLAIN_MATCHER(IsSwitchPriorCodeKey, kSwitchPriorCode)
VZ_PLAIN_MATCHER(IsKLineMoveLeftWholePageKey, kKLineMoveLeftWholePage)
VZ_PLAIN_MATCHER(IsKLineMoveRightWholePageKey, kKLineMoveRightWholePage)
VZ_PLAIN_MATCHER(IsKLineMoveLeftHalfPageKey, kKLineMoveLeftHalfPage)
VZ_PLAIN_MATCHER(IsKLineMoveRightHalfPageKey, kKLineMoveRightHalfPage)
VZ_PLAIN_MATCHER(IsKLineSwitchEndKey, kKLineSwitchEnd)
VZ_PLAIN_MATCHER(IsKLineSwitchIndicatorMainKey, kKLineSwitchKIndicatorMain)
VZ_PLAIN_MATCHER(IsKLineSwitchIndicatorSubKey, kKLineSwitchKIndicatorSub)
VZ_PLAIN_MATCHER(IsShowQuickTradeDlgKey, kShowQuickTradeDlg)
VZ_PLAIN_MATCHER(IsSwitchSimulateTradeKey, kSimulateTrade)
VZ_PLAIN_MATCHER(IsOpenCloudPanelKey, kTradeCloud)
VZ_PLAIN_MATCHER(IsOpenTradeDrawKey, kTradeDraw)
VZ_PLAIN_MATCHER(IsSwitch2MarketDomestic, kSwitch2MarketDomestic)
VZ_PLAIN_MATCHER(IsSwitch2MarketForeign, kSwitch2MarketForeign)
VZ_PLAIN_MATCHER(IsSwitch2MarketGoldSpot, kSwitch2MarketGoldSpot)
VZ_PLAIN_MATCHER(IsSwitch2MarketExchange, kSwitch2MarketExchange)
VZ_PLAIN_MATCHER(IsSwitch2MarketOption, kSwitch2MarketOption)
VZ_PLAIN_MATCHER(IsSwitch2MarketGlobalIndex, kSwitch2MarketGlobalIndex)
VZ_PLAIN_MATCHER(IsSwitch2MarketStock, kSwitch2MarketStock)
VZ_PLAIN_MATCHER(IsShowF10Key, kShowF10)
VZ_PLAIN_MATCHER(IsRefreskKLineKeyF11, kRefreshKLineDaaF11)
VZ_PLAIN_MATCHER(IsShowCtrlMKey, kMultiGraphInLine)
VZ_PLAIN_MATCHER(IsTradeToolBar, kTradeToolBar)
#undef VZ_PLAIN_MATCHER
