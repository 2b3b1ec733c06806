#include "Marketcore/QuoteOperGetter.h"

#include "tickwire/QuoteTransOper.h"

namespace {

CQuoteOperGetterImpl* g_instance = nullptr;
// The transport the holders share and its generation; a destroy by any holder starts a new generation.
IQuoteTransOper* g_live = nullptr;
uint64_t g_generation = 1;

}  // namespace

CQuoteOperGetterImpl::CQuoteOperGetterImpl() {
  trans_ = IQuoteTransOper::CreateQuoteTransOper();
  if (trans_ != g_live) {
    g_live = trans_;
    ++g_generation;
  }
  generation_ = g_generation;
}

CQuoteOperGetterImpl::~CQuoteOperGetterImpl() = default;

bool CQuoteOperGetterImpl::HasTransport() const { return trans_ && trans_ == g_live && generation_ == g_generation; }

CQuoteOperGetterImpl* CQuoteOperGetterImpl::GetInstance() {
  if (!g_instance) g_instance = new CQuoteOperGetterImpl();
  return g_instance;
}

void CQuoteOperGetterImpl::ReleaseInstance() {
  if (!g_instance) return;
  g_instance->Release();
  delete g_instance;
  g_instance = nullptr;
}

void CQuoteOperGetterImpl::Release() {
  if (HasTransport()) {
    IQuoteTransOper::DestroyQuoteTransOper(trans_);
    g_live = nullptr;
    ++g_generation;
  }
  trans_ = nullptr;
}

void CQuoteOperGetterImpl::RegisterWindow(HWND wnd) {
  if (HasTransport()) trans_->RegisterWindow(wnd);
}

int CQuoteOperGetterImpl::Connect(std::wstring host, int port, const TRANS_PROXY_INFO* proxy, int serverType) {
  return HasTransport() ? trans_->Connect(std::move(host), port, proxy, serverType) : 0;
}

QuoteReqPack* CQuoteOperGetterImpl::Send(const char* buffer, int length, int packetType, int tag, int serverType) {
  return HasTransport() ? trans_->Send(buffer, length, packetType, tag, serverType) : nullptr;
}

void CQuoteOperGetterImpl::Disconnect(int serverType) {
  if (HasTransport()) trans_->Disconnect(serverType);
}

void CQuoteOperGetterImpl::GetAnswer(CUnknown*& answer, int id) {
  answer = nullptr;
  if (HasTransport()) trans_->GetAnswer(&answer, id);
}
