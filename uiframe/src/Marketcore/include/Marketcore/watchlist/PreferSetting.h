// The user's preferences: INI files in the "PreferSetting" folder of the trade configuration folder, one
// common file, one file per owner (a trading account or a passport user id) and a tip file per owner.
// Readers return 1 after consulting their file (a missing key gives its default) and 0 when no path can be
// formed, leaving their outputs alone. UI thread only; no lock.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "Marketcore/MarketCode.h"
#include "win/types.h"

#define MARKETCORE_PREF_API __attribute__((visibility("default")))

enum PREFER_SETTING_TYPE {
  PREFER_SETTING_EQUITY_TYPE = 0,
  PREFER_SETTING_SIM_CLOUD_ORDER_POPUP = 1,
  PREFER_SETTING_SIM_CLOUD_ORDER_OPEN = 2,
  PREFER_SETTING_SIM_CLOUD_ORDER_STATUS = 3,
  PREFER_SETTING_PANKOU_REFRESH_DIRECTION = 4,
  PREFER_SETTING_BTN_STYLE = 5,
  PREFER_SETTING_POSITION_TAG = 6,
  PREFER_SETTING_POSITION_COLOR = 7,
  PREFER_SETTING_TREND_SHOW = 8,
};

// Named keys of the common file: name, section, key, default, written as 0/1 (true) or as the value.
#define VZ_PREFER_COMMON_KEYS(X)                                                                   \
  X(CrossShowOpen, "Chart_Set", "CrossShowOpen", 0, false)                                        \
  X(CrossShowType, "Chart_Set", "CrossShowType", 0, false)                                        \
  X(KLineHistoryContinueOpen, "Chart_Set", "HistoryContinueOpen", 1, false)                       \
  X(IndicatorArrowOpen, "Chart_Set", "IndicatorArrowOpen", 0, false)                              \
  X(KlineAxisType, "Chart_Set", "KlineAxisType", 0, false)                                        \
  X(KLineGap, "Chart_Set", "KLineGap", 2, false)                                                  \
  X(KLineGapOpen, "Chart_Set", "KLineGapOpen", 0, false)                                          \
  X(KLineHighLowParam, "Chart_Set", "KLineHighLowParam", 50, false)                               \
  X(KLineHighLowVisible, "Chart_Set", "KLineHighLowVisible", 1, false)                            \
  X(KLineStyle, "Chart_Set", "KLineStyle", 0, false)                                              \
  X(KNewPriceLogoOpen, "Chart_Set", "KNewPriceLogoOpen", 0, false)                                \
  X(KNewPriceLogo, "Chart_Set", "KNewPriceTag", 0, false)                                         \
  X(KLineNewPriceTagOpen, "Chart_Set", "KNewPriceTagOpen", 0, false)                              \
  X(KRemainTimeOpen, "Chart_Set", "KRemainTimeOpen", 0, false)                                    \
  X(TopAndBottomPriceLineOpen, "Chart_Set", "KTopAndBottomPriceLineOpen", 1, false)               \
  X(MlineAxisType, "Chart_Set", "MlineAxisType", 0, false)                                        \
  X(MlineBlinkOpen, "Chart_Set", "MlineBlinkOpen", 0, false)                                      \
  X(MlineNewPriceLineOpen, "Chart_Set", "MlineNewPriceLineOpen", 0, false)                        \
  X(MlineNewPriceTagOpen, "Chart_Set", "MlineNewPriceTagOpen", 0, false)                          \
  X(NightTagShowType, "Chart_Set", "NightShowType", 0, false)                                     \
  X(SimSettingInfoStatus, "Derurir", "SimSettingInfoOpen", 1, true)                               \
  X(BossRemind, "HOTKEY", "Remind", 0, true)                                                      \
  X(MinimalStyle, "MINIMALSTYLE", "TYPE", 0, false)

