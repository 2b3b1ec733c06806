// The server lists over the server-list link (request and answer 2501) and over HTTP (the IP-range list).
#include "Marketcore/BufferReader.h"
#include "Marketcore/Download.h"
#include "Marketcore/HqModule.h"
#include "Marketcore/QuoteLogonPackets.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteRequests.h"
#include "Marketcore/QuoteServerMgr.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "win/clock.h"
#include "win/message.h"
#include "win/window.h"

namespace {

bool g_listChanged = false;
// Restarts caused by server-list answers: at most two (one answer pair) within this window.
constexpr uint32_t kRestartWindowMs = 30000;
uint32_t g_restartTimes[2] = {0, 0};
bool g_restartUsed[2] = {false, false};

bool MayRestart() {
  const uint32_t now = GetTickCount();
  for (int i = 0; i < 2; ++i) {
    if (!g_restartUsed[i] || static_cast<uint32_t>(now - g_restartTimes[i]) > kRestartWindowMs) {
      g_restartUsed[i] = true;
      g_restartTimes[i] = now;
      return true;
    }
  }
  return false;
}

const wchar_t kDefaultListBase[] = L"https://download.vzterminal.cn/skeleton/switchsrv/";

}  // namespace

bool HqModule::ListChanged() { return g_listChanged; }

// The restart empties the list of links, the server-list link with it: an answer of the pair still queued
// would be dropped as belonging to no link. So the restart waits behind what is queued, and answers that
// arrived together restart once.
void HqModule::RestartForServerList() {
  if (restartPending_) return;
  restartPending_ = PostMessage(hwnd_, WM_HQ_RESTART_LINKS, 0, 0) != FALSE;
  if (!restartPending_) OnRestartForServerList();
}

void HqModule::OnRestartForServerList() {
  restartPending_ = false;
  if (MayRestart())
    StartQuoteConnect(true);
  else
    CTradeLog::GetInstance()->TradeLog(L"[HqModule] server list restart held back: too many in a short time");
}
void HqModule::ClearListChanged() { g_listChanged = false; }

void HqModule::Request2501(LinkInfo*, HWND window, bool gray) {
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  quotelogon::ServerListRequest r;
  r.md5 = servers_->GetSkeletonCloudMd5(gray);
  r.device = quotelogon::DeviceText();
  r.version = CallNeighbour(h.version, "client version (CTradeCoperation::GetVersion)", std::string());
  r.tradeVersion = CallNeighbour(h.tradeVersion, "trade version (CTradeCoperation::GetTradeVersion)", std::string());
  r.uid = user_.uid;
  r.field7 = user_.field7;
  r.tradeUser = tradeUser_ || CallNeighbour(h.hasTradeSession, "trade module (TradeModule::User)", false);
  r.gray = gray;
  r.window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window ? window : hwnd_));
  SendOwn(quotelogon::ServerList2501(r), 2501, 2501, QUOTE_SERVER_LIST);
}

void HqModule::On2501(const QuoteRecvPacket& p) {
  if (!p.body || p.bodyLength < 29) return;
  const auto* b = reinterpret_cast<const uint8_t*>(p.body);
  BufferReader r(p.body, static_cast<size_t>(p.bodyLength));
  uint16_t error = 0;
  uint8_t delayByte = 0, isp = 0;
  int32_t textSize = 0, packedSize = 0;
  r.ReadUInt16(error);
  r.Skip(8);
  r.ReadUInt8(delayByte);
  r.Skip(7);
  r.ReadUInt8(isp);
  r.Skip(2);
  r.ReadInt32(textSize);
  r.ReadInt32(packedSize);  // 29 bytes: the length checked above
  ispType_ = isp;
  if (error != 0) {
    TradeLogF(L"[HqModule] 2501 return error %d", error);
  } else if (p.requestId != 2) {
    const bool delay = (delayByte & 1) != 0;
    WriteQuoteDelayFlag(delay);
    if (delay) CTradeLog::GetInstance()->TradeLog(L"[HqModule] 2501 return delay server");
  }
  if (textSize == 0) return;
  bool stored = false;
  // Sizes come from the network: the packed list must lie inside the body and the text has a ceiling.
  if (textSize > 0 && static_cast<unsigned long>(textSize) <= kMaxUnpackedQuoteFile && packedSize >= 0 &&
      packedSize <= p.bodyLength - 29) {
    std::string text(static_cast<size_t>(textSize), '\0');
    if (doStaticUncompressHeader(reinterpret_cast<uint8_t*>(text.data()), static_cast<unsigned long>(textSize), b + 29,
                                 static_cast<unsigned long>(packedSize)) == 0)
      stored = servers_->RefreshAndSaveSkeletonCloud(text, p.requestId == 2) != 0;
  } else {
    NoteDropped(QUOTE_SERVER_LIST, 2501);
  }
  if (stored) g_listChanged = true;
  if (stored || g_listChanged) RestartForServerList();
  if (listRequester_) {
    PostMessage(listRequester_, WM_QUOTE_SPEED_RESULT, 0, 0);
    listRequester_ = nullptr;
  }
}

bool HqModule::RequestHttpFile(int which) {
  if (which != 0) return false;
  CancelRequestHttpFile();
  std::wstring base = Utf8ToWString(
      CallNeighbour(GetQuoteNeighbourHooks().httpServerKind6, "HTTP server kind 6 (CTradeServerManager)", std::string())
          .c_str());
  if (base.empty()) base = kDefaultListBase;
  const std::wstring url =
      base + (grayUser_ == 1 ? L"pc-iprange-skeleton_vzb_gray.xml" : L"pc-iprange-skeleton_vzb.xml");
  http_ = std::make_unique<DownloadToString>();
  http_->OnWorkEnd += vex::delegate<void(int)>(this, &HqModule::OnHttpFileEnd);
  http_->Start(url.c_str(), 0);
  return true;
}

void HqModule::CancelRequestHttpFile() {
  if (!http_) return;
  if (http_->IsRunning()) http_->Stop();
  http_.reset();
}

void HqModule::OnHttpFileEnd(int result) {
  if (result != 0 || !http_) return;
  if (!http_->GetErrorMessage().IsEmpty()) {
    CTradeLog::GetInstance()->TradeLog(http_->GetErrorMessage().GetString());
    return;
  }
  OnRecvIpSkeletonFile(http_->m_strReceive, grayUser_ == 1);
}

void HqModule::OnRecvIpSkeletonFile(const std::string& text, bool gray) {
  servers_->RefreshAndSaveIpRangeSkeleton(text.c_str(), gray);
}
