// The market units of MarketInfoV2: one XML document per quote server type, kept as market → item key →
// unit figures, read from the user's copy (the installation copy when that fails) and replaced whole
// when a server sends a new unit.
#include "Marketcore/MarketInfoV2.h"

#include <atomic>
#include <cstdlib>
#include <cwctype>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/dict/DictTypes.h"
#include "center/DataListInternal.h"
#include "markup/Markup.h"
#include "win/codepage.h"
#include "win/path.h"

namespace {

MarketInfoV2* g_info = nullptr;
std::atomic<uint32_t> g_unitGeneration{1};
constexpr wchar_t kUnitFile5[] = L".\\config\\market_info_v2.xml";
constexpr wchar_t kUnitFile8[] = L".\\config\\market_info_v2_fut.xml";

std::wstring Join(const std::wstring& folder, const wchar_t* file) {
  wchar_t out[4096] = {};
  if (!PathCombineW(out, folder.c_str(), file)) return folder + L"\\" + file;
  return out;
}

// A decimal number as "%I64d" reads it: leading blanks, an optional sign, digits; 0 without digits.
int32_t ReadNumber(const CString& text) {
  const wchar_t* p = text.GetString();
  while (*p && std::iswspace(*p)) ++p;
  return static_cast<int32_t>(std::wcstoll(p, nullptr, 10));
}

// The text of the next sibling element `name` after the current position; "0" when there is none.
CString NextFigure(CMarkup& doc, const wchar_t* name) { return doc.FindElem(name) ? doc.GetData() : CString(L"0"); }

}  // namespace

MarketInfoV2* MarketInfoV2::GetInstance() {
  if (!g_info) {
    g_info = new MarketInfoV2();
    InstallMarketInfoHooks();
  }
  return g_info;
}

void MarketInfoV2::ReleaseInstance() {
  MarketInfoV2* info = g_info;
  if (!info) return;
  g_info = nullptr;
  // While the quote center lives its answers still lead here (the next one makes the object again).
  if (!QuoteCenter::IsInstanced()) {
    QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
    h.baseInfoMd5 = h.baseInfoMd5Fut = nullptr;
    h.saveMarketUnit = nullptr;
    h.getMarketPeriod = nullptr;
    h.updatePeriodInfo = nullptr;
    h.clearPeriodInfo = nullptr;
    h.setMarketTradeDate = nullptr;
  }
  delete info;
}

bool MarketInfoV2::IsInstanced() { return g_info != nullptr; }

uint32_t MarketInfoV2::UnitGeneration() { return g_unitGeneration.load(); }

MarketInfoV2::MarketInfoV2() {
  LoadUnitFile(5);
  LoadUnitFile(8);
  LoadHsPeriodFile();
}

MarketInfoV2::~MarketInfoV2() = default;

std::wstring MarketInfoV2::MarketUnitFilePath(int serverType, bool installation) {
  const wchar_t* file = serverType == 5 ? kUnitFile5 : serverType == 8 ? kUnitFile8 : nullptr;
  if (!file) return {};
  const std::wstring folder =
      installation ? ConfigCopyHelper::GetInstallDir() : ConfigCopyHelper::GetInstance()->GetModuleDir(false);
  return Join(folder, file);
}

void MarketInfoV2::LoadUnitFile(int serverType) {
  const std::wstring user = MarketUnitFilePath(serverType, false);
  const std::wstring install = MarketUnitFilePath(serverType, true);
  if (!PathFileExistsW(user.c_str()) && PathFileExistsW(install.c_str())) {
    std::wstring folder = user;
    PathRemoveFileSpecW(folder.data());
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    CopyFileW(install.c_str(), user.c_str(), FALSE);
  }
  CMarkup doc;
  if (doc.Load(user.c_str())) {
    LoadMarketUnit(serverType, doc);
    return;
  }
  TradeLogF(L"Load File %s Failed", user.c_str());
  CMarkup installed;
  if (installed.Load(install.c_str()))
    LoadMarketUnit(serverType, installed);
  else
    TradeLogF(L"Load File %s Failed", install.c_str());
}

bool MarketInfoV2::LoadMarketUnit(int serverType, CMarkup& doc) {
  doc.ResetPos();
  if (!doc.FindElem(L"root")) return false;
  const std::wstring md5(doc.GetAttrib(L"md5_key").GetString());
  (serverType == 8 ? baseInfoMd5Fut_ : baseInfoMd5_) = md5;
  UnitTable table;
  doc.IntoElem();
  while (doc.FindElem(L"market")) {
    doc.IntoElem();
    const int32_t market = doc.FindElem(L"id") ? ReadNumber(doc.GetData()) : 0;
    doc.FindElem(L"name");
    auto& items = table[market];
    while (doc.FindElem(L"item")) {
      doc.IntoElem();
      if (!doc.FindElem(market == 100 ? L"name" : L"id")) {
        doc.OutOfElem();
        continue;
      }
      MarketUnitItem item;
      item.key = doc.GetData().GetString();
      item.reserved = -1;
      item.float_base = ReadNumber(NextFigure(doc, L"float_base"));
      item.share_board_lot = ReadNumber(NextFigure(doc, L"share_board_lot"));
      item.decimal = ReadNumber(NextFigure(doc, L"decimal"));
      items[item.key] = item;
      doc.OutOfElem();
    }
    doc.OutOfElem();
  }
  {
    std::lock_guard lock(lock_);
    (serverType == 8 ? units8_ : units5_).swap(table);
  }
  if (g_unitGeneration.fetch_add(1) + 1 == 0) g_unitGeneration = 1;
  return true;
}

