// Monitoring records and their upload to the loopback peer: the switches, the records' fields, the
// enciphered protobuf body of each upload, request ids, the transfer pool, failures and the bounds.
// The uploader lives for the process, so the tests run in this order.
#include <gtest/gtest.h>

#include <ctime>

#include "ConfigFixture.h"
#include "HttpFixture.h"
#include "Marketcore/Apm.h"
#include "Marketcore/Digests.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeSideHooks.h"
#include "services/qvapm.pb.h"

namespace {

using mctest::PumpUntil;

constexpr char kToken[] = "secret-token-77";

class ApmTest : public mctest::HttpPeerTest {
 protected:
  ApmTest() {
    root_.Write("config/configcommonswitch.xml", "<application><CommonSwitch tradeProbeOpen=\"1\"/></application>");
    GetAccountServiceSettings() = AccountServiceSettings{};
    MarketcoreHooks& h = GetMarketcoreHooks();
    h.getTradeServerAddr = [this](int type) { return type == 65 ? base_ : std::wstring(); };
    h.getHttpCommonHeader = [] { return std::wstring(L"content-type: application/json\r\nplatForm: pc\r\n"); };
    TradeSideHooks& t = GetTradeSideHooks();
    t = TradeSideHooks{};
    t.tradeServerProbeOpen = [this] { return serverProbe_; };
    t.serverDateTime = [] { return time_t(1700000000); };
    t.deviceId = [] { return std::string("install-1"); };
    t.token = [] { return std::string(kToken); };
    t.tradeVersion = [](bool shortForm) { return std::wstring(shortForm ? L"5.2" : L"5.2.118"); };
    t.platformName = [] { return std::wstring(L"WINDOWS_10_64"); };
    t.userIspType = [] { return 2; };
    base_ = Url("/api/");
  }
  ~ApmTest() override { CommonConfigInterface::ReleaseInstance(); }

  static QvApm::MonitorMessage Decode(const std::string& body, const std::string& key) {
    std::vector<unsigned char> plain(body.size() + 128);
    int length = 0;
    EXPECT_EQ(AesDecryptBuffer(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()),
                               plain.data(), &length, reinterpret_cast<const unsigned char*>(key.data()), 16, 128),
              1);
    QvApm::MonitorMessage message;
    EXPECT_TRUE(message.ParseFromArray(plain.data(), length));
    return message;
  }
  void Tick() {
    ApmInterface* apm = ApmInterface::GetInstance();
    apm->UploadBusinessTcpRecords();
    apm->UploadTcpRecords();
  }

  mctest::UserRoot root_;
  bool serverProbe_ = true;
  std::wstring base_;
};

TEST_F(ApmTest, A_NothingIsRecordedOrSentWhileASwitchIsOff) {
  serverProbe_ = false;
  ApmRecordQueue::GetInstance()->AddTcpRecord("broken", 10054, "acct", "127.0.0.1", 7000);
  ApmRecordQueue::GetInstance()->AddBusinessTcpRecord("bad", -1, "acct", "", 0);
  Tick();
  EXPECT_EQ(ApmInterface::GetInstance()->TransferCount(), 0u);
  EXPECT_EQ(ApmInterface::NextRequestId(), 1024);
}

