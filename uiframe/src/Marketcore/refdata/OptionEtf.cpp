// ETF and stock options: the list of answer 719 (82-byte records), its cache file and the indexes the
// option T-lists walk.
#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <zlib.h>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "Marketcore/refdata/RefDataHooks.h"
#include "win/path.h"

namespace {

constexpr int32_t kCacheMagic = 0x01343C45;
constexpr int kCacheVersion = 1;
constexpr int kBroadcastEtfOptionListUpdated = 85;
// Refuses an answer that claims to unpack to more than this.
constexpr unsigned long kMaxUnpacked = 64u << 20;

template <class T>
const T& Empty() {
  static const T k{};
  return k;
}

template <class T>
T Le(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);  // little-endian host, checked below
  return v;
}
static_assert(std::endian::native == std::endian::little, "the list and the cache are little-endian");

bool ConvertId(uint32_t packed, uint8_t& market, char (&code)[16]) {
  char text[32] = {};
  char kind = 0;
  if (CCovertMarket::ConvertMarketToChar(packed, text, kind) != 0 || text[0] == 0) return false;
  // The longest code the id space makes ("IO2412-C-131071") fits; a longer one would be refused, not cut.
  const size_t n = strnlen(text, sizeof text);
  if (n >= sizeof code) return false;
  market = static_cast<uint8_t>(kind);
  std::memcpy(code, text, n + 1);
  return true;
}

int KindOf(const unsigned char* p) {
  const std::string k(reinterpret_cast<const char*>(p), 3);
  if (k == "EBS") return 0;
  if (k == "ETF") return 1;
  if (k == "ASH") return 2;
  if (k == "A\xB9\xC9") return 3;  // "A股" in code page 936
  return 0;
}

void StatusCodes(const unsigned char* p, int32_t (&out)[5]) {
  const size_t n = strnlen(reinterpret_cast<const char*>(p), 8);
  if (n != 5) return;
  const char* s = reinterpret_cast<const char*>(p);
  int prev = s[0] == '1' ? 1 : 0;  // any other first character counts as '0'
  out[0] = prev;
  for (int i = 1; i < 4; ++i) {
    if (s[i] == '0') prev = 2 * i;
    else if (s[i] == '1') prev = 2 * i + 1;
    out[i] = prev;
  }
  out[4] = s[4] == 'A' ? 8 : s[4] == 'E' ? 9 : s[4] == 'D' ? 10 : prev;
}

bool ConvertRecord(const unsigned char* r, OptionDetail& d) {
  d = OptionDetail{};
  if (!ConvertId(Le<uint32_t>(r), d.market, d.code)) return false;
  if (!ConvertId(Le<uint32_t>(r + 4), d.underlyingMarket, d.underlyingCode)) return false;
  d.underlyingKind = KindOf(r + 8);
  d.exerciseStyle = r[11] == 'E' ? 0 : r[11] == 'A' ? 1 : -1;
  d.callPut = r[12] == 'C' ? 0 : r[12] == 'P' ? 1 : -1;
  d.contractUnit = Le<int32_t>(r + 13);
  d.strike = Le<double>(r + 17);
  d.int1 = Le<int32_t>(r + 25);
  d.int2 = Le<int32_t>(r + 29);
  d.expiryGroupDate = Le<int32_t>(r + 33);
  d.int4 = Le<int32_t>(r + 37);
  d.expireDate = Le<int32_t>(r + 41);
  d.int6 = Le<int32_t>(r + 45);
  d.int7 = Le<int32_t>(r + 49);
  d.flag = r[53] == 'N' ? 1 : r[53] == 'R' ? 2 : 0;
  d.double1 = Le<double>(r + 54);
  d.double2 = Le<double>(r + 62);
  d.int8 = Le<int32_t>(r + 70);
  StatusCodes(r + 74, d.status);
  return true;
}

}  // namespace

std::wstring COptionDataFuture::Get_ETF_Option_StoreFileName() const {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\quote\\etf_option.dat";
}

