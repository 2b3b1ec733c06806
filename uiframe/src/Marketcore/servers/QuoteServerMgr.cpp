#include "Marketcore/QuoteServerMgr.h"

#include <algorithm>
#include <mutex>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/Md5.h"
#include "Marketcore/TestPPManager.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "markup/Markup.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/path.h"
#include "win/profile.h"

namespace {

QuoteServerMgr* g_instance = nullptr;

// Every group gets the message domain suffix; only the message client reads it.
const wchar_t kDomainSuffix[] = L"@msg.vzterminal.cn";

const int kNormalTypes[] = {1, 2, 3, 4, 5, 7, 8, 9, 10};

struct RandomSource {
  std::mt19937 engine;
  bool seeded = false;
};
RandomSource& Random() {
  static RandomSource r;
  return r;
}

bool ValidPort(int port) { return port > 0 && port <= 65535; }

std::wstring Trim(const std::wstring& s) {
  const size_t b = s.find_first_not_of(L' ');
  if (b == std::wstring::npos) return {};
  const size_t e = s.find_last_not_of(L' ');
  return s.substr(b, e - b + 1);
}

bool IsNameSeparator(wchar_t c) { return c == L';' || c == L':' || c == 0xFF1B || c == 0xFF1A; }

}  // namespace

std::vector<std::wstring> QuoteServerMgr::SplitServerNames(const std::wstring& name) {
  std::vector<std::wstring> tokens;
  std::wstring cur;
  for (wchar_t c : name) {
    if (IsNameSeparator(c)) {
      if (!Trim(cur).empty()) tokens.push_back(Trim(cur));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!Trim(cur).empty()) tokens.push_back(Trim(cur));
  if (tokens.empty()) tokens.push_back(Trim(name));
  return tokens;
}

namespace {

void EnsureParentFolder(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  if (slash != std::wstring::npos) SHCreateDirectoryExW(nullptr, path.substr(0, slash).c_str(), nullptr);
}

std::wstring Root(bool programFolder) { return ConfigCopyHelper::GetInstance()->GetModuleDir(programFolder); }

}  // namespace

const QuoteServerAddrInfo& EmptyQuoteServerAddr() {
  static const QuoteServerAddrInfo empty;
  return empty;
}

MineServerHooks& GetMineServerHooks() {
  static MineServerHooks hooks;
  return hooks;
}

QuoteServerLimits& QuoteServerMgr::Limits() {
  static QuoteServerLimits limits;
  return limits;
}

void QuoteServerMgr::SetRandomSeed(uint32_t seed) {
  Random().engine.seed(seed);
  Random().engine.discard(1);
  Random().seeded = true;
}

int QuoteServerMgr::Rand15() const {
  RandomSource& r = Random();
  if (!r.seeded) SetRandomSeed(static_cast<uint32_t>(time(nullptr)));
  return static_cast<int>(r.engine() & 0x7FFF);
}

int QuoteServerMgr::RandIndex(int n) const {
  if (n <= 1) return 0;
  return static_cast<int>(static_cast<int64_t>(Rand15()) * (n - 1) / 32768);
}

QuoteServerMgr* QuoteServerMgr::GetInstance() {
  if (!g_instance) g_instance = new QuoteServerMgr();
  return g_instance;
}

void QuoteServerMgr::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

bool QuoteServerMgr::IsInstanced() { return g_instance != nullptr; }

QuoteServerMgr::QuoteServerMgr() {
  const std::wstring grayIni = Root(false) + L"\\config\\grayConfig.ini";
  grayUser_ = GetPrivateProfileIntW(L"PC", L"IsGrayUser", 0, grayIni.c_str()) != 0;
  for (int t : kNormalTypes) lists_[t];
  lists_[SERVER_TYPE_DERURIR_LEVEL2];
  const std::wstring pairs[][2] = {
      {GetIpRangeSkeletonDir(grayUser_, true), GetIpRangeSkeletonDir(grayUser_, false)},
      {GetSkeletonCloudDir(grayUser_, true), GetSkeletonCloudDir(grayUser_, false)},
      {GetSkeletonCloudDirLevel2(grayUser_, true), GetSkeletonCloudDirLevel2(grayUser_, false)},
  };
  for (const auto& p : pairs)
    if (!PathFileExistsW(p[1].c_str()) && PathFileExistsW(p[0].c_str())) CopyFileW(p[0].c_str(), p[1].c_str(), TRUE);
  LoadIpRangeSkeleton(grayUser_);
  LoadSkeletonCloud(grayUser_);
  LoadSkeletonCloudLevel2();
}

QuoteServerMgr::~QuoteServerMgr() = default;

std::wstring QuoteServerMgr::GetIpRangeSkeletonDir(bool gray, bool shipped) const {
  return Root(shipped) + (gray ? L"\\config\\pc-iprange-skeleton-gray.xml" : L"\\config\\pc-iprange-skeleton.xml");
}

std::wstring QuoteServerMgr::GetSkeletonCloudDir(bool gray, bool shipped) const {
  return Root(shipped) +
         (gray ? L"\\config\\Template\\free\\skeleton_cloud_gray.xml" : L"\\config\\Template\\free\\skeleton_cloud.xml");
}

std::wstring QuoteServerMgr::GetSkeletonCloudDirLevel2(bool gray, bool shipped) const {
  return Root(shipped) + (gray ? L"\\config\\Template\\free\\skeleton_cloud_l2_gray.xml"
                               : L"\\config\\Template\\free\\skeleton_cloud_l2.xml");
}

std::vector<QuoteServerAddrInfo> QuoteServerMgr::ParseIPAndWeight(const std::wstring& text, int port) {
  std::vector<QuoteServerAddrInfo> out;
  if (!ValidPort(port)) return out;
  size_t pos = 0;
  while (pos < text.size() && out.size() < Limits().maxEntriesPerList) {
    const size_t colon = text.find(L':', pos);
    if (colon == std::wstring::npos) break;
    const size_t semi = text.find(L';', colon + 1);
    if (semi == std::wstring::npos) break;
    const std::wstring weight = text.substr(pos, colon - pos);
    const std::wstring host = text.substr(colon + 1, semi - colon - 1);
    pos = semi + 1;
    if (host.empty() || host.size() > Limits().maxHostLength) continue;
    QuoteServerAddrInfo a;
    a.host = WStringToAnsi(host);
    a.port = port;
    a.weight = _wtoi(weight.c_str());
    out.push_back(std::move(a));
  }
  return out;
}

std::vector<QuoteServerAddrInfo> QuoteServerMgr::ParseWeightedAddrs(const std::wstring& text) {
  std::vector<QuoteServerAddrInfo> out;
  size_t pos = 0;
  while (pos < text.size() && out.size() < Limits().maxEntriesPerList) {
    const size_t c1 = text.find(L':', pos);
    if (c1 == std::wstring::npos) break;
    const size_t c2 = text.find(L':', c1 + 1);
    if (c2 == std::wstring::npos) break;
    const size_t semi = text.find(L';', c2 + 1);
    if (semi == std::wstring::npos) break;
    std::wstring host = text.substr(c1 + 1, std::min<size_t>(c2 - c1 - 1, Limits().maxHostLength));
    const int port = _wtoi(text.substr(c2 + 1, semi - c2 - 1).c_str());
    const int weight = _wtoi(text.substr(pos, c1 - pos).c_str());
    pos = semi + 1;
    // An address nobody can connect to is not kept.
    if (host.empty() || !ValidPort(port)) continue;
    QuoteServerAddrInfo a;
    a.host = WStringToAnsi(host);
    a.port = port;
    a.weight = weight;
    out.push_back(std::move(a));
  }
  return out;
}

bool QuoteServerMgr::ChangeIpByPercent(const std::wstring& addrs, std::string& host, int& port,
                                       std::vector<QuoteServerAddrInfo>& entries) const {
  host.clear();
  port = 0;
  entries = ParseWeightedAddrs(addrs);
  int64_t sum = 0;
  std::vector<int64_t> running;
  for (const auto& e : entries) {
    sum += std::max(0, e.weight);
    running.push_back(sum);
  }
  if (!entries.empty() && sum > 0) {
    const int64_t r = Rand15() % sum;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (running[i] > r) {
        host = entries[i].host;
        port = entries[i].port;
        break;
      }
    }
  } else {
    const size_t semi = addrs.find(L';');
    if (semi != std::wstring::npos) {
      const std::wstring h = addrs.substr(0, semi);
      const int p = _wtoi(addrs.c_str() + semi + 1);
      if (!h.empty() && h.size() <= Limits().maxHostLength && ValidPort(p)) {
        host = WStringToAnsi(h);
        port = p;
      }
    }
  }
  return !host.empty();
}

