// The loopback wire between our CTP API layer and the simulated front. A frame is
//   uint32 length of what follows (7 to kMaxFrame), uint16 kind, int32 request id, uint8 flags
//   (1 last, 2 an error record follows, 4 a record follows), the error record, the record;
// little-endian, every record written field by field in the order of its field list (texts as their
// fixed widths, int32, IEEE double, char). The kind fixes the record type (CTP_WIRE_MESSAGES).
//
// Thread affinity: any thread; a FrameReader belongs to one reader.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "ctpapi/CtpRecords.h"

// X(name, record): every message of the wire with the record it carries.
#define CTP_WIRE_MESSAGES(X)                                                          \
  X(ReqAuthenticate, CThostFtdcReqAuthenticateField)                                  \
  X(RspAuthenticate, CThostFtdcRspAuthenticateField)                                  \
  X(ReqUserLogin, CThostFtdcReqUserLoginField)                                        \
  X(RspUserLogin, CThostFtdcRspUserLoginField)                                        \
  X(ReqUserLogout, CThostFtdcUserLogoutField)                                         \
  X(RspUserLogout, CThostFtdcUserLogoutField)                                         \
  X(ReqUserPasswordUpdate, CThostFtdcUserPasswordUpdateField)                         \
  X(RspUserPasswordUpdate, CThostFtdcUserPasswordUpdateField)                         \
  X(ReqOrderInsert, CThostFtdcInputOrderField)                                        \
  X(RspOrderInsert, CThostFtdcInputOrderField)                                        \
  X(ErrRtnOrderInsert, CThostFtdcInputOrderField)                                     \
  X(ReqOrderAction, CThostFtdcInputOrderActionField)                                  \
  X(RspOrderAction, CThostFtdcInputOrderActionField)                                  \
  X(ErrRtnOrderAction, CThostFtdcInputOrderActionField)                               \
  X(RtnOrder, CThostFtdcOrderField)                                                   \
  X(RtnTrade, CThostFtdcTradeField)                                                   \
  X(ReqQryMaxOrderVolume, CThostFtdcQryMaxOrderVolumeField)                           \
  X(RspQryMaxOrderVolume, CThostFtdcQryMaxOrderVolumeField)                           \
  X(ReqSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)                   \
  X(RspSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)                   \
  X(ReqQrySettlementInfoConfirm, CThostFtdcQrySettlementInfoConfirmField)             \
  X(RspQrySettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)                \
  X(ReqQrySettlementInfo, CThostFtdcQrySettlementInfoField)                           \
  X(RspQrySettlementInfo, CThostFtdcSettlementInfoField)                              \
  X(ReqQryInstrument, CThostFtdcQryInstrumentField)                                   \
  X(RspQryInstrument, CThostFtdcInstrumentField)                                      \
  X(ReqQryInstrumentMarginRate, CThostFtdcQryInstrumentMarginRateField)               \
  X(RspQryInstrumentMarginRate, CThostFtdcInstrumentMarginRateField)                  \
  X(ReqQryOptionInstrTradeCost, CThostFtdcQryOptionInstrTradeCostField)               \
  X(RspQryOptionInstrTradeCost, CThostFtdcOptionInstrTradeCostField)                  \
  X(ReqQryInvestor, CThostFtdcQryInvestorField)                                       \
  X(RspQryInvestor, CThostFtdcInvestorField)                                          \
  X(ReqQryTradingAccount, CThostFtdcQryTradingAccountField)                           \
  X(RspQryTradingAccount, CThostFtdcTradingAccountField)                              \
  X(ReqQryInvestorPosition, CThostFtdcQryInvestorPositionField)                       \
  X(RspQryInvestorPosition, CThostFtdcInvestorPositionField)                          \
  X(ReqQryOrder, CThostFtdcQryOrderField)                                             \
  X(RspQryOrder, CThostFtdcOrderField)                                                \
  X(ReqQryTrade, CThostFtdcQryTradeField)                                             \
  X(RspQryTrade, CThostFtdcTradeField)                                                \
  X(ReqQryInvestorPositionDetail, CThostFtdcQryInvestorPositionDetailField)           \
  X(RspQryInvestorPositionDetail, CThostFtdcInvestorPositionDetailField)              \
  X(ReqQryInvestorPositionCombineDetail, CThostFtdcQryInvestorPositionCombineDetailField) \
  X(RspQryInvestorPositionCombineDetail, CThostFtdcInvestorPositionCombineDetailField) \
  X(ReqQryExecOrder, CThostFtdcQryExecOrderField)                                     \
  X(RspQryExecOrder, CThostFtdcExecOrderField)                                        \
  X(ReqQryOptionSelfClose, CThostFtdcQryOptionSelfCloseField)                         \
  X(RspQryOptionSelfClose, CThostFtdcOptionSelfCloseField)                            \
  X(ReqExecOrderInsert, CThostFtdcInputExecOrderField)                                \
  X(ErrRtnExecOrderInsert, CThostFtdcInputExecOrderField)                             \
  X(ReqExecOrderAction, CThostFtdcInputExecOrderActionField)                          \
  X(ErrRtnExecOrderAction, CThostFtdcInputExecOrderActionField)                       \
  X(RtnExecOrder, CThostFtdcExecOrderField)                                           \
  X(ReqOptionSelfCloseInsert, CThostFtdcInputOptionSelfCloseField)                    \
  X(ErrRtnOptionSelfCloseInsert, CThostFtdcInputOptionSelfCloseField)                 \
  X(ReqOptionSelfCloseAction, CThostFtdcInputOptionSelfCloseActionField)              \
  X(ErrRtnOptionSelfCloseAction, CThostFtdcInputOptionSelfCloseActionField)           \
  X(RtnOptionSelfClose, CThostFtdcOptionSelfCloseField)                               \
  X(ReqFromBankToFutureByFuture, CThostFtdcReqTransferField)                          \
  X(RspFromBankToFutureByFuture, CThostFtdcReqTransferField)                          \
  X(RtnFromBankToFutureByFuture, CThostFtdcRspTransferField)                          \
  X(ErrRtnBankToFutureByFuture, CThostFtdcReqTransferField)                           \
  X(ReqFromFutureToBankByFuture, CThostFtdcReqTransferField)                          \
  X(RspFromFutureToBankByFuture, CThostFtdcReqTransferField)                          \
  X(RtnFromFutureToBankByFuture, CThostFtdcRspTransferField)                          \
  X(ErrRtnFutureToBankByFuture, CThostFtdcReqTransferField)                           \
  X(ReqQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField)                 \
  X(RspQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField)                 \
  X(RtnQueryBankBalanceByFuture, CThostFtdcNotifyQueryAccountField)                   \
  X(ErrRtnQueryBankBalanceByFuture, CThostFtdcReqQueryAccountField)                   \
  X(ReqQryTransferBank, CThostFtdcQryTransferBankField)                               \
  X(RspQryTransferBank, CThostFtdcTransferBankField)                                  \
  X(ReqQryTransferSerial, CThostFtdcQryTransferSerialField)                           \
  X(RspQryTransferSerial, CThostFtdcTransferSerialField)                              \
  X(ReqQryAccountregister, CThostFtdcQryAccountregisterField)                         \
  X(RspQryAccountregister, CThostFtdcAccountregisterField)                            \
  X(ReqQueryCFMMCTradingAccountToken, CThostFtdcQueryCFMMCTradingAccountTokenField)   \
  X(RtnCFMMCTradingAccountToken, CThostFtdcCFMMCTradingAccountTokenField)             \
  X(RspError, CThostFtdcRspInfoField)                                                 \
  X(MdReqUserLogin, CThostFtdcReqUserLoginField)                                      \
  X(MdRspUserLogin, CThostFtdcRspUserLoginField)                                      \
  X(MdSubscribe, CThostFtdcSpecificInstrumentField)                                   \
  X(MdRspSubscribe, CThostFtdcSpecificInstrumentField)                                \
  X(MdUnSubscribe, CThostFtdcSpecificInstrumentField)                                 \
  X(MdRspUnSubscribe, CThostFtdcSpecificInstrumentField)                              \
  X(MdRtnDepthMarketData, CThostFtdcDepthMarketDataField)