// The flag family: answered from a member after the first read.
#define VZ_PREFER_FLAG_KEYS(X)                                           \
  X(AddGroup, m_nAddGroup, "AddGroupDlg", "noPopup", 0)                  \
  X(MsgPushDlg, m_nMsgPushDlg, "MsgPushDlg", "Popup", 1)                 \
  X(TradeInfoPushDlg, m_nTradeInfoPushDlg, "TradeInfoPushDlg", "Popup", 1) \
  X(OrderPushDlg, m_nOrderPushDlg, "OrderPushDlg", "Popup", 1)           \
  X(PriceRemindPushDlg, m_nPriceRemindPushDlg, "PriceRemindPushDlg", "Popup", 1) \
  X(DerurirNewsPushDlg, m_nDerurirNewsPushDlg, "DerurirNewsPushDlg", "Popup", 1) \
  X(DynamicNewsPushDlg, m_nDynamicNewsPushDlg, "DynamicNewsPushDlg", "Popup", 1) \
  X(UsePushSounds, m_nUsePushSounds, "UsePushSounds", "use", 1)

// Named keys of the owner file.
#define VZ_PREFER_OWNER_KEYS(X)                                                                   \
  X(OpenBackHandStatus, "BackHand", "OpenStatus", -3, true)                                      \
  X(BSPointShow, "Chart_Set", "BSPointShow", 1, false)                                           \
  X(ConditionLineOpen, "Chart_Set", "ConditionLineOpen", 0, false)                               \
  X(GuadanLineOpen, "Chart_Set", "GuadanLineOpen", 0, false)                                     \
  X(PositionLineOpen, "Chart_Set", "PositionLineOpen", 0, false)                                 \
  X(SimGuadanLineOpen, "Chart_Set", "SimGuadanLineOpen", 0, false)                               \
  X(SimPositionLineOpen, "Chart_Set", "SimPositionLineOpen", 0, false)                           \
  X(SimTradeLineTipOpen, "Chart_Set", "SimTradeLineTipOpen", 0, false)                           \
  X(SimTradePriceLineOpen, "Chart_Set", "SimTradePriceLineOpen", 1, false)                       \
  X(TradeLineTipOpen, "Chart_Set", "TradeLineTipOpen", 0, false)                                 \
  X(TradePriceLineOpen, "Chart_Set", "TradePriceLineOpen", 1, false)                             \
  X(CMEMarketSignInfo, "CME", "Signed", -1, false)                                               \
  X(CMEMarketPopTipDate, "CME", "TipDate", 0, false)                                             \
  X(OpenCondOrderStatus, "CondOrder", "OpenStatus", -3, true)                                    \
  X(DrawLineClearFlag, "DrawLine", "ClearFlag", 0, true)                                         \
  X(DrawToolModelNew, "DrawLine", "DrawToolModelNew", 0, false)                                  \
  X(InqueryDrawLineClearFirstAlready, "DrawLine", "InqueryClearFlag", 0, true)                   \
  X(CancelConfirm, "Derurir", "CancelConfirm", 1, true)                                          \
  X(CjBasePrice, "Derurir", "CjBasePrice", 2, false)                                             \
  X(ClickGridList4Switch2KLineTip, "Derurir", "ClickGridList4Switch2KLineTip", 1, true)          \
  X(ClickPankouOrderStyle, "Derurir", "ClickPankouOrderStyle", 1, true)                          \
  X(ClickSimGridList4Switch2KLineTip, "Derurir", "ClickSimGridList4Switch2KLineTip", 1, true)    \
  X(DClick2ClosePosition, "Derurir", "DClick2ClosePosition", 1, false)                           \
  X(FluctuationLimitBy, "Derurir", "FluctuationLimitType", 0, true)                              \
  X(OrderConfirm, "Derurir", "OrderConfirm", 1, true)                                            \
  X(ReverseOrderConfirm, "Derurir", "ReverseOrderConfirm", 1, true)                              \
  X(TradeDrawDeleteConfirm, "Derurir", "TradeDrawDelete", 1, true)                               \
  X(TradeDrawModifyConfirm, "Derurir", "TradeDrawModify", 1, true)                               \
  X(TradeDrawPrice, "Derurir", "TradeDrawPriceType", 2, false)                                   \
  X(TradeType, "Derurir_Trade", "TradeType", 0, false)                                           \
  X(ShowRiskFlag, "RiskFlag", "OpenStatus", 1, true)                                             \
  X(OpenSimBackHandStatus, "SimBackHand", "OpenStatus", -3, true)                                \
  X(OpenSimCondOrderStatus, "SimCondOrder", "OpenStatus", -3, true)                              \
  X(OpenSimOptionTradeStatus, "SimOptionTrade", "OpenStatus", -3, true)