int QuoteServerMgr::ParseIPRangeSkeletonFile(CMarkup& doc) {
  doc.ResetPos();
  if (!doc.FindElem(L"application")) return 0;
  const CString version = doc.GetAttrib(L"version");
  if (!doc.FindChildElem(L"server")) return 0;
  const std::wstring ip = doc.GetChildAttrib(L"ip").GetString();
  const std::wstring portText = doc.GetChildAttrib(L"port").GetString();
  if (ip.empty() || portText.empty()) return 0;
  std::vector<QuoteServerAddrInfo> list = ParseIPAndWeight(ip, _wtoi(portText.c_str()));
  if (list.empty()) return 0;
  ipRangeVersion_ = version.IsEmpty() ? 0 : _wtoi(version.GetString());
  ipRangeDes_ = doc.GetChildAttrib(L"des").GetString();
  ipRangeList_ = std::move(list);
  return 1;
}

int QuoteServerMgr::LoadIpRangeSkeleton(bool gray) {
  CMarkup doc;
  if (!doc.Load(GetIpRangeSkeletonDir(gray, false).c_str())) {
    TradeLogF(L"LoadIpRangeSkeleton Failed(%d)", gray ? 1 : 0);
    if (!doc.Load(GetIpRangeSkeletonDir(gray, true).c_str())) {
      TradeLogF(L"LoadIpRangeSkeleton Origin Failed(%d)", gray ? 1 : 0);
      return 0;
    }
  }
  return ParseIPRangeSkeletonFile(doc);
}