TEST_F(ApmTest, B_ATickPostsTheBusinessBatchThenTheTcpBatchEnciphered) {
  peer->Script("/api/biztcpmon", {200, "{\"code\":0}", "application/json", {}});
  peer->Script("/api/tcpmon", {200, "{\"code\":0}", "application/json", {}});
  const std::string account = ApmEncryptAccount(WideToGbk(L"8801234"));
  EXPECT_EQ(ApmEncryptAccount(""), "");
  ASSERT_TRUE(CommonConfigInterface::GetInstance()->IsTradeProbeOpen());
  ApmRecordQueue::GetInstance()->AddTcpRecord(WideToGbk(L"连接被重置"), 10054, account, "10.0.0.8", 7000);
  ApmRecordQueue::GetInstance()->AddBusinessTcpRecord(WideToGbk(L"解析Json数据失败！"), -1, account, "10.0.0.8", 7000);
  Tick();
  ASSERT_EQ(ApmInterface::GetInstance()->TransferCount(), 2u);
  ASSERT_TRUE(peer->WaitForRequests("/api/tcpmon", 1, std::chrono::seconds(60)));
  ASSERT_TRUE(peer->WaitForRequests("/api/biztcpmon", 1, std::chrono::seconds(60)));
  PumpUntil([] { return ApmInterface::GetInstance()->PendingCount() == 0; });
  EXPECT_EQ(ApmInterface::NextRequestId(), 1026);  // 1024 business, 1025 TCP

  const peers::RecordedRequest business = peer->Recorded("/api/biztcpmon").at(0);
  EXPECT_EQ(business.method, "POST");
  EXPECT_EQ(business.Header("platform"), "pc");
  EXPECT_EQ(business.body.find(kToken), std::string::npos);
  const QvApm::MonitorMessage message = Decode(business.body, "VzApmUploadKey01");
  EXPECT_EQ(message.time_ms(), 1700000000000);
  EXPECT_EQ(message.message_id(), GetMd5String("1700000000000cn.vzterminal.futures.pcinstall-1"));
  EXPECT_EQ(message.app_id(), "cn.vzterminal.futures.pc");
  EXPECT_EQ(message.app_version(), "5.2.118");
  EXPECT_EQ(message.os(), "Windows");
  EXPECT_EQ(message.os_version(), "WINDOWS_10_64");
  EXPECT_EQ(message.carrier(), "联通");
  EXPECT_TRUE(message.network() == "有线" || message.network() == "无线" || message.network() == "其他类型");
  EXPECT_EQ(message.device_id(), "install-1");
  EXPECT_EQ(message.time_zone().substr(0, 3), "GMT");
  EXPECT_FALSE(message.locale().empty());
  EXPECT_EQ(message.tcp_records_size(), 0);
  ASSERT_EQ(message.business_tcp_records_size(), 1);
  const auto& record = message.business_tcp_records(0);
  EXPECT_EQ(record.message(), "解析Json数据失败！");
  EXPECT_EQ(record.user_id(), "guest");
  EXPECT_EQ(record.account(), account);
  EXPECT_EQ(record.server_address(), "10.0.0.8");
  EXPECT_EQ(record.server_port(), 7000);
  EXPECT_EQ(record.channel(), "期货交易TCP");
  EXPECT_EQ(record.channel_name(), "期货交易TCP");
  EXPECT_EQ(record.run_id().size(), 36u);
  EXPECT_FALSE(record.has_time_ms() && record.time_ms() != 1700000000000);

  const QvApm::MonitorMessage tcp = Decode(peer->Recorded("/api/tcpmon").at(0).body, "VzApmUploadKey01");
  ASSERT_EQ(tcp.tcp_records_size(), 1);
  EXPECT_EQ(tcp.tcp_records(0).error_code(), 10054);
  EXPECT_EQ(tcp.tcp_records(0).error_text(), "连接被重置");
  EXPECT_EQ(tcp.tcp_records(0).run_id(), record.run_id());
  EXPECT_EQ(ApmInterface::GetInstance()->TransferCount(), 2u);

  // The next tick finds nothing, and the transfer objects wait idle.
  Tick();
  EXPECT_EQ(ApmInterface::NextRequestId(), 1026);
}

