#include "Marketcore/DlgQuoteRequest.h"

#include <algorithm>

#include "GlobalEnv.h"
#include "Marketcore/QuoteCenter.h"
#include "quote/QuoteListCenter.h"

namespace {

CDlgQuoteRequest* g_instance = nullptr;

// The futures markets of the main-contract and night-trading lists, in this order.
const std::vector<uint8_t> kFuturesMarkets = {113, 114, 115, 142, 220, 225};

// The plate code of an outer-market list type; empty for any other type.
std::string PlateCode(int type) {
  switch (type) {
    case 4: return "MK0830";
    case 5: return "MK0604";
    case 6: return "MK0603";
    case 7: return "MK0792";
    case 11: return "MK0002";
    default: return {};
  }
}

bool IsPlateWp(int type) { return (type >= 4 && type <= 7) || type == 11; }

QuoteListRequestCalls CenterCalls() {
  QuoteListRequestCalls c;
  const auto q = [] { return QuoteCenter::GetInstance(); };
  c.request8110 = [q](long k, char s, uint8_t m, int last) { return q()->RequestQuote8110(k, s, m, last); };
  c.mainContract = [q](long k, char s, const std::vector<uint8_t>& m, int kind, int last) {
    return q()->RequestQuote8110_MainContract(k, s, m, kind, last);
  };
  c.nightCode = [q](long k, char s, const std::vector<uint8_t>& m, int kind, int last) {
    return q()->RequestQuote8110_NightCode(k, s, m, kind, last);
  };
  c.plateList = [q](long k, char s, const std::string& p, int last) { return q()->RequestQuote8110_BanKuai(k, s, p, last); };
  c.request721 = [q](long k, uint8_t s, int kind, int id) { return q()->RequestQuote721(k, s, kind, id); };
  c.request723 = [q](long k, uint8_t s, int id) { return q()->RequestQuote723(k, s, id); };
  c.post = [q](long k, int msg, unsigned w, long l) { return q()->PostMsgToWndOrContainer(k, msg, w, l); };
  c.hasMarketRight = [](uint8_t market) { return qlc::IsHaveCMEMarketRight(market); };
  return c;
}

QuoteListReqItem& Current() { return QuoteReqInfo::GetInstance()->GetCurrentReqQuoteListInfo(); }
void Record(int type, uint8_t market, int id) {
  QuoteReqInfo::GetInstance()->SetCurrentReqQuoteListInfo(static_cast<QuoteListReqType>(type), market, id);
}

}  // namespace

CDlgQuoteRequest& CDlgQuoteRequest::GetInstance() {
  if (!g_instance) g_instance = new CDlgQuoteRequest();
  return *g_instance;
}

void CDlgQuoteRequest::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

CDlgQuoteRequest::CDlgQuoteRequest() : m_calls(CenterCalls()) {
  // Recording a new current list cancels the old subscription through this window.
  GetQuoteReqInfoHooks().cancelListRequest = [] { CDlgQuoteRequest::GetInstance().CancelRequest(); };
}

CDlgQuoteRequest::~CDlgQuoteRequest() {
  GetQuoteReqInfoHooks().cancelListRequest = nullptr;
  if (m_hWnd) DestroyWindow(m_hWnd);
}

BOOL CDlgQuoteRequest::CreateDlg() {
  if (m_hWnd && IsWindow(m_hWnd)) return TRUE;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  HWND frame = env ? env->m_hMainFrameWnd : nullptr;
  pf::CreateTargetWindow(this, frame && IsWindow(frame) ? frame : HWND_MESSAGE);
  return m_hWnd != nullptr;
}

int CDlgQuoteRequest::SetCallBackFunc(Callback callback) {
  const int id = m_nNextCallbackId++;
  m_callbacks.emplace_back(id, std::move(callback));
  return id;
}

void CDlgQuoteRequest::RemoveCallBackFunc(int id) {
  std::erase_if(m_callbacks, [id](const auto& c) { return c.first == id; });
}

bool CDlgQuoteRequest::IsCurrentCMEMarket(QuoteListReqItem& item) {
  return item.reqType == 0 && (item.market == 101 || item.market == 102 || item.market == 103);
}