SERVER_GROUP_DEFINE QuoteServerMgr::ReadServerElement(CMarkup& doc) {
  SERVER_GROUP_DEFINE g;
  g.type = _wtoi(doc.GetAttrib(L"type").GetString());
  g.name = doc.GetAttrib(L"name").GetString();
  g.domain = kDomainSuffix;
  doc.IntoElem();
  int position = 0;
  while (doc.FindElem(L"host") && g.hosts.size() < Limits().maxHostsPerGroup) {
    HOST_GROUP_DEFINE h;
    h.key = _wtoi(doc.GetAttrib(L"key").GetString());
    h.name = doc.GetAttrib(L"name").GetString();
    h.addrs = doc.GetAttrib(L"addrs").GetString();
    h.power = _wtoi(doc.GetAttrib(L"power").GetString());
    g.hosts[position++] = std::move(h);
  }
  doc.OutOfElem();
  return g;
}

int QuoteServerMgr::ParseSkeletonCloudFile(CMarkup& doc, bool level2) {
  doc.ResetPos();
  if (!doc.FindElem(L"application")) return 0;
  const std::wstring md5 = doc.GetAttrib(L"md5").GetString();
  if (!md5.empty()) SetSkeletonCloudMd5(level2, WStringToAnsi(md5));
  if (!doc.IntoElem()) return 0;
  auto& groups = groups_[level2 ? 1 : 0];
  groups.clear();
  while (doc.FindElem(L"server")) {
    SERVER_GROUP_DEFINE g = ReadServerElement(doc);
    if (groups.size() >= Limits().maxGroups && !groups.count(g.type)) continue;
    groups[g.type] = std::move(g);
  }
  doc.OutOfElem();
  return 1;
}

bool QuoteServerMgr::LoadServerGroup(int type, QuoteServerAddrList& list, bool level2) {
  const auto& groups = groups_[level2 ? 1 : 0];
  const auto it = groups.find(type);
  if (it == groups.end()) {
    TradeLogF(L"[QuoteServerMgr] GetServerData failed type=%d", type);
    return false;
  }
  list = QuoteServerAddrList{};
  for (const auto& [pos, host] : it->second.hosts) {
    if (host.name.empty() || host.addrs.empty()) continue;
    for (const std::wstring& token : SplitServerNames(host.name)) {
      if (list.serAddr.size() >= Limits().maxEntriesPerList) break;
      std::string h;
      int port = 0;
      std::vector<QuoteServerAddrInfo> entries;
      if (!ChangeIpByPercent(host.addrs, h, port, entries)) continue;
      const std::string name = WStringToAnsi(token);
      if (name.empty()) continue;
      list.serAddr.push_back({name, h, port, 0});
      list.nameAddrs[token] = std::move(entries);
    }
  }
  return true;
}

void QuoteServerMgr::LoadNormalGroups() {
  for (int t : kNormalTypes) LoadServerGroup(t, lists_[t], false);
}

