#include "Marketcore/Apm.h"

#include <ctime>

#include "Marketcore/Digests.h"
#include "Marketcore/Download.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/TradeSideHooks.h"
#include "services/qvapm.pb.h"
#include "win/netinfo.h"
#include "win/clock.h"

namespace {

constexpr char kChannel[] = "期货交易TCP";  // UTF-8 source
int32_t g_nextRequestId = 1024;

bool ProbeOn() {
  const auto& server = GetTradeSideHooks().tradeServerProbeOpen;
  return CommonConfigInterface::GetInstance()->IsTradeProbeOpen() && server && server();
}

std::string UserId() {
  PassportUserInfo user;
  const auto& last = GetMarketcoreHooks().getLastPassportUser;
  if (!last || !last(user) || user.uid.empty()) return "guest";
  return WStringToGbk(user.uid);
}

int64_t NowMs() {
  const auto& now = GetTradeSideHooks().serverDateTime;
  return static_cast<int64_t>(now ? now() : 0) * 1000;
}

std::string Cut(const std::string& text) {
  const size_t limit = GetAccountServiceSettings().maxTextBytes;
  return text.size() <= limit ? text : text.substr(0, limit);
}

// Keeps the queue bounded: the oldest record goes first.
template <class List>
void Append(std::shared_ptr<List>& list, typename List::value_type record, uint64_t& dropped) {
  if (!list) list = std::make_shared<List>();
  const size_t limit = GetAccountServiceSettings().maxQueuedRecords;
  while (!list->empty() && list->size() >= limit) {
    list->pop_front();
    ++dropped;
  }
  list->push_back(std::move(record));
}

const std::string& ClientVersion() {
  static const std::string version = [] {
    const auto& hook = GetTradeSideHooks().tradeVersion;
    return hook ? WStringToGbk(hook(false)) : std::string();
  }();
  return version;
}

const std::string& OsName() {
  static const std::string name = [] {
    const auto& hook = GetTradeSideHooks().platformName;
    const std::wstring text = hook ? hook() : std::wstring();
    return WStringToGbk(text.empty() ? L"WINDOWS_UNKNOW" : text);
  }();
  return name;
}

}  // namespace

