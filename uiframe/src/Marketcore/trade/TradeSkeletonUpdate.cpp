// The skeleton's update cycle: a digest from the configuration service, and only when it changed a new
// skeleton, checked before it replaces the old one; a failed server is marked and the next one tried.
#include <filesystem>
#include <fstream>
#include <utility>

#include "Marketcore/Download.h"
#include "Marketcore/Md5.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/TradeServerManager.h"
#include "win/path.h"

namespace {

int g_downloadCounter = 0;

bool Contains(const CString& text, const wchar_t* part) { return text.Find(part) >= 0; }

void BuildList(std::vector<CTradeServerManager::SkeletonServerEntry>& list, const wchar_t* extension) {
  list.clear();
  const TradeProxySettings& s = GetTradeProxySettings();
  // Every system this runs on is newer than the old single-address one: main host, then the backup.
  const std::wstring path = std::wstring(L"/curcfg/pc/main/skeleton") + extension;
  const std::wstring file = std::wstring(L"skeleton_tmp") + extension;
  list.push_back({CString((s.skeletonHost + path).c_str()), CString(file.c_str()), true});
  if (!s.skeletonBackupHost.empty())
    list.push_back({CString((s.skeletonBackupHost + path).c_str()), CString(file.c_str()), true});
}

}  // namespace

std::wstring CTradeServerManager::SkeletonMD5Path() { return TradePath() + L"config\\skeleton.md5"; }
std::wstring CTradeServerManager::DepartmentPath() { return TradePath() + L"config\\department.xml"; }

void CTradeServerManager::InitSkeletonServerAddr() { BuildList(skeletonServers_, L".xml"); }
void CTradeServerManager::InitSkeletonMD5ServerAddr() { BuildList(md5Servers_, L".md5"); }

void CTradeServerManager::ResetSkeletonServerAddrParam() {
  for (SkeletonServerEntry& e : skeletonServers_) e.valid = true;
}
void CTradeServerManager::ResetSkeletonMD5ServerAddrParam() {
  for (SkeletonServerEntry& e : md5Servers_) e.valid = true;
}

void CTradeServerManager::CheckSkeletonMD5UpdateInfo() {
  for (size_t i = 0; i < md5Servers_.size(); ++i) {
    if (!md5Servers_[i].valid) continue;
    md5Pos_ = static_cast<int>(i);
    DownLoadNetFile(md5Servers_[i].url, md5Servers_[i].fileName);
    return;
  }
}

void CTradeServerManager::CheckSkeletonServerUpdateInfo() {
  for (size_t i = 0; i < skeletonServers_.size(); ++i) {
    if (!skeletonServers_[i].valid) continue;
    skeletonPos_ = static_cast<int>(i);
    DownLoadNetFile(skeletonServers_[i].url, skeletonServers_[i].fileName);
    return;
  }
}

void CTradeServerManager::DownLoadNetFile(const CString& url, const CString& fileName) {
  CString local;
  local.Format(L"%s\\%s", (TradePath() + L"config").c_str(), fileName.GetString());
  StartDownLoadHttpFile(url, local);
}

void CTradeServerManager::StartDownLoadHttpFile(const CString& url, const CString& localPath) {
  const int number = ++g_downloadCounter;
  auto record = std::make_unique<SkeletonDownload>();
  record->transfer = new DownloadToFile(localPath.GetString());
  DownloadToFile* transfer = record->transfer;
  downloads_[number] = std::move(record);
  transfer->OnWorkEnd += vex::delegate<void(int)>(this, &CTradeServerManager::OnWorkEnd);
  transfer->Start(url.GetString(), number);
}

void CTradeServerManager::OnWorkEnd(int number) {
  if (downloads_.count(number) == 0) {
    TradeLogF(L"TradeServer----- OnWorkEnd:not find reqnum:(%d)", number);
    return;
  }
  EndOneDownLoadHttpFile(number);
}

