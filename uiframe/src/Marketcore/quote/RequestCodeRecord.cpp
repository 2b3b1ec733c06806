#include "Marketcore/RequestCodeRecord.h"

#include <cstring>

#include "Marketcore/CodeRecordPackets.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/TradeLog.h"
#include "MultiCompressIf.h"
#include "quote/SubscriptionSend.h"
#include "win/codepage.h"

using domestic_derurir::CMultiCompressIf;

namespace {

CRequestCodeRecord* g_instance = nullptr;
uint32_t g_lastRecordId = 0;
int32_t g_nextSnapshotId = 0;

uint32_t NextRecordId() {
  g_lastRecordId = std::max<uint32_t>(g_lastRecordId, 1024) + 1;
  return g_lastRecordId;
}

int32_t NextSnapshotId() {
  const int32_t id = std::max<int32_t>(g_nextSnapshotId, 10000);
  g_nextSnapshotId = id + 1;
  return id;
}

std::wstring Wide(const std::string& s) { return win::MultiByteToWide(s, CP_UTF8); }

// The overseas code as the server-type-5 link wants it.
MarketCode MapOverseas(const MarketCode& code) {
  if (IsUseTOCOMMarketRealTimeQuote() && IsTOCOMMarket(code.market)) return ConvertTOCOMMarket2RealTimeMarket(code);
  if (IsUseHkMarketDelayQuote()) return ConvertHkMarket2DelayMarket(code);
  return code;
}

bool IsOptionMarket(uint16_t market) { return market >= 10 && market <= 12; }

void LogSet(const wchar_t* title, const std::set<MarketCode>& set) {
  std::wstring line = title;
  for (const MarketCode& c : set) line += L" " + Wide(c.code);
  CTradeLog::GetInstance()->TradeLog(line.c_str());
}

}  // namespace

void CRequestCodeRecord::DecoderFree::operator()(CMultiCompressIf* d) const { CMultiCompressIf::FreeInstance(d); }

CRequestCodeRecord* CRequestCodeRecord::GetInstance() {
  if (!g_instance) g_instance = new CRequestCodeRecord();
  return g_instance;
}

void CRequestCodeRecord::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

CRequestCodeRecord::~CRequestCodeRecord() = default;

// ---- quote-record requests ----

uint32_t CRequestCodeRecord::RequestCodeRecord(int32_t container, const std::vector<MarketCode>& codes) {
  const uint32_t id = NextRecordId();
  requests_[static_cast<int32_t>(id)] = {container, codes};
  UpdateCodeRecordSets(false);
  if (subscription::IsWindowOrContainer(container)) {
    std::set<unsigned> kinds;
    for (const MarketCode& c : codes) {
      if (subscription::Level2Rule(c.market) || IsDeruriRerverVariety(c.market)) kinds.insert(8111);
      else if (c.market == 8) kinds.insert(812);
      else if (IsOptionMarket(c.market) || IsNeipanVariety(c.market)) kinds.insert(737);
      else kinds.insert(8111);
    }
    for (unsigned kind : kinds) subscription::Notify(container, kind, 1);
  }
  return id;
}

uint32_t CRequestCodeRecord::RequestCodeRecord(int32_t container, const char* code, uint8_t market) {
  return RequestCodeRecord(container, std::vector<MarketCode>{MarketCode(market, code ? code : "")});
}

void CRequestCodeRecord::CancelRequestQuoteRecord(uint32_t requestId, int32_t container) {
  const auto it = requests_.find(static_cast<int32_t>(requestId));
  if (it == requests_.end() && requestId != 0) return;
  if (it != requests_.end()) requests_.erase(it);
  std::erase_if(requests_, [&](const auto& e) { return e.second.container == container; });
  UpdateCodeRecordSets(false);
}

void CRequestCodeRecord::UpdateCodeRecordSets(bool force) {
  std::set<MarketCode> next[kSetCount];
  recordHolders_.clear();
  recordContainers_.clear();
  std::map<int32_t, uint32_t> position;
  for (const auto& [id, request] : requests_) {
    const auto [at, added] = position.try_emplace(request.container, static_cast<uint32_t>(recordContainers_.size()));
    if (added) recordContainers_.push_back(request.container);
    for (const MarketCode& c : request.codes) {
      std::vector<uint32_t>& holders = recordHolders_[c];
      if (holders.empty() || holders.back() != at->second) holders.push_back(at->second);
      if (subscription::Level2Rule(c.market)) next[kSet8111Level2].insert(c);
      else if (IsDeruriRerverVariety(c.market)) next[kSet8111Fut].insert(c);
      else if (c.market == 8) next[kSet812].insert(c);
      else if (IsOptionMarket(c.market)) next[kSet725].insert(c);
      else if (IsNeipanVariety(c.market)) next[kSet791].insert(c);
      else if (IsHaveCMEMarketRight(static_cast<uint8_t>(c.market))) next[kSet8111Mds].insert(MapOverseas(c));
    }
  }
  for (SetIndex i : {kSet8111Fut, kSet8111Level2, kSet791, kSet725, kSet812, kSet8111Mds}) {
    if (!force && next[i] == sets_[i]) continue;
    LogSet(L"[ReqCodeRecord] Old Set:", sets_[i]);
    LogSet(L"[ReqCodeRecord] New Set:", next[i]);
    sets_[i] = std::move(next[i]);
    SendSet(i);
  }
}