namespace apm {

std::string RunId() {
  static const std::string id = [] {
    GUID guid{};
    if (CoCreateGuid(&guid) != S_OK) return std::to_string(GetTickCount64());
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return std::string(text);
  }();
  return id;
}

std::string TimeZoneText(const tm& local, const tm& utc) {
  int days = local.tm_yday - utc.tm_yday;
  if (days >= 2) days = -1;  // the year changed between the two
  else if (days < -1) days = 1;
  int offset = days * 1440 + local.tm_hour * 60 + local.tm_min - utc.tm_hour * 60 - utc.tm_min;
  if (offset > 720) offset -= 1440;
  if (offset < -720) offset += 1440;
  char text[16];
  std::snprintf(text, sizeof text, "GMT%+03d", offset / 60);
  return text;
}

std::string NetworkKind() {
  std::vector<pf::AdapterInfo> adapters;
  if (!pf::ListAdapters(adapters)) return {};
  bool wired = false, wireless = false;
  for (const auto& adapter : adapters) {
    if (!adapter.up || adapter.ifType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
    wired |= adapter.ifType == IF_TYPE_ETHERNET_CSMACD;
    wireless |= adapter.ifType == IF_TYPE_IEEE80211;
  }
  return WStringToGbk(wired ? L"有线" : wireless ? L"无线" : L"其他类型");
}

std::string CarrierName(int ispType) {
  switch (ispType) {
    case 1: return WStringToGbk(L"电信");
    case 2: return WStringToGbk(L"联通");
    case 3: return WStringToGbk(L"移动");
    case 4: return WStringToGbk(L"铁通");
    case 5: return WStringToGbk(L"教育");
    case 249: return WStringToGbk(L"海外");
    default: return WStringToGbk(L"未知");
  }
}

std::string LocaleName() {
  wchar_t name[85] = {};
  if (GetUserDefaultLocaleName(name, 85) == 0) return "zh_CN";
  std::string narrow;
  for (const wchar_t* p = name; *p; ++p) narrow += static_cast<char>(*p & 0xFF);
  return narrow;
}

}  // namespace apm

ApmRecordQueue* ApmRecordQueue::GetInstance() {
  static ApmRecordQueue* instance = new ApmRecordQueue;
  return instance;
}

void ApmRecordQueue::AddTcpRecord(const std::string& errorText, int32_t errorCode, const std::string& account,
                                  const std::string& serverAddress, int32_t port) {
  if (!ProbeOn()) return;
  QvApm::TcpMonitorRecordMessage record;
  record.set_time_ms(NowMs());
  record.set_error_code(errorCode);
  record.set_error_text(GbkToUtf8(Cut(errorText).c_str()));
  record.set_user_id(UserId());
  record.set_account(Cut(account));
  record.set_server_address(Cut(serverAddress));
  record.set_server_port(port);
  record.set_channel(kChannel);
  record.set_channel_name(kChannel);
  record.set_run_id(apm::RunId());
  Append(m_tcp, std::move(record), m_dropped);
}

void ApmRecordQueue::AddBusinessTcpRecord(const std::string& message, int32_t, const std::string& account,
                                          const std::string& serverAddress, int32_t port) {
  if (!ProbeOn()) return;
  QvApm::BusinessTcpMonitorRecordMessage record;
  record.set_time_ms(NowMs());
  record.set_user_id(UserId());
  record.set_account(Cut(account));
  record.set_server_address(Cut(serverAddress));
  record.set_server_port(port);
  record.set_channel(kChannel);
  record.set_channel_name(kChannel);
  record.set_message(GbkToUtf8(Cut(message).c_str()));
  record.set_run_id(apm::RunId());
  Append(m_business, std::move(record), m_dropped);
}

std::shared_ptr<TcpRecordList> ApmRecordQueue::TakeTcpRecords() {
  if (!m_tcp || m_tcp->empty()) return nullptr;
  return std::exchange(m_tcp, std::make_shared<TcpRecordList>());
}

std::shared_ptr<BusinessTcpRecordList> ApmRecordQueue::TakeBusinessTcpRecords() {
  if (!m_business || m_business->empty()) return nullptr;
  return std::exchange(m_business, std::make_shared<BusinessTcpRecordList>());
}

std::string ApmEncryptAccount(const std::string& account) {
  if (account.empty()) return {};
  return AESEncrypt::EncryptStringData(account, GetAccountServiceSettings().accountKey);
}

ApmInterface* ApmInterface::GetInstance() {
  static ApmInterface* instance = new ApmInterface;
  return instance;
}

ApmInterface::ApmInterface() {
  m_handlers[0] = [](const std::string&, const ApmRspInfo&) {};
  m_handlers[1] = [](const std::string&, const ApmRspInfo&) {};
}

ApmInterface::~ApmInterface() {
  for (DownloadToString* transfer : m_idle) delete transfer;
  for (DownloadToString* transfer : m_busy) delete transfer;
}

int32_t ApmInterface::NextRequestId() { return g_nextRequestId; }

DownloadToString* ApmInterface::AcquireTransfer() {
  DownloadToString* transfer = nullptr;
  for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
    if ((*it)->IsRunning()) continue;
    transfer = *it;
    m_idle.erase(it);
    break;
  }
  if (!transfer) {
    transfer = new DownloadToString;
    transfer->OnWorkEnd += vex::delegate<void(int)>(this, &ApmInterface::OnUploadEnd);
  }
  m_busy.push_back(transfer);
  return transfer;
}