void CTradeServerManager::EndOneDownLoadHttpFile(int number) {
  if (downloads_.empty()) return;
  CString file;
  auto it = downloads_.find(number);
  if (it != downloads_.end() && it->second->transfer) {
    SkeletonDownload& r = *it->second;
    r.done = true;
    r.tempPath = r.transfer->GetFilePath().c_str();
    const CString error = r.transfer->GetErrorMessage();
    // This runs inside the transfer's own completion: it is destroyed once the call has returned.
    DownloadToFile* ended = std::exchange(r.transfer, nullptr);
    ended->OnWorkEnd -= vex::delegate<void(int)>(this, &CTradeServerManager::OnWorkEnd);
    if (!netfetch::PostToCurrentThread([ended] { delete ended; })) delete ended;
    if (!error.IsEmpty() || r.tempPath.IsEmpty()) {
      TradeLogF(L"TradeServer----- HTTP download file failed!(%d):[%s]", number, error.GetString());
    } else {
      r.succeeded = true;
      if (Contains(r.tempPath, L"skeleton_tmp.md5"))
        r.finalPath = SkeletonMD5Path().c_str();
      else if (Contains(r.tempPath, L"skeleton_tmp.xml"))
        r.finalPath = UserSkeletonPath().c_str();
      else if (Contains(r.tempPath, L"department_tmp.xml"))
        r.finalPath = DepartmentPath().c_str();
    }
    file = r.tempPath;
  }
  bool anyFailed = false;
  for (const auto& [n, r] : downloads_) {
    if (!r->done) return;
    anyFailed = anyFailed || !r->succeeded;
  }
  bool retryDigest = false, retrySkeleton = false;
  if (anyFailed) {
    CTradeLog::GetInstance()->TradeLog(L"TradeServer----- HTTP 下载任务结束,部分文件下载失败");
    if (Contains(file, L"skeleton_tmp.md5"))
      retryDigest = true;
    else if (Contains(file, L"skeleton_tmp.xml"))
      retrySkeleton = true;
  } else if (Contains(file, L"skeleton_tmp.md5")) {
    bool needSkeleton = false;
    CheckSkeletonMD5File(retryDigest, needSkeleton);
    // The digest record and its file stay for the swap after the skeleton.
    if (needSkeleton) return;
  } else if (Contains(file, L"skeleton_tmp.xml")) {
    CheckSkeletonFile(retrySkeleton);
  }
  for (auto i = downloads_.begin(); i != downloads_.end();) {
    if (!i->second->done) {
      ++i;
      continue;
    }
    if (!i->second->tempPath.IsEmpty()) {
      std::error_code ec;
      std::filesystem::remove(win::ToNativePath(i->second->tempPath.GetString()), ec);
    }
    i = downloads_.erase(i);
  }
  if (retryDigest) {
    if (md5Pos_ >= 0 && md5Pos_ < static_cast<int>(md5Servers_.size())) md5Servers_[md5Pos_].valid = false;
    CheckSkeletonMD5UpdateInfo();
  } else if (retrySkeleton) {
    if (skeletonPos_ >= 0 && skeletonPos_ < static_cast<int>(skeletonServers_.size()))
      skeletonServers_[skeletonPos_].valid = false;
    CheckSkeletonServerUpdateInfo();
  }
}

void CTradeServerManager::ReadMD5InFile(const CString& path, std::wstring& out) {
  std::ifstream in(win::ToNativePath(path.GetString()), std::ios::binary);
  if (!in) return;
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  out = GbkToWString(line.c_str());
}

void CTradeServerManager::CheckSkeletonMD5File(bool& retryDigest, bool& needSkeleton) {
  for (const auto& [n, r] : downloads_) {
    if (!Contains(r->tempPath, L"skeleton_tmp.md5")) continue;
    std::wstring local, remote;
    ReadMD5InFile(r->finalPath, local);
    ReadMD5InFile(r->tempPath, remote);
    if (local == remote) {
      needSkeleton = false;
      return;
    }
    CTradeLog::GetInstance()->TradeLog(L"TradeServer----- 需要下载skeleton.xml配置文件");
    retryDigest = false;
    needSkeleton = true;
    CheckSkeletonServerUpdateInfo();
    return;
  }
}

void CTradeServerManager::CheckSkeletonFile(bool& retrySkeleton) {
  if (!PreLoadConfigInfo()) {
    CTradeLog::GetInstance()->TradeLog(
        L"TradeServer----- 预读配置文件失败，配置文件未更新，重新选择其他服务器进行下载任务");
    retrySkeleton = true;
    return;
  }
  CTradeLog::GetInstance()->TradeLog(L"TradeServer----- 预读配置文件成功,开始进行配置文件更新操作");
  retrySkeleton = false;
  for (const auto& [n, r] : downloads_) {
    std::error_code ec;
    std::filesystem::copy_file(win::ToNativePath(r->tempPath.GetString()), win::ToNativePath(r->finalPath.GetString()),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      TradeLogF(L"TradeServer----- copyfile [%s->%s] failed! errorCode:%d\n", r->tempPath.GetString(),
                r->finalPath.GetString(), ec.value());
      break;
    }
    TradeLogF(L"TradeServer----- copyfile [%s->%s] succeed!\n", r->tempPath.GetString(), r->finalPath.GetString());
  }
  LoadConfigInfo();
}

void CTradeServerManager::EndDownLoadHttpFile() {
  for (auto& [n, r] : downloads_) {
    if (!r->transfer) continue;
    r->transfer->OnWorkEnd -= vex::delegate<void(int)>(this, &CTradeServerManager::OnWorkEnd);
    delete std::exchange(r->transfer, nullptr);
  }
  downloads_.clear();
}

void CTradeServerManager::GenLocalSkeletonMD5(std::wstring& out) {
  std::ifstream in(win::ToNativePath(UserSkeletonPath()), std::ios::binary);
  if (!in) return;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return;
  std::string hex = GetMd5String(StringPiece(bytes.data(), bytes.size()));
  for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  out = GbkToWString(hex.c_str());
}
