// The market's abnormal-move events (sharp rises and falls, price limits sealed or opened, large orders),
// oldest first, as the abnormal-move request class delivers them; their display texts and colours; and the
// user's choice of whose events are shown, kept in "\config\user\CommonConfig.ini".
//
// Thread affinity: UI thread only; no lock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "mfc/cstring.h"

struct CacheQtEvent {
  uint64_t kind = 0;       // 1 to 14; anything else is not a defined kind
  uint16_t number16 = 0;   // carried from the answer, not read here
  int32_t number32 = 0;    // carried from the answer, not read here
  int32_t time = 0;        // hhmmss
  std::string text1;       // carried from the answer
  uint16_t market = 0;
  std::string code;        // code page 936
  int32_t extra1 = 0;      // carried from the answer
  int32_t extra2 = 0;      // carried from the answer
  std::string text2;       // carried from the answer
  std::string value;       // a decimal number; its meaning depends on the kind
  bool operator==(const CacheQtEvent&) const = default;
};

// What the selection rules and the answer filter take from pieces built elsewhere. Each owner installs its
// function when it starts; an empty function is logged once (NoteMissingQuoteCenterNeighbour) and answered
// with the failure value given.
struct MarketEventNeighbours {
  // TradeCom::IsCodeMainOrSubMainContinuous (false).
  std::function<bool(const MarketCode&)> isMainOrSubMainContinuous;
  // RiskWarning::RiskWarningData::IsCode2Hide(code, false) (false).
  std::function<bool(const std::string& code)> isCode2Hide;
  // TradeCom::IsCodeMainContract on the code's quote record (false).
  std::function<bool(const MarketCode&)> isCodeMainContract;
  // The full code list of the current user's watch-list group "自选股" (empty).
  std::function<std::vector<MarketCode>()> watchListCodes;
  // The instrument codes of the futures protocol's position list (empty).
  std::function<std::vector<std::wstring>()> positionCodes;
};
MarketEventNeighbours& GetMarketEventNeighbours();

class CRequestMarketEvent;

class MarketChangeEventData {
 public:
  static MarketChangeEventData* GetInstance();
  static void ReleaseInstance();

  uint32_t GetVersion() const { return m_nVersion; }
  const std::vector<CacheQtEvent>& GetMarketChangeDatas() const { return m_vecEvents; }
  void ClearData();

  CString GetQuoteAbnormalTitle(const CacheQtEvent& e) const;
  uint32_t GetQuoteAbnormalColor(const CacheQtEvent& e) const;
  CString GetQuoteAbnormalContent(const CacheQtEvent& e) const;
  CString GetLastAbnormalCodeName() const;
  uint32_t GetLastAbnormalColor() const;
  CString GetLastAbnormalDesp() const;

  // Every selection key: "1" to "10", then the variety keys of the main-contract variety list.
  std::vector<std::string> GetTotalAbnormalType() const;
  int32_t GetTotalAbnormalTypeNum() const;
  CString GetAbnormalTypeName(std::string key) const;
  std::vector<std::string> GetSelectAbnormalType() const { return m_vecSelected; }
  void SetSelectAbnormalType(std::vector<std::string> keys);
  void LoadSelectAbormalType();
  bool IsNeedShowAbnormal(const MarketCode& code) const;

 private:
  friend class CRequestMarketEvent;
  friend struct MarketChangeEventDataTestPeer;
  MarketChangeEventData();

  void EmplaceBackData(std::vector<CacheQtEvent>&& events);
  void EmplaceFrontData(std::vector<CacheQtEvent>&& events);
  void RelaceAllWithNewData(std::vector<CacheQtEvent>&& events);
  bool KeyMatches(const std::string& key, const MarketCode& code, int16_t kind) const;

  uint32_t m_nVersion = 0;
  std::vector<CacheQtEvent> m_vecEvents;
  std::vector<std::string> m_vecSelected;  // code page 936
};
