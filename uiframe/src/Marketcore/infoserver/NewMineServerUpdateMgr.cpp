#include "Marketcore/NewMineServerUpdateMgr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "Marketcore/FileHelpers.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/Md5.h"
#include "Marketcore/MineServerMgr.h"
#include "Marketcore/QuoteLink.h"
#include "Marketcore/QuoteServerMgr.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "markup/Markup.h"
#include "win/message.h"
#include "win/path.h"

namespace {

NewMineServerUpdateMgr* g_instance = nullptr;
int g_requestCounter = 0;

using Task = NewMineServerUpdateMgr::DownloadTask;

bool SameGroup(const Task& t, bool level2, bool gray) { return t.level2 == level2 && t.gray == gray; }

std::wstring SkeletonDigest(const std::wstring& path) {
  CMarkup doc;
  if (!doc.Load(path.c_str()) || !doc.IsWellFormed()) {
    CTradeLog::GetInstance()->TradeLog(L"NewMineServerUpdateMgr ReadMD5InXml Failed");
    return std::wstring();
  }
  doc.ResetPos();
  if (!doc.FindElem(L"application")) return std::wstring();
  return doc.GetAttrib(L"md5").GetString();
}

void RemoveFile(const std::wstring& path) {
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::remove(win::ToNativePath(path), ec);
}

}  // namespace

NewMineServerUpdateMgr::Settings& NewMineServerUpdateMgr::GetSettings() {
  static Settings settings;
  return settings;
}

NewMineServerUpdateMgr* NewMineServerUpdateMgr::GetInstance() {
  if (!g_instance) g_instance = new NewMineServerUpdateMgr();
  return g_instance;
}

void NewMineServerUpdateMgr::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

NewMineServerUpdateMgr::~NewMineServerUpdateMgr() {
  for (auto& [number, task] : tasks_) {
    if (!task.transfer) continue;
    task.transfer->OnWorkEnd -= vex::delegate<void(int)>(this, &NewMineServerUpdateMgr::OnWorkEnd);
    task.transfer.reset();
  }
}

std::wstring NewMineServerUpdateMgr::ReadMD5InFile(const std::wstring& path) {
  std::ifstream in(win::ToNativePath(path), std::ios::binary);
  if (!in) return std::wstring();
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return AnsiToWString(line.data(), static_cast<int>(line.size()));
}

std::wstring NewMineServerUpdateMgr::LocalPath(const std::wstring& fileName) {
  return MarketInfoV2::MakeConfigFilePath(MineServerMgr::kSubFolder, fileName, false);
}

std::wstring NewMineServerUpdateMgr::BaseAddress() const {
  std::wstring base;
  if (const auto& addr = GetMarketcoreHooks().getTradeServerAddr) base = addr(kConfigService);
  return base.empty() ? GetSettings().defaultBaseAddress : base;
}

void NewMineServerUpdateMgr::StartCheck(HWND window, bool level2, bool gray) {
  const std::wstring name = MineServerMgr::Md5FileName(level2, gray);
  StartDownload(window, BaseAddress() + name, name, level2, gray, true);
}

void NewMineServerUpdateMgr::DownloadXml(HWND window, bool level2, bool gray) {
  const std::wstring name = MineServerMgr::SkeletonFileName(level2, gray);
  StartDownload(window, BaseAddress() + name, name, level2, gray, false);
}

void NewMineServerUpdateMgr::StartDownload(HWND window, const std::wstring& url, const std::wstring& fileName,
                                           bool level2, bool gray, bool isMd5) {
  const std::wstring target = LocalPath(fileName + L".tmp");
  // A user root without the skeleton folder yet still gets its files.
  CreateParentFolders(target.c_str());
  const int number = ++g_requestCounter;
  Task& task = tasks_[number];
  task.window = window;
  task.isMd5 = isMd5;
  task.level2 = level2;
  task.gray = gray;
  task.transfer = std::make_unique<DownloadToFile>(target);
  task.transfer->OnWorkEnd += vex::delegate<void(int)>(this, &NewMineServerUpdateMgr::OnWorkEnd);
  task.transfer->Start(url.c_str(), number);
}

