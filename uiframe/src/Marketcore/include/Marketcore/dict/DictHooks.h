// What the code dictionary takes from pieces built elsewhere: the quote center's instrument records,
// the trade side, the keyboard wizard, the quote link and the settings center. Each owner installs its
// functions at start-up on the UI thread; an empty function means the piece is not there, and the
// dictionary then does what its failure handling says and logs the missing piece once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/dict/DictTypes.h"

// The fields of a quote record that the dictionary writes.
struct DictQuoteRecordUpdate {
  const char* name = nullptr;    // code page 936, written only when not null
  const char* pinyin = nullptr;  // written only when not null
  bool setTypeFlag = false;
  int16_t type = 0;
  int16_t flag = 0;
  bool setStatus = false;
  int32_t status = 0;
};

// One keyboard-wizard item as the dictionary fills it.
struct DictKeyboardItem {
  wchar_t code[17] = {};
  wchar_t pinyin[33] = {};
  wchar_t name[33] = {};
  uint32_t typeWord = 0;  // market * 256 + flag
  uint32_t one = 1;
  uint32_t zero = 0;
  uint16_t market = 0;
  uint8_t last = 0;
};

struct QuoteRequestPacket {
  std::vector<unsigned char> bytes;  // header first
  uint32_t packetType = 0;
  uint32_t requestId = 0;
  uint32_t serverType = 0;
};

struct DictHooks {
  // Quote center: writes into the record of (market, code), creating it; false when there is no record.
  std::function<bool(const MarketCode&, const DictQuoteRecordUpdate&)> updateQuoteRecord;
  // Quote center: the main-contract mark byte of a record that exists.
  std::function<void(const MarketCode&, uint8_t mark)> setMainContractMark;
  // Quote center: the 22-byte plate record and the 349-byte financial record of an instrument, attached
  // zero-filled on first need; null without a record. The type of a record, -1 without one.
  std::function<unsigned char*(const MarketCode&)> plateRecordOf;
  std::function<unsigned char*(const MarketCode&)> financialRecordOf;
  std::function<int(const MarketCode&)> stockTypeOf;
  std::function<bool(const MarketCode&)> isStockFundsVariety;
  // Quote center: server date yyyymmdd, 0 while unknown; its window handle for request headers.
  std::function<int()> serverDate;
  std::function<uint32_t()> quoteWindow;
  // Quote module: sends one request; its shared request-id counter.
  std::function<bool(const QuoteRequestPacket&)> requestQuote;
  std::function<uint32_t()> nextRequestId;
  // Trade side: the client version, the code table and message 1124 to its receiving window.
  std::function<void(int& a, int& b, int& c, int& d)> getVersion;
  std::function<void(const std::vector<tagTradeStockName>&)> updateStockDict;
  std::function<void(int command, intptr_t lParam)> sendMsgToShell;
  // Keyboard wizard: batch registration.
  std::function<void(const std::vector<DictKeyboardItem>&)> registerKeyboardItems;
  // Option data store and market information: an item of answer 719 (kind 1 as received, kinds 2 and 19
  // unpacked).
  std::function<void(int kind, const std::string& md5, const unsigned char* data, size_t length)> on719Item;
  // Trade server table: the "quote_table_host" service address (root and path joined); empty when none.
  std::function<std::wstring()> quoteTableHost;
  // Helper dialogs: the skinned message box, shown modally.
  std::function<void(const std::wstring& text, const std::wstring& caption)> messageBox;
  // Monitoring: one numbered user event.
  std::function<void(int event, const std::wstring& text)> recordEvent;
  // Settings center (dialog 105): message 1130 with 0 (finished) or 1 (failed).
  std::function<void(int status)> notifySettingsCenter;
  // Variety tables: the market-8 name of a market-220 code and back; empty when unknown.
  std::function<std::string(const std::string&)> market8NameOf220;
  std::function<std::string(const std::string&)> market220NameOf8;
};

DictHooks& GetDictHooks();

// Folders of the dictionary's files. Empty means ConfigCopyHelper::GetModuleDir(false) for the user side
// and the running program's folder for the shipped copies.
struct DictFolders {
  std::wstring user;
  std::wstring program;
};
DictFolders& GetDictFolders();
std::wstring DictUserDir();
std::wstring DictProgramDir();

namespace dictlog {
// One line to the trade log.
void Trade(const std::wstring& text);
void TradeF(const wchar_t* format, ...);
// Logs "<what> is not available" once per process for each missing piece.
void MissingOnce(const char* what);
}  // namespace dictlog