int QuoteServerMgr::LoadSkeletonCloud(bool gray) {
  CMarkup doc;
  if (!doc.Load(GetSkeletonCloudDir(gray, false).c_str())) {
    TradeLogF(L"LoadSkeletonCloud Failed(%d)", gray ? 1 : 0);
    if (!doc.Load(GetSkeletonCloudDir(gray, true).c_str())) {
      TradeLogF(L"LoadSkeletonCloud Failed(%d)", gray ? 1 : 0);
      return 0;
    }
  }
  ParseSkeletonCloudFile(doc, false);
  LoadNormalGroups();
  return 1;
}

int QuoteServerMgr::LoadSkeletonCloudLevel2() {
  CMarkup doc;
  if (!doc.Load(GetSkeletonCloudDirLevel2(grayUser_, false).c_str())) {
    TradeLogF(L"GetSkeletonCloudDirLevel2 Failed(%d)", grayUser_ ? 1 : 0);
    if (!doc.Load(GetSkeletonCloudDirLevel2(grayUser_, true).c_str())) {
      TradeLogF(L"GetSkeletonCloudDirLevel2 Failed(%d)", grayUser_ ? 1 : 0);
      return 0;
    }
  }
  ParseSkeletonCloudFile(doc, true);
  LoadServerGroup(SERVER_TYPE_DERURIR, lists_[SERVER_TYPE_DERURIR_LEVEL2], true);
  return 1;
}

const QuoteServerAddrList* QuoteServerMgr::ListOf(int type) const {
  const auto it = lists_.find(type);
  return it == lists_.end() ? nullptr : &it->second;
}

const QuoteServerAddrInfo& QuoteServerMgr::GetSelServer(int type, int& index, bool byName) const {
  TestPPManager* test = TestPPManager::GetInstance();
  if (test->HasTestServerAddress(type)) return test->GetTestServerAddress(type);
  if (type == SERVER_TYPE_NEW_MINE) return GetSelNewMineServer(index, byName, false);
  const QuoteServerAddrList* list = ListOf(type);
  if (!list) return EmptyQuoteServerAddr();
  return PickFromList(*list, selName_, index, byName, [this](int n) { return RandIndex(n); });
}

const QuoteServerAddrInfo& QuoteServerMgr::PickFromList(const QuoteServerAddrList& list, const std::wstring& selName,
                                                        int& index, bool byName,
                                                        const std::function<int(int)>& randomIndex) {
  if (list.serAddr.empty()) return EmptyQuoteServerAddr();
  if (!byName) {
    index = static_cast<int>(static_cast<unsigned>(index) % list.serAddr.size());
    return list.serAddr[static_cast<size_t>(index)];
  }
  if (list.nameAddrs.empty()) return EmptyQuoteServerAddr();
  auto it = list.nameAddrs.find(selName);
  if (it == list.nameAddrs.end()) {
    it = list.nameAddrs.begin();
    std::advance(it, randomIndex(static_cast<int>(list.nameAddrs.size())));
  }
  const auto& v = it->second;
  if (v.empty()) return EmptyQuoteServerAddr();
  const size_t i = static_cast<size_t>(randomIndex(static_cast<int>(v.size())));
  return i < v.size() ? v[i] : v[0];
}

const QuoteServerAddrInfo& QuoteServerMgr::GetSelNewMineServer(int& index, bool byName, bool level2) const {
  TestPPManager* test = TestPPManager::GetInstance();
  if (test->HasTestServerAddress(SERVER_TYPE_NEW_MINE)) return test->GetTestServerAddress(SERVER_TYPE_NEW_MINE);
  const auto& hook = GetMineServerHooks().getSelServer;
  if (!hook) {
    TradeLogF(L"[QuoteServerMgr] info-server lists are not available");
    return EmptyQuoteServerAddr();
  }
  return hook(index, byName, level2);
}

const QuoteServerAddrInfo& QuoteServerMgr::GetIpRangeServerByRandom() const {
  if (ipRangeList_.empty()) return EmptyQuoteServerAddr();
  const size_t i = static_cast<size_t>(RandIndex(static_cast<int>(ipRangeList_.size())));
  return i < ipRangeList_.size() ? ipRangeList_[i] : ipRangeList_[0];
}

void QuoteServerMgr::SetServerPosByName(const std::wstring& name, QuoteServerAddrList& list) {
  SelectByName(name, list, selName_);
}

