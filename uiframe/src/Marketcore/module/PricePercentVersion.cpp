// The change columns' base price (previous settlement, previous close or today's open) and its captions,
// the client and internal versions, the device id and the first-run guidance mark.
#include <atomic>
#include <mutex>

#include "GlobalEnv.h"
#include "Marketcore/ConfigRoot.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/TradeModule.h"
#include "Marketcore/TradeRecData.h"
#include "win/path.h"
#include "win/profile.h"
#include "win/window.h"

namespace {

constexpr wchar_t kVersion[] = L"5.12.0";
std::mutex g_innerMutex;
std::wstring g_inner;  // under g_innerMutex once read non-empty

bool NearZero(double v) { return v > -0.00001 && v < 0.00001; }

std::wstring PricePercentPath() {
  std::wstring path = GetUserConfigPath(L"\\data\\config\\pricePercent.ini");
  if (path.empty()) path = GetExeDirectory() + L"\\data\\config\\pricePercent.ini";
  return path;
}

}  // namespace

int CTradeCoperationImpl::GetPricePercentMode() {
  if (priceChangeBaseMode_ == -1) {
    wchar_t buf[100] = {};
    GetPrivateProfileStringW(L"Config", L"mode", L"0", buf, 100, PricePercentPath().c_str());
    priceChangeBaseMode_ = _wtoi(buf);
  }
  if (CTradeCoperationImpl::IsUseInCTP() || CTradeCoperationImpl::IsUseInCTPSim()) priceChangeBaseMode_ = 0;
  return priceChangeBaseMode_;
}

void CTradeCoperationImpl::SavePricePercentMode(int mode) {
  if (mode == priceChangeBaseMode_) return;
  priceChangeBaseMode_ = mode;
  if (QuoteCenter* center = QuoteCenter::GetInstance()) center->UpdatePercentChange();
  TradeBroadcast(63, mode, true);
  if (quickDlg_ && IsWindow(quickDlg_)) PostMessage(quickDlg_, 63, 0, 0);
  if (quoteAssistDlg_ && IsWindow(quoteAssistDlg_)) PostMessage(quoteAssistDlg_, 1376, 63, 0);
  const std::wstring path = PricePercentPath();
  if (!path.empty()) WritePrivateProfileStringW(L"Config", L"mode", std::to_wstring(mode).c_str(), path.c_str());
}

double CTradeCoperationImpl::GetPercentBasePrice(const StockInfo* info) {
  if (!info || !info->snapshot) return 0;
  const StockSnapshot& q = *info->snapshot;
  switch (GetPricePercentMode()) {
    case 0:
      if (q.preSettlement <= -0.00001) return q.preSettlement;
      if (!NearZero(q.preSettlement)) return q.preSettlement;
      return NearZero(q.preClose) ? q.open : q.preClose;
    case 1:
      return NearZero(q.preClose) ? q.open : q.preClose;
    case 2:
      return IsNeipanVariety(info->market) && NearZero(q.open) ? q.preClose : q.open;
    default:
      return 0;
  }
}

CString CTradeCoperationImpl::GetPriceChangeTitle(bool plain) const {
  switch (priceChangeBaseMode_) {
    case 0: return plain ? L"涨跌" : L"涨跌(结)";
    case 1: return L"涨跌(收)";
    case 2: return L"涨跌(开)";
    default: return L"涨跌";
  }
}

CString CTradeCoperationImpl::GetPricePercentTitle(bool plain) const {
  switch (priceChangeBaseMode_) {
    case 0: return plain ? L"涨幅" : L"涨幅(结)";
    case 1: return L"涨幅(收)";
    case 2: return L"涨幅(开)";
    default: return L"涨跌幅";
  }
}

CString CTradeCoperationImpl::GetPricePercentModelTitle(bool plain) const {
  switch (priceChangeBaseMode_) {
    case 0: return plain ? L"" : L"(结)";
    case 1: return L"(收)";
    case 2: return L"(开)";
    default: return L"";
  }
}

CString CTradeCoperationImpl::GetVersion() { return kVersion; }

CString CTradeCoperationImpl::GetInnerVersion() {
  std::lock_guard<std::mutex> lock(g_innerMutex);
  if (g_inner.empty()) {
    wchar_t buf[2047] = {};
    GetPrivateProfileStringW(L"FRESHLINE_CFG", L"FRESHLINE_ID", L"", buf, 2047,
                             (GetExeDirectory() + L"\\config\\freshlinecfg.ini").c_str());
    g_inner = buf;
  }
  return g_inner.c_str();
}

void CTradeCoperationImpl::GetTradeVersion(CString& out, bool shortForm) {
  out = kVersion;
  if (shortForm) return;
  const CString inner = GetInnerVersion();
  if (!inner.IsEmpty()) out += L"." + inner;
}

void CTradeCoperationImpl::GetVerion(int& major, int& minor, int& patch, int& build) {
  CString text = kVersion;
  const CString inner = GetInnerVersion();
  if (!inner.IsEmpty()) text += L"." + inner;
  std::vector<std::wstring> parts;
  std::wstring all = text.GetString();
  size_t start = 0;
  while (true) {
    const size_t dot = all.find(L'.', start);
    parts.push_back(all.substr(start, dot == std::wstring::npos ? std::wstring::npos : dot - start));
    if (dot == std::wstring::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 3) return;
  major = _wtoi(parts[0].c_str());
  minor = _wtoi(parts[1].c_str());
  patch = _wtoi(parts[2].c_str());
  if (parts.size() >= 4) build = _wtoi(parts[3].c_str());
}

CString CTradeCoperationImpl::GetDeviceID() {
  const TradeMachineHooks& h = GetTradeMachineHooks();
  const std::string id = h.installId ? h.installId() : std::string();
  return id.empty() ? CString(L"{6E5A8438-31C1-1e13-A731-F7B897747466}") : CString(GbkToWString(id.c_str()).c_str());
}

CString CTradeCoperationImpl::GetCurrWorkingDir() { return GetExeDirectory().c_str(); }

bool CTradeCoperationImpl::IsSkinGuidancedShowed() {
  wchar_t cwd[1024] = {};
  GetCurrentDirectoryW(1024, cwd);
  const std::wstring path = std::wstring(cwd) + L"\\trade\\config\\Guidance.ini";
  wchar_t buf[10] = {};
  GetPrivateProfileStringW(L"Guidance", L"Guidance", L"", buf, 10, path.c_str());
  if (buf[0] != 0) return true;
  WritePrivateProfileStringW(L"Guidance", L"Guidance", L"1", path.c_str());
  return false;
}