void CRequestCodeRecord::SendSet(SetIndex i) {
  const std::vector<MarketCode> codes(sets_[i].begin(), sets_[i].end());
  const uint32_t window = subscription::CenterWindow();
  std::vector<std::vector<uint8_t>> packets;
  int type = 0, server = QUOTE_SERVER_NEIPAN;
  switch (i) {
    case kSet8111Fut:
    case kSet8111Level2:
    case kSet8111Mds:
      packets = code_record::Build8111Set(window, codes);
      type = 8111;
      server = i == kSet8111Fut ? QUOTE_SERVER_DERURIR : i == kSet8111Level2 ? QUOTE_SERVER_DERURIR_LEVEL2 : QUOTE_SERVER_MDS;
      break;
    case kSet791:
      packets = code_record::Build791(window, code_record::kSetTraffic, 1, code_record::PackCodeNumbers(codes));
      type = 791;
      break;
    case kSet725:
    case kSet812:
      type = i == kSet725 ? 725 : 812;
      packets = code_record::Build725(static_cast<uint16_t>(type), window, code_record::kSetTraffic, 1,
                                      code_record::PackCodeNumbers(codes));
      break;
    default:
      return;
  }
  // A refused send is not kept: the next change, forced rebuild or reconnection sends the set again.
  for (const auto& packet : packets) subscription::Send(packet, type, 0, server);
}

void CRequestCodeRecord::RefreshCodeRecordWhenQuoteConnnected(int32_t serverType) {
  UpdateCodeRecordSets(true);
  for (const auto& [code, id] : snapshotIds_) {
    const int cls = IsNeipanVariety(code.market) ? 4 : IsDeruriRerverVariety(code.market) ? 8 : 5;
    if (cls == serverType || (serverType == QUOTE_SERVER_DERURIR_LEVEL2 && cls == 8))
      SendSnapshotRequest(id, code, 1);
  }
}

// ---- snapshots ----

int32_t CRequestCodeRecord::RequestSnapshot(int32_t container, const MarketCode& code) {
  if (code.code.empty()) return 0;
  TradeLogF(L"RequestSnapshot CID:%d, code:%s", container, Wide(code.code).c_str());
  const auto it = snapshotIds_.find(code);
  if (it == snapshotIds_.end()) {
    const int32_t id = NextSnapshotId();
    snapshotIds_[code] = id;
    snapshotHolders_[container].insert(code);
    snapshotHoldersByCode_[code].insert(container);
    return SendSnapshotRequest(id, code, 1) ? 1 : 0;
  }
  snapshotHolders_[container].insert(code);
  snapshotHoldersByCode_[code].insert(container);
  const unsigned kind = IsNeipanVariety(code.market) && !IsDeruriRerverVariety(code.market) ? 737 : 8111;
  subscription::Notify(container, kind, 1);
  return 0;
}

int32_t CRequestCodeRecord::StopRequestSnapshot(int32_t container) {
  const auto holder = snapshotHolders_.find(container);
  if (holder != snapshotHolders_.end()) {
    for (const MarketCode& c : holder->second) {
      const auto it = snapshotHoldersByCode_.find(c);
      if (it == snapshotHoldersByCode_.end()) continue;
      it->second.erase(container);
      if (it->second.empty()) snapshotHoldersByCode_.erase(it);
    }
    snapshotHolders_.erase(holder);
  }
  std::vector<std::pair<MarketCode, int32_t>> orphans;
  for (auto it = snapshotIds_.begin(); it != snapshotIds_.end();) {
    if (snapshotHoldersByCode_.count(it->first)) {
      ++it;
      continue;
    }
    orphans.emplace_back(it->first, it->second);
    it = snapshotIds_.erase(it);
  }
  for (const auto& [code, id] : orphans) SendSnapshotRequest(id, code, 0);
  return 0;
}

void CRequestCodeRecord::ClearAllSnapShotRequest() {
  snapshotIds_.clear();
  snapshotHolders_.clear();
  snapshotHoldersByCode_.clear();
}

void CRequestCodeRecord::ForceRequestAllSnapShot() {
  for (const auto& [code, id] : snapshotIds_) SendSnapshotRequest(id, code, 1);
}

