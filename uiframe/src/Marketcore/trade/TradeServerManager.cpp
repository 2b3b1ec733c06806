#include "Marketcore/TradeServerManager.h"

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ConfigRoot.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/TradeLog.h"
#include "markup/Markup.h"
#include "win/crt.h"
#include "win/path.h"

namespace {

CTradeServerManager* g_manager = nullptr;

// Releases a manager nobody released when the library unloads.
struct ManagerGarbo {
  ~ManagerGarbo() { CTradeServerManager::ReleaseInstance(); }
} g_garbo;

constexpr const wchar_t* kTcpNames[CTradeServerManager::kTcpTypeCount] = {
    L"derurir_trade_host", L"ctp_trade_host", L"ctp_quote_host", L"ctp_sim_trade_host", L"ctp_sim_quote_host"};

constexpr const wchar_t* kHttpNames[CTradeServerManager::kHttpTypeCount] = {
    L"derurir_trade_host", L"derurir_cond_host", L"derurir_cond_host_new", L"derurir_hand_back",
    L"derurir_hand_back_new", L"quote_table_host", L"quote_switch_host", L"quote_risk_warning", L"user_feedback",
    L"user_feedback_left", L"derurir_push_host", L"derurir_cond_open_host", L"derurir_cond_open_host_new",
    L"dragon_tiger_host", L"f10_host", L"f10_qq_host", L"industrial_chain_host", L"graph_draw_host",
    L"graph_draw_host_new", L"derurir_session", L"stock_bar", L"own_choic_host", L"own_choic_derurir",
    L"own_choic_host_pc", L"account_recover_graph", L"account_recover", L"derurir_variety_host",
    L"derurir_news_host", L"survey_questionnaire_host", L"price_remind_host", L"sim_trade_host",
    L"sim_trade_bh_host", L"data_statistics_host", L"stock_bar_new", L"stock_bar_article", L"account_recover_new",
    L"derurir_news_host_new", L"derurir_news_host_vz_new", L"navi_config_host", L"messagebox_host",
    L"account_analysis_host", L"trade_day_host", L"trade_time_host", L"trade_account_warning_host",
    L"trade_identitycard_warning_host", L"dot_dormancy_host", L"feedback_upload", L"feedback_upload_host",
    L"trade_history_order_host", L"related_stock", L"custom_history_kline", L"option_details", L"option_open",
    L"custom_record_user_activity", L"client_config_info", L"update_server_host", L"mine_server_host",
    L"cme_server_host", L"quote_replay_server_host", L"sim_trade_cloud_host", L"data_host",
    L"sim_trade_cloud_details", L"", L"tjxq_host", L"lxzb_host", L"probe_host"};

bool LoadDoc(CMarkup& doc, const std::wstring& path) { return doc.Load(path.c_str()) && doc.IsWellFormed(); }

// Enters root/server; false when either is missing.
bool EnterServer(CMarkup& doc) {
  doc.ResetPos();
  if (!doc.FindElem() || !doc.IntoElem()) return false;
  return doc.FindElem(L"server") && doc.IntoElem();
}

template <class Entry, class Read>
void ReadTypeList(CMarkup& doc, const wchar_t* name, std::vector<Entry>& out, Read read) {
  out.clear();
  if (name[0] == 0) return;
  doc.ResetMainPos();  // each type searches from the first child of `server`
  if (!doc.FindElem(name) || !doc.IntoElem()) return;
  while (doc.FindElem(L"host")) out.push_back(read(doc));
  doc.OutOfElem();
}

void RunHook(const std::function<void(CTradeServerManager&)>& hook, CTradeServerManager& m, const char* what) {
  if (hook)
    hook(m);
  else
    NoteMissingNeighbour(what);
}

}  // namespace

TradeServerManagerHooks& GetTradeServerManagerHooks() {
  static TradeServerManagerHooks hooks;
  return hooks;
}

TradeProxySettings& GetTradeProxySettings() {
  static TradeProxySettings settings;
  return settings;
}

const wchar_t* CTradeServerManager::TcpElementName(int type) {
  return type >= 0 && type < kTcpTypeCount ? kTcpNames[type] : L"";
}
const wchar_t* CTradeServerManager::HttpElementName(int type) {
  return type >= 0 && type < kHttpTypeCount ? kHttpNames[type] : L"";
}

