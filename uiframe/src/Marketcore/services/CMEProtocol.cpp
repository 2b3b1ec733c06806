#include "Marketcore/CMEProtocol.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <memory>

#include "Marketcore/JsonReaders.h"
#include "Marketcore/ReqHttpToJson.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"

namespace {

constexpr wchar_t kQueryPath[] = L"/agreementSvc/useragreement/queryStatus";
constexpr wchar_t kSignPath[] = L"/agreementSvc/useragreement/sign";
constexpr int kAgreementServiceType = 57;
constexpr int kRefreshCommand = 84;
constexpr int kQuoteServerType = 5;

bool CurrentUser(PassportUserInfo& user) {
  const MarketcoreHooks& h = GetMarketcoreHooks();
  if (!h.getLastPassportUser || !h.getLastPassportUser(user)) return false;
  return !user.guest && !user.name.empty() && user.name != L"guest";
}

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void Member(JsonWriter& w, const char* key, const std::string& value) {
  w.Key(key);
  w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

}  // namespace

CCMEProtocol* CCMEProtocol::m_pInstance = nullptr;

CCMEProtocol* CCMEProtocol::GetInstance() {
  if (m_pInstance == nullptr) m_pInstance = new CCMEProtocol();
  return m_pInstance;
}

void CCMEProtocol::ReleaseInstance() {
  delete m_pInstance;
  m_pInstance = nullptr;
}

CCMEProtocol::CCMEProtocol() { InitAllParser(); }

CCMEProtocol::~CCMEProtocol() {
  for (ReqHttpToJson* obj : m_vecBusy) delete obj;
  for (ReqHttpToJson* obj : m_vecIdle) delete obj;
  m_vecBusy.clear();
  m_vecIdle.clear();
  m_nLastRequestId = 0;
}

bool CCMEProtocol::AddParser(std::map<int, Parser>& parsers, int kind, const Parser& parser) {
  if (parsers.count(kind) != 0) return false;
  parsers[kind] += parser;
  return true;
}

void CCMEProtocol::InitAllParser() {
  AddParser(m_mapParser, kQueryStatus, Parser(this, &CCMEProtocol::ParseQueryStatus));
  AddParser(m_mapParser, kSignCME, Parser(this, &CCMEProtocol::ParseSignCME));
}

ReqHttpToJson* CCMEProtocol::GetHttpObj() {
  ReqHttpToJson* obj = nullptr;
  auto idle = std::find_if(m_vecIdle.begin(), m_vecIdle.end(), [](ReqHttpToJson* r) { return !r->IsRunning(); });
  if (idle != m_vecIdle.end()) {
    obj = *idle;
    m_vecIdle.erase(idle);
  } else {
    obj = new ReqHttpToJson();
    obj->OnWorkEnd += vex::delegate<void(int)>(this, &CCMEProtocol::OnHttpWorkEnd);
  }
  m_vecBusy.push_back(obj);
  return obj;
}

void CCMEProtocol::ReleaseHttpObj(ReqHttpToJson* obj) {
  if (obj == nullptr) return;
  auto it = std::find(m_vecBusy.begin(), m_vecBusy.end(), obj);
  if (it != m_vecBusy.end()) m_vecBusy.erase(it);
  m_vecIdle.push_back(obj);
}

std::wstring CCMEProtocol::GetServerAddr() const {
  const MarketcoreHooks& h = GetMarketcoreHooks();
  std::wstring addr = h.getHttpServerByIdx ? h.getHttpServerByIdx(kAgreementServiceType, 0) : std::wstring();
  return addr.empty() ? GetWebServiceSettings().agreementAddress : addr;
}

int CCMEProtocol::Send(int kind, const wchar_t* path, const std::string& body, bool announce) {
  ReqHttpToJson* obj = GetHttpObj();
  if (obj == nullptr) return 0;
  const int id = ++m_nLastRequestId;
  m_mapRequestKind[id] = kind;
  m_mapRequestObj[id] = obj;
  if (kind == kQueryStatus) m_mapAnnounce[id] = announce;
  const MarketcoreHooks& h = GetMarketcoreHooks();
  const std::wstring headers = h.getHttpCommonHeader ? h.getHttpCommonHeader() : std::wstring();
  const std::wstring url = GetServerAddr() + path;
  obj->Start(id, url.c_str(), headers.c_str(), body.data(), static_cast<unsigned>(body.size()));
  return id;
}

namespace {

// The compact JSON body: the passport tokens, then the given members in order.
std::string RequestBody(const PassportUserInfo& user, std::initializer_list<std::pair<const char*, std::string>> more) {
  rapidjson::StringBuffer buffer;
  JsonWriter w(buffer);
  w.StartObject();
  Member(w, "source", "futurepc");
  Member(w, "ctoken", WideToGbk(user.ctoken.c_str()));
  Member(w, "utoken", WideToGbk(user.utoken.c_str()));
  for (const auto& [key, value] : more) Member(w, key, value);
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

int CCMEProtocol::QueryStatus(bool announce) {
  PassportUserInfo user;
  if (!CurrentUser(user)) return 0;
  return Send(kQueryStatus, kQueryPath, RequestBody(user, {}), announce);
}

int CCMEProtocol::SignCME(const std::string& name, const std::string& career, const std::string& area) {
  PassportUserInfo user;
  if (!CurrentUser(user)) return 0;
  return Send(kSignCME, kSignPath, RequestBody(user, {{"name", name}, {"career", career}, {"area", area}}), false);
}

bool CCMEProtocol::IsSignedUser(const std::string& uid) const {
  auto it = m_mapSigned.find(uid);
  return it != m_mapSigned.end() && it->second;
}

void CCMEProtocol::RegistDataReceiveCallback(int kind, Callback callback, bool unregister) {
  if (!unregister) {
    m_mapCallback[kind] += callback;
    return;
  }
  auto it = m_mapCallback.find(kind);
  if (it != m_mapCallback.end()) it->second -= callback;
}

void CCMEProtocol::OnHttpWorkEnd(int requestId) {
  auto kindIt = m_mapRequestKind.find(requestId);
  if (kindIt == m_mapRequestKind.end()) return;
  const int kind = kindIt->second;
  auto parserIt = m_mapParser.find(kind);
  if (parserIt == m_mapParser.end()) return;
  auto objIt = m_mapRequestObj.find(requestId);
  if (objIt == m_mapRequestObj.end() || objIt->second == nullptr) return;
  ReqHttpToJson* obj = objIt->second;
  auto announceIt = m_mapAnnounce.find(requestId);
  const bool announce = announceIt != m_mapAnnounce.end() && announceIt->second;
  // Every end forgets its request, so the tables do not grow with failed requests.
  m_mapRequestKind.erase(kindIt);
  m_mapRequestObj.erase(objIt);
  if (announceIt != m_mapAnnounce.end()) m_mapAnnounce.erase(announceIt);

  RspInfo info;
  info.requestId = requestId;
  info.extra2 = announce ? 1 : 0;
  if (!obj->GetErrorMessage().IsEmpty()) {
    info.resultCode = -1;
    info.message = obj->GetErrorMessage();
    ReleaseHttpObj(obj);
    auto cb = m_mapCallback.find(kind);
    if (cb != m_mapCallback.end()) {
      Callback callbacks(cb->second);  // a callback may register or unregister others
      callbacks(info);
    }
    return;
  }
  std::unique_ptr<rapidjson::Document> doc(obj->ExtractResult());
  info.resultCode = -1;
  JsonGetInt(info.resultCode, *doc, "code");
  JsonGetCString(info.message, *doc, "message");
  Parser parser(parserIt->second);
  parser(*doc, info);
  auto cb = m_mapCallback.find(kind);
  if (cb != m_mapCallback.end()) {
    Callback callbacks(cb->second);
    callbacks(info);
  }
  ReleaseHttpObj(obj);
}

int CCMEProtocol::ParseQueryStatus(const rapidjson::Document& doc, const RspInfo& info) {
  auto data = doc.IsObject() ? doc.FindMember("data") : doc.MemberEnd();
  if (!doc.IsObject() || data == doc.MemberEnd() || !data->value.IsObject()) return 0;
  std::string uid;
  JsonGetString(uid, data->value, "uid", true);
  int status = 0;
  if (!JsonGetInt(status, data->value, "status")) return 0;  // no state to record
  if (uid.empty()) return 1;
  m_mapSigned[uid] = status == 1;
  const MarketcoreHooks& h = GetMarketcoreHooks();
  if (h.setCMEMarketSignInfo) h.setCMEMarketSignInfo(uid, status != 0);
  if (status == 1 && info.extra2 != 0) {
    if (h.postBroadcastCommand) h.postBroadcastCommand(kRefreshCommand, 0);
    if (h.reconnectQuoteServer) h.reconnectQuoteServer(kQuoteServerType);
  }
  return 1;
}

int CCMEProtocol::ParseSignCME(const rapidjson::Document& doc, const RspInfo&) {
  auto data = doc.IsObject() ? doc.FindMember("data") : doc.MemberEnd();
  return doc.IsObject() && data != doc.MemberEnd() && data->value.IsObject() ? 1 : 0;
}