TEST_F(ApmTest, C_AFailedUploadIsDroppedAndItsTransferReused) {
  base_ = L"http://127.0.0.1:1/api/";  // nothing listens there
  ApmInterface* apm = ApmInterface::GetInstance();
  const size_t transfers = std::max<size_t>(apm->TransferCount(), 1);
  ApmRecordQueue::GetInstance()->AddTcpRecord("lost", 1, "", "", 0);
  apm->UploadTcpRecords();
  PumpUntil([&] { return apm->PendingCount() == 0; });
  base_ = Url("/api/");
  // With the test probe selected the other key enciphers.
  GetTradeSideHooks().useTestProbe = [] { return true; };
  ApmRecordQueue::GetInstance()->AddTcpRecord("again", 2, "", "", 0);
  const size_t before = peer->RequestCount("/api/tcpmon");
  ApmInterface::GetInstance()->UploadTcpRecords();
  ASSERT_TRUE(peer->WaitForRequests("/api/tcpmon", before + 1, std::chrono::seconds(60)));
  PumpUntil([&] { return apm->PendingCount() == 0; });
  EXPECT_EQ(apm->TransferCount(), transfers);  // no new transfer object
  const QvApm::MonitorMessage message = Decode(peer->Recorded("/api/tcpmon").back().body, "VzApmTestKey0001");
  ASSERT_EQ(message.tcp_records_size(), 1);  // the failed batch is gone
  EXPECT_EQ(message.tcp_records(0).error_text(), "again");
}

TEST_F(ApmTest, D_TheQueueAndOneUploadBodyAreBounded) {
  AccountServiceSettings& settings = GetAccountServiceSettings();
  settings.maxQueuedRecords = 3;
  settings.maxRecordsPerUpload = 2;
  settings.maxTextBytes = 8;
  ApmRecordQueue* queue = ApmRecordQueue::GetInstance();
  const uint64_t dropped = queue->DroppedRecords();
  for (int i = 0; i < 5; ++i) queue->AddBusinessTcpRecord("message number " + std::to_string(i), -1, "", "", 0);
  EXPECT_EQ(queue->DroppedRecords(), dropped + 2);
  const size_t before = peer->RequestCount("/api/biztcpmon");
  ApmInterface::GetInstance()->UploadBusinessTcpRecords();
  ASSERT_TRUE(peer->WaitForRequests("/api/biztcpmon", before + 1, std::chrono::seconds(60)));
  PumpUntil([] { return ApmInterface::GetInstance()->PendingCount() == 0; });
  const QvApm::MonitorMessage message = Decode(peer->Recorded("/api/biztcpmon").back().body, "VzApmUploadKey01");
  ASSERT_EQ(message.business_tcp_records_size(), 2);
  EXPECT_EQ(message.business_tcp_records(0).message(), "message ");  // the oldest kept, cut to 8 bytes
}

TEST(ApmPieces, TimeZoneTextAndCarrierNames) {
  struct Case {
    int localYday, localHour, localMin, utcYday, utcHour, utcMin;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 30, 364, 16, 30, "GMT+08"},  // 1 January at UTC+8, UTC still in the old year
      {10, 5, 45, 10, 0, 0, "GMT+05"},    // UTC+5:45
      {10, 20, 30, 11, 0, 0, "GMT-03"},   // UTC-3:30
      {10, 12, 0, 10, 12, 0, "GMT+00"},
      {11, 1, 0, 10, 17, 0, "GMT+08"},
  };
  for (const Case& c : cases) {
    tm local{}, utc{};
    local.tm_yday = c.localYday, local.tm_hour = c.localHour, local.tm_min = c.localMin;
    utc.tm_yday = c.utcYday, utc.tm_hour = c.utcHour, utc.tm_min = c.utcMin;
    EXPECT_EQ(apm::TimeZoneText(local, utc), c.text);
  }
  const std::pair<int, const wchar_t*> carriers[] = {{1, L"电信"}, {3, L"移动"}, {249, L"海外"}, {0, L"未知"}, {6, L"未知"}};
  for (const auto& [type, name] : carriers) EXPECT_EQ(apm::CarrierName(type), WideToGbk(name)) << type;
}

}  // namespace