void COptionDataFuture::ProcStkOptionData(const std::string& md5, uint32_t unpackedLength, const unsigned char* packed,
                                          size_t size) {
  if (!packed || size == 0) return;
  // Without an announced length the room grows until the list fits.
  unsigned long room = unpackedLength ? unpackedLength : static_cast<unsigned long>(size) * 4;
  std::vector<unsigned char> buffer;
  while (true) {
    if (room > kMaxUnpacked) return;
    buffer.assign(room, 0);
    uLongf produced = room;
    const int rc = uncompress(buffer.data(), &produced, packed, static_cast<uLong>(size));
    if (rc == Z_OK) {
      buffer.resize(produced);
      break;
    }
    if (rc != Z_BUF_ERROR || unpackedLength) return;
    room *= 2;
  }
  if (!Parse_ETF_Data(buffer.data(), static_cast<int>(buffer.size()))) return;
  m_etfMd5 = md5;
  DoSave_ETF_Data(md5, kCacheVersion, buffer.data(), static_cast<int>(buffer.size()));
}

bool COptionDataFuture::Parse_ETF_Data(const unsigned char* data, int length) {
  if (!data || length < 4) return false;
  const int32_t count = Le<int32_t>(data);
  if (count < 1) return false;
  // Records the buffer does not hold are not read.
  const size_t available = (static_cast<size_t>(length) - 4) / kOptionInfoRecordSize;
  const size_t n = std::min(static_cast<size_t>(count), available);
  m_etfParsed.clear();
  for (size_t i = 0; i < n; ++i) {
    OptionDetail d;
    if (ConvertRecord(data + 4 + i * kOptionInfoRecordSize, d)) m_etfParsed.push_back(d);
  }
  if (m_etfParsed.empty()) return false;
  InitStkOptionData();
  return true;
}

void COptionDataFuture::InitStkOptionData() {
  m_etfUnderlyings.clear();
  m_etfOptionMarket.clear();
  m_etfIndex.clear();
  m_etfPairs.clear();
  m_etfCodes.clear();
  const RefDataHooks& h = GetRefDataHooks();
  for (const OptionDetail& d : m_etfParsed) {
    if (d.market == 11) continue;
    const MarketCode option(d.market, d.code);
    if (!h.attachOptionDetail) {
      NoteMissingRefData("option records of the quote center (StockInfo option detail)");
      continue;
    }
    if (!h.attachOptionDetail(option, d)) continue;
    const MarketCode u(d.underlyingMarket, d.underlyingCode);
    m_etfUnderlyings.insert(u);
    m_etfOptionMarket[u] = d.market;
    m_etfOptionUnderlying[option] = OptionUnderlyingInfo{std::string(), u, MarketCode(), d.expireDate, 0, false};
    CallAndPutOption& pair = m_etfIndex[u][static_cast<uint32_t>(d.expiryGroupDate)][d.strike];
    if (d.callPut == 0) pair.call = option;
    if (d.callPut == 1) pair.put = option;
    pair.expireDate = d.expireDate;
  }
  for (const auto& [u, expiries] : m_etfIndex) {
    auto& pairs = m_etfPairs[u];
    auto& codes = m_etfCodes[u];
    for (const auto& [expiry, strikes] : expiries)
      for (const auto& [strike, pair] : strikes) {
        pairs.push_back(pair);
        pairs.back().index = static_cast<int32_t>(pairs.size() - 1);
        codes.push_back(pair.call);
        codes.push_back(pair.put);
      }
  }
  if (h.postBroadcastCommand)
    h.postBroadcastCommand(kBroadcastEtfOptionListUpdated, 0);
  else
    NoteMissingRefData("broadcast command (TradeCom::PostBroadcastCommand)");
}

