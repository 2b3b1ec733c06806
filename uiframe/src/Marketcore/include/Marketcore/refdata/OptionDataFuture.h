// The store of futures-option reference data: option types per market (with change detection), underlyings
// per option variety, code lists per variety and underlying, and per underlying the call/put pairs by expiry
// and strike. Fed by the quote request layer's answers, read by the option views.
//
// Thread affinity: UI thread only (answers are dispatched there); no lock.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

#define REFDATA_API __attribute__((visibility("default")))

struct MarketVariety {
  uint16_t market = 0;
  uint32_t variety = 0;
  bool operator<(const MarketVariety& o) const { return market != o.market ? market < o.market : variety < o.variety; }
  bool operator==(const MarketVariety&) const = default;
};

struct DerurirOptionType {
  int32_t id = 0;
  std::string name;  // code page 936
  bool operator==(const DerurirOptionType&) const = default;
};

struct OptionUnderlyingInfo {
  std::string uniqueId;
  MarketCode underlying;
  MarketCode indexUnderlying;
  int32_t expireDate = 0;
  int32_t extra = 0;
  bool updated = false;
  bool operator==(const OptionUnderlyingInfo&) const = default;
};

struct CallAndPutOption {
  MarketCode call;
  MarketCode put;
  int32_t index = 0;
  int32_t expireDate = 0;
  bool operator==(const CallAndPutOption&) const = default;
};

struct OptionUnderlyingUseInfo {
  uint16_t market = 0;
  uint32_t variety = 0;
  int32_t useCount = 0;
  bool operator==(const OptionUnderlyingUseInfo&) const = default;
};

enum OptionShowType : int32_t { kOptionShowBoth = 0, kOptionShowCall = 1, kOptionShowPut = 2 };

// The five fields of a decoded multi-field quote record that the store reads.
struct OptionQuoteRecord {
  std::string code;
  uint8_t market = 0;
  double strike = 0;
  uint32_t expireDate = 0;
  uint8_t callPut = 0;  // 1 call, else put
};

// One ETF or stock option as the quote center's entry keeps it.
struct OptionDetail {
  uint8_t market = 0;
  char code[16] = {};
  uint8_t underlyingMarket = 0;
  char underlyingCode[16] = {};
  int32_t underlyingKind = 0;
  int32_t exerciseStyle = 0;
  int32_t callPut = 0;
  int32_t contractUnit = 0;
  double strike = 0;
  int32_t int1 = 0, int2 = 0, expiryGroupDate = 0, int4 = 0, expireDate = 0, int6 = 0, int7 = 0;
  int32_t flag = 0;
  double double1 = 0, double2 = 0;
  int32_t int8 = 0;
  int32_t status[5] = {};
};

// The 82-byte option record of the list in answer 719 and the cache file.
constexpr size_t kOptionInfoRecordSize = 82;

class REFDATA_API COptionDataFuture {
 public:
  using StrikeMap = std::map<double, CallAndPutOption>;
  using ExpiryMap = std::map<uint32_t, StrikeMap>;
  using UnderlyingIndex = std::map<MarketCode, ExpiryMap>;

  static COptionDataFuture* GetInstance();
  static void ReleaseInstance();

  void SetMarketOptionTypeList(unsigned short market, const std::vector<DerurirOptionType>& list);
  bool UpdateMarketVariety2NewData();
  bool IsMarketVarietyChanged() const { return m_bChanged; }
  void SetOptionUnderlyingList(const MarketVariety& variety, std::vector<OptionUnderlyingInfo>& list);
  void UpdateOptionUnderlyingList(const MarketVariety& variety, std::vector<OptionUnderlyingInfo>& list);
  void SetVarietyList(const MarketVariety& variety, const std::string& key, const std::vector<MarketCode>& codes);
  void SetOptionUnderlying2MarketCodeList(const MarketCode& underlying, const OptionQuoteRecord* records, int count);