bool MarketInfoV2::SaveMarketUnit(int serverType, const char* text, unsigned long length, const char* md5) {
  const std::wstring wide = length ? win::MultiByteToWide(std::string_view(text, length), CP_UTF8) : std::wstring();
  const std::wstring wideMd5 = md5 ? win::MultiByteToWide(std::string_view(md5, strnlen(md5, 32)), CP_UTF8)
                                   : std::wstring();
  CMarkup doc;
  if (!doc.SetDoc(wide.c_str()) || !doc.FindElem(L"root")) return false;
  if (!wideMd5.empty()) doc.SetAttrib(L"md5_key", wideMd5.c_str());
  if (!LoadMarketUnit(serverType, doc)) {
    CTradeLog::GetInstance()->TradeLog(L"MarketInfoV2::SaveMarketUnit LoadMarketUnit Failed");
    return false;
  }
  const std::wstring path = MarketUnitFilePath(serverType, false);
  bool saved = false;
  if (!path.empty()) {
    std::wstring folder = path;
    PathRemoveFileSpecW(folder.data());
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    saved = doc.Save(path.c_str());
  }
  if (!saved) TradeLogF(L"Save File %s Failed", path.c_str());
  return true;
}

int MarketInfoV2::GetMarketInfo(MarketUnitItem& item, int market, const std::wstring& key) {
  if (market == 0 || market == 1 || market == 2) {
    item.float_base = 0;
    item.share_board_lot = 100;
    return 1;
  }
  std::lock_guard lock(lock_);
  const UnitTable& table = IsDeruriRerverVariety(static_cast<uint16_t>(market)) ? units8_ : units5_;
  auto m = table.find(market);
  if (m == table.end()) return 0;
  auto it = m->second.find(key);
  if (it == m->second.end()) it = m->second.find(L"0");
  if (it == m->second.end()) return 0;
  item = it->second;
  return 1;
}

int MarketInfoV2::GetMarketInfo(MarketUnitItem& item, const MarketCode& code) {
  if (code.market == 100 && !GetMarketInfo(item, 100, win::MultiByteToWide(code.code, 936))) return 0;
  tagTradeStockName entry;
  if (!datalist::LookupTradeCode(code.code, code.market, entry)) {
    item.share_board_lot = 100;
    item.decimal = 2;
    item.float_base = 1;
    return 0;
  }
  const int kind = entry.shortType;
  switch (code.market) {
    case 0: case 1: case 2: case 10: case 11: case 12: {
      int32_t baseUnit = 0, lot = 0;
      GetStkDefaultFixData(code.code.c_str(), code.market, kind, baseUnit, lot);
      item.share_board_lot = baseUnit;
      item.decimal = GetDecimal(code.market, win::MultiByteToWide(code.code, 936));
      item.float_base = 0;
      break;
    }
    case 47: case 90:
      item.share_board_lot = 100;
      item.decimal = 2;
      item.float_base = 0;
      break;
    default:
      GetMarketInfo(item, code.market, std::to_wstring(kind));
      break;
  }
  return 1;
}

int MarketInfoV2::GetMarketInfoNp(MarketUnitItem& item, int market, const std::wstring&) {
  if (market != 0 && market != 1 && market != 2) return 0;
  item.float_base = 0;
  item.share_board_lot = 100;
  return 1;
}

std::wstring MarketInfoV2::MakeConfigFilePath(const std::wstring& subFolder, const std::wstring& fileName,
                                              bool useExeFolder) {
  const std::wstring folder =
      useExeFolder ? ConfigCopyHelper::GetInstance()->GetModuleDir(true) : ConfigCopyHelper::GetInstance()->GetModuleDir(false);
  return folder + subFolder + L"\\" + fileName;
}

void InstallMarketInfoHooks() {
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  h.baseInfoMd5 = [] { return win::WideToMultiByte(MarketInfoV2::GetInstance()->GetBaseInfoMd5(), 936); };
  h.baseInfoMd5Fut = [] { return win::WideToMultiByte(MarketInfoV2::GetInstance()->GetBaseInfoMd5Fut(), 936); };
  h.saveMarketUnit = [](int type, const char* data, unsigned long length, const char* md5) {
    MarketInfoV2::GetInstance()->SaveMarketUnit(type, data, length, md5);
  };
  h.getMarketPeriod = [](int market, const std::wstring& key, std::vector<MarketPeriod>& out) {
    MarketPeriodInfo info;
    if (!MarketInfoV2::GetInstance()->GetMarketPeriod(info, market, key)) return false;
    out = info.periods;
    return true;
  };
  h.updatePeriodInfo = [](int market, const std::wstring& key, const std::vector<MarketPeriod>& periods) {
    MarketInfoV2::GetInstance()->UpdatePeriodInfo(market, key, periods);
  };
  h.clearPeriodInfo = [](uint8_t market) { MarketInfoV2::GetInstance()->ClearPeriodInfo(market); };
  h.setMarketTradeDate = [](uint16_t market, unsigned date) {
    MarketInfoV2::GetInstance()->SetMarketTradeDate(market, date);
  };
}
