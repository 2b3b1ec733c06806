// The notices shown in the in-chart message box: a process-wide store of the server's notices per contract,
// each contract backed by one file under Data\MSGBOX\, the rows a caller shows (ordered and filtered), and
// the local notices (delayed quotes, CME sign-in). The icon side of the message-box service: which local
// file holds a row's icon, and which window is told when icons change. UI thread only; nothing is locked.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "win/types.h"

// Times are milliseconds since 1970-01-01 UTC; narrow texts are code page 936.
struct MessageBoxItem {
  std::string content;  // may hold "%m", the exchange's short name
  std::string holidayContent;
  std::string link;
  std::string linkType;  // "h5" a web page, "native" a business function
  int32_t id = 0;        // local notices -1..-3, trade rows 0
  int32_t isTop = 0;
  int32_t type = 0;
  int64_t startTime = 0;
  int64_t endTime = 0;  // 0 or less: no end
  std::string blackLink;
  int32_t isFixedSize = 1;
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  int32_t isRed = 0;
  std::string logEvent;
  std::string linkText = "\xcf\xea\xc7\xe9>";  // "详情>"; empty whenever link is
  std::string pcIcon;
  std::string pcIcon2X;
  std::string pcIconGrey;
  std::string pcIconGrey2X;
  int32_t pcIconHeight = 0;
  int32_t pcIconWidth = 0;
  int32_t pcIconHeight2x = 0;
  int32_t pcIconWidth2x = 0;

  bool operator==(const MessageBoxItem&) const = default;
};

struct MessageBoxInfo {
  std::vector<MessageBoxItem> items;
  std::string md5;
};

// What the store asks of services built elsewhere (trade session, passport, navigation configuration, web
// addresses). An empty function is noted once and answered with the value that adds or keeps nothing.
struct MessageBoxNeighbours {
  std::function<std::string(int market)> marketName;  // DERURIR::GetMarketNameByMarketID
  // TradeModule::User of the current account is not null, and InvestorTradeRight::IsOpenExchangeTradeRight.
  std::function<bool()> tradeAccountLoggedIn;
  std::function<bool(int market)> isOpenExchangeTradeRight;
  std::function<bool()> isCurrentGuestUser;  // PassUserMgr::IsCurrentGuestUser
  std::function<bool()> isCMEMarketSignedNeeded;
  std::function<bool()> isCMEMarketSignedUser;
  // NaviBarInterface::GetCMEMsgBox: importText, alertText, linkType, linkUrl (code page 936).
  std::function<void(std::string& importText, std::string& alertText, std::string& linkType, std::string& linkUrl)>
      cmeMsgBox;
  std::function<bool()> isUseHkMarketDelayQuote;
  std::function<std::string()> webBaseAddress;  // the trade server manager's web page base
  // MessageBoxTradeData::DealTradeData: appends the contract's trade rows.
  std::function<void(const MarketCode& code, std::vector<MessageBoxItem>& rows)> tradeRows;
};
MessageBoxNeighbours& GetMessageBoxNeighbours();

class MessageBoxData {
 public:
  static constexpr int32_t kMagic = 20210913;

  static MessageBoxData* GetInstance();
  // The store stays; only the object goes.
  static void ReleaseInstance();

  // The contract's entry, loaded from its file on the first access.
  MessageBoxInfo& ReadMessageBoxData(const MarketCode& code);
  void SaveMessageBoxData(const MarketCode& code, const MessageBoxInfo& info);
  std::string GetCodeMd5(const MarketCode& code);
  void DeleteDataInFile(const MarketCode& code);
  void DeleteDataInMemory(const MarketCode& code);
  void DeleteData(const MarketCode& code);

  // The rows to show: mode 1 (the message-box window) orders by kind then newest; other modes by kind, pin
  // weight, newest. Trade rows follow; then "%m", the trade-right and real-time foreign-quote filters.
  bool ReadAndSortMessageBoxDataByBusinessLogic(const MarketCode& code, std::vector<MessageBoxItem>& out, int mode,
                                                bool unused);
  void AddCMEMarketSignMsg(std::vector<MessageBoxItem>& rows, uint8_t market) const;
  void AddDelayServerMsg(std::vector<MessageBoxItem>& rows, uint8_t market) const;
  void AddWaipanRealTimeMarketSignMsg(std::vector<MessageBoxItem>& rows, uint8_t market) const;

  // The file format (tests and the fuzz target): Decode answers false for a damaged file and leaves `out`
  // alone.
  static std::string Encode(const MessageBoxInfo& info);
  static bool Decode(const std::string& bytes, MessageBoxInfo& out);
  // The contract's file under the module folder.
  static std::wstring GetMarketCodeFileName(const MarketCode& code);

  // Forgets every entry (tests).
  static void ResetStore();

 private:
  MessageBoxData() = default;
  bool DoLoadMessageBoxData(const MarketCode& code, MessageBoxInfo& info);
  void DoSaveMessageBoxData(const MarketCode& code, const MessageBoxInfo& info);
  void DealMessageContent(const MarketCode& code, std::vector<MessageBoxItem>& rows) const;
  void DealMessageTradeRights(const MarketCode& code, std::vector<MessageBoxItem>& rows) const;
  void DealMessageWaipanRealTimeKickOut(const MarketCode& code, std::vector<MessageBoxItem>& rows) const;
};

// Messages of the notice side: new notices stored, an icon file written.
inline constexpr UINT WM_MESSAGE_BOX_DOWNLOADED = 1394;

class MessageBoxInterface {
 public:
  static MessageBoxInterface* GetInstance();
  static void ReleaseInstance();

  void SetMessageBoxContainerHwnd4MessageBoxData(HWND window) { m_hMessageBox = window; }
  HWND GetMessageBoxContainerHwnd() const { return m_hMessageBox; }
  // The local PNG of the row's icon for the current skin and DPI; empty while none is ready (the download
  // side is not built: noted once).
  std::wstring GetMessageboxImagePath(const MessageBoxItem& item);
  // The icon file of an address: the module folder, "res/", the MD5 of the address and ".png".
  static std::wstring IconFilePath(const std::string& address);

 private:
  HWND m_hMessageBox = nullptr;
  std::map<std::string, bool> m_mapVerified;
};
