// The watch-list sync: request objects, the request catalogue, dispatch of answers and their merge.
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Marketcore/FileHelpers.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/ReqHttpToJson.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeAnswers.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/TradeServerManager.h"
#include "Marketcore/watchlist/OwnChoiceInterface.h"
#include "MissingPiece.h"

namespace DERURIR {

namespace {

const wchar_t kLog[] = L"Marketcore";
std::wstring g_strOwnChoiceDomain;

std::wstring W(const std::string& gbk) { return GbkToWString(gbk.c_str()); }
std::string G(const std::wstring& wide) { return WideToGbk(wide.c_str()); }
std::string Utf8(const std::string& gbk) { return GbkToUtf8(gbk.c_str()); }

std::string Text(const rapidjson::Value& object, const char* name) {
  if (!object.IsObject()) return {};
  auto it = object.FindMember(name);
  if (it == object.MemberEnd() || !it->value.IsString()) return {};
  return Utf8ToGbk(it->value.GetString());
}

int State(const rapidjson::Document& doc) {
  if (!doc.IsObject()) return 0;
  auto it = doc.FindMember("state");
  if (it == doc.MemberEnd() || !it->value.IsNumber()) return 0;
  if (it->value.IsInt()) return it->value.GetInt();
  const double v = it->value.GetDouble();
  return v > 2e9 || v < -2e9 ? -1 : static_cast<int>(v);
}

const rapidjson::Value* DataArray(const rapidjson::Document& doc, const char* name) {
  if (!doc.IsObject()) return nullptr;
  auto data = doc.FindMember("data");
  if (data == doc.MemberEnd() || !data->value.IsObject()) return nullptr;
  auto array = data->value.FindMember(name);
  if (array == data->value.MemberEnd() || !array->value.IsArray()) return nullptr;
  return &array->value;
}

template <class Groups>
auto FindByName(Groups& groups, const std::string& name) -> decltype(&groups[0]) {
  for (auto& group : groups)
    if (group.name == name) return &group;
  return nullptr;
}

template <class Groups>
auto FindByGid(Groups& groups, const std::string& gid) -> decltype(&groups[0]) {
  for (auto& group : groups)
    if (group.gid == gid) return &group;
  return nullptr;
}

bool Has(const std::vector<MarketCode>& codes, const MarketCode& code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::vector<MarketCode> Reversed(const std::vector<MarketCode>& codes) { return {codes.rbegin(), codes.rend()}; }

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void Str(Writer& w, const char* key, const std::string& value) {
  w.Key(key);
  w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// Answers that keep codes: at most this many per list, so a hostile answer cannot grow a list unbounded.
constexpr size_t kMaxWireCodes = 20000;

}  // namespace

std::string OwnChoiceInterface::CodesToWire(const std::vector<MarketCode>& codes, bool reversed) {
  std::wstring text;
  const std::vector<MarketCode> ordered = reversed ? Reversed(codes) : codes;
  for (size_t i = 0; i < ordered.size(); ++i) {
    if (i != 0) text += L",";
    text += std::to_wstring(static_cast<int>(ordered[i].market)) + L"$" + W(ordered[i].code);
  }
  return G(text);
}

std::vector<MarketCode> OwnChoiceInterface::CodesFromWire(const std::string& gbkText) {
  std::vector<MarketCode> codes;
  std::vector<std::wstring> items;
  SplitWString(items, W(gbkText).c_str(), L",");
  for (const std::wstring& item : items) {
    std::vector<std::wstring> parts;
    SplitWString(parts, item.c_str(), L"$");
    if (parts.size() != 2) continue;
    if (codes.size() >= kMaxWireCodes) break;
    codes.emplace_back(static_cast<uint16_t>(wcstol(parts[0].c_str(), nullptr, 10)), G(parts[1]));
  }
  return codes;
}

ReqHttpToJson* OwnChoiceInterface::GetHttpObj() {
  ReqHttpToJson* http = nullptr;
  for (auto it = m_vecIdleHttp.begin(); it != m_vecIdleHttp.end(); ++it) {
    if ((*it)->IsRunning() == 0) {
      http = *it;
      m_vecIdleHttp.erase(it);
      break;
    }
  }
  if (http == nullptr) {
    http = new ReqHttpToJson();
    http->OnWorkEnd += vex::delegate<void(int)>(this, &OwnChoiceInterface::OnHttpWorkEnd);
  }
  m_vecBusyHttp.push_back(http);
  return http;
}

void OwnChoiceInterface::ReleaseHttpObj(ReqHttpToJson* http) {
  if (http == nullptr) return;
  auto it = std::find(m_vecBusyHttp.begin(), m_vecBusyHttp.end(), http);
  if (it != m_vecBusyHttp.end()) m_vecBusyHttp.erase(it);
  m_vecIdleHttp.push_back(http);
}

bool OwnChoiceInterface::RefreshAndIsGuest() {
  RefreshCurrentUser();
  return IsCurrentGuest();
}

const std::wstring& OwnChoiceInterface::GetOwnChoiceCommonHeader() {
  static const std::wstring header = [] {
    const auto& s = GetWatchListServiceSettings();
    auto& installId = GetWatchListHooks().installId;
    std::wstring id = installId ? installId() : std::wstring();
    if (id.empty()) id = L"{6E5A8438-31C1-1e13-A731-F7B897747466}";
    return L"content-type: application/json\r\nplatForm:pc\r\nClientInfo:" + id + L"\r\nappVersion:" +
           s.appVersion + L"\r\nReferer:" + s.referer + L" \r\nappkey:" + s.appKey + L"\r\nQV-PKG:" + s.package +
           L"\r\nMyFavorVer:5.1\r\nproducts: vz\r\nver: 11.5\r\n";
  }();
  return header;
}

std::wstring OwnChoiceInterface::GetOwnChoiceServerAddr() const {
  auto& hooks = GetWatchListHooks();
  const std::wstring root = hooks.serviceRoot ? hooks.serviceRoot() : GetTradeServerRootAddr(23).GetString();
  const std::wstring locate = hooks.serviceLocate ? hooks.serviceLocate() : GetTradeServerLocateAddr(23).GetString();
  return g_strOwnChoiceDomain.empty() ? root + locate : g_strOwnChoiceDomain + locate;
}

int OwnChoiceInterface::Send(int reqType, Parser parser, ReqInfo info, const std::string& body, bool wantHeaders) {
  ReqHttpToJson* http = GetHttpObj();
  if (http == nullptr) return 0;
  const int id = ++m_nReqSeq;
  info.reqType = reqType;
  if (reqType == OWNCHOICE_REQ_UPLOAD_ADD || reqType == OWNCHOICE_REQ_UPLOAD_DELETE) info.reqId = id;
  m_mapReqHttp[id] = http;
  m_mapReqParser[id] = parser;
  m_mapReqInfo[id] = info;
  static const std::map<int, const wchar_t*> kPaths{
      {OWNCHOICE_REQ_GROUP_INFO, L"ggandstkhdfallpt"}, {OWNCHOICE_REQ_UPDATE_ALL, L"ushdfallpt"},
      {OWNCHOICE_REQ_CHECK_GROUP_NAME, L"ckgn"},        {OWNCHOICE_REQ_UPLOAD_ADD, L"asmglot"},
      {OWNCHOICE_REQ_UPLOAD_DELETE, L"dslotmg"},        {OWNCHOICE_REQ_SORT_GROUP, L"sortmg"}};
  const std::wstring headers = GetOwnChoiceCommonHeader() + L"ut: " + m_curUser.UT.GetString() + L"\r\nct: " +
                               m_curUser.CT.GetString() + L"\r\n";
  const std::wstring url = GetOwnChoiceServerAddr() + kPaths.at(reqType);
  if (wantHeaders) http->SetGetHeader(true);
  http->SetTimeout(GetWatchListServiceSettings().timeoutMs);
  http->Start(id, url.c_str(), headers.c_str(), body.data(), static_cast<unsigned>(body.size()));
  return id;
}

void OwnChoiceInterface::OnHttpWorkEnd(int id) {
  if (id == 0) return;
  auto parser = m_mapReqParser.find(id);
  auto object = m_mapReqHttp.find(id);
  if (parser == m_mapReqParser.end() || object == m_mapReqHttp.end() || object->second == nullptr) return;
  ReqHttpToJson* http = object->second;
  if (!http->GetErrorMessage().IsEmpty() || CheckFrameStanding() == 0) {
    ReleaseHttpObj(http);
    return;
  }
  std::unique_ptr<rapidjson::Document> doc(http->ExtractResult());
  const ReqInfo info = m_mapReqInfo[id];
  (this->*(parser->second))(*doc, info);
  for (auto& callback : m_vecDataCallback) callback(info.reqType);
  ReleaseHttpObj(http);
}

// ---- Frequency configuration -------------------------------------------------------------------------

int OwnChoiceInterface::RequestFreqencyConfig_PC() {
  m_configDownloader->SetTimeout(2000);
  m_configDownloader->Stop();
  if (m_configDownloader->OnWorkEnd.empty())
    m_configDownloader->OnWorkEnd += vex::delegate<void(int)>(this, &OwnChoiceInterface::OnHttpWorkEndConfigFile);
  auto& hooks = GetWatchListHooks();
  const std::wstring root = hooks.serviceRoot ? hooks.serviceRoot() : GetTradeServerRootAddr(23).GetString();
  if (root.empty()) {
    NoteMissingPiece(kLog, L"server-table entry of the watch-list service (type 23)");
    return 0;
  }
  const std::wstring url = root + L"/config/v1/base/serverinfo_pc";
  m_configDownloader->Start(url.c_str(), 100);
  return 0;
}

void OwnChoiceInterface::OnHttpWorkEndConfigFile(int id) {
  if (id != 100) return;
  if (m_configDownloader->GetHttpStatusCode() == 304 || !m_configDownloader->GetErrorMessage().IsEmpty()) return;
  ParseFreqencyConfig_PC(m_configDownloader->RawText());
}

int OwnChoiceInterface::ParseFreqencyConfig_PC(std::string text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return 0;
  rapidjson::Document doc;
  doc.Parse(text.c_str() + start, text.size() - start);
  if (doc.HasParseError() || !doc.IsObject()) return 0;
  auto& hooks = GetWatchListHooks();
  auto interval = [&](const char* member, const wchar_t* line, int& target, int fallback, WPARAM which) {
    auto it = doc.FindMember(member);
    if (it == doc.MemberEnd() || !it->value.IsString()) return;
    const int v = std::atoi(it->value.GetString());
    TradeLog(std::wstring(line) + std::to_wstring(v));
    if (v >= 60 && v <= 899) {
      target = v;
      if (v != fallback && hooks.postIntervalChanged) hooks.postIntervalChanged(which);
    } else {
      target = fallback;
    }
  };
  interval("QInterval", L"[self select] query interval: ", m_nQueryInterval, 600, 66);
  interval("UInterval", L"[self select] update interval: ", m_nUpdateInterval, 480, 67);
  auto domains = doc.FindMember("Domains");
  if (domains != doc.MemberEnd() && domains->value.IsArray()) {
    std::map<int, std::string> byWeight;
    std::vector<int> weights;
    for (const auto& element : domains->value.GetArray()) {
      if (!element.IsObject()) continue;
      auto priority = element.FindMember("Priority");
      if (priority == element.MemberEnd() || !priority->value.IsString()) continue;
      char* end = nullptr;
      const double p = std::strtod(priority->value.GetString(), &end);
      // A priority that is not a number, or absurdly large, is skipped.
      if (end == priority->value.GetString() || !(p >= -1e6 && p <= 1e6)) continue;
      std::string domain;
      auto favor = element.FindMember("Myfavor");
      if (favor != element.MemberEnd() && favor->value.IsObject()) {
        auto d = favor->value.FindMember("Domain");
        if (d != favor->value.MemberEnd() && d->value.IsString()) domain = d->value.GetString();
      }
      const int weight = static_cast<int>(p * 100.0);
      byWeight.emplace(weight, domain);
      weights.push_back(weight);
    }
    if (!weights.empty()) {
      std::srand(static_cast<unsigned>(std::time(nullptr)));
      const int r = hooks.randomPercent ? hooks.randomPercent() : std::rand() % 100;
      std::sort(weights.begin(), weights.end());
      for (int w : weights) {
        if (w >= r) {
          g_strOwnChoiceDomain = Utf8ToWString(byWeight[w].c_str());
          break;
        }
      }
      if (g_strOwnChoiceDomain.empty()) g_strOwnChoiceDomain = Utf8ToWString(byWeight[weights.back()].c_str());
    }
  }
  return 1;
}

void OwnChoiceInterface::ResetServiceDomain() { g_strOwnChoiceDomain.clear(); }

// ---- Requests ----------------------------------------------------------------------------------------

int OwnChoiceInterface::RequestGroupInfo_PC() {
  if (RefreshAndIsGuest()) return 0;
  SelfSelectData* local = GetLocal();
  if (local->GetData() != GetRemote()->GetData()) {
    RequestUpdateAll_PC(false);
    return 0;
  }
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.StartObject();
  if (local->GetSelectGroupCount() > 0) {
    w.Key("ggstkreq");
    w.StartArray();
    for (const GroupItem& group : local->GetData()) {
      w.StartObject();
      Str(w, "gid", Utf8(group.gid));
      Str(w, "ver", Utf8(group.ver));
      w.EndObject();
    }
    w.EndArray();
  }
  w.EndObject();
  if (Send(OWNCHOICE_REQ_GROUP_INFO, &OwnChoiceInterface::ParseGroupInfo_PC, ReqInfo(), buffer.GetString(), true) != 0)
    TradeLog(L"[self select] req query: uid " + std::wstring(m_curUser.UID.GetString()));
  return 0;
}

int OwnChoiceInterface::RequestUpdateAll_PC(bool force) {
  if (RefreshAndIsGuest()) return 0;
  SelfSelectData* local = GetLocal();
  SelfSelectData* server = GetRemote();
  if (local->GetData() == server->GetData() && !force) return 0;
  if (local->GetSelectGroupCount() == 0) {
    local->Clear();
    server->Clear();
    GetTemp()->Clear();
    RequestGroupInfo_PC();
    TradeLog(L"[self select]error: local size 0, uid " + std::wstring(m_curUser.UID.GetString()));
    return 0;
  }
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.StartObject();
  w.Key("allreq");
  w.StartArray();
  for (const GroupItem& group : local->GetData()) {
    w.StartObject();
    Str(w, "gid", Utf8(group.gid));
    Str(w, "ver", Utf8(group.ver));
    Str(w, "name", Utf8(group.name));
    const GroupItem* known = FindByGid(server->GetData(), group.gid);
    if (known != nullptr && known->stockList == group.stockList && known->topList == group.topList && !force) {
      Str(w, "oprflag", "0");
    } else {
      const size_t pinned = std::min(group.topList.size(), group.stockList.size());
      std::vector<MarketCode> order(group.stockList.rbegin(), group.stockList.rend() - static_cast<long>(pinned));
      const std::vector<MarketCode> tops = Reversed(group.topList);
      order.insert(order.end(), tops.begin(), tops.end());
      Str(w, "scs", CodesToWire(order, false));
      Str(w, "stknum", std::to_string(group.stockList.size()));
      if (group.name == DefaultGroupName()) Str(w, "tpscs", CodesToWire(group.topList, true));
      Str(w, "oprflag", "1");
    }
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  if (Send(OWNCHOICE_REQ_UPDATE_ALL, &OwnChoiceInterface::ParseUpdateAll_PC, ReqInfo(), buffer.GetString(), true) != 0)
    TradeLog(L"[self select] req update uid:" + std::wstring(m_curUser.UID.GetString()));
  return 0;
}

int OwnChoiceInterface::RequestCheckGroupName_PC(HWND window, SelectType list, std::string groupName,
                                                 std::string oldGroupName, int operType) {
  if (RefreshAndIsGuest()) return 0;
  if (groupName.find(' ') != std::string::npos) {
    ShowNotice(window, L"\u5206\u7ec4\u540d\u4e2d\u5305\u542b\u975e\u6cd5\u5b57\u7b26");
    return 0;
  }
  ReqInfo info;
  info.operType = operType;
  info.hWnd = window;
  info.selectType = list;
  info.groupName = groupName;
  info.oldGroupName = oldGroupName;
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.StartObject();
  Str(w, "gn", Utf8(groupName));
  w.EndObject();
  return Send(OWNCHOICE_REQ_CHECK_GROUP_NAME, &OwnChoiceInterface::ParseCheckGroupName_PC, info, buffer.GetString(),
              false) != 0
             ? 1
             : 0;
}

int OwnChoiceInterface::RequestSortGroup(int index) {
  SelfSelectData* local = GetLocal();
  if (index < 0 || index >= local->GetSelectGroupCount()) return 0;
  return RequestSortGroup(std::set<std::string>{local->GetData()[static_cast<size_t>(index)].gid});
}

int OwnChoiceInterface::RequestSortGroup(std::string name) {
  std::set<std::string> gids;
  for (const GroupItem& group : GetLocal()->GetData())
    if (group.name == name) gids.insert(group.gid);
  return RequestSortGroup(gids);
}

int OwnChoiceInterface::RequestSortGroup(std::set<std::string> gids) {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.StartObject();
  w.Key("allreq");
  w.StartArray();
  for (const GroupItem& group : GetLocal()->GetData()) {
    if (gids.count(group.gid) == 0) continue;
    w.StartObject();
    Str(w, "gid", Utf8(group.gid));
    Str(w, "ver", Utf8(group.ver));
    Str(w, "scs", CodesToWire(group.stockList, true));
    Str(w, "tpscs", CodesToWire(group.topList, false));
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  Send(OWNCHOICE_REQ_SORT_GROUP, &OwnChoiceInterface::ParseSortGroup, ReqInfo(), buffer.GetString(), true);
  return 0;
}

void OwnChoiceInterface::arrangeAddData(std::string groupName, std::vector<GroupItem>& out,
                                        const std::vector<GroupItem>& local, const std::vector<GroupItem>& server) {
  for (const GroupItem& l : local) {
    if (!groupName.empty() && groupName != l.name) continue;
    bool known = false;
    for (const GroupItem& r : server) {
      if (r.name != l.name) continue;
      known = true;
      if (l.stockList == r.stockList) continue;
      GroupItem add;
      add.gid = l.gid;
      add.name = l.name;
      for (auto it = l.stockList.rbegin(); it != l.stockList.rend(); ++it)
        if (!Has(r.stockList, *it)) add.stockList.push_back(*it);
      for (auto it = l.topList.rbegin(); it != l.topList.rend(); ++it)
        if (!Has(r.topList, *it)) add.topList.push_back(*it);
      if (!add.stockList.empty() || !add.topList.empty()) out.push_back(add);
    }
    if (!known) {
      GroupItem add;
      add.name = l.name;
      add.stockList = Reversed(l.stockList);
      add.topList = Reversed(l.topList);
      out.push_back(add);
    }
  }
}

void OwnChoiceInterface::arrangeDeleteData(std::string groupName, std::vector<GroupItem>& out,
                                           const std::vector<GroupItem>& local, const std::vector<GroupItem>& server) {
  for (const GroupItem& r : server) {
    if (!groupName.empty() && groupName != r.name) continue;
    bool kept = false;
    for (const GroupItem& l : local) {
      if (l.name != r.name) continue;
      kept = true;
      if (l.stockList == r.stockList) continue;
      GroupItem del;
      del.gid = r.gid;
      del.name = r.name;
      for (auto it = r.stockList.rbegin(); it != r.stockList.rend(); ++it)
        if (!Has(l.stockList, *it)) del.stockList.push_back(*it);
      for (auto it = r.topList.rbegin(); it != r.topList.rend(); ++it)
        if (!Has(l.topList, *it)) del.topList.push_back(*it);
      if (!del.stockList.empty() || !del.topList.empty()) out.push_back(del);
    }
    if (!kept) out.push_back(r);
  }
}

int OwnChoiceInterface::RequestUploadAll(std::string groupName) {
  if (RefreshAndIsGuest()) return 0;
  SelfSelectData* local = GetLocal();
  SelfSelectData* server = GetRemote();
  if (local->GetData() == server->GetData()) return 0;
  if (local->GetSelectGroupCount() == 0) {
    local->Clear();
    server->Clear();
    GetTemp()->Clear();
    RequestGroupInfo_PC();
    TradeLog(L"[self select]upload instantly error: local size 0, uid " + std::wstring(m_curUser.UID.GetString()));
    return 0;
  }
  std::vector<GroupItem> additions;
  std::vector<GroupItem> deletions;
  arrangeAddData(groupName, additions, local->GetData(), server->GetData());
  arrangeDeleteData(groupName, deletions, local->GetData(), server->GetData());
  if (!additions.empty()) {
    RequestUploadAll(additions, true, deletions);
  } else if (!deletions.empty()) {
    RequestUploadAll(deletions, false, deletions);
  }
  return 0;
}

int OwnChoiceInterface::RequestUploadAll(const std::vector<GroupItem>& items, bool add,
                                         const std::vector<GroupItem>& pendingDeletes) {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.StartObject();
  w.Key("allreq");
  w.StartArray();
  for (const GroupItem& item : items) {
    w.StartObject();
    Str(w, "gid", Utf8(item.gid));
    Str(w, "name", Utf8(item.name));
    Str(w, "scs", CodesToWire(item.stockList, false));
    if (item.name == DefaultGroupName() && !item.topList.empty()) Str(w, "tpscs", CodesToWire(item.topList, false));
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  const int id = add ? Send(OWNCHOICE_REQ_UPLOAD_ADD, &OwnChoiceInterface::ParseUploadAll_Add, ReqInfo(),
                            buffer.GetString(), true)
                     : Send(OWNCHOICE_REQ_UPLOAD_DELETE, &OwnChoiceInterface::ParseUploadAll_Delete, ReqInfo(),
                            buffer.GetString(), true);
  if (id == 0) return 0;
  if (add && !pendingDeletes.empty()) m_mapPendingDelete[id] = pendingDeletes;
  TradeLog(std::wstring(add ? L"[self select] req add all instantly uid:" : L"[self select] req delete all instantly uid:") +
           m_curUser.UID.GetString());
  return 0;
}

// ---- Answers -----------------------------------------------------------------------------------------

namespace {

GroupItem GroupFromAnswer(const rapidjson::Value& element, const OwnChoiceInterface& manager) {
  GroupItem group;
  group.gid = Text(element, "gid");
  group.name = Text(element, "name");
  group.ver = Text(element, "ver");
  group.stockList = OwnChoiceInterface::CodesFromWire(Text(element, "scs"));
  group.topList = OwnChoiceInterface::CodesFromWire(Text(element, "tpscs"));
  for (auto* list : {&group.stockList, &group.topList})
    for (MarketCode& code : *list)
      if (code.market == 8) code = manager.ConvertOldMarket8Code(code);
  return group;
}

}  // namespace

const rapidjson::Value* OwnChoiceInterface::TakenAnswers(const rapidjson::Document& doc, const wchar_t* what,
                                                         const char* array) const {
  const std::wstring head = std::wstring(L"[self select] req ") + what;
  if (State(doc) != 0) {
    const std::string message = Text(doc, "message");
    if (!message.empty()) TradeLog(head + L" error : " + W(message));
    return nullptr;
  }
  TradeLog(head + L" success");
  return DataArray(doc, array);
}

void OwnChoiceInterface::LogAnswerCode(const wchar_t* what, const std::string& ret,
                                       const std::map<std::string, std::wstring>& reasons) const {
  auto it = reasons.find(ret);
  if (it != reasons.end())
    TradeLog(std::wstring(L"[self select] req ") + what + L" error " + W(ret) + L": " + it->second);
}

int OwnChoiceInterface::ParseGroupInfo_PC(const rapidjson::Document& doc, const ReqInfo&) {
  const rapidjson::Value* infos = TakenAnswers(doc, L"query", "grpstkInfos");
  if (infos == nullptr) return 0;
  SelfSelectData* local = GetLocal();
  SelfSelectData* server = GetRemote();
  // Edits made while the query was out: the service's groups are merged into them, not put over them.
  const bool localEdited = local->GetData() != server->GetData();
  std::vector<GroupItem> result;
  std::vector<GroupItem> answer;
  for (const auto& element : infos->GetArray()) {
    const GroupItem built = GroupFromAnswer(element, *this);
    answer.push_back(built);
    const GroupItem* mine = FindByGid(local->GetData(), built.gid);
    if (mine != nullptr && mine->ver == built.ver) {
      result.push_back(*mine);
    } else if (localEdited && mine != nullptr) {
      GroupItem merged = *mine;
      merged.gid = built.gid;
      merged.ver = built.ver;
      for (const MarketCode& code : built.stockList)
        if (!Has(merged.stockList, code)) merged.stockList.push_back(code);
      result.push_back(merged);
    } else {
      result.push_back(built);
    }
  }
  if (localEdited) {
    // Groups made locally since the query stay too; the upload below sends them.
    for (const GroupItem& group : local->GetData())
      if (FindByGid(result, group.gid) == nullptr || group.gid.empty()) {
        if (group.gid.empty() || FindByGid(answer, group.gid) == nullptr) result.push_back(group);
      }
    server->SetData(answer);
    local->SetData(result);
    DoSaveGroupInfo(true);
    RequestUploadAll("");
    return 1;
  }
  if (result == local->GetData()) {
    server->SetData(result);
    CheckSyncLocalChoice(nullptr);
  } else {
    server->SetData(result);
    local->SetData(result);
    DoSaveGroupInfo(false);
  }
  return 1;
}

int OwnChoiceInterface::ParseUpdateAll_PC(const rapidjson::Document& doc, const ReqInfo&) {
  const rapidjson::Value* answers = TakenAnswers(doc, L"update", "allresp");
  if (answers == nullptr) return 0;
  SelfSelectData* local = GetLocal();
  SelfSelectData* server = GetRemote();
  std::vector<GroupItem> result;
  bool repeat = false;
  for (const auto& element : answers->GetArray()) {
    const std::string ret = Text(element, "ret");
    const std::string name = Text(element, "name");
    if (ret == "0") {
      if (const GroupItem* r = FindByName(server->GetData(), name)) result.push_back(*r);
    } else if (ret == "1") {
      if (const GroupItem* l = FindByName(local->GetData(), name)) {
        GroupItem taken = *l;
        taken.gid = Text(element, "gid");
        taken.ver = Text(element, "ver");
        result.push_back(taken);
      }
    } else {
      repeat = true;
    }
  }
  if (repeat) {
    server->SetData(local->GetData());
    RequestGroupInfo_PC();
  } else {
    local->SetData(result);
    server->SetData(result);
    DoSaveGroupInfo(false);
  }
  BroadcastAfterUpload();
  return 1;
}

int OwnChoiceInterface::ParseSortGroup(const rapidjson::Document& doc, const ReqInfo&) {
  const rapidjson::Value* answers = TakenAnswers(doc, L"upload sort", "allresp");
  if (answers == nullptr) return 0;
  SelfSelectData* local = GetLocal();
  SelfSelectData* server = GetRemote();
  std::vector<GroupItem> copy = server->GetData();
  std::set<std::string> again;
  static const std::map<std::string, std::wstring> kReasons{
      {"0", L"\u672a\u64cd\u4f5c"},
      {"-9", L"sorting now"},
      {"-5", L"\u5ba2\u6237\u7aef\u7248\u672c\u4e0d\u76f8\u7b26\uff0c\u672a\u64cd\u4f5c"},
      {"-6", L"\u670d\u52a1\u7aef\u4e0d\u5b58\u5728\u8be5gid"},
      {"-20", L"gid\u4e3a\u7a7a"},
      {"-21", L"\u80a1\u7968\u53c2\u6570\u4e0d\u5408\u6cd5"},
      {"-1", L"failure"}};
  for (const auto& element : answers->GetArray()) {
    const std::string ret = Text(element, "ret");
    const std::string gid = Text(element, "gid");
    LogAnswerCode(L"upload sort", ret, kReasons);
    if (ret == "1") {
      const GroupItem* l = FindByGid(local->GetData(), gid);
      GroupItem* c = FindByGid(copy, gid);
      if (l != nullptr && c != nullptr) {
        *c = *l;
        c->ver = Text(element, "ver");
        c->gid = gid;
      }
    } else if (ret == "-9") {
      again.insert(gid);
    }
  }
  if (!again.empty()) {
    server->SetData(copy);
    RequestSortGroup(again);
  } else {
    local->SetData(copy);
    server->SetData(copy);
    DoSaveGroupInfo(false);
  }
  BroadcastAfterUpload();
  return 1;
}

int OwnChoiceInterface::ParseUploadAll_Add(const rapidjson::Document& doc, const ReqInfo& info) {
  const rapidjson::Value* answers = TakenAnswers(doc, L"upload add", "allresp");
  if (answers == nullptr) return 0;
  auto& local = GetLocal()->GetAllData();
  auto& server = GetRemote()->GetAllData();
  static const std::map<std::string, std::wstring> kReasons{
      {"-9", L"adding now"},          {"-1", L"failure"},      {"-2", L"groups extend"},
      {"-3", L"invalid name"},        {"-4", L"name exsits"},  {"-10", L"out of time"},
      {"-11", L"invalid stock code"}, {"-12", L"stock code exists"}};
  bool repeat = false;
  for (const auto& element : answers->GetArray()) {
    const std::string ret = Text(element, "ret");
    const std::string name = Text(element, "name");
    LogAnswerCode(L"upload add", ret, kReasons);
    GroupItem* l = FindByName(local, name);
    if (ret == "1") {
      const std::vector<MarketCode> codes = CodesFromWire(Text(element, "scs"));
      GroupItem* r = FindByName(server, name);
      if (r == nullptr) {
        GroupItem added;
        added.gid = Text(element, "gid");
        added.name = name;
        added.ver = Text(element, "ver");
        added.stockList = codes;
        if (l != nullptr) added.topList = l->topList;
        server.push_back(added);
      } else {
        r->gid = Text(element, "gid");
        r->ver = Text(element, "ver");
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
          if (!Has(r->stockList, *it)) r->stockList.insert(r->stockList.begin(), *it);
        if (l != nullptr) r->topList = l->topList;
      }
      if (l != nullptr) {
        l->gid = Text(element, "gid");
        l->ver = Text(element, "ver");
      }
    } else if (ret == "-9") {
      repeat = true;
    } else if (ret == "-12") {
      GroupItem* r = FindByName(server, name);
      if (l != nullptr && r != nullptr)
        for (const MarketCode& code : l->stockList)
          if (!Has(r->stockList, code)) r->stockList.insert(r->stockList.begin(), code);
    }
  }
  if (repeat) {
    RequestUploadAll("");
  } else if (auto pending = m_mapPendingDelete.find(info.reqId); pending != m_mapPendingDelete.end()) {
    const std::vector<GroupItem> deletions = pending->second;
    m_mapPendingDelete.erase(pending);
    RequestUploadAll(deletions, false, deletions);
  } else {
    DoSaveGroupInfo(GetLocal()->GetData() != GetRemote()->GetData());
  }
  BroadcastAfterUpload();
  return 1;
}

int OwnChoiceInterface::ParseUploadAll_Delete(const rapidjson::Document& doc, const ReqInfo&) {
  const rapidjson::Value* answers = TakenAnswers(doc, L"upload delete", "allresp");
  if (answers == nullptr) return 0;
  auto& local = GetLocal()->GetAllData();
  auto& server = GetRemote()->GetAllData();
  static const std::map<std::string, std::wstring> kReasons{
      {"-9", L"deleting now"},
      {"-1", L"failure"},
      {"-10", L"out of time"},
      {"-11", L"invalid stock code"},
      {"-13", L"stock code not exist"},
      {"-14", L"system group cannot delete"},
      {"-15", L"group not exist"},
      {"-16", L"top code not exist"}};
  bool repeat = false;
  for (const auto& element : answers->GetArray()) {
    const std::string ret = Text(element, "ret");
    const std::string name = Text(element, "name");
    LogAnswerCode(L"upload delete", ret, kReasons);
    GroupItem* l = FindByName(local, name);
    GroupItem* r = FindByName(server, name);
    if (ret == "1") {
      if (l == nullptr && r != nullptr) {
        server.erase(server.begin() + (r - server.data()));
      } else if (l != nullptr && r != nullptr) {
        *r = *l;
        r->ver = Text(element, "ver");
        r->gid = Text(element, "gid");
        l->gid = r->gid;
        l->ver = r->ver;
      }
    } else if (ret == "-9") {
      repeat = true;
    } else if (ret == "-13" && l != nullptr && r != nullptr) {
      std::erase_if(r->stockList, [&](const MarketCode& code) { return !Has(l->stockList, code); });
    }
  }
  DoSaveGroupInfo(GetLocal()->GetData() != GetRemote()->GetData());
  if (repeat) RequestUploadAll("");
  BroadcastAfterUpload();
  return 1;
}

int OwnChoiceInterface::ParseCheckGroupName_PC(const rapidjson::Document& doc, const ReqInfo& info) {
  m_strCheckNameError.Empty();
  if (State(doc) != 0) {
    m_strCheckNameError = W(Text(doc, "message")).c_str();
  } else {
    SelfSelectData* list = info.selectType == SELECT_TYPE_LOCAL ? GetLocal()
                           : info.selectType == SELECT_TYPE_EDIT ? GetTemp()
                                                                 : nullptr;
    if (list != nullptr && info.operType == 0) {
      if (list->AddGroup_PC(info.groupName, m_strCheckNameError, info.hWnd) && info.selectType == SELECT_TYPE_LOCAL)
        list->DoSaveLocal(info.groupName);
    } else if (list != nullptr && info.operType == 1) {
      list->ReNameGroup_PC(info.oldGroupName, info.groupName);
    }
  }
  auto& post = GetWatchListHooks().postCheckNameResult;
  if (info.hWnd != nullptr && post) post(info.hWnd, m_strCheckNameError.IsEmpty() ? 0 : 1);
  return 1;
}

}  // namespace DERURIR
