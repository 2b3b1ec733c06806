// The quote links against scripted quote servers: a private configuration root whose skeletons point at
// the servers, a manual clock, and a stand-in for the quote center that records what reaches it and routes
// the answers of the request classes under test, as the quote center's dispatcher will.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ConfigRoot.h"
#include "Marketcore/HqModule.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteRequests.h"
#include "Marketcore/QuoteServerMgr.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TestPPManager.h"
#include "Marketcore/TradeLog.h"
#include "QuoteScript.h"
#include "TempTree.h"
#include "TickwireFixture.h"
#include "win/clock.h"
#include "win/codepage.h"
#include "win/path.h"
#include "win/registry.h"

namespace qtest {

inline pf::ManualClock& Clock() {
  static pf::ManualClock clock(5000000);
  return clock;
}

class ClockEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { pf::SetClock(&Clock()); }
  void TearDown() override { pf::SetClock(nullptr); }
};

// Points the configuration root at `root` (registry value and a completed copy log).
inline void UseConfigRoot(const std::wstring& root) {
  const std::string native = win::ToNativePath(root);
  std::filesystem::create_directories(native);
  std::filesystem::copy_file(mctest::Fixture("configroot/cfglog.ini"), std::filesystem::path(native) / "cfglog.ini",
                             std::filesystem::copy_options::overwrite_existing);
  HKEY key = nullptr;
  const std::wstring sub = L"SOFTWARE\\VZ\\" + std::wstring(GetInstallKey().GetString());
  RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueExW(key, L"configPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(root.c_str()),
                 static_cast<DWORD>((root.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

inline void ReleaseSingletons() {
  if (HqModule::IsInstanced()) HqModule::ReleaseInstance();
  QuoteServerMgr::ReleaseInstance();
  TestPPManager::ReleaseInstance();
  CRequestMarketPeriod::ReleaseInstance();
  CommonConfigInterface::ReleaseInstance();
  CTradeLog::ReleaseInstance();
  ConfigCopyHelper::ReleaseInstance();
  GetQuoteNeighbourHooks() = {};
  GetMarketcoreHooks() = {};
  GetMineServerHooks() = {};
  ResetMissingNeighbourNotes();
}

struct RecvRecord {
  int serverType;
  int packetType;
  int32_t requestId;
  int32_t window;
  std::string body;
};

// The quote center's stand-in: a window, the hooks, and what reached them.
class CenterDouble : public CMessageTarget {
 public:
  CenterDouble() { pf::CreateTargetWindow(this); }
  ~CenterDouble() override {
    if (m_hWnd) DestroyWindow(m_hWnd);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_QUOTE_RECV_ERROR) {
      const auto* e = reinterpret_cast<const QuoteRecvError*>(lParam);
      errors.push_back({e->serverType, e->errorKind});
      return 0;
    }
    return DefWindowProc(m_hWnd, message, wParam, lParam);
  }

  void Install() {
    QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
    h.quoteCenterWindow = [this] { return m_hWnd; };
    h.genReqID = [this] { return ++lastId; };
    h.quoteRecvProc = [this](const QuoteRecvPacket& p) { Dispatch(p); };
    h.setZdxVersion = [this](int t, uint16_t v) { zdx[t] = v; };
    h.sendMsgToShell = [this](int c, int v) { shell.push_back({c, v}); };
    h.version = [] { return std::string("2.5.0.0420"); };
    h.tradeVersion = [] { return std::string("2.5.0.0420"); };
    h.baseInfoMd5 = [] { return std::string("0123456789abcdef0123456789abcdef"); };
    h.baseInfoMd5Fut = [] { return std::string("fedcba9876543210fedcba9876543210"); };
    h.clearPeriodInfo = [this](uint8_t m) { cleared.push_back(m); };
    h.setMarketTradeDate = [this](uint16_t m, unsigned d) { tradeDates[m] = d; };
    h.getMarketPeriod = [this](int m, const std::wstring& v, std::vector<MarketPeriod>& out) {
      const auto it = periods.find({m, v});
      if (it == periods.end()) return false;
      out = it->second;
      return true;
    };
    h.updatePeriodInfo = [this](int m, const std::wstring& v, const std::vector<MarketPeriod>& p) {
      periods[{m, v}] = p;
      ++periodUpdates;
    };
    h.saveMarketUnit = [this](int t, const char* d, unsigned long n, const char* md5) {
      units.push_back({t, std::string(d, n), md5});
    };
    h.stockDictRegister = [this](long, const std::string&, const std::string& user, const std::string&) {
      dictUser = user;
      // What the code dictionary does: its registration 188 on link 10.
      QuotePacketWriter w;
      w.CountedText(user);
      const auto pkt = w.Finish(188, 0, 1);
      tagSendQuoteRequest2 r{pkt.data(), static_cast<uint16_t>(pkt.size()), 188, 1, QUOTE_SERVER_STOCKDICT};
      HqModule::GetInstance()->RequestQuote(&r);
    };
    h.stockDictRecv = [this](const QuoteRecvPacket& p) { dictAnswers.push_back(p.packetType); };
    GetMarketcoreHooks().postBroadcastCommand = [this](int c, int a) { broadcasts.push_back({c, a}); };
  }

  void Dispatch(const QuoteRecvPacket& p) {
    received.push_back({p.serverType, p.packetType, p.requestId, p.window,
                        p.body ? std::string(p.body, static_cast<size_t>(p.bodyLength)) : std::string()});
    switch (p.packetType) {
      case 8001:
        // The dispatcher reads the decoder version the logon answer announces and asks for the periods.
        if (p.bodyLength >= 5)
          zdx[p.serverType] = static_cast<uint16_t>(static_cast<uint8_t>(p.body[3]) | static_cast<uint8_t>(p.body[4]) << 8);
        if (p.serverType == QUOTE_SERVER_MDS)
          CRequestMarketPeriod::GetInstance()->RequestGssMarketInfo(QUOTE_SERVER_MDS, gssMarkets, 1);
        break;
      case 8533: CRequestFutLevel2::GetInstance()->OnAnswer8533(&p); break;
      case 8534: CRequestFutLevel2::GetInstance()->OnAnswer8534(&p); break;
      case 8535: CRequestFutLevel2::GetInstance()->OnAnswer8535(&p); break;
      case 8108: answerResults[8108].push_back(CRequestMarketPeriod::GetInstance()->OnAnswer8108(&p)); break;
      case 8109: answerResults[8109].push_back(CRequestMarketPeriod::GetInstance()->OnAnswer8109(&p)); break;
      case 8130: answerResults[8130].push_back(CRequestMarketPeriod::GetInstance()->OnAnswer8130(&p)); break;
      default: break;
    }
  }

  size_t CountOf(int type, int packet) const {
    size_t n = 0;
    for (const auto& r : received) n += r.serverType == type && r.packetType == packet;
    return n;
  }

  uint32_t lastId = 1024;
  std::vector<uint8_t> gssMarkets{10, 11};
  std::vector<RecvRecord> received;
  std::vector<std::pair<int, int>> errors;
  std::map<int, uint16_t> zdx;
  std::vector<std::pair<int, int>> shell;
  std::vector<std::pair<int, int>> broadcasts;
  std::vector<uint8_t> cleared;
  std::map<uint16_t, unsigned> tradeDates;
  std::map<std::pair<int, std::wstring>, std::vector<MarketPeriod>> periods;
  int periodUpdates = 0;
  struct Unit {
    int type;
    std::string data, md5;
  };
  std::vector<Unit> units;
  std::string dictUser;
  std::vector<int> dictAnswers;
  std::map<int, std::vector<bool>> answerResults;
};

inline std::string Addr(uint16_t port, int weight = 1) { return std::to_string(weight) + ":127.0.0.1:" + std::to_string(port) + ";"; }

class QuoteLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReleaseSingletons();
    root = mctest::TempTree::Wide(tree.root() / "root");
    UseConfigRoot(root);
    WriteRootFile("config/grayConfig.ini", "[PC]\r\nIsGrayUser=0\r\n");
    QuoteServerMgr::SetRandomSeed(7);
  }
  void TearDown() override {
    ReleaseSingletons();
    center.reset();
  }

  void WriteRootFile(const std::string& rel, const std::string& bytes) { tree.WriteFile("root/" + rel, bytes); }
  void WriteCloud(const std::vector<qpeer::SkeletonServer>& servers, bool level2 = false) {
    WriteRootFile(level2 ? "config/Template/free/skeleton_cloud_l2.xml" : "config/Template/free/skeleton_cloud.xml",
                  qpeer::CloudSkeletonXml(servers, level2 ? "l2md5" : "cloudmd5"));
  }
  void WriteIpRange(uint16_t port) { WriteRootFile("config/pc-iprange-skeleton.xml", qpeer::IpRangeSkeletonXml("1:127.0.0.1;", port)); }

  // Makes the module with the quote center's stand-in as its message window.
  HqModule* Start(bool loginApp = true) {
    center = std::make_unique<CenterDouble>();
    center->Install();
    HqModule* hq = HqModule::GetInstance();
    hq->RegisterMessageWnd(center->m_hWnd);
    hq->SetLoginApp(loginApp ? 1 : 0);
    return hq;
  }

  // Advances the manual clock in one-second steps, handling messages between them, until `pred` holds.
  bool TickUntil(const std::function<bool()>& pred, int maxSeconds = 20) {
    for (int i = 0; i < maxSeconds * 4; ++i) {
      if (PumpUntil(pred, 50)) return true;
      if (i % 4 == 3) Clock().Advance(1000);
    }
    return pred();
  }

  static std::string DescribeLinks(HqModule* hq) {
    std::string out;
    for (const auto& l : hq->Links())
      out += std::to_string(l.serverType) + ":" + std::to_string(l.state) + "/" + std::to_string(l.index) + " ";
    return out;
  }

  std::string TradeLogText() {
    std::string bytes;
    win::ReadWholeFile(win::ToNativePath(CTradeLog::GetInstance()->CurrentPath()), bytes);
    return bytes;
  }

  mctest::TempTree tree;
  std::wstring root;
  std::unique_ptr<CenterDouble> center;
};

}  // namespace qtest