void COptionDataFuture::DoSave_ETF_Data(const std::string& md5, int version, const unsigned char* data, int length) {
  if (!data || md5.empty() || length <= 0) return;
  const std::filesystem::path path = win::ToNativePath(Get_ETF_Option_StoreFileName());
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string bytes;
  auto put = [&bytes](int32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
  put(kCacheMagic);
  put(version);
  put(static_cast<int32_t>(md5.size()));
  bytes += md5;
  put(length);
  bytes.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  put(kCacheMagic);
  // Written beside and renamed over, so a failed write keeps the last good cache.
  const std::filesystem::path temp = path.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
      CTradeLog::GetInstance()->TradeLog(L"ETFData::DoSaveData write failed");
      out.close();
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
}

bool COptionDataFuture::DoLoad_ETF_Data(const std::wstring& path, int& version, std::vector<char>& md5,
                                       std::vector<char>& data) {
  std::ifstream in(win::ToNativePath(path), std::ios::binary);
  if (!in) return false;
  const std::string f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseEtfCache(f, version, md5, data);
}

bool COptionDataFuture::ParseEtfCache(const std::string& f, int& version, std::vector<char>& md5,
                                      std::vector<char>& data) {
  if (f.size() < 24) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(f.data());
  if (Le<int32_t>(p) != kCacheMagic) return false;
  version = Le<int32_t>(p + 4);
  if (version <= 0) return false;
  const int32_t m = Le<int32_t>(p + 8);
  if (m <= 0 || static_cast<size_t>(m) > f.size() - 16) return false;
  md5.assign(f.begin() + 12, f.begin() + 12 + m);
  const int32_t n = Le<int32_t>(p + 12 + m);
  if (n <= 0 || f.size() != 20 + static_cast<size_t>(m) + static_cast<size_t>(n)) return false;
  data.assign(f.begin() + 16 + m, f.begin() + 16 + m + n);
  return Le<int32_t>(p + 16 + m + n) == kCacheMagic;
}

void COptionDataFuture::LoadEtfCache() {
  int version = 0;
  std::vector<char> md5, data;
  if (!DoLoad_ETF_Data(Get_ETF_Option_StoreFileName(), version, md5, data)) return;
  if (!Parse_ETF_Data(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()))) {
    CTradeLog::GetInstance()->TradeLog(L"ETF Option Data parse data error");
    return;
  }
  m_etfMd5.assign(md5.begin(), md5.end());  // the cached list and its digest go together
}

const std::vector<CallAndPutOption>& COptionDataFuture::Get_ETF_UnderlyingCallAndPutOptionList(
    const MarketCode& underlying) const {
  const auto it = m_etfPairs.find(underlying);
  return it == m_etfPairs.end() ? Empty<std::vector<CallAndPutOption>>() : it->second;
}

const std::vector<MarketCode>& COptionDataFuture::Get_ETF_UnderlyingMarketCodeList(const MarketCode& underlying) const {
  const auto it = m_etfCodes.find(underlying);
  return it == m_etfCodes.end() ? Empty<std::vector<MarketCode>>() : it->second;
}

const CallAndPutOption& COptionDataFuture::Find_ETF_UnderlyingCallAndPutOptionByStrikePrice(
    const MarketCode& underlying, unsigned int expiryGroupDate, double strike) const {
  const auto u = m_etfIndex.find(underlying);
  if (u == m_etfIndex.end()) return Empty<CallAndPutOption>();
  const auto e = u->second.find(expiryGroupDate);
  if (e == u->second.end()) return Empty<CallAndPutOption>();
  const auto s = e->second.find(strike);
  return s == e->second.end() ? Empty<CallAndPutOption>() : s->second;
}

std::vector<int> COptionDataFuture::Get_ETF_OptionExpirationDateList(const MarketCode& underlying) const {
  std::vector<int> out;
  const auto u = m_etfIndex.find(underlying);
  if (u != m_etfIndex.end())
    for (const auto& [expiry, strikes] : u->second) out.push_back(static_cast<int>(expiry));
  return out;
}

const OptionUnderlyingInfo& COptionDataFuture::Get_ETF_OptionUnderlyingInfoByOptionCode(const MarketCode& option) const {
  const auto it = m_etfOptionUnderlying.find(option);
  return it == m_etfOptionUnderlying.end() ? Empty<OptionUnderlyingInfo>() : it->second;
}