namespace ctpwire {

enum class Kind : uint16_t {
  None = 0,
#define CTP_WIRE_KIND(name, record) name,
  CTP_WIRE_MESSAGES(CTP_WIRE_KIND)
#undef CTP_WIRE_KIND
  End
};

inline constexpr uint32_t kMaxFrame = 64 * 1024;
inline constexpr uint8_t kLast = 1, kHasInfo = 2, kHasRecord = 4;

// Field-by-field writer of a record (the visitor of CtpVisitFields).
struct Writer {
  std::vector<uint8_t>& out;
  void Text(const char* f, size_t n) { out.insert(out.end(), f, f + n); }
  void Int(int v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void Double(double v) {
    uint64_t u = 0;
    static_assert(sizeof u == sizeof v);
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void Char(char c) { out.push_back(static_cast<uint8_t>(c)); }
};

// Field-by-field reader: a read past the end fails every later read; texts end with a zero byte.
struct Reader {
  const uint8_t* p;
  size_t left;
  bool ok = true;
  bool Take(size_t n) {
    if (!ok || left < n) return ok = false;
    return true;
  }
  void Text(char* f, size_t n) {
    if (!Take(n)) return;
    std::memcpy(f, p, n);
    f[n - 1] = '\0';
    p += n;
    left -= n;
  }
  void Int(int& v) {
    if (!Take(4)) return;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    v = static_cast<int>(u);
    p += 4;
    left -= 4;
  }
  void Double(double& v) {
    if (!Take(8)) return;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
    std::memcpy(&v, &u, sizeof v);
    p += 8;
    left -= 8;
  }
  void Char(char& c) {
    if (!Take(1)) return;
    c = static_cast<char>(*p++);
    --left;
  }
};

template <class R>
std::vector<uint8_t> EncodeRecord(const R& r) {
  std::vector<uint8_t> out;
  Writer w{out};
  CtpVisitFields(r, w);
  return out;
}

// Fills `out` from exactly the bytes of one record; false (and a zeroed record) otherwise.
template <class R>
bool DecodeRecord(const uint8_t* data, size_t size, R& out) {
  std::memset(static_cast<void*>(&out), 0, sizeof out);
  Reader rd{data, size};
  CtpVisitFields(out, rd);
  if (rd.ok && rd.left == 0) return true;
  std::memset(static_cast<void*>(&out), 0, sizeof out);
  return false;
}

// The wire size of a record type.
template <class R>
size_t WireSize() {
  R r{};
  return EncodeRecord(r).size();
}

struct Frame {
  Kind kind = Kind::None;
  int32_t requestId = 0;
  bool last = true;
  bool hasInfo = false;
  CThostFtdcRspInfoField info{};
  bool hasRecord = false;
  std::vector<uint8_t> record;  // the record's wire bytes
};

std::vector<uint8_t> EncodeFrame(Kind kind, int32_t requestId, bool last, const CThostFtdcRspInfoField* info,
                                 const std::vector<uint8_t>* record);
template <class R>
std::vector<uint8_t> Encode(Kind kind, int32_t requestId, bool last, const CThostFtdcRspInfoField* info,
                            const R* record) {
  if (!record) return EncodeFrame(kind, requestId, last, info, nullptr);
  const std::vector<uint8_t> bytes = EncodeRecord(*record);
  return EncodeFrame(kind, requestId, last, info, &bytes);
}

// The name of a kind for logs; "?" for none.
const char* KindName(Kind kind);

// Frames out of a byte stream. A length outside 7..kMaxFrame, an unknown kind or a bad error record
// breaks the stream: the link is then dropped, nothing after it is trusted.
class FrameReader {
 public:
  enum class Result { Frame, NeedMore, Broken };
  void Feed(const uint8_t* data, size_t size);
  Result Next(Frame& out);
  void Reset() {
    buffer_.clear();
    at_ = 0;
    broken_ = false;
  }

 private:
  std::vector<uint8_t> buffer_;
  size_t at_ = 0;
  bool broken_ = false;
};

}  // namespace ctpwire