// Price-type readers: name, key, default, translation (0 none, 1 close table, 2 reverse table, 3 4->1).
#define VZ_PREFER_PRICE_KEYS(X)                                                        \
  X(ClosePercentPositionPrice, "Derurir", "ClosePercentPositionPriceType", 0, 1)      \
  X(ClosePositionPrice, "Derurir", "ClosePositionPriceType", 0, 1)                    \
  X(OptionClosePositionPrice, "Derurir", "OptionClosePositionPriceType", 0, 1)        \
  X(OptionTradeOrderPrice, "Derurir", "OptionTradeOrderPriceType", 1, 3)              \
  X(TradeOrderPrice, "Derurir", "TradeOrderPriceType", 1, 3)                          \
  X(ReverseOrderPrice, "Derurir_Reverse", "PriceType", 1, 2)

// Fixed defaults: name, constant returned, section and key written, number written.
#define VZ_PREFER_FIXED_DEFAULTS(X)                                                                     \
  X(ConditionLineOpen, 0, "Chart_Set", "DefaultConditionLineOpen", 0)                                  \
  X(CrossShowOpen, 0, "Chart_Set_Default", "Cross_Show_Open_Default", 0)                               \
  X(CrossShowType, 0, "Chart_Set", "DefaultCrossShowType", 0)                                          \
  X(GuadanLineOpen, 0, "Chart_Set", "DefaultGuadanLineOpen", 0)                                        \
  X(KLineGap, 2, "Chart_Set", "DefaultKLineGap", 2)                                                    \
  X(KLineGapOpen, 0, "Chart_Set", "DefaultKLineGapOpen", 0)                                            \
  X(KLineNewPriceTagOpen, 0, "Chart_Set", "DefaultKNewPriceTagOpen", 0)                                \
  X(KLineStyle, 0, "Chart_Set", "DefaultKLineStyle", 2)                                                \
  X(KNewPriceLogo, 0, "Chart_Set", "DefaultKNewPriceTag", 0)                                           \
  X(KNewPriceLogoOpen, 0, "Chart_Set", "DefaultKNewPriceLogoOpen", 0)                                  \
  X(KRemainTimeOpen, 0, "Chart_Set", "DefaultKRemainTimeOpen", 0)                                      \
  X(PositionLineOpen, 0, "Chart_Set", "DefaultPositionLineOpen", 0)                                    \
  X(SimGuadanLineOpen, 0, "Chart_Set", "DefaultSimGuadanLineOpen", 0)                                  \
  X(SimPositionLineOpen, 0, "Chart_Set", "DefaultSimPositionLineOpen", 0)                              \
  X(SimTradeLineTipOpen, 0, "Chart_Set", "DefaultSimTradeLineTipOpen", 0)                              \
  X(TradeLineTipOpen, 0, "Chart_Set", "DefaultTradeLineTipOpen", 0)

// Readers only: name, constant.
#define VZ_PREFER_DEFAULT_ONLY(X)                                                                  \
  X(IndicatorArrowOpen, 0) X(KlineAxisType, 0) X(MlineAxisType, 0) X(MlineBlinkOpen, 0)         \
  X(MlineNewPriceLineOpen, 0) X(MlineNewPriceTagOpen, 0) X(NightTagShowStyle, 0)                \
  X(KLineHighLowVisible, 1) X(KLineHistoryContinueOpen, 1) X(SimTradePriceLineOpen, 1)          \
  X(TopAndBottomPriceLineOpen, 1) X(TradePriceLineOpen, 1) X(KLineHighLowParam, 50)

