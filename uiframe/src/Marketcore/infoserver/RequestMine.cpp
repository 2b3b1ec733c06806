#include "Marketcore/RequestMine.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/dict/BankuaiData.h"
#include "Marketcore/dict/FinancialData.h"
#include "Marketcore/dict/StockAdjust.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "quote/SubscriptionSend.h"

namespace {

CRequestMine* g_instance = nullptr;

constexpr int kFinancialServer = QUOTE_SERVER_FIN;

// The news and report requests go to the info server when the common switch says so.
int NewsServer() {
  return CommonConfigInterface::GetInstance()->IsUseNewMineServer() ? QUOTE_SERVER_MINE : QUOTE_SERVER_FIN;
}

bool StockMarket(uint16_t market) { return market == 0 || market == 1; }

std::vector<uint8_t> FieldRange(uint8_t last) {
  std::vector<uint8_t> f;
  for (uint8_t i = 1; i <= last; ++i) f.push_back(i);
  return f;
}

// Logs "CRequestMine <name> %f" with the seconds the resolver took, when it goes out of scope.
class ResolveTimer {
 public:
  explicit ResolveTimer(const wchar_t* name) : name_(name), start_(std::chrono::steady_clock::now()) {}
  ~ResolveTimer() {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start_;
    TradeLogF(L"CRequestMine %ls %f", name_, took.count());
  }

 private:
  const wchar_t* name_;
  std::chrono::steady_clock::time_point start_;
};

template <class Record>
std::vector<Record> CopyRecords(const mine::Records& r) {
  std::vector<Record> out(static_cast<size_t>(r.count));
  for (size_t i = 0; i < out.size(); ++i) std::memcpy(out[i].bytes.data(), r.at(i), Record::kSize);
  return out;
}

// What a refresh tells the server about the table held, so that only newer data comes.
template <class Table>
void RefreshState(const Table& table, int32_t& date, int32_t& time, int32_t& count, uint32_t& checksum) {
  table.GetUpdateDataTime(date, time);
  count = table.GetValidDataCount();
  checksum = table.CalcChecksumFinancial();
}

}  // namespace

MineDataHooks& GetMineDataHooks() {
  static MineDataHooks hooks;
  return hooks;
}

CRequestMine* CRequestMine::GetInstance() {
  if (!g_instance) g_instance = new CRequestMine();
  return g_instance;
}

void CRequestMine::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

uint32_t CRequestMine::Send(uint16_t packetType, long id, int32_t kind, const std::string& queue, int32_t subType,
                            const mine::Payload& payload, int serverType) {
  const uint32_t reqId =
      CallNeighbour(GetQuoteNeighbourHooks().genReqID, "quote center (QuoteCenter::GenReqID)", 0u);
  if (reqId == 0) return 0;
  const auto packet =
      mine::BuildRequest(packetType, static_cast<uint32_t>(id), kind, queue, subType, payload.Bytes());
  return subscription::Send(packet, packetType, static_cast<int>(reqId), serverType) ? reqId : 0;
}

uint32_t CRequestMine::RequestBankuaiData(long id, int32_t date, int32_t time) {
  return Send(4180, id, 1, "Bankuai", mine::kSubPlates, mine::Payload().I32(date).I32(time), kFinancialServer);
}

uint32_t CRequestMine::RequestCQCXData(long id, int32_t value1, int32_t value2, const std::string& queue) {
  return Send(4180, id, 4, queue, mine::kSubCQCXTotals, mine::Payload().I32(value1).I32(value2), kFinancialServer);
}

uint32_t CRequestMine::RequestCQCXDataCode(long id, const MarketCode& code, int32_t value1, int32_t value2,
                                           int32_t value3, const std::vector<uint8_t>& fields, bool fund) {
  if (!StockMarket(code.market)) return 0;
  mine::Payload p;
  p.Code(code.code).U8(static_cast<uint8_t>(code.market)).I32(value1).I32(value2).I32(value3).List(fields);
  return Send(4180, id, 2, "financailStock", fund ? mine::kSubCQCXFund : mine::kSubCQCXStock, p, kFinancialServer);
}

uint32_t CRequestMine::RequestFinancial(long id, int32_t value1, int32_t value2, int32_t value3, int32_t value4,
                                        const std::vector<uint8_t>& fields) {
  mine::Payload p;
  p.I32(value1).I32(value2).I32(value3).I32(value4).List(fields);
  return Send(4180, id, 1, "financail", mine::kSubFinancialHS, p, kFinancialServer);
}