void CTradeServerManager::GetHttpServerLists(std::map<int, CString>& out) const {
  out.clear();
  for (int t = 0; t < kHttpTypeCount; ++t)
    if (kHttpNames[t][0] != 0) out[t] = kHttpNames[t];
}

std::wstring CTradeServerManager::TradePath() {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\trade\\";
}
std::wstring CTradeServerManager::UserSkeletonPath() { return TradePath() + L"config\\skeleton.xml"; }
std::wstring CTradeServerManager::InstallSkeletonPath() { return GetExeDirectory() + L"\\trade\\config\\skeleton.xml"; }
std::wstring CTradeServerManager::CandidateSkeletonPath() { return TradePath() + L"config\\skeleton_tmp.xml"; }

CTradeServerManager* CTradeServerManager::GetInstance() {
  if (!g_manager) g_manager = new CTradeServerManager();
  return g_manager;
}

void CTradeServerManager::ReleaseInstance() {
  CTradeServerManager* m = g_manager;
  g_manager = nullptr;
  delete m;
}

bool CTradeServerManager::IsInstanced() { return g_manager != nullptr; }

CTradeServerManager::CTradeServerManager() {
  const std::wstring conf = TradePath() + L"config";
  SHCreateDirectoryExW(nullptr, conf.c_str(), nullptr);
  const std::wstring user = UserSkeletonPath();
  const std::wstring install = InstallSkeletonPath();
  if (!PathFileExistsW(user.c_str()) && PathFileExistsW(install.c_str())) CopyFileW(install.c_str(), user.c_str(), TRUE);
  LoadConfigInfo();
  InitSkeletonMD5ServerAddr();
  InitSkeletonServerAddr();
}

CTradeServerManager::~CTradeServerManager() { EndDownLoadHttpFile(); }

void CTradeServerManager::LoadConfigInfo() {
  TradeServerManagerHooks& h = GetTradeServerManagerHooks();
  LoadConfigSecInfo();
  LoadHttpServerLists();
  LoadProxyServerListCfg();
  LoadTcpServerLists();
  RunHook(h.loadNoticeInfo, *this, "server notices (LoadNoticeInfo)");
}

bool CTradeServerManager::PreLoadConfigInfo() {
  return PreLoadConfigSecInfo() && PreLoadHttpServerLists() && PreLoadTcpServerLists();
}

int CTradeServerManager::LoadTcpServerLists() {
  CMarkup doc;
  if (!LoadDoc(doc, UserSkeletonPath())) return 0;
  tcp_.clear();
  const bool inServer = EnterServer(doc);
  for (int t = 0; t < kTcpTypeCount; ++t) {
    List<SERVER_HOST_INFO>& list = tcp_[t];
    if (inServer) {
      ReadTypeList(doc, kTcpNames[t], list.entries, [](CMarkup& d) {
        SERVER_HOST_INFO e;
        e.name = d.GetAttrib(L"name").GetString();
        e.ip = d.GetAttrib(L"ip").GetString();
        e.port = _wtoi(d.GetAttrib(L"port"));
        e.valid = true;
        return e;
      });
    }
    list.current = list.entries.empty() ? -1 : 0;
  }
  return 1;
}

int CTradeServerManager::LoadHttpServerLists() {
  CMarkup doc;
  if (!LoadDoc(doc, UserSkeletonPath())) return 0;
  http_.clear();
  const bool inServer = EnterServer(doc);
  for (int t = 0; t < kHttpTypeCount; ++t) {
    List<HTTP_SERVER_INFO>& list = http_[t];
    if (inServer) {
      ReadTypeList(doc, kHttpNames[t], list.entries, [](CMarkup& d) {
        HTTP_SERVER_INFO e;
        e.power = _wtoi(d.GetAttrib(L"power"));
        e.locate = d.GetAttrib(L"locate");
        e.root = d.GetAttrib(L"root");
        e.name = d.GetAttrib(L"name");
        return e;
      });
    }
    list.current = list.entries.empty() ? -1 : 0;
  }
  return 1;
}