long CDlgQuoteRequest::Key() const { return static_cast<long>(reinterpret_cast<intptr_t>(m_hWnd)); }

void CDlgQuoteRequest::StopPlate(int plateId) {
  if (plateId > 10000)
    m_calls.request723(Key(), 0, plateId);
  else
    m_calls.request721(Key(), 0, 1, plateId);
}

void CDlgQuoteRequest::StopMarket(uint8_t market) {
  m_calls.request8110(Key(), 0, market, 1);
  // Market 104 is listed together with 246, under the key plus 1.
  if (market == 104) m_calls.request8110(Key() + 1, 0, 246, 1);
}

void CDlgQuoteRequest::CancelRequest() {
  const QuoteListReqItem item = Current();
  const int type = item.reqType;
  if (type == 0)
    StopMarket(item.market);
  else if (type == 1)
    StopPlate(item.plate);
  else if (type == 2)
    m_calls.mainContract(Key(), 0, kFuturesMarkets, 3, 1);
  else if (type == 3)
    m_calls.nightCode(Key(), 0, kFuturesMarkets, 5, 1);
  else if (IsPlateWp(type))
    m_calls.plateList(Key(), 0, PlateCode(type), 1);
}

void CDlgQuoteRequest::ChangeMarket(unsigned char market) {
  if (!m_hWnd) return;
  // A plate above 10000 was subscribed with 723; stop it with the same request.
  if (Current().reqType == 1) StopPlate(Current().plate);
  Record(0, market, 0);
  if (m_calls.hasMarketRight(market)) {
    m_calls.request8110(Key(), 1, market, 1);
    if (market == 104) m_calls.request8110(Key() + 1, 1, 246, 1);
  } else {
    // No server list without the right; the elements still refresh.
    m_calls.post(Key(), WM_QUOTE_NOTIFY, 8110, 1);
  }
}

void CDlgQuoteRequest::ChangePlateNp(int plateId) {
  if (!m_hWnd) return;
  if (Current().reqType == 0) StopMarket(Current().market);
  Record(1, 0, plateId);
  if (plateId > 10000)
    m_calls.request723(Key(), 1, plateId);
  else
    m_calls.request721(Key(), 1, 1, plateId);
}

void CDlgQuoteRequest::ChangeMainContract() {
  if (!m_hWnd) return;
  if (Current().reqType == 1) StopPlate(Current().plate);
  Record(2, 1, 0);
  m_calls.mainContract(Key(), 1, kFuturesMarkets, 3, 1);
}

void CDlgQuoteRequest::ChangeNightContract() {
  if (!m_hWnd) return;
  if (Current().reqType == 1) StopPlate(Current().plate);
  Record(3, 0, 0);
  m_calls.nightCode(Key(), 1, kFuturesMarkets, 5, 1);
}

void CDlgQuoteRequest::ChangePlateWp(int type) {
  if (!m_hWnd) return;
  if (Current().reqType == 1) StopPlate(Current().plate);
  Record(type, 0, 0);
  m_calls.plateList(Key(), 1, PlateCode(type), 1);
}

LRESULT CDlgQuoteRequest::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUOTE_NOTIFY) return OnUserMessage(wParam, lParam);
  if (message == WM_NCDESTROY) m_hWnd = nullptr;
  return DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CDlgQuoteRequest::OnUserMessage(WPARAM packetType, LPARAM lParam) {
  const int t = Current().reqType;
  const bool list = packetType == 8110 && (t == 0 || t == 2 || t == 3 || t == 10 || IsPlateWp(t));
  const bool plate = (packetType == 721 || packetType == 723) && t == 1;
  if (!list && !plate) return 0;
  // A callback may withdraw itself or another; call only those still registered.
  std::vector<int> ids;
  for (const auto& c : m_callbacks) ids.push_back(c.first);
  for (int id : ids) {
    const auto it = std::find_if(m_callbacks.begin(), m_callbacks.end(), [id](const auto& c) { return c.first == id; });
    if (it == m_callbacks.end()) continue;
    const Callback callback = it->second;  // the vector may change during the call
    callback(static_cast<UINT>(packetType), lParam);
  }
  return 0;
}