uint32_t CRequestMine::RequestFinancialByCode(long id, const MarketCode& code, int32_t value,
                                              const std::vector<uint8_t>& fields) {
  if (!StockMarket(code.market)) return 0;
  mine::Payload p;
  p.Code(code.code).U8(static_cast<uint8_t>(code.market)).I32(value).List(fields);
  return Send(4180, id, 2, "MSQ_FINANCIAL_GG_HS", mine::kSubFinancialCode, p, kFinancialServer);
}

uint32_t CRequestMine::RequestFinancialHS(long id) {
  chainHS_ = 0;
  return SendFinancialRefresh(id, true);
}

uint32_t CRequestMine::RequestFinancialSB(long id) {
  chainSB_ = 0;
  return SendFinancialRefresh(id, false);
}

uint32_t CRequestMine::SendFinancialRefresh(long id, bool hs) {
  int32_t date = 0, time = 0, count = 0;
  uint32_t checksum = 0;
  if (hs)
    RefreshState(*CFinancialData::GetInstance(), date, time, count, checksum);
  else
    RefreshState(*CFinancialSBData::GetInstance(), date, time, count, checksum);
  mine::Payload p;
  p.I32(date).I32(time).I32(count).I32(static_cast<int32_t>(checksum)).List(FieldRange(hs ? 47 : 19));
  return Send(4180, id, 1, "financail", hs ? mine::kSubFinancialHS : mine::kSubFinancialSB, p, kFinancialServer);
}

uint32_t CRequestMine::RequestDerurirInfoData(long id, uint64_t value1, uint64_t value2, uint8_t value3,
                                              uint16_t value4, uint16_t value5, uint8_t value6, uint8_t value7,
                                              const std::string& queue) {
  derurirInfoRequester_ = id;
  mine::Payload p;
  p.U64(value1).U64(value2).U8(value3).U16(value4).U16(value5).U8(value6).U8(value7);
  return Send(4190, id, 1, queue, mine::kSubDerurirInfo, p, NewsServer());
}

uint32_t CRequestMine::RequestHomeNewsSortDate(long id, const std::array<int32_t, 5>& values, uint16_t value6,
                                               uint8_t subType, const std::string& queue) {
  homeNewsRequester_ = id;
  mine::Payload p;
  for (int32_t v : values) p.I32(v);
  p.U16(value6);
  return Send(4200, id, 2, queue, subType, p, NewsServer());
}

uint32_t CRequestMine::RequestMsgNewsData(long id, const std::array<int32_t, 5>& values, uint16_t value6,
                                          uint8_t subType, const std::string& queue) {
  mine::Payload p;
  for (int32_t v : values) p.I32(v);
  p.U16(value6);
  return Send(4180, id, 2, queue, subType, p, NewsServer());
}

uint32_t CRequestMine::RequestReportHome2Data(long id, uint8_t subType, const std::string& queue) {
  return Send(4180, id, 3, queue, subType, mine::Payload(), NewsServer());
}

uint32_t CRequestMine::RequestReportHomeData(long id, int32_t value1, int32_t value2, uint8_t subType,
                                             const std::string& queue) {
  return Send(4180, id, 3, queue, subType, mine::Payload().I32(value1).I32(value2), NewsServer());
}

uint32_t CRequestMine::RequestReportStk(long id, uint8_t value1, const std::string& code, int32_t value2,
                                        int32_t value3, uint16_t value4, uint8_t subType, const std::string& queue) {
  mine::Payload p;
  p.U8(value1).Code(code).I32(value2).I32(value3).U16(value4);
  return Send(4180, id, 3, queue, subType, p, kFinancialServer);
}

// ---- answers ----

bool CRequestMine::ResolveMQPacket(const QuoteRecvPacket* p, int& out) {
  mine::Answer a;
  if (!p || !mine::ParseAnswer(p->body, p->bodyLength, a)) return false;
  switch (a.subType) {
    case mine::kSubPlates: return ResolveBankuaiHSPacket(a);
    case mine::kSubCQCXTotals: return ResolveCQCXTotalPacket(a);
    case mine::kSubCQCXStock: return ResolveCQCXPacket(a, false);
    case mine::kSubCQCXFund: return ResolveCQCXPacket(a, true);
    case mine::kSubFinancialCode: return ResolveFinancialGGPacket(a);
    case mine::kSubFinancialHS: return ResolveFinancialTables(a, true);
    case mine::kSubFinancialSB: return ResolveFinancialTables(a, false);
    case mine::kSubNewsList: return ResolveZixunPacket(a, false, out);
    case mine::kSubNewsDigest: return ResolveZixunPacket(a, true, out);
    default: return true;
  }
}

bool CRequestMine::ResolveBankuaiHSPacket(const mine::Answer& a) {
  ResolveTimer timer(L"ResolveBankuaiHSPacket");
  return CBankuaiData::GetInstance()->ProcessBankuaiBufferData(BufferReader(a.payload, a.payloadSize));
}