bool CTradeServerManager::PreLoadServerLists(const wchar_t* check, const std::vector<int>& types, bool tcp) {
  const std::wstring path = CandidateSkeletonPath();
  auto fail = [&](const wchar_t* format, const wchar_t* element = L"") {
    TradeLogF(format, check, path.c_str(), element);
    return false;
  };
  if (path.empty()) return fail(L"TradeServer----- %s:文件[%s]不存在");
  CMarkup doc;
  if (!LoadDoc(doc, path)) return fail(L"TradeServer----- %s:load文件[%s]失败");
  if (!doc.FindElem() || !doc.IntoElem()) return fail(L"TradeServer----- %s:文件[%s]无根节点");
  if (!doc.FindElem(L"server") || !doc.IntoElem()) return fail(L"TradeServer----- %s:文件[%s]无<server>配置节点");
  for (int t : types) {
    const wchar_t* name = tcp ? kTcpNames[t] : kHttpNames[t];
    if (name[0] == 0) continue;
    doc.ResetMainPos();
    if (!doc.FindElem(name)) return fail(L"TradeServer----- %s:文件[%s]无<%s>配置节点", name);
    if (!doc.FindChildElem(L"host")) return fail(L"TradeServer----- %s:文件[%s] <%s>配置节点无host记录", name);
  }
  TradeLogF(L"TradeServer----- 文件[%s]:%s预读成功", path.c_str(), check);
  return true;
}

bool CTradeServerManager::PreLoadTcpServerLists() {
  return PreLoadServerLists(L"PreLoadTcpServerLists", {DERURIR_TRADE_HOST}, true);
}

bool CTradeServerManager::PreLoadHttpServerLists() {
  std::vector<int> types;
  for (int t = 0; t < kHttpTypeCount; ++t) types.push_back(t);
  return PreLoadServerLists(L"PreLoadHttpServerLists", types, false);
}

int CTradeServerManager::GetTcpServerList(int type, std::vector<SERVER_HOST_INFO>& out) {
  out = tcp_[type].entries;
  return 1;
}

int CTradeServerManager::GetHttpServerList(int type, std::vector<HTTP_SERVER_INFO>& out) {
  out = http_[type].entries;
  return static_cast<int>(out.size());
}

const SERVER_HOST_INFO* CTradeServerManager::GetCurrentTcpServer(int type) {
  const List<SERVER_HOST_INFO>& l = tcp_[type];
  if (l.current < 0 || l.current >= static_cast<int>(l.entries.size())) return nullptr;
  return &l.entries[static_cast<size_t>(l.current)];
}

const CTradeServerManager::HTTP_SERVER_INFO* CTradeServerManager::GetCurrentHttpServer(int type) {
  return GetHttpServerByIdx(type, http_[type].current);
}

const CTradeServerManager::HTTP_SERVER_INFO* CTradeServerManager::GetHttpServerByIdx(int type, int index) {
  const List<HTTP_SERVER_INFO>& l = http_[type];
  if (index < 0 || index >= static_cast<int>(l.entries.size())) return nullptr;
  return &l.entries[static_cast<size_t>(index)];
}

int CTradeServerManager::SetHttpServerIdx(int type, int index) {
  List<HTTP_SERVER_INFO>& l = http_[type];
  if (index < 0 || index >= static_cast<int>(l.entries.size())) return 0;
  l.current = index;
  return 1;
}

int CTradeServerManager::GetDerurirServer(const std::string&, int index, std::wstring& ip, int& port) {
  const std::vector<SERVER_HOST_INFO> list = tcp_[DERURIR_TRADE_HOST].entries;
  if (list.empty()) return 0;
  if (index < 0 || index >= static_cast<int>(list.size())) index = 0;
  ip = list[static_cast<size_t>(index)].ip;
  port = list[static_cast<size_t>(index)].port;
  return 1;
}

void CTradeServerManager::GetDerurirServerList(std::vector<HTTP_SERVER_INFO>& out) { GetHttpServerList(0, out); }

namespace {
const CTradeServerManager::HTTP_SERVER_INFO* FirstEntry(int type) {
  return CTradeServerManager::GetInstance()->GetHttpServerByIdx(type, 0);
}
}  // namespace

CString GetTradeServerAddr(int type) {
  const auto* e = FirstEntry(type);
  return e ? e->root + e->locate : CString();
}
CString GetTradeServerLocateAddr(int type) {
  const auto* e = FirstEntry(type);
  return e ? e->locate : CString();
}
CString GetTradeServerRootAddr(int type) {
  const auto* e = FirstEntry(type);
  return e ? e->root : CString();
}
