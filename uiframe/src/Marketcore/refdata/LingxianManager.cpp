#include "Marketcore/refdata/LingxianManager.h"

#include <cctype>
#include <cstdarg>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/Md5.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/refdata/RefDataHooks.h"
#include "win/path.h"
#include "win/profile.h"

namespace {

constexpr wchar_t kList[] = L"hsindex_data_backlist.txt";
constexpr wchar_t kListTmp[] = L"hsindex_data_backlist_tmp.txt";
constexpr wchar_t kDigest[] = L"filesumpc.ini";
constexpr int kListService = 64;
// A list file is a few thousand codes; anything far larger is not one.
constexpr uintmax_t kMaxListBytes = 16u * 1024 * 1024;

int g_requestCounter = 0;

void Log(const std::wstring& text) { CTradeLog::GetInstance()->TradeLog(text.c_str()); }

std::wstring Format(const wchar_t* format, ...) {
  wchar_t buf[2048];
  va_list args;
  va_start(args, format);
  vswprintf(buf, sizeof buf / sizeof buf[0], format, args);
  va_end(args);
  return buf;
}

std::wstring Wide(const std::string& text) { return AnsiToWString(text.data(), static_cast<int>(text.size())); }

// Hexadecimal digests are the same whatever the case of their letters.
bool SameDigest(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool ReadFile(const std::wstring& path, std::string& out) {
  const std::string native = win::ToNativePath(path);
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(native, ec);
  if (ec || size > kMaxListBytes) return false;
  std::ifstream in(native, std::ios::binary);
  if (!in) return false;
  out.assign(static_cast<size_t>(size), '\0');
  return static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(out.size())));
}

}  // namespace

LingxianManager* LingxianManager::GetInstance() {
  static LingxianManager instance;
  return &instance;
}

LingxianManager::LingxianManager() { LoadAtCreation(); }

LingxianManager::~LingxianManager() { EndDownLoadHttpFile(); }

void LingxianManager::LoadAtCreation() {
  if (!LoadFile(GetFilePath(kList, false))) LoadFile(GetFilePath(kList, true));
}

void LingxianManager::ReloadForTest() {
  EndDownLoadHttpFile();
  LoadAtCreation();
}

std::wstring LingxianManager::GetFilePath(const std::wstring& name, bool programFolder) {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(programFolder) + L"\\Data\\" + name;
}

std::set<MarketCode> LingxianManager::ParseList(const std::string& bytes) {
  std::set<MarketCode> out;
  size_t at = 0;
  while (at < bytes.size()) {
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    const size_t begin = at;
    while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    if (at - begin < 2) continue;
    const std::string token = bytes.substr(begin, at - begin);
    const std::string prefix = token.substr(0, 2);
    uint16_t market = 0;
    if (prefix == "SZ") market = 0;
    else if (prefix == "SH") market = 1;
    else if (prefix == "IS") market = 2;
    else continue;
    out.emplace(market, token.substr(2));
  }
  return out;
}

bool LingxianManager::LoadFile(const std::wstring& path) {
  std::string bytes;
  if (!ReadFile(path, bytes)) {
    Log(L"LingxianManager : 加载文件失败：" + path);
    return false;
  }
  std::set<MarketCode> fresh = ParseList(bytes);
  std::lock_guard<std::mutex> g(m_listLock);
  m_setList.swap(fresh);
  return true;
}

bool LingxianManager::HasList() const {
  std::lock_guard<std::mutex> g(m_listLock);
  return !m_setList.empty();
}

bool LingxianManager::IsInList(const MarketCode& code) const {
  if (code.market > 2 || !QuoteCenter::IsInstanced()) return false;
  const StockInfo* s = QuoteCenter::GetInstance()->GetStock(code);
  if (!s) return false;
  const int16_t type = s->kind;  // the variety type within the market
  if (code.market == 1 && type != 1) return false;
  if (code.market == 0 && type != 5) return false;
  std::lock_guard<std::mutex> g(m_listLock);
  return m_setList.count(code) != 0;
}

std::string LingxianManager::CalculateMD5(const std::wstring& path) {
  std::string bytes;
  if (!ReadFile(path, bytes) || bytes.empty()) return std::string();
  return GetMd5String(StringPiece(bytes.data(), bytes.size()));
}

std::string LingxianManager::ReadListMD5(const std::wstring& digestFilePath) {
  wchar_t buffer[2048] = {};
  GetPrivateProfileStringW(L"md5", kList, L"", buffer, 2047, digestFilePath.c_str());
  return WideToGbk(buffer);
}

std::wstring LingxianManager::BaseAddress() {
  std::wstring base;
  if (const auto& addr = GetMarketcoreHooks().getTradeServerAddr) base = addr(kListService);
  else NoteMissingRefData("trade server addresses (GetTradeServerAddr)");
  return base.empty() ? GetWebServiceSettings().leadingIndexBase : base;
}

void LingxianManager::CheckMD5UpdateInfo() {
  DownLoadNetFile(BaseAddress() + L"/sum/" + kDigest, kDigest);
}

