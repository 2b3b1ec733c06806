// The in-window hot keys: for each action the virtual key and modifier bits (1 Alt, 2 Ctrl, 4 Shift) that
// trigger it, from "\trade\config\defaultHotkey.ini" under the configuration folder with built-in defaults
// key by key; matchers, display text, storing and restoring.
// Thread: UI thread only (made lazily without a lock).
#pragma once

#include <map>
#include <string>

#include "win/types.h"

struct KeyInfo {
  uint32_t nKey = 0;
  uint32_t nModifiers = 0;
};

enum EHotKeyType : int {
  kDeleteOwnChoice = 0,
  kAddOwnChoice = 1,
  kBack2List = 2,
  kSwitch2OwnChoicePage = 3,
  kFoldAndUnFold = 5,
  kSwitch2Fenjia = 6,
  kSwitch2Fenshi = 7,
  kRestoreWindows = 8,
  ksWitchKlineAndMinLine = 9,
  kBossKey = 10,
  kSwitchSkinColor = 11,
  kSwitchKLinePeriod = 12,
  kSwitchKLineType = 13,
  kKLineMoveLeftWholePage = 14,
  kKLineMoveRightWholePage = 15,
  kKLineMoveLeftHalfPage = 16,
  kKLineMoveRightHalfPage = 17,
  kKLineSwitchKIndicatorMain = 18,
  kKLineSwitchKIndicatorSub = 19,
  kKLineSwitchEnd = 20,
  kSwitchNextCode = 21,
  kSwitchPriorCode = 22,
  kBrowseFenshi = 23,
  kShowQuickTradeDlg = 24,
  kSwitch2MarketDomestic = 25,
  kSwitch2MarketForeign = 26,
  kSwitch2MarketGoldSpot = 27,
  kSwitch2MarketExchange = 28,
  kSwitch2MarketOption = 29,
  kSwitch2MarketGlobalIndex = 30,
  kSwitch2MarketStock = 31,
  kSwitchScrollType = 32,
  kShowF10 = 33,
  kRefreshKLineDaaF11 = 34,
  kSimulateTrade = 35,
  kTradeCloud = 36,
  kTradeDraw = 37,
  kMultiGraphInLine = 38,
  kTradeToolBar = 39,
  kAxisReverse = 40,
  kMultiPeroid = 41,
};

class HotkeyMgr {
 public:
  static HotkeyMgr* GetInstance();
  static void ReleaseInstance();

  void LoadHotKey();
  // Key 232 (sent by no key), no modifiers, for an action never loaded.
  KeyInfo GetHotKey(EHotKeyType type) const;
  std::map<EHotKeyType, KeyInfo> GetHotKeyMap() const { return m_mapHotKey; }
  // "Ctrl + Shift + Alt + key" as far as set, with the layout's names; empty for an unbound action.
  std::wstring GetHotKeyString(EHotKeyType type) const;
  int GetSwitchScrollType() const;
  void SetHotKey(EHotKeyType type, const KeyInfo& info);
  void SaveAllKeyInfo();
  // Deletes the file and reloads: every action has its default until the next save.
  void RecoverHotkey();

  // Hot-key edit control bits (1 Shift, 2 Ctrl, 4 Alt, 8 extended) <-> this table's bits.
  static unsigned short ModifiersHotKeyCtrl2RegisterHotKey(unsigned short modifiers);
  static unsigned short ModifiersRegisterHotKey2HotKeyCtrl(unsigned short modifiers);

