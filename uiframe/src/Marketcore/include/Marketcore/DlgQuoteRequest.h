// The one hidden window that owns the server subscription of the quote list on screen: it switches the
// subscription when a list element changes the list, cancels the previous one, and hands the quote
// center's data-ready notices (1341) for list packets to every element that registered a callback.
//
// The window is a hidden message target of the platform (it is never shown and has no controls), so this
// data library stays free of the drawing layer.
//
// Thread affinity: UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Marketcore/QuoteReqInfo.h"
#include "win/window.h"

// The quote-center calls the window makes; tests replace them to watch the requests.
struct QuoteListRequestCalls {
  std::function<uint16_t(long key, char subscribe, uint8_t market, int last)> request8110;
  std::function<uint16_t(long key, char subscribe, const std::vector<uint8_t>& markets, int kind, int last)> mainContract;
  std::function<uint16_t(long key, char subscribe, const std::vector<uint8_t>& markets, int kind, int last)> nightCode;
  std::function<uint16_t(long key, char subscribe, const std::string& plate, int last)> plateList;
  std::function<uint16_t(long key, uint8_t subscribe, int kind, int plateId)> request721;
  std::function<uint16_t(long key, uint8_t subscribe, int plateId)> request723;
  std::function<int(long key, int message, unsigned wParam, long lParam)> post;
  std::function<bool(uint8_t market)> hasMarketRight;  // IsHaveCMEMarketRight
};

class CDlgQuoteRequest : public CMessageTarget {
 public:
  using Callback = std::function<void(UINT packetType, LPARAM lParam)>;

  static CDlgQuoteRequest& GetInstance();
  // Destroys the instance and its window (library unload, tests).
  static void ReleaseInstance();

  // Makes the hidden window once, under the environment's frame window.
  BOOL CreateDlg();
  HWND GetSafeHwnd() const { return m_hWnd; }

  // Appends a callback; the returned id withdraws it, so a destroyed element is never called.
  int SetCallBackFunc(Callback callback);
  void RemoveCallBackFunc(int id);

  void SetReqTypeAndCode(int type, int code) {
    m_nReqType = type;
    m_nReqCode = code;
  }
  void GetReqTypeAndCode(int& type, int& code) const {
    type = m_nReqType;
    code = m_nReqCode;
  }

  void CancelRequest();
  void ChangeMarket(unsigned char market);
  void ChangePlateNp(int plateId);
  void ChangeMainContract();
  void ChangeNightContract();
  void ChangePlateWp(int type);
  static bool IsCurrentCMEMarket(QuoteListReqItem& item);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnUserMessage(WPARAM packetType, LPARAM lParam);

  QuoteListRequestCalls& Calls() { return m_calls; }

 private:
  CDlgQuoteRequest();
  ~CDlgQuoteRequest() override;
  long Key() const;
  void StopPlate(int plateId);
  void StopMarket(uint8_t market);

  int m_nReqType = 0;
  int m_nReqCode = 0;
  std::vector<std::pair<int, Callback>> m_callbacks;  // registration order
  int m_nNextCallbackId = 1;
  QuoteListRequestCalls m_calls;
};