class MARKETCORE_PREF_API CPreferSettingConfigFile {
 public:
  virtual ~CPreferSettingConfigFile() = default;
  // Makes `path` current; when no file is there yet, creates the folder part first.
  void SetFilePath(const std::wstring& path);
  const std::wstring& FilePath() const { return m_path; }
  int ReadInt(const wchar_t* section, const wchar_t* key, int def) const;
  std::wstring ReadText(const wchar_t* section, const wchar_t* key, const wchar_t* def) const;
  void WriteInt(const wchar_t* section, const wchar_t* key, int value) const;
  void WriteText(const wchar_t* section, const wchar_t* key, const std::wstring& value) const;

 private:
  std::wstring m_path;
};

class MARKETCORE_PREF_API CPreferSetting {
 public:
  static CPreferSetting* GetInstance();
  static void ReleaseInstance();

  int GetPreferSettingFileDirectory(char* buffer, const bool& useProgramFolder);
  void ClearPreferSetting();

  int GetPreferSettingFunctionInt(PREFER_SETTING_TYPE type, const std::string& owner, int def);
  int GetPreferSettingFunctionInt(PREFER_SETTING_TYPE type, int def);
  bool GetPreferSettingFunctionBool(PREFER_SETTING_TYPE type, const std::string& owner, bool def);
  bool GetPreferSettingFunctionBool(PREFER_SETTING_TYPE type, bool def);
  void SetPreferSettingFunctionInt(PREFER_SETTING_TYPE type, const std::string& owner, int value);
  void SetPreferSettingFunctionInt(PREFER_SETTING_TYPE type, int value);
  void SetPreferSettingFunctionBool(PREFER_SETTING_TYPE type, const std::string& owner, bool value);
  void SetPreferSettingFunctionBool(PREFER_SETTING_TYPE type, bool value);

#define VZ_DECL_COMMON(name, sec, key, def, bin) \
  int Get##name(int& value);                      \
  void Set##name(int value);
  VZ_PREFER_COMMON_KEYS(VZ_DECL_COMMON)
#undef VZ_DECL_COMMON
#define VZ_DECL_FLAG(name, member, sec, key, def) \
  int Get##name(int& value);                      \
  void Set##name(int& value);
  VZ_PREFER_FLAG_KEYS(VZ_DECL_FLAG)
#undef VZ_DECL_FLAG
#define VZ_DECL_OWNER(name, sec, key, def, bin)        \
  int Get##name(const std::string& owner, int& value); \
  void Set##name(const std::string& owner, int value);
  VZ_PREFER_OWNER_KEYS(VZ_DECL_OWNER)
#undef VZ_DECL_OWNER
#define VZ_DECL_PRICE(name, sec, key, def, tr)         \
  int Get##name(const std::string& owner, int& value); \
  void Set##name(const std::string& owner, int value);
  VZ_PREFER_PRICE_KEYS(VZ_DECL_PRICE)
#undef VZ_DECL_PRICE
#define VZ_DECL_FIXED(name, constant, sec, key, written) \
  int GetDefault##name(int& value);                      \
  void SetDefault##name(int unused);
  VZ_PREFER_FIXED_DEFAULTS(VZ_DECL_FIXED)
#undef VZ_DECL_FIXED
#define VZ_DECL_DEFONLY(name, constant) int GetDefault##name(int& value);
  VZ_PREFER_DEFAULT_ONLY(VZ_DECL_DEFONLY)
#undef VZ_DECL_DEFONLY

  // Sets the output to 0 before anything else.
  int GetTradeDrawTime(const std::string& owner, int& value);
  void SetTradeDrawTime(const std::string& owner, int value);

  int GetTradedClearDataType(const std::string& owner, unsigned int& value);
  // 1 when the stored number is present and not 3.
  int GetTradedClearDataType(const std::string& owner);
  void SetTradedClearDataType(const std::string& owner, unsigned int value);

  int GetOpenOptionTradeStatus(const std::string& owner, int& value);
  void SetOpenOptionTradeStatus(const std::string& owner, int value);

  int GetTipAboutFirstBSPoint(const std::string& owner, int& value);
  void SetTipAboutFirstBSPoint(const std::string& owner, int value);
  int GetTipAboutFirstChangeCode(const std::string& owner, int& value);
  void SetTipAboutFirstChangeCode(const std::string& owner, int value);
  int GetDClick2ClosePositionTip(const std::string& owner, int& value);
  void SetDClick2ClosePositionTip(const std::string& owner, int value);

