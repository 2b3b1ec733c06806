#include "Marketcore/refdata/QuoteVarietyManager.h"

#include <cstdarg>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/Md5.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "win/path.h"

namespace {

constexpr int kConfigDownloadService = 26;
constexpr wchar_t kData[] = L"derurir_app_peizhi.txt";
constexpr wchar_t kDigest[] = L"derurir_app_peizhi_md5.txt";
constexpr wchar_t kDataTmp[] = L"derurir_app_peizhi_tmp.txt";
constexpr wchar_t kDigestTmp[] = L"derurir_app_peizhi_md5_tmp.txt";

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

bool Contains(const CString& text, const wchar_t* part) { return std::wstring(text.GetString()).find(part) != std::wstring::npos; }

std::string ReadAll(const CString& path) {
  std::ifstream in(win::ToNativePath(path.GetString()), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::wstring ServiceBase() {
  if (const auto& addr = GetMarketcoreHooks().getTradeServerAddr) return addr(kConfigDownloadService);
  NoteMissingRefData("trade server addresses (GetTradeServerAddr)");
  return std::wstring();
}

}  // namespace

QuoteVarietyManager& QuoteVarietyManager::GetInstance() {
  static QuoteVarietyManager instance;
  return instance;
}

QuoteVarietyManager::~QuoteVarietyManager() { EndDownLoadHttpFile(); }

CString QuoteVarietyManager::GetFilePath(const CString& fileName) const {
  return CString((ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\trade\\config\\" + fileName.GetString()).c_str());
}

void QuoteVarietyManager::ReadMD5InFile(const CString& path, std::wstring& text) {
  std::ifstream in(win::ToNativePath(path.GetString()));
  if (!in) return;
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  text = AnsiToWString(line.data(), static_cast<int>(line.size()));
}

std::wstring QuoteVarietyManager::CalculateMD5(const CString& path) {
  const std::string bytes = ReadAll(path);
  if (bytes.empty()) return std::wstring();
  const std::string hex = GetMd5String(StringPiece(bytes.data(), bytes.size()));
  return std::wstring(hex.begin(), hex.end());
}

void QuoteVarietyManager::CheckDerurirAppPeizhiMD5UpdateInfo() {
  DownLoadNetFile(CString((ServiceBase() + kDigest).c_str()), CString(kDigestTmp));
}

void QuoteVarietyManager::CheckDerurirAppPeizhiUpdateInfo() {
  Log(L"Variety : check and download DerurirAppPeizhi file");
  DownLoadNetFile(CString((ServiceBase() + kData).c_str()), CString(kDataTmp));
}

void QuoteVarietyManager::DownLoadNetFile(const CString& url, const CString& fileName) {
  StartDownLoadHttpFile(url, GetFilePath(fileName));
}

void QuoteVarietyManager::StartDownLoadHttpFile(const CString& url, const CString& localPath) {
  const int number = ++g_requestCounter;
  DownloadTaskInfo& task = m_mapDownloadTask[number];
  task.transfer = std::make_unique<DownloadToFile>(localPath.GetString());
  task.transfer->OnWorkEnd += vex::delegate<void(int)>(this, &QuoteVarietyManager::OnWorkEnd);
  task.transfer->Start(url.GetString(), number);
}

void QuoteVarietyManager::OnWorkEnd(int requestNumber) {
  if (m_mapDownloadTask.count(requestNumber))
    EndOneDownLoadHttpFile(requestNumber);
  else
    Log(Format(L"Variety : OnWorkEnd:not find reqnum:(%d)", requestNumber));
}

void QuoteVarietyManager::EndOneDownLoadHttpFile(int requestNumber) {
  if (m_mapDownloadTask.empty()) return;
  CString justFinished;
  if (auto it = m_mapDownloadTask.find(requestNumber); it != m_mapDownloadTask.end()) {
    DownloadTaskInfo& task = it->second;
    task.finished = true;
    if (task.transfer) {
      task.localFile = CString(task.transfer->GetFilePath().c_str());
      const CString error = task.transfer->GetErrorMessage();
      task.transfer->OnWorkEnd -= vex::delegate<void(int)>(this, &QuoteVarietyManager::OnWorkEnd);
      task.transfer.reset();
      if (error.IsEmpty() && !task.localFile.IsEmpty()) {
        task.success = true;
        if (Contains(task.localFile, kDigestTmp))
          task.targetFile = GetFilePath(CString(kDigest));
        else if (Contains(task.localFile, kDataTmp))
          task.targetFile = GetFilePath(CString(kData));
      } else {
        task.success = false;
        Log(Format(L"Variety : HTTP download file failed!(%d):[%ls]", requestNumber, error.GetString()));
      }
      justFinished = task.localFile;
    }
  }
  bool allSuccess = true;
  for (const auto& [number, task] : m_mapDownloadTask) {
    if (!task.finished) return;
    allSuccess = allSuccess && task.success;
  }
  if (allSuccess) {
    Log(L"Variety : HTTP 下载任务结束,所有文件都下载成功");
    if (Contains(justFinished, kDigestTmp)) {
      bool reserved = false, needDownload = false;
      CheckDerurirAppPeizhiMD5File(reserved, needDownload);
      if (needDownload) return;
    } else if (Contains(justFinished, kDataTmp)) {
      bool result = false;
      CheckDerurirAppPeizhiFile(result);
    }
  } else {
    Log(L"Variety : HTTP 下载任务结束,部分文件下载失败");
  }
  for (auto it = m_mapDownloadTask.begin(); it != m_mapDownloadTask.end();) {
    if (!it->second.finished) {
      ++it;
      continue;
    }
    if (!it->second.localFile.IsEmpty()) {
      std::error_code ec;
      std::filesystem::remove(win::ToNativePath(it->second.localFile.GetString()), ec);
    }
    it = m_mapDownloadTask.erase(it);
  }
}

void QuoteVarietyManager::CheckDerurirAppPeizhiMD5File(bool& reserved, bool& needDownload) {
  Log(L"Variety : 检测MD5，判断是否需要更新");
  CString local, target;
  for (const auto& [number, task] : m_mapDownloadTask)
    if (Contains(task.localFile, kDigestTmp)) {
      local = task.localFile;
      target = task.targetFile;
      break;
    }
  std::wstring installed, downloaded;
  ReadMD5InFile(target, installed);
  ReadMD5InFile(local, downloaded);
  if (installed != downloaded) {
    Log(L"Variety : 需要下载derurir_app_peizhi_md5.txt配置文件");
    reserved = false;
    needDownload = true;
    CheckDerurirAppPeizhiUpdateInfo();
  } else {
    needDownload = false;
    Log(L"Variety : 检测结果：MD5一致，derurir_app_peizhi_md5.txt不需要下载");
  }
}

void QuoteVarietyManager::CheckDerurirAppPeizhiFile(bool& result) {
  result = false;
  std::wstring expected;
  ReadMD5InFile(GetFilePath(CString(kDigestTmp)), expected);
  const std::wstring actual = CalculateMD5(GetFilePath(CString(kDataTmp)));
  if (!SameDigestText(actual, expected)) {
    Log(Format(L"Variety : 文件MD5校验失败：%ls,%ls", actual.c_str(), expected.c_str()));
    return;
  }
  // A verified file that is no document would leave the next start without varieties.
  DERURIR::VarietyTables scratch;
  if (!DERURIR::QuoteVarietyData::ParseInto(ReadAll(GetFilePath(CString(kDataTmp))), scratch, true)) {
    Log(L"Variety : downloaded data file is not a document, not installed");
    return;
  }
  m_bPeizhiUpdate = true;
  for (auto it = m_mapDownloadTask.rbegin(); it != m_mapDownloadTask.rend(); ++it) {
    const DownloadTaskInfo& task = it->second;
    if (task.targetFile.IsEmpty()) continue;
    // A rename within the folder replaces the installed file in one step: readers see old or new.
    std::error_code ec;
    std::filesystem::rename(win::ToNativePath(task.localFile.GetString()),
                            win::ToNativePath(task.targetFile.GetString()), ec);
    if (ec) {
      m_bPeizhiUpdate = false;
      Log(Format(L"Variety : copyfile [%ls->%ls] failed! errorCode:%d\n", task.localFile.GetString(),
                 task.targetFile.GetString(), ec.value()));
      break;
    }
    Log(Format(L"Variety : copyfile [%ls->%ls] succeed!\n", task.localFile.GetString(), task.targetFile.GetString()));
  }
  if (m_bPeizhiUpdate) DERURIR::QuoteVarietyData::GetInstance()->UpdatePeizhiLiveData();
}

void QuoteVarietyManager::EndDownLoadHttpFile() {
  for (auto& [number, task] : m_mapDownloadTask) {
    if (!task.transfer) continue;
    task.transfer->OnWorkEnd -= vex::delegate<void(int)>(this, &QuoteVarietyManager::OnWorkEnd);
    task.transfer.reset();
  }
  m_mapDownloadTask.clear();
}
