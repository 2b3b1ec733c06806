// The trader and market-data API objects over the link: requests become frames, frames become callbacks
// of the registered SPI on the link's thread.
#include "ctpapi/CtpApi.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "CtpLink.h"
#include "ctpapi/CtpWire.h"

namespace {

using ctpwire::Frame;
using ctpwire::Kind;

// Decodes the record of a frame into `out`; null when the frame has none or it is malformed.
template <class R>
R* RecordOf(const Frame& f, R& out) {
  if (!f.hasRecord || !ctpwire::DecodeRecord(f.record.data(), f.record.size(), out)) return nullptr;
  return &out;
}

template <class R>
int SendRecord(ctpapi::Link& link, Kind kind, R* record, int requestId) {
  if (!record) return -2;
  return link.Send(ctpwire::Encode(kind, requestId, true, nullptr, record));
}

class TraderApi final : public CThostFtdcTraderApi {
 public:
  TraderApi()
      : link_({[this] { Spi([](CThostFtdcTraderSpi* s) { s->OnFrontConnected(); }); },
               [this](int reason) { Spi([reason](CThostFtdcTraderSpi* s) { s->OnFrontDisconnected(reason); }); },
               [this](Frame& f) { Dispatch(f); }, [this] { delete this; }}) {}

  void Release() override {
    // From one of its own callbacks the thread frees the object when that callback is done.
    const bool own = link_.OnOwnThread();
    link_.Stop();
    if (!own) delete this;
  }
  void Init() override { link_.Start(); }
  int Join() override {
    link_.Join();
    return 0;
  }
  const char* GetTradingDay() override {
    std::lock_guard g(dayMutex_);
    return tradingDay_;
  }
  void RegisterFront(char* address) override { link_.AddFront(address); }
  void RegisterSpi(CThostFtdcTraderSpi* spi) override { spi_.store(spi); }
  void SubscribePrivateTopic(THOST_TE_RESUME_TYPE) override {}
  void SubscribePublicTopic(THOST_TE_RESUME_TYPE) override {}

#define CTP_REQ(Name, Record) \
  int Name(Record* r, int requestId) override { return SendRecord(link_, Kind::Name, r, requestId); }
  CTP_REQ(ReqAuthenticate, CThostFtdcReqAuthenticateField)
  CTP_REQ(ReqUserLogin, CThostFtdcReqUserLoginField)
  CTP_REQ(ReqUserLogout, CThostFtdcUserLogoutField)
  CTP_REQ(ReqUserPasswordUpdate, CThostFtdcUserPasswordUpdateField)
  CTP_REQ(ReqOrderInsert, CThostFtdcInputOrderField)
  CTP_REQ(ReqOrderAction, CThostFtdcInputOrderActionField)
  CTP_REQ(ReqQryMaxOrderVolume, CThostFtdcQryMaxOrderVolumeField)
  CTP_REQ(ReqSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
  CTP_REQ(ReqQrySettlementInfoConfirm, CThostFtdcQrySettlementInfoConfirmField)
  CTP_REQ(ReqQrySettlementInfo, CThostFtdcQrySettlementInfoField)
  CTP_REQ(ReqQryInstrument, CThostFtdcQryInstrumentField)
  CTP_REQ(ReqQryInstrumentMarginRate, CThostFtdcQryInstrumentMarginRateField)
  CTP_REQ(ReqQryOptionInstrTradeCost, CThostFtdcQryOptionInstrTradeCostField)
  CTP_REQ(ReqQryInvestor, CThostFtdcQryInvestorField)
  CTP_REQ(ReqQryTradingAccount, CThostFtdcQryTradingAccountField)
  CTP_REQ(ReqQryInvestorPosition, CThostFtdcQryInvestorPositionField)
  CTP_REQ(ReqQryOrder, CThostFtdcQryOrderField)
  CTP_REQ(ReqQryTrade, CThostFtdcQryTradeField)
  CTP_REQ(ReqQryInvestorPositionDetail, CThostFtdcQryInvestorPositionDetailField)
  CTP_REQ(ReqQryInvestorPositionCombineDetail, CThostFtdcQryInvestorPositionCombineDetailField)
  CTP_REQ(ReqQryExecOrder, CThostFtdcQryExecOrderField)
  CTP_REQ(ReqQryOptionSelfClose, CThostFtdcQryOptionSelfCloseField)
  CTP_REQ(ReqExecOrderInsert, CThostFtdcInputExecOrderField)
  CTP_REQ(ReqExecOrderAction, CThostFtdcInputExecOrderActionField)
  CTP_REQ(ReqOptionSelfCloseInsert, CThostFtdcInputOptionSelfCloseField)
  CTP_REQ(ReqOptionSelfCloseAction, CThostFtdcInputOptionSelfCloseActionField)
  CTP_REQ(ReqFromBankToFutureByFuture, CThostFtdcReqTransferField)
  CTP_REQ(ReqFromFutureToBankByFuture, CThostFtdcReqTransferField)
  CTP_REQ(ReqQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField)
  CTP_REQ(ReqQryTransferBank, CThostFtdcQryTransferBankField)
  CTP_REQ(ReqQryTransferSerial, CThostFtdcQryTransferSerialField)
  CTP_REQ(ReqQryAccountregister, CThostFtdcQryAccountregisterField)
  CTP_REQ(ReqQueryCFMMCTradingAccountToken, CThostFtdcQueryCFMMCTradingAccountTokenField)
#undef CTP_REQ

 private:
  template <class F>
  void Spi(F&& call) {
    if (CThostFtdcTraderSpi* s = spi_.load()) call(s);
  }
  void Dispatch(Frame& f) {
    if (CThostFtdcTraderSpi* s = spi_.load()) Deliver(s, f);
  }
  void Deliver(CThostFtdcTraderSpi* s, Frame& f) {
    CThostFtdcRspInfoField* info = f.hasInfo ? &f.info : nullptr;
    switch (f.kind) {
#define CTP_ON_RSP(Kind_, Record, Callback) \
  case Kind::Kind_: {                        \
    Record r;                                \
    s->Callback(RecordOf(f, r), info, f.requestId, f.last); \
    break;                                   \
  }
#define CTP_ON_RTN(Kind_, Record, Callback) \
  case Kind::Kind_: {                        \
    Record r;                                \
    if (Record* p = RecordOf(f, r)) s->Callback(p); \
    break;                                   \
  }
#define CTP_ON_ERR(Kind_, Record, Callback) \
  case Kind::Kind_: {                        \
    Record r;                                \
    s->Callback(RecordOf(f, r), info);       \
    break;                                   \
  }
      case Kind::RspUserLogin: {
        CThostFtdcRspUserLoginField r;
        CThostFtdcRspUserLoginField* p = RecordOf(f, r);
        if (p) {
          std::lock_guard g(dayMutex_);
          CtpSetText(tradingDay_, CtpFieldText(p->TradingDay));
        }
        s->OnRspUserLogin(p, info, f.requestId, f.last);
        break;
      }
      CTP_ON_RSP(RspAuthenticate, CThostFtdcRspAuthenticateField, OnRspAuthenticate)
      CTP_ON_RSP(RspUserLogout, CThostFtdcUserLogoutField, OnRspUserLogout)
      CTP_ON_RSP(RspUserPasswordUpdate, CThostFtdcUserPasswordUpdateField, OnRspUserPasswordUpdate)
      CTP_ON_RSP(RspOrderInsert, CThostFtdcInputOrderField, OnRspOrderInsert)
      CTP_ON_RSP(RspOrderAction, CThostFtdcInputOrderActionField, OnRspOrderAction)
      CTP_ON_RSP(RspQryMaxOrderVolume, CThostFtdcQryMaxOrderVolumeField, OnRspQryMaxOrderVolume)
      CTP_ON_RSP(RspSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField, OnRspSettlementInfoConfirm)
      CTP_ON_RSP(RspQrySettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField, OnRspQrySettlementInfoConfirm)
      CTP_ON_RSP(RspQrySettlementInfo, CThostFtdcSettlementInfoField, OnRspQrySettlementInfo)
      CTP_ON_RSP(RspQryInstrument, CThostFtdcInstrumentField, OnRspQryInstrument)
      CTP_ON_RSP(RspQryInstrumentMarginRate, CThostFtdcInstrumentMarginRateField, OnRspQryInstrumentMarginRate)
      CTP_ON_RSP(RspQryOptionInstrTradeCost, CThostFtdcOptionInstrTradeCostField, OnRspQryOptionInstrTradeCost)
      CTP_ON_RSP(RspQryInvestor, CThostFtdcInvestorField, OnRspQryInvestor)
      CTP_ON_RSP(RspQryTradingAccount, CThostFtdcTradingAccountField, OnRspQryTradingAccount)
      CTP_ON_RSP(RspQryInvestorPosition, CThostFtdcInvestorPositionField, OnRspQryInvestorPosition)
      CTP_ON_RSP(RspQryOrder, CThostFtdcOrderField, OnRspQryOrder)
      CTP_ON_RSP(RspQryTrade, CThostFtdcTradeField, OnRspQryTrade)
      CTP_ON_RSP(RspQryInvestorPositionDetail, CThostFtdcInvestorPositionDetailField, OnRspQryInvestorPositionDetail)
      CTP_ON_RSP(RspQryInvestorPositionCombineDetail, CThostFtdcInvestorPositionCombineDetailField,
                 OnRspQryInvestorPositionCombineDetail)
      CTP_ON_RSP(RspQryExecOrder, CThostFtdcExecOrderField, OnRspQryExecOrder)
      CTP_ON_RSP(RspQryOptionSelfClose, CThostFtdcOptionSelfCloseField, OnRspQryOptionSelfClose)
      CTP_ON_RSP(RspFromBankToFutureByFuture, CThostFtdcReqTransferField, OnRspFromBankToFutureByFuture)
      CTP_ON_RSP(RspFromFutureToBankByFuture, CThostFtdcReqTransferField, OnRspFromFutureToBankByFuture)
      CTP_ON_RSP(RspQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField, OnRspQueryBankAccountMoneyByFuture)
      CTP_ON_RSP(RspQryTransferBank, CThostFtdcTransferBankField, OnRspQryTransferBank)
      CTP_ON_RSP(RspQryTransferSerial, CThostFtdcTransferSerialField, OnRspQryTransferSerial)
      CTP_ON_RSP(RspQryAccountregister, CThostFtdcAccountregisterField, OnRspQryAccountregister)
      CTP_ON_RTN(RtnOrder, CThostFtdcOrderField, OnRtnOrder)
      CTP_ON_RTN(RtnTrade, CThostFtdcTradeField, OnRtnTrade)
      CTP_ON_RTN(RtnExecOrder, CThostFtdcExecOrderField, OnRtnExecOrder)
      CTP_ON_RTN(RtnOptionSelfClose, CThostFtdcOptionSelfCloseField, OnRtnOptionSelfClose)
      CTP_ON_RTN(RtnFromBankToFutureByFuture, CThostFtdcRspTransferField, OnRtnFromBankToFutureByFuture)
      CTP_ON_RTN(RtnFromFutureToBankByFuture, CThostFtdcRspTransferField, OnRtnFromFutureToBankByFuture)
      CTP_ON_RTN(RtnQueryBankBalanceByFuture, CThostFtdcNotifyQueryAccountField, OnRtnQueryBankBalanceByFuture)
      CTP_ON_RTN(RtnCFMMCTradingAccountToken, CThostFtdcCFMMCTradingAccountTokenField, OnRtnCFMMCTradingAccountToken)
      CTP_ON_ERR(ErrRtnOrderInsert, CThostFtdcInputOrderField, OnErrRtnOrderInsert)
      CTP_ON_ERR(ErrRtnOrderAction, CThostFtdcInputOrderActionField, OnErrRtnOrderAction)
      CTP_ON_ERR(ErrRtnExecOrderInsert, CThostFtdcInputExecOrderField, OnErrRtnExecOrderInsert)
      CTP_ON_ERR(ErrRtnExecOrderAction, CThostFtdcInputExecOrderActionField, OnErrRtnExecOrderAction)
      CTP_ON_ERR(ErrRtnOptionSelfCloseInsert, CThostFtdcInputOptionSelfCloseField, OnErrRtnOptionSelfCloseInsert)
      CTP_ON_ERR(ErrRtnOptionSelfCloseAction, CThostFtdcInputOptionSelfCloseActionField, OnErrRtnOptionSelfCloseAction)
      CTP_ON_ERR(ErrRtnBankToFutureByFuture, CThostFtdcReqTransferField, OnErrRtnBankToFutureByFuture)
      CTP_ON_ERR(ErrRtnFutureToBankByFuture, CThostFtdcReqTransferField, OnErrRtnFutureToBankByFuture)
      CTP_ON_ERR(ErrRtnQueryBankBalanceByFuture, CThostFtdcReqQueryAccountField, OnErrRtnQueryBankBalanceByFuture)
      case Kind::RspError:
        s->OnRspError(info, f.requestId, f.last);
        break;
      default:
        break;  // a kind the trader side never receives
#undef CTP_ON_RSP
#undef CTP_ON_RTN
#undef CTP_ON_ERR
    }
  }

  ctpapi::Link link_;
  std::atomic<CThostFtdcTraderSpi*> spi_{nullptr};
  std::mutex dayMutex_;
  char tradingDay_[CTP_DATE] = {};
};

class MdApi final : public CThostFtdcMdApi {
 public:
  MdApi()
      : link_({[this] { Spi([](CThostFtdcMdSpi* s) { s->OnFrontConnected(); }); },
               [this](int reason) { Spi([reason](CThostFtdcMdSpi* s) { s->OnFrontDisconnected(reason); }); },
               [this](Frame& f) { Dispatch(f); }, [this] { delete this; }}) {}
  void Release() override {
    const bool own = link_.OnOwnThread();
    link_.Stop();
    if (!own) delete this;
  }
  void Init() override { link_.Start(); }
  int Join() override {
    link_.Join();
    return 0;
  }
  const char* GetTradingDay() override {
    std::lock_guard g(dayMutex_);
    return tradingDay_;
  }
  void RegisterFront(char* address) override { link_.AddFront(address); }
  void RegisterSpi(CThostFtdcMdSpi* spi) override { spi_.store(spi); }
  int SubscribeMarketData(char* ids[], int count) override { return SendIds(Kind::MdSubscribe, ids, count); }
  int UnSubscribeMarketData(char* ids[], int count) override { return SendIds(Kind::MdUnSubscribe, ids, count); }
  int ReqUserLogin(CThostFtdcReqUserLoginField* r, int requestId) override {
    return SendRecord(link_, Kind::MdReqUserLogin, r, requestId);
  }