namespace {

// Message fields shared by both uploads.
void FillMessage(QvApm::MonitorMessage& message) {
  const TradeSideHooks& hooks = GetTradeSideHooks();
  const AccountServiceSettings& settings = GetAccountServiceSettings();
  const int64_t now = NowMs();
  const std::string device = hooks.deviceId ? hooks.deviceId() : std::string();
  message.set_time_ms(now);
  message.set_message_id(GetMd5String(std::to_string(now) + settings.appId + device));
  message.set_app_id(settings.appId);
  message.set_app_version(ClientVersion());
  message.set_os("Windows");
  message.set_os_version(OsName());
  message.set_network(GbkToUtf8(apm::NetworkKind().c_str()));
  message.set_carrier(GbkToUtf8(apm::CarrierName(hooks.userIspType ? hooks.userIspType() : 0).c_str()));
  message.set_device_id(device);
  const time_t clock = std::time(nullptr);
  tm local{}, utc{};
  localtime_r(&clock, &local);
  gmtime_r(&clock, &utc);
  message.set_time_zone(apm::TimeZoneText(local, utc));
  message.set_locale(apm::LocaleName());
}

// The message of one batch: the shared fields and the batch's first records up to the cap of one body
// (the rest are dropped with the batch).
template <class List, class Repeated>
QvApm::MonitorMessage BatchMessage(const List& batch, Repeated* records) {
  QvApm::MonitorMessage message;
  FillMessage(message);
  const size_t count = std::min(batch.size(), GetAccountServiceSettings().maxRecordsPerUpload);
  records(message)->Reserve(static_cast<int>(count));
  auto it = batch.begin();
  for (size_t i = 0; i < count; ++i, ++it) *records(message)->Add() = *it;
  return message;
}

}  // namespace

void ApmInterface::UploadBusinessTcpRecords() {
  std::shared_ptr<BusinessTcpRecordList> batch = ApmRecordQueue::GetInstance()->TakeBusinessTcpRecords();
  if (!batch) return;
  QvApm::MonitorMessage message =
      BatchMessage(*batch, +[](QvApm::MonitorMessage& m) { return m.mutable_business_tcp_records(); });
  Upload(message, L"biztcpmon", Pending{nullptr, 0, batch, nullptr});
}

void ApmInterface::UploadTcpRecords() {
  std::shared_ptr<TcpRecordList> batch = ApmRecordQueue::GetInstance()->TakeTcpRecords();
  if (!batch) return;
  QvApm::MonitorMessage message = BatchMessage(*batch, +[](QvApm::MonitorMessage& m) { return m.mutable_tcp_records(); });
  Upload(message, L"tcpmon", Pending{nullptr, 0, nullptr, batch});
}

void ApmInterface::Upload(QvApm::MonitorMessage& message, const wchar_t* path, Pending pending) {
  const std::string bytes = message.SerializeAsString();
  if (bytes.empty()) return;
  const TradeSideHooks& hooks = GetTradeSideHooks();
  const AccountServiceSettings& settings = GetAccountServiceSettings();
  const bool test = hooks.useTestProbe && hooks.useTestProbe();
  const std::vector<unsigned char> body =
      AESEncrypt::EncryptBufferData(bytes, test ? settings.testUploadKey : settings.uploadKey);
  if (body.empty()) return;
  pending.transfer = AcquireTransfer();
  const int32_t id = g_nextRequestId++;
  m_pending[id] = pending;
  const auto& addr = GetMarketcoreHooks().getTradeServerAddr;
  std::wstring base = addr ? addr(65) : std::wstring();
  if (base.empty()) base = settings.probeBase;
  const auto& header = GetMarketcoreHooks().getHttpCommonHeader;
  const std::wstring headers = header ? header() : std::wstring();
  pending.transfer->Start(id, (base + path).c_str(), headers.c_str(), reinterpret_cast<const char*>(body.data()),
                          static_cast<unsigned>(body.size()));
}

void ApmInterface::OnUploadEnd(int requestId) {
  const auto entry = m_pending.find(requestId);
  if (entry == m_pending.end() || !entry->second.transfer) return;
  const auto handler = m_handlers.find(entry->second.kind);
  if (handler == m_handlers.end()) return;
  DownloadToString* transfer = entry->second.transfer;
  if (!transfer->GetErrorMessage().IsEmpty()) {
    CTradeLog::GetInstance()->TradeLog(transfer->GetErrorMessage().GetString());
  } else {
    CTradeLog::GetInstance()->TradeLog((L"[probe] " + Utf8ToWString(transfer->m_strReceive.c_str())).c_str());
    ApmRspInfo info;
    info.requestId = requestId;
    handler->second(transfer->m_strReceive, info);
  }
  for (auto it = m_busy.begin(); it != m_busy.end(); ++it) {
    if (*it != transfer) continue;
    m_busy.erase(it);
    m_idle.push_back(transfer);
    break;
  }
  m_pending.erase(requestId);
}
