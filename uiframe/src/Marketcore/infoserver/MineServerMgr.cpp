#include "Marketcore/MineServerMgr.h"

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "markup/Markup.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/path.h"
#include "win/profile.h"

namespace {

MineServerMgr* g_instance = nullptr;

void EnsureParentFolder(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  if (slash != std::wstring::npos) SHCreateDirectoryExW(nullptr, path.substr(0, slash).c_str(), nullptr);
}

bool LoadDocument(CMarkup& doc, const std::wstring& path) { return doc.Load(path.c_str()) && doc.IsWellFormed(); }

bool ParseSkeleton(CMarkup& doc, SERVER_GROUP_DEFINE& group) {
  doc.ResetPos();
  if (!doc.FindElem(L"application") || !doc.IntoElem()) return false;
  // Each server element replaces the one before: the group is the file's last.
  while (doc.FindElem(L"server")) group = QuoteServerMgr::ReadServerElement(doc);
  doc.OutOfElem();
  return true;
}

}  // namespace

MineServerMgr* MineServerMgr::GetInstance() {
  if (!g_instance) g_instance = new MineServerMgr();
  return g_instance;
}

void MineServerMgr::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

const wchar_t* MineServerMgr::SkeletonFileName(bool level2, bool gray) {
  if (level2) return gray ? L"skeleton_cloud_level2_future_zxfw_gray.xml" : L"skeleton_cloud_level2_future_zxfw.xml";
  return gray ? L"skeleton_cloud_future_zxfw_gray.xml" : L"skeleton_cloud_future_zxfw.xml";
}

const wchar_t* MineServerMgr::Md5FileName(bool level2, bool gray) {
  if (level2)
    return gray ? L"skeleton_cloud_level2_future_zxfw_gray.md5.txt" : L"skeleton_cloud_level2_future_zxfw.md5.txt";
  return gray ? L"skeleton_cloud_future_zxfw_gray.md5.txt" : L"skeleton_cloud_future_zxfw.md5.txt";
}

std::wstring MineServerMgr::SkeletonPath(bool level2, bool gray, bool installed) {
  return MarketInfoV2::MakeConfigFilePath(kSubFolder, SkeletonFileName(level2, gray), installed);
}

bool MineServerMgr::ReadGrayFlag() {
  const std::wstring ini = ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\config\\grayConfig.ini";
  return GetPrivateProfileIntW(L"PC", L"IsGrayUser", 0, ini.c_str()) != 0;
}

bool MineServerMgr::ParseSkeletonCloudText(const std::wstring& xml, SERVER_GROUP_DEFINE& group) {
  CMarkup doc;
  if (!doc.SetDoc(xml.c_str()) || !doc.IsWellFormed()) return false;
  return ParseSkeleton(doc, group);
}

MineServerMgr::MineServerMgr() {
  const bool gray = ReadGrayFlag();
  for (bool level2 : {false, true}) {
    const std::wstring user = SkeletonPath(level2, gray, false);
    const std::wstring installed = SkeletonPath(level2, gray, true);
    if (!PathFileExistsW(user.c_str()) && PathFileExistsW(installed.c_str())) {
      EnsureParentFolder(user);
      CopyFileW(installed.c_str(), user.c_str(), TRUE);
    }
  }
  LoadMineServer(gray);
  LoadMineServerL2(gray);
}

int MineServerMgr::LoadMineServer(bool gray) { return Load(false, gray); }

int MineServerMgr::LoadMineServerL2(bool gray) { return Load(true, gray); }

int MineServerMgr::Load(bool level2, bool gray) {
  const wchar_t* failed = level2 ? L"MineServerMgr L2 Failed(%d)" : L"MineServerMgr Failed(%d)";
  CMarkup doc;
  if (!LoadDocument(doc, SkeletonPath(level2, gray, false))) {
    TradeLogF(failed, gray ? 1 : 0);
    if (!LoadDocument(doc, SkeletonPath(level2, gray, true))) {
      TradeLogF(failed, gray ? 1 : 0);
      return 0;
    }
  }
  ParseSkeleton(doc, level2 ? groupL2_ : group_);
  LoadServerGroup(level2 ? listL2_ : list_, level2);
  return 1;
}

void MineServerMgr::LoadServerGroup(QuoteServerAddrList& list, bool level2) {
  const SERVER_GROUP_DEFINE group = Group(level2);
  list = QuoteServerAddrList{};
  const QuoteServerMgr* picker = QuoteServerMgr::GetInstance();
  const size_t maxEntries = QuoteServerMgr::Limits().maxEntriesPerList;
  for (const auto& [position, host] : group.hosts) {
    if (host.name.empty() || host.addrs.empty()) continue;
    for (const std::wstring& name : QuoteServerMgr::SplitServerNames(host.name)) {
      if (list.serAddr.size() >= maxEntries) return;
      std::string address;
      int port = 0;
      std::vector<QuoteServerAddrInfo> all;
      if (!picker->ChangeIpByPercent(host.addrs, address, port, all)) continue;
      const std::string narrow = WStringToAnsi(name);
      if (narrow.empty()) continue;
      list.serAddr.push_back({narrow, address, port, 0});
      list.nameAddrs[name] = std::move(all);
    }
  }
}

const QuoteServerAddrInfo& MineServerMgr::GetSelNewMineServer(int& index, bool random, bool level2) const {
  return QuoteServerMgr::PickFromList(List(level2), selName_, index, random,
                                      [](int n) { return RandomRange::GetInstance().Next(n, 0); });
}

int MineServerMgr::IsServerInCurrentMineServerList(const std::string& host, int port, bool level2) const {
  for (const auto& [name, addrs] : List(level2).nameAddrs)
    for (const QuoteServerAddrInfo& a : addrs)
      if (a.host == host && a.port == port) return 1;
  return 0;
}

int MineServerMgr::ReLoadNewMineServer(bool level2, bool gray) {
  if (level2)
    LoadMineServerL2(gray);
  else
    LoadMineServer(gray);
  return 1;
}

int MineServerMgr::SetSelectServerByName(const std::wstring& name) {
  QuoteServerMgr::SelectByName(name, list_, selName_);
  return list_.selIndex;
}