 private:
  // One frame per instrument, the last one marked; all go in one write.
  int SendIds(Kind kind, char* ids[], int count) {
    if (!ids || count <= 0) return -2;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
      CThostFtdcSpecificInstrumentField r{};
      if (ids[i]) CtpSetText(r.InstrumentID, std::string(ids[i], strnlen(ids[i], CTP_INSTRUMENT - 1)));
      const std::vector<uint8_t> one = ctpwire::Encode(kind, 0, i + 1 == count, nullptr, &r);
      bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return link_.Send(bytes);
  }
  template <class F>
  void Spi(F&& call) {
    if (CThostFtdcMdSpi* s = spi_.load()) call(s);
  }
  void Dispatch(Frame& f) {
    if (CThostFtdcMdSpi* s = spi_.load()) Deliver(s, f);
  }
  void Deliver(CThostFtdcMdSpi* s, Frame& f) {
    CThostFtdcRspInfoField* info = f.hasInfo ? &f.info : nullptr;
    switch (f.kind) {
      case Kind::MdRspUserLogin: {
        CThostFtdcRspUserLoginField r;
        CThostFtdcRspUserLoginField* p = RecordOf(f, r);
        if (p) {
          std::lock_guard g(dayMutex_);
          CtpSetText(tradingDay_, CtpFieldText(p->TradingDay));
        }
        s->OnRspUserLogin(p, info, f.requestId, f.last);
        break;
      }
      case Kind::MdRspSubscribe: {
        CThostFtdcSpecificInstrumentField r;
        s->OnRspSubMarketData(RecordOf(f, r), info, f.requestId, f.last);
        break;
      }
      case Kind::MdRspUnSubscribe: {
        CThostFtdcSpecificInstrumentField r;
        s->OnRspUnSubMarketData(RecordOf(f, r), info, f.requestId, f.last);
        break;
      }
      case Kind::MdRtnDepthMarketData: {
        CThostFtdcDepthMarketDataField r;
        if (CThostFtdcDepthMarketDataField* p = RecordOf(f, r)) s->OnRtnDepthMarketData(p);
        break;
      }
      case Kind::RspError:
        s->OnRspError(info, f.requestId, f.last);
        break;
      default:
        break;
    }
  }

  ctpapi::Link link_;
  std::atomic<CThostFtdcMdSpi*> spi_{nullptr};
  std::mutex dayMutex_;
  char tradingDay_[CTP_DATE] = {};
};

}  // namespace

CThostFtdcTraderApi* CThostFtdcTraderApi::CreateFtdcTraderApi(const char*) { return new TraderApi(); }
const char* CThostFtdcTraderApi::GetApiVersion() { return "ctpapi-loopback 1"; }
CThostFtdcMdApi* CThostFtdcMdApi::CreateFtdcMdApi(const char*, bool, bool) { return new MdApi(); }
const char* CThostFtdcMdApi::GetApiVersion() { return "ctpapi-loopback 1"; }

int CTP_GetSystemInfo(char* systemInfo, int& length) {
  if (!systemInfo || length <= 0) return -1;
  utsname u{};
  uname(&u);
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  char text[512];
  const int n = std::snprintf(text, sizeof text, "%s;%s;%s;%s", u.sysname, u.release, u.machine, host);
  if (n < 0 || n > length) return -1;
  std::memcpy(systemInfo, text, static_cast<size_t>(n));
  length = n;
  return 0;
}