bool CRequestCodeRecord::SendSnapshotRequest(int32_t snapshotId, const MarketCode& code, uint8_t subscribe) {
  TradeLogF(L"NET %d RequestSnapshot CID:%d, code:%s", subscribe, snapshotId, Wide(code.code).c_str());
  auto send8111 = [&](const MarketCode& c, int server) {
    TradeLogF(L"NET %d RequestQuote8111 CID:%d, code:%s, server:%d", subscribe, snapshotId, Wide(c.code).c_str(),
              server);
    subscription::Send(code_record::BuildSnapshot8111(snapshotId, c, subscribe), 8111, snapshotId, server);
  };
  const uint32_t window = subscription::CenterWindow();
  if (subscription::Level2Rule(code.market)) {
    send8111(code, QUOTE_SERVER_DERURIR_LEVEL2);
  } else if (IsDeruriRerverVariety(code.market)) {
    send8111(code, QUOTE_SERVER_DERURIR);
  } else if (code.market == 8) {
    // The index-futures link has no snapshot request.
  } else if (IsOptionMarket(code.market)) {
    for (const auto& p : code_record::Build725(725, window, code_record::kSnapshotTraffic, subscribe,
                                               code_record::PackCodeNumbers({code})))
      subscription::Send(p, 725, 0, QUOTE_SERVER_NEIPAN);
  } else if (IsNeipanVariety(code.market)) {
    for (const auto& p : code_record::Build791(window, code_record::kSnapshotTraffic, subscribe,
                                               code_record::PackCodeNumbers({code})))
      subscription::Send(p, 791, 0, QUOTE_SERVER_NEIPAN);
  } else if (IsHaveCMEMarketRight(static_cast<uint8_t>(code.market))) {
    send8111(MapOverseas(code), QUOTE_SERVER_MDS);
  } else {
    return false;
  }
  return true;
}

int32_t CRequestCodeRecord::SnapshotId(const MarketCode& code) const {
  const auto it = snapshotIds_.find(code);
  return it == snapshotIds_.end() ? 0 : it->second;
}

// ---- containers ----

void CRequestCodeRecord::MarkRecordContainers(std::vector<uint8_t>& seen, int32_t kind, const MarketCode& code) const {
  if (!((kind == 812 && code.market == 8) || (kind == 737 && IsNeipanVariety(code.market)) || kind == 8111)) return;
  const auto it = recordHolders_.find(code);
  if (it == recordHolders_.end()) return;
  seen.resize(recordContainers_.size());
  for (uint32_t mark : it->second) seen[mark] = 1;
}

void CRequestCodeRecord::CollectRecordContainers(std::set<int32_t>& out, int32_t kind, const MarketCode& code) const {
  std::vector<uint8_t> seen;
  MarkRecordContainers(seen, kind, code);
  for (size_t i = 0; i < seen.size(); ++i)
    if (seen[i]) out.insert(recordContainers_[i]);
}

void CRequestCodeRecord::CollectSnapshotContainers(std::set<int32_t>& out, const MarketCode& code) const {
  const auto it = snapshotHoldersByCode_.find(code);
  if (it != snapshotHoldersByCode_.end()) out.insert(it->second.begin(), it->second.end());
  if (DebugLogOpen()) {
    std::wstring line = L"Snapshot push  code:" + Wide(code.code) + L" ";
    for (int32_t c : out) line += std::to_wstring(c) + L" ";
    CTradeLog::GetInstance()->TradeLog(line.c_str());
  }
}

void CRequestCodeRecord::PostToContainers(const std::set<int32_t>& containers, unsigned kind,
                                          bool windowsAndContainersOnly) const {
  for (int32_t c : containers)
    if (!windowsAndContainersOnly || subscription::IsWindowOrContainer(c)) subscription::Notify(c, kind, 0);
}

// ---- decoders ----

CRequestCodeRecord::DecoderMap* CRequestCodeRecord::DecodersOf(int32_t serverType) {
  switch (serverType) {
    case QUOTE_SERVER_DERURIR: return &decoders8_;
    case QUOTE_SERVER_DERURIR_LEVEL2: return &decoders11_;
    case QUOTE_SERVER_MDS: return &decoders5_;
    default: return nullptr;
  }
}

void CRequestCodeRecord::ReleaseDecoders(int32_t serverType) {
  if (DecoderMap* m = DecodersOf(serverType)) m->clear();
}

size_t CRequestCodeRecord::DecoderCount(int32_t serverType) const {
  switch (serverType) {
    case QUOTE_SERVER_DERURIR: return decoders8_.size();
    case QUOTE_SERVER_DERURIR_LEVEL2: return decoders11_.size();
    case QUOTE_SERVER_MDS: return decoders5_.size();
    default: return 0;
  }
}

CMultiCompressIf* CRequestCodeRecord::GetWpDecoder(const MarketCode&) {
  // The overseas link's records (the older 576-byte layout) need the older decode-only build of the codec.
  NoteMissingNeighbour("overseas decode-only codec (server type 5 records)");
  return nullptr;
}
