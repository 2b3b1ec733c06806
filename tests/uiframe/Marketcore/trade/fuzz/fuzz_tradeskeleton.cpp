// Any bytes as the trade skeleton: written as the user copy and as a downloaded candidate, then every
// reader of the trade server manager runs over it (lists, candidate checks, green-channel proxies).
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Marketcore/TradeServerManager.h"
#include "win/path.h"

namespace {
volatile size_t g_sink = 0;

void WriteFile(const std::wstring& path, const uint8_t* data, size_t size) {
  std::ofstream(win::ToNativePath(path), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CTradeServerManager* m = CTradeServerManager::GetInstance();
  size_t sink = 0;
  WriteFile(CTradeServerManager::UserSkeletonPath(), data, size);
  WriteFile(CTradeServerManager::CandidateSkeletonPath(), data, size);
  m->LoadConfigInfo();
  sink += m->PreLoadTcpServerLists() + m->PreLoadHttpServerLists();
  std::vector<SERVER_HOST_INFO> tcp;
  for (int t = 0; t < CTradeServerManager::kTcpTypeCount; ++t) {
    m->GetTcpServerList(t, tcp);
    sink += tcp.size();
  }
  sink += static_cast<size_t>(GetTradeServerAddr(0).GetLength() + GetTradeServerAddr(65).GetLength());
  m->SetLogonType(1);
  const size_t count = m->GetGreenChannelServerList().size();
  for (size_t i = 0; i < count && i < 8; ++i) {
    m->SetSelectServerIndex(static_cast<int>(i));
    TRANS_PROXY_INFO info;
    m->GetProxyInfo(info, true);
    sink += static_cast<size_t>(info.nPort) + info.szUser[255] + info.szPassword[255];
  }
  g_sink = sink;
  return 0;
}
