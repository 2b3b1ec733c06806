#include "Marketcore/AccountWarning.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <thread>

#include "DuidlgFactory.h"
#include "FrameInterfaces.h"
#include "GlobalEnv.h"
#include "Marketcore/ConfigRoot.h"
#include "Marketcore/Digests.h"
#include "Marketcore/DuiDialogOps.h"
#include "Marketcore/JsonReaders.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/ReqHttpToJson.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeSideHooks.h"
#include "win/profile.h"

namespace AccountWarning {

// The status and "result" of an ended status request: −1 on a failed transfer or an answer without an
// integer status or an object result. Logs the msg (twice when the status is not 1) or the error text.
struct Answer {
  std::unique_ptr<rapidjson::Document> doc;
  int status = -1;
  const rapidjson::Value* result = nullptr;
  bool failed = false;
};
Answer Interpret(const std::string& body, int kind, bool withResult);

AccountWarningInterface* AccountWarningInterface::m_pInstance = nullptr;

namespace {

constexpr wchar_t kStateFile[] = L"\\data\\config\\accountWarrning.ini";
constexpr int kWarningDialogId = 43;
constexpr size_t kMaxRememberedAccounts = 64;  // the check-time section is started afresh past this
constexpr size_t kMaxLoggedChars = 1024;

struct Endpoint {
  int serverType;
  const wchar_t* logName;
};
constexpr Endpoint kEndpoints[] = {
    {43, L"AccountWarning"}, {44, L"CardWarning"}, {44, L"ContactWarning"}, {45, L"AccountDot"}};

void Log(int kind, const std::wstring& text) {
  WriteServiceLog(kEndpoints[kind].logName, text.substr(0, kMaxLoggedChars), 20000);
}

bool TradeLogin(TradeLoginInfo& login) {
  const auto& hook = GetTradeSideHooks().currentTradeLogin;
  return hook && hook(login) && !login.account.empty();
}

std::string Call(const std::function<std::string()>& f) { return f ? f() : std::string(); }

int ServerDate() {
  const auto& now = GetTradeSideHooks().serverDateTime;
  const time_t clock = now ? now() : 0;
  tm local{};
  if (!clock || !localtime_r(&clock, &local)) return 0;
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::string ServerDateTimeText() {
  const auto& now = GetTradeSideHooks().serverDateTime;
  const time_t clock = now ? now() : 0;
  tm local{};
  localtime_r(&clock, &local);
  // Room for any value of the fields, so no year is cut; the year is widened before 1900 is added, since a
  // server clock may be anything localtime_r accepts.
  char text[96];
  std::snprintf(text, sizeof text, "%lld-%02d-%02d %02d:%02d:%02d", 1900LL + local.tm_year, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void Member(Writer& w, const char* name, const std::string& value) {
  w.Key(name);
  w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// A member of "result" read as text and turned into a number; 0 when missing or not a text.
int32_t ResultInt(const rapidjson::Value& result, const char* name) {
  std::string text;
  if (!JsonGetString(text, result, name)) return 0;
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

time_t LocalMidnight(int32_t date) {
  tm t{};
  t.tm_year = date / 10000 - 1900;
  t.tm_mon = date / 100 % 100 - 1;
  t.tm_mday = date % 100;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

}  // namespace

int32_t DaysBetween(int32_t from, int32_t to) {
  if (to < from) return -1;
  if (to == from) return 0;
  const time_t a = LocalMidnight(from), b = LocalMidnight(to);
  if (a == -1 || b == -1) return 9999;
  return static_cast<int32_t>((b - a) / 86400);
}

AccountWarningInterface* AccountWarningInterface::GetInstance() {
  if (!m_pInstance) m_pInstance = new AccountWarningInterface;
  return m_pInstance;
}

void AccountWarningInterface::ReleaseInstance() {
  delete m_pInstance;
  m_pInstance = nullptr;
}

AccountWarningInterface::~AccountWarningInterface() {
  for (ReqHttpToJson*& request : m_requests) delete std::exchange(request, nullptr);
}

int AccountWarningInterface::RequestAccountWarningInfo(unsigned int window) {
  pendingAnswers = 3;
  warningsToShow.clear();
  TradeLoginInfo login;
  if (!TradeLogin(login)) return 0;
  const std::wstring file = GetUserConfigPath(kStateFile);
  wchar_t stored[101] = {};
  GetPrivateProfileStringW(L"CheckTime", login.account.c_str(), L"0", stored, 101, file.c_str());
  const int today = ServerDate();
  if (std::wcstol(stored, nullptr, 10) == today) return 0;
  // Bounded: a machine that saw very many accounts starts the section afresh.
  wchar_t keys[8192] = {};
  const DWORD length = GetPrivateProfileStringW(L"CheckTime", nullptr, L"", keys, 8192, file.c_str());
  size_t count = 0;
  for (DWORD i = 0; i < length; i += static_cast<DWORD>(std::wcslen(keys + i)) + 1) ++count;
  if (count >= kMaxRememberedAccounts) WritePrivateProfileStringW(L"CheckTime", nullptr, nullptr, file.c_str());
  WritePrivateProfileStringW(L"CheckTime", login.account.c_str(), std::to_wstring(today).c_str(), file.c_str());
  RequestAccountStatus();
  RequestCardStatus();
  RequestContactStatus();
  accountShown = cardShown = contactShown = false;
  ownerWindow = window;
  return 0;
}

ReqHttpToJson* AccountWarningInterface::Renew(Kind kind) {
  delete m_requests[kind];  // ends its transfer
  auto* request = new ReqHttpToJson;
  using End = void (AccountWarningInterface::*)(int);
  static constexpr End kEnds[] = {&AccountWarningInterface::OnHttpWorkEndAccountStatus,
                                  &AccountWarningInterface::OnHttpWorkEndCardStatus,
                                  &AccountWarningInterface::OnHttpWorkEndContactStatus,
                                  &AccountWarningInterface::OnHttpWorkEndAccountDot};
  request->OnWorkEnd += vex::delegate<void(int)>(this, kEnds[kind]);
  m_requests[kind] = request;
  return request;
}

int AccountWarningInterface::RequestAccountStatus() { return RequestStatus(kAccount); }
int AccountWarningInterface::RequestCardStatus() { return RequestStatus(kCard); }
int AccountWarningInterface::RequestContactStatus() { return RequestStatus(kContact); }

namespace {

void Post(ReqHttpToJson* request, int id, int serverType, const std::string& body, const std::string& key) {
  const std::string sealed = AESEncrypt::EncryptJsonData(body, key);
  const MarketcoreHooks& hooks = GetMarketcoreHooks();
  const std::wstring url = hooks.getTradeServerAddr ? hooks.getTradeServerAddr(serverType) : std::wstring();
  const std::wstring headers = hooks.getHttpCommonHeader ? hooks.getHttpCommonHeader() : std::wstring();
  request->Start(id, url.c_str(), headers.c_str(), sealed.data(), static_cast<unsigned>(sealed.size()));
}

}  // namespace

int AccountWarningInterface::RequestStatus(Kind kind) {
  ReqHttpToJson* request = Renew(kind);
  TradeLoginInfo login;
  if (!TradeLogin(login)) return 0;
  const TradeSideHooks& hooks = GetTradeSideHooks();
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.StartObject();
  Member(w, "account", WStringToGbk(login.account));
  Member(w, "token", Call(hooks.token));
  Member(w, "deviceId", Call(hooks.deviceId));
  Member(w, "sessionId", Call(hooks.tradeSessionId));
  Member(w, "brokerId", hooks.brokerId ? hooks.brokerId(login.account) : std::string("7070"));
  w.EndObject();
  Post(request, ++requestCounter, kEndpoints[kind].serverType, buffer.GetString(),
       GetAccountServiceSettings().accountKey);
  return 0;
}

int AccountWarningInterface::ReqAccountDot(std::string eventType, std::string eventStatus, std::string eventTime) {
  return RequestEvent(true, eventType, eventStatus, eventTime);
}

int AccountWarningInterface::ReqDataLog(std::string eventType, std::string eventStatus, std::string eventTime) {
  return RequestEvent(false, eventType, eventStatus, eventTime);
}

int AccountWarningInterface::RequestEvent(bool dot, const std::string& type, const std::string& status,
                                          const std::string& time) {
  ReqHttpToJson* request = Renew(kEvent);
  TradeLoginInfo login;
  const bool loggedIn = TradeLogin(login);
  if (dot && !loggedIn) return 0;
  const TradeSideHooks& hooks = GetTradeSideHooks();
  PassportUserInfo user;
  const auto& last = GetMarketcoreHooks().getLastPassportUser;
  const std::string userId = last && last(user) ? WStringToGbk(user.uid) : std::string();
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.StartObject();
  Member(w, "account", loggedIn ? WStringToGbk(login.account) : std::string());
  Member(w, "userId", userId);
  if (dot) Member(w, "token", Call(hooks.token));
  Member(w, "deviceId", Call(hooks.deviceId));
  if (dot) {
    Member(w, "sessionId", Call(hooks.tradeSessionId));
    Member(w, "brokerId", hooks.brokerId ? hooks.brokerId(login.account) : std::string("7070"));
  }
  Member(w, "appVersion", hooks.tradeVersion ? WStringToGbk(hooks.tradeVersion(false)) : std::string());
  Member(w, "appVersionCode", "");
  Member(w, "platForm", "pc");
  Member(w, "products", "vz");
  Member(w, "platFormVersion", hooks.platformName ? WStringToGbk(hooks.platformName()) : std::string());
  Member(w, "device", "");
  Member(w, "deviceVersion", "");
  Member(w, "eventType", type);
  Member(w, "eventStatus", status);
  Member(w, "eventTime", time.empty() ? ServerDateTimeText() : time);
  w.EndObject();
  Post(request, ++requestCounter, kEndpoints[kEvent].serverType, buffer.GetString(),
       GetAccountServiceSettings().eventKey);
  return 0;
}

namespace {


Answer InterpretDocument(std::unique_ptr<rapidjson::Document> doc, int kind, bool withResult) {
  Answer answer;
  answer.doc = std::move(doc);
  const rapidjson::Value& root = *answer.doc;
  std::wstring msg;
  JsonGetWString(msg, root, "msg");
  JsonGetInt(answer.status, root, "status");
  Log(kind, msg);
  if (answer.status != 1) Log(kind, msg);
  if (withResult && answer.status == 1) {
    const auto it = root.IsObject() ? root.FindMember("result") : root.MemberEnd();
    if (root.IsObject() && it != root.MemberEnd() && it->value.IsObject()) answer.result = &it->value;
    else answer.status = -1;
  }
  return answer;
}

Answer Read(ReqHttpToJson* request, int kind, bool withResult) {
  if (!request || !request->GetErrorMessage().IsEmpty()) {
    if (request) Log(kind, request->GetErrorMessage().GetString());
    Answer failed;
    failed.failed = true;
    return failed;
  }
  return InterpretDocument(std::unique_ptr<rapidjson::Document>(request->ExtractResult()), kind, withResult);
}

}  // namespace

Answer Interpret(const std::string& body, int kind, bool withResult) {
  auto doc = std::make_unique<rapidjson::Document>();
  doc->Parse(body.c_str(), body.size());
  if (doc->HasParseError()) doc->SetNull();
  return InterpretDocument(std::move(doc), kind, withResult);
}

void AccountWarningInterface::Queue(int32_t kind) {
  if (std::find(warningsToShow.begin(), warningsToShow.end(), kind) == warningsToShow.end())
    warningsToShow.push_back(kind);
}

// Interprets a read answer of a status kind into the answer members and the warnings to show.
void AccountWarningInterface::ApplyStatus(int kind, Answer& answer) {
  if (answer.status != 1) return;
  const rapidjson::Value& result = *answer.result;
  switch (kind) {
    case kAccount:
      primaryStatus = ResultInt(result, "primaryStatus");
      willBeFreezeDate = thresholdDays = 0;
      if (primaryStatus > 0) {
        willBeFreezeDate = ResultInt(result, "willBeFreezeDate");
        thresholdDays = ResultInt(result, "thresholdDays");
      }
      if (willBeFreezeDate > 0) daysToFreeze = DaysBetween(ServerDate(), willBeFreezeDate);
      if (primaryStatus == 0 || willBeFreezeDate > 0) Queue(0);
      break;
    case kCard: {
      remindDays = ResultInt(result, "remindDays");
      std::string end;
      if (!JsonGetString(end, result, "idCardValidityEnd") || end.empty()) return;  // counts as status -1
      idCardValidityEnd = static_cast<int32_t>(std::strtol(end.c_str(), nullptr, 10));
      cardShown = false;
      daysToCardEnd = DaysBetween(ServerDate(), idCardValidityEnd);
      if (remindDays >= daysToCardEnd) Queue(1);
      break;
    }
    case kContact: {
      std::string lost;
      JsonGetString(lost, result, "lostContactStatus");
      lostContact = lost == "-1";
      CString mobile;
      JsonGetCString(mobile, result, "mobileInfo");
      ProcessMobileInfo(mobile);
      mobileTail = mobile;
      contactShown = false;
      if (lostContact) {
        if (const auto& record = GetTradeSideHooks().recordUserEvent) record(221, L"contact.popup");
        Queue(2);
      }
      break;
    }
    default: break;
  }
}

void AccountWarningInterface::OnHttpWorkEndAccountStatus(int) {
  Answer answer = Read(m_requests[kAccount], kAccount, true);
  ApplyStatus(kAccount, answer);
  HandlePendingRequests();
}

void AccountWarningInterface::OnHttpWorkEndCardStatus(int) {
  Answer answer = Read(m_requests[kCard], kCard, true);
  ApplyStatus(kCard, answer);
  HandlePendingRequests();
}

void AccountWarningInterface::OnHttpWorkEndContactStatus(int) {
  Answer answer = Read(m_requests[kContact], kContact, true);
  ApplyStatus(kContact, answer);
  HandlePendingRequests();
}

void AccountWarningInterface::ApplyAnswerBody(int kind, const std::string& body) {
  if (kind < kAccount || kind > kContact) return;
  Answer answer = Interpret(body, kind, true);
  ApplyStatus(kind, answer);
}

void AccountWarningInterface::OnHttpWorkEndAccountDot(int) { Read(m_requests[kEvent], kEvent, false); }

void AccountWarningInterface::ProcessMobileInfo(CString& text) {
  CString digits;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] >= L'0' && text[i] <= L'9') digits += text[i];
  text = digits.GetLength() == 4 ? digits : CString();
}

void AccountWarningInterface::HandlePendingRequests() {
  if (--pendingAnswers <= 0) ShowWarningsInOrder();
}

void AccountWarningInterface::ShowWarningsInOrder() {
  std::sort(warningsToShow.begin(), warningsToShow.end());
  for (const int32_t kind : warningsToShow) {
    CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
    CComPtr<IUnknown> holder = env ? env->m_pDuidlgFactory : nullptr;
    auto* factory = dynamic_cast<IDuidlgFactory*>(holder.p);
    if (!factory) return;
    // Checked before the factory makes a window that could never be shown.
    const DuiDialogOps& ops = GetDuiDialogOps();
    if (!ops.Complete()) {
      NoteMissingNeighbour("dialog parameter and modal operations (DuiLib dialog layer)");
      return;
    }
    DuiLib::CWindowWnd* dialog = factory->GetModalDialog(kWarningDialogId, env->m_hMainFrameWnd, true);
    if (!dialog) return;
    CComPtr<CPackager<int>> param(new CPackager<int>);
    param->m_data = kind;
    ops.setParam(dialog, param);
    ops.doModal(dialog);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  warningsToShow.clear();
}

}  // namespace AccountWarning