std::vector<MarketCode> COptionDataFuture::Get_ETF_Option2SameVarietyList(const MarketCode& option,
                                                                         OptionShowType show) const {
  std::vector<MarketCode> out;
  const auto it = m_etfOptionUnderlying.find(option);
  if (it == m_etfOptionUnderlying.end()) return out;
  for (const CallAndPutOption& p : Get_ETF_UnderlyingCallAndPutOptionList(it->second.underlying)) {
    if (p.expireDate != it->second.expireDate) continue;
    if (show != kOptionShowPut) out.push_back(p.call);
    if (show != kOptionShowCall) out.push_back(p.put);
  }
  return out;
}

unsigned short COptionDataFuture::FindUnderlyingOptionMarket(const MarketCode& underlying) const {
  const auto it = m_etfOptionMarket.find(underlying);
  return it == m_etfOptionMarket.end() ? 0xFFFF : it->second;
}

unsigned short COptionDataFuture::FindUnderlyingOptionMarket(int id) const {
  uint8_t market = 0;
  char code[16] = {};
  if (!ConvertId(static_cast<uint32_t>(id), market, code)) return 0xFFFF;
  return FindUnderlyingOptionMarket(MarketCode(market, code));
}

const std::vector<MarketCode>& COptionDataFuture::Get_ETF_MarketCodeList(int id) const {
  const auto it = m_etfCodesById.find(id);
  return it == m_etfCodesById.end() ? Empty<std::vector<MarketCode>>() : it->second;
}

const std::vector<MarketCode>& COptionDataFuture::Get_ETF_MarketCodeList(const MarketCode& code) const {
  const int id = CCovertMarket::ConvertMarketToInt(code.code.c_str(), static_cast<char>(code.market));
  return id == -1 ? Empty<std::vector<MarketCode>>() : Get_ETF_MarketCodeList(id);
}

std::vector<MarketCode> COptionDataFuture::Get_ETF_OptionListByMarketCodeAndDate(const MarketCode& code, int date) const {
  const std::vector<MarketCode> list = Get_ETF_MarketCodeList(code);
  // The quote center creates the entries it is asked for; the date does not filter.
  if (date != 0)
    if (const auto& get = GetRefDataHooks().getStock)
      for (const MarketCode& c : list) get(c);
  return list;
}

std::vector<DerurirOptionType> COptionDataFuture::Get_ETF_OptionTypeList() const {
  std::vector<DerurirOptionType> out;
  const auto& get = GetRefDataHooks().getStock;
  if (!get) {
    NoteMissingRefData("instrument dictionary (QuoteCenter::GetStock)");
    return out;
  }
  for (const MarketCode& u : m_etfUnderlyings)
    if (const std::optional<RefStock> s = get(u))
      out.push_back({CCovertMarket::ConvertMarketToInt(u.code.c_str(), static_cast<char>(u.market)), s->name});
  return out;
}

int COptionDataFuture::Get_ETF_VarietyStockID(const std::string& name) const {
  const auto& get = GetRefDataHooks().getStock;
  if (!get) {
    NoteMissingRefData("instrument dictionary (QuoteCenter::GetStock)");
    return 0;
  }
  for (const MarketCode& u : m_etfUnderlyings)
    if (const std::optional<RefStock> s = get(u); s && s->name == name)
      return CCovertMarket::ConvertMarketToInt(u.code.c_str(), static_cast<char>(u.market));
  return 0;
}

std::vector<std::vector<DerurirOptionType>> COptionDataFuture::GetDefaultMarketOptionList() const {
  std::vector<std::vector<DerurirOptionType>> out = GetMarketOptionList({151, 140, 141, 226, 221, 163});
  out.push_back(Get_ETF_OptionTypeList());
  return out;
}

void COptionDataFuture::Update_ETF_MarketCodeListByStockID(int id, std::vector<MarketCode>& list) {
  std::swap(m_etfCodesById[id], list);
}

void InstallOptionStoreHooks() {
  GetDictHooks().on719Item = [](int kind, const std::string& md5, const unsigned char* data, size_t length) {
    if (kind == 1) COptionDataFuture::GetInstance()->ProcStkOptionData(md5, 0, data, length);
  };
}