void NewMineServerUpdateMgr::OnWorkEnd(int requestNumber) {
  const auto found = tasks_.find(requestNumber);
  if (found == tasks_.end()) {
    TradeLogF(L"NewMineServerUpdateMgr : OnWorkEnd:not find reqnum:(%d)", requestNumber);
    return;
  }
  Task& task = found->second;
  task.done = true;
  std::wstring error;
  if (task.transfer) {
    task.tmpPath = task.transfer->GetFilePath();
    error = task.transfer->GetErrorMessage().GetString();
    task.transfer->OnWorkEnd -= vex::delegate<void(int)>(this, &NewMineServerUpdateMgr::OnWorkEnd);
    task.transfer.reset();
  }
  if (!error.empty() || task.tmpPath.empty()) {
    task.ok = false;
    TradeLogF(L"NewMineServerUpdateMgr : HTTP download file failed!(%d):[%ls]", requestNumber, error.c_str());
  } else {
    task.ok = true;
    task.finalPath = LocalPath(task.isMd5 ? MineServerMgr::Md5FileName(task.level2, task.gray)
                                          : MineServerMgr::SkeletonFileName(task.level2, task.gray));
  }
  const bool level2 = task.level2, gray = task.gray, endedMd5 = task.isMd5;
  bool allOk = true;
  for (const auto& [number, t] : tasks_) {
    if (!SameGroup(t, level2, gray)) continue;
    if (!t.done) return;  // the group is still running
    allOk = allOk && t.ok;
  }
  if (allOk) {
    CTradeLog::GetInstance()->TradeLog(L"NewMineServerUpdateMgr : HTTP 下载任务结束,所有文件都下载成功");
    if (endedMd5) {
      if (CheckMd5(level2, gray)) return;
    } else {
      InstallFiles(level2, gray);
    }
  } else {
    CTradeLog::GetInstance()->TradeLog(L"NewMineServerUpdateMgr : HTTP 下载任务结束,部分文件下载失败");
  }
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (SameGroup(it->second, level2, gray) && it->second.done) {
      RemoveFile(it->second.tmpPath);
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
}

bool NewMineServerUpdateMgr::CheckMd5(bool level2, bool gray) {
  CTradeLog::GetInstance()->TradeLog(L"NewMineServerUpdateMgr : 检测MD5，判断是否需要更新");
  for (const auto& [number, t] : tasks_) {
    if (!SameGroup(t, level2, gray) || !t.isMd5) continue;
    const std::wstring local = ReadMD5InFile(t.finalPath);
    const std::wstring downloaded = ReadMD5InFile(t.tmpPath);
    if (!SameDigestText(downloaded, downloaded)) {
      // An empty digest file could never verify a skeleton.
      TradeLogF(L"NewMineServerUpdateMgr : 下载的MD5为空");
      return false;
    }
    if (SameDigestText(local, downloaded)) {
      CTradeLog::GetInstance()->TradeLog(L"NewMineServerUpdateMgr : 检测结果：MD5一致，xml不需要下载");
      return false;
    }
    CTradeLog::GetInstance()->TradeLog(L"NewMineServerUpdateMgr : 需要下载xml配置文件");
    DownloadXml(t.window, level2, gray);
    return true;
  }
  return false;
}

void NewMineServerUpdateMgr::InstallFiles(bool level2, bool gray) {
  const std::wstring expected = ReadMD5InFile(LocalPath(std::wstring(MineServerMgr::Md5FileName(level2, gray)) + L".tmp"));
  const std::wstring actual = SkeletonDigest(LocalPath(std::wstring(MineServerMgr::SkeletonFileName(level2, gray)) + L".tmp"));
  if (!SameDigestText(actual, expected)) {
    TradeLogF(L"NewMineServerUpdateMgr : 文件MD5校验失败：%ls,%ls", actual.c_str(), expected.c_str());
    return;
  }
  // The skeleton goes in before its digest: should it fail, the old digest stays and the next check
  // downloads again instead of taking the old skeleton for current.
  std::vector<Task*> group;
  for (auto& [number, t] : tasks_)
    if (SameGroup(t, level2, gray)) group.push_back(&t);
  std::stable_partition(group.begin(), group.end(), [](const Task* t) { return !t->isMd5; });
  for (Task* t : group) {
    std::error_code ec;
    std::filesystem::rename(win::ToNativePath(t->tmpPath), win::ToNativePath(t->finalPath), ec);
    if (ec) {
      TradeLogF(L"NewMineServerUpdateMgr : copyfile [%ls->%ls] failed! errorCode:%d\n", t->tmpPath.c_str(),
                t->finalPath.c_str(), ec.value());
      return;
    }
    TradeLogF(L"NewMineServerUpdateMgr : copyfile [%ls->%ls] succeed!\n", t->tmpPath.c_str(), t->finalPath.c_str());
    QuoteServerMgr::GetInstance()->ReLoadNewMineServer(level2, gray);
    if (t->window) PostMessage(t->window, WM_QUOTE_NEW_MINE_SERVER, 0, 0);
  }
}
