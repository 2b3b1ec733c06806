// Front selection with its INI file and latencies, and the recently viewed contracts with theirs.
#include <cstdio>
#include <random>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/CtpTradeInterface.h"
#include "Marketcore/DlgCtpRequest.h"
#include "win/codepage.h"
#include "win/path.h"
#include "win/profile.h"

namespace {

constexpr wchar_t kWholeNetwork[] = L"NorwindCTP-全网";

std::wstring SelectionFile() {
  const std::wstring dir = ConfigCopyHelper::GetInstance()->GetModuleDir(false);
  return dir.empty() ? std::wstring() : dir + L"\\config\\CtpServerSelect.ini";
}

std::wstring RecentFile() {
  const std::wstring dir = ConfigCopyHelper::GetInstance()->GetModuleDir(false);
  return dir.empty() ? std::wstring() : dir + L"\\trade\\config\\RecentlyCtp.ini";
}

// The folder of an INI file is made when missing: a first choice must not be lost.
void WriteIni(const std::wstring& file, const wchar_t* section, const wchar_t* key, const std::wstring& value) {
  const size_t slash = file.rfind(L'\\');
  if (slash != std::wstring::npos) CreateDirectoryW(file.substr(0, slash).c_str(), nullptr);
  WritePrivateProfileStringW(section, key, value.c_str(), file.c_str());
}

std::string Address(const SERVER_HOST_INFO& s) {
  char text[300];
  std::snprintf(text, sizeof text, "tcp://%s:%d", win::WideToMultiByte(s.ip, 936).c_str(), s.port);
  return text;
}

}  // namespace

CtpTradeInterface::CtpTradeInterface() { ReadRecentlyView(); }

int CtpTradeInterface::RandomNetIndex() {
  std::vector<SERVER_HOST_INFO> list;
  CDlgCtpRequest::GetInstance().GetServerList(list);
  std::vector<int> whole;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == kWholeNetwork) whole.push_back(static_cast<int>(i));
  if (whole.empty()) return 0;
  std::random_device device;
  std::mt19937 generator(device());
  std::uniform_int_distribution<int> draw(0, 100);
  return whole[static_cast<size_t>(draw(generator)) % whole.size()];
}

int CtpTradeInterface::GetSelctNetIndex() {
  std::lock_guard g(selectionMutex_);
  if (selectedFront_ >= 0) return selectedFront_;
  const std::wstring file = SelectionFile();
  if (file.empty()) return 0;
  wchar_t value[64] = {};
  GetPrivateProfileStringW(L"Config", L"Index", L"", value, 64, file.c_str());
  selectedFront_ = value[0] ? static_cast<int>(std::wcstol(value, nullptr, 10)) : RandomNetIndex();
  std::vector<SERVER_HOST_INFO> list;
  CDlgCtpRequest::GetInstance().GetServerList(list);
  if (static_cast<unsigned>(selectedFront_) >= list.size()) selectedFront_ = 0;
  return selectedFront_;
}

CString CtpTradeInterface::GetSelectNetName() {
  const int i = GetSelctNetIndex();
  std::vector<SERVER_HOST_INFO> list;
  CDlgCtpRequest::GetInstance().GetServerList(list);
  return i >= 0 && static_cast<size_t>(i) < list.size() ? CString(list[static_cast<size_t>(i)].name.c_str()) : CString();
}

bool CtpTradeInterface::ChangeFrontAddr(int index) {
  std::vector<SERVER_HOST_INFO> list;
  CDlgCtpRequest::GetInstance().GetServerList(list);
  if (static_cast<unsigned>(index) >= list.size()) return false;
  {
    std::lock_guard g(selectionMutex_);
    tradeFrontAddr_ = Address(list[static_cast<size_t>(index)]);
    selectedFront_ = index;
    std::vector<SERVER_HOST_INFO> md;
    CTradeServerManager::GetInstance()->GetTcpServerList(CTradeServerManager::CTP_QUOTE_HOST, md);
    if (!md.empty()) mdFrontAddr_ = Address(static_cast<size_t>(index) < md.size() ? md[static_cast<size_t>(index)] : md[0]);
  }
  const std::wstring file = SelectionFile();
  if (!file.empty()) WriteIni(file, L"Config", L"Index", std::to_wstring(index));
  CDlgCtpRequest::GetInstance().InitTradeApi();
  return true;
}

std::string CtpTradeInterface::TradeFrontAddr() {
  std::lock_guard g(selectionMutex_);
  return tradeFrontAddr_;
}

std::string CtpTradeInterface::MdFrontAddr() {
  std::lock_guard g(selectionMutex_);
  return mdFrontAddr_;
}

void CtpTradeInterface::SetNetSpeed(int index, double latency) {
  std::lock_guard g(speedMutex_);
  netSpeed_[index] = latency;
}

double CtpTradeInterface::GetNetSpeed(int index) {
  std::lock_guard g(speedMutex_);
  const auto it = netSpeed_.find(index);
  return it == netSpeed_.end() ? -1.0 : it->second;
}

void CtpTradeInterface::ClearNetSpeed() {
  std::lock_guard g(speedMutex_);
  netSpeed_.clear();
}

// ---- recently viewed ----

void CtpTradeInterface::AddRecentlyView(MarketCode code) {
  if (code.code.empty()) return;
  std::erase_if(m_vecRecentlyView, [&](const MarketCode& c) { return c.market == code.market && c.code == code.code; });
  m_vecRecentlyView.insert(m_vecRecentlyView.begin(), code);
  if (m_vecRecentlyView.size() > 50) m_vecRecentlyView.pop_back();
  const std::wstring file = RecentFile();
  if (file.empty()) return;
  std::wstring value;
  for (size_t i = 0; i < m_vecRecentlyView.size(); ++i) {
    if (i) value += L";";
    value += win::MultiByteToWide(m_vecRecentlyView[i].code, 936) + L"#" + std::to_wstring(m_vecRecentlyView[i].market);
  }
  WriteIni(file, L"Recent", L"Recent", value);
}

void CtpTradeInterface::ReadRecentlyView() {
  m_vecRecentlyView.clear();
  const std::wstring file = RecentFile();
  if (file.empty()) return;
  wchar_t value[1001] = {};
  GetPrivateProfileStringW(L"Recent", L"Recent", L"", value, 1000, file.c_str());
  const std::wstring text(value);
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = std::min(text.find(L';', at), text.size());
    const std::wstring piece = text.substr(at, end - at);
    at = end + 1;
    if (piece.empty()) continue;
    std::vector<std::wstring> parts;
    size_t p = 0;
    while (p <= piece.size()) {
      const size_t e = std::min(piece.find(L'#', p), piece.size());
      if (e > p) parts.push_back(piece.substr(p, e - p));
      p = e + 1;
    }
    if (parts.empty()) continue;
    const int market = parts.size() > 1 ? static_cast<int>(std::wcstol(parts[1].c_str(), nullptr, 10)) : 0;
    m_vecRecentlyView.emplace_back(static_cast<uint16_t>(market), win::WideToMultiByte(parts[0], 936));
  }
}

void CtpTradeInterface::ClearRecentlyView() {
  m_vecRecentlyView.clear();
  const std::wstring file = RecentFile();
  if (!file.empty()) WriteIni(file, L"Recent", L"Recent", L"");
}