void QuoteServerMgr::SelectByName(const std::wstring& name, QuoteServerAddrList& list, std::wstring& selName) {
  const std::string gbk = WStringToAnsi(name);
  for (size_t p = 0; p < list.serAddr.size(); ++p) {
    if (list.serAddr[p].name == gbk) {
      selName = name;
      list.selIndex = static_cast<int32_t>(p);
      return;
    }
  }
  if (list.serAddr.empty()) return;
  selName = AnsiToWString(list.serAddr[0].name.data(), static_cast<int>(list.serAddr[0].name.size()));
  list.selIndex = 0;
}

void QuoteServerMgr::SetSelectServerByName(const std::wstring& name) {
  for (int t : {1, 2, 3, 4, 5, 7, 9}) SetServerPosByName(name, lists_[t]);
  if (GetMineServerHooks().setSelectServerByName) GetMineServerHooks().setSelectServerByName(name);
}

int QuoteServerMgr::IsServerInCurrentMineServerList(std::string host, int port, bool level2) {
  const auto& hook = GetMineServerHooks().isServerInCurrentList;
  // Without the info-server lists the server in use is kept (nothing says it was dropped).
  return hook ? (hook(host, port, level2) ? 1 : 0) : 1;
}

int QuoteServerMgr::ReLoadNewMineServer(bool level2, bool gray) {
  if (GetMineServerHooks().reloadServers) GetMineServerHooks().reloadServers(level2, gray);
  return 1;
}

int QuoteServerMgr::RefreshAndSaveIpRangeSkeleton(const char* xml, bool gray) {
  if (!xml) return 0;
  CMarkup doc;
  if (!doc.SetDoc(Utf8ToWString(xml).c_str()) || !doc.IsWellFormed()) return 0;
  if (!ParseIPRangeSkeletonFile(doc)) return 0;
  const std::wstring path = GetIpRangeSkeletonDir(gray, false);
  EnsureParentFolder(path);
  return doc.Save(path.c_str()) ? 1 : 0;
}

int QuoteServerMgr::RefreshAndSaveSkeletonCloud(const std::string& xml, bool level2) {
  SetSkeletonCloudMd5(level2, GetMd5String(StringPiece(xml.data(), static_cast<int32_t>(xml.size()))));
  CMarkup doc;
  if (!doc.SetDoc(Utf8ToWString(xml.c_str()).c_str()) || !doc.IsWellFormed()) return 0;
  if (!ParseSkeletonCloudFile(doc, level2)) return 0;
  if (level2)
    LoadServerGroup(SERVER_TYPE_DERURIR, lists_[SERVER_TYPE_DERURIR_LEVEL2], true);
  else
    LoadNormalGroups();
  for (int t : {1, 3, 2, 4, 5, 9}) {
    if (lists_[t].serAddr.empty()) {
      CTradeLog::GetInstance()->TradeLog(
          L"[QuoteServerMgr] m_SerList.serAddr.empty() || m_HisSerList.serAddr.empty() \t\t\t|| "
          L"m_GssSerList.serAddr.empty() || m_MineSerList.serAddr.empty() || m_MsgSerList.serAddr.empty()");
      return 0;
    }
  }
  SaveSkeletonCloudToFile(level2);
  return 1;
}

int QuoteServerMgr::SaveSkeletonCloudToFile(bool level2) {
  const std::wstring path = level2 ? GetSkeletonCloudDirLevel2(grayUser_, false) : GetSkeletonCloudDir(grayUser_, false);
  const auto& groups = groups_[level2 ? 1 : 0];
  const std::string& md5 = GetSkeletonCloudMd5(level2);
  if (path.empty() || groups.empty() || md5.empty()) return 0;
  std::wstring text = L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<application localtest=\"false\" md5=\"" +
                      XmlEscape(AnsiToWString(md5.data(), static_cast<int>(md5.size()))) + L"\">\r\n";
  for (const auto& [type, g] : groups) {
    text += L"\t<server type=\"" + std::to_wstring(type) + L"\" name=\"" + XmlEscape(g.name) + L"\">\r\n";
    for (const auto& [pos, h] : g.hosts)
      text += L"\t\t<host key=\"" + std::to_wstring(h.key) + L"\" name=\"" + XmlEscape(h.name) + L"\" addrs=\"" +
              XmlEscape(h.addrs) + L"\"/>\r\n";
    text += L"\t</server>\r\n";
  }
  text += L"</application>\r\n";
  const std::string bytes = std::string("\xFF\xFE", 2) + win::Utf16LEBytes(win::WideToUtf16(text));
  EnsureParentFolder(path);
  return win::WriteFileAtomic(win::ToNativePath(path), bytes) ? 1 : 0;
}