  std::vector<DerurirOptionType> GetMarketOptionTypeList(unsigned short market) const;
  std::vector<std::vector<DerurirOptionType>> GetMarketOptionList(const std::vector<unsigned short>& markets) const;
  std::vector<OptionUnderlyingInfo> GetOptionUnderlyingList(const MarketVariety& variety) const;
  std::vector<MarketCode> GetOptionUnderlyingMarketCodeList(const MarketVariety& variety) const;
  OptionUnderlyingInfo GetOptionUnderlyingInfo(const MarketCode& underlying, const MarketVariety& variety) const;
  OptionUnderlyingInfo GetOptionUnderlyingInfo(const MarketCode& underlying, const MarketVariety& variety,
                                               unsigned int expireDate) const;
  const std::vector<MarketCode>& GetMarketCodeList(const MarketVariety& variety, const std::string& key) const;
  const std::vector<CallAndPutOption>& GetUnderlyingCallAndPutOptionList(const MarketCode& underlying) const;
  const std::vector<MarketCode>& GetUnderlyingMarketCodeList(const MarketCode& underlying) const;
  const CallAndPutOption& FindUnderlyingCallAndPutOptionByStrikePrice(const MarketCode& underlying,
                                                                     unsigned int expireDate, double strike) const;
  const UnderlyingIndex& GetUnderlyingMap2Expiration2StrikePrice2OptionCodeMap() const { return m_futureIndex; }

  // ---- selection shared by the option views ----
  void SetSelectedMarketVariety(const MarketVariety& v) { m_selectedVariety = v; }
  const MarketVariety& GetSelectedMarketVariety() const { return m_selectedVariety; }
  void SetSelectedUnderlying(const MarketCode& u) { m_selectedUnderlying = u; }
  const MarketCode& GEtSelectedUnderlying() const { return m_selectedUnderlying; }
  void SetSelectedOptionUnderlyingInfo(const OptionUnderlyingInfo& i) { m_selectedInfo = i; }
  const OptionUnderlyingInfo& GetSelectedOptionUnderlyingInfo() const { return m_selectedInfo; }
  void SetOptionShowType(OptionShowType t) { m_showType = t; }
  const OptionShowType& GetOptionShowType() const { return m_showType; }
  // The lists of the selected underlying: futures unless it is in market 0 or 1 (ETF options).
  const std::vector<CallAndPutOption>& GetUnderlyingCallAndPutOptionList_Current() const;
  const std::vector<MarketCode>& GetUnderlyingMarketCodeList_Current() const;
  const CallAndPutOption& FindUnderlyingCallAndPutOptionByStrikePrice_Current(unsigned int expireDate, double strike) const;