bool CRequestMine::ResolveCQCXTotalPacket(const mine::Answer& a) {
  ResolveTimer timer(L"ResolveCQCXTotalPacket");
  // The totals are read and checked; nothing keeps them.
  mine::Records records;
  return mine::ParseCQCXTotals(a, records);
}

bool CRequestMine::ResolveCQCXPacket(const mine::Answer& a, bool fund) {
  std::optional<ResolveTimer> timer;
  if (fund) timer.emplace(L"ResolveCQCXFundPacket");
  mine::CodeRecords c;
  if (!mine::ParseCQCXCode(a, fund ? mine::kCQCXFundRecordSize : mine::kCQCXStockRecordSize, c)) return false;
  if (fund) {
    std::vector<CQCXDataFund> records(static_cast<size_t>(c.records.count));
    for (size_t i = 0; i < records.size(); ++i) cqcx::DecodeRecord(c.records.at(i), records[i]);
    CStockAdjust::GetInstance()->UpdateCodeCQCXDataFund(c.code, records);
  } else {
    std::vector<CQCXDataStock> records(static_cast<size_t>(c.records.count));
    for (size_t i = 0; i < records.size(); ++i) cqcx::DecodeRecord(c.records.at(i), records[i]);
    CStockAdjust::GetInstance()->UpdateCodeCQCXData(c.code, records);
  }
  return true;
}

bool CRequestMine::ResolveFinancialGGPacket(const mine::Answer& a) {
  mine::FinancialOfCode f;
  if (!mine::ParseFinancialCode(a, f)) return false;
  StockInfo* stock = QuoteCenter::GetInstance()->GetStock(f.code);
  if (!stock) return false;
  if (!stock->financial) stock->financial = std::make_unique<std::array<uint8_t, mine::kFinancialHSRecordSize>>();
  *stock->financial = f.record;
  return true;
}

bool CRequestMine::ResolveFinancialTables(const mine::Answer& a, bool hs) {
  const wchar_t* name = hs ? L"ResolveFinancialHSPacket" : L"ResolveFinancialSBPacket";
  ResolveTimer timer(name);
  std::vector<uint8_t> fields;
  mine::Records records;
  if (!mine::ParseFinancialTables(a, hs ? mine::kFinancialHSRecordSize : mine::kFinancialSBRecordSize, fields,
                                  records))
    return false;
  if (a.marker == 2) {
    if (hs)
      CFinancialData::GetInstance()->ClearAllData();
    else
      CFinancialSBData::GetInstance()->ClearAllData();
    TradeLogF(L"CRequestMine %ls reserved=%d", name, 2);
  }
  if (hs)
    CFinancialData::GetInstance()->ProcessFinancialHSBufferData(CopyRecords<FinancailDataHS>(records));
  else
    CFinancialSBData::GetInstance()->ProcessFinancialSBBufferData(CopyRecords<FinancailDataSB>(records));
  int& chain = hs ? chainHS_ : chainSB_;
  if (a.marker != 0) {
    chain = 0;
    return true;
  }
  TradeLogF(L"CRequestMine %ls reserved=%d", name, 0);
  if (++chain <= kMaxFinancialChain)
    SendFinancialRefresh(1, hs);
  else
    TradeLogF(L"CRequestMine %ls chain stopped after %d requests", name, kMaxFinancialChain);
  return true;
}

bool CRequestMine::ResolveZixunPacket(const mine::Answer& a, bool digest, int& out) {
  mine::NewsItems n;
  if (!(digest ? mine::ParseNewsItems(a, n) : mine::ParseNewsList(a, n))) return false;
  const auto& hook = digest ? GetMineDataHooks().addZixunDigestData : GetMineDataHooks().addZixunData;
  const bool stored =
      CallNeighbour(hook, digest ? "news store (CMineData::AddZixunDigestData)" : "news store (CMineData::AddZixunData)",
                    false, n.value, n.records, n.bytes, n.count);
  if (!stored) return false;
  out = n.value;
  return true;
}

bool CRequestMine::ResolveDerurirInfoPacket(const QuoteRecvPacket* p) {
  mine::DerurirInfo d;
  if (!p || !mine::ParseDerurirInfo(p->body, p->bodyLength, d)) return false;
  if (d.records.count == 0) return true;
  std::vector<MSG_RET_INFO_ITEM_DERURIR> records(static_cast<size_t>(d.records.count));
  for (size_t i = 0; i < records.size(); ++i)
    std::memcpy(records[i].bytes.data(), d.records.at(i), mine::kDerurirInfoRecordSize);
  const MarketType type(d.market, d.kind);
  return CallNeighbour(GetMineDataHooks().saveDerurirZixunData,
                       "futures information store (CMineData::SaveDerurirZixunData)", false, type, records);
}