void LingxianManager::DownLoadNetFile(const std::wstring& url, const std::wstring& fileName) {
  const std::wstring folder = ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\Data\\";
  const std::wstring target = CombinePath(folder.c_str(), fileName.c_str());
  CreateFolderOfPath(target.c_str());
  StartDownLoadHttpFile(url, target);
}

void LingxianManager::StartDownLoadHttpFile(const std::wstring& url, const std::wstring& targetPath) {
  const int number = ++g_requestCounter;
  DownloadRecord& record = m_mapDownloads[number];
  record.download = std::make_unique<DownloadToFile>(targetPath);
  record.download->OnWorkEnd += vex::delegate<void(int)>(this, &LingxianManager::OnWorkEnd);
  record.download->Start(url.c_str(), number);
}

void LingxianManager::OnWorkEnd(int requestNumber) {
  if (m_mapDownloads.count(requestNumber))
    EndOneDownLoadHttpFile(requestNumber);
  else
    Log(Format(L"LingxianManager : OnWorkEnd:not find reqnum:(%d)", requestNumber));
}

void LingxianManager::EndOneDownLoadHttpFile(int requestNumber) {
  if (m_mapDownloads.empty()) return;
  DownloadRecord& record = m_mapDownloads[requestNumber];
  record.done = true;
  std::wstring error;
  if (record.download) {
    record.downloadedPath = record.download->GetFilePath();
    error = record.download->GetErrorMessage().GetString();
    record.download->OnWorkEnd -= vex::delegate<void(int)>(this, &LingxianManager::OnWorkEnd);
    record.download.reset();
  }
  bool digest = false, list = false;
  if (!error.empty() || record.downloadedPath.empty()) {
    record.ok = false;
    Log(Format(L"LingxianManager : HTTP download file failed!(%d):[%ls]", requestNumber, error.c_str()));
  } else {
    record.ok = true;
    if (record.downloadedPath.find(kDigest) != std::wstring::npos) {
      digest = true;
      record.finalPath = GetFilePath(kDigest, false);
    } else if (record.downloadedPath.find(kListTmp) != std::wstring::npos) {
      list = true;
      record.finalPath = GetFilePath(kList, false);
    }
  }
  if (digest) CheckListMD5(record);
  else if (list) ReplaceListFile(record);
  for (auto it = m_mapDownloads.begin(); it != m_mapDownloads.end();) {
    if (!it->second.done) {
      ++it;
      continue;
    }
    if (list && !it->second.downloadedPath.empty()) DeleteFileOrFolder(it->second.downloadedPath.c_str(), false);
    it = m_mapDownloads.erase(it);
  }
}

void LingxianManager::CheckListMD5(DownloadRecord&) {
  Log(L"LingxianManager : 检测MD5，判断是否需要更新");
  const std::string expected = ReadListMD5(GetFilePath(kDigest, false));
  const std::string actual = CalculateMD5(GetFilePath(kList, false));
  if (!SameDigest(expected, actual)) {
    Log(L"LingxianManager : 需要下载hsindex_data_backlist.txt配置文件");
    DownLoadNetFile(BaseAddress() + L"/config/" + kList, kListTmp);
  } else {
    Log(L"LingxianManager : 检测结果：MD5一致，hsindex_data_backlist.txt不需要下载");
  }
}

void LingxianManager::ReplaceListFile(DownloadRecord& record) {
  const std::string expected = ReadListMD5(GetFilePath(kDigest, false));
  const std::string actual = CalculateMD5(GetFilePath(kListTmp, false));
  // An empty digest names no file: a missing key never installs a download.
  if (expected.empty() || !SameDigest(expected, actual)) {
    Log(Format(L"LingxianManager : 文件MD5校验失败：%ls,%ls", Wide(actual).c_str(), Wide(expected).c_str()));
    return;
  }
  std::error_code ec;
  std::filesystem::copy_file(win::ToNativePath(record.downloadedPath), win::ToNativePath(record.finalPath),
                             std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    Log(Format(L"LingxianManager : copyfile [%ls->%ls] failed! errorCode:%d\n", record.downloadedPath.c_str(),
               record.finalPath.c_str(), ec.value()));
    return;
  }
  const wchar_t* format = LoadFile(record.finalPath) ? L"LingxianManager : copyfile [%ls->%ls] succeed!\n"
                                                     : L"LingxianManager : copyfile [%ls->%ls] succeed! load file failed\n";
  Log(Format(format, record.downloadedPath.c_str(), record.finalPath.c_str()));
}

void LingxianManager::EndDownLoadHttpFile() {
  for (auto& [number, record] : m_mapDownloads) {
    if (!record.download) continue;
    record.download->OnWorkEnd -= vex::delegate<void(int)>(this, &LingxianManager::OnWorkEnd);
    record.download.reset();
  }
  m_mapDownloads.clear();
  std::lock_guard<std::mutex> g(m_listLock);
  m_setList.clear();
}