  // ---- ETF and stock options (answer 719, cached in "\quote\etf_option.dat") ----
  // The packed list of an answer item of type 1 (zlib); `unpackedLength` 0 when the item does not say.
  void ProcStkOptionData(const std::string& md5, uint32_t unpackedLength, const unsigned char* packed, size_t size);
  // True when at least one record converted; the indexes are rebuilt then. Never reads past `length`.
  bool Parse_ETF_Data(const unsigned char* data, int length);
  const std::string& GetStkOptionMd5() const { return m_etfMd5; }
  std::wstring Get_ETF_Option_StoreFileName() const;
  void DoSave_ETF_Data(const std::string& md5, int version, const unsigned char* data, int length);
  static bool DoLoad_ETF_Data(const std::wstring& path, int& version, std::vector<char>& md5, std::vector<char>& data);
  // The checks of DoLoad_ETF_Data over the file's bytes.
  static bool ParseEtfCache(const std::string& file, int& version, std::vector<char>& md5, std::vector<char>& data);
  // Loads the cache file (the construction step).
  void LoadEtfCache();
  const std::vector<CallAndPutOption>& Get_ETF_UnderlyingCallAndPutOptionList(const MarketCode& underlying) const;
  const std::vector<MarketCode>& Get_ETF_UnderlyingMarketCodeList(const MarketCode& underlying) const;
  const CallAndPutOption& Find_ETF_UnderlyingCallAndPutOptionByStrikePrice(const MarketCode& underlying,
                                                                          unsigned int expiryGroupDate, double strike) const;
  std::vector<int> Get_ETF_OptionExpirationDateList(const MarketCode& underlying) const;
  const OptionUnderlyingInfo& Get_ETF_OptionUnderlyingInfoByOptionCode(const MarketCode& option) const;
  std::vector<MarketCode> Get_ETF_Option2SameVarietyList(const MarketCode& option, OptionShowType show) const;
  std::vector<MarketCode> Get_ETF_OptionUnderlying() const { return {m_etfUnderlyings.begin(), m_etfUnderlyings.end()}; }
  unsigned short FindUnderlyingOptionMarket(const MarketCode& underlying) const;
  unsigned short FindUnderlyingOptionMarket(int id) const;
  const std::vector<MarketCode>& Get_ETF_MarketCodeList(int id) const;
  const std::vector<MarketCode>& Get_ETF_MarketCodeList(const MarketCode& code) const;
  std::vector<MarketCode> Get_ETF_OptionListByMarketCodeAndDate(const MarketCode& code, int date) const;
  void Update_ETF_MarketCodeListByStockID(int id, std::vector<MarketCode>& list);
  std::vector<DerurirOptionType> Get_ETF_OptionTypeList() const;
  int Get_ETF_VarietyStockID(const std::string& name) const;
  std::vector<std::vector<DerurirOptionType>> GetDefaultMarketOptionList() const;
  const std::vector<OptionDetail>& ParsedEtfList() const { return m_etfParsed; }

  // ---- use counts of option varieties ("\config\user\OptionConfig.ini") ----
  void AddOptionUnderlyingUseInfo(unsigned short market, unsigned int variety);
  std::vector<OptionUnderlyingUseInfo> GetOptionUnderlyingUseInfo() const { return m_useList; }
  // A repeated load merges: an entry already in memory keeps the larger of the two counts.
  void LoadOptionUnderlyingUseInfo();
  void SaveOptionUnderlyingUseInfo();

 private:
  COptionDataFuture() = default;
  OptionUnderlyingInfo FindUnderlying(const MarketCode& underlying, const MarketVariety& variety, bool byExpiry,
                                      unsigned int expireDate) const;

  std::map<unsigned short, std::vector<DerurirOptionType>> m_committedTypes;
  std::map<unsigned short, std::vector<DerurirOptionType>> m_pendingTypes;
  bool m_bChanged = true;
  std::map<MarketVariety, std::map<std::string, std::vector<MarketCode>>> m_varietyCodes;
  UnderlyingIndex m_futureIndex;
  std::map<MarketCode, std::vector<CallAndPutOption>> m_futurePairs;
  std::map<MarketCode, std::vector<MarketCode>> m_futureCodes;
  std::map<MarketVariety, std::vector<OptionUnderlyingInfo>> m_underlyings;

  MarketVariety m_selectedVariety;
  MarketCode m_selectedUnderlying;
  OptionUnderlyingInfo m_selectedInfo;
  OptionShowType m_showType = kOptionShowBoth;
  std::vector<OptionUnderlyingUseInfo> m_useList;
  bool m_bUseChanged = false;

  void InitStkOptionData();
  std::string m_etfMd5;
  std::vector<OptionDetail> m_etfParsed;
  std::set<MarketCode> m_etfUnderlyings;
  std::map<MarketCode, unsigned short> m_etfOptionMarket;
  UnderlyingIndex m_etfIndex;
  std::map<MarketCode, std::vector<CallAndPutOption>> m_etfPairs;
  std::map<MarketCode, std::vector<MarketCode>> m_etfCodes;
  std::map<MarketCode, OptionUnderlyingInfo> m_etfOptionUnderlying;
  std::map<int, std::vector<MarketCode>> m_etfCodesById;
};

// Hands answer 719's option list items to the store.
REFDATA_API void InstallOptionStoreHooks();
