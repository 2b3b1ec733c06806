// Sizes of the resizable pop-up windows, by dialog name: defaults, the saved values of the common
// configuration file (at 100 % scale), and the sizes the dialogs report while they are resized.
#include <cstdlib>

#include "GlobalEnv.h"
#include "Marketcore/TradeCoperation.h"
#include "SysDPI.h"
#include "win/profile.h"

namespace {

struct DefaultSize {
  const wchar_t* name;
  int width, height;
};
constexpr DefaultSize kDefaults[] = {
    {L"DlgSimulateAccountDetail", 852, 495}, {L"DlgTradeLog", 875, 600},       {L"DlgSettlementQuery", 964, 738},
    {L"DlgSettlementConfirm", 964, 610},     {L"DlgQuoteAssitant", 322, 595},  {L"DlgPriceRemind", 780, 454},
    {L"DlgContractQuery", 1090, 650},        {L"DlgFormulaEditor", 1120, 600}, {L"DlgClient", 0, 0},
    {L"LeftListZixunWnd", 1090, 846},        {L"YappoWnd", 1090, 846},         {L"ZixunWnd", 1090, 846},
    {L"LonghubangWnd", 1090, 846},           {L"MeishoubaozhengjinWnd", 1090, 846},
    {L"TitleFromNetWnd", 1090, 846},         {L"Lv2Wnd", 720, 830},            {L"BaozhengjinlvWnd", 450, 800},
    {L"FengxianWebWnd", 840, 631},           {L"ZhanghufenxiWnd", 960, 600},
};

}  // namespace

void CTradeCoperationImpl::InitPopWndSize() {
  for (const DefaultSize& d : kDefaults) popSizes_.emplace(d.name, std::make_pair(d.width, d.height));
  const std::wstring path = GetConfigPath();
  for (const DefaultSize& d : kDefaults) {
    wchar_t buf[1001] = {};
    GetPrivateProfileStringW(L"WndSize", d.name, L"", buf, 1001, path.c_str());
    const std::wstring text = buf;
    if (text.empty()) continue;
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (true) {
      const size_t comma = text.find(L',', start);
      parts.push_back(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
      if (comma == std::wstring::npos) break;
      start = comma + 1;
    }
    if (parts.size() != 2) continue;
    popSizes_[d.name] = {static_cast<int>(std::wcstol(parts[0].c_str(), nullptr, 10)),
                         static_cast<int>(std::wcstol(parts[1].c_str(), nullptr, 10))};
  }
}

void CTradeCoperationImpl::UpdatePopWndSize(const CString& name, int width, int height) {
  pendingPopSizes_[name.GetString()] = {width, height};
}

void CTradeCoperationImpl::SavePopWndSize(const CString& name, int width, int height) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (env) {
    if (auto* dpi = dynamic_cast<CSysDPI*>(env->m_pSysDPI.p); dpi && dpi->m_nScalePercent > 100) {
      if (dpi->m_nScaleMode == 0)
        dpiScale_ = 1.0f;
      else if (dpi->m_nScaleMode == 1)
        dpiScale_ = static_cast<float>(dpi->m_nFirstScalePercent) / 100.0f;
      else
        dpiScale_ = static_cast<float>(dpi->m_nScalePercent) / 100.0f;
    }
  }
  if (dpiScale_ != 0) {
    width = static_cast<int>(static_cast<float>(width) / dpiScale_);
    height = static_cast<int>(static_cast<float>(height) / dpiScale_);
  }
  const std::wstring value = std::to_wstring(width) + L"," + std::to_wstring(height);
  WritePrivateProfileStringW(L"WndSize", name.GetString(), value.c_str(), GetConfigPath().c_str());
}

void CTradeCoperationImpl::UpdateToFile() {
  for (const auto& [name, size] : popSizes_) {
    auto pending = pendingPopSizes_.find(name);
    if (pending == pendingPopSizes_.end()) {
      pendingPopSizes_.emplace(name, size);
      continue;
    }
    if (pending->second != size) SavePopWndSize(name.c_str(), pending->second.first, pending->second.second);
  }
  popSizes_ = pendingPopSizes_;
}

bool CTradeCoperationImpl::GetPopWndSize(const CString& name, int& width, int& height) const {
  auto it = popSizes_.find(name.GetString());
  if (it == popSizes_.end()) return false;
  width = it->second.first;
  height = it->second.second;
  return true;
}