  int GetAutoTracing(const std::string& owner, int& time, int& tracingPrice, int& stopTicks);
  void SetAutoTracing(const std::string& owner, int time, int tracingPrice, int stopTicks);
  // Keys are built by ContractKey from the contract's product and instrument ids.
  int GetCjMinUnit(const std::string& owner, int& buyTicks, int& sellTicks, const std::wstring& key);
  void SetCjMinUnit(const std::string& owner, int buyTicks, int sellTicks, const std::wstring& key);
  int GetDefaultOrderNum(const std::string& owner, int& quantity, const std::wstring& key);
  void SetDefaultOrderNum(const std::string& owner, int quantity, const std::wstring& key);
  int GetSimTradeDefaultAccount(const std::string& owner, std::string& account);
  void SetSimTradeDefaultAccount(const std::string& owner, const std::string& account);

  int GetHotKey(int& active, unsigned int& key, unsigned int& flags);
  void SetHotKey(int active, unsigned int key, unsigned int flags);
  int GetRemind(int& deal, int& fund);
  void SetRemind(int deal, int fund);
  int GetTradeRepaySound(unsigned int kind, unsigned int& value);
  void SetTradeRepaySound(unsigned int kind, unsigned int value);

  static DWORD GetPositionColor(int index);
  bool GetPositionColor(DWORD& color, MarketCode code, bool asColorRef);

  // The per-contract key: the product id, followed by "_O" when the instrument id maps to quote market 141.
  static std::wstring ContractKey(const std::string& productId, const std::string& instrumentId);

 private:
  CPreferSetting();
  std::wstring GetConfigFilePath(const std::string& name);
  // Path made current on the file object; empty when none could be formed.
  bool Open(const std::string& name);
  int ReadOwner(const std::string& file, const wchar_t* sec, const wchar_t* key, int def, int& value);
  int ReadFlag(int& flag, const wchar_t* sec, const wchar_t* key, int def, int& value);
  void WriteFlag(int& flag, const wchar_t* sec, const wchar_t* key, int value);
  int GenericRead(PREFER_SETTING_TYPE type, const std::string* owner, int def);
  void GenericWrite(PREFER_SETTING_TYPE type, const std::string* owner, int value);

  std::wstring m_szDirectory;
  CPreferSettingConfigFile m_configFile;
  std::map<std::string, int> m_mapTipFirstChangeCode;
  std::map<std::string, int> m_mapTipFirstBSPoint;
  int m_nAddGroup = -1;
  int m_nMsgPushDlg = -1;
  int m_nTradeInfoPushDlg = -1;
  int m_nOrderPushDlg = -1;
  int m_nPriceRemindPushDlg = -1;
  int m_nDerurirNewsPushDlg = -1;
  int m_nDynamicNewsPushDlg = -1;
  int m_nUsePushSounds = -1;
  std::map<std::string, int> m_mapOptionTradeStatus;
  std::map<int, std::pair<std::wstring, std::wstring>> m_mapSettingKey;
  std::map<std::string, int> m_mapSettingValue;

  static CPreferSetting* sm_pPreferSetting;
};

// What the preference store takes from other subsystems; an empty function is "not built", logged once.
struct PreferSettingHooks {
  // DERURIR::GetTradePath(useProgramFolder)/IsReadOnlyFolder: when empty, the configuration root's
  // "\trade\" folder is used and taken as writable.
  std::function<std::wstring(bool useProgramFolder)> tradePath;
  // TradeModule::User: the current session's account; false when there is no session.
  std::function<bool(std::wstring& account)> currentTradeAccount;
  // DERURIR::DerurirInterface::IsPositionCode.
  std::function<bool(const std::wstring& account, const MarketCode& code)> isPositionCode;
  // DERURIR::GetMarketCodeFromInstrumentID: the quote market of an instrument id.
  std::function<int(const std::string& instrumentId)> marketOfInstrument;
};
MARKETCORE_PREF_API PreferSettingHooks& GetPreferSettingHooks();