  bool IsAddOwnChoiceKey(unsigned int key, unsigned int modifiers) const;  // Insert always matches
  bool IsDeleteOwnChoiceKey(unsigned int key, unsigned int modifiers) const;
  bool IsBack2ListKey(unsigned int key, unsigned int modifiers) const;
  bool IsSwitch2OwnChoicePageKey(unsigned int key, unsigned int modifiers) const;
  bool IsFoldAndUnFoldKey(unsigned int key, unsigned int modifiers) const;
  bool IsSwitch2FenjiaKey(unsigned int key, unsigned int modifiers) const;
  bool IsSwitch2FenshiKey(unsigned int key, unsigned int modifiers) const;
  bool IsRestoreWindowsKey(unsigned int key, unsigned int modifiers) const;
  bool IsBossKey(unsigned int key, unsigned int modifiers) const;
  bool IsSwitchSkinColorKey(unsigned int key, unsigned int modifiers) const;
  bool IsSwitchKLinePeriod(unsigned int key, unsigned int modifiers) const;
  // Enter always matches; otherwise the live keyboard state stands for `modifiers`.
  bool IsSWitchKLineType(unsigned int key, unsigned int modifiers) const;
  bool IsSwitchNextCodeKey(unsigned int key, unsigned int modifiers) const;
  bool IsSwitchPriorCodeKey(unsigned int key, unsigned int modifiers) const;
  // The live keyboard state stands for `modifiers`.
  bool IsBrowseFenshi(unsigned int key, unsigned int modifiers) const;
  bool IsKLineMoveLeftWholePageKey(unsigned int key, unsigned int modifiers) const;
  bool IsKLineMoveRightWholePageKey(unsigned int key, unsigned int modifiers) const;
  bool IsKLineMoveLeftHalfPageKey(unsigned int key, unsigned int modifiers) const;
  bool IsKLineMoveRightHalfPageKey(unsigned int key, unsigned int modifiers) const;
  bool IsKLineSwitchEndKey(unsigned int key, unsigned int modifiers) const;
  bool IsKLineSwitchIndicatorMainKey(unsigned int key, unsigned int modifiers) const;
  bool IsKLineSwitchIndicatorSubKey(unsigned int key, unsigned int modifiers) const;
  bool IsShowQuickTradeDlgKey(unsigned int key, unsigned int modifiers) const;
  bool IsSwitchSimulateTradeKey(unsigned int key, unsigned int modifiers) const;
  bool IsOpenCloudPanelKey(unsigned int key, unsigned int modifiers) const;
  bool IsOpenTradeDrawKey(unsigned int key, unsigned int modifiers) const;
  bool IsSwitch2MarketDomestic(unsigned int key, unsigned int modifiers) const;
  bool IsSwitch2MarketForeign(unsigned int key, unsigned int modifiers) const;
  bool IsSwitch2MarketGoldSpot(unsigned int key, unsigned int modifiers) const;
  bool IsSwitch2MarketExchange(unsigned int key, unsigned int modifiers) const;
  bool IsSwitch2MarketOption(unsigned int key, unsigned int modifiers) const;
  bool IsSwitch2MarketGlobalIndex(unsigned int key, unsigned int modifiers) const;
  bool IsSwitch2MarketStock(unsigned int key, unsigned int modifiers) const;
  bool IsShowF10Key(unsigned int key, unsigned int modifiers) const;
  bool IsRefreskKLineKeyF11(unsigned int key, unsigned int modifiers) const;
  bool IsShowCtrlMKey(unsigned int key, unsigned int modifiers) const;
  bool IsTradeToolBar(unsigned int key, unsigned int modifiers) const;
  // False while F4 (F9) is also bound, with the same modifiers, to another action.
  bool IsAxisReverseKey(unsigned int key, unsigned int modifiers) const;
  bool IsMultiPeroidKey(unsigned int key, unsigned int modifiers) const;

 private:
  HotkeyMgr();
  void LoadKeyInfo(const wchar_t* section, EHotKeyType type, uint32_t defaultKey, uint32_t defaultModifiers);
  void WriteKeyInfo(EHotKeyType type, const KeyInfo& info) const;
  bool Matches(EHotKeyType type, unsigned int key, unsigned int modifiers) const;
  bool MatchesUnshared(EHotKeyType type, uint32_t sharedKey, unsigned int key, unsigned int modifiers) const;

  std::map<EHotKeyType, KeyInfo> m_mapHotKey;
  static HotkeyMgr* m_spInstance;
};
