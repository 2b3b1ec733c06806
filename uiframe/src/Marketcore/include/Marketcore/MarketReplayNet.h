// Downloads replay days from the replay service: one request per contract and date, a capped pool of
// downloaders, and the completion that hands the decoded day to the player and tells the requester
// with WM_MARKET_REPLAY_NOTIFY.
//
// Thread affinity: UI thread only. A downloader's BuildResult runs on the HTTP thread and touches only
// that downloader; the completion comes back through the UI thread's message loop.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Marketcore/AsyncHttpBase.h"
#include "Marketcore/MarketCode.h"
#include "Marketcore/MarketReplayFile.h"

#define MARKETCORE_API __attribute__((visibility("default")))

constexpr unsigned WM_MARKET_REPLAY_NOTIFY = 1397;

// What the replay download takes from subsystems built elsewhere. Empty: logged once, failure value.
struct ReplayNetNeighbours {
  // TradeCom::PostMsgToWndOrContainer; without it a window gets the message posted and a container id
  // goes through the quote center's delivery.
  std::function<void(long target, unsigned message, unsigned wParam, long lParam)> postMsgToWndOrContainer;
  // The system's network list manager; without it the machine counts as online.
  std::function<bool()> isConnectedToInternet;
};
MARKETCORE_API ReplayNetNeighbours& GetReplayNetNeighbours();

struct MarketDataRspInfo {
  int32_t requestId = 0;
};

class MARKETCORE_API MarketReplayFileDownloader : public AsyncHttpBase {
 public:
  MarketReplayFileDownloader();
  ~MarketReplayFileDownloader() override;
  void InitDataBeforeStart() override;
  CString BuildResult(const char* data, unsigned length) override;

  ReplayFileHeader m_header;
  std::vector<BaseQt> m_details;
  // How the last decoding ended (for the log and the tests).
  MarketReplayFile::Result m_result = MarketReplayFile::Result::kOk;
};

class MARKETCORE_API MarketReplayNet {
 public:
  static MarketReplayNet* GetInstance();
  static void ReleaseInstance();
  static bool IsInstanced();
  virtual ~MarketReplayNet();

  // The request id, 0 when nothing was started (empty code, no downloader to be had).
  int RequestGetMarketReplayFile(long wnd, const MarketCode& code, uint64_t date);
  static int GenReqUniqueID();

  // The address a request of `code` and `date` asks for.
  std::wstring BuildRequestUrl(const MarketCode& code, uint64_t date) const;
  size_t IdleCount() const { return m_idle.size(); }
  size_t BusyCount() const { return m_busy.size(); }
  size_t PendingCount() const { return m_requests.size(); }

 private:
  struct RequestRecord {
    MarketReplayFileDownloader* downloader = nullptr;
    int32_t parserId = 0;
    long wnd = 0;
    MarketCode code;
    uint64_t date = 0;
  };
  using ParserTable = std::map<int32_t, std::function<void(const MarketDataRspInfo&)>>;

  MarketReplayNet();
  std::wstring GetServerAddr() const;
  MarketReplayFileDownloader* GetHttpObj();
  void ReleaseHttpObj(MarketReplayFileDownloader* d);
  void OnHttpWorkEnd(int id);
  bool IsConnect() const;
  bool AddParser(ParserTable& table, int32_t id, std::function<void(const MarketDataRspInfo&)> callback);
  void InitAllParser();
  void ParseGetMarketReplayFile(const MarketDataRspInfo&) {}
  void Notify(long wnd, unsigned wParam, long lParam) const;

  std::map<int32_t, RequestRecord> m_requests;
  std::vector<MarketReplayFileDownloader*> m_idle;  // owned
  std::vector<MarketReplayFileDownloader*> m_busy;  // owned while busy
  ParserTable m_parsers;
};
