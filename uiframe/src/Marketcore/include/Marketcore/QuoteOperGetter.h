// The holder through which Marketcore owns and drives the quote transport. All holders reach the one
// process-wide transport; once any holder destroys it, every other holder sees it gone (a shared
// generation), so none uses or destroys it again.
//
// Thread affinity: UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "MarketcoreObjects.h"
#include "netfetch/ProxyInfo.h"
#include "win/types.h"

class IQuoteTransOper;
class CUnknown;
struct QuoteReqPack;

#define QUOTE_OPER_GETTER_CLSID L"{609CC115-19FC-962D-AE02-1CF28BFD9A72}"

class __attribute__((visibility("default"))) CQuoteOperGetterImpl final : public CQuoteOperGetter {
 public:
  CQuoteOperGetterImpl();
  virtual ~CQuoteOperGetterImpl();

  static CQuoteOperGetterImpl* GetInstance();
  static void ReleaseInstance();

  void Release() override;
  void RegisterWindow(HWND wnd);
  int Connect(std::wstring host, int port, const TRANS_PROXY_INFO* proxy, int serverType);
  QuoteReqPack* Send(const char* buffer, int length, int packetType, int tag, int serverType);
  void Disconnect(int serverType);
  void GetAnswer(CUnknown*& answer, int id);
  bool HasTransport() const;

 private:
  IQuoteTransOper* trans_ = nullptr;
  uint64_t generation_ = 0;
};
