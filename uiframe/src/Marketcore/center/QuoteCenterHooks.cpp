// Installs the quote center into the hook tables of the quote module, so the links reach it once it
// exists.
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteRequests.h"
#include "center/CenterInternal.h"

namespace center {

void InstallQuoteCenterHooks() {
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  h.quoteCenterWindow = [] { return QuoteCenter::GetInstance()->GetHWnd(); };
  h.genReqID = [] { return QuoteCenter::GenReqID(); };
  h.quoteRecvProc = [](const QuoteRecvPacket& p) { QuoteCenter::GetInstance()->Dispatch(p); };
  h.setZdxVersion = [](int type, uint16_t version) {
    QuoteCenter::GetInstance()->SetZdxVersionFromServerInfo(type, version);
  };
  h.resetKLineData = [](int type) {
    QuoteCenter::GetInstance()->ResetKLineData(static_cast<QUOTE_TRANS_SERVER_TYPE>(type));
  };
  h.refreshCodeRecordWhenQuoteConnected = [](int type) {
    QuoteCenter::GetInstance()->RefreshCodeRecordWhenQuoteConnnected(type);
  };
  h.forceRequestAllSnapShot = [] { QuoteCenter::GetInstance()->ForceRequestAllSnapShot(); };
  h.resetCodeDetail = [](int type) {
    QuoteCenter::GetInstance()->ResetCodeDetail(static_cast<QUOTE_TRANS_SERVER_TYPE>(type));
  };
  h.setTradeDayChange = [](int type) {
    QuoteCenter::GetInstance()->SetTradeDayChange(static_cast<QUOTE_TRANS_SERVER_TYPE>(type));
  };
}

void UninstallQuoteCenterHooks() {
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  h.quoteCenterWindow = nullptr;
  h.genReqID = nullptr;
  h.quoteRecvProc = nullptr;
  h.setZdxVersion = nullptr;
  h.resetKLineData = nullptr;
  h.refreshCodeRecordWhenQuoteConnected = nullptr;
  h.forceRequestAllSnapShot = nullptr;
  h.resetCodeDetail = nullptr;
  h.setTradeDayChange = nullptr;
}

void ReleaseRequestClasses() {
  CRequestMarketPeriod::ReleaseInstance();
  // The info-server, code-detail, quote-list and snapshot request classes are released here once they
  // exist.
}

}  // namespace center
